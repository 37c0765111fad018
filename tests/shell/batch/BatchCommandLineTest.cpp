/*
 * Tests the batch command line in a scratch folder. BeginBatchCommandLine finds the problem file
 * and reads the keywords, then decides whether to run, open, refuse or do nothing.
 * FinishBatchCommandLine is called only for a run; it applies the rest and chooses how the job
 * starts. Each case checks the action, the start kind, the memo lines, the lines added to
 * BatchLog.txt and the one message box of a refusal. The fixture supplies files with mixed-case
 * names, a FIFO and a directory with a .dat name, so that name matching and unreadable files can
 * be tested. Appending to the log is tested on its own at the end.
 */
#include <algorithm>

#include <sys/stat.h>

#include "shell/batch/BatchCommandLine.h"

#include "../../ScratchFolder.h"
#include "shell/batch/BatchLogFile.h"

namespace fento {
namespace {

using Lines = std::vector<std::string>;

// Memo and log stay empty for refusals of the problem file itself, which happen before anything is
// written.
struct Case {
    Lines arguments;
    BatchAction action;
    BatchStart start;
    Lines memo;
    Lines log;          // lines of BatchLog.txt afterwards
    const char* box;    // text of the one message box, or null
};

class BatchCommandLines : public testing::ScratchFolder {
protected:
    // Put creates each file under its exact case, which the case-insensitive lookup tests rely on.
    void SetUp() override {
        ScratchFolder::SetUp();
        for (const char* name : {"model.Q7P", "Model.dat", "s.Q7P", "plate.q7p", "start.ijk"})
            Put(name);
        // The setup fails at once if the FIFO cannot be created, since the pipe case depends on
        // it.
        ASSERT_EQ(mkfifo((folder / "pipe.dat").c_str(), 0644), 0);
        std::filesystem::create_directory(folder / "folder.dat");
    }
    // Splits the log on CRLF. The final check that nothing is left requires every line, the last
    // one included, to end in CRLF. A missing log gives no lines.
    Lines LogLines() {
        if (!std::filesystem::exists(folder / BatchLogName)) return {};
        Lines lines;
        std::string text = Read(folder / BatchLogName);
        for (std::size_t end; (end = text.find("\r\n")) != std::string::npos; text.erase(0, end + 2))
            lines.push_back(text.substr(0, end));
        EXPECT_EQ(text, "");
        return lines;
    }
};

TEST_F(BatchCommandLines, ActionFlagsMemoAndLogOfEachCommandLine) {
    // The log starts with an empty line, then the arguments upper-cased and joined by spaces. The
    // memo names the input file upper-cased with its extension, so "model" becomes MODEL.Q7P. Stop
    // times are echoed in seconds and in a short form: 1d is 86400, 2H is 7200, and 3600 shows as
    // 1h. A stop time of 0 or 1e300 falls back to the input data's 31536000 (1y), and a missing x
    // file is marked BAD but the job still starts.
    const Case cases[] = {
        {{"model", "t", "1d"}, BatchAction::Run, BatchStart::Transient,
         {"Input file: MODEL.Q7P", "t - Transient analysis. Stop time=86400      <=> 1d",
          "Log file: BatchLog.txt"},
         {"", "MODEL T 1D"}, nullptr},
        {{"model", "s"}, BatchAction::Run, BatchStart::Steady,
         {"Input file: MODEL.Q7P", "s - Steady state analysis.", "Log file: BatchLog.txt"},
         {"", "MODEL S"}, nullptr},
        {{"model", "t", "3600", "w", "1.9"}, BatchAction::Run, BatchStart::Steady,
         {"Input file: MODEL.Q7P", "t - Transient analysis. Stop time=3600       <=> 1h",
          "w - Relaxation coeff:    1.9", "Log file: BatchLog.txt"},
         {"", "MODEL T 3600 W 1.9"}, nullptr},
        {{"Model.dat", "T", "2H", "NOWAIT", "X", "start.ijk", "Y", "End.ijk"}, BatchAction::Run,
         BatchStart::Transient,
         {"Input file: MODEL.DAT", "t - Transient analysis. Stop time=7200       <=> 2h",
          "x - Input temperature field file: start.ijk",
          "y - Output temperature field will be written to file: End.ijk",
          "nowait - do not wait 10 seconds", "Log file: BatchLog.txt"},
         {"", "MODEL.DAT T 2H NOWAIT X START.IJK Y END.IJK"}, nullptr},
        // A refused job's log holds its arguments before the reason.
        {{"model", "optstep", "abc"}, BatchAction::Run, BatchStart::NotStarted,
         {"Input file: MODEL.Q7P", "optstep Wrong parameter: optstep."}, {"", "MODEL OPTSTEP ABC"},
         "optstep Wrong parameter: optstep."},
        // A number outside what the setting takes is named as typed, with the range.
        {{"model", "optstep", "1e12"}, BatchAction::Run, BatchStart::NotStarted,
         {"Input file: MODEL.Q7P",
          "optstep Wrong parameter: optstep. 1e12 is outside -2147483647..2147483647."},
         {"", "MODEL OPTSTEP 1E12"},
         "optstep Wrong parameter: optstep. 1e12 is outside -2147483647..2147483647."},
        // A relaxation coefficient outside 1..2 never converges: refused as a bad optstep is.
        {{"model", "w", "0", "noopt"}, BatchAction::Run, BatchStart::NotStarted,
         {"Input file: MODEL.Q7P", "w Wrong parameter: relaxation coeff. 0 is outside 1..2."},
         {"", "MODEL W 0 NOOPT"}, "w Wrong parameter: relaxation coeff. 0 is outside 1..2."},
        {{"model", "w", "2.01"}, BatchAction::Run, BatchStart::NotStarted,
         {"Input file: MODEL.Q7P", "w Wrong parameter: relaxation coeff. 2.01 is outside 1..2."},
         {"", "MODEL W 2.01"}, "w Wrong parameter: relaxation coeff. 2.01 is outside 1..2."},
        {{"model", "w", "fast"}, BatchAction::Run, BatchStart::NotStarted,
         {"Input file: MODEL.Q7P", "w Wrong parameter: relaxation coeff."}, {"", "MODEL W FAST"},
         "w Wrong parameter: relaxation coeff."},
        {{"model", "w", "1"}, BatchAction::Run, BatchStart::Steady,
         {"Input file: MODEL.Q7P", "w - Relaxation coeff:      1", "Log file: BatchLog.txt"},
         {"", "MODEL W 1"}, nullptr},
        {{"s", "t", "0", "x", "gone.ijk"}, BatchAction::Run, BatchStart::Transient,
         {"Input file: S.Q7P", "s - Steady state analysis.",
          "t - Transient analysis. Stop time not good!!! Using input data...31536000   <=> 1y",
          "x - BAD! Input temperature field file not found: gone.ijk", "Log file: BatchLog.txt"},
         {"", "S T 0 X GONE.IJK"}, nullptr},
        // A time that is no usable time would make the run endless: it is not good either.
        {{"model", "t", "1e300"}, BatchAction::Run, BatchStart::Transient,
         {"Input file: MODEL.Q7P",
          "t - Transient analysis. Stop time not good!!! Using input data...31536000   <=> 1y",
          "Log file: BatchLog.txt"},
         {"", "MODEL T 1E300"}, nullptr},
        // "aut" is the record file's name and the automatic-mesh keyword at once.
        {{"model", "r", "aut"}, BatchAction::Run, BatchStart::Steady,
         {"Input file: MODEL.Q7P", "r - Record output file: AUT.REC", "aut - automatic mesh",
          "Log file: BatchLog.txt"},
         {"", "MODEL R AUT"}, nullptr},
        {{"model", "s", "r", "sub/Other.rec"}, BatchAction::Run, BatchStart::Steady,
         {"Input file: MODEL.Q7P", "s - Steady state analysis.",
          "r - Record output file: OTHER.REC", "Log file: BatchLog.txt"},
         {"", "MODEL S R SUB/OTHER.REC"}, nullptr},
        // A record's name is upper-cased in full, the letters beyond ASCII too.
        {{"model", "r", "été.ijk"}, BatchAction::Run, BatchStart::Steady,
         {"Input file: MODEL.Q7P", "r - Record output file: ÉTÉ.REC", "Log file: BatchLog.txt"},
         {"", "MODEL R \xE9T\xE9.IJK"}, nullptr},
        {{"model", "r", "œuvre-ÿ"}, BatchAction::Run, BatchStart::Steady,
         {"Input file: MODEL.Q7P", "r - Record output file: ŒUVRE-Ÿ.REC", "Log file: BatchLog.txt"},
         {"", "MODEL R \x9CUVRE-\xFF"}, nullptr},
        // A name that is empty or only dots names no file: nothing starts.
        {{"model", "r", ".."}, BatchAction::Run, BatchStart::NotStarted,
         {"Input file: MODEL.Q7P",
          "r Wrong parameter: record file. \"..\" names no file (its name is empty or only dots)."},
         {"", "MODEL R .."},
         "r Wrong parameter: record file. \"..\" names no file (its name is empty or only dots)."},
        // A name with nothing before its extension would give the hidden ".REC".
        {{"model", "r", "sub/.rec"}, BatchAction::Run, BatchStart::NotStarted,
         {"Input file: MODEL.Q7P",
          "r Wrong parameter: record file. \"sub/.rec\" names no file (its name before the extension is "
          "empty: the record file would be the hidden \".REC\")."},
         {"", "MODEL R SUB/.REC"},
         "r Wrong parameter: record file. \"sub/.rec\" names no file (its name before the extension is "
         "empty: the record file would be the hidden \".REC\")."},
        {{"model", "y", "..."}, BatchAction::Run, BatchStart::NotStarted,
         {"Input file: MODEL.Q7P", "y - Output temperature field will be written to file: ...",
          "y Wrong parameter: temperature field file. \"...\" names no file (its name is empty or only dots)."},
         {"", "MODEL Y ..."},
         "y Wrong parameter: temperature field file. \"...\" names no file (its name is empty or only dots)."},
        // A line end inside an argument is written as an escape: it forges no line of the log.
        {{"model", "s", "y", "a\nBatch job stopped by SIGINT.\r\x01" "b.ijk"}, BatchAction::Run, BatchStart::Steady,
         {"Input file: MODEL.Q7P", "s - Steady state analysis.",
          "y - Output temperature field will be written to file: a\\nBatch job stopped by SIGINT.\\r\\x01b.ijk",
          "Log file: BatchLog.txt"},
         {"", "MODEL S Y A\\nBATCH JOB STOPPED BY SIGINT.\\r\\x01B.IJK"}, nullptr},
        // A problem file that is there but no file to read is named with why.
        {{"pipe.dat", "s"}, BatchAction::Refused, BatchStart::NotStarted, {}, {},
         "pipe.dat: cannot be read (it is not a regular file)"},
        {{"folder.dat", "s"}, BatchAction::Refused, BatchStart::NotStarted, {}, {},
         "folder.dat: cannot be read (Is a directory)"},
        {{"missing", "s"}, BatchAction::Refused, BatchStart::NotStarted, {}, {},
         "Could not find missing.Q7P"},
        {{"model.txt", "s"}, BatchAction::Refused, BatchStart::NotStarted, {}, {},
         "Wrong parameters for batch simulation. File extension should be .Q7P or .DAT for "
         "model.txt"},
        {{"Model.dat"}, BatchAction::Open, BatchStart::NotStarted, {}, {}, nullptr},
        {{}, BatchAction::None, BatchStart::NotStarted, {}, {}, nullptr},
    };
    // Logs are compared as raw bytes: the upper-cased arguments are written in CP1252, so
    // "été.ijk" appears as \xE9T\xE9.IJK, while the memo keeps UTF-8 "ÉTÉ.REC". Line ends and
    // control characters inside an argument appear as backslash escapes in both. Refusals after
    // the file is found log the arguments and the reason and show the same reason in the box.
    for (const Case& c : cases) {
        // Removed before each case so that LogLines sees only this command line's lines.
        std::filesystem::remove(folder / BatchLogName);
        const std::string name = c.arguments.empty() ? "<none>" : c.arguments[0] + " …";
        State state;
        platform::RecordingDiagnostics diagnostics;
        BatchLogFile log(folder, diagnostics);
        BatchCommandLine command = BeginBatchCommandLine(state, diagnostics, c.arguments, folder, log);
        EXPECT_EQ(command.Action, c.action) << name;
        BatchStart start = BatchStart::NotStarted;
        // Open, Refused and None keep NotStarted, because Finish is never called for them.
        if (command.Action == BatchAction::Run) start = FinishBatchCommandLine(state, diagnostics, command);
        EXPECT_EQ(start, c.start) << name;
        // A job asked for stays a batch job, also when a value refuses its start.
        EXPECT_EQ(state.Flags.BatchMode, command.Action == BatchAction::Run) << name;
        // Any "aut" argument, even one that is also the record file's name, must set
        // BatchAutoMesh.
        const bool automaticMesh =
            std::find(c.arguments.begin(), c.arguments.end(), "aut") != c.arguments.end();
        EXPECT_EQ(state.Flags.BatchAutoMesh != 0, automaticMesh) << name;
        EXPECT_EQ(command.MemoLines, c.memo) << name;
        EXPECT_EQ(LogLines(), c.log) << name;
        // ASSERT ends the case before Boxes[0] is read when the number of boxes is wrong.
        ASSERT_EQ(diagnostics.Boxes.size(), c.box ? 1u : 0u) << name;
        if (c.box) {
            EXPECT_EQ(diagnostics.Boxes[0].Text, c.box) << name;
        }
    }
}

// Problem files are found whatever the case of the typed name, with or without the extension.
TEST_F(BatchCommandLines, ProblemFilesAreFoundWhateverTheCaseOfTheirName) {
    // Matching ignores case in both the name and the extension, and a name with no extension finds
    // the .q7p file. FilePath is the name as it is on disk.
    const struct {
        const char* typed;
        const char* found;
    } cases[] = {{"MODEL.q7p", "model.Q7P"}, {"model.q7p", "model.Q7P"}, {"Plate.Q7P", "plate.q7p"},
                 {"PLATE", "plate.q7p"}, {"model.DAT", "Model.dat"}, {"model.dat", "Model.dat"}};
    for (const auto& c : cases) {
        State state;
        platform::RecordingDiagnostics diagnostics;
        BatchLogFile log(folder, diagnostics);
        const BatchCommandLine command = BeginBatchCommandLine(state, diagnostics, {c.typed, "s"}, folder, log);
        EXPECT_EQ(command.Action, BatchAction::Run) << c.typed;
        EXPECT_EQ(command.FilePath, folder / c.found) << c.typed;
        EXPECT_TRUE(diagnostics.Boxes.empty()) << c.typed;
    }
}

TEST_F(BatchCommandLines, KeywordsSetTheRunSettingsAndFieldFilesKeepTheirFolder) {
    State state;
    state.Flags.BatchShowFlows = 0;
    platform::RecordingDiagnostics diagnostics;
    BatchLogFile log(folder, diagnostics);
    // Begin already sets the stop time and places x and y inside the folder, keeping the case of
    // Out.IJK. noshowflows takes effect only with Finish, since the flag still reads 1 between the
    // two calls.
    BatchCommandLine command = BeginBatchCommandLine(
        state, diagnostics,
        {"plate", "t", "1h", "x", "start.ijk", "y", "Out.IJK", "min", "noshowflows", "noopt",
         "optstep", "7.5", "optdelta", "0.01"},
        folder, log);
    ASSERT_EQ(command.Action, BatchAction::Run);
    EXPECT_EQ(command.FilePath, folder / "plate.q7p");
    EXPECT_EQ(state.Flags.BatchShowFlows, 1);  // reset at the start
    EXPECT_EQ(state.Shell.BatchStopTime, 3600);
    EXPECT_EQ(state.Flags.BatchInTemperatureFile, (folder / "start.ijk").string());
    EXPECT_EQ(state.Flags.BatchOutTemperatureFile, (folder / "Out.IJK").string());
    EXPECT_EQ(FinishBatchCommandLine(state, diagnostics, command), BatchStart::Transient);
    EXPECT_EQ(state.Flags.BatchMinimize, 1);
    EXPECT_EQ(state.Flags.BatchShowFlows, 0);
    EXPECT_EQ(state.Solver.OptimizeRelaxation, 0);
    EXPECT_EQ(state.Solver.OptStep, 8);  // ties to even
    EXPECT_FLOAT_EQ(state.Solver.OptDelta, 0.01f);
}

using BatchLogFolder = testing::ScratchFolder;

// Each appended text gets a CRLF. A bare LF inside it becomes CRLF while an existing CRLF is kept,
// non-ASCII text is written as CP1252 bytes, and the earlier content stays in front.
TEST_F(BatchLogFolder, LinesAreAppendedToWhatIsThere) {
    Put(BatchLogName, "old\r\n");
    platform::RecordingDiagnostics diagnostics;
    BatchLogFile log(folder, diagnostics);
    log.AppendBatchLog("    Calculation started");
    log.AppendBatchLog("Größe");
    log.AppendBatchLog("two\n\n lines\r\n");
    EXPECT_EQ(Read(folder / BatchLogName),
              "old\r\n    Calculation started\r\nGr\xF6\xDF" "e\r\ntwo\r\n\r\n lines\r\n\r\n");
    EXPECT_TRUE(diagnostics.MessageLines.empty());
    // A log in a folder that does not exist reports exactly one message line beginning with
    // "ERROR: ".
    BatchLogFile lost(folder / "no-folder", diagnostics);
    lost.AppendBatchLog("x");
    ASSERT_EQ(diagnostics.MessageLines.size(), 1u);
    EXPECT_EQ(diagnostics.MessageLines[0].rfind("ERROR: ", 0), 0u);
}

}  // namespace
}  // namespace fento
