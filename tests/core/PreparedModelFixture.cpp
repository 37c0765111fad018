/*
 * Builds the model that PreparedModelFixture.h describes straight into State's grid, mesh and
 * problem tables, then lets tests turn ghosts into boundaries and add surfaces and sets. The
 * constructor must run first, since SetFaceConductance reads the widths and cell kinds it writes.
 */
#include "PreparedModelFixture.h"

#include <cassert>

namespace fento::testing {

namespace {
// Cell c gets the c-th width and maps to segment c; the arrays are cleared first, so ghost entries
// and those above n read as 0.
void SetWidths(CellLineArray& widths, CellLineArray& centres, MeshMapArray& meshMap, int& n,
               const std::vector<float>& values) {
    n = static_cast<int>(values.size());
    assert(n >= 1 && n <= MaxCells && n <= MaxSegments);
    widths.Fill(0);
    centres.Fill(0);
    meshMap.Fill(0);
    for (int c = 1; c <= n; ++c) {
        widths[c] = values[static_cast<std::size_t>(c - 1)];
        meshMap[c] = c;
    }
    centres[1] = widths[1] / 2;
    // Each centre is the previous one plus two half widths: widths 0.1 and 0.2 give centres 0.05
    // and 0.2.
    for (int c = 1; c < n; ++c) centres[c + 1] = centres[c] + widths[c] / 2 + widths[c + 1] / 2;
}
}  // namespace

PreparedModel::PreparedModel(State& state, std::vector<float> dx, std::vector<float> dy,
                             std::vector<float> dz, float lambda)
    : state_(state), lambda_(lambda) {
    NumericalGrid& g = state.Grid;
    InputMesh& mesh = state.Mesh;
    SetWidths(g.CellDX, g.CellXC, mesh.MeshMapX, g.Nx, dx);
    SetWidths(g.CellDY, g.CellYC, mesh.MeshMapY, g.Ny, dy);
    SetWidths(g.CellDZ, g.CellZC, mesh.MeshMapZ, g.Nz, dz);
    mesh.SegmentCountX = g.Nx, mesh.SegmentCountY = g.Ny, mesh.SegmentCountZ = g.Nz;
    g.AllocateCellArrays(false);
    g.MinUsedI = g.MinUsedJ = g.MinUsedK = 0;
    g.RefPointX = g.RefPointY = g.RefPointZ = 0;

    TBoxRecord& box = state.Problem.Boxes[1];
    box.I1 = box.J1 = box.K1 = 0;
    box.I2 = g.Nx, box.J2 = g.Ny, box.K2 = g.Nz;
    box.CellI1 = box.CellJ1 = box.CellK1 = 1;
    box.CellI2 = g.Nx, box.CellJ2 = g.Ny, box.CellK2 = g.Nz;
    box.Conductivity = lambda;
    state.Problem.BoxCount = 1;

    for (int i = 1; i <= g.Nx; ++i)
        for (int j = 1; j <= g.Ny; ++j)
            for (int k = 1; k <= g.Nz; ++k) {
                const bool onSurface = i == 1 || i == g.Nx || j == 1 || j == g.Ny || k == 1 ||
                                       k == g.Nz;
                g.CellKind(i, j, k) = onSurface ? CellSurface : CellInterior;
                g.CellOwnerBox(i, j, k) = 1;  // every material cell is the one box's
            }
    // Default ghosts on every exposed face: adiabatic heat flow.
    for (int i = 0; i <= g.Nx + 1; ++i)
        for (int j = 0; j <= g.Ny + 1; ++j)
            for (int k = 0; k <= g.Nz + 1; ++k) {
                // outside counts the axes on which the index is a ghost: 1 for a face ghost, 2 or
                // 3 for edge and corner ghosts, which keep their kind from allocation.
                const int outside = (i == 0 || i == g.Nx + 1) + (j == 0 || j == g.Ny + 1) +
                                    (k == 0 || k == g.Nz + 1);
                if (outside == 1) g.CellKind(i, j, k) = CellFluxBoundary;
            }
    // Each face from index 0 to N gets a conductance, including those between a surface cell and
    // its ghost.
    for (int i = 0; i <= g.Nx; ++i)
        for (int j = 0; j <= g.Ny; ++j)
            for (int k = 0; k <= g.Nz; ++k) {
                SetFaceConductance({i, j, k}, 1, 0);
                SetFaceConductance({i, j, k}, 2, 0);
                SetFaceConductance({i, j, k}, 3, 0);
            }
}

void PreparedModel::SetFaceConductance(const CellIndex& low, int axis, float r) {
    NumericalGrid& g = state_.Grid;
    CellIndex high = low;
    (axis == 1 ? high.I : axis == 2 ? high.J : high.K) += 1;
    // Non-material cells count as near-perfect conductors, so a ghost's half adds almost no
    // resistance.
    const auto lambdaOf = [&](const CellIndex& c) {
        return IsMaterialKind(g.CellKind(c.I, c.J, c.K)) ? lambda_ : 1e15f;
    };
    const CellLineArray& w = WidthsOf(g, axis);
    // With widths 0.1 m and λ = 1, an interior face has R = 0.05 + 0.05 = 0.1 and a face to a
    // ghost R ≈ 0.05; on 0.1 × 0.1 m faces that gives 0.1 and 0.2 W/K.
    const float resistance =
        w[low[axis]] / (2 * lambdaOf(low)) + w[high[axis]] / (2 * lambdaOf(high)) + r;
    // u and v are the in-plane axes: (2, 3) for x, (1, 3) for y and (1, 2) for z.
    const int u = axis == 1 ? 2 : 1, v = axis == 3 ? 2 : 3;
    const float area = WidthsOf(g, u)[low[u]] * WidthsOf(g, v)[low[v]];
    CellArray<float>& cond = axis == 1 ? g.CondX : axis == 2 ? g.CondY : g.CondZ;
    cond(low.I, low.J, low.K) = area / resistance;
}

CellIndex PreparedModel::Ghost(const CellIndex& cell, int axis, int side) const {
    CellIndex ghost = cell;
    (axis == 1 ? ghost.I : axis == 2 ? ghost.J : ghost.K) += side;
    return ghost;
}

CellIndex PreparedModel::TemperatureGhost(const CellIndex& cell, int axis, int side, double t,
                                          float r) {
    const CellIndex ghost = Ghost(cell, axis, side);
    state_.Grid.CellKind(ghost.I, ghost.J, ghost.K) = CellTempBoundary;
    state_.Grid.CellTemp(ghost.I, ghost.J, ghost.K) = t;
    // A face is stored at its lower cell, which is the ghost on the low side and the cell itself
    // on the high side.
    SetFaceConductance(side < 0 ? ghost : cell, axis, r);
    return ghost;
}

CellIndex PreparedModel::FluxGhost(const CellIndex& cell, int axis, int side, double q) {
    const CellIndex ghost = Ghost(cell, axis, side);
    state_.Grid.CellKind(ghost.I, ghost.J, ghost.K) = CellFluxBoundary;
    // The flux is held in CellTemp; the face keeps the conductance the constructor gave it.
    state_.Grid.CellTemp(ghost.I, ghost.J, ghost.K) = q;
    return ghost;
}

int PreparedModel::AddPlane(int axis, int line, int bcType, int first1, int last1, int first2,
                            int last2) {
    ProblemTables& p = state_.Problem;
    const NumericalGrid& g = state_.Grid;
    TBCSurfaceRecord& s = p.BCSurfaces[++p.BCSurfaceCount];
    s.BCType = bcType;
    int first[4] = {0, 1, 1, 1}, last[4] = {0, g.Nx, g.Ny, g.Nz};
    const int u = axis == 1 ? 2 : 1, v = axis == 3 ? 2 : 3;
    // last1 and last2 are read only when their first value is nonzero.
    if (first1) first[u] = first1, last[u] = last1;
    if (first2) first[v] = first2, last[v] = last2;
    first[axis] = line + 1, last[axis] = line;  // empty along the normal
    s.CellI1 = first[1], s.CellI2 = last[1];
    s.CellJ1 = first[2], s.CellJ2 = last[2];
    s.CellK1 = first[3], s.CellK2 = last[3];
    // Input-mesh lines: one cell per segment, so line numbers equal cell numbers.
    s.I1 = first[1] - 1, s.I2 = last[1];
    s.J1 = first[2] - 1, s.J2 = last[2];
    s.K1 = first[3] - 1, s.K2 = last[3];
    return p.BCSurfaceCount;
}

int PreparedModel::AddSet(const std::vector<int>& surfaces) {
    ProblemTables& p = state_.Problem;
    TSetRecord& set = p.Sets[++p.SetCount];
    set.SurfaceCount = 0;
    // Surface numbers are stored from index 1 in the given order.
    for (int s : surfaces) set.Surfaces[++set.SurfaceCount] = s;
    return p.SetCount;
}

}  // namespace fento::testing
