#pragma once
// Batch logs for tests that run the solver headless: one that drops every line, one that keeps
// them for the test to read.

#include <string>
#include <string_view>
#include <vector>

#include "core/BatchLog.h"

namespace fento::test {

struct SilentBatchLog : BatchLog {
    void AppendBatchLog(std::string_view) override {}
};

struct RecordingBatchLog : BatchLog {
    std::vector<std::string> Lines;
    void AppendBatchLog(std::string_view line) override { Lines.emplace_back(line); }
};

}  // namespace fento::test
