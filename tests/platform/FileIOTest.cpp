#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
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
    // Letters beyond ASCII too: a record written by an earlier version as éTé.REC is ÉTÉ.REC.
    ASSERT_TRUE(SaveFileAtomically(folder / "éTé.REC", "x"));
    EXPECT_EQ(FindFileCaseInsensitive(folder, "ÉTÉ.REC"), folder / "éTé.REC");
    EXPECT_TRUE(EqualsIgnoringCase("œuvre.rec", "ŒUVRE.REC"));
    EXPECT_FALSE(EqualsIgnoringCase("ete.rec", "ÉTÉ.REC"));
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
    // A FIFO is not waited on, a device (here one that never ends) not read.
    ASSERT_EQ(::mkfifo((folder / "PIPE").c_str(), 0666), 0);
    EXPECT_EQ(ReadFileBytes(folder / "PIPE", bytes).Error,
              (folder / "PIPE").string() + ": cannot be read (it is not a regular file)");
    if (::mknod((folder / "ZERO").c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0) {
        EXPECT_EQ(ReadFileBytes(folder / "ZERO", bytes, 1000).Error,
                  (folder / "ZERO").string() + ": cannot be read (it is not a regular file)");
    }
}

namespace {
// Makes a special file of the kind named at path; false when the system does not let it be made
// (a device node without the right to make one).
bool MakeSpecialFile(const fs::path& path, const std::string& kind) {
    if (kind == "character device") return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;  // as /dev/null
    if (kind == "block device") return ::mknod(path.c_str(), S_IFBLK | 0666, makedev(7, 250)) == 0;   // a loop device
    if (kind == "FIFO") return ::mkfifo(path.c_str(), 0666) == 0;
    if (kind == "folder") return fs::create_directory(path);
    if (kind == "socket") {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        const bool bound = path.string().size() < sizeof address.sun_path &&
                           ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return bound;
    }
    return false;
}

mode_t FileType(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? (status.st_mode & S_IFMT) : 0;
}
}  // namespace

// A file that is there and is not a regular file is never replaced: a character device is
// written in place (a save to /dev/null discards), anything else is refused, named, and stays
// as it was. Neither a save nor a write in place waits on a FIFO.
TEST_F(FileIO, SpecialFilesAreWrittenInPlaceOrRefusedNeverReplaced) {
    const struct {
        const char* kind;
        bool written;
    } cases[] = {{"character device", true}, {"FIFO", false}, {"socket", false}, {"block device", false},
                 {"folder", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const fs::path path = folder / "SINK";
        fs::remove_all(path);
        if (!MakeSpecialFile(path, c.kind)) {
            std::printf("  skipped: a %s cannot be made here\n", c.kind);
            continue;
        }
        const mode_t type = FileType(path);
        const FileResult saved = SaveFileAtomically(path, std::string(7936, 'x'));
        EXPECT_EQ(saved.Ok, c.written) << saved.Error;
        FileResult opened;
        for (const char* mode : {"wb", "ab"}) {
            std::FILE* file = OpenFileForWriting(path, mode, opened);
            EXPECT_EQ(file != nullptr, c.written) << mode << " " << opened.Error;
            if (file) {
                EXPECT_EQ(std::fputs("line\r\n", file) >= 0 && std::fclose(file) == 0, true);
            }
        }
        if (!c.written) {
            for (const FileResult& result : {saved, opened})
                EXPECT_EQ(result.Error, "Cannot write " + path.string() + ": it is a" +
                                            (c.kind[0] == 'F' ? " FIFO (named pipe)" : std::string(" ") + c.kind) +
                                            ", not a regular file");
        }
        EXPECT_EQ(FileType(path), type);
        EXPECT_EQ(EntryCount(), 1u);  // no temporary file left
        // Through a link, the file it leads to is what counts.
        fs::create_symlink("SINK", folder / "link");
        const FileResult linked = SaveFileAtomically(folder / "link", "x");
        EXPECT_EQ(linked.Ok, c.written);
        if (!c.written) {
            EXPECT_NE(linked.Error.find("link: it leads to " + path.string() + ", which is"), std::string::npos);
        }
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "link")));
        EXPECT_EQ(FileType(path), type);
        fs::remove(folder / "link");
    }
}

