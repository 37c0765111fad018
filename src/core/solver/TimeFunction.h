#pragma once
// The one time function of the problem at the present simulated time: a sine, or a step list
// read as step-wise constant or step-wise linear values. Times in seconds.

#include <optional>
#include <string>

#include "core/ProblemTables.h"

namespace fento {

class FunctionSteps;
struct State;

// f1 + f2·sin(2π·(t − t0)/tp), as a single. A period of 0 gives f1 (no division); runs with it
// are refused by TimeFunctionError.
float SineFunctionValue(float f1, float f2, double t0, double tp, double t);

// TimeFunction.Value at CurrentTime. For the step-wise types the steps come into force in turn;
// the reader reads the next step line when one has come into force and reports the first and
// the last step once per run. The step-reading state must have been set up by the run's
// preparation (first step read, StepIndex 1).
void EvaluateTimeFunction(State& state, FunctionSteps& steps);

// Why the time function cannot be evaluated in a run, or nothing: a sine with a period that is
// not positive.
std::optional<std::string> TimeFunctionError(const TTimeFunction& function);

}  // namespace fento
