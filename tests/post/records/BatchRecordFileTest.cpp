#include "post/records/BatchRecordFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "../../ScratchFolder.h"

namespace fento {
namespace {

using BatchRecord = testing::ScratchFolder;

// A recording block as the recorder appends it: a separating line end, a header, data lines.
void AppendBlock(RecordText& record, const std::string& name) {
    record.LineBreak();
    record.LineBreak();
    record.Insert("% Iter " + name);
    record.LineBreak();
    record.Insert("1 " + name);
    record.LineBreak();
}

int Count(const std::string& text, const std::string& what) {
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// Jobs on one problem run at the same time: each loads the record at its start and saves at
// its end. Saving what it loaded plus its own block would drop the blocks of the jobs that
// saved before it; each save keeps them.
TEST_F(BatchRecord, JobsSavingAtOnceLoseNoBlock) {
    const auto path = Put("WALL.REC", "\r\n% FENTO 6.03, input file:WALL.DAT\r\n% Iter first\r\n1 first");
    constexpr int jobs = 3;
    std::vector<RecordText> records(jobs);
    std::vector<BatchRecordFile> files(jobs);
    for (int n = 0; n < jobs; ++n) {
        ASSERT_TRUE(files[n].Begin(path, records[n]));
        AppendBlock(records[n], "job" + std::to_string(n));
    }
    std::vector<platform::FileResult> results(jobs);
    std::vector<std::thread> threads;
    for (int n = 0; n < jobs; ++n)
        threads.emplace_back([&, n] { results[n] = files[n].Save(records[n]); });
    for (std::thread& thread : threads) thread.join();

    const std::string text = Read(path);
    for (int n = 0; n < jobs; ++n) {
        EXPECT_TRUE(results[n]) << results[n].Error;
        EXPECT_FALSE(records[n].Modified());
        EXPECT_EQ(Count(text, "% Iter job" + std::to_string(n)), 1) << text;
    }
    EXPECT_EQ(Count(text, "% Iter first"), 1);
    EXPECT_EQ(Count(text, "% Iter "), jobs + 1);
    EXPECT_EQ(text.rfind("\r\n% FENTO 6.03, input file:WALL.DAT\r\n% Iter first\r\n1 first\r\n\r\n% Iter job", 0), 0u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(text.begin(), text.end(), '\r'));
}

// A record file that is there but cannot be read is never written over: the job does not
// begin, and its record stays as it was.
TEST_F(BatchRecord, UnreadableFileIsNeitherLoadedNorReplaced) {
    std::filesystem::create_directory(folder / "DIR.REC");
    ASSERT_EQ(::mkfifo((folder / "PIPE.REC").c_str(), 0666), 0);  // never waited on
    std::vector<std::filesystem::path> unreadable{folder / "DIR.REC", folder / "PIPE.REC"};
    if (::geteuid() != 0) {
        unreadable.push_back(Put("LOCKED.REC", "\r\n% Iter\r\n1 2"));
        ::chmod(unreadable.back().c_str(), 0);
    }
    for (const auto& path : unreadable) {
        RecordText record;
        record.SetText("kept");
        BatchRecordFile file;
        const platform::FileResult begun = file.Begin(path, record);
        EXPECT_FALSE(begun) << path;
        EXPECT_FALSE(begun.Error.empty());
        EXPECT_FALSE(file.Begun());
        EXPECT_EQ(record.Text(), "kept");
        EXPECT_FALSE(file.Save(record)) << path;
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder / "DIR.REC"));
    EXPECT_TRUE(std::filesystem::is_fifo(folder / "PIPE.REC"));
    if (::geteuid() != 0) {
        ::chmod(unreadable.back().c_str(), 0600);
        EXPECT_EQ(Read(unreadable.back()), "\r\n% Iter\r\n1 2");
    }

    // A missing file is a new record.
    RecordText record;
    BatchRecordFile file;
    ASSERT_TRUE(file.Begin(folder / "NEW.REC", record));
    AppendBlock(record, "new");
    ASSERT_TRUE(file.Save(record));
    EXPECT_EQ(Read(folder / "NEW.REC"), "\r\n\r\n% Iter new\r\n1 new");
}

}  // namespace
}  // namespace fento
