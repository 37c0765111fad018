#pragma once
// The record file of a batch job ("r"): loaded when the job starts so that its recording
// blocks follow the earlier ones, and saved when it closes. Several jobs may run on one problem
// at the same time, each appending to the same file: a save therefore takes the file as it is
// then, under a lock on its folder, and adds only the blocks this job recorded, so that no
// other job's blocks are lost.

#include <filesystem>
#include <string>

#include "platform/FileIO.h"
#include "post/records/RecordText.h"

namespace fento {

class BatchRecordFile {
public:
    // Loads path into record when it is a regular file (a device such as /dev/null holds no
    // record and is written in place). A file that exists but cannot be read, or that a save
    // would refuse (a folder, a FIFO, a loop of links), fails: the job must not run, since its
    // save would write over that file or fail.
    platform::FileResult Begin(const std::filesystem::path& path, RecordText& record);

    // Writes the file as it is now followed by what record gained since Begin (all of record
    // when its start was changed). A file that is there but cannot be read is not written.
    // On success record is no longer modified.
    platform::FileResult Save(RecordText& record) const;

    const std::filesystem::path& Path() const { return path_; }
    bool Begun() const { return !path_.empty(); }

private:
    std::filesystem::path path_;
    std::string loaded_;  // the record's text right after Begin
};

}  // namespace fento
