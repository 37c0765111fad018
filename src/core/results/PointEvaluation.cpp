#include "core/results/PointEvaluation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/model/CellModel.h"
#include "core/model/MeshGeometry.h"
#include "core/model/GridAccess.h"
#include "core/results/FaceEvaluation.h"

namespace fento {

namespace {

constexpr float NoFlow = -999999.0f;

double HighFace(const CellLineArray& centres, const CellLineArray& widths, int n) {
    return centres[n] + widths[n] / 2.0;
}

double LowFace(const CellLineArray& centres, const CellLineArray& widths, int n) {
    return centres[n] - widths[n] / 2.0;
}

// Whether coordinate x lies within cell n's high face and the low face of cell 1.
bool InsideAlong(const CellLineArray& centres, const CellLineArray& widths, int n, float x) {
    return !(0.999999 * x > HighFace(centres, widths, n) || x < LowFace(centres, widths, 1));
}

// The neighbour of cell c on the given side (−1, +1) of axis (1..3).
CellIndex Beside(const CellIndex& c, int axis, int side) {
    return {c.I + (axis == 1 ? side : 0), c.J + (axis == 2 ? side : 0), c.K + (axis == 3 ? side : 0)};
}

// The temperature held behind the face of cell c on the given side of axis: a temperature or
// time-function boundary, or an internal corner with a temperature entry for the face. False
// for a face that holds none.
bool HeldTemperature(const State& state, const CellIndex& c, int axis, int side, double& held) {
    const CellIndex n = Beside(c, axis, side);
    switch (state.Grid.CellKind(n.I, n.J, n.K)) {
        case CellTempBoundary: held = state.Grid.CellTemp(n.I, n.J, n.K); return true;
        case CellFunctionBoundary: held = state.Problem.TimeFunction.Value; return true;
        case CellInternalCorner: {
            const FaceListView faces = FaceListOf(state.Grid, axis, side < 0);
            float value = 0;
            if (!FindFaceEntryValue(state, faces.List, faces.Count, n.I, n.J, n.K, value)) return false;
            held = value;
            return true;
        }
        default: return false;
    }
}

// Whether the held face of cell c on the given side of axis has no surface resistance: its
// conductance is that of the half cell alone, so the face lies at the held temperature.
bool HeldWithoutResistance(const State& state, const CellIndex& c, int axis, int side) {
    const NumericalGrid& grid = state.Grid;
    const CellIndex faceLow = side > 0 ? c : Beside(c, axis, side);
    const double conductance = ConductancesOf(grid, axis)(faceLow.I, faceLow.J, faceLow.K);
    const int u = axis == 1 ? 2 : 1, v = axis == 3 ? 2 : 3;
    const double halfCell = CellConductivity(state, c.I, c.J, c.K) * WidthsOf(grid, u)[c[u]] *
                            WidthsOf(grid, v)[c[v]] / WidthsOf(grid, axis)[c[axis]] * 2;
    // The conductance is stored as a single: equal within its precision.
    return halfCell > 0 && conductance >= halfCell * (1 - 1e-5);
}

// How a face of a cell towards a cell that is not joined to it (a boundary, void, or a
// material cell behind a resistance plane) gives the temperature there.
enum class FaceHold {
    Flux,   // a heat flux, none (adiabatic, void) included: the cell's temperature plus its drop
    Held,   // a temperature behind a conductance: the face temperature between the two
    Fixed,  // a temperature held without surface resistance: the whole face has it
};

struct BoundaryFace {
    double Value = 0;  // °C
    FaceHold Hold = FaceHold::Flux;
};

// The face of cell c on the given side of axis, as the evaluation has it: a face held without
// surface resistance at the held temperature; a face that takes a heat flux (a flux boundary,
// an internal corner's flux entry) at the cell's temperature plus the flux's drop over the half
// cell; a face towards void or a corner face without an entry at the cell's temperature (no
// flux, no drop); any other face at its face temperature (behind the surface resistance of a
// held face, or on this side of a resistance plane).
BoundaryFace FaceOfCell(const State& state, platform::Diagnostics& diagnostics, const CellIndex& c, int axis,
                        int side) {
    const NumericalGrid& grid = state.Grid;
    const CellIndex n = Beside(c, axis, side);
    const auto faceTemperature = [&] {
        float factor = 0;
        bool noValue = false;
        return FaceTemperature(state, diagnostics, c.I, c.J, c.K, n.I, n.J, n.K, factor, noValue);
    };
    double held = 0;
    if (HeldTemperature(state, c, axis, side, held)) {
        if (HeldWithoutResistance(state, c, axis, side)) return {held, FaceHold::Fixed};
        return {faceTemperature(), FaceHold::Held};
    }
    double flux = 0;  // W/m² into the cell
    switch (grid.CellKind(n.I, n.J, n.K)) {
        case CellInterior: case CellSurface: return {faceTemperature(), FaceHold::Held};
        case CellFluxBoundary: flux = grid.CellTemp(n.I, n.J, n.K); break;
        case CellInternalCorner: {
            const FaceListView faces = FaceListOf(grid, axis, side < 0);
            float value = 0;
            if (FindFaceEntryFlux(faces.List, faces.Count, n.I, n.J, n.K, value)) flux = value;
            break;
        }
        default: break;
    }
    const double tc = grid.CellTemp(c.I, c.J, c.K);
    const double lambda = CellConductivity(state, c.I, c.J, c.K);
    return {lambda > 0 ? tc + flux * (WidthsOf(grid, axis)[c[axis]] / 2.0) / lambda : tc, FaceHold::Flux};
}

// The temperature field around one octant of a cell, from the values at its eight nodes: the
// cell centre, the centres of the three faces, the middles of the three edges and the corner on
// the octant's side. The 2 × 2 × 2 cells that meet at the corner are numbered o = 0..7, bit a of
// o set for the cell one step along axis a + 1 towards the octant's side (cell 0 is the point's).
// A node lies on the faces of the axes in its mask (bit a: on the face normal to axis a + 1);
// the cells around it are those whose bits lie within the mask.
//
// A node's value is a function of the node and of the cells around it that are joined to the
// point's cell (material, and across faces without a resistance plane), so every cell that
// shares a node without a resistance between them reads the same value there, and the field is
// continuous across every such face; the value lies within those of the nodes it is made of:
// - a cell centre: the cell's temperature;
// - a node on a face held without surface resistance: the held temperature (the mean, weighted
//   as below, where faces held at different temperatures meet);
// - otherwise, along each axis of the mask with joined cells on both sides: the mean of the two
//   nodes half a cell to either side, weighted by conductivity over half the width (for a face
//   the conductance-weighted mean of its two cells, exact for a layered 1-D field), the mean of
//   these over the axes;
// - a node of one cell alone (on its outer edge or corner, or a face to a cell not joined): its
//   faces there, the faces that hold a temperature weighted by conductivity over the distance
//   to the node, plus the drop to every face that takes a heat flux, within the faces' values.
//   A face towards an adiabatic boundary or void thus keeps the zero gradient across it, so a
//   1-D field is exact with every kind of end.
class OctantNodes {
public:
    OctantNodes(const State& state, platform::Diagnostics& diagnostics, const CellIndex& c, const int side[3])
        : state_(state), diagnostics_(diagnostics) {
        const NumericalGrid& grid = state.Grid;
        for (int a = 0; a < 3; ++a) {
            side_[a] = side[a];
            const CellLineArray& widths = WidthsOf(grid, a + 1);
            width_[a][0] = widths[c[a + 1]];
            width_[a][1] = widths[c[a + 1] + side[a]];
        }
        for (int o = 0; o < 8; ++o) {
            CellIndex& m = cell_[o];
            m = {c.I + (o & 1 ? side[0] : 0), c.J + (o & 2 ? side[1] : 0), c.K + (o & 4 ? side[2] : 0)};
            if (!IsMaterialKind(grid.CellKind(m.I, m.J, m.K))) continue;
            material_ |= 1u << o;
            temp_[o] = grid.CellTemp(m.I, m.J, m.K);
            lambda_[o] = CellConductivity(state, m.I, m.J, m.K);
        }
    }

