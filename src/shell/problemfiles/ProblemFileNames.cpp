/*
 * Derives and resolves a problem's file names, using string work on paths separated by '/' and
 * look-ups in the filesystem. SetCurrentFileName, ProblemFolder and CompanionFile all start from
 * CurrentFileName, so changing that name moves every derived name and companion with it.
 * Upper-casing covers ASCII only, except in record names. When an exact name is missing, look-ups
 * fall back to a search that ignores case.
 */
#include "shell/problemfiles/ProblemFileNames.h"

#include "platform/FileIO.h"
#include "platform/TextCodec.h"

namespace fento {

std::string UpperCaseAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

std::string UpperFileName(const std::string& path) {
    return UpperCaseAscii(std::filesystem::path(path).filename().string());
}

bool FileExists(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overload returns false instead of throwing when the path cannot be looked at.
    return std::filesystem::is_regular_file(path, error);
}

std::string_view FileNamePart(std::string_view path) {
    // Only '/' separates: in "a\\b.dat" the whole string is the file name.
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string UpperExtension(std::string_view path) {
    const std::string_view name = FileNamePart(path);
    const auto dot = name.rfind('.');
    // Example: "dir.v2/file" gives empty, since its file name "file" has no dot, and "a/b.tar.dat"
    // gives ".DAT".
    return dot == std::string_view::npos ? std::string() : UpperCaseAscii(name.substr(dot));
}

bool FileNameHasDot(std::string_view path) {
    return FileNamePart(path).find('.') != std::string_view::npos;
}

std::string ProblemBaseName(std::string_view currentFileName) {
    std::string_view name = FileNamePart(currentFileName);
    const auto dot = name.rfind('.');
    // Only the last extension is removed: "a/b.tar.dat" gives "B.TAR", and ".dat" gives an empty
    // B.
    if (dot != std::string_view::npos) name = name.substr(0, dot);
    return UpperCaseAscii(name);
}

void SetCurrentFileName(FileNames& files, std::string_view name) {
    files.CurrentFileName = std::string(name);
    const std::string base = ProblemBaseName(name);
    // The derived names carry no folder and always end in the upper-case extension.
    files.OutputFileName = base + ".OUT";
    files.AuxFileName = base + ".OU2";
    files.TemperatureFileName = base + ".IJK";
}

std::filesystem::path ProblemFolder(const FileNames& files) {
    const std::string_view name = files.CurrentFileName;
    const auto slash = name.rfind('/');
    if (slash == std::string_view::npos) return {};
    // "/x.dat" lies in the root folder.
    return std::filesystem::path(std::string(name.substr(0, slash == 0 ? 1 : slash)));
}

std::filesystem::path CompanionFile(const FileNames& files, std::string_view extension) {
    const std::string name = ProblemBaseName(files.CurrentFileName) + UpperCaseAscii(extension);
    const std::filesystem::path folder = ProblemFolder(files);
    // If there is no file of that name in any case, the upper-case name is returned even though no
    // such file exists.
    if (auto found = platform::FindFileCaseInsensitive(folder, name)) return *found;
    return folder / name;
}

std::filesystem::path EditorFilePath(const FileNames& files) {
    // Example: "p/Wall.dat" is returned as it is; "p/Wall.q7p" gives an existing "p/wall.dat",
    // else "p/WALL.DAT".
    if (UpperExtension(files.CurrentFileName) == ".DAT")
        return std::filesystem::path(files.CurrentFileName);
    return CompanionFile(files, ".DAT");
}

std::string BareFileName(std::string_view name) {
    // Both separators count here, unlike in FileNamePart.
    const auto separator = name.find_last_of("/\\");
    if (separator != std::string_view::npos) name = name.substr(separator + 1);
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    // "." and ".." name folders, so no file name is left.
    if (name == "." || name == "..") return {};
    return std::string(name);
}

std::string ReadFileNameAsHeld(std::string_view name) {
    // A backslash anywhere sends the name through BareFileName, dropping the Windows folder.
    if (name.find('\\') != std::string_view::npos) return BareFileName(name);
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    if (name == "." || name == "..") return {};
    return std::string(name);
}

std::filesystem::path ResolveInProblemFolder(const FileNames& files, std::string_view name) {
    std::filesystem::path path(std::string{name});
    if (path.is_relative()) path = ProblemFolder(files) / path;
    std::error_code error;
    // Anything that exists, a folder included, is taken as it stands.
    if (std::filesystem::exists(path, error)) return path;
    const std::filesystem::path folder = path.parent_path();
    if (auto found = platform::FindFileCaseInsensitive(folder, path.filename().string()))
        return *found;
    return path;
}

std::filesystem::path ResolveReadFile(const FileNames& files, std::string& name) {
    const std::filesystem::path path = ResolveInProblemFolder(files, name);
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) return path;
    const std::string bare = BareFileName(name);
    // When there is no folder to drop, the bare name is the name itself and there is nothing else
    // to try.
    if (bare.empty() || bare == name) return path;
    const std::filesystem::path beside = ResolveInProblemFolder(files, bare);
    if (!std::filesystem::is_regular_file(beside, error)) return path;
    // The name is rewritten only when the file beside the problem is the one taken.
    name = bare;
    return beside;
}

std::string RecordFileNameFor(const std::string& problemFile, const std::string& extension) {
    const std::string name = std::filesystem::path(problemFile).filename().string();
    // The name before its extension must name something: "", "..", "sub/" or ".rec" would give
    // a hidden file or none at all.
    const std::string base = name.substr(0, name.rfind('.') == std::string::npos ? name.size() : name.rfind('.'));
    // This is npos for an empty base or one of dots only. Example: "sub/" has an empty file name
    // and gives empty.
    if (base.find_first_not_of('.') == std::string::npos) return {};
    std::filesystem::path record(platform::Utf8ToUpper(name));
    // Example: "été.ijk" with ".REC" gives "ÉTÉ.REC"; the extension is used as it is passed.
    record.replace_extension(extension);
    return record.string();
}

}  // namespace fento
