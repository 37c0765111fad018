#include "core/solver/FunctionUse.h"

#include "core/model/FaceLists.h"

namespace fento {

namespace {

bool FunctionBoundaryPresent(State& state) {
    const CellArray<std::uint8_t>& kinds = state.Grid.CellKind;
    for (std::size_t n = 0; n < kinds.Count(); ++n)
        if (kinds[n] == CellFunctionBoundary) return true;
    for (FaceSide side : AllFaceSides) {
        FaceListRef list = FaceListOf(state.Grid, side);
        for (int e = 1; e <= list.Count; ++e)
            if (list.List[e].Kind == BCKindTimeFunction) return true;
    }
    return false;
}

void FailOnSteps(State& state, platform::Diagnostics& diagnostics, const StepReader* steps) {
    state.Run.PreparationFailed = 1;
    diagnostics.InfoLogLine("Invalid function steps.");
    // A batch job names the error and its line, which no steps window shows there.
    const std::string error = steps ? steps->ErrorText() : std::string();
    state.Run.PreparationFailure = "Invalid function steps." + (error.empty() ? "" : " " + error);
    // The person sees the list the warning is about; a batch run has no one to show it to.
    if (!state.Flags.BatchMode) diagnostics.ShowWindow("StepsForm");
    diagnostics.Notify(platform::MessageKind::Warning, "Invalid function steps.");
}

// Restarts the step reading and reads the first step, and the next one when there is one.
bool StartSteps(State& state, StepReader& steps) {
    StepReadingState& s = state.Run.Steps;
    s.StepCount = steps.StepCount();
    s.StepsStarted = 0;
    s.StepsEnded = 0;
    state.Problem.TimeFunction.Value = 0;
    s.StepIndex = 1;
    steps.RestartStepReading();
    if (!steps.ReadNextStep(s.FirstStepTime, s.FirstStepValue)) return false;
    s.CurrentStepTime = s.FirstStepTime;
    s.CurrentStepValue = s.FirstStepValue;
    if (s.StepCount >= 2 && !steps.ReadNextStep(s.NextStepTime, s.NextStepValue)) return false;
    return true;
}

}  // namespace

void CheckFunctionUse(State& state, platform::Diagnostics& diagnostics, StepReader* steps) {
    state.Run.TimeFunctionUsed = FunctionBoundaryPresent(state) ? 1 : 0;
    if (state.Run.TimeFunctionUsed) diagnostics.InfoLogLine("Function is used");
    const bool steady = state.Solver.AnalysisIsSteady != 0;

    if (steady && state.Run.TimeFunctionUsed) {
        state.Run.PreparationFailed = 1;
        state.Run.PreparationFailure =
            "Only transient simulations can be made for boundary conditions that depend on time "
            "(function). Please choose transient simulation or remove function.";
        diagnostics.Notify(platform::MessageKind::Warning, state.Run.PreparationFailure);
        return;
    }

    if (steady && state.Solver.ScreenUpdateMode == 2) {
        state.Solver.ScreenUpdateMode = 1;
        state.Flags.ProjectSaved = 0;  // a changed update mode is a change of the project
        // The interval window shows the mode the warning speaks of; a batch run asks no one.
        if (!state.Flags.BatchMode) {
            diagnostics.ShowWindow("ScreenUpdateForm");
            diagnostics.Notify(platform::MessageKind::Warning,
                               "Screen update cannot be of a transient type. \"CPU-time interval "
                               "in seconds\" will now be selected.");
        }
    }

    const int functionType = state.Problem.TimeFunction.FunctionType;
    if (steady || !state.Run.TimeFunctionUsed || (functionType != 2 && functionType != 3)) return;
    // A list that validated but cannot be read to its first steps is as invalid as one that
    // did not validate: the run would start from steps that were never read.
    if (steps == nullptr || !steps->ValidateSteps(diagnostics) || !StartSteps(state, *steps))
        FailOnSteps(state, diagnostics, steps);
}

}  // namespace fento
