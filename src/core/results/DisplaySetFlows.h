#pragma once
// The set flows for the solve window's labels and meter while a run goes on. The run evaluates
// its sets only now and then (a transient run after its first iteration, a steady run every few
// iterations); a refresh evaluates them at the present temperatures without changing the run:
// what the evaluation writes into the state is put back.

#include "core/State.h"

namespace fento {

struct SetFlowReading {
    float NetSetFlow = 0;        // W, through all sets
    float PositiveSetFlow = 0;   // W, the sum of the positive flows
    float HeatBalanceError = 0;  // fraction
};

// The flows at the present temperatures; without a grid, the values the run holds.
SetFlowReading ReadSetFlowsForDisplay(State& state);

}  // namespace fento
