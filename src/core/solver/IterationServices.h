#pragma once
// What an iteration needs beyond the grid and the settings: the windows' side of a run (pending
// events, shown values) and the run's results side (set flows, set report, output-file and
// batch-log lines). The run driver supplies them; tests script them.

#include <string>
#include <string_view>

#include "platform/Diagnostics.h"

namespace fento {

struct State;

// The windows' side of a run. Every method is empty by default.
class RunObserver {
public:
    virtual ~RunObserver() = default;
    // Lets pending window events run (only called while TurboMode is off). Handlers may change
    // RelaxationCoeff, StopCalculation and the update settings, never the model arrays.
    virtual void ProcessPendingEvents() {}
    // The relaxation coefficient changed (the solve window shows it).
    virtual void RelaxationChanged(float coefficient) { (void)coefficient; }
    // Progress text of the internal-flow criterion for the automatic-mesh window, e.g. "0.5%-".
    virtual void InternalFlowProgressText(std::string_view text) { (void)text; }
};

class IterationServices : public RunObserver {
public:
    // Evaluates the set flows without extreme positions: PrevHeatBalanceError :=
    // HeatBalanceError, then the set results, NetSetFlow, AbsSetFlowSum and HeatBalanceError.
    virtual void CalcSetFlows(State& state, platform::Diagnostics& diagnostics) = 0;
    // The set report: set results with extremes, written to the output file with "Write to file".
    virtual void WriteSetReport(State& state, platform::Diagnostics& diagnostics) = 0;
    // One line of the open output file.
    virtual void WriteOutputLine(State& state, std::string_view line) = 0;
    // One line of the batch log.
    virtual void WriteBatchLogLine(std::string_view line) = 0;
    // At the end of a batch run with BatchShowFlows: the sets window's text to the batch log.
    virtual void WriteBatchSetFlows(State& state) = 0;
};

}  // namespace fento
