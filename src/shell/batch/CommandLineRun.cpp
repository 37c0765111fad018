/*
 * Turns the program's arguments into an outcome in three steps: BeginBatchCommandLine decides the
 * action, the host opens the file, and for a batch job FinishBatchCommandLine applies the
 * remaining keywords before the run is shown and started. Each step can end the job early with
 * NotStarted. The overload without a BatchLog wraps the call in a ProblemBatchLog, which holds log
 * lines until the opened problem gives them a folder.
 */
#include "shell/batch/CommandLineRun.h"

#include "shell/batch/BatchLogFile.h"
#include "shell/problemfiles/ProblemFileNames.h"

namespace fento {

namespace {

// The batch log of the opened problem: lines that come before the problem is open wait for
// its folder (or, when it never opens, go to the current folder at the end).
class ProblemBatchLog : public BatchLog {
public:
    ProblemBatchLog(const State& state, platform::Diagnostics& diagnostics)
        : state_(state), diagnostics_(diagnostics) {}
    // Lines still held when the log goes away are written now; if no problem ever opened,
    // ProblemFolder is empty and BatchLogFile writes them to the current directory.
    ~ProblemBatchLog() override { Write(); }
    void AppendBatchLog(std::string_view line) override {
        held_.emplace_back(line);
        // Lines from before the opening wait in held_; the first line after the problem has a
        // folder writes them all, in their order, followed by itself.
        if (!ProblemFolder(state_.Files).empty()) Write();
    }

private:
    void Write() {
        BatchLogFile log(ProblemFolder(state_.Files), diagnostics_);
        for (const std::string& line : held_) log.AppendBatchLog(line);
        held_.clear();
    }
    const State& state_;
    platform::Diagnostics& diagnostics_;
    std::vector<std::string> held_;
};

}  // namespace

CommandLineOutcome ProcessCommandLine(State& state, platform::Diagnostics& diagnostics,
                                      CommandLineHost& host,
                                      const std::vector<std::string>& arguments,
                                      const std::filesystem::path& launchDirectory) {
    // The log outlives the whole call, so its destructor writes whatever is still held after every
    // step has run.
    ProblemBatchLog log(state, diagnostics);
    return ProcessCommandLine(state, diagnostics, host, arguments, launchDirectory, log);
}

CommandLineOutcome ProcessCommandLine(State& state, platform::Diagnostics& diagnostics,
                                      CommandLineHost& host,
                                      const std::vector<std::string>& arguments,
                                      const std::filesystem::path& launchDirectory,
                                      BatchLog& batchLog) {
    BatchCommandLine command = BeginBatchCommandLine(state, diagnostics, arguments, launchDirectory, batchLog);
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
    // If opening failed, the keywords are not applied and no run starts.
    if (host.BatchJobHasFailed()) return CommandLineOutcome::NotStarted;

    const BatchStart start = FinishBatchCommandLine(state, diagnostics, command);
    if (start == BatchStart::NotStarted) return CommandLineOutcome::NotStarted;
    // The record file is resolved in the problem's folder, which exists only once the file is
    // open; a record file that cannot be read stops the job before its window is shown.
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

}  // namespace fento
