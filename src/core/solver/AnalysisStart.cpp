#include "core/solver/AnalysisStart.h"

#include "core/model/CellModel.h"
#include "core/solver/FunctionSteps.h"
#include "core/solver/Iteration.h"
#include "core/model/Preparation.h"
#include "core/results/SetFlows.h"
#include "core/State.h"
#include "core/solver/TimeFunction.h"

namespace fento {

namespace {

// Checks of this start that the preparation does not make: a run that could never evaluate what
// it needs is refused with a message instead of dividing by zero.
bool RunIsEvaluable(State& state, platform::Diagnostics& diagnostics) {
    const bool steady = state.Solver.AnalysisIsSteady != 0;
    if (!steady && state.Run.TimeFunctionUsed) {
        if (const auto error = TimeFunctionError(state.Problem.TimeFunction)) {
            diagnostics.InfoLogLine("Invalid time function: " + *error);
            diagnostics.Notify(platform::MessageKind::Warning,
                               "Invalid time function: " + *error + ".");
            return false;
        }
    }
    if (steady && state.Solver.StopOnFlows && !state.Flags.BatchMode && !AnySetWithArea(state)) {
        // The heat balance is never evaluated, so the criterion never holds: the run goes on
        // until the person stops it, and is told so. A batch run ends at MaxIterations instead.
        diagnostics.MessageLine(NoSetForFlowCriterionText);
        diagnostics.ShowWindow("Debug");
    }
    return true;
}

}  // namespace

void StartAnalysis(State& state, platform::Diagnostics& diagnostics, FunctionSteps& steps) {
    RunState& run = state.Run;
    run.ReportsEnabled = 1;
    PrepareMeshAndConductances(state, diagnostics, &steps);
    if (run.PreparationFailed) return;
    CountCells(state, diagnostics, true);
    CheckSurfaceOverlaps(state, diagnostics);
    if (run.PreparationFailed) return;
    ComputeSetAreas(state, diagnostics);
    if (run.PreparationFailed) return;
    if (!RunIsEvaluable(state, diagnostics)) {
        run.PreparationFailed = 1;
        return;
    }
    const bool steady = state.Solver.AnalysisIsSteady != 0;
    diagnostics.InfoLogLine(steady ? "Steady-state analysis started" : "Transient analysis started");
    if (state.Solver.WriteToFile && state.Output.OutFile.IsOpen())
        state.Output.OutFile.WriteLine(steady ? "***  STEADY-STATE ANALYSIS   ***"
                                              : "***   TRANSIENT ANALYSIS   ***");
}

}  // namespace fento
