#pragma once
// What the main window asks of the record window, which lives in a layer above it: the record
// window implements this, and the main window finds it by its name ("RecordForm1"). Without
// the window there is no record.

#include <filesystem>
#include <string>
#include <vector>

#include "core/gui/WindowDirectory.h"

namespace fento::gui {

class RecordWindowLink {
public:
    virtual ~RecordWindowLink() = default;
    // "Record enabled".
    virtual bool RecordEnabled() const = 0;
    // The record holds text: more than one line, or one line that is not empty.
    virtual bool RecordHasLines() const = 0;
    // Empties the record, after asking when ask is set.
    virtual void ClearRecord(bool ask) = 0;
    // May the program close? (Asks to save a modified record.) A batch run saves it without
    // asking; when that save fails, batchFailure is set to the reason.
    virtual bool QuerySaveRecord(std::string& batchFailure) = 0;
    // Batch keyword "r": recording on into recordFile. False (with reason set) when the file is
    // there but cannot be read; nothing is then recorded or written.
    virtual bool StartBatchRecord(const std::filesystem::path& recordFile, std::string& reason) = 0;
    // Columns of kind 1 without a valid surface (1-based).
    virtual std::vector<int> ColumnsWithoutSurfaces() = 0;
    // The problem was reset (a new or another text): its record columns and record file name
    // are the defaults now.
    virtual void ProblemReset() {}
};

// The record window when it has been made, else nullptr.
inline RecordWindowLink* FindRecordWindow(const WindowDirectory& windows) {
    return dynamic_cast<RecordWindowLink*>(windows.Find(QStringLiteral("RecordForm1")));
}

}  // namespace fento::gui
