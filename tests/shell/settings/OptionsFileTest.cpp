/*
 * Tests the options file kept beside a problem file, e.g. PLATE.OPT for Plate.dat. SaveOptionFile
 * writes the OptionFileText of a State to that file. ReadOptionFile finds the file in any letter
 * case and passes its text to ApplyOptionText. ApplyOptionText reads backslash-prefixed keys,
 * replaces refused values with defaults and names them in RecordingDiagnostics boxes, and reports
 * steps files and unreadable files through an OptionFileListener. TakeOptionSnapshot and
 * OptionsChanged tell whether the written settings differ from those last saved or read. The
 * ScratchFolder fixture supplies the folder and the Put and Read helpers.
 */
#include "shell/settings/OptionsFile.h"

#include "../../ScratchFolder.h"
#include "shell/problemfiles/ProblemFileNames.h"

namespace fento {
namespace {

// Records each listener call so a test can check which steps files were loaded, how often the
// options were shown and which unreadable-file reasons came. Tests that don't look at these calls
// use the base OptionFileListener as it is.
class StepsListener : public OptionFileListener {
public:
    // Paths in the order LoadStepsFile received them. Tests compare the whole vector, so one read
    // must load exactly one path.
    std::vector<std::filesystem::path> Loaded;
    int Shown = 0;
    void LoadStepsFile(const std::filesystem::path& path) override { Loaded.push_back(path); }
    void ShowOptions() override { ++Shown; }
    void OptionFileUnreadable(const std::string& reason) override { Unreadable.push_back(reason); }
    std::vector<std::string> Unreadable;
};

// Settings that differ from a new problem's in every line.
void SetDistinctOptions(State& state) {
    // Each value lies inside the range the reader accepts, so a round trip through ApplyOptionText
    // keeps it instead of falling back to a default.
    SolverSettings& s = state.Solver;
    s.RelaxationCoeff = 1.9f;
    s.StopOnFlows = 0;
    s.StopOnTemps = 1;
    s.FlowCriterion = 2e-4f;
    s.TempCriterion = 2.5e-5f;
    s.MaxIterations = 5000;
    s.StopTime = 172800;
    s.ScreenUpdateMode = 1;
    s.ScreenUpdateIterations = 20;
    s.ScreenUpdateCpuSeconds = 3;
    s.OutputStep = 50;
    s.WriteToFile = 1;
    s.OutputFileAction = 1;
    state.Files.OutputFileName = "WALL.OUT";
    state.Files.FunctionFileName = "steps.fun";
    TTimeFunction& f = state.Problem.TimeFunction;
    f.FunctionType = 2;
    f.F1 = 20;
    f.F2 = 5.5f;
    f.T0 = 3600;
    // The round-trip test expects every digit of 1234567.891 back, compared with EXPECT_DOUBLE_EQ.
    f.Tp = 1234567.891;
}

// Puts a \r before each \n, so "a\nb" becomes "a\r\nb". A created options file is compared with
// its shown text this way, so the file is expected to have CR LF line ends.
std::string WithCrLf(const std::string& text) {
    std::string bytes;
    for (char c : text) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    return bytes;
}

using OptionsFile = testing::ScratchFolder;

// From wall.dat, SaveOptionFile must write WALL.OPT byte for byte equal to the golden file in the
// test data. A successful save also takes the snapshot, so OptionsChanged reads false afterwards.
TEST_F(OptionsFile, SavedFileMatchesTheGoldenText) {
    State state;
    SetDistinctOptions(state);
    SetCurrentFileName(state.Files, (folder / "wall.dat").string());
    state.Files.OutputFileName = "WALL.OUT";
    platform::RecordingDiagnostics diagnostics;
    ASSERT_EQ(SaveOptionFile(state, diagnostics), OptionSaveResult::Saved);
    EXPECT_EQ(Read(folder / "WALL.OPT"), Read(std::string(FENTO_TEST_DATA_DIR) + "/options/WALL.OPT"));
    EXPECT_FALSE(OptionsChanged(state));
}

TEST_F(OptionsFile, WrittenTextReadsBackIntoTheSameSettings) {
    State written;
    SetDistinctOptions(written);
    const std::string text = OptionFileText(written);
    State read;
    StepsListener listener;
    platform::RecordingDiagnostics diagnostics;
    read.Files.OptionSnapshot = "";
    ApplyOptionText(read, text, listener, diagnostics);
    // Comparing the regenerated text covers every written key at once. The checks below name the
    // non-default flags and the many-digit Tp separately.
    EXPECT_EQ(OptionFileText(read), text);
    EXPECT_EQ(read.Solver.StopOnTemps, 1);
    EXPECT_EQ(read.Solver.OutputFileAction, 1);
    EXPECT_DOUBLE_EQ(read.Problem.TimeFunction.Tp, 1234567.891);
}

// The key matches in any letter case and anywhere in the text, and only its first occurrence
// counts (7, not 8). The value ends at a space, and "12abc" is refused as a whole. An empty value,
// or digits starting more than 30 characters after the key, counts as not found, and so does a key
// without its backslash.
TEST(OptionKeys, AreFoundInAnyCaseAndConvertOnlyTheirFirstToken) {
    struct Case {
        const char* text;
        bool found;
        int value;
    } cases[] = {
        {"\\stopcrit_iter=250", true, 250},
        {"x\\STOPCRIT_ITER= 7 (words)\r\n\\STOPCRIT_ITER=8", true, 7},
        {"\\STOPCRIT_ITER=12abc", false, 0},
        {"\\STOPCRIT_ITER=", false, 0},
        {"\\STOPCRIT_ITER=                              9", false, 0},  // beyond 30 characters
        {"STOPCRIT_ITER=5", false, 0},
    };
    // Not-found cases expect 0, the starting value, so a failed read must not write any other
    // number into it.
    for (const Case& c : cases) {
        int value = 0;
        EXPECT_EQ(ReadOptionInt(c.text, "\\STOPCRIT_ITER=", value), c.found) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

// STOPCRIT_TYPE sets exactly one of four flags: 1 flows, 2 temperatures, 3 iterations, 4 internal
// flow sum. 7 falls to iterations, and a value that isn't a number leaves all four flags as they
// were.
TEST(OptionKeys, StopCriterionNumberSelectsOneCriterion) {
    struct Case {
        const char* text;
        int flows, temps, iterations, internal;
    } cases[] = {
        {"\\STOPCRIT_TYPE=1 (1=Q 2=T 3=ITER)", 1, 0, 0, 0},
        {"\\STOPCRIT_TYPE=2", 0, 1, 0, 0},
        {"\\STOPCRIT_TYPE=3", 0, 0, 1, 0},
        {"\\STOPCRIT_TYPE=4", 0, 0, 0, 1},
        {"\\STOPCRIT_TYPE=7", 0, 0, 1, 0},
        {"\\STOPCRIT_TYPE=two", 0, 1, 0, 0},  // unchanged from the state below
    };
    for (const Case& c : cases) {
        State state;
        // Starting with temperatures only lets the non-number case show that the earlier flags are
        // kept.
        state.Solver.StopOnFlows = 0;
        state.Solver.StopOnTemps = 1;
        OptionFileListener listener;
        platform::RecordingDiagnostics diagnostics;
        ApplyOptionText(state, c.text, listener, diagnostics);
        EXPECT_EQ(state.Solver.StopOnFlows, c.flows) << c.text;
        EXPECT_EQ(state.Solver.StopOnTemps, c.temps) << c.text;
        EXPECT_EQ(state.Solver.StopOnIterations, c.iterations) << c.text;
        EXPECT_EQ(state.Solver.StopOnInternalFlowSum, c.internal) << c.text;
    }
}

// Each line carries a value the reader refuses: relaxation 1e300, output step 0, screen update
// step -1 and function type 9 all keep a new State's values. The output file name keeps only its
// last component, so ../../etc/Other.out becomes Other.out.
TEST(OptionKeys, UnsafeOrUnusableValuesLeaveTheSettingsAlone) {
    State state;
    OptionFileListener listener;
    platform::RecordingDiagnostics diagnostics;
    ApplyOptionText(state,
                    "\\RELAXATION=1e300\n\\OUTPUT_STEP=0\n\\SCREENUPDATE_STEP=-1\n"
                    "\\OUTPUT_FILENAME=../../etc/Other.out\n\\FUNCTION_TYPE=9\n"
                    "\\SCREENUPDATE_CPUCHOSEN=2",
                    listener, diagnostics);
    // A default-constructed State is the baseline for every refused value.
    const State fresh;
    EXPECT_EQ(state.Solver.RelaxationCoeff, fresh.Solver.RelaxationCoeff);
    EXPECT_EQ(state.Solver.OutputStep, fresh.Solver.OutputStep);
    EXPECT_EQ(state.Solver.ScreenUpdateIterations, fresh.Solver.ScreenUpdateIterations);
    EXPECT_EQ(state.Files.OutputFileName, "Other.out");
    EXPECT_EQ(state.Problem.TimeFunction.FunctionType, fresh.Problem.TimeFunction.FunctionType);
    EXPECT_EQ(state.Solver.ScreenUpdateMode, 0);  // only 1 chooses the CPU-time interval
}

// Values outside the ranges the dialogs keep are named and the settings take their defaults
// (a CPU time step of 3,000,000 s overflowed the refresh timer's milliseconds).
TEST(OptionKeys, ValuesOutOfRangeAreNamedAndTakeTheirDefaults) {
    // SetDistinctOptions runs first, so a default after reading proves the value was replaced
    // rather than left alone. Four values are out of range and give four boxes, and Boxes[2] is
    // the CPU time step's. STOPCRIT_ITER=77 is in range and is taken; the text after the space in
    // the STOPCRIT_TIME line is ignored.
    State state;
    SetDistinctOptions(state);
    OptionFileListener listener;
    platform::RecordingDiagnostics diagnostics;
    ApplyOptionText(state,
                    "\\STOPCRIT_TIME=1e30 <=> x\n\\SCREENUPDATE_STEP=10001\n"
                    "\\SCREENUPDATE_CPUTIMESTEP=3000000\n\\OUTPUT_STEP=0\n\\STOPCRIT_ITER=77",
                    listener, diagnostics);
    // A new SolverSettings holds the defaults the reader falls back to, e.g. 5 for the CPU time
    // step, as the expected message says.
    const SolverSettings defaults;
    EXPECT_EQ(state.Solver.StopTime, defaults.StopTime);
    EXPECT_EQ(state.Solver.ScreenUpdateIterations, defaults.ScreenUpdateIterations);
    EXPECT_EQ(state.Solver.ScreenUpdateCpuSeconds, defaults.ScreenUpdateCpuSeconds);
    EXPECT_EQ(state.Solver.OutputStep, defaults.OutputStep);
    EXPECT_EQ(state.Solver.MaxIterations, 77);
    ASSERT_EQ(diagnostics.Boxes.size(), 4u);
    EXPECT_EQ(diagnostics.Boxes[2].Text,
              "The screen update time step in the options file (3000000) is outside 1..100. 5 is used instead.");
}

// A relaxation or stop criterion that a steady run can never get past (a negative criterion,
// 0, one below what the dialog takes, a relaxation of 0 without optimisation) is named and takes
// its default; values within range are taken as they stand.
TEST(OptionKeys, CriteriaAndRelaxationOutOfRangeTakeTheirDefaults) {
    // Each case reaches one float member through a pointer to member, so one loop checks both
    // criteria and the relaxation coefficient. The cases show relaxation accepted within 1..2 with
    // default 1.95, a temperature criterion of 1 taken but 2 and 1e-7 refused, and a flow
    // criterion of 0.002 taken but 1e-9 refused.
    const SolverSettings defaults;
    const struct {
        const char* text;
        float SolverSettings::*setting;
        float expected;
        const char* named;  // the start of the message, or null when the value is taken
    } cases[] = {
        {"\\STOPCRIT_FLOW=-1", &SolverSettings::FlowCriterion, defaults.FlowCriterion,
         "The heat-flow stop criterion in the options file (-1) is outside "},
        // Named as written, not as the display rounds it ("0").
        {"\\STOPCRIT_FLOW=1e-9", &SolverSettings::FlowCriterion, defaults.FlowCriterion,
         "The heat-flow stop criterion in the options file (1e-09) is outside "},
        {"\\STOPCRIT_TEMP=1e-7", &SolverSettings::TempCriterion, defaults.TempCriterion,
         "The temperature stop criterion in the options file (1e-07) is outside "},
        {"\\STOPCRIT_FLOW=0", &SolverSettings::FlowCriterion, defaults.FlowCriterion,
         "The heat-flow stop criterion in the options file (0) is outside "},
        {"\\STOPCRIT_FLOW=0.002", &SolverSettings::FlowCriterion, 0.002f, nullptr},
        {"\\STOPCRIT_TEMP=-0.5", &SolverSettings::TempCriterion, defaults.TempCriterion,
         "The temperature stop criterion in the options file (-0.5) is outside "},
        {"\\STOPCRIT_TEMP=2", &SolverSettings::TempCriterion, defaults.TempCriterion,
         "The temperature stop criterion in the options file (2) is outside "},
        {"\\STOPCRIT_TEMP=1", &SolverSettings::TempCriterion, 1.0f, nullptr},
        {"\\RELAXATION=0", &SolverSettings::RelaxationCoeff, defaults.RelaxationCoeff,
         "The relaxation coefficient in the options file (0) is outside 1..2. 1.95 is used instead."},
        {"\\RELAXATION=2.5", &SolverSettings::RelaxationCoeff, defaults.RelaxationCoeff,
         "The relaxation coefficient in the options file (2.5) is outside 1..2. "},
        {"\\RELAXATION=1.7", &SolverSettings::RelaxationCoeff, 1.7f, nullptr},
        // What is no number is named as written, and so is a number no single holds.
        {"\\RELAXATION=fast", &SolverSettings::RelaxationCoeff, defaults.RelaxationCoeff,
         "The relaxation coefficient in the options file (fast) is no number within 1..2. 1.95 is used instead."},
        {"\\STOPCRIT_TEMP=1e300", &SolverSettings::TempCriterion, defaults.TempCriterion,
         "The temperature stop criterion in the options file (1E300) is outside "},
    };
    for (const auto& c : cases) {
        State state;
        state.Solver.*c.setting = 0.5f;  // the value a rejected one must not keep either
        OptionFileListener listener;
        platform::RecordingDiagnostics diagnostics;
        ApplyOptionText(state, c.text, listener, diagnostics);
        EXPECT_EQ(state.Solver.*c.setting, c.expected) << c.text;
        ASSERT_EQ(diagnostics.Boxes.size(), c.named ? 1u : 0u) << c.text;
        if (c.named) {
            // rfind(named, 0) returns 0 only when the message starts with named. So the tail of a
            // message, its range and default, is checked only where the case writes it out.
            EXPECT_EQ(diagnostics.Boxes[0].Text.rfind(c.named, 0), 0u) << diagnostics.Boxes[0].Text;
        }
    }
}

// An iteration limit of 0 or less ends a run before it has iterated; one beyond what the
// steady-state options take lets it run on for ever. Either is named with its default.
TEST(OptionKeys, IterationLimitOutOfRangeTakesItsDefault) {
    // The range is 1..100000000 with default 100000. 0, -5 and 2147483647 fall outside it. abc and
    // 1e9 are no whole number, and 1e9 is cut at the space before "(iterations)". Both ends of the
    // range are taken as they stand.
    const struct {
        const char* text;
        int expected;
        const char* named;
    } cases[] = {
        {"\\STOPCRIT_ITER=0", 100000,
         "The iteration limit in the options file (0) is outside 1..100000000. 100000 is used instead."},
        {"\\STOPCRIT_ITER=-5", 100000, "The iteration limit in the options file (-5) is outside "},
        {"\\STOPCRIT_ITER=2147483647", 100000,
         "The iteration limit in the options file (2147483647) is outside "},
        // A value that is no whole number takes the default as well, and is named as written.
        {"\\STOPCRIT_ITER=abc", 100000,
         "The iteration limit in the options file (abc) is no whole number within 1..100000000. 100000 is used instead."},
        {"\\STOPCRIT_ITER=1e9 (iterations)", 100000,
         "The iteration limit in the options file (1e9) is no whole number within "},
        {"\\STOPCRIT_ITER=1", 1, nullptr},
        {"\\STOPCRIT_ITER=100000000", 100000000, nullptr},
    };
    for (const auto& c : cases) {
        State state;
        // 55 is neither the default nor any case's value, so each expectation shows a real
        // assignment.
        state.Solver.MaxIterations = 55;
        OptionFileListener listener;
        platform::RecordingDiagnostics diagnostics;
        ApplyOptionText(state, c.text, listener, diagnostics);
        EXPECT_EQ(state.Solver.MaxIterations, c.expected) << c.text;
        ASSERT_EQ(diagnostics.Boxes.size(), c.named ? 1u : 0u) << c.text;
        if (c.named) {
            EXPECT_EQ(diagnostics.Boxes[0].Text.rfind(c.named, 0), 0u) << diagnostics.Boxes[0].Text;
        }
    }
}

// With no PLATE.OPT present, ReadOptionFile writes one from the default settings and returns the
// text it shows. It shows the options once and gives a single box with the full path. The file on
// disk must equal that text with CR LF line ends, and the snapshot is taken, so nothing counts as
// changed.
TEST_F(OptionsFile, MissingFileIsCreatedFromTheSettingsAndSaysSo) {
    State state;
    SetCurrentFileName(state.Files, (folder / "Plate.dat").string());
    StepsListener listener;
    platform::RecordingDiagnostics diagnostics;
    const std::string shown = ReadOptionFile(state, listener, diagnostics);
    EXPECT_EQ(Read(folder / "PLATE.OPT"), WithCrLf(shown));
    EXPECT_EQ(listener.Shown, 1);
    ASSERT_EQ(diagnostics.Boxes.size(), 1u);
    EXPECT_EQ(diagnostics.Boxes[0].Text,
              "Could not find " + (folder / "PLATE.OPT").string() +
                  ". Default values are used in desktop. File has now been created.");
    EXPECT_FALSE(OptionsChanged(state));
}

// Lower-case plate.opt is found for Plate.dat, and climate.FUN finds Climate.fun, so both lookups
// ignore letter case. The held name keeps the spelling from the options file, and no PLATE.OPT is
// created beside the file that was read.
TEST_F(OptionsFile, ExistingFileInAnyCaseIsReadAndNamesItsStepsFile) {
    Put("plate.opt", "\\FUNCTION_TYPE=3\r\n\\FUNCTION_FILENAME=climate.FUN\r\n\\OUTPUT_STEP=7");
    Put("Climate.fun", "0 1\r\n");
    State state;
    SetCurrentFileName(state.Files, (folder / "Plate.dat").string());
    StepsListener listener;
    platform::RecordingDiagnostics diagnostics;
    ReadOptionFile(state, listener, diagnostics);
    EXPECT_EQ(state.Solver.OutputStep, 7);
    EXPECT_EQ(state.Files.FunctionFileName, "climate.FUN");
    EXPECT_EQ(listener.Loaded, std::vector<std::filesystem::path>{folder / "Climate.fun"});
    EXPECT_TRUE(diagnostics.Boxes.empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "PLATE.OPT"));

    // The state, listener and diagnostics are reused. Diagnostics was empty after the first read,
    // so exactly one box means only the missing steps file was reported, named as written.
    Put("plate.opt", "\\FUNCTION_TYPE=2\r\n\\FUNCTION_FILENAME=gone.fun");
    ReadOptionFile(state, listener, diagnostics);
    ASSERT_EQ(diagnostics.Boxes.size(), 1u);
    EXPECT_EQ(diagnostics.Boxes[0].Text, "Function steps file (gone.fun) not found");
}

// A steps file is read where its name points, as the options file holds it (a file opened from
// another folder opens again); a name without a folder lies beside the problem, and a folder
// written the Windows way points nowhere here: its file name is taken beside the problem.
TEST_F(OptionsFile, StepsFileIsReadWhereItsNamePoints) {
    std::filesystem::create_directories(folder / "job");
    Put("OUTSIDE.FUN", "0 1\r\n");
    Put("job/INSIDE.FUN", "0 2\r\n");
    // Name is what FUNCTION_FILENAME holds, Held is what FunctionFileName keeps, and Loaded is the
    // path passed to LoadStepsFile. Spaces around a name are trimmed. A relative name is joined to
    // the job folder without normalising, and its last component takes the case found on disk
    // (outside.fun becomes OUTSIDE.FUN). A path with Windows-style folders keeps only its file
    // name.
    const struct {
        std::string Name, Held;
        std::filesystem::path Loaded;
    } cases[] = {
        {(folder / "OUTSIDE.FUN").string(), (folder / "OUTSIDE.FUN").string(), folder / "OUTSIDE.FUN"},
        {"../OUTSIDE.FUN", "../OUTSIDE.FUN", folder / "job" / "../OUTSIDE.FUN"},
        {" ../outside.fun ", "../outside.fun", folder / "job" / "../OUTSIDE.FUN"},
        {"inside.fun", "inside.fun", folder / "job" / "INSIDE.FUN"},
        {"C:\\work\\INSIDE.FUN", "INSIDE.FUN", folder / "job" / "INSIDE.FUN"},
    };
    for (const auto& c : cases) {
        State state;
        SetCurrentFileName(state.Files, (folder / "job" / "Plate.dat").string());
        StepsListener listener;
        platform::RecordingDiagnostics diagnostics;
        ApplyOptionText(state, "\\FUNCTION_TYPE=2\n\\FUNCTION_FILENAME=" + c.Name, listener, diagnostics);
        EXPECT_EQ(state.Files.FunctionFileName, c.Held) << c.Name;
        EXPECT_EQ(listener.Loaded, std::vector<std::filesystem::path>{c.Loaded}) << c.Name;
        EXPECT_TRUE(diagnostics.Boxes.empty()) << c.Name;
    }
    // An absolute name into a folder that doesn't exist, with no file of that name beside the
    // problem: nothing is loaded, and one box names the path as written.
    State state;
    SetCurrentFileName(state.Files, (folder / "job" / "Plate.dat").string());
    StepsListener listener;
    platform::RecordingDiagnostics diagnostics;
    const std::string gone = (folder / "gone" / "OUTSIDE.FUN").string();
    ApplyOptionText(state, "\\FUNCTION_TYPE=3\n\\FUNCTION_FILENAME=" + gone, listener, diagnostics);
    EXPECT_TRUE(listener.Loaded.empty());
    ASSERT_EQ(diagnostics.Boxes.size(), 1u);
    EXPECT_EQ(diagnostics.Boxes[0].Text, "Function steps file (" + gone + ") not found");
}

// A problem moved or copied together with its steps file: the saved name still points into the
// old folder, where no steps file is any more; the one beside the problem is read, and saved to.
TEST_F(OptionsFile, StepsFileMovedWithTheProblemIsFoundBesideIt) {
    // The absolute name points into folder/old, which doesn't exist, so the file of the same name
    // in job is loaded. The held name shrinks to the bare MOVED.FUN.
    std::filesystem::create_directories(folder / "job");
    Put("job/MOVED.FUN", "0 1\r\n");
    State state;
    SetCurrentFileName(state.Files, (folder / "job" / "Plate.dat").string());
    StepsListener listener;
    platform::RecordingDiagnostics diagnostics;
    ApplyOptionText(state, "\\FUNCTION_TYPE=2\n\\FUNCTION_FILENAME=" + (folder / "old" / "MOVED.FUN").string(),
                    listener, diagnostics);
    EXPECT_EQ(listener.Loaded, std::vector<std::filesystem::path>{folder / "job" / "MOVED.FUN"});
    EXPECT_EQ(state.Files.FunctionFileName, "MOVED.FUN");
    EXPECT_TRUE(diagnostics.Boxes.empty());
}

// A steps file opened from another folder is saved with its full path and opens again with the
// text: the saved options file leads back to the same file.
TEST_F(OptionsFile, StepsFileFromAnotherFolderOpensAgainWithTheText) {
    // The steps file lies in shared, outside the problem's job folder. Its full path is saved, and
    // reading the saved file into a new State loads that exact path and keeps it as the held name.
    // One diagnostics object serves both the save and the read, and it must stay empty across
    // both.
    std::filesystem::create_directories(folder / "job");
    std::filesystem::create_directories(folder / "shared");
    const std::filesystem::path shared = Put("shared/SHARED.FUN", "0 1\r\n");
    State saved;
    SetCurrentFileName(saved.Files, (folder / "job" / "plate.dat").string());
    saved.Problem.TimeFunction.FunctionType = 2;
    saved.Files.FunctionFileName = shared.string();
    platform::RecordingDiagnostics diagnostics;
    ASSERT_EQ(SaveOptionFile(saved, diagnostics), OptionSaveResult::Saved);
    State reopened;
    SetCurrentFileName(reopened.Files, (folder / "job" / "plate.dat").string());
    StepsListener listener;
    ReadOptionFile(reopened, listener, diagnostics);
    EXPECT_EQ(listener.Loaded, std::vector<std::filesystem::path>{shared});
    EXPECT_EQ(reopened.Files.FunctionFileName, shared.string());
    EXPECT_TRUE(diagnostics.Boxes.empty());
}

// An options file that is there but cannot be read (a folder cannot be read, whoever runs the
// test) keeps the settings, is not written over, and is named with the reason.
TEST_F(OptionsFile, UnreadableFileKeepsTheSettingsAndNamesTheReason) {
    // A directory named PLATE.OPT exists but can't be read as a file, and the expected reason ends
    // with the system's error text for a directory.
    std::filesystem::create_directory(folder / "PLATE.OPT");
    State state;
    SetCurrentFileName(state.Files, (folder / "Plate.dat").string());
    state.Solver.MaxIterations = 77;
    StepsListener listener;
    platform::RecordingDiagnostics diagnostics;
    ReadOptionFile(state, listener, diagnostics);
    const std::string reason =
        "Options file " + (folder / "PLATE.OPT").string() + ": cannot be read (Is a directory)";
    // The same reason goes to the listener and to a single box. The settings keep 77, the options
    // aren't shown, and the directory still stands, so nothing was written over it.
    EXPECT_EQ(listener.Unreadable, std::vector<std::string>{reason});
    ASSERT_EQ(diagnostics.Boxes.size(), 1u);
    EXPECT_EQ(diagnostics.Boxes[0].Text, reason);
    EXPECT_EQ(state.Solver.MaxIterations, 77);
    EXPECT_EQ(listener.Shown, 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "PLATE.OPT"));
}

// Neither the untitled name nor a name that is itself an options file gets an options file.
// SaveOptionFile returns NotSaved each time, and the folder stays empty. CurrentFileName is set
// directly here, not through SetCurrentFileName.
TEST_F(OptionsFile, UntitledOrOptionFileNamesTakeNoOptionsFile) {
    for (const std::string& name : {std::string(UntitledTextName), (folder / "x.opt").string()}) {
        State state;
        state.Files.CurrentFileName = name;
        platform::RecordingDiagnostics diagnostics;
        EXPECT_EQ(SaveOptionFile(state, diagnostics), OptionSaveResult::NotSaved);
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// The problem's folder doesn't exist, so the write fails: the result is Failed with one Error box.
// The snapshot still holds the settings from before MaxIterations changed, so OptionsChanged keeps
// reporting the change.
TEST_F(OptionsFile, FailedSaveIsReportedAndKeepsTheSnapshot) {
    State state;
    SetCurrentFileName(state.Files, (folder / "missing-folder" / "a.dat").string());
    TakeOptionSnapshot(state);
    state.Solver.MaxIterations = 1;
    platform::RecordingDiagnostics diagnostics;
    EXPECT_EQ(SaveOptionFile(state, diagnostics), OptionSaveResult::Failed);
    ASSERT_EQ(diagnostics.Boxes.size(), 1u);
    EXPECT_EQ(diagnostics.Boxes[0].Kind, platform::MessageKind::Error);
    EXPECT_TRUE(OptionsChanged(state));
}

TEST(OptionSnapshot, EveryWrittenSettingCountsAsAChange) {
    // Each lambda changes one written setting right after a fresh snapshot. The second one uses
    // the comma operator to clear StopOnFlows and set StopOnInternalFlowSum in one statement.
    const std::vector<void (*)(State&)> changes = {
        [](State& s) { s.Solver.ScreenUpdateMode = 0; },
        [](State& s) { s.Solver.StopOnFlows = 0, s.Solver.StopOnInternalFlowSum = 1; },
        [](State& s) { s.Files.OutputFileName = "other.out"; },
        [](State& s) { s.Problem.TimeFunction.T0 = 1; },
        [](State& s) { s.Solver.RelaxationCoeff = 1.5f; },
    };
    for (std::size_t n = 0; n < changes.size(); ++n) {
        State state;
        TakeOptionSnapshot(state);
        EXPECT_FALSE(OptionsChanged(state));
        changes[n](state);
        // The index names which change went unnoticed.
        EXPECT_TRUE(OptionsChanged(state)) << n;
    }
}

}  // namespace
}  // namespace fento
