#include "core/solver/SolveLoop.h"

#include <cmath>
#include <limits>

#include "core/Helpers.h"
#include "core/SettingLimits.h"
#include "core/results/SetFlows.h"
#include "core/solver/Iteration.h"

namespace fento {

void StopBySignal(State& state, const std::string& reason) {
    if (state.Shell.StopSignalReason.empty()) state.Shell.StopSignalReason = reason;
    if (state.Flags.CalculationRunning && state.Run.StopCalculation) return;  // ended by itself
    state.Shell.StopRequested = 1;
    if (state.Flags.CalculationRunning) state.Run.StopCalculation = 1;
}

SolveLoop::SolveLoop(State& state, FunctionSteps& steps, IterationServices& services,
                     platform::Diagnostics& diagnostics, SolveWindowObserver& window)
    : state_(state), steps_(steps), services_(services), diagnostics_(diagnostics), window_(window) {}

void SolveLoop::PrepareDisplay() {
    SolverSettings& solver = state_.Solver;
    RunState& run = state_.Run;
    const bool steady = solver.AnalysisIsSteady;
    if (steady && solver.ScreenUpdateMode == 2) {
        // Simulated time does not pass in a steady run: refresh by iterations instead.
        solver.ScreenUpdateMode = 0;
        diagnostics_.InfoLogLine(
            "Update interval by simulated time does not apply to a steady-state run: the display "
            "is updated every " + std::to_string(solver.ScreenUpdateIterations) + " iterations.");
    }
    // The window shows the step of this run, not what is left of the last step of the one before.
    run.TimeStep = run.StableTimeStep;
    window_.ShowRunStart(state_);
    run.SetFlowsAvailable = 1;
    // An interval that is not positive would never move the next update time on.
    if (!(solver.ScreenUpdateSimInterval > 0)) solver.ScreenUpdateSimInterval = 1.0;
    if (solver.ScreenUpdateMode == 2 && solver.ScreenUpdateSimInterval < run.TimeStep) {
        const platform::Button answer = diagnostics_.MessageBox(
            platform::MessageKind::Confirmation,
            "The simulation time interval ( " + SecondsToTimeStr(solver.ScreenUpdateSimInterval) +
                " ) is less than the stable time-step ( " + SecondsToTimeStr(run.TimeStep) +
                " ). The time-step will be fitted to the simulation time interval which will slow "
                "down the transient calculation.",
            platform::ButtonOk, platform::ButtonOk);
        if (answer == platform::ButtonOk) {
            run.TimeStep = static_cast<float>(solver.ScreenUpdateSimInterval);
            window_.ShowTimeStep(state_);
        }
    }
    window_.SetUpdateTimer(solver.ScreenUpdateMode == 1 ? UpdateTimerMilliseconds(solver.ScreenUpdateCpuSeconds) : 0);
    if (solver.ScreenUpdateMode == 2) {
        const double interval = solver.ScreenUpdateSimInterval;
        solver.NextUpdateTime = std::trunc(run.CurrentTime / interval) * interval;
        while (solver.NextUpdateTime <= run.CurrentTime) solver.NextUpdateTime += interval;
    }
    window_.RunStarting(state_);
    run.SetFlowInterval = solver.StopOnFlows ? 5 : 200;
}

void SolveLoop::Run() {
    RunState& run = state_.Run;
    SolverSettings& solver = state_.Solver;
    state_.Shell.StopRequested = 0;
    state_.Flags.CalculationRunning = 1;
    run.StopCalculation = 0;
    // A signal that came while the run was being started ends it at once.
    if (!state_.Shell.StopSignalReason.empty()) RequestStop();
    lastTimedUpdateIteration_ = 0;
    timedRefreshDue_ = false;
    try {
        PrepareDisplay();
        const bool steady = solver.AnalysisIsSteady;
        bool firstIteration = true;
        do {
            services_.ProcessPendingEvents();
            // A steady run may make several sweeps in one step, up to the next iteration whose
            // display is due (the first shows the start at once).
            int upTo = 1;
            const int every = solver.ScreenUpdateIterations > 0 ? solver.ScreenUpdateIterations : 1;
            if (steady && !firstIteration && !state_.Shell.FirstDisplayPending)
                upTo = solver.ScreenUpdateMode == 0 ? every - run.IterationCount % every : std::numeric_limits<int>::max();
            IterationStep(state_, steps_, services_, diagnostics_, upTo);
            bool refreshed = false;
            if (firstIteration) {
                firstIteration = false;
                services_.CalcSetFlows(state_, diagnostics_);
                UpdateDisplay();
                refreshed = true;
            }
            if (timedRefreshDue_) {
                // The timer's refresh, held back until the iteration (and any evaluation in
                // it) has returned.
                timedRefreshDue_ = false;
                if (!refreshed && run.IterationCount > lastTimedUpdateIteration_ && !state_.Shell.StopRequested) {
                    UpdateDisplay();
                    refreshed = true;
                }
                lastTimedUpdateIteration_ = run.IterationCount;
            }
            const bool due = (state_.Shell.FirstDisplayPending && steady) ||
                             (solver.ScreenUpdateMode == 0 && run.IterationCount % every == 0) ||
                             (solver.ScreenUpdateMode == 2 && run.CurrentTime >= solver.NextUpdateTime) ||
                             run.StopCalculation;
            if (due && !state_.Shell.StopRequested) {
                state_.Flags.InputChanged = 0;
                if (!refreshed) UpdateDisplay();
                if (solver.ScreenUpdateMode == 2 && run.CurrentTime >= solver.NextUpdateTime)
                    solver.NextUpdateTime = run.CurrentTime + solver.ScreenUpdateSimInterval;
            }
        } while (!run.StopCalculation);
        if (state_.Shell.StopRequested) EvaluateFieldLeft();
    } catch (...) {
        run.StopCalculation = 1;
        state_.Shell.StopRequested = 1;
        CalculationDone();
        throw;
    }
    CalculationDone();
}

void SolveLoop::EvaluateFieldLeft() {
    // A run that ends by itself has just evaluated its sets with their extremes for its final
    // report. A stopped run evaluated them last at the first iteration of its start (a
    // transient run) or some iterations ago (a steady one), and without extremes: the sets
    // window and the report would show the flows of that moment beside temperatures of none.
    // This evaluation is for reading only: the run's own sums go on as they were.
    RunState& run = state_.Run;
    const float accumulated = run.AccumulatedFlow;
    const float previousError = run.PrevHeatBalanceError;
    CalcSetFlows(state_, diagnostics_, true);
    run.AccumulatedFlow = accumulated;
    run.PrevHeatBalanceError = previousError;
}

void SolveLoop::UpdateDisplay() {
    if (state_.Run.StopCalculation) state_.Flags.CalculationRunning = 0;
    state_.Shell.FirstDisplayPending = 0;
    window_.Refresh(state_);
}

void SolveLoop::UpdateTimerTimer() { timedRefreshDue_ = true; }

void SolveLoop::CalculationDone() {
    state_.Run.StopCalculation = 1;
    window_.SetUpdateTimer(0);
    state_.Flags.InputChanged = 0;
    state_.Flags.CalculationRunning = 0;
    window_.RunEnded(state_, state_.Shell.StopRequested != 0);
}

void SolveLoop::RequestStop() {
    if (!state_.Run.StopCalculation) state_.Shell.StopRequested = 1;
    state_.Run.StopCalculation = 1;
}

}  // namespace fento
