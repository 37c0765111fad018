#pragma once
// One sweep of successive over-relaxation over all cells of the steady-state model, in place
// (Gauss–Seidel order: i, then j, then k innermost). With CellCap = StableTimeStep·ΣK and
// TimeStep = StableTimeStep, a material cell moves by T := T + ω·r/ΣK, where r is its net heat
// flow (W) and ΣK the sum of its six face conductances (W/K).

#include "core/solver/IterationServices.h"

namespace fento {

struct State;
struct TemperatureWatch;

// The sweep. Reads CellFlow as left by the face lists and leaves the residual r of every
// material cell in it. Sets SumInternalFlow (Σ|r|: in double, along each row, then
// the rows of a plane, then the planes), PrevSumInternalFlow,
// MaxRelTempChange (largest |ΔT| over the temperature range of the previous sweep), MinCellTemp,
// MaxCellTemp and, with the internal-flow criterion, InternalFlowSumChange.
// Returns false when a temperature is no longer a finite number.
bool SorSweep(State& state, RunObserver& observer);

// The run values a sweep sets from its Σ|r| and its temperature watch (all but
// PrevSumInternalFlow, which is set before the sweep).
void FinishSorSweep(State& state, RunObserver& observer, double sumAbs, const TemperatureWatch& watch);

}  // namespace fento
