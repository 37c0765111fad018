/*
 * Finds a cell's conductivity by testing the cell centre against the problem's boxes, first by
 * index range and then by shape. Also finds which cell along one axis holds a coordinate, by
 * walking the cell centres and half widths; an axis other than 1 to 3 gives 0.
 */
#include "core/CellLookup.h"

#include "core/State.h"

namespace fento {

namespace {

// Whether the centre of cell (i, j, k) lies inside the shape of box b; a point on the surface
// counts as inside. A box without shape flags contains its whole range.
bool CellInShape(const State& state, const TBoxRecord& box, int i, int j, int k) {
    const NumericalGrid& grid = state.Grid;
    const auto ratio = [](double p, double centre, double half) {
        const double d = p - centre;
        return d * d / half / half;
    };
    const double X = ratio(grid.CellXC[i], box.CentreX, box.HalfX);
    const double Y = ratio(grid.CellYC[j], box.CentreY, box.HalfY);
    const double Z = ratio(grid.CellZC[k], box.CentreZ, box.HalfZ);
    // A sphere needs all three ratios; each cylinder flag drops the ratio along its own axis, and
    // flags set together intersect their cylinders.
    if (box.Sphere) return X + Y + Z <= 1;
    bool inside = true;
    if (box.CylZ) inside = X + Y <= 1;
    if (inside && box.CylY) inside = X + Z <= 1;
    if (inside && box.CylX) inside = Y + Z <= 1;
    return inside;
}

}  // namespace

float CellConductivity(const State& state, int i, int j, int k) {
    const std::uint8_t kind = state.Grid.CellKind(i, j, k);
    if (kind != CellInterior && kind != CellSurface) return 1e15f;
    const ProblemTables& problem = state.Problem;
    // The search runs from the last box down, so where boxes overlap, the highest-numbered box
    // whose range and shape hold the cell decides; a cell in no box gets 0.
    for (int b = problem.BoxCount; b >= 1; --b) {
        const TBoxRecord& box = problem.Boxes[b];
        if (i < box.CellI1 || i > box.CellI2 || j < box.CellJ1 || j > box.CellJ2 ||
            k < box.CellK1 || k > box.CellK2)
            continue;
        if (CellInShape(state, box, i, j, k)) return box.Conductivity;
    }
    return 0;
}

int CellIndexAt(const NumericalGrid& grid, int axis, float x) {
    const CellLineArray* centres = nullptr;
    const CellLineArray* widths = nullptr;
    int count = 0;
    switch (axis) {
        case 1: centres = &grid.CellXC, widths = &grid.CellDX, count = grid.Nx; break;
        case 2: centres = &grid.CellYC, widths = &grid.CellDY, count = grid.Ny; break;
        case 3: centres = &grid.CellZC, widths = &grid.CellDZ, count = grid.Nz; break;
        default: return 0;
    }
    // Shrinking x by a millionth keeps a point on a cell's upper face in that cell: with cells 1
    // wide centred at 0.5 and 1.5, x = 1 lands in cell 1. A coordinate past the last face gives
    // the last cell.
    const double scaled = 0.999999 * x;
    int n = 1;
    while (n < count && scaled > (*centres)[n] + (*widths)[n] / 2.0) ++n;
    return n;
}

}  // namespace fento
