#pragma once
// Resetting the stop state before a run start, and the problem settings of a new problem.

namespace fento {

struct State;

// Before every start, new or continued: NetSetFlow, StopCriterionHits and StopCalculation := 0.
void ResetIterationCounters(State& state);

// Puts the problem settings, run state, display settings, file names and boundary-condition
// type definitions back to their defaults. Except at program start (atStartup), the
// temperatures and face conductances of the grid in force are zeroed as well. The problem
// tables themselves (boxes, surfaces, sets) are left for their reader to refill.
void ResetProblem(State& state, bool atStartup);

}  // namespace fento
