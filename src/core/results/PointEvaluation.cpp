#include "core/results/PointEvaluation.h"

#include <algorithm>

#include "core/model/CellModel.h"
#include "core/model/MeshGeometry.h"
#include "core/model/GridAccess.h"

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
    const float qx = static_cast<float>(lowX + (highX - lowX) * (x - (grid.CellXC[i] - dx / 2)) / dx);
    const float qy = static_cast<float>(lowY + (highY - lowY) * (y - (grid.CellYC[j] - dy / 2)) / dy);
    const float qz = static_cast<float>(lowZ + (highZ - lowZ) * (z - (grid.CellZC[k] - dz / 2)) / dz);
    state.Run.PointFluxX = static_cast<float>(qx / dy / dz);
    state.Run.PointFluxY = static_cast<float>(qy / dx / dz);
    state.Run.PointFluxZ = static_cast<float>(qz / dx / dy);
    const double t = grid.CellTemp(i, j, k) + (grid.CellXC[i] - x) * qx / lambda / dy / dz +
                     (grid.CellYC[j] - y) * qy / lambda / dx / dz +
                     (grid.CellZC[k] - z) * qz / lambda / dx / dy;
    return static_cast<float>(t);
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
