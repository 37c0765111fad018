#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../ModelBuilder.h"
#include "core/solver/AnalysisStart.h"
#include "core/solver/FunctionSteps.h"
#include "core/solver/Iteration.h"
#include "core/solver/ModelIterationServices.h"
#include "core/solver/ProblemReset.h"
#include "core/State.h"
#include "../BatchLogs.h"

using namespace fento;
using namespace fento::test;

namespace {

// A bar along x of `cells` cells over `length` metres with a 0.1 m × 0.1 m section, λ = 1 W/(m·K),
// ρc = 1e6 J/(m³·K), start 0 °C; its end x = 0 held at `left` °C, the end x = length at
// `right` °C (or adiabatic when right is NaN). Each end surface is a set.
struct BarProblem {
    State state;
    FunctionSteps steps{state.Problem.FunctionStepLines, state.Run.Steps};
    platform::RecordingDiagnostics diagnostics;
    RecordingBatchLog batchLog;
    ModelIterationServices services{batchLog, nullptr};

    BarProblem(int cells, float length, bool steady, double left, double right) {
        SetAxis(state, 1, {{cells, length}});
        SetAxis(state, 2, {{1, 0.1f}});
        SetAxis(state, 3, {{1, 0.1f}});
        AddBox(state, 0, 0, 0, 1, 1, 1, 1.0f, 1e6f, 0.0f);
        SetType(state, 1, BCKindHeatFlow, 0);
        SetType(state, 2, BCKindTemperature, static_cast<float>(left));
        AddSurface(state, 0, 0, 0, 0, 1, 1, 2);
        AddSet(1);
        if (!std::isnan(right)) {
            SetType(state, 3, BCKindTemperature, static_cast<float>(right));
            AddSurface(state, 1, 0, 0, 1, 1, 1, 3);
            AddSet(2);
        }
        state.Solver.AnalysisIsSteady = steady;
        state.Flags.TurboMode = 1;
    }

    void AddSet(int surface) {
        TSetRecord& set = state.Problem.Sets[++state.Problem.SetCount];
        set.Surfaces[1] = surface;
        set.SurfaceCount = 1;
    }

    // A run as the run driver and the solve window make it.
    bool Run(int maxIterations = 200000) {
        ResetIterationCounters(state);
        StartAnalysis(state, diagnostics, steps);
        if (state.Run.PreparationFailed) return false;
        state.Run.SorNewDiff = 1;
        state.Run.HeatBalanceError = 1;
        state.Run.SorGoingDown = 0;
        state.Run.TimeStep = state.Run.StableTimeStep;
        state.Run.SetFlowInterval = state.Solver.StopOnFlows ? 5 : 200;
        for (int n = 0; n < maxIterations && !state.Run.StopCalculation; ++n)
            IterationStep(state, steps, services, diagnostics);
        return state.Run.StopCalculation != 0;
    }
};

}  // namespace

TEST(AnalysisRun, SteadyBarReachesTheLinearProfileWithEqualAndOppositeFlows) {
    BarProblem bar(10, 1.0f, true, 0.0, 1.0);
    bar.state.Solver.FlowCriterion = 1e-6f;
    ASSERT_TRUE(bar.Run());
    const NumericalGrid& g = bar.state.Grid;
    for (int i = 1; i <= 10; ++i) EXPECT_NEAR(g.CellTemp(i, 1, 1), (i - 0.5) / 10, 1e-4) << i;
    // λ·A·ΔT/L = 1 · 0.01 · 1 / 1 W leaves through x = 0 and enters through x = 1 m.
    EXPECT_NEAR(bar.state.Problem.Sets[1].Q, -0.01, 1e-6);
    EXPECT_NEAR(bar.state.Problem.Sets[2].Q, 0.01, 1e-6);
    EXPECT_LE(bar.state.Run.HeatBalanceError, 1e-6f);
}

TEST(AnalysisRun, TransientSlabFollowsErfcAfterAStepAtItsFace) {
    // 100 cells of 5 mm; the far end is adiabatic and stays undisturbed for 2000 s.
    BarProblem slab(100, 0.5f, false, 1.0, std::nan(""));
    slab.state.Solver.StopTime = 2000;
    ASSERT_TRUE(slab.Run());
    EXPECT_EQ(slab.state.Run.CurrentTime, 2000);
    const double diffusionLength = 2 * std::sqrt(1e-6 * 2000);
    for (int i = 1; i <= 100; ++i) {
        const double x = (i - 0.5) * 0.005;
        EXPECT_NEAR(slab.state.Grid.CellTemp(i, 1, 1), std::erfc(x / diffusionLength), 3e-3) << i;
    }
}

