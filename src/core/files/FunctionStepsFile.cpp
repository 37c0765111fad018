/*
 * Reads and writes steps files as lists of UTF-8 lines, converting from and to Windows-1252 only
 * at the file boundary, and derives the default steps name and the steps window's caption from the
 * problem's file names.
 */
#include "core/files/FunctionStepsFile.h"

#include "platform/TextLines.h"

#include <algorithm>

#include "core/State.h"
#include "platform/TextCodec.h"

namespace fento {

namespace {

std::string UpperAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c); });
    return text;
}

std::string FileNameOnly(std::string_view path) {
    return std::filesystem::path(std::string(path)).filename().string();
}

}  // namespace

platform::FileResult LoadStepsFile(const std::filesystem::path& path, std::vector<std::string>& lines) {
    std::string bytes;
    // A steps file holds at most some hundred thousand lines; 256 MiB is far beyond that.
    platform::FileResult result = platform::ReadFileBytes(path, bytes, std::uintmax_t(1) << 28);
    if (!result) return result;
    lines = platform::SplitLines(platform::Cp1252ToUtf8(bytes));
    return result;
}

platform::FileResult SaveStepsFile(const std::filesystem::path& path,
                                   const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        // Every line, the last included, gets CR LF, so {"a", "b"} is written as "a\r\nb\r\n".
        text += "\r\n";
    }
    return platform::SaveFileAtomically(path, platform::Utf8ToCp1252(text));
}

std::string DefaultStepsFileName(std::string_view currentFileName) {
    std::filesystem::path name(UpperAscii(FileNameOnly(currentFileName)));
    // For example "dir/wall.fen" gives "WALL.FEN" and then "WALL.FUN"; a name without an extension
    // just gets ".FUN".
    name.replace_extension(".FUN");
    return name.string();
}

std::string SetStepsFileName(FileNames& files, const std::string& name) {
    // While no steps file is named, the argument is ignored and the default name is stored; after
    // that, name replaces the stored one.
    files.FunctionFileName =
        files.FunctionFileName.empty() ? DefaultStepsFileName(files.CurrentFileName) : name;
    return "Function 1 - " + UpperAscii(FileNameOnly(files.FunctionFileName)) + "     ";
}

}  // namespace fento
