/*
 * Lists the .MTL files of a folder, and writes or reads the text file that names the default one.
 * ListMaterialFiles gathers the rows. FormatDefaultMaterialList turns a chosen name and the rows
 * into CR LF text, which WriteDefaultMaterialList encodes to Windows-1252 and saves atomically.
 * ReadInitialMaterialFile decodes that file and takes its first non-empty line back.
 */
#include "shell/settings/DefaultMaterialList.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>

#include "core/NumberText.h"
#include "platform/FileIO.h"
#include "platform/TextCodec.h"

namespace fento {

namespace {

// Only ASCII letters change, so multi-byte characters keep their bytes and the length stays the
// same.
std::string UpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::int64_t UnixSeconds(std::filesystem::file_time_type time) {
    using namespace std::chrono;
    const auto system = file_clock::to_sys(time);
    return duration_cast<seconds>(system.time_since_epoch()).count();
}

}  // namespace

std::vector<MaterialFileEntry> ListMaterialFiles(const std::filesystem::path& folder) {
    std::vector<MaterialFileEntry> entries;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error), end;
    // An error while opening or advancing the iterator ends the scan; the rows gathered so far are
    // still sorted and returned.
    for (; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The extension is compared upper-cased, so "a.mtl" and "B.Mtl" both qualify.
        if (name.size() < 4 || UpperAscii(name.substr(name.size() - 4)) != ".MTL") continue;
        std::error_code statError;
        // Entries that are not regular files, or whose type or size cannot be read, are left out.
        if (!it->is_regular_file(statError)) continue;
        const std::uintmax_t bytes = it->file_size(statError);
        if (statError) continue;
        const auto modified = it->last_write_time(statError);
        MaterialFileEntry entry;
        entry.Name = UpperAscii(name);
        entry.FileName = name;
        entry.Folder = folder;
        entry.SizeKb = std::to_string(
            static_cast<std::uintmax_t>(std::nearbyint(static_cast<double>(bytes) / 1024.0)));
        // When the time cannot be read, the row is kept with 0 as its time.
        entry.ModifiedSeconds = statError ? 0 : UnixSeconds(modified);
        // The search runs on the upper-cased name, so "din" in any letter case marks the row.
        entry.Notes = entry.Name.find("DIN") != std::string::npos ? "In German" : "";
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.Name < b.Name; });
    return entries;
}

std::string FormatDefaultMaterialList(const std::string& selectedName,
                                      const std::vector<MaterialFileEntry>& entries) {
    // The chosen name comes first, then a blank line. For A.MTL with rows B.mtl and C.mtl, the
    // lines are "A.MTL", "", "B.mtl", "C.mtl", "", then the closing sentence, each ending in CR
    // LF.
    std::string text = selectedName + "\r\n\r\n";
    for (const MaterialFileEntry& entry : entries) text += entry.FileName + "\r\n";
    text += "\r\nThe material file on the first row will be used as the initial one when FENTO "
            "starts.\r\n";
    return text;
}

bool WriteDefaultMaterialList(const std::filesystem::path& folder, const std::string& selectedName,
                              const std::vector<MaterialFileEntry>& entries,
                              platform::Diagnostics& diagnostics) {
    const std::string bytes = platform::Utf8ToCp1252(FormatDefaultMaterialList(selectedName, entries));
    if (!platform::SaveFileAtomically(folder / DefaultMaterialListName, bytes)) {
        diagnostics.Notify(platform::MessageKind::Information,
                           std::string("Could not save file ") + DefaultMaterialListName +
                               ". Make sure it is not write-protected!");
        return false;
    }
    return true;
}

std::string ReadInitialMaterialFile(const std::filesystem::path& folder) {
    const auto path = platform::FindFileCaseInsensitive(folder, DefaultMaterialListName);
    std::string bytes;
    // A list that is missing (under any letter case of its name) or cannot be read falls back to
    // DEFAULT.MTL.
    if (!path || !platform::ReadFileBytes(*path, bytes, 1 << 20)) return FallbackMaterialFile;
    const std::string text = platform::Cp1252ToUtf8(bytes);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line = Trim(std::string_view(text).substr(start, end - start));
        if (!line.empty()) return std::string(line);
        start = end + 1;
    }
    return FallbackMaterialFile;
}

}  // namespace fento
