#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../SolverFixture.h"
#include "core/solver/CellFlows.h"
#include "core/solver/Iteration.h"
#include "core/solver/SteadySweep.h"

using namespace fento;
using fento::testing::RecordingServices;
using fento::testing::SolverFixture;

namespace {

// A bar of four cells at 0 °C between a 0 °C and a 1 °C temperature boundary, prepared for a
// steady run; with `settled` the cells already hold the linear profile, so that a sweep moves
// (next to) nothing.
SolverFixture Bar(bool settled) {
    SolverFixture f(4, 1, 1, 0.1f, 1.0f, 1e6f);
    f.Ghost(0, 1, 1, CellTempBoundary, 0.0);
    f.Ghost(5, 1, 1, CellTempBoundary, 1.0);
    if (settled)
        for (int i = 1; i <= 4; ++i) f.state.Grid.CellTemp(i, 1, 1) = (i - 0.5) / 4;
    f.Prepare(true);
    f.state.Solver.StopOnFlows = 0;
    f.state.Solver.StopOnInternalFlowSum = 1;
    f.state.Solver.OptimizeRelaxation = 0;
    f.state.Solver.WriteToFile = 1;
    f.state.Solver.OutputStep = 0;
    f.state.Run.SetFlowInterval = 1000;
    return f;
}

}  // namespace

TEST(InternalFlowSumChange, IsTheChangeOfTheSumOverTheAbsoluteSetFlowSum) {
    SolverFixture f = Bar(false);
    RecordingServices services;
    f.state.Run.AbsSetFlowSum = 0.004f;
    ClearCellFlows(f.state, services);
    SorSweep(f.state, services);
    const float first = f.state.Run.SumInternalFlow;
    EXPECT_GT(first, 0);
    ClearCellFlows(f.state, services);
    SorSweep(f.state, services);
    const RunState& run = f.state.Run;
    EXPECT_EQ(run.PrevSumInternalFlow, first);
    EXPECT_FLOAT_EQ(run.InternalFlowSumChange, std::fabs((run.SumInternalFlow - first) / 0.004f));

    // Without a set flow to measure the change by, it counts as 100 (never small).
    f.state.Run.AbsSetFlowSum = 0;
    SorSweep(f.state, services);
    EXPECT_EQ(f.state.Run.InternalFlowSumChange, 100.0f);

    // Other criteria leave it alone.
    f.state.Solver.StopOnInternalFlowSum = 0;
    f.state.Run.InternalFlowSumChange = -1;
    SorSweep(f.state, services);
    EXPECT_EQ(f.state.Run.InternalFlowSumChange, -1.0f);
}

TEST(StopCriteria, InternalFlowSumStopsOnASettledSumOrASmallSum) {
    struct Case {
        const char* what;
        bool settled;
        float absSetFlowSum, criterion;
        int iterations;                    // when the run stops; 0: still running after 40
        std::vector<std::string> qnorm;    // first and last "(Qnorm)" output lines
    } const cases[] = {
        // Rule 1: no change from sweep to sweep; it decides before rule 2 and writes no line.
        {"sum unchanged", true, 1.0f, 1e-9f, 30, {}},
        // Rule 2: the sum is within the criterion (taken without its sign), with an output line
        // per hit that counts the hits before it.
        {"sum small, no set flow", true, 0.0f, 1e-3f, 30,
         {"Stop criterion fulfilled (Qnorm) :0 (30)", "Stop criterion fulfilled (Qnorm) :29 (30)"}},
        {"negative criterion", false, 0.0f, -1e9f, 30,
         {"Stop criterion fulfilled (Qnorm) :0 (30)", "Stop criterion fulfilled (Qnorm) :29 (30)"}},
        // Neither: the sum moves and stays above the criterion.
        {"sum large and moving", false, 0.0f, 1e-12f, 0, {}},
    };
    for (const Case& c : cases) {
        SolverFixture f = Bar(c.settled);
        f.state.Run.AbsSetFlowSum = c.absSetFlowSum;
        f.state.Solver.InternalFlowSumCriterion = c.criterion;
        RecordingServices services;
        platform::RecordingDiagnostics diagnostics;
        for (int n = 0; n < 40 && !f.state.Run.StopCalculation; ++n)
            IterationStep(f.state, f.steps, services, diagnostics);
        EXPECT_EQ(f.state.Run.StopCalculation ? f.state.Run.IterationCount : 0, c.iterations) << c.what;
        const std::vector<std::string> lines = services.EventsStartingWith("Stop criterion");
        EXPECT_EQ(lines.size(), c.qnorm.empty() ? 0u : 30u) << c.what;
        if (!c.qnorm.empty() && lines.size() == 30u) {
            EXPECT_EQ(lines.front(), c.qnorm[0]) << c.what;
            EXPECT_EQ(lines.back(), c.qnorm[1]) << c.what;
        }
    }
}

TEST(StopCriteria, TemperatureChangeHitsWriteTheRLine) {
    struct Case {
        float criterion;
        bool written;  // "Write to file"
        std::size_t lines;
        bool stops;
    } const cases[] = {{1.0f, true, 30, true}, {1.0f, false, 0, true}, {1e-12f, true, 0, false}};
    for (const Case& c : cases) {
        SolverFixture f = Bar(false);
        f.state.Solver.StopOnInternalFlowSum = 0;
        f.state.Solver.StopOnTemps = 1;
        f.state.Solver.TempCriterion = c.criterion;
        f.state.Solver.WriteToFile = c.written;
        RecordingServices services;
        platform::RecordingDiagnostics diagnostics;
        for (int n = 0; n < 40 && !f.state.Run.StopCalculation; ++n)
            IterationStep(f.state, f.steps, services, diagnostics);
        EXPECT_EQ(f.state.Run.StopCalculation != 0, c.stops) << c.criterion;
        const std::vector<std::string> lines = services.EventsStartingWith("Stop criterion");
        ASSERT_EQ(lines.size(), c.lines) << c.criterion;
        if (c.lines) {
            EXPECT_EQ(lines.front(), "Stop criterion fulfilled (R) :0 (30)");
            EXPECT_EQ(lines.back(), "Stop criterion fulfilled (R) :29 (30)");
        }
    }
}