    // The node with the face axes `mask`, seen from the point's cell.
    double Node(int mask) { return Value(mask, JoinedAround(mask)); }

private:
    double Width(int o, int a) const { return width_[a][(o >> a) & 1]; }

    // The cells {o ^ bit a : o in cells}.
    static unsigned Flip(unsigned cells, int a) {
        static constexpr unsigned Low[3] = {0x55, 0x33, 0x0F};
        const int shift = 1 << a;
        return ((cells & Low[a]) << shift) | ((cells >> shift) & Low[a]);
    }

    // Whether cells o and n (n = o + bit a) conduct through their face without a resistance
    // plane: the face conductance is the series of the two half cells (stored as a single).
    bool Joined(int o, int n, int a) const {
        if (!(lambda_[o] > 0) || !(lambda_[n] > 0)) return false;
        const CellIndex& low = side_[a] > 0 ? cell_[o] : cell_[n];
        const double conductance = ConductancesOf(state_.Grid, a + 1)(low.I, low.J, low.K);
        const int u = a == 0 ? 1 : 0, v = a == 2 ? 1 : 2;
        const double area = Width(o, u) * Width(o, v);
        const double series = area / (Width(o, a) / (2 * lambda_[o]) + Width(n, a) / (2 * lambda_[n]));
        return conductance >= series * (1 - 1e-5);
    }

