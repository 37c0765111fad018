#pragma once
// The material file (.MTL): 89-byte material records one after another, no header, in list
// order. Loading, merging, saving, and the initial load at start-up with its fallbacks.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/State.h"
#include "platform/Diagnostics.h"
#include "preproc/materials/MaterialList.h"

namespace fento {

// What adding records to the list did: names already there are never replaced.
struct MaterialAddReport {
    int Existing = 0;
    int Added = 0;
    std::vector<std::string> ExistingNames;  // UTF-8, shown in the panel of existing names
};

// AddCurrentRecord: adds record unless its name is in the list. Interactive: an existing name
// is told at once ("… already exists. This will not be replaced."); otherwise it is counted
// and listed in report. Returns the new index, or -1.
int AddCurrentRecord(MaterialList& list, const TMaterialRecord& record, bool interactive,
                     MaterialAddReport& report, platform::Diagnostics& diagnostics);

// The records of a material file's bytes. A record with a damaged text length fails the whole
// file (error says which); trailingBytes receives the bytes after the last whole record.
std::optional<std::vector<TMaterialRecord>> ParseMaterialFile(std::string_view bytes,
                                                              std::string& error,
                                                              std::size_t& trailingBytes);

// The bytes of list as a material file.
std::string MaterialFileBytes(const MaterialList& list);

// LoadMaterialFile: reads the file and adds its records. Without merge the list is replaced,
// but only when the whole file could be read, and files.MaterialFileName is set. The reserved
// entries are added. Returns nothing when the file could not be read (told as
// "Error reading material file <name>." and what was wrong, which goes to failure too when
// it is given).
std::optional<MaterialAddReport> LoadMaterialFile(const std::filesystem::path& path, bool merge,
                                                  MaterialList& list, FileNames& files,
                                                  platform::Diagnostics& diagnostics,
                                                  std::string* failure = nullptr);

// The label above the names that a load found already in the list.
std::string ExistingMaterialsLabel(int count);

// SaveMaterialFile: writes the list atomically; a failure is told and returns false.
bool SaveMaterialFile(const std::filesystem::path& path, const MaterialList& list,
                      platform::Diagnostics& diagnostics);

// The initial load at start-up: the file named in Default_MTL_Filename.txt of files.StartDir,
// else DEFAULT.MTL; when it cannot be loaded, the reserved entries and two sample materials.
void LoadInitialMaterials(MaterialList& list, FileNames& files, platform::Diagnostics& diagnostics);

}  // namespace fento
