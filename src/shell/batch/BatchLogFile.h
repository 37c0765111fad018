#pragma once
// The batch log BatchLog.txt in the problem's folder: every line is appended on its own (the
// file opened for appending, created when missing, the line and CR LF written, flushed and
// closed), so an interrupted job leaves a complete log up to that point. Nothing is removed.

#include <filesystem>
#include <string_view>

#include "core/BatchLog.h"
#include "platform/Diagnostics.h"
#include "platform/FileIO.h"

namespace fento {

inline constexpr const char* BatchLogName = "BatchLog.txt";

// Appends one UTF-8 line (without line end) to folder/BatchLog.txt; an empty folder is the
// current directory. Line breaks inside the line are written as CR LF. A log that is not a
// regular file (a FIFO, a device, a folder) is not written: the failure says what it is.
platform::FileResult AppendBatchLogLine(const std::filesystem::path& folder,
                                        std::string_view line);

// The batch log of a batch run: lines go to BatchLog.txt in folder; a line that cannot be
// written is reported as an error line of the message window.
class BatchLogFile : public BatchLog {
public:
    BatchLogFile(std::filesystem::path folder, platform::Diagnostics& diagnostics)
        : folder_(std::move(folder)), diagnostics_(diagnostics) {}
    void AppendBatchLog(std::string_view line) override;

private:
    std::filesystem::path folder_;
    platform::Diagnostics& diagnostics_;
};

}  // namespace fento
