#include "post/records/BatchRecordFile.h"

namespace fento {

namespace {

// Only a regular file holds earlier blocks: a device (/dev/null) has none, and a FIFO would
// hold the job until someone wrote to it (the job refuses a FIFO before its run).
bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

}  // namespace

platform::FileResult BatchRecordFile::Begin(const std::filesystem::path& path, RecordText& record) {
    path_.clear();
    // What the save at the close would refuse (a folder, a FIFO, a loop of links) is refused
    // before the job runs.
    if (const platform::WriteTarget target = platform::ResolveWriteTarget(path); !target.Refusal.empty())
        return platform::FileResult::Failure(path.string() + " " + target.Refusal);
    if (Exists(path)) {
        RecordText read;
        if (platform::FileResult loaded = LoadRecordFile(path, read); !loaded) return loaded;
        record.SetText(read.Text());
        record.SetModified(false);
    }
    path_ = path;
    loaded_ = record.Text();
    return {};
}

platform::FileResult BatchRecordFile::Save(RecordText& record) const {
    if (!Begun()) return platform::FileResult::Failure("No record file was named for this job");
    const std::string now = record.Text();
    const bool appended = now.starts_with(loaded_);
    platform::FileLock lock;
    if (platform::FileResult locked = lock.Acquire(FolderOf(path_)); !locked) return locked;
    RecordText merged;
    if (appended && Exists(path_)) {
        if (platform::FileResult loaded = LoadRecordFile(path_, merged); !loaded) return loaded;
    }
    merged.SetText(appended ? merged.Text() + now.substr(loaded_.size()) : now);
    platform::FileResult saved = SaveRecordFile(path_, merged);
    if (saved) record.SetModified(false);
    return saved;
}

}  // namespace fento
