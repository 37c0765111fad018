#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "../ModelBuilder.h"
#include "core/results/SetFlows.h"
#include "core/solver/AnalysisStart.h"
#include "core/solver/FunctionSteps.h"
#include "core/solver/ModelIterationServices.h"
#include "core/solver/ProblemReset.h"
#include "core/solver/SolveLoop.h"
#include "../BatchLogs.h"

using namespace fento;
using namespace fento::test;

namespace {

// Records the iteration count of every refresh, whether the run was still running at it, the
// time step shown at the start and the iteration counts of the timer's own evaluations.
struct RecordingWindow : SolveWindowObserver {
    std::vector<int> refreshes;
    std::vector<bool> runningAtRefresh;
    float stepShownAtStart = -1;
    int timer = -1;
    bool ended = false, endedByUser = false;
    const State* state = nullptr;
    void ShowRunStart(const State& s) override { stepShownAtStart = s.Run.TimeStep; }
    void SetUpdateTimer(int milliseconds) override { timer = milliseconds; }
    void Refresh(State& s) override {
        refreshes.push_back(s.Run.IterationCount);
        runningAtRefresh.push_back(s.Flags.CalculationRunning != 0);
    }
    void RunEnded(const State&, bool byUser) override {
        ended = true;
        endedByUser = byUser;
    }
};

// A bar of 10 cells between 0 °C and 1 °C, prepared for a run.
struct PreparedBar {
    State state;
    FunctionSteps steps{state.Problem.FunctionStepLines, state.Run.Steps};
    platform::RecordingDiagnostics diagnostics;
    test::SilentBatchLog batchLog;
    ModelIterationServices services{batchLog, nullptr};
    RecordingWindow window;

    explicit PreparedBar(bool steady) {
        BuildTenCellBar(state);
        state.Solver.AnalysisIsSteady = steady;
        state.Solver.StopTime = 20000;
        state.Flags.TurboMode = 1;
        ResetIterationCounters(state);
        StartAnalysis(state, diagnostics, steps);
        EXPECT_FALSE(state.Run.PreparationFailed);
        state.Shell.FirstDisplayPending = 1;
    }
    void Run() {
        SolveLoop loop(state, steps, services, diagnostics, window);
        loop.Run();
    }
};

}  // namespace

TEST(SolveLoop, SteadyRunRefreshesAfterTheFirstIterationAtMultiplesAndAtTheStopOnlyOnce) {
    PreparedBar bar(true);
    bar.state.Solver.ScreenUpdateMode = 0;
    bar.state.Solver.ScreenUpdateIterations = 10;
    bar.state.Solver.StopOnFlows = 0;
    bar.state.Solver.StopOnIterations = 1;
    bar.state.Solver.MaxIterations = 25;
    bar.Run();
    EXPECT_EQ(bar.window.refreshes, (std::vector<int>{1, 10, 20, 25}));
    EXPECT_EQ(bar.window.timer, 0);
    EXPECT_TRUE(bar.window.ended);
    EXPECT_FALSE(bar.window.endedByUser);
    EXPECT_FALSE(bar.state.Flags.CalculationRunning);
    EXPECT_FALSE(bar.state.Flags.InputChanged);

    // A continued run counts on from the total: multiples of 10 of the whole count.
    bar.state.Solver.MaxIterations = 42;
    bar.state.Shell.FirstDisplayPending = 1;
    ResetIterationCounters(bar.state);
    bar.window.refreshes.clear();
    bar.Run();
    EXPECT_EQ(bar.window.refreshes, (std::vector<int>{26, 30, 40, 42}));
}

