#pragma once
// The checks of the time function before a run: whether any boundary follows it, that only a
// transient run may use it, that a steady-state run does not refresh by simulated time, and
// for a step-wise function that the step list is valid and its first steps are read.

#include "core/State.h"
#include "core/solver/StepReader.h"
#include "platform/Diagnostics.h"

namespace fento {

// Sets TimeFunctionUsed. A steady-state run that uses the function fails (PreparationFailed
// and a warning box); a steady-state run refreshing by simulated time switches to CPU time
// (outside batch runs the update-interval window is shown with a warning). A transient run with
// a step-wise function validates the step list (null: no list, which does not validate) and
// reads its first one or two steps into the step-reading state; an invalid list fails the
// preparation (outside batch runs the steps window is shown with the warning).
void CheckFunctionUse(State& state, platform::Diagnostics& diagnostics, StepReader* steps);

}  // namespace fento
