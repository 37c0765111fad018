#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/Sha256.h"
#include "shell/system/UpdateCheck.h"

using namespace fento;

namespace {
// Checksum of the 200-byte package used below, so the name cases have a well-formed 64-hex-digit
// digest.
const std::string Digest = platform::Sha256Hex(std::string(200, 'p'));
}

// Against 6.03, the cases show 6.0301 as not newer while 6.031 is newer. Surrounding spaces are
// ignored, and a comma or a word gives no verdict at all.
TEST(UpdateCheck, VersionIsNewerOnlyAboveThisOne) {
    const struct {
        const char* Line;
        UpdateVerdict Verdict;
    } cases[] = {{"6.03", UpdateVerdict::NotNewer},  {"6.0301", UpdateVerdict::NotNewer},
                 {"5.9", UpdateVerdict::NotNewer},   {"6.031", UpdateVerdict::Newer},
                 {" 6.04 ", UpdateVerdict::Newer},   {"6,04", UpdateVerdict::None},
                 {"six", UpdateVerdict::None}};
    for (const auto& c : cases) {
        const std::string file = std::string("FENTO\r\n") + c.Line + "\r\nFENTO604.zip\r\n# News\r\n";
        EXPECT_EQ(ReadUpdateInfo(file).Verdict, c.Verdict) << c.Line;
    }
}

// Spaces around the package name are trimmed, and the checksum line fills Sha256. The memo lists
// both versions and the package, followed by the free text.
TEST(UpdateCheck, NewerVersionOffersItsPackage) {
    const UpdateInfo info = ReadUpdateInfo("FENTO\r\n6.04\r\n  FENTO604.zip \r\nsha256=" +
                                           Digest + "\r\nFaster solver.\r\n");
    EXPECT_EQ(info.PackageName, "FENTO604.zip");
    EXPECT_EQ(info.Sha256, Digest);
    EXPECT_TRUE(info.CanDownload());
    EXPECT_EQ(info.MemoLines, (std::vector<std::string>{
                                  "", " - Newer version exists", " - Your version:    6.03",
                                  " - Available version:    6.04", " - File to download: FENTO604.zip",
                                  "Faster solver."}));
}

// When the version isn't newer, the memo shows the current version and then the text from the
// first line marked with #, skipping what comes before it. With no marked line, the memo stays
// empty.
TEST(UpdateCheck, NotNewerShowsTheTextFromTheFirstMarkedLine) {
    const UpdateInfo info =
        ReadUpdateInfo("x\n6.03\nFENTO603.zip\nhidden\n# Release notes\nFixed printing.\n");
    EXPECT_FALSE(info.CanDownload());
    EXPECT_EQ(info.MemoLines,
              (std::vector<std::string>{"", " - Current version: 6.03",
                                        " - You have the most recent version", "",
                                        "# Release notes", "Fixed printing."}));
    EXPECT_TRUE(ReadUpdateInfo("x\n6.03\nFENTO603.zip\nno mark\n").MemoLines.empty());
}

// Fewer than three lines, or a version line that isn't a number, give no verdict and nothing to
// download. The raw lines then become the memo.
TEST(UpdateCheck, AShortOrBadFileKeepsItsTextWithoutVerdict) {
    for (const std::string file : {"", "FENTO\r\n6.04\r\n", "FENTO\r\nversion 6.04\r\nFENTO604.zip\r\n"}) {
        const UpdateInfo info = ReadUpdateInfo(file);
        EXPECT_EQ(info.Verdict, UpdateVerdict::None) << file;
        EXPECT_FALSE(info.CanDownload());
    }
    EXPECT_EQ(ReadUpdateInfo("FENTO\r\n6.04").MemoLines, (std::vector<std::string>{"FENTO", "6.04"}));
}

// Downloading needs a lower-case sha256= followed by exactly 64 hex digits, and a bare file name.
// Folder parts, a leading dot, a space, a ? or an empty name each refuse it.
TEST(UpdateCheck, PackageNeedsASafeNameAndAChecksum) {
    const struct {
        const char* Name;
        std::string DigestLine;
        bool CanDownload;
    } cases[] = {
        {"FENTO_6.04-linux.tar.gz", "sha256=" + Digest, true},
        {"FENTO604.zip", "SHA256 = " + Digest, false},  // not the form sha256=…
        {"FENTO604.zip", "sha256=" + Digest.substr(1), false},
        {"FENTO604.zip", "sha256=" + Digest.substr(0, 63) + "g", false},
        {"FENTO604.zip", "", false},
        {"../FENTO604.zip", "sha256=" + Digest, false},
        {"/tmp/FENTO604.zip", "sha256=" + Digest, false},
        {".profile", "sha256=" + Digest, false},
        {"FENTO 604.zip", "sha256=" + Digest, false},
        {"FENTO604.zip?x=1", "sha256=" + Digest, false},
        {"", "sha256=" + Digest, false},
    };
    for (const auto& c : cases) {
        const UpdateInfo info = ReadUpdateInfo(std::string("F\n6.1\n") + c.Name + "\n" + c.DigestLine + "\n");
        EXPECT_EQ(info.CanDownload(), c.CanDownload) << c.Name << " " << c.DigestLine;
    }
}