TEST(StartAnalysis, StopsAtTheFirstFailureWithoutABanner) {
    struct Case {
        const char* name;
        void (*spoil)(State&);
        const char* message;  // start of the warning
        const char* reason;   // start of the reason a batch job gives
    } const cases[] = {
        {"sine without a period",
         [](State& s) {
             s.Solver.AnalysisIsSteady = 0;
             SetType(s, 2, BCKindTimeFunction, 0);
             s.Problem.TimeFunction.FunctionType = 1;
             s.Problem.TimeFunction.Tp = 0;
         },
         "Invalid time function: tp must be greater than zero",
         "Invalid time function: tp must be greater than zero"},
        {"step list empty",
         [](State& s) {
             s.Solver.AnalysisIsSteady = 0;
             SetType(s, 2, BCKindTimeFunction, 0);
             s.Problem.TimeFunction.FunctionType = 2;
         },
         "Invalid function steps.", "Invalid function steps. At least one step must be given"},
        {"step back in time",
         [](State& s) {
             s.Solver.AnalysisIsSteady = 0;
             SetType(s, 2, BCKindTimeFunction, 0);
             s.Problem.TimeFunction.FunctionType = 2;
             s.Problem.FunctionStepLines = {"0 1", "; a comment", "100 2", "50 3"};
         },
         "Invalid function steps.",
         "Invalid function steps. Time should be greater than previous step time (line 4)"},
        // From a field stored at -1E14 s the run to 4 h would take some 1E12 steps.
        {"start far before the stop time",
         [](State& s) {
             s.Solver.AnalysisIsSteady = 0;
             s.Run.CurrentTime = -1e14;
             s.Solver.StopTime = 14400;
         },
         "The run from -1E014 s to 14400 s would take more than 1E009 time steps of",
         "The run from -1E014 s"},
    };
    for (const Case& c : cases) {
        BarProblem bar(4, 0.4f, true, 0.0, 1.0);
        c.spoil(bar.state);
        const auto path = std::filesystem::temp_directory_path() / "fento_start_analysis.OUT";
        bar.state.Solver.WriteToFile = 1;
        ASSERT_TRUE(bar.state.Output.OutFile.Open(path, false));
        EXPECT_FALSE(bar.Run()) << c.name;
        EXPECT_TRUE(bar.state.Run.PreparationFailed) << c.name;
        ASSERT_FALSE(bar.diagnostics.Boxes.empty()) << c.name;
        EXPECT_EQ(bar.diagnostics.Boxes.back().Text.rfind(c.message, 0), 0u)
            << c.name << ": " << bar.diagnostics.Boxes.back().Text;
        EXPECT_EQ(bar.state.Run.PreparationFailure.rfind(c.reason, 0), 0u)
            << c.name << ": " << bar.state.Run.PreparationFailure;
        ASSERT_TRUE(bar.state.Output.OutFile.Close());
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "") << c.name;
        std::filesystem::remove(path);
    }
}

TEST(StartAnalysis, WritesTheBannerOfTheRunKind) {
    for (bool steady : {true, false}) {
        BarProblem bar(4, 0.4f, steady, 0.0, 1.0);
        const auto path = std::filesystem::temp_directory_path() / "fento_start_banner.OUT";
        bar.state.Solver.WriteToFile = 1;
        ASSERT_TRUE(bar.state.Output.OutFile.Open(path, false));
        StartAnalysis(bar.state, bar.diagnostics, bar.steps);
        ASSERT_FALSE(bar.state.Run.PreparationFailed);
        ASSERT_TRUE(bar.state.Output.OutFile.Close());
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
                  steady ? "***  STEADY-STATE ANALYSIS   ***\r\n" : "***   TRANSIENT ANALYSIS   ***\r\n");
        EXPECT_EQ(bar.diagnostics.InfoLogLines.back(),
                  steady ? "Steady-state analysis started" : "Transient analysis started");
        std::filesystem::remove(path);
    }
}

TEST(StartAnalysis, HeatFlowCriterionWithoutASetWarnsAndRunsOnOrStopsABatchRunAtTheLimit) {
    for (const bool batch : {false, true}) {
        const char* name = batch ? "batch" : "interactive";
        BarProblem bar(4, 0.4f, true, 0.0, 1.0);
        bar.state.Problem.SetCount = 0;
        bar.state.Solver.StopOnFlows = 1;
        bar.state.Solver.MaxIterations = 20;
        bar.state.Flags.BatchMode = batch;
        EXPECT_EQ(bar.Run(60), batch) << name;
        EXPECT_FALSE(bar.state.Run.PreparationFailed) << name;
        EXPECT_TRUE(bar.diagnostics.Boxes.empty()) << name;
        const std::vector<std::string> warned =
            batch ? std::vector<std::string>{} : std::vector<std::string>{NoSetForFlowCriterionText};
        EXPECT_EQ(bar.diagnostics.MessageLines, warned) << name;
        EXPECT_EQ(bar.diagnostics.ShownWindows,
                  batch ? std::vector<std::string>{} : std::vector<std::string>{"Debug"}) << name;
        EXPECT_EQ(bar.state.Run.IterationCount, batch ? 20 : 60) << name;
        EXPECT_EQ(!bar.batchLog.Lines.empty() &&
                      bar.batchLog.Lines.back().starts_with("Heat-flow stop criterion cannot be evaluated"),
                  batch) << name;
    }
}

