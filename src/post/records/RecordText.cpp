/*
 * Holds the record as a vector of lines that is never empty. The recorder's output is appended to
 * the last line, and the Changed callback hears of every change. The functions at the end convert
 * between this text and the bytes of a record file.
 */
#include "post/records/RecordText.h"

#include "platform/TextCodec.h"

namespace fento {

namespace {
constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";
}  // namespace

RecordText::RecordText() : lines_(1) {}

std::string RecordText::Text() const {
    std::string text;
    for (std::size_t n = 0; n < lines_.size(); ++n) {
        if (n > 0) text += '\n';
        text += lines_[n];
    }
    return text;
}

void RecordText::SetText(std::string_view text) {
    lines_.assign(1, std::string());
    for (std::size_t n = 0; n < text.size(); ++n) {
        const char c = text[n];
        if (c == '\r' || c == '\n') {
            // "\r\n" counts as one line end: "a\r\nb\n" gives "a", "b" and an empty last line.
            if (c == '\r' && n + 1 < text.size() && text[n + 1] == '\n') ++n;
            lines_.emplace_back();
        } else {
            lines_.back() += c;
        }
    }
    modified_ = true;
    Notify({});
}

void RecordText::Insert(std::string_view text) {
    if (text.empty()) return;
    lines_.back() += text;
    modified_ = true;
    Notify(text);
}

void RecordText::Tab() {
    // Columns are counted in UTF-8 characters: at column 5 three blanks go in, and at column 8 a
    // full eight.
    const std::size_t column = platform::Utf8Length(lines_.back());
    Insert(std::string(RecordTabSize - column % RecordTabSize, ' '));
}

void RecordText::LineBreak() {
    lines_.emplace_back();
    modified_ = true;
    Notify("\n");
}

void RecordText::Notify(std::string_view appended) {
    if (Changed) Changed(appended);
}

bool IsRecordCommentLine(std::string_view line) {
    bool marked = false;
    for (const char c : line) {
        // Example: " ;x" is a comment line, but "x;" is not.
        if (c == ';' || c == '%') marked = true;
        else if (c != ' ') return marked;
    }
    return true;  // only blanks, ';' and '%'
}

std::string RecordFileBytes(const RecordText& record) {
    std::vector<std::string> lines = record.Lines();
    // Only an empty last line that follows other lines is dropped. A lone empty line writes as no
    // bytes.
    if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    std::string text;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (n > 0) text += "\r\n";
        for (const char c : lines[n])
            text += static_cast<unsigned char>(c) < 10 ? ' ' : c;
    }
    const std::string single = platform::Utf8ToCp1252(text);
    // The round trip gives back the text only when every character has a place in Windows-1252.
    if (platform::Cp1252ToUtf8(single) == text) return single;
    return std::string(Utf8Bom) + text;
}

platform::FileResult SaveRecordFile(const std::filesystem::path& path, RecordText& record) {
    platform::FileResult result = platform::SaveFileAtomically(path, RecordFileBytes(record));
    if (result) record.SetModified(false);
    return result;
}

platform::FileResult LoadRecordFile(const std::filesystem::path& path, RecordText& record) {
    std::string bytes;
    // A record grows by a line per display update; 1 GiB is far beyond any run's record.
    platform::FileResult result = platform::ReadFileBytes(path, bytes, std::uintmax_t(1) << 30);
    if (!result) return result;
    if (bytes.starts_with(Utf8Bom))
        record.SetText(std::string_view(bytes).substr(Utf8Bom.size()));
    else
        record.SetText(platform::Cp1252ToUtf8(bytes));
    // SetText marked the record modified, but a file that was just loaded is not.
    record.SetModified(false);
    return result;
}

}  // namespace fento
