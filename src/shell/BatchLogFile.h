#pragma once
// The batch log BatchLog.txt in the problem's folder: every line is appended on its own (the
// file opened for appending, created when missing, the line and CR LF written, flushed and
// closed), so an interrupted job leaves a complete log up to that point. Nothing is removed.

#include <filesystem>
#include <string_view>

#include "platform/FileIO.h"

namespace fento {

inline constexpr const char* BatchLogName = "BatchLog.txt";

// Appends one UTF-8 line (without line end) to folder/BatchLog.txt; an empty folder is the
// current directory.
platform::FileResult AppendBatchLog(const std::filesystem::path& folder, std::string_view line);

}  // namespace fento
