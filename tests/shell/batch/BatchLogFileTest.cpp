#include "shell/batch/BatchLogFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "../../ScratchFolder.h"

namespace fento {
namespace {

using BatchLogFiles = testing::ScratchFolder;

// A line that does not fit on the disk (here: past the file-size limit of the process) is taken
// back whole: the log keeps its complete lines and no part of the new one, and the failure says
// why.
TEST_F(BatchLogFiles, ALineThatDoesNotFitIsLeftOutWhole) {
    ASSERT_TRUE(AppendBatchLogLine(folder, "first line"));
    const std::string before = Read(folder / BatchLogName);
    ASSERT_EQ(before, "first line\r\n");

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = before.size() + 8;  // room for part of the next line only
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const platform::FileResult written = AppendBatchLogLine(folder, "a line that is too long");
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    // The failure says why, as a full disk's says "No space left on device".
    EXPECT_EQ(written.Error, "Could not write " + (folder / BatchLogName).string() + ": File too large");
    EXPECT_EQ(Read(folder / BatchLogName), before);
    ASSERT_TRUE(AppendBatchLogLine(folder, "next"));
    EXPECT_EQ(Read(folder / BatchLogName), before + "next\r\n");
}

// The log is a regular file or nothing: a FIFO (even one that someone reads, which the open
// would otherwise wait for), a device or a folder is refused, named, and left as it is.
TEST_F(BatchLogFiles, ALogThatIsNotARegularFileIsRefused) {
    const std::filesystem::path path = folder / BatchLogName;
    const struct {
        const char* kind;
        const char* what;
    } cases[] = {{"FIFO", "a FIFO (named pipe)"}, {"character device", "a character device"}, {"folder", "a folder"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        std::filesystem::remove_all(path);
        const std::string kind = c.kind;
        int reader = -1;
        if (kind == "FIFO") {
            ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
            reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
        } else if (kind == "folder") {
            std::filesystem::create_directory(path);
        } else if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
            std::printf("  skipped: a character device cannot be made here\n");
            continue;
        }
        struct stat before {};
        ::lstat(path.c_str(), &before);
        const platform::FileResult written = AppendBatchLogLine(folder, "a line");
        EXPECT_FALSE(written);
        EXPECT_EQ(written.Error, "Cannot write " + path.string() + ": it is " + c.what + ", not a regular file");
        if (reader >= 0) {
            char byte;
            EXPECT_LE(::read(reader, &byte, 1), 0);  // nothing went into the FIFO
            ::close(reader);
        }
        struct stat after {};
        ::lstat(path.c_str(), &after);
        EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
    }
}

}  // namespace
}  // namespace fento
