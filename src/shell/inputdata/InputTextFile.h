#pragma once
// Input-data texts on disk and the questions around them. A text is read by its byte-order
// mark (UTF-8, UTF-16 little- or big-endian), else as Windows-1252; it is saved in Windows-1252 with
// CR LF, or, when it holds a character that code page lacks, in UTF-8 with the byte-order mark,
// so that every text reads back as it was saved. In memory lines end with '\n'.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/State.h"
#include "platform/Diagnostics.h"
#include "platform/FileIO.h"

namespace fento {

// Reads a text file (at most 64 MiB).
platform::FileResult LoadInputText(const std::filesystem::path& path, std::string& text);

// The backup of a saved text: the same name with the extension ".BAK".
std::filesystem::path BackupFilePath(const std::filesystem::path& path);

// Saves text atomically. A file that may not be written (CheckWriteTarget) is refused before
// anything is touched. With backup, an existing file is first copied to its backup name; a
// backup that cannot be made is reported as a warning and the save goes on. A failed save is
// reported as an error; false then, and the old file is left.
bool SaveInputText(const std::filesystem::path& path, std::string_view text, bool backup,
                   platform::Diagnostics& diagnostics);

// Whether the editor commands must first offer to save: the text is modified, the options
// changed or the project is unsaved; and the editor holds more than one line or the project is
// unsaved.
bool SomethingToSave(const State& state, bool textModified, int editorLineCount);

enum class SaveAnswer { Save, Discard, Cancel };

// "Save current data?" with Yes, No and Cancel (Yes by default).
SaveAnswer AskSaveCurrentData(platform::Diagnostics& diagnostics);

}  // namespace fento
