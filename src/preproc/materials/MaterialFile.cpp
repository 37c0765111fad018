/*
 * Reads and writes material files as a flat run of fixed-size records, and loads the list at
 * startup. LoadMaterialFile reads the bytes, ParseMaterialFile decodes the whole records, and each
 * record goes through AddCurrentRecord into either a copy of the current list or a new one. That
 * list then gets the reserved entries and replaces the caller's list. LoadInitialMaterials takes
 * the file named in Default_MTL_Filename.txt, or DEFAULT.MTL, from the start folder, and falls
 * back to sample entries when no file loads. Saving encodes the list in order and writes it with
 * SaveFileAtomically.
 */
#include "preproc/materials/MaterialFile.h"

#include <algorithm>
#include <cctype>

#include "core/NumberText.h"
#include "platform/FileIO.h"
#include "platform/TextCodec.h"

namespace fento {

using platform::Diagnostics;
using platform::MessageKind;
namespace fs = std::filesystem;

int AddCurrentRecord(MaterialList& list, const TMaterialRecord& record, bool interactive,
                     MaterialAddReport& report, Diagnostics& diagnostics) {
    // Add decides whether the record goes in, and a negative index is taken as a refusal.
    // Interactive use tells the user at once; batch use only counts in `report`, so a load can
    // give one summary instead of one message per record.
    const int index = list.Add(record);
    if (index >= 0) {
        if (!interactive) ++report.Added;
        return index;
    }
    if (interactive) {
        // The message is one 8-bit text cut to 93 characters.
        std::string message = record.Name.Raw() + " already exists. This will not be replaced.";
        // The cut is made on the 8-bit text before conversion, so a long name can push part of the
        // suffix off the end.
        if (message.size() > 93) message.resize(93);
        diagnostics.Notify(MessageKind::Information, platform::Cp1252ToUtf8(message));
    } else {
        ++report.Existing;
        report.ExistingNames.push_back(record.Name.Text());
    }
    return -1;
}

std::optional<std::vector<TMaterialRecord>> ParseMaterialFile(std::string_view bytes,
                                                              std::string& error,
                                                              std::size_t& trailingBytes) {
    // With ByteCount written as B, a file of 2B+5 bytes gives 2 records and trailingBytes 5; the
    // trailing bytes are never decoded.
    const std::size_t count = bytes.size() / TMaterialRecord::ByteCount;
    trailingBytes = bytes.size() % TMaterialRecord::ByteCount;
    std::vector<TMaterialRecord> records;
    records.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto record = TMaterialRecord::Decode(
            bytes.substr(i * TMaterialRecord::ByteCount, TMaterialRecord::ByteCount));
        // One record that fails to decode fails the whole file, and nothing partial is returned.
        if (!record) {
            error = "Record " + std::to_string(i + 1) + " has a text longer than its field.";
            return std::nullopt;
        }
        records.push_back(*record);
    }
    return records;
}

std::string MaterialFileBytes(const MaterialList& list) {
    std::string bytes;
    // The records are written back to back in list order with no header, which is the layout
    // ParseMaterialFile reads.
    for (int i = 0; i < list.Count(); ++i) bytes += list.GetMaterialRecord(i).Encode();
    return bytes;
}

std::optional<MaterialAddReport> LoadMaterialFile(const fs::path& path, bool merge,
                                                  MaterialList& list, FileNames& files,
                                                  Diagnostics& diagnostics, std::string* failure) {
    std::string bytes, error;
    std::size_t trailing = 0;
    std::optional<std::vector<TMaterialRecord>> records;
    // The limit passed to the reader is 1 << 28 bytes; if the read fails, records stays empty and
    // the reader's error text becomes the reason.
    if (const platform::FileResult read = platform::ReadFileBytes(path, bytes, std::uintmax_t(1) << 28))
        records = ParseMaterialFile(bytes, error, trailing);
    else
        error = read.Error;
    // On failure the list and the file names are untouched, and the message goes to the
    // diagnostics and also to `failure` when one is given.
    if (!records) {
        const std::string text = "Error reading material file " + path.string() + "." +
                                 (error.empty() ? "" : " " + error);
        diagnostics.Notify(MessageKind::Information, text);
        if (failure) *failure = text;
        return std::nullopt;
    }
    if (trailing != 0)
        diagnostics.MessageLine("Material file " + path.string() + " ends with " +
                                std::to_string(trailing) +
                                " bytes that are not a whole record; they were ignored.");
    // Without merge, the records go into a new list that replaces the old one.
    MaterialList loaded = merge ? list : MaterialList();
    MaterialAddReport report;
    for (const TMaterialRecord& record : *records)
        AddCurrentRecord(loaded, record, false, report, diagnostics);
    AddReservedEntries(loaded);
    list = std::move(loaded);
    // Only a replacing load takes over the file name; a merge keeps the name the list already had.
    if (!merge) files.MaterialFileName = path.string();
    if (merge)
        diagnostics.Notify(MessageKind::Information,
                           std::to_string(report.Added) + " valid items added.");
    return report;
}

