#pragma once
// The start of a new run: the model is prepared for the problem in force and the output file
// gets the run's banner.

#include "platform/Diagnostics.h"

namespace fento {

class FunctionSteps;
struct State;

// ReportsEnabled := 1; the full preparation (with the run's step list); the cell count in the
// info log; the surface-overlap check and the set areas; then the run checks of this start (a
// sine without a positive period in a transient run that uses the function; a heat-flow stop
// criterion without a set of positive area outside batch runs) and the banner. Stops at the first
// step that sets PreparationFailed, which the caller tests; the output file then gets no banner.
void StartAnalysis(State& state, platform::Diagnostics& diagnostics, FunctionSteps& steps);

}  // namespace fento
