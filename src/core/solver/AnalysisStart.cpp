#include "core/solver/AnalysisStart.h"

#include <optional>
#include <string>

#include "core/Helpers.h"
#include "core/SettingLimits.h"

#include "core/model/CellModel.h"
#include "core/solver/FunctionSteps.h"
#include "core/solver/Iteration.h"
#include "core/model/Preparation.h"
#include "core/results/SetFlows.h"
#include "core/State.h"
#include "core/solver/TimeFunction.h"

namespace fento {

namespace {

// A transient run that would need more time steps than a temperature-field file can count (a
// field whose stored time lies far before the stop time) would not end in any useful time: it
// is refused. The step count is formed in double, so that it cannot overflow.
std::optional<std::string> TooManyTimeSteps(const State& state) {
    const double step = state.Run.StableTimeStep;
    const double steps = (state.Solver.StopTime - state.Run.CurrentTime) / step;
    if (!(step > 0) || steps + state.Run.IterationCount <= MaxFileIterationCount) return std::nullopt;
    return "The run from " + FormatValue(state.Run.CurrentTime, true) + " s to " +
           FormatValue(state.Solver.StopTime, true) + " s would take more than " +
           FormatValue(MaxFileIterationCount, true) + " time steps of " + FormatValue(step, true) +
           " s. The calculation was not started.";
}

// Checks of this start that the preparation does not make: a run that could never evaluate what
// it needs is refused with a message instead of dividing by zero.
bool RunIsEvaluable(State& state, platform::Diagnostics& diagnostics) {
    const bool steady = state.Solver.AnalysisIsSteady != 0;
    if (!steady && state.Run.TimeFunctionUsed) {
        if (const auto error = TimeFunctionError(state.Problem.TimeFunction)) {
            diagnostics.InfoLogLine("Invalid time function: " + *error);
            state.Run.PreparationFailure = "Invalid time function: " + *error + ".";
            diagnostics.Notify(platform::MessageKind::Warning, state.Run.PreparationFailure);
            return false;
        }
    }
    if (!steady) {
        if (const auto tooMany = TooManyTimeSteps(state)) {
            state.Run.PreparationFailure = *tooMany;
            diagnostics.Notify(platform::MessageKind::Error, *tooMany);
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
