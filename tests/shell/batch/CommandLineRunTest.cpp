/*
 * Drives ProcessCommandLine through a fake host that only records which host calls it received.
 * Each case checks the outcome, the order of those calls and the batch log left in the problem's
 * folder. The first test walks a table of argument lists: steady and transient starts, a record
 * start, an unknown keyword, a lone file name, names that open nothing, and no arguments at all.
 * The second test checks that a failure reported after the open, or an unreadable record file,
 * stops the job before any run. Every case builds its own State, diagnostics and host, so only
 * files in the scratch folder carry over between cases.
 */
#include "shell/batch/CommandLineRun.h"

#include "../../ScratchFolder.h"
#include "shell/batch/BatchLogFile.h"
#include "shell/problemfiles/ProblemFileNames.h"

namespace fento {
namespace {

// Stands in for the windows: each override appends a short tag to Log, and the two flags decide
// what the record and failure queries answer.
class FakeCommandHost : public CommandLineHost {
public:
    explicit FakeCommandHost(State& state) : state_(state) {}
    std::vector<std::string> Log;
    // Sets the file name and a relaxation coefficient as a real open would, so a later "w" keyword
    // can be seen overriding it (1.2 becomes 1.8).
    void OpenInputDataFile(const std::string& path) override {
        SetCurrentFileName(state_.Files, path);
        state_.Solver.RelaxationCoeff = 1.2f;  // as an options file would
        Log.push_back("open text");
    }
    void OpenProjectFile(const std::string&) override { Log.push_back("open project"); }
    void ShowBatchJob(const std::string& line, const std::vector<std::string>&) override {
        Log.push_back("batch window " + line);
    }
    // Logs only the folder and file name, so expectations do not depend on the scratch folder's
    // full path; RecordReadable decides whether the job goes on.
    bool StartBatchRecord(const std::filesystem::path& file) override {
        Log.push_back("record " + file.parent_path().filename().string() + "/" + file.filename().string());
        return RecordReadable;
    }
    bool BatchJobHasFailed() const override { return FailedOnOpen; }
    bool RecordReadable = true, FailedOnOpen = false;
    void StartSteadyRun() override { Log.push_back("steady"); }
    void StartTransientRun() override { Log.push_back("transient"); }

private:
    State& state_;
};

using CommandLine = testing::ScratchFolder;

TEST_F(CommandLine, OpensThenAppliesKeywordsLogsAndStarts) {
    std::filesystem::create_directories(folder / "problem");
    Put("problem/Wall.dat", "1\r\n");
    Put("problem/wall.rec", "1 2");
    struct Case {
        std::vector<std::string> arguments;
        CommandLineOutcome outcome;
        std::vector<std::string> log;
    } cases[] = {
        {{"problem/Wall.dat", "w", "1.8"}, CommandLineOutcome::Started,
         {"open text", "batch window problem/wall.dat w 1.8", "steady"}},
        {{"problem/Wall.dat", "t", "1d"}, CommandLineOutcome::Started,
         {"open text", "batch window problem/wall.dat t 1d", "transient"}},
        // An existing record file is found whatever the case of its name.
        {{"problem/Wall.dat", "s", "nowait", "r"}, CommandLineOutcome::Started,
         {"open text", "record problem/wall.rec", "batch window problem/wall.dat s nowait r", "steady"}},
        {{"problem/Wall.dat", "w", "x"}, CommandLineOutcome::NotStarted, {"open text"}},
        {{"problem/Wall.dat"}, CommandLineOutcome::Opened, {"open text"}},
        {{"problem/gone.dat", "s"}, CommandLineOutcome::NotStarted, {}},
        {{"problem/plate", "s"}, CommandLineOutcome::NotStarted, {}},
        {{}, CommandLineOutcome::Nothing, {}},
    };
    for (const Case& c : cases) {
        State state;
        platform::RecordingDiagnostics diagnostics;
        FakeCommandHost host(state);
        EXPECT_EQ(ProcessCommandLine(state, diagnostics, host, c.arguments, folder), c.outcome);
        EXPECT_EQ(host.Log, c.log);
        // Only a started job switches to batch mode; in the "w" case the coefficient must read
        // 1.8, not the 1.2 set by the open, so keywords are applied after opening.
        if (c.outcome == CommandLineOutcome::Started) {
            EXPECT_EQ(state.Flags.BatchMode, 1);
            if (c.arguments[1] == "w") {
                EXPECT_FLOAT_EQ(state.Solver.RelaxationCoeff, 1.8f);
            }
        }
    }
    // Every job whose file opened and that had keywords adds a blank line and its command line in
    // capitals, even the "w x" job that never started; the lone file name, the unopenable names
    // and the empty list add nothing.
    EXPECT_EQ(Read(folder / "problem" / BatchLogName),
              "\r\nPROBLEM/WALL.DAT W 1.8\r\n\r\nPROBLEM/WALL.DAT T 1D\r\n"
              "\r\nPROBLEM/WALL.DAT S NOWAIT R\r\n\r\nPROBLEM/WALL.DAT W X\r\n");
}

// A job that failed while opening its problem (its field could not be used), or whose record
// file cannot be read, starts nothing.
TEST_F(CommandLine, AJobThatFailedBeforeItsRunStartsNothing) {
    Put("Wall.dat", "1\r\n");
    // With RecordReadable false in both runs, a failed open stops the job before the record file
    // is looked up; otherwise the lookup happens and its false answer stops the job.
    for (const bool failedOnOpen : {true, false}) {
        State state;
        platform::RecordingDiagnostics diagnostics;
        FakeCommandHost host(state);
        host.FailedOnOpen = failedOnOpen;
        host.RecordReadable = false;
        EXPECT_EQ(ProcessCommandLine(state, diagnostics, host, {"Wall.dat", "s", "r"}, folder),
                  CommandLineOutcome::NotStarted);
        const std::vector<std::string> expected =
            failedOnOpen ? std::vector<std::string>{"open text"}
                         : std::vector<std::string>{"open text", "record " + folder.filename().string() + "/WALL.REC"};
        EXPECT_EQ(host.Log, expected);
    }
}

}  // namespace
}  // namespace fento
