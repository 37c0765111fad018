#pragma once
// The cell map of the numerical grid: which cells are material (kind 1 interior, 2 surface)
// and which are void (0), built from the boxes and empty boxes in table order, for the solver
// (CellKind, with the owning box of every material cell) and for the post-processors'
// display (PostCellKind). Also the start temperatures (°C), the heat-source volumes (m³) and
// the lookups every part of the program uses.

#include "core/State.h"
#include "platform/Diagnostics.h"

namespace fento {

// The solver map: every cell inside a box's shape becomes material and belongs to that box (a
// later box wins); while TemperaturesValid is clear every cell of a box range gets the box's
// start temperature (the mean boundary temperature in an automatic-mesh run that asks for it);
// empty boxes clear their whole range; material cells next to void become surface cells. Sets
// the cell ranges and geometry of boxes, empty boxes, boundary-condition surfaces and heat
// sources, and the heat-source volumes and power densities. CellKind must have been cleared.
// True when the cells took their start temperatures (the field was replaced; the set flows
// of the field before are then no longer available).
bool BoxesIntoCells(State& state);

// The display map: like the solver map, but a box of colour index 0 is void over its whole
// range (also clearing earlier boxes there). Sets MeanBCTemp from the temperature boundaries.
// Heat-source material volumes are taken from the solver map.
void BuildPostCellMap(State& state);

// Marks every material cell (kind ≠ 0) with a void face neighbour as surface cell (2).
void MarkSurfaceCells(const NumericalGrid& grid, CellArray<std::uint8_t>& kinds);

// Whether the centre of cell (i, j, k) lies inside the shape of box b (geometry set by a
// preparation); see BoxShape.h.
bool CellInBoxShape(const State& state, int b, int i, int j, int k);

// Conductivity W/(m·K) of a cell: 1e15 for any cell that is not material, else that of the box
// that owns it (0 when none does).
float CellConductivity(const State& state, int i, int j, int k);

// The display colour of box b: its own colour, or for colour 255 the legend colour of its
// conductivity (LegendColors[0] when no legend value matches).
int BoxDisplayColor(const State& state, int b);

// ComputationalCellCount := material cells; with log one info-log line.
void CountCells(State& state, platform::Diagnostics& diagnostics, bool log);

}  // namespace fento