    // The cells joined to cell o within `allowed`, its neighbours looked at once.
    unsigned LinkedWithin(int o, unsigned allowed) {
        unsigned linked = 0;
        for (int a = 0; a < 3; ++a) {
            const int n = o ^ (1 << a);
            if (!(allowed & (1u << n))) continue;
            const int slot = std::min(o, n) * 3 + a;
            if (!(linkKnown_ & (1u << slot))) {
                linkKnown_ |= 1u << slot;
                if (Joined(std::min(o, n), std::max(o, n), a)) linkJoined_ |= 1u << slot;
            }
            if (linkJoined_ & (1u << slot)) linked |= 1u << n;
        }
        return linked;
    }

    // The cells around the node of `mask` joined to the point's cell.
    unsigned JoinedAround(int mask) {
        unsigned allowed = 0;
        for (int o = 0; o < 8; ++o)
            if ((o & ~mask) == 0) allowed |= 1u << o;
        allowed &= material_;
        unsigned cells = 1u & allowed, open = cells;
        while (open != 0) {
            const int o = std::countr_zero(open);
            open &= open - 1;
            const unsigned added = LinkedWithin(o, allowed) & ~cells;
            cells |= added;
            open |= added;
        }
        return cells;
    }

    // The face of cell o across the node's plane normal to axis a + 1.
    const BoundaryFace& FaceOf(int o, int a) {
        const int slot = o * 3 + a;
        if (!(haveFace_ & (1u << slot))) {
            haveFace_ |= 1u << slot;
            const int towards = (o >> a) & 1 ? -side_[a] : side_[a];
            face_[slot] = FaceOfCell(state_, diagnostics_, cell_[o], a + 1, towards);
        }
        return face_[slot];
    }

    // Weight of the face of cell o normal to axis a + 1 at the node of `mask`: conductivity over
    // the distance from the face's centre to the node.
    double FaceWeight(int o, int a, int mask) const {
        double distance = 0;
        for (int b = 0; b < 3; ++b)
            if (b != a && (mask & (1 << b))) distance += Width(o, b) * Width(o, b) / 4;
        return distance > 0 ? lambda_[o] / std::sqrt(distance) : 1.0;
    }