TEST(SolveLoop, SimulatedTimeUpdatesDoNotApplyToASteadyRun) {
    PreparedBar bar(true);
    bar.state.Solver.ScreenUpdateMode = 2;
    bar.state.Solver.ScreenUpdateSimInterval = 1;
    bar.state.Solver.StopOnFlows = 0;
    bar.state.Solver.StopOnIterations = 1;
    bar.state.Solver.MaxIterations = 12;
    bar.Run();
    EXPECT_EQ(bar.state.Solver.ScreenUpdateMode, 0);
    EXPECT_EQ(bar.window.refreshes, (std::vector<int>{1, 10, 12}));
    EXPECT_TRUE(bar.diagnostics.Boxes.empty());  // no question about fitting a time step
}

TEST(SolveLoop, TransientUpdatesOnSimulatedTimeAndFitsTheStepAfterAsking) {
    PreparedBar bar(false);
    ASSERT_GT(bar.state.Run.StableTimeStep, 600.0f);
    bar.state.Solver.ScreenUpdateMode = 2;
    bar.state.Solver.ScreenUpdateSimInterval = 600;
    bar.state.Solver.StopTime = 2000;
    bar.Run();
    ASSERT_EQ(bar.diagnostics.Boxes.size(), 1u);
    EXPECT_TRUE(bar.diagnostics.Boxes[0].Text.starts_with("The simulation time interval ( 10m ) is less"))
        << bar.diagnostics.Boxes[0].Text;
    EXPECT_EQ(bar.state.Run.CurrentTime, 2000.0);
    EXPECT_EQ(bar.window.refreshes, (std::vector<int>{1, 2, 3}));  // 600 s, 1200 s, then the end
}

TEST(SolveLoop, AnUpdateIntervalThatIsNotPositiveBecomesOneSecond) {
    PreparedBar bar(false);
    bar.state.Solver.ScreenUpdateMode = 2;
    bar.state.Solver.ScreenUpdateSimInterval = -5;
    bar.state.Solver.StopTime = 2.5;
    bar.Run();
    EXPECT_EQ(bar.state.Solver.ScreenUpdateSimInterval, 1.0);
    ASSERT_EQ(bar.diagnostics.Boxes.size(), 1u);
    EXPECT_TRUE(bar.diagnostics.Boxes[0].Text.starts_with("The simulation time interval ( 1s )"))
        << bar.diagnostics.Boxes[0].Text;
}

