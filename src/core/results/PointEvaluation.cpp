#include "core/results/PointEvaluation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>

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

bool HoldsTemperature(const State& state, const CellIndex& c, int axis, int side) {
    double held = 0;
    return HeldTemperature(state, c, axis, side, held);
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

// The temperature of the face of cell c on the given side of axis, as the evaluation has it:
// the face temperature (behind the surface resistance of a held face); on a face that takes a
// heat flux (a flux boundary, or an internal corner's flux entry) the cell's temperature plus
// the flux's drop over the half cell, which a face temperature alone leaves out.
double FaceValue(const State& state, platform::Diagnostics& diagnostics, const CellIndex& c, int axis,
                 int side) {
    const NumericalGrid& grid = state.Grid;
    const CellIndex n = Beside(c, axis, side);
    double flux = 0;  // W/m² into the cell
    bool fluxFace = false;
    switch (grid.CellKind(n.I, n.J, n.K)) {
        case CellFluxBoundary: flux = grid.CellTemp(n.I, n.J, n.K), fluxFace = true; break;
        case CellInternalCorner: {
            const FaceListView faces = FaceListOf(grid, axis, side < 0);
            float value = 0;
            if (!FindFaceEntryValue(state, faces.List, faces.Count, n.I, n.J, n.K, value) &&
                FindFaceEntryFlux(faces.List, faces.Count, n.I, n.J, n.K, value))
                flux = value, fluxFace = true;
            break;
        }
        default: break;
    }
    const double lambda = CellConductivity(state, c.I, c.J, c.K);
    if (fluxFace && lambda > 0)
        return grid.CellTemp(c.I, c.J, c.K) + flux * (WidthsOf(grid, axis)[c[axis]] / 2.0) / lambda;
    float factor = 1;
    bool noValue = false;
    return FaceTemperature(state, diagnostics, c.I, c.J, c.K, n.I, n.J, n.K, factor, noValue);
}

// The face of cell c normal to axis a + 1 on the given side, with the temperatures at its
// centre (`FaceTemperature`), the middles of its edges and its corners. An edge's or a corner's
// temperature is the mean of the temperatures of the faces of the cells that meet there in the
// face's plane (two at an edge, four at a corner), weighted as `CornerTemperatures` weighs them;
// cells that are not part of the body count not at all. So every cell around an edge or a
// corner gives it the same temperature, and a field that does not change along an axis of the
// face does not change along it on the face either.
class FacePlane {
public:
    int U = 0, V = 0;  // the in-plane axes (0..2)
    double Centre = 0;

    FacePlane(const State& state, platform::Diagnostics& diagnostics, const CellIndex& c, int a, int side)
        : state_(state), diagnostics_(diagnostics), c_(c), a_(a), side_(side) {
        U = a == 0 ? 1 : 0, V = a == 2 ? 1 : 2;
        Centre = FaceOf(c);
    }
    // The temperature at the corner (both in-plane sides given) or the middle of the edge (one
    // side 0) of the face; at[b]: the side along axis b + 1.
    double At(const int at[3]) const {
        double sumW = 0, sumWT = 0;
        const NumericalGrid& grid = state_.Grid;
        // The cells c and c + du (+ dv, + du + dv): each offset once.
        for (int du = 0; du <= 1; ++du)
            for (int dv = 0; dv <= 1; ++dv) {
                if ((du && at[U] == 0) || (dv && at[V] == 0)) continue;
                const CellIndex m = Beside(Beside(c_, U + 1, du * at[U]), V + 1, dv * at[V]);
                if (!IsMaterialKind(grid.CellKind(m.I, m.J, m.K))) continue;
                const double w = CellConductivity(state_, m.I, m.J, m.K) /
                                 std::hypot(WidthsOf(grid, U + 1)[m[U + 1]] / 2.0,
                                            WidthsOf(grid, V + 1)[m[V + 1]] / 2.0);
                sumW += w;
                sumWT += w * (du == 0 && dv == 0 ? Centre : FaceOf(m));
            }
        return sumW > 0 ? sumWT / sumW : Centre;
    }

private:
    double FaceOf(const CellIndex& m) const {
        const CellIndex n = Beside(m, a_ + 1, side_);
        float factor = 0;
        bool noValue = false;
        return FaceTemperature(state_, diagnostics_, m.I, m.J, m.K, n.I, n.J, n.K, factor, noValue);
    }

    const State& state_;
    platform::Diagnostics& diagnostics_;
    CellIndex c_;
    int a_, side_;
};

// The temperature at a point on the face of cell c normal to axis a + 1 (on side side[a]),
// interpolated within the face's plane between the face temperature at its centre, the middles
// of its edges and its corners. The corners are shared with the cells beside, so the value runs
// on across the cell's edges, and it does not depend on the point's side at the face centre.
// Where the face meets another held face of the cell, the edge and the corner take the mean
// of both faces' temperatures there, so the point reads the same from either face.
// s[b]: the point's distance from the centre along axis b + 1 in half cell widths (0..1).
double InFacePlane(const State& state, platform::Diagnostics& diagnostics, const CellIndex& c, int a,
                   const int side[3], const double s[3]) {
    const FacePlane face(state, diagnostics, c, a, side[a]);
    const int u = face.U, v = face.V;
    const int su = side[u] != 0 ? side[u] : 1, sv = side[v] != 0 ? side[v] : 1;
    // The held faces of the cell beside the point's quarter of this face.
    std::optional<FacePlane> besideU, besideV;
    if (HoldsTemperature(state, c, u + 1, su)) besideU.emplace(state, diagnostics, c, u, su);
    if (HoldsTemperature(state, c, v + 1, sv)) besideV.emplace(state, diagnostics, c, v, sv);
    const auto shared = [&](int alongU, int alongV) {
        int at[3] = {0, 0, 0};
        at[a] = side[a], at[u] = alongU, at[v] = alongV;
        double sum = face.At(at);
        int count = 1;
        if (alongU != 0 && besideU) sum += besideU->At(at), ++count;
        if (alongV != 0 && besideV) sum += besideV->At(at), ++count;
        return sum / count;
    };
    const double centre = face.Centre;
    const double edgeU = shared(su, 0), edgeV = shared(0, sv), corner = shared(su, sv);
    return centre + s[u] * (edgeU - centre) + s[v] * (edgeV - centre) +
           s[u] * s[v] * (corner - edgeU - edgeV + centre);
}

// The point value, held within the temperatures that the evaluation has on the point's side
// of cell c: the cell's own, the temperatures of the faces on that side and those of their
// edges and corners (`FaceTemperature`, `CornerTemperatures`). These include the surface
// resistance of a held face and the drop towards a face that takes a heat flux, so a point on
// such a face reads a temperature the face can have (not the air's beyond the resistance, nor
// the cell centre's beside a heated face). The cell's linear field, the sum of its axis
// corrections in particular, can pass beyond them where the flows through the faces of a cell
// differ much (beside a held face, at the start of a run, beside far smaller cells); a value
// within them is kept, so 1-D fields stay exact. A point on a face held without surface
// resistance reads the held temperature, which the whole face has (on an edge of two such
// faces, their mean).
// side[a]: the point's side of the centre along axis a + 1; onFace[a]: it lies on that face.
double BoundedTemperature(const State& state, platform::Diagnostics& diagnostics, const CellIndex& c,
                          const int side[3], const bool onFace[3], double t) {
    const NumericalGrid& grid = state.Grid;
    double heldSum = 0;
    int heldCount = 0;
    for (int a = 0; a < 3; ++a) {
        double held = 0;
        if (onFace[a] && HeldTemperature(state, c, a + 1, side[a], held) &&
            HeldWithoutResistance(state, c, a + 1, side[a]))
            heldSum += held, ++heldCount;
    }
    if (heldCount > 0) return heldSum / heldCount;

    double low = grid.CellTemp(c.I, c.J, c.K), high = low;
    const auto include = [&](double value) {
        low = std::min(low, value);
        high = std::max(high, value);
    };
    // Along an axis where the point lies at the centre, both sides count.
    for (int a = 0; a < 3; ++a)
        for (const int sd : {-1, 1}) {
            if (side[a] != 0 && side[a] != sd) continue;
            include(FaceValue(state, diagnostics, c, a + 1, sd));
        }
    if (t >= low && t <= high) return t;
    // Beyond the faces: the edges and corners on the point's side may still hold the value.
    for (int a = 0; a < 3; ++a)
        for (const int sd : {-1, 1}) {
            if (side[a] != 0 && side[a] != sd) continue;
            const CellIndex n = Beside(c, a + 1, sd);
            float corners[4];
            CornerTemperatures(state, diagnostics, static_cast<float>(FaceValue(state, diagnostics, c, a + 1, sd)),
                               corners[0], corners[1], corners[2], corners[3], c.I, c.J, c.K, n.I, n.J, n.K);
            // In-plane axes u, v of the face; corners c1 (u−, v−), c2 (u−, v+), c3 (u+, v+), c4 (u+, v−).
            const int u = a == 0 ? 1 : 0, v = a == 2 ? 1 : 2;
            const int cornerU[4] = {-1, -1, 1, 1}, cornerV[4] = {-1, 1, 1, -1};
            for (int m = 0; m < 4; ++m)
                if ((side[u] == 0 || side[u] == cornerU[m]) && (side[v] == 0 || side[v] == cornerV[m]))
                    include(corners[m]);
        }
    return std::clamp(t, low, high);
}

// The quarter of one cell face on the point's side: the face temperature at its centre and the
// temperatures at its four corners (c1 (u−, v−), c2 (u−, v+), c3 (u+, v+), c4 (u+, v−)).
struct FaceCorners {
    double Centre = 0;
    float Corners[4] = {0, 0, 0, 0};

    static int CornerOf(int sideU, int sideV) {
        if (sideU < 0) return sideV < 0 ? 0 : 1;
        return sideV < 0 ? 3 : 2;
    }
    // Middle of the face edge on side `side` of the in-plane axis `u` (true) or `v` (false).
    double EdgeMiddle(bool alongU, int side) const {
        const int a = alongU ? CornerOf(side, -1) : CornerOf(-1, side);
        const int b = alongU ? CornerOf(side, +1) : CornerOf(+1, side);
        return (static_cast<double>(Corners[a]) + Corners[b]) / 2;
    }
};

// The point lies in the part of cell c where two or three faces that end at held temperatures
// meet. Each axis correction of the cell's linear field runs from the cell centre to one of
// these faces, so their plain sum counts the drop towards the boundaries once per face and
// ends below (or above) every temperature around the edge. The sum is kept, and the part that
// is counted twice is replaced by the temperatures at the edges and the corner of the cell, a
// mean of the face temperatures beside them: the result is the multilinear interpolation
// between the cell centre, the face centres, the edge middles and the corner, and it equals
// the plain sum wherever fewer than two such faces are near.
// s[a]: the point's distance from the centre along axis a + 1 in half cell widths (0..1);
// side[a]: the side it lies on; correction[a]: the axis correction of the linear field.
double EdgeTemperature(const State& state, platform::Diagnostics& diagnostics, const CellIndex& c,
                       const bool exposed[3], const int side[3], const double s[3],
                       const double correction[3]) {
    FaceCorners faces[3];
    for (int a = 0; a < 3; ++a) {
        if (!exposed[a]) continue;
        const CellIndex n = Beside(c, a + 1, side[a]);
        float factor = 0;
        bool noValue = false;
        FaceCorners& face = faces[a];
        const float centre = FaceTemperature(state, diagnostics, c.I, c.J, c.K, n.I, n.J, n.K, factor, noValue);
        face.Centre = centre;
        CornerTemperatures(state, diagnostics, centre, face.Corners[0], face.Corners[1], face.Corners[2],
                           face.Corners[3], c.I, c.J, c.K, n.I, n.J, n.K);
    }
    // In-plane axes of the face normal to a: (y, z), (x, z), (x, y).
    const auto inPlane = [](int a, int& u, int& v) {
        u = a == 0 ? 1 : 0;
        v = a == 2 ? 1 : 2;
    };
    // The middle of the edge where the faces normal to a and b meet, seen from both faces.
    const auto edge = [&](int a, int b) {
        int u, v;
        inPlane(a, u, v);
        const double fromA = faces[a].EdgeMiddle(b == u, side[b]);
        inPlane(b, u, v);
        const double fromB = faces[b].EdgeMiddle(a == u, side[a]);
        return (fromA + fromB) / 2;
    };
    const double tc = state.Grid.CellTemp(c.I, c.J, c.K);
    double t = tc + correction[0] + correction[1] + correction[2];
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b)
            if (exposed[a] && exposed[b])
                t += s[a] * s[b] * (edge(a, b) - faces[a].Centre - faces[b].Centre + tc);
    if (exposed[0] && exposed[1] && exposed[2]) {
        double corner = 0;
        for (int a = 0; a < 3; ++a) {
            int u, v;
            inPlane(a, u, v);
            corner += faces[a].Corners[FaceCorners::CornerOf(side[u], side[v])] / 3.0;
        }
        const double centres = faces[0].Centre + faces[1].Centre + faces[2].Centre;
        t += s[0] * s[1] * s[2] * (corner - edge(0, 1) - edge(0, 2) - edge(1, 2) + centres - tc);
    }
    return t;
}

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
                  int i, int j, int k, float x, float y, float z) {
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
    const auto fluxAt = [&](const double p[3], double q[3]) {
        q[0] = static_cast<float>(lowX + (highX - lowX) * (p[0] - (grid.CellXC[i] - dx / 2)) / dx);
        q[1] = static_cast<float>(lowY + (highY - lowY) * (p[1] - (grid.CellYC[j] - dy / 2)) / dy);
        q[2] = static_cast<float>(lowZ + (highZ - lowZ) * (p[2] - (grid.CellZC[k] - dz / 2)) / dz);
    };
    const double point[3] = {x, y, z};
    double q[3];
    fluxAt(point, q);
    state.Run.PointFluxX = static_cast<float>(q[0] / dy / dz);
    state.Run.PointFluxY = static_cast<float>(q[1] / dx / dz);
    state.Run.PointFluxZ = static_cast<float>(q[2] / dx / dy);
    const double centre[3] = {grid.CellXC[i], grid.CellYC[j], grid.CellZC[k]};
    const double halfWidth[3] = {dx / 2, dy / 2, dz / 2};
    const double across[3] = {dy * dz, dx * dz, dx * dy};
    const CellIndex c{i, j, k};
    // The point's side of the centre along each axis (−1, 0, +1), its distance from the centre
    // in half cell widths (0..1) and whether it lies on the face there.
    struct Place {
        int Side[3];
        double S[3];
        bool OnFace[3];
    };
    const auto placeOf = [&](const double p[3]) {
        Place place{};
        for (int a = 0; a < 3; ++a) {
            const double offset = p[a] - centre[a];
            place.Side[a] = offset > 0 ? 1 : offset < 0 ? -1 : 0;
            place.S[a] = std::min(std::abs(offset) / halfWidth[a], 1.0);
            // Coordinates are singles: a point given on a face lies within their precision of it.
            place.OnFace[a] = place.Side[a] != 0 && place.S[a] >= 1 - 1e-5;
        }
        return place;
    };
    // The cell's linear field at p, held within the temperatures around it. Where two or three
    // faces that hold a temperature meet, the axis corrections are not simply added.
    const auto cellField = [&](const double p[3]) {
        double qp[3];
        fluxAt(p, qp);
        const Place place = placeOf(p);
        double correction[3];
        bool exposed[3];
        int exposedCount = 0;
        for (int a = 0; a < 3; ++a) {
            correction[a] = (centre[a] - p[a]) * qp[a] / lambda / across[a];
            exposed[a] = place.Side[a] != 0 && HoldsTemperature(state, c, a + 1, place.Side[a]);
            exposedCount += exposed[a];
        }
        const double t = exposedCount >= 2
                             ? EdgeTemperature(state, diagnostics, c, exposed, place.Side, place.S, correction)
                             : grid.CellTemp(i, j, k) + correction[0] + correction[1] + correction[2];
        return BoundedTemperature(state, diagnostics, c, place.Side, place.OnFace, t);
    };
    const Place place = placeOf(point);
    // A point on a face held without surface resistance reads the held temperature.
    for (int a = 0; a < 3; ++a)
        if (place.OnFace[a] && HoldsTemperature(state, c, a + 1, place.Side[a]) &&
            HeldWithoutResistance(state, c, a + 1, place.Side[a]))
            return static_cast<float>(cellField(point));
    // Towards a face held behind a surface resistance, the field passes over into the face's
    // own, interpolated within the face's plane (`InFacePlane`), which runs on across the
    // cell's edges and centre: the linear field at the point plus, in proportion to the
    // distance from the centre, the difference of the face's field and the linear field at the
    // point's foot on the face. Where two or three such faces are near, this is done for one
    // face after the other, each on the field that the faces before it made.
    int faces[3], faceCount = 0;
    for (int a = 0; a < 3; ++a)
        if (place.Side[a] != 0 && place.S[a] > 0 && HoldsTemperature(state, c, a + 1, place.Side[a]) &&
            !HeldWithoutResistance(state, c, a + 1, place.Side[a]))
            faces[faceCount++] = a;
    const std::function<double(int, const double*)> blended = [&](int n, const double p[3]) -> double {
        if (n == 0) return cellField(p);
        const int a = faces[n - 1];
        const Place at = placeOf(p);
        const double before = blended(n - 1, p);
        if (at.S[a] <= 0) return before;
        double foot[3] = {p[0], p[1], p[2]};
        foot[a] = centre[a] + place.Side[a] * halfWidth[a];
        const Place onFoot = placeOf(foot);
        return before + at.S[a] * (InFacePlane(state, diagnostics, c, a, onFoot.Side, onFoot.S) - blended(n - 1, foot));
    };
    return static_cast<float>(blended(faceCount, point));
}

float TempAtPointRetry(State& state, platform::Diagnostics& diagnostics, float& x, float& y,
                       float& z, float sx, float sy, float sz, bool& found) {
    found = false;
    float t = TempAtPoint(state, diagnostics, false, found, -1, -1, -1, x, y, z);
    if (found) return t;
    for (int a = -1; a <= 1; ++a)
        for (int b = -1; b <= 1; ++b)
            for (int c = -1; c <= 1; ++c) {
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