    // Conductivity over half the width along axis a + 1 of the cells of one side, the mean of
    // their conductivities.
    double SideWeight(unsigned cells, int a) const {
        double sum = 0;
        const int count = std::popcount(cells);
        const int first = std::countr_zero(cells);
        for (unsigned rest = cells; rest != 0; rest &= rest - 1) sum += lambda_[std::countr_zero(rest)];
        return sum / count / (Width(first, a) / 2);
    }

    double Value(int mask, unsigned cells) {
        if (mask == 0) return temp_[std::countr_zero(cells)];
        const std::size_t key = static_cast<std::size_t>(mask) * 256 + cells;
        if (known_[key / 64] & (std::uint64_t{1} << (key % 64))) return memo_[key];
        const double value = Compute(mask, cells);
        known_[key / 64] |= std::uint64_t{1} << (key % 64);
        memo_[key] = value;
        return value;
    }

    double Compute(int mask, unsigned cells) {
        // Faces held without surface resistance that meet at the node: those of the cells whose
        // neighbour across one of the node's planes is not joined.
        double fixedSum = 0, fixedWeight = 0;
        for (int a = 0; a < 3; ++a) {
            if (!(mask & (1 << a))) continue;
            for (unsigned open = cells & ~Flip(cells, a); open != 0; open &= open - 1) {
                const int o = std::countr_zero(open);
                const BoundaryFace& face = FaceOf(o, a);
                if (face.Hold != FaceHold::Fixed) continue;
                const double w = FaceWeight(o, a, mask);
                fixedSum += w * face.Value;
                fixedWeight += w;
            }
        }
        if (fixedWeight > 0) return fixedSum / fixedWeight;

        // Between the nodes half a cell to either side, along each axis that has joined cells on
        // both sides of the node.
        static constexpr unsigned NearSide[3] = {0x55, 0x33, 0x0F};
        double sum = 0;
        int count = 0;
        for (int a = 0; a < 3; ++a) {
            if (!(mask & (1 << a))) continue;
            const unsigned low = cells & NearSide[a], high = cells & ~NearSide[a];
            if (low == 0 || high == 0) continue;
            const int rest = mask & ~(1 << a);
            const double wLow = SideWeight(low, a), wHigh = SideWeight(high, a);
            const double vLow = Value(rest, low), vHigh = Value(rest, high);
            sum += wLow + wHigh > 0 ? (wLow * vLow + wHigh * vHigh) / (wLow + wHigh) : (vLow + vHigh) / 2;
            ++count;
        }
        if (count > 0) return sum / count;

        // One cell alone: its faces that meet at the node.
        const int o = std::countr_zero(cells);
        double held = 0, heldWeight = 0, drop = 0;
        double lowest = std::numeric_limits<double>::max(), highest = std::numeric_limits<double>::lowest();
        for (int a = 0; a < 3; ++a) {
            if (!(mask & (1 << a))) continue;
            const BoundaryFace& face = FaceOf(o, a);
            lowest = std::min(lowest, face.Value);
            highest = std::max(highest, face.Value);
            if (face.Hold == FaceHold::Flux) {
                drop += face.Value - temp_[o];
            } else {
                const double w = FaceWeight(o, a, mask);
                held += w * face.Value;
                heldWeight += w;
            }
        }
        const double value = (heldWeight > 0 ? held / heldWeight : temp_[o]) + drop;
        return std::clamp(value, lowest, highest);
    }

