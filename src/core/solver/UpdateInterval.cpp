#include "core/solver/UpdateInterval.h"

#include <cmath>

#include "core/Helpers.h"

namespace fento {

std::string CheckSimIntervalText(const std::string& text) {
    if (!IsValidTimeStr(text)) return InvalidTimeStringText;
    if (!(TimeStrToSeconds(text) > 0)) return TimeNotPositiveText;
    return {};
}

double NextMultipleAfter(double currentTime, double interval) {
    double next = std::trunc(currentTime / interval) * interval;
    while (next <= currentTime) {
        const double later = next + interval;
        // At times far beyond the interval an addition no longer moves the value; the next
        // representable time then serves, so that the loop always ends.
        if (!(later > next)) return std::nextafter(currentTime, INFINITY);
        next = later;
    }
    return next;
}

bool UpdateModeAllowed(const State& state, int mode) {
    return !(mode == 2 && state.Flags.CalculationRunning && state.Solver.AnalysisIsSteady);
}

namespace {

void ShowTimeStep(const State& state, SolveWindowLink& solve) {
    solve.ShowTimeStep("dt=" + SecondsToTimeStr(state.Run.TimeStep));
}

void FitTimeStepToInterval(State& state, SolveWindowLink& solve,
                           platform::Diagnostics& diagnostics) {
    const double interval = state.Solver.ScreenUpdateSimInterval;
    state.Solver.NextUpdateTime = NextMultipleAfter(state.Run.CurrentTime, interval);
    // Compared with the stable step, not the present one: after an earlier fit the present
    // step is the old interval, and a longer new interval would otherwise restore a stable step
    // longer than the interval.
    if (interval < state.Run.StableTimeStep) {
        diagnostics.Notify(platform::MessageKind::Information,
                           "The simulation time interval ( " + SecondsToTimeStr(interval) +
                               " ) is less than the stable time-step ( " +
                               SecondsToTimeStr(state.Run.StableTimeStep) + " ). " +
                               "The time-step will be fitted to the simulation time interval "
                               "which will slow down the transient calculation. ");
        state.Run.TimeStep = static_cast<float>(interval);
    } else {
        state.Run.TimeStep = state.Run.StableTimeStep;
    }
    ShowTimeStep(state, solve);
}

}  // namespace

void ApplyUpdateInterval(State& state, const UpdateIntervalEntry& entry, SolveWindowLink& solve,
                         platform::Diagnostics& diagnostics) {
    state.Solver.ScreenUpdateIterations = entry.Iterations;
    state.Solver.ScreenUpdateCpuSeconds = entry.CpuSeconds;
    if (entry.SimInterval > 0) state.Solver.ScreenUpdateSimInterval = entry.SimInterval;
    if (!state.Flags.CalculationRunning) return;

    const int mode = state.Solver.ScreenUpdateMode;
    if (mode == 2) {
        FitTimeStepToInterval(state, solve, diagnostics);
    } else if (!state.Solver.AnalysisIsSteady && state.Run.TimeStep != state.Run.StableTimeStep) {
        // A time step fitted to an earlier simulated interval must not outlive that mode.
        state.Run.TimeStep = state.Run.StableTimeStep;
        ShowTimeStep(state, solve);
    }
    if (mode == 1)
        solve.StartUpdateTimer();
    else
        solve.StopUpdateTimer();
}

}  // namespace fento