// A loop of links is refused and stays; so is a link that another user put in a sticky folder
// everybody may write (as /tmp), unless it is the folder's owner's: the rule by which the system
// protects such links, kept by the saves and the reads whether or not the system has it on.
TEST_F(FileIO, LoopsAndLinksOfOthersInWorldWritableFoldersAreNotFollowed) {
    fs::create_symlink("loop2", folder / "loop1");
    fs::create_symlink("loop1", folder / "loop2");
    for (const char* name : {"loop1", "loop2"}) {
        const FileResult result = SaveFileAtomically(folder / name, "field");
        EXPECT_FALSE(result.Ok);
        EXPECT_EQ(result.Error, "Cannot write " + (folder / name).string() + ": it is a symbolic link that leads round in a loop");
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / name)));
    }
    if (::geteuid() != 0) GTEST_SKIP() << "links of another user can be made by root only";
    const uid_t other = 54321;
    fs::create_directory(folder / "tmp");
    ASSERT_TRUE(SaveFileAtomically(folder / "victim", "root's file"));
    struct Case {
        const char* name;
        bool sticky;
        uid_t linkOwner, folderOwner;
        bool followed;
    };
    const Case cases[] = {
        {"another user's link in a sticky world-writable folder", true, other, 0, false},
        {"the folder owner's link", true, other, other, true},
        {"the job's own link", true, ::geteuid(), 0, true},
        {"another user's link in a folder without the sticky bit", false, other, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::chmod((folder / "tmp").c_str(), c.sticky ? 01777 : 0777);
        ASSERT_EQ(::chown((folder / "tmp").c_str(), c.folderOwner, 0), 0);
        const fs::path link = folder / "tmp" / "out.ijk";
        fs::remove(link);
        fs::create_symlink(folder / "victim", link);
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, 0), 0);
        // The rule holds for reading too: the job would read a file the person never named.
        std::string bytes;
        const FileResult read = ReadFileBytes(link, bytes);
        EXPECT_EQ(read.Ok, c.followed) << read.Error;
        if (!c.followed)
            EXPECT_EQ(read.Error, link.string() + ": cannot be read (it is a symbolic link of another user (uid 54321)"
                                  " in the world-writable folder " + (folder / "tmp").string() +
                                  "; such a link is followed only for the folder's owner or its own)");
        const FileResult saved = SaveFileAtomically(link, c.name);
        FileResult opened;
        std::FILE* file = OpenFileForWriting(link, "ab", opened);
        if (file) std::fclose(file);
        EXPECT_EQ(saved.Ok, c.followed) << saved.Error;
        EXPECT_EQ(opened.Ok, c.followed) << opened.Error;
        EXPECT_EQ(Read(folder / "victim"), c.followed ? c.name : "root's file");
        if (!c.followed) {
            EXPECT_EQ(saved.Error, "Cannot write " + link.string() + ": it is a symbolic link of another user (uid 54321)"
                                   " in the world-writable folder " + (folder / "tmp").string() +
                                   "; such a link is followed only for the folder's owner or its own");
        }
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
        ASSERT_TRUE(SaveFileAtomically(folder / "victim", "root's file"));
    }
}

// A file a job writes at its close is checked beforehand: one that cannot be made is refused
// with why; a name up to the longest the folder takes is saved whole, temporary file and all.
TEST_F(FileIO, AFileThatCannotBeMadeIsFoundBeforehand) {
    fs::create_symlink("nowhere/x.rec", folder / "dangling.rec");
    ASSERT_TRUE(SaveFileAtomically(folder / "protected.ijk", "kept"));
    fs::permissions(folder / "protected.ijk", fs::perms::owner_read | fs::perms::group_read);
    const std::string longest(NAME_MAX, 'a');
    const struct {
        fs::path path;
        std::string why;  // empty: it can be made
    } cases[] = {
        {folder / "new.ijk", ""},
        {folder / longest, ""},
        {folder / "dangling.rec", "its folder " + (folder / "nowhere").string() + " cannot be reached (No such file or directory)"},
        {folder / "missing" / "x.ijk", "its folder " + (folder / "missing").string() + " cannot be reached (No such file or directory)"},
        {folder / (longest + "b"), "File name too long (more than 255 bytes)"},
        {folder / "protected.ijk", "the file is write-protected"},
    };
    for (const auto& c : cases) {
        const FileResult result = CheckCanBeWritten(c.path);
        EXPECT_EQ(result.Ok, c.why.empty()) << c.path;
        if (!c.why.empty()) EXPECT_EQ(result.Error, "Cannot write " + c.path.string() + ": " + c.why);
    }
    ASSERT_TRUE(SaveFileAtomically(folder / longest, "whole")) << "a name of 255 bytes";
    EXPECT_EQ(Read(folder / longest), "whole");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);
}

// A reader that found no file tells one that is not there from one that is there but is no file
// to read.
TEST_F(FileIO, AnEntryThatIsNoFileToReadIsNamedWithWhy) {
    ::mkfifo((folder / "DEFAULT.MTL").c_str(), 0644);
    fs::create_directory(folder / "Fento.des");
    ASSERT_TRUE(SaveFileAtomically(folder / "wall.dat", "1"));
    EXPECT_EQ(UnreadableEntry(folder, "DEFAULT.MTL"), (folder / "DEFAULT.MTL").string() + ": cannot be read (it is not a regular file)");
    EXPECT_EQ(UnreadableEntry(folder, "FENTO.DES"), (folder / "Fento.des").string() + ": cannot be read (Is a directory)");
    EXPECT_EQ(UnreadableEntry(folder, "wall.dat"), "");
    EXPECT_EQ(UnreadableEntry(folder, "gone.mtl"), "");
    EXPECT_FALSE(CheckReadableFile(folder / "DEFAULT.MTL"));
    EXPECT_TRUE(CheckReadableFile(folder / "wall.dat"));
}
