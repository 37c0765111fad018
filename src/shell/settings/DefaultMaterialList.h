#pragma once
// The default-material list: the material files (.MTL) of the start-up directory and the file
// Default_MTL_Filename.txt that records which of them the material editor loads at start.
//
// Default_MTL_Filename.txt (Windows-1252, CR LF):
//   the default material file name (as it is on disk, no directory)
//   an empty line
//   one line per listed material file, in list order
//   an empty line
//   "The material file on the first row will be used as the initial one when FENTO starts."

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Diagnostics.h"

namespace fento {

inline constexpr const char* DefaultMaterialListName = "Default_MTL_Filename.txt";
inline constexpr const char* FallbackMaterialFile = "DEFAULT.MTL";

// One row of the list.
struct MaterialFileEntry {
    std::string Name;             // upper-cased file name, as the list shows it
    std::string FileName;         // the file name as it is on disk
    std::filesystem::path Folder;  // where the file lies
    std::string SizeKb;           // bytes / 1024, nearest, ties to even
    std::int64_t ModifiedSeconds;  // seconds since 1970-01-01 UTC
    std::string Notes;            // "In German" when the name contains "DIN"
};

// The regular files of folder whose names end in ".mtl" in any case, sorted by name.
// A folder that cannot be read gives an empty list.
std::vector<MaterialFileEntry> ListMaterialFiles(const std::filesystem::path& folder);

// The text of Default_MTL_Filename.txt (UTF-8, CR LF): the listed files under their names on
// disk.
std::string FormatDefaultMaterialList(const std::string& selectedName,
                                      const std::vector<MaterialFileEntry>& entries);

// Writes folder/Default_MTL_Filename.txt atomically. A failure says "Could not save file
// Default_MTL_Filename.txt. Make sure it is not write-protected!" and returns false.
bool WriteDefaultMaterialList(const std::filesystem::path& folder, const std::string& selectedName,
                              const std::vector<MaterialFileEntry>& entries,
                              platform::Diagnostics& diagnostics);

// The initial material file: the first non-empty line of the list, trimmed; "DEFAULT.MTL" when
// the list is missing or holds no name.
std::string ReadInitialMaterialFile(const std::filesystem::path& folder);

}  // namespace fento
