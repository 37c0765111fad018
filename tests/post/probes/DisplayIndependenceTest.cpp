/*
 * Runs the sample wall-with-thermal-bridge example through the solve loop twice with the same
 * settings and checks that display work on each refresh leaves the solution unchanged. One run
 * does no display work; the other records a line, builds the sets text and reads a point on every
 * refresh. RunWall reads and validates the input, sets the record columns and screen-update
 * settings, and starts the analysis. It then runs a SolveLoop with a Displays observer and
 * collects cell temperatures, run figures and refresh counts into a RunResult. ExpectSameRun
 * compares two results bit for bit and checks the refresh pattern.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "../../shell/inputdata/FakeInputEditor.h"
#include "core/solver/AnalysisStart.h"
#include "core/solver/FunctionSteps.h"
#include "core/solver/ModelIterationServices.h"
#include "core/solver/ProblemReset.h"
#include "core/solver/SolveLoop.h"
#include "platform/FileIO.h"
#include "platform/TextCodec.h"
#include "post/probes/DisplayEvaluation.h"
#include "post/records/Recorder.h"
#include "shell/inputdata/InputDataReader.h"
#include "../../core/BatchLogs.h"

using namespace fento;

namespace {

// The run's window side: pending events fire the solve window's refresh timer (as they may
// inside a sweep or an evaluation); with displays, every refresh records a line, builds the
// sets text and reads a point.
struct Displays : SolveWindowObserver, RunObserver {
    bool withDisplays = false;
    SolveLoop* loop = nullptr;
    Recorder recorder;
    bool inEvents = false;
    // refreshesInsideEvents counts Refresh calls made while ProcessPendingEvents is firing the
    // loop's timer; ExpectSameRun requires it to be zero for the watched run.
    int refreshes = 0, refreshesInsideEvents = 0;
    // The iteration count at each refresh, in call order; RunWall passes only if the counts
    // strictly increase, so 3, 6, 9 passes and 3, 3 fails.
    std::vector<int> refreshIterations;

    void ProcessPendingEvents() override {
        inEvents = true;
        // loop stays null until RunWall sets it after building the SolveLoop, so events before
        // that fire no timer.
        if (loop) loop->UpdateTimerTimer();
        inEvents = false;
    }
    void RunStarting(State& state) override {
        if (!withDisplays) return;
        recorder.AddRecordHeader(state);
        recorder.AddRecordLine(state);
    }
    void Refresh(State& state) override {
        ++refreshes;
        if (inEvents) ++refreshesInsideEvents;
        // Counted before the withDisplays check, so both runs gather the same refresh figures.
        refreshIterations.push_back(state.Run.IterationCount);
        if (!withDisplays) return;
        recorder.AddRecordLine(state);
        // The point (0.1, 0.6, 0.5) is the one record column 3 probes; the reading itself is
        // discarded, only its side effects matter here.
        EXPECT_FALSE(DisplaySetsText(state, true).empty());
        ReadPointForDisplay(state, 0.1f, 0.6f, 0.5f);
    }
};

struct RunResult {
    std::vector<double> temperatures;
    int iterations = 0;
    float relaxation = 0, heatBalanceError = 0, accumulatedFlow = 0;
    int refreshes = 0, refreshesInsideEvents = 0, recordLines = 0;
    bool oneRefreshPerIteration = true;
};

// steady picks the analysis kind, withDisplays turns on the display work in Displays, and
// updateMode goes straight into ScreenUpdateMode.
RunResult RunWall(bool steady, bool withDisplays, int updateMode) {
    const auto sample = std::filesystem::path(FENTO_TEST_DATA_DIR) / ".." / ".." / "examples" /
                        "wall-with-thermal-bridge.dat";
    std::string bytes;
    EXPECT_TRUE(platform::ReadFileBytes(sample, bytes));
    std::string text = platform::Cp1252ToUtf8(bytes);
    // The file is read as CP1252 bytes and converted to UTF-8; carriage returns are then removed
    // so the editor gets LF-only lines.
    std::erase(text, '\r');
    FakeInputEditor editor;
    editor.SetText(text);
    State state;
    platform::RecordingDiagnostics diagnostics;
    EXPECT_TRUE(ValidateInput(state, editor, diagnostics));
    FunctionSteps steps{state.Problem.FunctionStepLines, state.Run.Steps};
    // Record columns are indexed from 1: all flows, the flows of surfaces 1 and 2, and the flux at
    // one point. ParseColumnSurfaceList then turns column 2's text into its surface list.
    state.Problem.RecordColumnCount = 3;
    state.Problem.RecordColumns[1].Kind = RecordKindFlowAll;
    state.Problem.RecordColumns[2].Kind = RecordKindFlowList;
    state.Problem.RecordColumns[2].SurfaceText = "1 2";
    state.Problem.RecordColumns[3].Kind = RecordKindFluxPoint;
    state.Problem.RecordColumns[3].PointX = 0.1f, state.Problem.RecordColumns[3].PointY = 0.6f;
    state.Problem.RecordColumns[3].PointZ = 0.5f;
    ParseColumnSurfaceList(state.Problem, 2);
    state.Solver.AnalysisIsSteady = steady;
    // The 6 h stop time is 21600 s, which spans twelve of the 1800 s display intervals set below.
    state.Solver.StopTime = 6 * 3600.0;
    state.Solver.ScreenUpdateMode = updateMode;
    state.Solver.ScreenUpdateIterations = 3;
    state.Solver.ScreenUpdateSimInterval = 1800;
    state.Solver.MaxIterations = 3000;
    state.Flags.TurboMode = 0;  // events run inside sweeps and evaluations
    state.Run.KernelThreads = 2;
    ResetIterationCounters(state);
    StartAnalysis(state, diagnostics, steps);
    EXPECT_FALSE(state.Run.PreparationFailed);
    state.Shell.FirstDisplayPending = 1;

    test::SilentBatchLog log;
    Displays displays;
    displays.withDisplays = withDisplays;
    displays.recorder.Enabled = true;
    ModelIterationServices services(log, &displays);
    SolveLoop loop(state, steps, services, diagnostics, displays);
    // The observer was handed to the loop's constructor before this pointer exists, hence the
    // separate assignment.
    displays.loop = &loop;
    loop.Run();

    RunResult result;
    const NumericalGrid& grid = state.Grid;
    // Indices run from 1 to N inclusive, always in i, j, k order, so both runs produce the
    // temperatures in the same sequence for memcmp.
    for (int i = 1; i <= grid.Nx; ++i)
        for (int j = 1; j <= grid.Ny; ++j)
            for (int k = 1; k <= grid.Nz; ++k) result.temperatures.push_back(grid.CellTemp(i, j, k));
    result.iterations = state.Run.IterationCount;
    result.relaxation = state.Solver.RelaxationCoeff;
    result.heatBalanceError = state.Run.HeatBalanceError;
    result.accumulatedFlow = state.Run.AccumulatedFlow;
    result.refreshes = displays.refreshes;
    result.refreshesInsideEvents = displays.refreshesInsideEvents;
    result.recordLines = displays.recorder.Text().LineCount();
    // Starts at the second entry; with zero or one refresh the flag stays true.
    for (std::size_t n = 1; n < displays.refreshIterations.size(); ++n)
        if (displays.refreshIterations[n] <= displays.refreshIterations[n - 1]) result.oneRefreshPerIteration = false;
    return result;
}

void ExpectSameRun(const RunResult& plain, const RunResult& watched) {
    EXPECT_EQ(plain.iterations, watched.iterations);
    ASSERT_EQ(plain.temperatures.size(), watched.temperatures.size());
    // memcmp compares bytes, so it is stricter than ==: 0.0 against -0.0 counts as a difference.
    EXPECT_EQ(std::memcmp(plain.temperatures.data(), watched.temperatures.data(),
                          plain.temperatures.size() * sizeof(double)),
              0);
    EXPECT_EQ(plain.relaxation, watched.relaxation);
    EXPECT_EQ(plain.heatBalanceError, watched.heatBalanceError);
    EXPECT_EQ(plain.accumulatedFlow, watched.accumulatedFlow);
    EXPECT_EQ(watched.refreshesInsideEvents, 0);
    EXPECT_TRUE(watched.oneRefreshPerIteration);
    // More than five record lines shows that the watched run really did its display work.
    EXPECT_GT(watched.recordLines, 5);
}

}  // namespace

TEST(DisplayIndependence, RecorderSetsAndProbeRefreshingLeaveASteadyRunBitIdentical) {
    // By iterations, and by the timer that events fire (also inside sweeps and evaluations).
    for (const int mode : {0, 1}) {
        const RunResult plain = RunWall(true, false, mode);
        const RunResult watched = RunWall(true, true, mode);
        ExpectSameRun(plain, watched);
        EXPECT_LT(plain.iterations, 3000) << "the run should end by its criterion";
    }
}

TEST(DisplayIndependence, RecorderSetsAndProbeRefreshingLeaveATransientRunBitIdentical) {
    // Mode 2 is used only for the transient run.
    const RunResult plain = RunWall(false, false, 2);
    const RunResult watched = RunWall(false, true, 2);
    ExpectSameRun(plain, watched);
}
