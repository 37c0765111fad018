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

// A save through a symbolic link replaces the file the link leads to and keeps the link, with
// the temporary file beside that file (the link's folder may be elsewhere).
TEST_F(FileIO, SaveThroughALinkReplacesItsTargetAndKeepsTheLink) {
    fs::create_directories(folder / "data");
    fs::create_directories(folder / "links");
    struct Case {
        const char* link;
        fs::path leadsTo;  // as written into the link
        const char* target;
    };
    const Case cases[] = {
        {"links/WALL.REC", "../data/WALL.REC", "data/WALL.REC"},
        {"links/FENTO.DES", folder / "data" / "FENTO.DES", "data/FENTO.DES"},
        {"links/chain.rec", "WALL.REC", "data/WALL.REC"},        // a link to a link
        {"links/NEW.REC", "../data/NEW.REC", "data/NEW.REC"},    // its target not there yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        const fs::path link = folder / c.link, target = folder / c.target;
        if (c.target != std::string("data/NEW.REC")) ASSERT_TRUE(SaveFileAtomically(target, "old"));
        fs::create_symlink(c.leadsTo, link);
        ASSERT_TRUE(SaveFileAtomically(link, std::string("new ") + c.link));
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
        EXPECT_EQ(fs::read_symlink(link), c.leadsTo);
        EXPECT_EQ(Read(target), std::string("new ") + c.link);
    }
    // No temporary file is left beside the targets or the links.
    for (const char* sub : {"data", "links"})
        for (const auto& entry : fs::directory_iterator(folder / sub))
            EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();

    // A write-protected target is left as it is, whoever runs the program.
    fs::permissions(folder / "data" / "FENTO.DES", fs::perms::owner_read);
    EXPECT_FALSE(SaveFileAtomically(folder / "links" / "FENTO.DES", "again").Ok);
    fs::permissions(folder / "data" / "FENTO.DES", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Read(folder / "data" / "FENTO.DES"), "new links/FENTO.DES");
}

// Files written in place (the output file, the batch log) follow the same rule as saves: no
// write permission bit means write-protected, also for root, whether rewritten or appended.
TEST_F(FileIO, WritingInPlaceRefusesAWriteProtectedFile) {
    for (const char* mode : {"wb", "ab"}) {
        SCOPED_TRACE(mode);
        const fs::path file = folder / "BatchLog.txt";
        fs::remove(file);
        ASSERT_TRUE(SaveFileAtomically(file, "kept\r\n"));
        fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        FileResult result;
        std::FILE* opened = OpenFileForWriting(file, mode, result);
        EXPECT_EQ(opened, nullptr);
        if (opened) std::fclose(opened);
        EXPECT_FALSE(result.Ok);
        EXPECT_NE(result.Error.find("BatchLog.txt: the file is write-protected"), std::string::npos);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(Read(file), "kept\r\n");

        std::FILE* writable = OpenFileForWriting(file, mode, result);
        ASSERT_NE(writable, nullptr) << result.Error;
        std::fclose(writable);
        EXPECT_TRUE(result.Ok);
    }
}

TEST_F(FileIO, ReadFailureNamesTheFileAndWhy) {
    std::string bytes;
    fs::create_directory(folder / "wall.dat");
    EXPECT_EQ(ReadFileBytes(folder / "wall.dat", bytes).Error,
              (folder / "wall.dat").string() + ": cannot be read (Is a directory)");
    EXPECT_EQ(ReadFileBytes(folder / "none.dat", bytes).Error,
              (folder / "none.dat").string() + ": cannot be read (No such file or directory)");
}