    const State& state_;
    platform::Diagnostics& diagnostics_;
    int side_[3] = {1, 1, 1};
    double width_[3][2] = {};
    CellIndex cell_[8];
    unsigned material_ = 0;  // bit o: cell o is material
    double temp_[8] = {}, lambda_[8] = {};
    std::uint32_t linkKnown_ = 0, linkJoined_ = 0;  // bit 3·o + a: the face of o towards o + bit a
    std::uint32_t haveFace_ = 0;
    BoundaryFace face_[24];
    std::uint64_t known_[32] = {};  // the node values computed so far, by mask · 256 + cells
    double memo_[2048];
};

}  // namespace

float FaceListFlow(const State& state, const FaceList& list, int count, bool lowSide, float area,
                   float conductance, int cornerI, int cornerJ, int cornerK, int i, int j, int k) {
    const double t = state.Grid.CellTemp(i, j, k);
    const double sign = lowSide ? 1.0 : -1.0;
    double flow = 0;
    for (int e = 1, n = std::clamp(count, 0, MaxFaceEntries); e <= n; ++e) {
        const TBCFaceEntry& entry = list[e];
        if (entry.I != cornerI || entry.J != cornerJ || entry.K != cornerK) continue;
        // A corner cell has one face towards each side, so one entry per list. A time-function
        // entry carries the flow the solver gives it, K·(f − T).
        if (entry.Kind == BCKindHeatFlow) flow = sign * area * entry.Value;
        else if (entry.Kind == BCKindTemperature) flow = sign * conductance * (entry.Value - t);
        else if (entry.Kind == BCKindTimeFunction)
            flow = sign * conductance * (state.Problem.TimeFunction.Value - t);
        else continue;
        break;
    }
    return static_cast<float>(flow);
}

void CellFaceFlows(const State& state, int i, int j, int k, int axis, float& qLow, float& qHigh,
                   bool& found) {
    const NumericalGrid& grid = state.Grid;
    qLow = qHigh = NoFlow;
    if (!IsMaterialKind(grid.CellKind(i, j, k))) {
        found = false;
        return;
    }
    const CellIndex c{i, j, k};
    CellIndex low = c, high = c;
    (axis == 1 ? low.I : axis == 2 ? low.J : low.K) -= 1;
    (axis == 1 ? high.I : axis == 2 ? high.J : high.K) += 1;
    const CellArray<float>& conductances = ConductancesOf(grid, axis);
    const float kLow = conductances(low.I, low.J, low.K);
    const float kHigh = conductances(i, j, k);
    const int u = axis == 1 ? 2 : 1, v = axis == 3 ? 2 : 3;
    const float area = static_cast<float>(static_cast<double>(WidthsOf(grid, u)[c[u]]) *
                                          WidthsOf(grid, v)[c[v]]);
    const double tc = grid.CellTemp(i, j, k);

    const double tLow = grid.CellTemp(low.I, low.J, low.K);
    switch (grid.CellKind(low.I, low.J, low.K)) {
        case CellInterior: case CellSurface: case CellTempBoundary: case CellFunctionBoundary:
            qLow = static_cast<float>((tLow - tc) * kLow);
            break;
        case CellFluxBoundary:
            qLow = static_cast<float>(tLow * area);
            break;
        case CellInternalCorner: {
            const FaceListView faces = FaceListOf(grid, axis, true);
            qLow = FaceListFlow(state, faces.List, faces.Count, true, area, kLow, low.I, low.J,
                                low.K, i, j, k);
            break;
        }
        default: break;
    }
    const double tHigh = grid.CellTemp(high.I, high.J, high.K);
    switch (grid.CellKind(high.I, high.J, high.K)) {
        case CellInterior: case CellSurface: case CellTempBoundary: case CellFunctionBoundary:
            qHigh = static_cast<float>((tc - tHigh) * kHigh);
            break;
        case CellFluxBoundary:
            qHigh = static_cast<float>(-tHigh * area);
            break;
        case CellInternalCorner: {
            const FaceListView faces = FaceListOf(grid, axis, false);
            qHigh = FaceListFlow(state, faces.List, faces.Count, false, area, kHigh, high.I,
                                 high.J, high.K, i, j, k);
            break;
        }
        default: break;
    }
}

float TempAtPoint(State& state, platform::Diagnostics& diagnostics, bool logOutside, bool& found,
                  int i, int j, int k, float x, float y, float z, PointFieldCache* cache) {
    const NumericalGrid& grid = state.Grid;
    found = false;
    if (grid.Nx < 1 || grid.Ny < 1 || grid.Nz < 1) return 0;
    if (i == -1) i = CellIndexAt(grid, 1, x);
    if (j == -1) j = CellIndexAt(grid, 2, y);
    if (k == -1) k = CellIndexAt(grid, 3, z);
    if (i < 1 || i > grid.Nx || j < 1 || j > grid.Ny || k < 1 || k > grid.Nz) return 0;

    if (!InsideAlong(grid.CellXC, grid.CellDX, i, x) ||
        !InsideAlong(grid.CellYC, grid.CellDY, j, y) ||
        !InsideAlong(grid.CellZC, grid.CellDZ, k, z)) {
        if (logOutside) diagnostics.InfoLogLine("Outside area!");
        return 0;
    }
    found = true;
    float lowX, highX, lowY, highY, lowZ, highZ;
    CellFaceFlows(state, i, j, k, 1, lowX, highX, found);
    CellFaceFlows(state, i, j, k, 2, lowY, highY, found);
    CellFaceFlows(state, i, j, k, 3, lowZ, highZ, found);
    if (!found) return 0;

    const double lambda = CellConductivity(state, i, j, k);
    const double dx = grid.CellDX[i], dy = grid.CellDY[j], dz = grid.CellDZ[k];
    // A cell without conductivity or extent gives no meaningful gradient: the placeholder 1.0
    // is never taken for a temperature, because the point counts as not found.
    if (lambda < 1e-20 || dx < 1e-20 || dy < 1e-20 || dz < 1e-20) {
        diagnostics.WriteMessage("Get temp failed, report error #51");
        found = false;
        return 1.0f;
    }
    const double qx = lowX + (highX - lowX) * (x - (grid.CellXC[i] - dx / 2)) / dx;
    const double qy = lowY + (highY - lowY) * (y - (grid.CellYC[j] - dy / 2)) / dy;
    const double qz = lowZ + (highZ - lowZ) * (z - (grid.CellZC[k] - dz / 2)) / dz;
    state.Run.PointFluxX = static_cast<float>(static_cast<float>(qx) / dy / dz);
    state.Run.PointFluxY = static_cast<float>(static_cast<float>(qy) / dx / dz);
    state.Run.PointFluxZ = static_cast<float>(static_cast<float>(qz) / dx / dy);

    // The trilinear blend of the eight nodes of the point's octant; s: the point's distance from
    // the centre in half cell widths (a point within the tolerance beyond a face on it).
    const double point[3] = {x, y, z};
    const double centre[3] = {grid.CellXC[i], grid.CellYC[j], grid.CellZC[k]};
    const double halfWidth[3] = {dx / 2, dy / 2, dz / 2};
    int side[3];
    double s[3];
    for (int a = 0; a < 3; ++a) {
        const double offset = point[a] - centre[a];
        side[a] = offset < 0 ? -1 : 1;
        s[a] = std::min(std::fabs(offset) / halfWidth[a], 1.0);
    }
    const int sides = (side[0] > 0 ? 1 : 0) | (side[1] > 0 ? 2 : 0) | (side[2] > 0 ? 4 : 0);
    double weight[8], nodes[8];
    for (int mask = 0; mask < 8; ++mask) {
        weight[mask] = 1;
        for (int a = 0; a < 3; ++a) weight[mask] *= mask & (1 << a) ? s[a] : 1 - s[a];
    }
    if (!(cache && cache->Find(i, j, k, sides, nodes))) {
        OctantNodes octant(state, diagnostics, CellIndex{i, j, k}, side);
        // A node of no weight is not needed, unless the octant is kept for other points.
        for (int mask = 0; mask < 8; ++mask) nodes[mask] = cache || weight[mask] > 0 ? octant.Node(mask) : 0;
        if (cache) cache->Keep(i, j, k, sides, nodes);
    }
    double t = 0;
    for (int mask = 0; mask < 8; ++mask) t += weight[mask] * nodes[mask];
    return static_cast<float>(t);
}

PointFieldCache::PointFieldCache() : entries_(4096) {}

std::size_t PointFieldCache::Slot(int i, int j, int k, int sides) {
    const auto key = ((static_cast<std::size_t>(i) * 379 + static_cast<std::size_t>(j)) * 379 +
                      static_cast<std::size_t>(k)) * 8 + static_cast<std::size_t>(sides);
    return key % 4093;
}

bool PointFieldCache::Find(int i, int j, int k, int sides, double nodes[8]) const {
    const Entry& entry = entries_[Slot(i, j, k, sides)];
    if (entry.Generation != generation_ || entry.I != i || entry.J != j || entry.K != k || entry.Sides != sides)
        return false;
    std::copy(entry.Nodes, entry.Nodes + 8, nodes);
    return true;
}

void PointFieldCache::Keep(int i, int j, int k, int sides, const double nodes[8]) {
    Entry& entry = entries_[Slot(i, j, k, sides)];
    entry.I = i, entry.J = j, entry.K = k, entry.Sides = sides, entry.Generation = generation_;
    std::copy(nodes, nodes + 8, entry.Nodes);
}

float TempAtPointRetry(State& state, platform::Diagnostics& diagnostics, float& x, float& y,
                       float& z, float sx, float sy, float sz, bool& found) {
    found = false;
    float t = TempAtPoint(state, diagnostics, false, found, -1, -1, -1, x, y, z);
    if (found) return t;
    // Points moved along one axis are tried first, then along two, then along all three: a point
    // on a face towards void finds the material beside that face without being carried along the
    // face (across a resistance plane close by).
    for (int moved = 1; moved <= 3; ++moved)
        for (int a = -1; a <= 1; ++a)
            for (int b = -1; b <= 1; ++b)
                for (int c = -1; c <= 1; ++c) {
                    if ((a != 0) + (b != 0) + (c != 0) != moved) continue;
                    const float px = static_cast<float>(x * (1.0 + c * static_cast<double>(sx)));
                    const float py = static_cast<float>(y * (1.0 + b * static_cast<double>(sy)));
                    const float pz = static_cast<float>(z * (1.0 + a * static_cast<double>(sz)));
                    t = TempAtPoint(state, diagnostics, false, found, -1, -1, -1, px, py, pz);
                    if (found) {
                        x = px, y = py, z = pz;
                        return t;
                    }
                }
    return t;
}

void TempAndFluxAtPoint(State& state, platform::Diagnostics& diagnostics, bool& found, float& t,
                        float& qx, float& qy, float& qz, float x, float y, float z) {
    found = false;
    const NumericalGrid& grid = state.Grid;
    float px = static_cast<float>(static_cast<double>(x) + grid.RefPointX);
    float py = static_cast<float>(static_cast<double>(y) + grid.RefPointY);
    float pz = static_cast<float>(static_cast<double>(z) + grid.RefPointZ);
    float value = TempAtPointRetry(state, diagnostics, px, py, pz, 1e-6f, 1e-6f, 1e-6f, found);
    if (!found) value = TempAtPointRetry(state, diagnostics, px, py, pz, 1e-5f, 1e-5f, 1e-5f, found);
    if (!found) value = TempAtPoint(state, diagnostics, false, found, -1, -1, -1, px, py, pz);
    if (!found) return;
    t = value;
    qx = state.Run.PointFluxX;
    qy = state.Run.PointFluxY;
    qz = state.Run.PointFluxZ;
}

}  // namespace fento
