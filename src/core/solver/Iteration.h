#pragma once
// One iteration of a prepared model: a sweep of successive over-relaxation in a steady run, an
// explicit time step in a transient run, with the time function, the set-flow evaluations, the
// relaxation adjustment, the set reports and the stop tests. The solve window calls it until
// StopCalculation is set.

#include <stdexcept>
#include <string>

#include "core/solver/IterationServices.h"

namespace fento {

class FunctionSteps;
struct State;

// Consecutive iterations in which a steady-state criterion must hold before the run stops.
inline constexpr int StopCriterionHitsNeeded = 30;

// A run that cannot go on: temperatures or the heat-balance error are no longer finite numbers.
// StopCalculation is set before it is thrown; the run's error handler shows the message.
class SolverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The iteration. steps is the run's step list (read when a step-wise time function is used).
// With upTo > 1 it may make up to that many iterations of a steady run in one call, where their
// sweeps can run back to back: the results are those of as many calls, but the iterations
// between report, evaluate no set flows, adjust no relaxation, process no events and cannot end
// the run, so that a call ends where any of these happens.
void IterationStep(State& state, FunctionSteps& steps, IterationServices& services,
                   platform::Diagnostics& diagnostics, int upTo = 1);

// True when some set has an area, so that the heat-balance error can be evaluated.
bool AnySetWithArea(const State& state);

}  // namespace fento
