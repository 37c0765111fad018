/*
 * Turns the void cells around the body into the cells the solvers read as boundaries, and sets the
 * face resistances beside them. FindInternalCorners clears the face lists and runs AddCornerCell
 * on every void face neighbour of a surface cell. SetDefaultGhosts and ApplyBCPlanes then give
 * void cells the value and ghost kind of a boundary type, through SetGhostCell and ApplyToPair.
 * StepsOf ties an axis letter to its index step, its width line and its CondX/Y/Z array, so one
 * code path serves all three axes. With conductances, a boundary face gets the material half
 * w/(2λ) plus the type's surface resistance.
 */
#include "core/model/BoundaryCells.h"

#include <string>

#include "core/model/CellModel.h"
#include "core/model/FaceLists.h"

namespace fento {

namespace {

// True for void and for the three ghost kinds. These are the cells that ApplyToPair may overwrite
// with a boundary value when they face a surface cell.
bool IsGhostOrVoid(std::uint8_t kind) {
    return kind == CellVoid || kind == CellTempBoundary || kind == CellFluxBoundary ||
           kind == CellFunctionBoundary;
}

// The ghost kind of a boundary kind; 0 for a kind the solver does not know.
std::uint8_t GhostKind(int bcKind) {
    // An unknown boundary kind maps to CellVoid, and each caller then leaves the cell's kind as it
    // is and writes only its temperature.
    switch (bcKind) {
        case BCKindHeatFlow: return CellFluxBoundary;
        case BCKindTemperature: return CellTempBoundary;
        case BCKindTimeFunction: return CellFunctionBoundary;
        default: return CellVoid;
    }
}

// Heat-flow conditions get no resistance written on their faces; only temperature and
// time-function faces do.
bool HasSurfaceResistance(int bcKind) {
    return bcKind == BCKindTemperature || bcKind == BCKindTimeFunction;
}

// Resistance per unit area of the half of a cell next to a face: w/(2λ).
double HalfResistance(const State& state, float width, int i, int j, int k) {
    // For a non-material cell CellConductivity returns 1e15, so that cell's half is negligible and
    // a void or ghost cell adds nothing to a face. Example: width 0.04 m and λ = 2 W/(m·K) give
    // 0.01 m²·K/W.
    return static_cast<double>(width) / (2.0 * CellConductivity(state, i, j, k));
}

// The index step of one cell along an axis, with that axis's cell widths and face array. Cond at
// (i, j, k) is the face between (i, j, k) and the next cell along the axis.
struct AxisSteps {
    int Di, Dj, Dk;
    CellLineArray* Width;
    CellArray<float>* Cond;
};

AxisSteps StepsOf(NumericalGrid& g, char axis) {
    if (axis == 'Y') return {0, 1, 0, &g.CellDY, &g.CondY};
    if (axis == 'Z') return {0, 0, 1, &g.CellDZ, &g.CondZ};
    return {1, 0, 0, &g.CellDX, &g.CondX};
}

}  // namespace

int AddCornerCell(State& state, int a, int b, int c) {
    NumericalGrid& g = state.Grid;
    const auto surface = [&](int i, int j, int k) { return g.CellKind(i, j, k) == CellSurface; };
    // A neighbour is tested only when its index stays within 1..N, so a cell in the border layer
    // (index 0 or N+1) never looks outside the grid.
    const bool xMin = a > 1 && surface(a - 1, b, c);
    const bool yMin = b >= 2 && surface(a, b - 1, c);
    const bool zMin = c > 1 && surface(a, b, c - 1);
    const bool xMax = a < g.Nx && surface(a + 1, b, c);
    const bool yMax = b < g.Ny && surface(a, b + 1, c);
    const bool zMax = c < g.Nz && surface(a, b, c + 1);
    const int found = xMin + yMin + zMin + xMax + yMax + zMax;
    // A void cell touching a single surface cell stays void here; SetGhostCell can later make it a
    // ghost.
    if (found < 2) return 0;
    // Once the kind has changed, the visit in FindInternalCorners skips this cell when it comes
    // from its other surface neighbours, so each corner is counted and listed once. Example:
    // surface cells at −x and +y give found = 2 and two entries, XMin and YMax.
    g.CellKind(a, b, c) = CellInternalCorner;
    if (xMin) AppendFaceEntry(g, FaceSide::XMin, a, b, c);
    if (yMin) AppendFaceEntry(g, FaceSide::YMin, a, b, c);
    if (zMin) AppendFaceEntry(g, FaceSide::ZMin, a, b, c);
    if (xMax) AppendFaceEntry(g, FaceSide::XMax, a, b, c);
    if (yMax) AppendFaceEntry(g, FaceSide::YMax, a, b, c);
    if (zMax) AppendFaceEntry(g, FaceSide::ZMax, a, b, c);
    return found;
}

int FindInternalCorners(State& state, platform::Diagnostics& diagnostics, bool log) {
    if (log) diagnostics.InfoLogLine("Seeking cells at internal corners...");
    NumericalGrid& g = state.Grid;
    // Clearing first keeps a repeated search from appending the same faces twice.
    ClearFaceLists(g);
    int total = 0;
    const auto visit = [&](int a, int b, int c) {
        if (g.CellKind(a, b, c) == CellVoid) total += AddCornerCell(state, a, b, c);
    };
    // Only a void face neighbour of a surface cell can be a corner, so the scan visits those cells
    // alone. The neighbours visited may lie at index 0 or N+1.
    for (int i = 1; i <= g.Nx; ++i)
        for (int j = 1; j <= g.Ny; ++j)
            for (int k = 1; k <= g.Nz; ++k) {
                if (g.CellKind(i, j, k) != CellSurface) continue;
                visit(i - 1, j, k);
                visit(i, j - 1, k);
                visit(i, j, k - 1);
                visit(i + 1, j, k);
                visit(i, j + 1, k);
                visit(i, j, k + 1);
            }
    // Without log, the limit on face entries is not checked; only the count is returned.
    if (!log) return total;
    diagnostics.InfoLogLine("Found=" + std::to_string(total) + "   OK");
    if (total > MaxFaceEntries) {
        state.Run.PreparationFailed = 1;
        const std::string count = std::to_string(total), max = std::to_string(MaxFaceEntries);
        diagnostics.InfoLogLine("Too many cells that meet in a corner: (" + count + ")");
        diagnostics.InfoLogLine("Max=" + max);
        state.Run.PreparationFailure = "Too many cells that meet in a corner: (" + count +
                                       "). Max=" + max + ". Please reduce the number of numerical cells.";
        diagnostics.Notify(platform::MessageKind::Warning, state.Run.PreparationFailure);
    }
    return total;
}

void SetGhostCell(State& state, int a, int b, int c, char side, char axis, float value, int kind,
                  bool withConductances) {
    NumericalGrid& g = state.Grid;
    const AxisSteps s = StepsOf(g, axis);
    const int sign = side == '+' ? -1 : 1;  // step from the cell to its surface cell
    const int mi = a + sign * s.Di, mj = b + sign * s.Dj, mk = c + sign * s.Dk;
    // The face lies between the two cells and is indexed by the lower one.
    float& face = side == '+' ? (*s.Cond)(mi, mj, mk) : (*s.Cond)(a, b, c);
    // The width taken is the surface cell's along the axis, because the resistance written is that
    // cell's half plus the surface resistance.
    const float mWidth = (*s.Width)[s.Di ? mi : s.Dj ? mj : mk];
    const auto setFace = [&] {
        if (!withConductances || !HasSurfaceResistance(kind)) return;
        face = static_cast<float>(HalfResistance(state, mWidth, mi, mj, mk) +
                                  state.Problem.BCTypes[1].SurfaceResistance);
    };
    std::uint8_t& cellKind = g.CellKind(a, b, c);
    // Only a void cell takes the value and, for a known kind, the ghost kind; a cell that is
    // already a ghost keeps what it was given first. A corner cell keeps its kind, and only its
    // face gets the resistance.
    if (cellKind == CellVoid) {
        g.CellTemp(a, b, c) = value;
        setFace();
        if (GhostKind(kind) != CellVoid) cellKind = GhostKind(kind);
    } else if (cellKind == CellInternalCorner) {
        setFace();
    }
}

void SetDefaultGhosts(State& state, bool withConductances) {
    NumericalGrid& g = state.Grid;
    const TBCTypeRecord& type1 = state.Problem.BCTypes[1];
    const float value = type1.Value;
    const int kind = type1.Kind;
    for (int i = 1; i <= g.Nx; ++i)
        for (int j = 1; j <= g.Ny; ++j)
            for (int k = 1; k <= g.Nz; ++k) {
                if (g.CellKind(i, j, k) != CellSurface) continue;
                // Each of the six face neighbours is tried. SetGhostCell writes only void and
                // corner cells, so interior and surface neighbours are left untouched.
                SetGhostCell(state, i - 1, j, k, '-', 'X', value, kind, withConductances);
                SetGhostCell(state, i + 1, j, k, '+', 'X', value, kind, withConductances);
                SetGhostCell(state, i, j - 1, k, '-', 'Y', value, kind, withConductances);
                SetGhostCell(state, i, j + 1, k, '+', 'Y', value, kind, withConductances);
                SetGhostCell(state, i, j, k - 1, '-', 'Z', value, kind, withConductances);
                SetGhostCell(state, i, j, k + 1, '+', 'Z', value, kind, withConductances);
            }
}

namespace {

// One pair of cells across the plane: (i, j, k) below it, the next cell along the axis above.
void ApplyToPair(State& state, const AxisSteps& s, int t, bool withConductances, int i, int j,
                 int k) {
    NumericalGrid& g = state.Grid;
    const TBCTypeRecord& bc = state.Problem.BCTypes[t];
    // (ri, rj, rk) is the cell above the plane, one step along the axis.
    const int ri = i + s.Di, rj = j + s.Dj, rk = k + s.Dk;
    const std::uint8_t kl = g.CellKind(i, j, k), kr = g.CellKind(ri, rj, rk);
    std::size_t ghost = 0;
    bool hasGhost = false;
    // At most one side is taken as the ghost: a void or ghost cell that faces a surface cell,
    // whether it lies below or above the plane. An existing ghost is overwritten, which is why a
    // later surface wins.
    if (IsGhostOrVoid(kl) && kr == CellSurface) ghost = g.CellKind.Index(i, j, k), hasGhost = true;
    else if (IsGhostOrVoid(kr) && kl == CellSurface)
        ghost = g.CellKind.Index(ri, rj, rk), hasGhost = true;
    if (hasGhost) {
        g.CellTemp[ghost] = bc.Value;
        if (GhostKind(bc.Kind) != CellVoid) g.CellKind[ghost] = GhostKind(bc.Kind);
        // Only a temperature type that actually reached a ghost cell is marked in use;
        // ApplyBCPlanes clears the marks before the pass.
        if (bc.Kind == BCKindTemperature) state.Problem.BCTypeDefs[t].InUse = 1;
    }
    // A face with an interior cell on either side, or with surface cells on both sides, lies
    // inside the body and keeps its material resistance.
    const bool inside = kl == CellInterior || kr == CellInterior ||
                        (kl == CellSurface && kr == CellSurface);
    if (inside || !HasSurfaceResistance(bc.Kind) || !withConductances) return;
    // Example: along X with i = 4, the widths are CellDX[4] and CellDX[5]. A void or ghost side
    // adds about w/2e15, so the result is the body's half plus the surface resistance.
    const int lw = s.Di ? i : s.Dj ? j : k;
    (*s.Cond)(i, j, k) =
        static_cast<float>(HalfResistance(state, (*s.Width)[lw], i, j, k) +
                           HalfResistance(state, (*s.Width)[lw + 1], ri, rj, rk) +
                           bc.SurfaceResistance);
}

}  // namespace

void ApplyBCPlanes(State& state, bool withConductances) {
    ProblemTables& p = state.Problem;
    NumericalGrid& g = state.Grid;
    for (int t = 1; t <= MaxBCTypes; ++t) p.BCTypeDefs[t].InUse = 0;
    for (int n = 1; n <= p.BCSurfaceCount; ++n) {
        const TBCSurfaceRecord& surface = p.BCSurfaces[n];
        const int t = surface.BCType;
        if (t < 1 || t > MaxBCTypes) continue;  // refused by the reader; never index with it
        // A surface that is flat in one coordinate is a plane across that axis. A surface flat in
        // two coordinates is applied along each of them.
        const char planes[3] = {surface.I1 == surface.I2 ? 'X' : '\0',
                                surface.J1 == surface.J2 ? 'Y' : '\0',
                                surface.K1 == surface.K2 ? 'Z' : '\0'};
        for (char axis : planes) {
            if (axis == '\0') continue;
            const AxisSteps s = StepsOf(g, axis);
            // The last cell before the plane; the range along the normal is that one cell.
            const int i1 = s.Di ? surface.CellI1 - 1 : surface.CellI1;
            const int i2 = s.Di ? surface.CellI1 - 1 : surface.CellI2;
            const int j1 = s.Dj ? surface.CellJ1 - 1 : surface.CellJ1;
            const int j2 = s.Dj ? surface.CellJ1 - 1 : surface.CellJ2;
            const int k1 = s.Dk ? surface.CellK1 - 1 : surface.CellK1;
            const int k2 = s.Dk ? surface.CellK1 - 1 : surface.CellK2;
            // Example: a plane X with CellI1 = 5 over j 2..3 and k 1 gives the pairs
            // (4,2,1)–(5,2,1) and (4,3,1)–(5,3,1).
            for (int i = i1; i <= i2; ++i)
                for (int j = j1; j <= j2; ++j)
                    for (int k = k1; k <= k2; ++k)
                        ApplyToPair(state, s, t, withConductances, i, j, k);
        }
    }
}

}  // namespace fento
