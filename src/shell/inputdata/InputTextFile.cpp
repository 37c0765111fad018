/*
 * Reads and writes input-data texts and answers the save questions around them. LoadInputText
 * decodes the file's bytes and turns every CR LF pair and every lone CR into '\n'. SaveInputText
 * goes the other way: it turns each '\n' into CR LF and writes Windows-1252 when the text survives
 * a round trip through that code page, else UTF-8 behind Utf8Mark. SomethingToSave and
 * AskSaveCurrentData serve the editor commands, which first learn whether a save is due and then
 * which answer was given.
 */
#include "shell/inputdata/InputTextFile.h"

#include "platform/TextCodec.h"
#include "shell/settings/OptionsFile.h"

namespace fento {

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

// A text fits when converting it to Windows-1252 and back gives the same bytes; any character the
// code page lacks comes back changed, which sends the save to UTF-8.
bool FitsCodePage(std::string_view text) {
    return platform::Cp1252ToUtf8(platform::Utf8ToCp1252(text)) == text;
}

// Puts '\r' before every '\n' and copies a '\r' already present as it stands; texts from
// LoadInputText hold none. The reserve allows for about one line break per 16 bytes.
std::string WithCrLf(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    return bytes;
}

}  // namespace

platform::FileResult LoadInputText(const std::filesystem::path& path, std::string& text) {
    std::string bytes;
    // The limit is 64 shifted left by 20 bits. A larger file or a failed read returns its result
    // before text is cleared, so the caller's text is left as it was.
    if (auto result = platform::ReadFileBytes(path, bytes, std::uintmax_t(64) << 20); !result)
        return result;
    // Read by the byte-order mark, as an editor reads a text another program saved in UTF-16.
    const std::string decoded = platform::DecodeTextBytes(bytes);
    text.clear();
    text.reserve(decoded.size());
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        // A lone CR and a CR LF pair both become one '\n'; skipping the LF after a CR keeps
        // "a\r\nb" at two lines rather than three.
        if (decoded[i] == '\r') {
            text += '\n';
            if (i + 1 < decoded.size() && decoded[i + 1] == '\n') ++i;
        } else {
            text += decoded[i];
        }
    }
    return {};
}

std::filesystem::path BackupFilePath(const std::filesystem::path& path) {
    std::filesystem::path backup = path;
    return backup.replace_extension(".BAK");
}

bool SaveInputText(const std::filesystem::path& path, std::string_view text, bool backup,
                   platform::Diagnostics& diagnostics) {
    // A text that will not be written (write-protected, a FIFO, a folder) leaves everything as
    // it was, its backup too: the refusal comes before any file is touched.
    if (auto writable = platform::CheckWriteTarget(path); !writable) {
        diagnostics.Notify(platform::MessageKind::Error,
                           "Could not save " + path.string() + ": " + writable.Error);
        return false;
    }
    std::error_code error;
    // The error_code overload does not throw; a failed check counts as no file, and no backup is
    // made.
    if (backup && std::filesystem::exists(path, error)) {
        std::string old;
        platform::FileResult copied = platform::ReadFileBytes(path, old);
        // The backup is a byte-for-byte copy written atomically; a failed read skips the write,
        // and the read's error is the one reported.
        if (copied) copied = platform::SaveFileAtomically(BackupFilePath(path), old);
        if (!copied)
            diagnostics.Notify(platform::MessageKind::Warning,
                               "Could not create backup file " + BackupFilePath(path).string() +
                                   ": " + copied.Error);
    }
    // Line breaks are widened before the code-page conversion, so both encodings get CR LF.
    const std::string bytes = FitsCodePage(text) ? platform::Utf8ToCp1252(WithCrLf(text))
                                                 : std::string(Utf8Mark) + WithCrLf(text);
    if (auto saved = platform::SaveFileAtomically(path, bytes); !saved) {
        diagnostics.Notify(platform::MessageKind::Error,
                           "Could not save " + path.string() + ": " + saved.Error);
        return false;
    }
    return true;
}

bool SomethingToSave(const State& state, bool textModified, int editorLineCount) {
    const bool projectUnsaved = !state.Flags.ProjectSaved;
    // Example: an unsaved project with an empty editor (one line) still asks, but a saved project
    // whose one-line text was modified does not, because the second clause needs more than one
    // line or an unsaved project.
    return (textModified || OptionsChanged(state) || projectUnsaved) &&
           (editorLineCount > 1 || projectUnsaved);
}

SaveAnswer AskSaveCurrentData(platform::Diagnostics& diagnostics) {
    switch (diagnostics.MessageBox(platform::MessageKind::Information, "Save current data?",
                                   platform::ButtonYes | platform::ButtonNo | platform::ButtonCancel,
                                   platform::ButtonYes)) {
        case platform::ButtonYes: return SaveAnswer::Save;
        case platform::ButtonNo: return SaveAnswer::Discard;
        // Any answer other than Yes or No, closing the box included, counts as Cancel.
        default: return SaveAnswer::Cancel;
    }
}

}  // namespace fento
