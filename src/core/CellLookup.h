#pragma once
// Lookups on the prepared grid that the result evaluation needs: the conductivity of a cell and
// the cell at a coordinate.

#include "core/Grid.h"

namespace fento {

struct State;

// W/(m·K): 1e15 for a cell that is not material (kind other than 1 and 2); otherwise the
// Conductivity of the last box, in table order, whose cell ranges and shape contain the cell;
// 0 when there is none.
float CellConductivity(const State& state, int i, int j, int k);

// The cell along axis (1 x, 2 y, 3 z) that holds grid coordinate x (m from the low face of
// cell 1): the first n with 0.999999·x ≤ centre[n] + width[n]/2, else the last cell; 0 for any
// other axis.
int CellIndexAt(const NumericalGrid& grid, int axis, float x);

}  // namespace fento