// Two surfaces on the same face count its flow twice: the heat balance never closes, so the
// heat-flow criterion is never met. The person is warned and stops the run; a batch run ends at
// the iteration limit and says why.
TEST(StartAnalysis, OverlappingSurfacesWithTheHeatFlowCriterionStopABatchRunAtTheLimit) {
    for (const bool batch : {false, true}) {
        const char* name = batch ? "batch" : "interactive";
        BarProblem bar(4, 0.4f, true, 0.0, 1.0);
        AddSurface(bar.state, 0, 0, 0, 0, 1, 1, 2);  // the left end once more, as surface 3
        bar.AddSet(3);
        bar.state.Solver.StopOnFlows = 1;
        bar.state.Solver.FlowCriterion = 1e-3f;
        bar.state.Solver.MaxIterations = 20;
        bar.state.Flags.BatchMode = batch;
        EXPECT_EQ(bar.Run(200), batch) << name;
        EXPECT_EQ(bar.diagnostics.MessageLines.back(), "  => Not able to calculate stop criterion for heat flow... ")
            << name;
        EXPECT_EQ(bar.state.Run.IterationCount, batch ? 20 : 200) << name;
        const std::string last = bar.batchLog.Lines.empty() ? "" : bar.batchLog.Lines.back();
        EXPECT_EQ(last, batch ? "Heat-flow stop criterion cannot be evaluated (boundary surfaces overlap): "
                                "stopped after 20 iterations."
                              : "")
            << name;
    }
}

// A criterion that the run can never meet: the person presses Stop; a batch job has nobody to
// do so and ends at the iteration limit, saying why. A heat-flow criterion with one set only
// (its flow is never balanced by another), a temperature or internal-flow criterion that has
// not come down by the limit.
TEST(AnalysisRun, ABatchRunWhoseCriterionIsNotMetEndsAtTheIterationLimit) {
    struct Case {
        const char* name;
        void (*choose)(State&);
    } const cases[] = {
        {"heat flow, one set",
         [](State& s) {
             s.Problem.SetCount = 1;
             s.Solver.StopOnFlows = 1;
         }},
        {"temperature change",
         [](State& s) {
             s.Solver.StopOnTemps = 1;
             s.Solver.TempCriterion = 1e-6f;
         }},
        {"internal flow sum",
         [](State& s) {
             s.Solver.StopOnInternalFlowSum = 1;
             s.Solver.InternalFlowSumCriterion = 0;
         }},
    };
    for (const Case& c : cases)
        for (const bool batch : {false, true}) {
            const std::string name = std::string(c.name) + (batch ? ", batch" : ", interactive");
            BarProblem bar(40, 0.4f, true, 0.0, 1.0);
            bar.state.Solver.StopOnFlows = bar.state.Solver.StopOnTemps = 0;
            bar.state.Solver.StopOnIterations = bar.state.Solver.StopOnInternalFlowSum = 0;
            bar.state.Solver.OptimizeRelaxation = 0;
            c.choose(bar.state);
            bar.state.Solver.MaxIterations = 20;
            bar.state.Flags.BatchMode = batch;
            EXPECT_EQ(bar.Run(100), batch) << name;
            EXPECT_EQ(bar.state.Run.IterationCount, batch ? 20 : 100) << name;
            const std::string last = bar.batchLog.Lines.empty() ? "" : bar.batchLog.Lines.back();
            EXPECT_EQ(last, batch ? "Stop criterion not met within the iteration limit (20): "
                                    "stopped after 20 iterations."
                                  : "")
                << name;
        }
}

// Flows that overflow the single-precision range (a start field near its limit) are no
// results: the run fails, as one whose temperatures are no numbers does, instead of reporting
// "-INF" as the flows of a run that ended well.
TEST(AnalysisRun, ATransientRunWhoseFlowsOverflowFails) {
    BarProblem bar(40, 0.4f, false, 0.0, 1.0);
    bar.state.Solver.StopTime = 10;
    ResetIterationCounters(bar.state);
    StartAnalysis(bar.state, bar.diagnostics, bar.steps);
    ASSERT_FALSE(bar.state.Run.PreparationFailed);
    for (int i = 1; i <= 40; ++i) bar.state.Grid.CellTemp(i, 1, 1) = 3.4e38;
    bar.state.Run.TimeStep = bar.state.Run.StableTimeStep;
    try {
        for (int n = 0; n < 1000 && !bar.state.Run.StopCalculation; ++n)
            IterationStep(bar.state, bar.steps, bar.services, bar.diagnostics);
        ADD_FAILURE() << "the run ended at " << bar.state.Run.CurrentTime << " s with a net flow of "
                      << bar.state.Run.NetSetFlow << " W";
    } catch (const SolverError& error) {
        EXPECT_NE(std::string(error.what()).find("no longer a finite number"), std::string::npos)
            << error.what();
    }
}
