#include "shell/batch/BatchLogFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "../../ScratchFolder.h"

namespace fento {
namespace {

using BatchLogFiles = testing::ScratchFolder;

// A line that does not fit on the disk (here: past the file-size limit of the process) is taken
// back whole: the log keeps its complete lines and no part of the new one.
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
    EXPECT_EQ(Read(folder / BatchLogName), before);
    ASSERT_TRUE(AppendBatchLogLine(folder, "next"));
    EXPECT_EQ(Read(folder / BatchLogName), before + "next\r\n");
}

}  // namespace
}  // namespace fento
