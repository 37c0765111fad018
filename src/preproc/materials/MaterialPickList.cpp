/*
 * Builds the pick list's texts and lookups from a MaterialList and plain strings.
 * MaterialNameSearch keeps one piece of state, SearchStart, which SearchNames moves onto each hit
 * and which TextChanged and NextHit reset or advance before searching. The keyword functions read
 * an index file into a list sorted like MaterialList, so SortedPlace can place a key in either.
 */
#include "preproc/materials/MaterialPickList.h"

#include <algorithm>
#include <filesystem>

#include "platform/FileIO.h"
#include "platform/TextCodec.h"
#include "preproc/materials/MaterialNameOrder.h"

namespace fento {

std::string PickListDataSuffix(const TMaterialRecord& record) {
    const std::string x = record.ConductivityX.Raw();
    const std::string y = record.ConductivityY.Raw();
    const std::string c = record.Capacity.Raw();
    std::string text;
    // Example: x "0.5", y "0.5", capacity "1.2" give "    L=0.5 C=1.2"; x "0.5", y "0.2" give "
    // Lx=0.5, Ly=0.2" before the capacity.
    if (!x.empty()) text = (x != y ? "Lx=" : "L=") + x;
    if (x != y) text += ", Ly=" + y;
    if (!c.empty()) text += " C=" + c;
    return text.empty() ? std::string() : "    " + text;
}

std::string PickListLine(const TMaterialRecord& record, bool showData) {
    return record.Name.Raw() + (showData ? PickListDataSuffix(record) : std::string());
}

std::string PickListCaption(std::string_view materialFileName, int count) {
    std::string name = std::filesystem::path(std::string(materialFileName)).filename().string();
    std::string raw = platform::Utf8ToCp1252(name);
    for (char& c : raw) {
        // Upper case of the code page's letters: a-z and à-þ but ÷.
        const auto byte = static_cast<unsigned char>(c);
        // Works on Windows-1252 bytes after converting from UTF-8, and 0xFF stays because the
        // range ends at 0xFE. Example: "C:/data/default.mtl" with 12 entries gives "DEFAULT.MTL
        // 12 items".
        if ((byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7))
            c = static_cast<char>(byte - 0x20);
    }
    return platform::Cp1252ToUtf8(raw) + "  " + std::to_string(count) + " items";
}

bool IsUnusedMaterialName(std::string_view rawName) {
    return rawName == "Initial temperature area" || rawName.starts_with("MOD:") ||
           rawName == "Frame cavity";
}

namespace {

std::string UpperAToZ(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

}  // namespace

std::optional<int> MaterialNameSearch::SearchNames(const MaterialList& list, std::string_view text) {
    if (text.empty() || text.front() == ' ') return std::nullopt;
    const std::string wanted = UpperAToZ(text);
    for (int line = std::max(SearchStart, 0); line < list.Count(); ++line)
        if (UpperAToZ(list[line].Name.Raw()).find(wanted) != std::string::npos) {
            SearchStart = line;
            return line;
        }
    return std::nullopt;
}

std::optional<int> MaterialNameSearch::TextChanged(const MaterialList& list, std::string_view text) {
    SearchStart = 0;
    const auto hit = SearchNames(list, text);
    if (!hit) SearchStart = 0;
    return hit;
}

std::optional<int> MaterialNameSearch::NextHit(const MaterialList& list, std::string_view text) {
    ++SearchStart;
    if (SearchStart > list.Count() - 1) SearchStart = 0;
    if (const auto hit = SearchNames(list, text)) return hit;
    SearchStart = 0;
    const auto hit = SearchNames(list, text);
    if (!hit) SearchStart = 0;
    return hit;
}

std::vector<std::string> ReadDatabaseKeywords(std::string_view bytes) {
    std::vector<std::string> keywords;
    std::size_t start = 0;
    while (start < bytes.size()) {
        // A last line without a newline is still taken, and a '\r' before the newline is dropped,
        // so CRLF files give the same keywords.
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        start = end + 1;
        if (line.empty()) continue;
        const auto at = std::lower_bound(keywords.begin(), keywords.end(), line,
                                         [](const std::string& a, std::string_view b) {
                                             return CompareMaterialNames(a, b) < 0;
                                         });
        // A keyword that equals an earlier one with case folded is skipped, so the first spelling
        // in the file is kept.
        if (at != keywords.end() && CompareMaterialNames(*at, line) == 0) continue;
        keywords.insert(at, std::string(line));
    }
    return keywords;
}

IndexFileResult ReadDatabaseIndexFile(const std::string& startDir, std::string_view rawBaseName,
                                      std::vector<std::string>& keywords,
                                      platform::Diagnostics& diagnostics) {
    // Cleared first, so keywords is empty whenever the result is not Read.
    keywords.clear();
    const std::string name = platform::Cp1252ToUtf8(rawBaseName) + ".txt";
    const std::filesystem::path folder = startDir.empty() ? std::filesystem::path(".") : std::filesystem::path(startDir);
    const auto found = platform::FindFileCaseInsensitive(folder, name);
    if (!found) {
        diagnostics.Notify(platform::MessageKind::Information,
                           "Database index file " + (folder / name).string() + " not found.");
        return IndexFileResult::Missing;
    }
    std::string bytes;
    if (!platform::ReadFileBytes(*found, bytes, std::uintmax_t(1) << 26)) {
        diagnostics.Notify(platform::MessageKind::Information, "Error reading file " + name);
        return IndexFileResult::Unreadable;
    }
    keywords = ReadDatabaseKeywords(bytes);
    return IndexFileResult::Read;
}

std::string MaterialLineKey(std::string_view lineText) {
    std::string key(lineText.substr(0, 4));
    // Example: "ABCDxyz" gives "ABC ", and "ABC5" stays as it is, since '5' is 53. Text shorter
    // than four characters is returned unchanged.
    if (key.size() == 4 && static_cast<unsigned char>(key[3]) >= 65) key[3] = ' ';
    return key;
}

std::string KeywordKey(std::string_view keyword) {
    std::string key(keyword.substr(0, 4));
    // Differs from MaterialLineKey only at code 65: "ABCA" stays "ABCA" here but becomes "ABC "
    // there.
    if (key.size() == 4 && static_cast<unsigned char>(key[3]) > 65) key[3] = ' ';
    return key;
}

int SortedPlace(const std::vector<std::string>& names, std::string_view key) {
    // lower_bound relies on names being sorted by CompareMaterialNames, as ReadDatabaseKeywords
    // leaves them.
    const auto at = std::lower_bound(names.begin(), names.end(), key,
                                     [](const std::string& a, std::string_view b) {
                                         return CompareMaterialNames(a, b) < 0;
                                     });
    return at == names.end() ? -1 : static_cast<int>(at - names.begin());
}

int SortedPlace(const MaterialList& list, std::string_view key) {
    // A linear scan for the first entry not before key; since the list keeps the same order, this
    // is the place lower_bound would find.
    for (int i = 0; i < list.Count(); ++i)
        if (CompareMaterialNames(list[i].Name.Raw(), key) >= 0) return i;
    return -1;
}

}  // namespace fento
