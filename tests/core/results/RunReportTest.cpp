/*
 * Tests for how a run reports itself: the bytes of the output file, appending to an existing file,
 * a failed write, the run clock's elapsed time and iterated-cells-per-second rate, batch-log lines
 * and logged solver settings. A FixedClock is installed into the state's clock source so that
 * every time and date text is fixed, and the tests move its monotonic value between calls.
 * File-writing tests run in a fresh temporary working folder, so the output names written into
 * reports stay short and relative. Each case builds its own State, then calls OpenOutputFile,
 * StartCalcClock or StartPreparationClock, the report writers and StopCalcClock in the order a run
 * uses them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../PreparedModelFixture.h"
#include "core/results/RunReport.h"
#include "platform/FileIO.h"
#include "../BatchLogs.h"

using namespace fento;
using fento::testing::PreparedModel;
namespace fs = std::filesystem;

namespace {

// Clock whose readings are public fields; CPU time is always zero, so only Monotonic drives
// elapsed time.
class FixedClock : public ClockSource {
public:
    double Monotonic = 0;
    std::string Date = "2024-03-01", Time = "12:00:00";
    double MonotonicSeconds() const override { return Monotonic; }
    double CpuSeconds() const override { return 0; }
    std::string DateText() const override { return Date; }
    std::string TimeText() const override { return Time; }
};

// Runs in a fresh temporary folder, so that the file names written into the output stay short.
class InTemporaryFolder : public ::testing::Test {
protected:
    fs::path previous_ = fs::current_path();
    fs::path folder_;
    void SetUp() override {
        // The random seed and test name make the folder distinct per test, and remove_all before
        // create leaves it empty even after an interrupted earlier run.
        folder_ = fs::temp_directory_path() /
                  ("fento-runreport-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fs::current_path(folder_);
    }
    void TearDown() override {
        // The working directory is restored before the folder is removed, so the process is never
        // left in a deleted directory.
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }
    static std::string Read(const fs::path& path) {
        // On a failed read the expectation fails and an empty string is returned, so the following
        // comparison also fails rather than crashing.
        std::string bytes;
        EXPECT_TRUE(platform::ReadFileBytes(path, bytes));
        return bytes;
    }
};

// The state shares ownership of the clock, and the returned pointer lets a test change readings
// after installation.
std::shared_ptr<FixedClock> UseFixedClock(State& state) {
    auto clock = std::make_shared<FixedClock>();
    state.Output.Clock.Source = clock;
    return clock;
}

// The bar of the set-flow tests: 2 W through it, sets 1 (x = 0) and 2 (x = 1) of 0.5 m² each,
// set 3 inside the body without area; a heat source of 0.5 W; the reference point at x = 0.25.
void BuildBar(State& state) {
    // SetField gives a linear field 10 + 4x, matching the ghost temperatures of 10 and 14 at the
    // two ends.
    PreparedModel model(state, {0.25f, 0.25f, 0.25f, 0.25f}, {0.5f}, {1.0f}, 1.0f);
    model.SetField([](double x, double, double) { return 10 + 4 * x; });
    model.TemperatureGhost({1, 1, 1}, 1, -1, 10);
    model.TemperatureGhost({4, 1, 1}, 1, +1, 14);
    model.AddSet({model.AddPlane(1, 0, 2)});
    model.AddSet({model.AddPlane(1, 4, 3)});
    model.AddSet({model.AddPlane(1, 2, 2)});
    // The pre-increment fills the slot at the new count, so with an empty list the source lands in
    // slot 1.
    THeatSourceRecord& source = state.Problem.HeatSources[++state.Problem.HeatSourceCount];
    source.Power = 0.5, source.MaterialVolume = source.BoxVolume = 0.125;
    state.Grid.RefPointX = 0.25f, state.Grid.MinUsedI = 1;
    state.Run.ComputationalCellCount = 4;
    state.Files.CurrentFileName = "BAR.DAT";
    state.Files.OutputFileName = "BAR.OUT";
    state.Solver.WriteToFile = 1;
}

// One run as the run driver and the iteration write it: header, start, two reports, stop.
void WriteRun(State& state, FixedClock& clock, test::RecordingBatchLog& batchLog) {
    platform::RecordingDiagnostics diagnostics;
    ComputeSetAreas(state, diagnostics);
    ASSERT_TRUE(OpenOutputFile(state, diagnostics));
    // Start at 1000 s and stop at 1030 s give 30 s elapsed, while the time and date texts cross
    // into the next day.
    clock.Monotonic = 1000, clock.Time = "23:59:50";
    StartCalcClock(state, batchLog);
    // The two reports come at iterations 100 and 200 and model times of 3600 s and 7200 s.
    state.Run.IterationCount = state.Run.RunIterations = 100;
    state.Run.MaxRelTempChange = 4e-5f;
    state.Run.CurrentTime = 3600;
    WriteSetReport(state, diagnostics);
    state.Run.IterationCount = state.Run.RunIterations = 200;
    state.Run.CurrentTime = 7200;
    WriteSetReport(state, diagnostics);
    clock.Monotonic = 1030, clock.Date = "2024-03-02", clock.Time = "00:00:20";
    EXPECT_TRUE(StopCalcClock(state, diagnostics, batchLog));
    // A run that writes cleanly raises no message box.
    EXPECT_TRUE(diagnostics.Boxes.empty());
}

}  // namespace

using OutputFileGolden = InTemporaryFolder;

TEST_F(OutputFileGolden, SteadyAndTransientRunsWriteTheReferenceBytes) {
    struct Case {
        std::uint8_t steady;
        const char* reference;
    };
    // The same bar is run once steady and once transient, and each output is compared byte for
    // byte with its own reference file.
    for (const Case c : {Case{1, "RunReportSteady.OUT"}, Case{0, "RunReportTransient.OUT"}}) {
        State state;
        BuildBar(state);
        state.Solver.AnalysisIsSteady = c.steady;
        state.Solver.StopTime = 86400;
        auto clock = UseFixedClock(state);
        test::RecordingBatchLog batchLog;
        WriteRun(state, *clock, batchLog);
        EXPECT_EQ(Read("BAR.OUT"), Read(fs::path(FENTO_TEST_DATA_DIR) / c.reference)) << c.reference;
    }
}

TEST_F(OutputFileGolden, AppendsToTheExistingFileWhateverItsCase) {
    {
        // The existing file is lowercase while the state names BAR.OUT, so the expected append
        // shows the lookup ignores case.
        std::FILE* old = std::fopen("bar.out", "wb");
        std::fputs("old run\r\n", old);
        std::fclose(old);
    }
    State state;
    BuildBar(state);
    state.Solver.OutputFileAction = 1;
    platform::RecordingDiagnostics diagnostics;
    ASSERT_TRUE(OpenOutputFile(state, diagnostics));
    test::RecordingBatchLog batchLog;
    // StopCalcClock is called without a start and only needs to close the file here.
    StopCalcClock(state, diagnostics, batchLog);
    EXPECT_TRUE(diagnostics.Boxes.empty());
    // The old contents stay first, followed by a blank line and the input and output file names,
    // all with CRLF endings.
    const std::string expected = "old run\r\n\r\nInput file=BAR.DAT\r\nOutput file=BAR.OUT\r\n";
    EXPECT_EQ(Read("bar.out").substr(0, expected.size()), expected);

    // A missing file for appending is said to be created anew.
    state.Files.OutputFileName = "NEW.OUT";
    ASSERT_TRUE(OpenOutputFile(state, diagnostics));
    StopCalcClock(state, diagnostics, batchLog);
    ASSERT_EQ(diagnostics.Boxes.size(), 1u);
    EXPECT_EQ(diagnostics.Boxes[0].Text,
              "Output file NEW.OUT not found for appending. A new file will be created in current "
              "directory.");
    EXPECT_TRUE(fs::exists("NEW.OUT"));
}

TEST(OutputFile, ReportsAFailedWriteWhenTheRunStops) {
    State state;
    state.Solver.WriteToFile = 1;
    // Opening /dev/full succeeds on Linux, but writing to it fails with no space left, so the
    // error shows only when the run stops.
    state.Files.OutputFileName = "/dev/full";
    platform::RecordingDiagnostics diagnostics;
    ASSERT_TRUE(OpenOutputFile(state, diagnostics));
    test::RecordingBatchLog batchLog;
    UseFixedClock(state);
    StartCalcClock(state, batchLog);
    // A failed write makes StopCalcClock return false, raise exactly one error box and leave the
    // file closed.
    EXPECT_FALSE(StopCalcClock(state, diagnostics, batchLog));
    ASSERT_EQ(diagnostics.Boxes.size(), 1u);
    EXPECT_EQ(diagnostics.Boxes[0].Kind, platform::MessageKind::Error);
    EXPECT_FALSE(state.Output.OutFile.IsOpen());
}

TEST(RunClock, MeasuresElapsedTimeAndCellIterationRate) {
    struct Case {
        double start, stop;
        int cells, iterations;
        double elapsed;
        std::int64_t rate;
    };
    // Rate is cells times iterations divided by whole elapsed seconds; for example 10000 × 3 / 7 =
    // 4285.7 is cut to 4285, and 0.0004 s counts as 1 s, so 100 × 7 = 700.
    const Case cases[] = {
        {100, 120, 10000, 500, 20, 250000},
        {100, 107, 10000, 3, 7, 4285},                       // cut, not rounded up
        {5, 5.0004, 100, 7, 1, 700},                        // within a millisecond: 1 s
        {86390, 86420, 1, 30, 30, 1},                       // across midnight
        {0, 1, 50000000, 100000, 1, 5000000000000LL},        // beyond 32 bits
    };
    // Each case uses a fresh State, so no clock start carries over between cases.
    for (const Case& c : cases) {
        State state;
        auto clock = UseFixedClock(state);
        state.Run.ComputationalCellCount = c.cells;
        test::RecordingBatchLog batchLog;
        platform::RecordingDiagnostics diagnostics;
        clock->Monotonic = c.start;
        StartCalcClock(state, batchLog);
        state.Run.RunIterations = c.iterations;
        clock->Monotonic = c.stop;
        StopCalcClock(state, diagnostics, batchLog);
        EXPECT_DOUBLE_EQ(state.Output.Clock.ElapsedSeconds, c.elapsed) << c.start;
        EXPECT_EQ(state.Output.Clock.CellIterationsPerSecond, c.rate) << c.start;
    }
}

TEST(RunClock, WritesBatchLogLinesAndNoDurationWithoutAStart) {
    State state;
    auto clock = UseFixedClock(state);
    state.Flags.BatchMode = 1;
    state.Run.ComputationalCellCount = 10;
    state.Run.IterationCount = 42;
    test::RecordingBatchLog batchLog;
    platform::RecordingDiagnostics diagnostics;

    // With no start recorded, the stop line omits CPU time and ICPS and shows IterationCount, and
    // elapsed time stays 0.
    StopCalcClock(state, diagnostics, batchLog);  // a failed preparation: no start
    EXPECT_EQ(state.Output.Clock.ElapsedSeconds, 0);
    clock->Monotonic = 10, clock->Time = "08:00:00";
    StartCalcClock(state, batchLog);
    state.Run.RunIterations = 42;
    clock->Monotonic = 17, clock->Time = "08:00:07";
    // Seven seconds with 10 cells and 42 iterations give ICPS = 10 × 42 / 7 = 60.
    StopCalcClock(state, diagnostics, batchLog);
    // Each set line is written with a five-space indent, so an empty line becomes five spaces.
    WriteBatchSetsText(batchLog, {"Set 1: 2 W", ""});
    EXPECT_EQ(batchLog.Lines,
              (std::vector<std::string>{
                  "    Calculation stopped at 12:00:00 Iter=42",
                  "    Calculation started at 08:00:00, 2024-03-01",
                  "    Calculation stopped at 08:00:07, CPU time=7s  ICPS=60 (iterated cells per "
                  "second) Iter=42",
                  "     Set 1: 2 W", "     "}));
}

TEST(LogSolverSettings, NamesTheRelaxationOnlyInSteadyRuns) {
    State state;
    state.Files.CurrentFileName = "A.DAT";
    state.Files.OutputFileName = "A.OUT";
    platform::RecordingDiagnostics diagnostics;
    // The first call uses the State's default analysis type, which the expected lines show is
    // steady: relaxation and file names are logged, while the transient call logs only the file
    // names.
    LogSolverSettings(state, diagnostics);
    state.Solver.AnalysisIsSteady = 0;
    LogSolverSettings(state, diagnostics);
    EXPECT_EQ(diagnostics.InfoLogLines,
              (std::vector<std::string>{"Successive over-relaxation coefficient=1.95",
                                        "Input file=A.DAT  Output file=A.OUT",
                                        "Input file=A.DAT  Output file=A.OUT"}));
}

// A failed preparation started no run, but its output file and log still end with the CPU-time
// line: the time the preparation took, with no iterations.
TEST(RunClock, AFailedPreparationReportsItsDuration) {
    State state;
    auto clock = UseFixedClock(state);
    state.Flags.BatchMode = 1;
    state.Run.ComputationalCellCount = 10;
    // A stale iteration count from an earlier run must not leak into the rate or the Iter field.
    state.Run.RunIterations = 5;  // of an earlier run
    test::RecordingBatchLog batchLog;
    platform::RecordingDiagnostics diagnostics;
    clock->Monotonic = 10;
    // Only the preparation clock starts here, so the stop reports 13 − 10 = 3 s with ICPS 0 and
    // Iter=0.
    StartPreparationClock(state);
    clock->Monotonic = 13, clock->Time = "08:00:03";
    StopCalcClock(state, diagnostics, batchLog);
    EXPECT_EQ(batchLog.Lines, (std::vector<std::string>{"    Calculation stopped at 08:00:03, CPU time=3s  "
                                                        "ICPS=0 (iterated cells per second) Iter=0"}));
}
