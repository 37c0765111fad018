/*
 * Tests the solver's iteration on small fixture models. It checks that a steady bar reaches its
 * linear profile, that a heat-flow boundary reaches the cell flow, how stop criteria count and
 * report, that non-finite values end a run, and how AdaptRelaxation moves the relaxation
 * coefficient. Most tests prepare a SolverFixture, set solver flags on its state and call
 * IterationStep repeatedly. RecordingServices feeds heat-balance errors from its list and records
 * event lines, and the tests assert on those lines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../SolverFixture.h"
#include "core/solver/CellFlows.h"
#include "core/solver/Iteration.h"
#include "core/solver/Relaxation.h"
#include "core/solver/SteadySweep.h"

using namespace fento;
using fento::testing::RecordingServices;
using fento::testing::SolverFixture;

namespace {

// Calls IterationStep until the run sets StopCalculation or maxCalls is reached. The cap keeps a
// run that never stops from hanging the test, so callers must check StopCalculation themselves.
void RunUntilStopped(SolverFixture& f, RecordingServices& services, int maxCalls = 100000) {
    platform::RecordingDiagnostics diagnostics;
    for (int n = 0; n < maxCalls && !f.state.Run.StopCalculation; ++n)
        IterationStep(f.state, f.steps, services, diagnostics);
}

}  // namespace

TEST(SteadyIteration, BarBetweenZeroAndOneDegreeReachesTheLinearProfile) {
    const int n = 10;
    SolverFixture f(n, 1, 1, 0.1f, 1.0f, 1e6f);
    f.Ghost(0, 1, 1, CellTempBoundary, 0.0);
    f.Ghost(n + 1, 1, 1, CellTempBoundary, 1.0);
    f.Prepare(true);
    // Only the temperature criterion can stop this run.
    f.state.Solver.StopOnFlows = 0;
    f.state.Solver.StopOnTemps = 1;
    // The criterion is kept far below the 1e-6 tolerance below, so that the stop comes only once
    // the profile has settled.
    f.state.Solver.TempCriterion = 1e-9f;
    RecordingServices services;
    RunUntilStopped(f, services);
    ASSERT_TRUE(f.state.Run.StopCalculation);
    const NumericalGrid& g = f.state.Grid;
    // Cell centres sit at (i − 0.5)/n of the bar, e.g. cell 1 of 10 at 0.05 °C and cell 10 at 0.95
    // °C.
    for (int i = 1; i <= n; ++i) EXPECT_NEAR(g.CellTemp(i, 1, 1), (i - 0.5) / n, 1e-6) << i;
    // With cell n at 0.95 °C, the expected 0.01 W across the remaining 0.05 K needs a face
    // conductance of 0.2.
    const double flowIn = (1.0 - g.CellTemp(n, 1, 1)) * g.CondX(n, 1, 1);
    const double flowOut = g.CellTemp(1, 1, 1) * g.CondX(0, 1, 1);
    EXPECT_NEAR(flowIn, 0.01, 1e-7);  // λ·A·ΔT/L = 1 · 0.01 · 1 / 1
    // Equal flows at both ends show that no heat is lost inside the converged bar.
    EXPECT_NEAR(flowIn, flowOut, 1e-7);
}

TEST(SteadySweep, HeatFlowBoundaryAddsItsFlowToTheCell) {
    // 100 W/m² on a 0.1 m × 0.1 m face: 1 W into the cell, through a ghost or a corner's face
    // list entry.
    for (bool throughFaceList : {false, true}) {
        SolverFixture f(3, 1, 1, 0.1f, 1.0f, 1e6f);
        if (throughFaceList) {
            f.Ghost(0, 1, 1, CellInternalCorner, 0.0);
            // The entry sits at index 1, matching a face count of 1.
            f.state.Grid.FacesXMax[1] = {0, 1, 1, 0, 0, 100.0f};
            f.state.Grid.FaceCountXMax = 1;
        } else {
            f.Ghost(0, 1, 1, CellFluxBoundary, 100.0);
        }
        f.Prepare(true);
        RecordingServices services;
        // Flows are cleared first, so that the face-list flow added next is not wiped before the
        // sweep reads it.
        ClearCellFlows(f.state, services);
        AddFaceListFlows(f.state);
        SorSweep(f.state, services);
        EXPECT_FLOAT_EQ(f.state.Grid.CellFlow(1, 1, 1), 1.0f) << throughFaceList;
    }
}

TEST(StopCriteria, ThirtySuccessiveHitsStopTheRunAndAMissStartsTheCountAgain) {
    SolverFixture f(2, 1, 1, 0.1f, 1.0f, 1e6f);
    f.Prepare(true);
    f.state.Solver.OptimizeRelaxation = 0;
    f.state.Run.SetFlowInterval = 1;
    f.state.Solver.WriteToFile = 1;
    f.state.Solver.OutputStep = 0;
    RecordingServices services;
    // There are 29 hits, then one miss at 1e-3, then hits again. The run below still stops at 60,
    // so iterations past the end of this list count as hits too.
    services.heatBalanceErrors.assign(29, 1e-5f);
    services.heatBalanceErrors.push_back(1e-3f);
    services.heatBalanceErrors.push_back(1e-5f);
    platform::RecordingDiagnostics diagnostics;
    // SetFlowInterval 1 makes every iteration evaluate the heat-balance error against the
    // criterion.
    for (int n = 0; n < 29; ++n) IterationStep(f.state, f.steps, services, diagnostics);
    EXPECT_EQ(f.state.Run.StopCriterionHits, 29);
    IterationStep(f.state, f.steps, services, diagnostics);
    // The 30th value misses and resets the count instead of completing the 30 hits.
    EXPECT_EQ(f.state.Run.StopCriterionHits, 0);
    EXPECT_FALSE(f.state.Run.StopCalculation);
    RunUntilStopped(f, services, 100);
    // The count is 29 hits, one miss, then 30 fresh hits in iterations 31 to 60.
    EXPECT_EQ(f.state.Run.IterationCount, 60);
    const auto lines = services.EventsStartingWith("Stop criterion");
    // One line per hit (29 + 30); the miss writes none.
    ASSERT_EQ(lines.size(), 59u);
    // The number printed is the count before this hit, so the first hit shows 0 and the 29th shows
    // 28.
    EXPECT_EQ(lines[0], "Stop criterion fulfilled (F) :0 (30)");
    EXPECT_EQ(lines[28], "Stop criterion fulfilled (F) :28 (30)");
    EXPECT_EQ(lines[29], "Stop criterion fulfilled (F) :0 (30)");
    // With OutputStep 0 there are no periodic reports, only the one at the stop.
    EXPECT_EQ(services.EventsStartingWith("report"), std::vector<std::string>{"report 60"});
}

// OutputStep 4 reports at 4 and 8 and again at the stop at 10. OutputStep 5 reaches 10 as a
// multiple, and the stop adds no second report.
TEST(StopCriteria, IterationLimitStopsAndReportsOnce) {
    struct Case {
        int outputStep;
        std::vector<std::string> reports;
    } const cases[] = {
        {4, {"report 4", "report 8", "report 10"}},
        {5, {"report 5", "report 10"}},
    };
    for (const Case& c : cases) {
        SolverFixture f(2, 1, 1, 0.1f, 1.0f, 1e6f);
        f.Prepare(true);
        f.state.Solver.StopOnFlows = 0;
        f.state.Solver.StopOnIterations = 1;
        f.state.Solver.MaxIterations = 10;
        f.state.Solver.WriteToFile = 1;
        f.state.Solver.OutputStep = c.outputStep;
        RecordingServices services;
        RunUntilStopped(f, services);
        EXPECT_EQ(f.state.Run.IterationCount, 10);
        EXPECT_EQ(services.EventsStartingWith("report"), c.reports) << c.outputStep;
    }
}

TEST(StopCriteria, BatchRunWithoutSetAreaEndsAtTheIterationLimit) {
    SolverFixture f(2, 1, 1, 0.1f, 1.0f, 1e6f);
    f.Prepare(true);
    // In batch mode with no sets, the run still ends at MaxIterations and writes one batch event.
    f.state.Flags.BatchMode = 1;
    f.state.Solver.MaxIterations = 7;
    RecordingServices services;
    RunUntilStopped(f, services, 50);
    EXPECT_TRUE(f.state.Run.StopCalculation);
    EXPECT_EQ(f.state.Run.IterationCount, 7);
    EXPECT_EQ(services.EventsStartingWith("batch").size(), 1u);
}

TEST(IterationStep, NonFiniteValuesEndTheRunWithAnError) {
    for (bool badTemperature : {true, false}) {
        SolverFixture f(2, 1, 1, 0.1f, 1.0f, 1e6f);
        f.Prepare(true);
        f.state.Solver.OptStep = 1;
        RecordingServices services;
        // An infinite temperature or a NaN heat-balance error must both throw, with
        // StopCalculation already set.
        if (badTemperature)
            f.state.Grid.CellTemp(1, 1, 1) = std::numeric_limits<double>::infinity();
        else
            services.heatBalanceErrors = {std::numeric_limits<float>::quiet_NaN()};
        platform::RecordingDiagnostics diagnostics;
        EXPECT_THROW(IterationStep(f.state, f.steps, services, diagnostics), SolverError);
        EXPECT_TRUE(f.state.Run.StopCalculation);
    }
}

// Each case works on the ratio error/prevError against SorNewDiff. In case one, 0.8/1.0 is below
// 0.9, so ω rises by OptDelta from 1.95 to 1.955 and the ratio becomes the new difference. Forced
// steps move by twice OptDelta (1.95 to 1.94) and turn downward. Clamping to 1.93 to 1.995 flips
// the direction and sets the difference to 1.5. A difference of 1.5 is treated as 1. A zero
// previous error leaves everything unchanged.
TEST(AdaptRelaxation, FollowsTheFallingErrorRatioWithinItsBounds) {
    struct Case {
        const char* name;
        float omega;
        std::uint8_t goingDown;
        float newDiff, prevError, error;
        float expectOmega;
        std::uint8_t expectDown;
        float expectNewDiff;
    } const cases[] = {
        {"rises while the ratio falls", 1.95f, 0, 0.9f, 1.0f, 0.8f, 1.955f, 0, 0.8f},
        {"turns down when it grows", 1.955f, 0, 0.7f, 1.0f, 0.75f, 1.95f, 1, 0.75f},
        {"keeps going down while it falls", 1.95f, 1, 0.75f, 1.0f, 0.7f, 1.945f, 1, 0.7f},
        {"turns up when it grows", 1.945f, 1, 0.7f, 1.0f, 0.72f, 1.95f, 0, 0.72f},
        {"forced step on a jump", 1.95f, 0, 0.72f, 1.0f, 0.3f, 1.94f, 1, 0.3f},
        {"forced step on a rise", 1.95f, 0, 0.5f, 1.0f, 0.8f, 1.94f, 1, 0.8f},
        {"clamped at the top", 1.993f, 0, 0.9f, 1.0f, 0.85f, 1.995f, 1, 1.5f},
        {"clamped at the bottom", 1.932f, 1, 0.72f, 1.0f, 0.3f, 1.93f, 0, 1.5f},
        {"stale difference starts from 1", 1.95f, 0, 1.5f, 1.0f, 0.9f, 1.955f, 0, 0.9f},
        {"no previous error", 1.95f, 0, 0.9f, 0.0f, 0.8f, 1.95f, 0, 0.9f},
    };
    for (const Case& c : cases) {
        State state;
        state.Solver.RelaxationCoeff = c.omega;
        // OptDelta is the step unit for every case in the table.
        state.Solver.OptDelta = 0.005f;
        state.Run.SorGoingDown = c.goingDown;
        state.Run.SorNewDiff = c.newDiff;
        state.Run.PrevHeatBalanceError = c.prevError;
        state.Run.HeatBalanceError = c.error;
        RunObserver observer;
        AdaptRelaxation(state, observer);
        EXPECT_FLOAT_EQ(state.Solver.RelaxationCoeff, c.expectOmega) << c.name;
        EXPECT_EQ(state.Run.SorGoingDown, c.expectDown) << c.name;
        EXPECT_FLOAT_EQ(state.Run.SorNewDiff, c.expectNewDiff) << c.name;
    }
}
