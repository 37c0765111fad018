#pragma once
// The record: a text of lines (UTF-8) that the recorder appends to at its end, one line per
// display update of a run, and that the person may edit, validate, chart, save and reopen as a
// record file (".REC"). The text is the record; the chart reads its points back out of it.
//
// Columns are aligned with blanks to tab stops every RecordTabSize characters. A comment line
// is empty, blank, or starts (after blanks) with '%' or ';'.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileIO.h"

namespace fento {

inline constexpr int RecordTabSize = 8;

class RecordText {
public:
    RecordText();

    // The lines; there is always at least one (an empty record is one empty line).
    const std::vector<std::string>& Lines() const { return lines_; }
    int LineCount() const { return static_cast<int>(lines_.size()); }
    bool Empty() const { return lines_.size() == 1 && lines_[0].empty(); }
    // The lines joined by '\n'.
    std::string Text() const;

    // Replaces the whole text (an edit, an opened file, Clear all): '\n', "\r\n" and '\r' end
    // lines; a line end at the very end leaves an empty last line, as an editor shows it.
    // Marks the record modified.
    void SetText(std::string_view text);
    void Clear() { SetText({}); }

    // The recorder's caret is at the end of the last line.
    void Insert(std::string_view text);  // text without line ends
    void Tab();                          // blanks up to the next tab stop, at least one
    void LineBreak();                    // starts a new, empty last line

    // Set by every change; cleared by a save and by opening a file.
    bool Modified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }

    // Called after every change made through Insert, Tab and LineBreak with the text that was
    // appended at the end ("\n" for a line break), and after SetText with an empty view: a view
    // follows the record with it.
    std::function<void(std::string_view appended)> Changed;

private:
    void Notify(std::string_view appended);
    std::vector<std::string> lines_;
    bool modified_ = false;
};

// True for an empty or blank line and for one whose first character other than blanks, ';'
// and '%' is preceded by a ';' or '%' (only blanks before it otherwise).
bool IsRecordCommentLine(std::string_view line);

// The record file's bytes: lines joined by CR LF, no line end after the last line, a last line
// that is empty not written, characters below code 10 written as blanks. Windows-1252 when
// every character has a place in it, else UTF-8 with a byte-order mark.
std::string RecordFileBytes(const RecordText& record);

// Writes the record file atomically; on success the record is no longer modified.
platform::FileResult SaveRecordFile(const std::filesystem::path& path, RecordText& record);

// Reads a record file (a byte-order mark selects UTF-8, else Windows-1252) into record, which
// is then not modified. On failure record is left as it was.
platform::FileResult LoadRecordFile(const std::filesystem::path& path, RecordText& record);

}  // namespace fento
