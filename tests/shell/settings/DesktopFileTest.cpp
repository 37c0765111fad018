/*
 * Tests the file that stores window placements. FormatDesktopFile writes a tag, a number, a
 * load-at-startup line and one line per window. ParseDesktopFile reads that text back into
 * optional placements, PlacementFitsScreen decides whether a placement may be applied, and
 * CheckDesktopFileAtStartup looks only at the opening lines. WriteDesktopFile and ReadDesktopFile
 * carry the same text through disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/FileIO.h"
#include "shell/settings/DesktopFile.h"

using namespace fento;

namespace {

// Window n gets left 10+n, top 20+n, width 300+n, height 200+n and is visible for even n; for
// example, window 3 is 13 23 303 203, hidden.
DesktopContent SampleContent() {
    DesktopContent content;
    for (int n = 0; n < DesktopWindowCount; ++n)
        content.Windows[n] = {10 + n, 20 + n, 300 + n, 200 + n, n % 2 == 0};
    return content;
}

}  // namespace

TEST(DesktopFile, WritesTheLayoutLineByLine) {
    DesktopContent content = SampleContent();
    content.LoadAtStartup = false;
    const std::string text = FormatDesktopFile(content);
    // The load flag is written as 0 followed by its bracketed meaning, and the first window's line
    // follows at once.
    EXPECT_TRUE(text.starts_with("FENTO 6.03 \r\n3921\r\n0 (Read file at startup: 1=yes 0=no)\r\n10 20 "));
    EXPECT_NE(text.find("\r\n10 20 300 200 1  Pre-proc (Left, Top, Width, Height, Visible)\r\n"),
              std::string::npos);
    // Some windows' lines carry only left, top and visibility: window 3 writes 13 23 0 with no
    // width or height.
    EXPECT_NE(text.find("\r\n13 23 0  Solveform\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n17 27 0  Post-2D coord\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n23 33 313 213 0  Chart\r\n"), std::string::npos);
}

TEST(DesktopFile, ReadsBackWhatItWrote) {
    const DesktopContent content = SampleContent();
    const DesktopRead read = ParseDesktopFile(FormatDesktopFile(content));
    ASSERT_TRUE(read.Complete()) << read.Error;
    EXPECT_TRUE(read.LoadAtStartup);
    for (int n = 0; n < DesktopWindowCount; ++n) {
        WindowPlacement expected = content.Windows[n];
        // Windows whose line carries no size read back with zero width and height, so the expected
        // placement is zeroed the same way.
        if (!DesktopLines()[n].WritesSize) expected.Width = expected.Height = 0;
        EXPECT_EQ(*read.Windows[n], expected) << DesktopLines()[n].WindowName;
    }
}

TEST(DesktopFile, MissingLinesReadAsZerosAndABadLineStopsTheReading) {
    // Text after the numbers is ignored, and windows whose lines are missing read as all-zero
    // placements while the read still counts as complete.
    const DesktopRead shortFile = ParseDesktopFile("FENTO 6.03 \r\n3921\r\n1 x\r\n5 6 300 200 1 a\r\n");
    ASSERT_TRUE(shortFile.Complete());
    EXPECT_EQ(*shortFile.Windows[DesktopPreproc], (WindowPlacement{5, 6, 300, 200, true}));
    EXPECT_EQ(*shortFile.Windows[DesktopChart], WindowPlacement{});
    // An all-zero placement fails the screen check because left must be at least 1, so it is never
    // applied.
    EXPECT_FALSE(PlacementFitsScreen(*shortFile.Windows[DesktopChart], true, 1920, 1080));

    // "six" is no number, so reading stops there: the window before keeps its value, later ones
    // stay unset and Complete is false.
    const DesktopRead bad = ParseDesktopFile("FENTO 6.03 \r\n3921\r\n1\r\n5 6 300 200 1\r\n5 six\r\n");
    EXPECT_FALSE(bad.Complete());
    EXPECT_TRUE(bad.Windows[DesktopPreproc].has_value());
    EXPECT_FALSE(bad.Windows[DesktopPost3D].has_value());
}

TEST(DesktopFile, AppliesOnlyPlacementsThatLieOnTheScreen) {
    struct Case {
        WindowPlacement placement;
        bool hasSize;
        bool fits;
    };
    // On a 1920 x 1080 screen, a placement with a size needs left and top of at least 1,
    // left+width up to 1920 and top+height up to 1080. A placement without a size is checked as
    // 100 x 100, so left 1820 is the largest that fits.
    const Case cases[] = {
        {{1, 1, 1919, 1079}, true, true},
        {{1, 1, 1920, 1079}, true, false},   // right edge beyond the screen
        {{0, 5, 300, 200}, true, false},     // left must be at least 1
        {{5, 5, 9, 200}, true, false},       // too narrow
        {{5, 5, 300, 2000}, true, false},    // taller than the screen
        {{1800, 900, 0, 0}, false, true},    // L T lines are checked as 100 x 100
        {{1821, 900, 0, 0}, false, false},
        {{2147483600, 5, 300, 200}, true, false},  // no overflow in L + W
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlacementFitsScreen(c.placement, c.hasSize, 1920, 1080), c.fits)
            << c.placement.Left << " " << c.placement.Top << " " << c.placement.Width;
}

TEST(DesktopFile, StartupCheckLooksAtTheTagAndTheThirdLine) {
    // Only the tag on the first line and the leading digit of the third line decide. Another tag,
    // or text too short to hold the tag, gives NotOk.
    EXPECT_EQ(CheckDesktopFileAtStartup("FENTO 6.03 \r\n3921\r\n1 (x)\r\n"), DesktopStartup::Load);
    EXPECT_EQ(CheckDesktopFileAtStartup("FENTO 6.03 \r\n3921\r\n0 (x)\r\n"), DesktopStartup::DoNotLoad);
    EXPECT_EQ(CheckDesktopFileAtStartup("OTHER 6.03 \r\n3921\r\n1 (x)\r\n"), DesktopStartup::NotOk);
    EXPECT_EQ(CheckDesktopFileAtStartup("FENT"), DesktopStartup::NotOk);
}

TEST(DesktopFile, WriteFailureLeavesNoFileAndSaysSo) {
    const auto folder = std::filesystem::temp_directory_path() / "fento-desktop-missing" / "sub";
    // The parent folder does not exist, so the write fails, while a writable temporary path
    // round-trips to a complete read and is removed afterwards.
    EXPECT_FALSE(WriteDesktopFile(folder / DesktopFileName, SampleContent()));
    const auto good = std::filesystem::temp_directory_path() / "fento-desktop-test.DES";
    ASSERT_TRUE(WriteDesktopFile(good, SampleContent()));
    EXPECT_TRUE(ReadDesktopFile(good).Complete());
    std::filesystem::remove(good);
}
