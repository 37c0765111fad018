/*
 * Tests how input text files are saved to and loaded from a scratch folder, and whether the
 * program asks to save. Saving writes CRLF line ends, and loading turns them back into "\n".
 * Saving can also keep a .BAK copy, and a failed save leaves an error box in the diagnostics.
 */
#include "shell/inputdata/InputTextFile.h"

#include "../../ScratchFolder.h"
#include "shell/settings/OptionsFile.h"

namespace fento {
namespace {

using InputTextFile = testing::ScratchFolder;

TEST_F(InputTextFile, TextsReadBackAsTheyWereSavedInTheirEncoding) {
    struct Case {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"% Wall 20 °C\n1 2\n", "% Wall 20 \xB0" "C\r\n1 2\r\n"},
        {"% Ω wall\n", "\xEF\xBB\xBF% \xCE\xA9 wall\r\n"},  // Ω lacks in the code page
    };
    // The first case saves ° as the single byte B0. The second case gets a UTF-8 byte-order mark
    // and UTF-8 bytes instead. Each case is loaded back to the exact text it was saved from.
    for (const Case& c : cases) {
        platform::RecordingDiagnostics diagnostics;
        ASSERT_TRUE(SaveInputText(folder / "a.dat", c.text, false, diagnostics));
        EXPECT_EQ(Read(folder / "a.dat"), c.bytes);
        std::string text;
        ASSERT_TRUE(LoadInputText(folder / "a.dat", text));
        EXPECT_EQ(text, c.text);
    }
}

// A text saved by another program in UTF-16 reads by its byte-order mark, line ends and all.
TEST_F(InputTextFile, AUtf16TextIsReadByItsByteOrderMark) {
    using namespace std::string_literals;
    // The big-endian file has no line end after its last "1", so only the little-endian text ends
    // in "\n".
    Put("le.dat", "\xFF\xFE" "%\0 \0\xB0\0" "C\0\r\0\n\0" "1\0\r\0\n\0"s);
    Put("be.dat", "\xFE\xFF" "\0%\0 \0\xB0\0" "C\0\r\0\n\0" "1"s);
    for (const char* name : {"le.dat", "be.dat"}) {
        std::string text;
        ASSERT_TRUE(LoadInputText(folder / name, text));
        EXPECT_EQ(text, "% °C\n1" + std::string(name[0] == 'l' ? "\n" : "")) << name;
    }
}

TEST_F(InputTextFile, SavingKeepsThePreviousVersionAsBackup) {
    // The backup keeps the base name, takes the .BAK extension and holds the old bytes unchanged.
    Put("Wall.dat", "old\r\n");
    platform::RecordingDiagnostics diagnostics;
    ASSERT_TRUE(SaveInputText(folder / "Wall.dat", "new\n", true, diagnostics));
    EXPECT_EQ(Read(folder / "Wall.BAK"), "old\r\n");
    EXPECT_EQ(Read(folder / "Wall.dat"), "new\r\n");
    // The folder "gone" does not exist, so the save fails and records exactly one Error box.
    EXPECT_FALSE(SaveInputText(folder / "gone" / "x.dat", "t\n", true, diagnostics));
    ASSERT_EQ(diagnostics.Boxes.size(), 1u);
    EXPECT_EQ(diagnostics.Boxes[0].Kind, platform::MessageKind::Error);
}

// With a saved project, a text of one line never counts as modified. An unsaved project asks even
// then.
TEST(SaveQuestion, IsAskedOnlyWhenThereIsSomethingToSave) {
    struct Case {
        bool modified, optionsChanged, projectSaved;
        int lines;
        bool expected;
    } cases[] = {
        {false, false, true, 30, false}, {true, false, true, 30, true},
        {false, true, true, 30, true},   {true, false, true, 1, false},
        {false, false, false, 1, true},
    };
    for (const Case& c : cases) {
        State state;
        // The snapshot is taken first, so the options compare as changed only when the case then
        // raises MaxIterations.
        TakeOptionSnapshot(state);
        if (c.optionsChanged) state.Solver.MaxIterations += 1;
        state.Flags.ProjectSaved = c.projectSaved;
        EXPECT_EQ(SomethingToSave(state, c.modified, c.lines), c.expected)
            << c.modified << c.optionsChanged << c.projectSaved << c.lines;
    }
}

}  // namespace
}  // namespace fento