TEST(UpdateCheck, FolderAddressIsHttpsUnlessATestAllowsLoopback) {
    const struct {
        const char* Text;
        bool AllowLoopback;
        const char* Folder;  // empty: refused
    } cases[] = {
        {"https://updates.example.org/UpdateInfo/FENTO/6", false, "https://updates.example.org/UpdateInfo/FENTO/6/"},
        {" HTTPS://Example.org:8443/u/ ", false, "HTTPS://Example.org:8443/u/"},
        {"https://example.org", false, "https://example.org/"},
        {"", false, ""},
        {"http://example.org/u/", false, ""},
        {"http://127.0.0.1:8080/u/", false, ""},
        {"http://127.0.0.1:8080/u/", true, "http://127.0.0.1:8080/u/"},
        {"http://localhost:8080/u/", true, ""},
        {"http://10.0.0.1/u/", true, ""},
        {"ftp://example.org/u/", false, ""},
        {"https://user:pw@example.org/u/", false, ""},
        {"https://example.org/u/?q=1", false, ""},
        {"https://example.org/u/#x", false, ""},
        {"https://example.org:99999/u/", false, ""},
        {"https://exa mple.org/u/", false, ""},
        {"https:///u/", false, ""},
    };
    for (const auto& c : cases) {
        const UpdateAddress address = CheckUpdateFolderAddress(c.Text, c.AllowLoopback);
        EXPECT_EQ(address.Ok ? address.Folder : "", c.Folder) << c.Text;
        EXPECT_EQ(address.Ok, address.Error.empty()) << c.Text;
    }
    // Host is lower-cased, while Folder keeps the case of the text.
    EXPECT_EQ(CheckUpdateFolderAddress("https://Example.org:8443/u", false).Host, "example.org");
}

// The offer needs an address that checked out, with neither batch mode nor a running calculation
// flagged.
TEST(UpdateCheck, StartupOfferNeedsAnAddressAndAnIdleInteractiveProgram) {
    const UpdateAddress set = CheckUpdateFolderAddress("https://example.org/u/", false);
    const UpdateAddress unset = CheckUpdateFolderAddress("", false);
    SharedFlags idle, batch, running;
    batch.BatchMode = 1;
    running.CalculationRunning = 1;
    EXPECT_TRUE(OfferUpdateCheckAtStartup(set, idle));
    EXPECT_FALSE(OfferUpdateCheckAtStartup(unset, idle));
    EXPECT_FALSE(OfferUpdateCheckAtStartup(set, batch));
    EXPECT_FALSE(OfferUpdateCheckAtStartup(set, running));
}

// An empty result means the package is accepted. A wrong checksum gives a fixed message, and one
// changed byte also fails. A correctly hashed package of exactly 100 bytes is still refused with
// WrongPackageText, while 101 bytes pass.
TEST(UpdateCheck, PackageMustBeLongerThan100BytesAndMatchItsChecksum) {
    const std::string package(200, 'p');
    EXPECT_EQ(CheckPackage(package, Digest), "");
    EXPECT_EQ(CheckPackage(package, "ABC"), "The downloaded file does not match its checksum; it was not saved.");
    std::string changed = package;
    changed[100] = 'q';
    EXPECT_NE(CheckPackage(changed, Digest), "");
    const std::string hundred(100, 'p'), hundredAndOne(101, 'p');
    EXPECT_EQ(CheckPackage(hundred, platform::Sha256Hex(hundred)), WrongPackageText);
    EXPECT_EQ(CheckPackage(hundredAndOne, platform::Sha256Hex(hundredAndOne)), "");
}

TEST(UpdateCheck, PackageIsSavedUnderItsNameAndNotExecutable) {
    const auto folder = std::filesystem::temp_directory_path() / "fento-update-save-test";
    // The folder name is fixed, so leftovers from an earlier run are removed first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "sub");
    const std::string package(200, 'p');
    std::filesystem::path saved;
    // sub/.. resolves to the canonical folder. The bytes are written unchanged, with no execute
    // bit set (mode & 0111 is 0).
    ASSERT_TRUE(SaveUpdatePackage(folder / "sub" / "..", "FENTO604.zip", package, saved));
    EXPECT_EQ(saved, std::filesystem::canonical(folder) / "FENTO604.zip");
    std::ifstream in(saved, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), package);
    struct stat status {};
    ASSERT_EQ(stat(saved.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0111, 0u);

    std::filesystem::path other;
    // A name containing .. and a folder that doesn't exist are both refused, and no file appears
    // in the parent folder.
    EXPECT_FALSE(SaveUpdatePackage(folder, "../escape.zip", package, other));
    EXPECT_FALSE(SaveUpdatePackage(folder / "missing", "FENTO604.zip", package, other));
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "escape.zip"));
    std::filesystem::remove_all(folder);
}
