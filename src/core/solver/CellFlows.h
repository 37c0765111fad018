#pragma once
// Net heat flows into the cells (CellFlow, W, single) that an iteration starts from: cleared,
// then the boundary flows of the internal-corner faces. Every face term is rounded to single
// before it is added, and the sums are kept as singles.

#include "core/solver/IterationServices.h"

namespace fento {

struct State;

// CellFlow := 0 over [1..Nx+1]×[1..Ny+1]×[1..Nz+1]; pending events after every cell while
// TurboMode is off.
void ClearCellFlows(State& state, RunObserver& observer);

// For every entry of the face lists, in the order XMin, XMax, YMin, YMax, ZMin, ZMax, the flow
// through its face into the surface cell c: kind 0 q·A, kind 1 (T − T_c)·K, kind 3 (f − T_c)·K
// with f the time-function value, K the face conductance (W/K) and A the face area (m²).
void AddFaceListFlows(State& state);

// flow plus the power of every heat source whose cell ranges hold cell (i, j, k), each term
// PowerDensity·dx·dy·dz (W) rounded to single before it is added.
float AddHeatSourceFlows(const State& state, float flow, int i, int j, int k);

}  // namespace fento