// The singular form is used only for exactly one; every other count, 0 included, gets the plural
// with its number.
std::string ExistingMaterialsLabel(int count) {
    if (count == 1) return "This material already existed and was not replaced:";
    return "These " + std::to_string(count) + " materials already existed and were not replaced:";
}

bool SaveMaterialFile(const fs::path& path, const MaterialList& list, Diagnostics& diagnostics) {
    const platform::FileResult result = platform::SaveFileAtomically(path, MaterialFileBytes(list));
    if (!result) {
        diagnostics.Notify(MessageKind::Error,
                           "The material list was not saved to " + path.string() + ". " + result.Error);
        return false;
    }
    return true;
}

namespace {

// The first non-empty line of Default_MTL_Filename.txt, trimmed; empty when none.
std::string NamedInitialFile(const fs::path& startDir) {
    const auto listFile = platform::FindFileCaseInsensitive(startDir, "Default_MTL_Filename.txt");
    std::string bytes;
    // A missing list file, or one that cannot be read within 1 << 20 bytes, means no file is
    // named.
    if (!listFile || !platform::ReadFileBytes(*listFile, bytes, 1 << 20)) return {};
    std::string_view rest = bytes;
    while (!rest.empty()) {
        // Splits on '\n' and skips lines that trim to nothing, so "\n\nSTEEL.MTL" gives
        // "STEEL.MTL".
        const std::size_t end = rest.find('\n');
        const std::string_view line = Trim(rest.substr(0, end));
        if (!line.empty()) return platform::Cp1252ToUtf8(line);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return {};
}

std::string UpperCaseName(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

void AddSampleMaterials(MaterialList& list) {
    // Used only when no initial file could be loaded: the reserved entries, then two sample
    // materials.
    AddReservedEntries(list);
    list.Add(MakeMaterialRecord("Material 1", "1", "1", "1", 16711680));
    list.Add(MakeMaterialRecord("Material 2", "2", "2", "2", 65535));
}

}  // namespace

void LoadInitialMaterials(MaterialList& list, FileNames& files, Diagnostics& diagnostics) {
    // An empty StartDir means the current directory.
    const fs::path startDir = files.StartDir.empty() ? fs::path(".") : fs::path(files.StartDir);
    files.InitialMaterialFile = "DEFAULT.MTL";
    const std::string named = NamedInitialFile(startDir);
    if (!named.empty()) {
        files.InitialMaterialFile = named;
        // A name equal to DEFAULT.MTL in any case skips the check here, because a missing file is
        // reported further down; any other named file that is not found is reported and replaced
        // by DEFAULT.MTL.
        if (UpperCaseName(named) != "DEFAULT.MTL" &&
            !platform::FindFileCaseInsensitive(startDir, named)) {
            diagnostics.Notify(MessageKind::Information,
                               "Could not find initial material file \"" + named +
                                   "\" as given in file Default_MTL_Filename.txt.");
            files.InitialMaterialFile = "DEFAULT.MTL";
        }
    }
    const auto found = platform::FindFileCaseInsensitive(startDir, files.InitialMaterialFile);
    if (found) {
        // When the load fails, LoadMaterialFile has already reported it and left the list as it
        // was, and the samples are added to that list.
        if (LoadMaterialFile(*found, false, list, files, diagnostics)) return;
        // A damaged initial file leaves the program with the entries it cannot do without.
        AddSampleMaterials(list);
        return;
    }
    // A file that is there but no file to read (a FIFO, a folder, a loop of links) is named
    // with why, not as missing.
    const std::string unreadable = platform::UnreadableEntry(startDir, files.InitialMaterialFile);
    diagnostics.Notify(MessageKind::Information,
                       unreadable.empty() ? "Material file " + (startDir / files.InitialMaterialFile).string() +
                                                " was not found."
                                          : "Material file " + unreadable + ".");
    AddSampleMaterials(list);
}

}  // namespace fento
