#pragma once
// The start of a new run: the model is prepared for the problem in force and the output file
// gets the run's banner.

#include "platform/Diagnostics.h"

namespace fento {

class FunctionSteps;
struct State;

// The message-window line of a steady run with the heat-flow stop criterion and no set of
// positive area (outside batch runs; the message window is shown).
inline constexpr const char* NoSetForFlowCriterionText =
    "WARNING: the stop criterion for boundary heat flows has no set of boundary-condition "
    "surfaces with an area to evaluate. The calculation goes on until it is stopped.";

// ReportsEnabled := 1; the full preparation (with the run's step list); the cell count in the
// info log; the surface-overlap check and the set areas; then the run checks of this start (a
// sine without a positive period in a transient run that uses the function fails; a heat-flow
// stop criterion without a set of positive area is warned of outside batch runs) and the banner.
// Stops at the first step that sets PreparationFailed, which the caller tests; the output file
// then gets no banner.
void StartAnalysis(State& state, platform::Diagnostics& diagnostics, FunctionSteps& steps);

}  // namespace fento
