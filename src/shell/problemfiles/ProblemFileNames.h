#pragma once
// The names of a problem's files. A problem is the file the person chose (kept as given, with
// its folder) and companions that share its base name B, the upper-cased file name without
// folder and extension: B.OUT (output), B.OU2 (auxiliary), B.IJK (temperature field), B.OPT
// (options), B.Q7P (project), B.DAT (input-data text). A new companion is named with B in the
// problem's folder; an existing one is found there whatever the case of its name.
// Paths are UTF-8; the folder separator is '/'.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/State.h"

namespace fento {

// The name of a new text or project that has not been saved yet.
inline constexpr const char* UntitledTextName = "UNTITLED.DAT";
inline constexpr const char* UntitledProjectName = "UNTITLED.Q7P";

// Upper-cases the ASCII letters; other bytes stay as they are.
std::string UpperCaseAscii(std::string_view text);

// The file name of a path (without its folder), upper-cased.
std::string UpperFileName(const std::string& path);

// True when a regular file is found at path; false when none is or it cannot be looked at.
bool FileExists(const std::filesystem::path& path);

// The file name of a path: the part after the last '/'.
std::string_view FileNamePart(std::string_view path);

// The extension of the file name of a path with its dot (".dat"), upper-cased; empty when the
// file name holds no dot.
std::string UpperExtension(std::string_view path);

// True when the file name of a path (not its folder) holds a dot.
bool FileNameHasDot(std::string_view path);

// A file name that a problem's settings name for a file the program writes (the output file),
// kept as a bare file name in the problem's folder: the part after the last '/' or '\\',
// trimmed; empty for "." and "..". A project or options file thereby never directs a written
// file elsewhere.
std::string BareFileName(std::string_view name);

// The name that a problem's settings hold for a file the program only reads (the function
// steps), so that it is read where the name points: trimmed, with its folder kept; a name
// without a folder lies in the problem's folder (ResolveInProblemFolder). A folder written with
// backslashes (a Windows path) points nowhere here: only the file name after it is kept.
// Empty for "." and "..".
std::string ReadFileNameAsHeld(std::string_view name);

// Where a file the program only reads (the function steps), named as ReadFileNameAsHeld keeps
// it, is read: where the name points when the file is there; else, for a name with a folder,
// the file of that name beside the problem when that one is there (a project moved or copied
// together with its steps file, whose saved name still points into the old folder); else where
// the name points. When the file beside the problem is taken, name becomes its bare name, so
// that the file read is the file saved back to.
std::filesystem::path ResolveReadFile(const FileNames& files, std::string& name);

// B for a current file name: its file name without extension, upper-cased.
std::string ProblemBaseName(std::string_view currentFileName);

// Sets CurrentFileName to name as given and derives OutputFileName (B.OUT), AuxFileName (B.OU2)
// and TemperatureFileName (B.IJK); the derived names carry no folder.
void SetCurrentFileName(FileNames& files, std::string_view name);

// The folder of CurrentFileName; empty when the name has none (the current directory).
std::filesystem::path ProblemFolder(const FileNames& files);

// The companion B + extension in the problem's folder: an existing file of that name in any
// case, else the name with B as derived. extension is written with its dot, e.g. ".OPT".
std::filesystem::path CompanionFile(const FileNames& files, std::string_view extension);

// The file the input-data text is saved to: the chosen file itself when it is a .DAT file
// (in any case), else the companion B.DAT.
std::filesystem::path EditorFilePath(const FileNames& files);

// A name in the problem's folder (relative names) or as given (absolute names), found there
// whatever the case of its file name when the exact name does not exist.
std::filesystem::path ResolveInProblemFolder(const FileNames& files, std::string_view name);

// The record file of a problem: its file name without folder, upper-cased in full ("été.ijk"
// gives "ÉTÉ.REC"), with extension (".REC" or ".rec"). Empty when the name before its extension
// is empty or only dots ("..", ".rec", "sub/"): no record file is named.
std::string RecordFileNameFor(const std::string& problemFile, const std::string& extension);

}  // namespace fento
