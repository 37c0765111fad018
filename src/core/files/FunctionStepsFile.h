#pragma once
// Function steps files (".fun"): the text of the steps editor, Windows-1252 with CR LF line ends,
// and the name of the problem's steps file.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileIO.h"

namespace fento {

struct FileNames;

// Reads a steps file into lines (UTF-8). On failure lines are left as they were.
platform::FileResult LoadStepsFile(const std::filesystem::path& path, std::vector<std::string>& lines);

// Writes lines as a steps file, atomically; every line ends with CR LF.
platform::FileResult SaveStepsFile(const std::filesystem::path& path,
                                   const std::vector<std::string>& lines);

// The problem's current file name without folder, upper-cased, with the extension ".FUN".
std::string DefaultStepsFileName(std::string_view currentFileName);

// Names the problem's steps file: name, or the default steps name while none is named yet.
// Returns the steps window's caption, "Function 1 - NAME     ".
std::string SetStepsFileName(FileNames& files, const std::string& name);

}  // namespace fento
