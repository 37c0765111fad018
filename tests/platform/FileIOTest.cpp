#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <fstream>

#include "platform/FileIO.h"

using namespace fento::platform;
namespace fs = std::filesystem;

namespace {
class TempFolder : public ::testing::Test {
protected:
    fs::path folder;
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("fento-fileio-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder);
    }
    std::string Read(const fs::path& path) {
        std::string bytes;
        EXPECT_TRUE(ReadFileBytes(path, bytes).Ok);
        return bytes;
    }
    std::size_t EntryCount() {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
};
}  // namespace

using FileIO = TempFolder;

TEST_F(FileIO, AtomicSaveReplacesTheFileAndLeavesNoTemporary) {
    const fs::path file = folder / "A.OUT";
    ASSERT_TRUE(SaveFileAtomically(file, "old"));
    ASSERT_TRUE(SaveFileAtomically(file, std::string("new\0data", 8)));
    EXPECT_EQ(Read(file), std::string("new\0data", 8));
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(FileIO, AbandonedOrFailedSaveKeepsTheOldFile) {
    const fs::path file = folder / "KEEP.DAT";
    ASSERT_TRUE(SaveFileAtomically(file, "original"));
    {
        AtomicFile pending;
        ASSERT_TRUE(pending.Open(file));
        pending.Write("half written");
    }  // destroyed without Commit
    EXPECT_EQ(Read(file), "original");
    EXPECT_EQ(EntryCount(), 1u);

    // A folder that cannot be written: the save fails, says why, and the old file stays.
    if (::geteuid() != 0) {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        const FileResult result = SaveFileAtomically(file, "replacement");
        EXPECT_FALSE(result.Ok);
        EXPECT_NE(result.Error.find("KEEP.DAT"), std::string::npos);
        fs::permissions(folder, fs::perms::owner_all);
        EXPECT_EQ(Read(file), "original");
    }
    const FileResult missingFolder = SaveFileAtomically(folder / "no" / "such" / "X.DAT", "x");
    EXPECT_FALSE(missingFolder.Ok);
    EXPECT_FALSE(missingFolder.Error.empty());
}

TEST_F(FileIO, ReadRefusesMissingAndOversizedFiles) {
    std::string bytes = "unchanged";
    EXPECT_FALSE(ReadFileBytes(folder / "missing.dat", bytes).Ok);
    ASSERT_TRUE(SaveFileAtomically(folder / "big.dat", std::string(100, 'x')));
    EXPECT_FALSE(ReadFileBytes(folder / "big.dat", bytes, 99).Ok);
    EXPECT_EQ(bytes, "unchanged");
    EXPECT_TRUE(ReadFileBytes(folder / "big.dat", bytes, 100).Ok);
}

TEST_F(FileIO, FindsCompanionFilesWhateverTheCaseOfTheirNames) {
    ASSERT_TRUE(SaveFileAtomically(folder / "wall.opt", "x"));
    ASSERT_TRUE(SaveFileAtomically(folder / "Wall.DAT", "x"));
    fs::create_directory(folder / "WALL.OUT");  // a folder is not a file

    EXPECT_EQ(FindFileCaseInsensitive(folder, "WALL.OPT"), folder / "wall.opt");
    EXPECT_EQ(FindFileCaseInsensitive(folder, "Wall.DAT"), folder / "Wall.DAT");
    EXPECT_EQ(FindFileCaseInsensitive(folder, "wall.dat"), folder / "Wall.DAT");
    EXPECT_FALSE(FindFileCaseInsensitive(folder, "WALL.OUT").has_value());
    EXPECT_FALSE(FindFileCaseInsensitive(folder, "WALL.IJK").has_value());
    EXPECT_FALSE(FindFileCaseInsensitive(folder / "nowhere", "WALL.DAT").has_value());
}

// A save renames a new file over the old one, which the folder allows even when the file itself
// is write-protected: the save must look at the file first. Root passes every permission
// check, so the mode bits decide for it.
TEST_F(FileIO, SaveLeavesAWriteProtectedFileAsItIs) {
    struct Case {
        fs::perms mode;
        bool saved;
    };
    const Case cases[] = {
        {fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, false},
        {fs::perms::owner_read, false},
        {fs::perms::owner_read | fs::perms::owner_exec, false},
        {fs::perms::owner_read | fs::perms::owner_write, true},
        {fs::perms::owner_write, true},
    };
    for (const Case& c : cases) {
        const fs::path file = folder / "FENTO.DES";
        fs::remove(file);
        ASSERT_TRUE(SaveFileAtomically(file, "old"));
        fs::permissions(file, c.mode);
        const FileResult result = SaveFileAtomically(file, "new");
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        SCOPED_TRACE(static_cast<int>(c.mode));
        EXPECT_EQ(result.Ok, c.saved) << result.Error;
        EXPECT_EQ(IsWriteProtected(file), false);
        EXPECT_EQ(Read(file), c.saved ? "new" : "old");
        if (!c.saved) EXPECT_NE(result.Error.find("write-protected"), std::string::npos);
        EXPECT_EQ(EntryCount(), 1u);
    }
    EXPECT_FALSE(IsWriteProtected(folder / "NEW.DES"));
}
