#pragma once
// One explicit time step of the transient model: the face flows from the temperatures before
// the step, then T := T + Δt/C·(flow + heat sources) for every material cell (C in J/K, flows W).

#include "core/solver/IterationServices.h"

namespace fento {

struct State;

// Adds the flow through every face of a material cell to CellFlow, each face between two
// material cells once (from the cell with the lower index): interior cells exchange with their
// +x, +y, +z neighbours; surface cells take their boundary faces (temperature, heat-flow and
// function ghosts) and exchange with material neighbours on their + sides.
void TransientFaceFlows(State& state, RunObserver& observer);

// Adds the heat sources and moves every material cell by TimeStep/CellCap·CellFlow. Sets
// MaxRelTempChange, MinCellTemp and MaxCellTemp. Returns false when a temperature is no longer
// a finite number.
bool ExplicitUpdate(State& state, RunObserver& observer);

}  // namespace fento