TEST(SolveLoop, AStopRequestEndsTheRunWithoutAFurtherRefresh) {
    PreparedBar bar(true);
    bar.state.Solver.ScreenUpdateMode = 0;
    bar.state.Solver.ScreenUpdateIterations = 1;
    struct StopAtThree : RecordingWindow {
        SolveLoop* loop = nullptr;
        void Refresh(State& s) override {
            RecordingWindow::Refresh(s);
            if (s.Run.IterationCount == 3) loop->RequestStop();
        }
    } window;
    SolveLoop loop(bar.state, bar.steps, bar.services, bar.diagnostics, window);
    window.loop = &loop;
    loop.Run();
    EXPECT_EQ(window.refreshes, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(bar.state.Run.IterationCount, 3);
    EXPECT_TRUE(window.endedByUser);
    EXPECT_FALSE(bar.state.Flags.CalculationRunning);
}

// However a run ends, the sets hold the flows and extreme surface temperatures of the field
// that is left: a stopped transient run, the same run continued and stopped later, and a steady
// run stopped between two of its own evaluations, each against a fresh evaluation of the field.
TEST(SolveLoop, TheSetsHoldTheFlowsAndExtremesOfTheFieldLeftWhenARunIsStopped) {
    struct StopAt : RecordingWindow {
        SolveLoop* loop = nullptr;
        int at = 0;
        void Refresh(State& s) override {
            RecordingWindow::Refresh(s);
            if (s.Run.IterationCount >= at) loop->RequestStop();
        }
    };
    const auto expectSetsOfFieldLeft = [](PreparedBar& bar, const char* what) {
        State fresh = bar.state;
        platform::RecordingDiagnostics silent;
        CalcSetFlows(fresh, silent, true);
        for (int s = 1; s <= 2; ++s) {
            const TSetRecord& left = bar.state.Problem.Sets[s];
            const TSetRecord& expected = fresh.Problem.Sets[s];
            EXPECT_EQ(left.Q, expected.Q) << what << " set " << s;
            EXPECT_EQ(left.TMin, expected.TMin) << what << " set " << s;
            EXPECT_EQ(left.TMax, expected.TMax) << what << " set " << s;
            EXPECT_GE(left.TMin, 0.0f) << what;
            EXPECT_LE(left.TMax, 1.0f) << what;
        }
        EXPECT_EQ(bar.state.Run.NetSetFlow, fresh.Run.NetSetFlow) << what;
        EXPECT_EQ(bar.state.Problem.BCTypeDefs[3].Q, fresh.Problem.BCTypeDefs[3].Q) << what;
    };
    for (const bool steady : {false, true}) {
        PreparedBar bar(steady);
        bar.state.Solver.ScreenUpdateMode = 0;
        bar.state.Solver.ScreenUpdateIterations = 1;
        bar.state.Solver.StopOnFlows = 0;
        bar.state.Solver.StopOnIterations = 1;
        bar.state.Solver.MaxIterations = 1000;
        bar.state.Solver.StopTime = 1e9;
        StopAt window;
        SolveLoop loop(bar.state, bar.steps, bar.services, bar.diagnostics, window);
        window.loop = &loop;
        window.at = 7;
        loop.Run();
        ASSERT_TRUE(window.endedByUser);
        ASSERT_EQ(bar.state.Run.IterationCount, 7);
        expectSetsOfFieldLeft(bar, steady ? "steady, stopped" : "transient, stopped");

        // Continued and stopped later: the sets follow, not the values of the continued start.
        ResetIterationCounters(bar.state);
        window.at = 12;
        loop.Run();
        ASSERT_EQ(bar.state.Run.IterationCount, 12);
        expectSetsOfFieldLeft(bar, steady ? "steady, continued" : "transient, continued");
    }
}

TEST(SolveLoop, TheFinalRefreshEndsTheRunningStateAndATransientShowsItsOwnStep) {
    for (const bool steady : {true, false}) {
        PreparedBar bar(steady);
        bar.state.Solver.ScreenUpdateMode = 0;
        bar.state.Solver.ScreenUpdateIterations = 2;
        bar.state.Solver.StopOnFlows = 0;
        bar.state.Solver.StopOnIterations = 1;
        bar.state.Solver.MaxIterations = 5;
        bar.state.Solver.StopTime = 5 * double(bar.state.Run.StableTimeStep);
        bar.state.Run.TimeStep = 7;  // the last, partial step of a run before
        bar.Run();
        ASSERT_GE(bar.window.runningAtRefresh.size(), 2u) << steady;
        // Running at every refresh but the one after the stop, which brings the window back.
        std::vector<bool> expected(bar.window.runningAtRefresh.size(), true);
        expected.back() = false;
        EXPECT_EQ(bar.window.runningAtRefresh, expected) << steady;
        EXPECT_EQ(bar.window.stepShownAtStart, bar.state.Run.StableTimeStep) << steady;
    }
}

TEST(SolveLoop, TheTimerRefreshesOnlyAfterNewIterations) {
    PreparedBar bar(false);
    bar.state.Solver.ScreenUpdateMode = 1;
    bar.state.Solver.StopTime = 6 * double(bar.state.Run.StableTimeStep);
    // The timer fires twice before every iteration, the first time before any iteration.
    struct TimerBeforeEachIteration : RunObserver {
        SolveLoop* loop = nullptr;
        void ProcessPendingEvents() override {
            loop->UpdateTimerTimer();
            loop->UpdateTimerTimer();
        }
    } timer;
    ModelIterationServices services(bar.batchLog, &timer);
    SolveLoop loop(bar.state, bar.steps, services, bar.diagnostics, bar.window);
    timer.loop = &loop;
    loop.Run();
    // One refresh per iteration, however often the timer fired, the last one after the stop.
    EXPECT_EQ(bar.window.refreshes, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}
