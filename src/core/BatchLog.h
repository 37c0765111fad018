#pragma once
// The batch log as the numerical core writes to it: one line per call. The batch-run shell
// implements it with the log file; tests record the lines.

#include <string_view>

namespace fento {

class BatchLog {
public:
    virtual ~BatchLog() = default;
    // Appends one line (UTF-8, without line end) to the batch log.
    virtual void AppendBatchLog(std::string_view line) = 0;
};

}  // namespace fento
