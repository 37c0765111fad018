#pragma once
// The calculation loop of the solve window: prepares the display of a run, iterates until
// StopCalculation is set and refreshes the display at the chosen interval, then ends the run.
// The window starts it with an explicit call once it is shown.
//
// Refresh rule: after the first iteration; then, in update mode 0, at every multiple of
// ScreenUpdateIterations of the total iteration count, in mode 2 when the simulated time
// reaches the next update time, and at the stop; a steady run also refreshes after its first
// iteration whatever the mode (FirstDisplayPending). Mode 1 refreshes from the window's timer.
// At most one refresh is made per iteration, and none after a stop that the person asked for.

#include <string>

#include "core/solver/IterationServices.h"
#include "core/State.h"
#include "platform/Diagnostics.h"

namespace fento {

class FunctionSteps;

// The solve window's side of the loop. Every method is empty by default.
class SolveWindowObserver {
public:
    virtual ~SolveWindowObserver() = default;
    // Labels and groups at the start of a run (kind, criterion, time step, cell count).
    virtual void ShowRunStart(const State& state) { (void)state; }
    // The time step shown changed ("dt=").
    virtual void ShowTimeStep(const State& state) { (void)state; }
    // The refresh timer of update mode 1; 0 switches it off.
    virtual void SetUpdateTimer(int milliseconds) { (void)milliseconds; }
    // Before the first iteration: the record header and first line, the windows that follow a
    // run get ready.
    virtual void RunStarting(State& state) { (void)state; }
    // A display refresh: labels, meters and the windows that follow a run.
    virtual void Refresh(State& state) { (void)state; }
    // The run has ended (stoppedByUser: the person pressed Stop).
    virtual void RunEnded(const State& state, bool stoppedByUser) { (void)state, (void)stoppedByUser; }
};

// A batch job's stop signal (reason: "Batch job stopped by SIGTERM." and the like): a running
// calculation stops after its present iteration, an automatic-mesh sequence between its levels,
// and no run starts after it.
void StopBySignal(State& state, const std::string& reason);

class SolveLoop {
public:
    SolveLoop(State& state, FunctionSteps& steps, IterationServices& services,
              platform::Diagnostics& diagnostics, SolveWindowObserver& window);

    // Runs the whole calculation and ends it with CalculationDone. However it ends, stopped or
    // by itself, the sets hold the flows and extreme surface temperatures of the field left.
    // An exception from the iteration ends the run as well and is passed on.
    void Run();

    // A display refresh (the loop's, and the mode-1 timer's). The refresh after the stop is the
    // final one: it clears CalculationRunning, so that the window comes back and the windows
    // that follow a run may take the focus.
    void UpdateDisplay();
    // The mode-1 timer: the loop refreshes once the present iteration has returned, when
    // iterations were made since the timer's last refresh. The timer fires while events run,
    // which may be inside a sweep or an evaluation: a display never refreshes there.
    void UpdateTimerTimer();

    // Ends the run: StopCalculation set, the timer off, InputChanged and CalculationRunning
    // cleared.
    void CalculationDone();

    // The person's Stop: the loop ends after the present iteration, with no further refresh.
    void RequestStop();

private:
    void PrepareDisplay();
    // After a stop: the set flows and their extreme temperatures of the field that is left.
    void EvaluateFieldLeft();

    State& state_;
    FunctionSteps& steps_;
    IterationServices& services_;
    platform::Diagnostics& diagnostics_;
    SolveWindowObserver& window_;
    int lastTimedUpdateIteration_ = 0;
    bool timedRefreshDue_ = false;
};

}  // namespace fento
