/*
 * Prepares the post-processors' cell map in three steps that BuildDisplayMap runs in order. It
 * builds the material map, puts a default boundary kind around exposed material, then writes each
 * boundary-condition surface's kind and computes its area. The marking passes write only cells
 * that are void or already carry a boundary kind, so material cells keep their kinds.
 */
#include "post/DisplayMap.h"

#include <algorithm>

#include "core/model/CellModel.h"

namespace fento {

namespace {

// Boundary kinds count as open, so a cell marked earlier still matches a later surface and can be
// overwritten by it.
bool IsOpenKind(std::uint8_t kind) {
    return kind == CellVoid || kind == CellTempBoundary || kind == CellFluxBoundary ||
           kind == CellFunctionBoundary;
}

// The boundary kind of a boundary-condition kind, 0 when it has none.
std::uint8_t BoundaryKindOf(int bcKind) {
    switch (bcKind) {
    case BCKindHeatFlow: return CellFluxBoundary;
    case BCKindTemperature: return CellTempBoundary;
    case BCKindTimeFunction: return CellFunctionBoundary;
    default: return 0;
    }
}

}  // namespace

void MarkOpenNeighbours(State& state) {
    NumericalGrid& g = state.Grid;
    CellArray<std::uint8_t>& map = g.PostCellKind;
    if (map.Empty()) return;
    // Only type 1 sets the default. When its kind has no boundary kind, void cells stay void.
    const std::uint8_t kind = BoundaryKindOf(state.Problem.BCTypes[1].Kind);
    if (kind == 0) return;
    const int offsets[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    // Neighbours reach index 0 and N + 1, so the map is read over a one-cell frame around 1..N.
    for (int i = 1; i <= g.Nx; ++i)
        for (int j = 1; j <= g.Ny; ++j)
            for (int k = 1; k <= g.Nz; ++k) {
                if (map(i, j, k) != CellSurface) continue;
                for (const auto& d : offsets) {
                    std::uint8_t& neighbour = map(i + d[0], j + d[1], k + d[2]);
                    if (neighbour == CellVoid) neighbour = kind;
                }
            }
}

void MarkBCSurfaces(State& state) {
    NumericalGrid& g = state.Grid;
    CellArray<std::uint8_t>& map = g.PostCellKind;
    ProblemTables& problem = state.Problem;
    if (map.Empty()) return;
    for (int s = 1; s <= problem.BCSurfaceCount; ++s) {
        TBCSurfaceRecord& surface = problem.BCSurfaces[s];
        surface.Area = 0;
        const int type = surface.BCType;
        const std::uint8_t mark =
            type >= 1 && type <= MaxBCTypes ? BoundaryKindOf(problem.BCTypes[type].Kind) : 0;
        // Normal axis, plane position c (between cells c − 1 and c) and the in-plane ranges.
        int axis, c, p1, p2, q1, q2;
        // A surface is a plane when one pair of its bounds coincides, with I1 = I2 tested first. A
        // surface with no such pair is skipped and keeps Area 0.
        if (surface.I1 == surface.I2) axis = 0, c = surface.CellI1, p1 = surface.CellJ1, p2 = surface.CellJ2, q1 = surface.CellK1, q2 = surface.CellK2;
        else if (surface.J1 == surface.J2) axis = 1, c = surface.CellJ1, p1 = surface.CellI1, p2 = surface.CellI2, q1 = surface.CellK1, q2 = surface.CellK2;
        else if (surface.K1 == surface.K2) axis = 2, c = surface.CellK1, p1 = surface.CellI1, p2 = surface.CellI2, q1 = surface.CellJ1, q2 = surface.CellJ2;
        else continue;
        const int limits[3] = {g.Nx + 1, g.Ny + 1, g.Nz + 1};
        // c runs 1..N + 1, so both c − 1 and c stay inside the framed map. The in-plane ranges are
        // clipped to 1..N.
        if (c < 1 || c > limits[axis]) continue;
        const int pAxis = axis == 0 ? 1 : 0, qAxis = axis == 2 ? 1 : 2;
        p1 = std::max(p1, 1), q1 = std::max(q1, 1);
        p2 = std::min(p2, limits[pAxis] - 1), q2 = std::min(q2, limits[qAxis] - 1);
        double area = 0;
        for (int p = p1; p <= p2; ++p)
            for (int q = q1; q <= q2; ++q) {
                int lo[3], hi[3];
                lo[axis] = c - 1, hi[axis] = c;
                lo[pAxis] = hi[pAxis] = p;
                lo[qAxis] = hi[qAxis] = q;
                std::uint8_t& a = map(lo[0], lo[1], lo[2]);
                std::uint8_t& b = map(hi[0], hi[1], hi[2]);
                // Only faces where a surface cell meets an open cell count. On an x-plane each
                // face adds CellDY[p] × CellDZ[q], e.g. 0.1 × 0.2 = 0.02 m². With mark 0 the cells
                // stay unchanged, but the area is still counted.
                if (!((a == CellSurface && IsOpenKind(b)) || (b == CellSurface && IsOpenKind(a)))) continue;
                for (std::uint8_t* cell : {&a, &b})
                    if (IsOpenKind(*cell) && mark != 0) *cell = mark;
                const CellLineArray* widths[3] = {&g.CellDX, &g.CellDY, &g.CellDZ};
                area += static_cast<double>((*widths[pAxis])[p]) * (*widths[qAxis])[q];
            }
        surface.Area = static_cast<float>(area);
    }
}

void BuildDisplayMap(State& state) {
    BuildPostCellMap(state);
    // Surface marks are written after the type-1 default, so the surface's own kind is the one
    // that remains.
    MarkOpenNeighbours(state);
    MarkBCSurfaces(state);
}

}  // namespace fento
