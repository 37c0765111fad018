#pragma once
// Cell heat capacities (J/K) and face conductances of the finite-difference model. CondX[i][j][k]
// belongs to the face between (i, j, k) and (i+1, j, k) (CondY, CondZ alike). During the
// preparation they hold face resistances per unit area R (m²·K/W), the two cell halves
// w/(2λ) plus any surface or plane resistance; ResistancesToConductances turns them into A/R
// (W/K).

#include "core/State.h"
#include "platform/Diagnostics.h"

namespace fento {

// CellCap := volumetric capacity of the owning box × cell volume (0 for a cell no box owns);
// face resistances from the conductivities of the two cells (1e15 for a cell that is not
// material, so that its half adds about nothing).
void ComputeFaceResistances(State& state);

// Adds the resistance of every resistance plane to the one face layer on its plane.
void ApplyResistancePlanes(State& state);

// Face resistance per unit area → conductance A/R (W/K); faces of zero area get 0.
void ResistancesToConductances(State& state);

// ΣK of a cell: the conductances of its six faces (W/K), at least 1e-20.
double CellConductanceSum(const NumericalGrid& grid, int i, int j, int k);

// StableTimeStep := the smallest |CellCap · 0.999001 / ΣK| over the material cells (s), with
// an info-log line naming the first cell that reached it.
void ComputeStableTimeStep(State& state, platform::Diagnostics& diagnostics);

// Steady-state runs: CellCap := StableTimeStep · ΣK for every material cell, so that an
// explicit step of StableTimeStep becomes the relaxation update r/ΣK.
void SetSteadyPseudoCapacity(State& state);

}  // namespace fento
