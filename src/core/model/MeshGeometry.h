#pragma once
// The numerical grid along the three axes: the map from input-mesh lines to cells, cell widths
// and centres (m, single precision), the reference point, the cell at a coordinate, and the
// cell ranges of boxes and planes. Cells are numbered 1..N per axis; 0 and N+1 are the ghost
// layer, whose widths are 0.

#include "core/State.h"
#include "platform/Diagnostics.h"

namespace fento {

// One axis of the input mesh and the grid, by reference (axis 1 x, 2 y, 3 z).
struct GridAxis {
    int& SegmentCount;
    SegmentInts& SegmentCells;
    SegmentFloats& SegmentLength;
    SegmentFloats& SegmentExpansion;
    MeshMapArray& MeshMap;
    int& CellCount;           // Nx, Ny or Nz
    CellLineArray& Width;     // CellDX …
    CellLineArray& Centre;    // CellXC …
    float& TotalLength;
    float& UsedLength;
    float& ModelExtent;
    float& RefPoint;
    int& MinUsed;
    int& MaxUsed;
};
GridAxis AxisOf(State& state, int axis);

// The last cell before input-mesh line `line` of an axis: MeshMap[line], or 0 for a line
// outside 0..SegmentCount (MinUsedI without any box, or a stale index).
int MeshCell(const MeshMapArray& meshMap, int segmentCount, int line);

// Sets the six cell bounds of a box or plane from its input-mesh lines:
// first cell = MeshMap[I1] + 1, last cell = MeshMap[I2].
void SetCellRange(TMeshRange& range, const InputMesh& mesh);

// MeshMapX/Y/Z and Nx/Ny/Nz from the segment cell counts. More than MaxCells cells on an
// axis sets PreparationFailed (with log: three info-log lines and a warning box) and leaves the
// maps and the grid in force unchanged.
void MakeIndexMaps(State& state, platform::Diagnostics& diagnostics, bool log);

// Cell widths from the segment lengths and expansion factors (first width (1−r)L/(1−rⁿ), each
// next one r times the last), the total and used lengths; with log the smallest width per axis.
void MakeCellWidths(State& state, platform::Diagnostics& diagnostics, bool log);

// Cell centres from the low face of cell 1, the model extents (typed input only), and the
// reference point: the high face of cell number MinUsedI (0 when MinUsedI is 0 or no box
// defines it); UsedLength is then measured from the reference point.
void MakeCellCentres(State& state);

// The cell along an axis (1 x, 2 y, 3 z) whose high face is the first at or above
// 0.999999·x; Nx (Ny, Nz) beyond the model; 0 for any other axis number.
int CellIndexAt(const NumericalGrid& grid, int axis, float x);

// Sizes the per-cell arrays to Nx × Ny × Nz when the grid differs from theirs; temperatures
// are then carried over by (i, j, k) and every other array starts at zero. Arrays of the grid
// in force are left as they are.
void FitCellArrays(NumericalGrid& grid);

}  // namespace fento
