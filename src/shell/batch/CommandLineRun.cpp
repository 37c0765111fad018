#include "shell/batch/CommandLineRun.h"

#include "shell/batch/BatchLogFile.h"
#include "shell/problemfiles/ProblemFileNames.h"

namespace fento {

namespace {

// The batch log of the opened problem, found when the first line is written.
class ProblemBatchLog : public BatchLog {
public:
    ProblemBatchLog(const State& state, platform::Diagnostics& diagnostics)
        : state_(state), diagnostics_(diagnostics) {}
    void AppendBatchLog(std::string_view line) override {
        BatchLogFile(ProblemFolder(state_.Files), diagnostics_).AppendBatchLog(line);
    }

private:
    const State& state_;
    platform::Diagnostics& diagnostics_;
};

}  // namespace

CommandLineOutcome ProcessCommandLine(State& state, platform::Diagnostics& diagnostics,
                                      CommandLineHost& host,
                                      const std::vector<std::string>& arguments,
                                      const std::filesystem::path& launchDirectory) {
    ProblemBatchLog log(state, diagnostics);
    return ProcessCommandLine(state, diagnostics, host, arguments, launchDirectory, log);
}

CommandLineOutcome ProcessCommandLine(State& state, platform::Diagnostics& diagnostics,
                                      CommandLineHost& host,
                                      const std::vector<std::string>& arguments,
                                      const std::filesystem::path& launchDirectory,
                                      BatchLog& batchLog) {
    BatchCommandLine command = BeginBatchCommandLine(state, diagnostics, arguments, launchDirectory);
    switch (command.Action) {
        case BatchAction::None: return CommandLineOutcome::Nothing;
        case BatchAction::Refused: return CommandLineOutcome::NotStarted;
        case BatchAction::Open:
        case BatchAction::Run: break;
    }
    const std::string path = command.FilePath.string();
    if (command.IsProject)
        host.OpenProjectFile(path);
    else
        host.OpenInputDataFile(path);
    if (command.Action == BatchAction::Open) return CommandLineOutcome::Opened;
    if (host.BatchJobHasFailed()) return CommandLineOutcome::NotStarted;

    const BatchStart start = FinishBatchCommandLine(state, diagnostics, command, batchLog);
    if (start == BatchStart::NotStarted) return CommandLineOutcome::NotStarted;
    if (command.Record &&
        !host.StartBatchRecord(ResolveInProblemFolder(state.Files, state.Flags.BatchRecordFile)))
        return CommandLineOutcome::NotStarted;
    host.ShowBatchJob(command.ArgumentLine, command.MemoLines);
    if (start == BatchStart::Steady)
        host.StartSteadyRun();
    else
        host.StartTransientRun();
    return CommandLineOutcome::Started;
}

bool NeedsOffscreenPlatform(int argumentCount, const char* display, const char* waylandDisplay,
                            const char* chosenPlatform) {
    const auto unset = [](const char* text) { return text == nullptr || *text == '\0'; };
    return argumentCount >= 2 && unset(display) && unset(waylandDisplay) && unset(chosenPlatform);
}

}  // namespace fento
