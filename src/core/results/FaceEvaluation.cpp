/*
 * Evaluates temperatures and heat flux on the face between a cell and one neighbour, for result
 * displays. Face-list lookups give the held temperature or flux of a boundary face.
 * FaceTemperature combines the cell, its neighbour's kind and the face conductance into a face
 * temperature and flux density. FaceTempAndFlux instead samples the point evaluation at the face
 * centre. CornerTemperatures blends the face temperatures of the eight in-plane neighbours into
 * the four corners of the face.
 */
#include "core/results/FaceEvaluation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/model/CellModel.h"
#include "core/model/MeshGeometry.h"
#include "core/model/GridAccess.h"
#include "core/results/PointEvaluation.h"

namespace fento {

namespace {

// Entries beyond the list capacity are never stored, so a count above it is not trusted.
int UsableCount(int count) { return std::clamp(count, 0, MaxFaceEntries); }

// The axis (1 x, 2 y, 3 z) of the first index in which the neighbour differs; 0 when none.
int FaceAxis(const CellIndex& c, const CellIndex& n) {
    // Only the first differing index counts, so a diagonal pair is treated as a face along the
    // lowest such axis.
    if (c.I != n.I) return 1;
    if (c.J != n.J) return 2;
    if (c.K != n.K) return 3;
    return 0;
}

// The two in-plane axes of a face normal to axis.
void InPlaneAxes(int axis, int& u, int& v) {
    // x gives (y, z), y gives (x, z) and z gives (x, y).
    u = axis == 1 ? 2 : 1;
    v = axis == 3 ? 2 : 3;
}

CellIndex Shifted(CellIndex c, int axis, int by) {
    (axis == 1 ? c.I : axis == 2 ? c.J : c.K) += by;
    return c;
}

}  // namespace

bool FindFaceEntryValue(const State& state, const FaceList& list, int count, int i, int j, int k,
                        float& value) {
    // Lists are 1-based; the first entry at (i, j, k) of temperature or time-function kind wins,
    // and entries of other kinds at that cell are passed over.
    for (int e = 1, n = UsableCount(count); e <= n; ++e) {
        const TBCFaceEntry& entry = list[e];
        if (entry.I != i || entry.J != j || entry.K != k) continue;
        if (entry.Kind == BCKindTemperature) {
            value = entry.Value;
            return true;
        }
        if (entry.Kind == BCKindTimeFunction) {
            // A time-function entry reads the function's present value, not the entry's own.
            value = state.Problem.TimeFunction.Value;
            return true;
        }
    }
    // value is written on every path, 0 when nothing matches.
    value = 0;
    return false;
}

bool FindFaceEntryFlux(const FaceList& list, int count, int i, int j, int k, float& value) {
    for (int e = 1, n = UsableCount(count); e <= n; ++e) {
        const TBCFaceEntry& entry = list[e];
        if (entry.I == i && entry.J == j && entry.K == k && entry.Kind == BCKindHeatFlow) {
            value = entry.Value;
            return true;
        }
    }
    value = 0;
    return false;
}

float FaceTemperature(const State& state, platform::Diagnostics& diagnostics, int i, int j, int k,
                      int ni, int nj, int nk, float& factor, bool& noValue) {
    const NumericalGrid& grid = state.Grid;
    const CellIndex c{i, j, k}, n{ni, nj, nk};
    noValue = false;
    factor = 1;
    // tc stays the answer whenever no neighbour temperature is available.
    const double tc = grid.CellTemp(i, j, k);
    const int axis = FaceAxis(c, n);
    if (axis == 0) return static_cast<float>(tc);
    // Conductances are indexed by the lower cell of the pair, so the face between k and k+1 is
    // read at k, whichever side c lies on.
    const bool plusSide = n[axis] > c[axis];
    const CellIndex faceLow = plusSide ? c : n;
    const float conductance = ConductancesOf(grid, axis)(faceLow.I, faceLow.J, faceLow.K);

    double tn = 0;
    bool haveTn = false;
    const std::uint8_t neighbourKind = grid.CellKind(ni, nj, nk);
    switch (neighbourKind) {
        case CellInterior: case CellSurface: case CellTempBoundary:
            tn = grid.CellTemp(ni, nj, nk), haveTn = true;
            break;
        case CellFunctionBoundary:
            tn = state.Problem.TimeFunction.Value, haveTn = true;
            break;
        case CellInternalCorner: {
            // The entry of n whose surface cell is c: on the far side of n as seen from c.
            const FaceListView faces = FaceListOf(grid, axis, !plusSide);
            float value = 0;
            if (FindFaceEntryValue(state, faces.List, faces.Count, ni, nj, nk, value)) {
                tn = value, haveTn = true;
            } else if (FindFaceEntryFlux(faces.List, faces.Count, ni, nj, nk, value)) {
                factor = value;
            } else {
                noValue = true;
            }
            break;
        }
        // The value stored in the neighbour's CellTemp is passed out as factor unchanged, and the
        // cell temperature is returned.
        case CellFluxBoundary:
            factor = static_cast<float>(grid.CellTemp(ni, nj, nk));
            break;
        default:
            break;
    }
    if (!haveTn) return static_cast<float>(tc);

    int u = 0, v = 0;
    InPlaneAxes(axis, u, v);
    const double w = WidthsOf(grid, axis)[c[axis]];
    const double a = WidthsOf(grid, u)[c[u]];
    const double b = WidthsOf(grid, v)[c[v]];
    // A zero width, as in the ghost layer, gives no half-cell conductance, so the cell temperature
    // is returned.
    if (w == 0 || a == 0 || b == 0) return static_cast<float>(tc);
    // Conductance from the centre of c to the face.
    const double g = CellConductivity(state, i, j, k) * (a * b / w * 2);
    // The negated test also catches NaN.
    if (!(g > 0)) {
        diagnostics.StatusText(" Kcell<0 !!!" + std::to_string(i) + " " + std::to_string(j) +
                               " " + std::to_string(k) + " ");
        return static_cast<float>(tc);
    }
    // The face splits tc..tn by the ratio of face conductance to half-cell conductance; e.g.
    // tc=20, tn=10, conductance 1 and g=4 give 17.5.
    const float tf = static_cast<float>(tc + (tn - tc) * conductance / g);
    // factor becomes the half-cell flow divided by the face area a·b, positive when the face is
    // warmer than the cell.
    factor = static_cast<float>(g * (tf - tc) / (a * b));
    return tf;
}

float FaceTempAndFlux(State& state, platform::Diagnostics& diagnostics, int i, int j, int k,
                      int ni, int nj, int nk, FluxDisplay display, float& shown, bool& noValue) {
    const NumericalGrid& grid = state.Grid;
    const CellIndex c{i, j, k}, n{ni, nj, nk};
    const float cellTemp = static_cast<float>(grid.CellTemp(i, j, k));
    const int axis = FaceAxis(c, n);
    // Index 0 is unused, so point and q are indexed by axis number.
    double point[4] = {0, grid.CellXC[i], grid.CellYC[j], grid.CellZC[k]};
    if (axis != 0) {
        const double halfWidth = WidthsOf(grid, axis)[c[axis]] / 2.0;
        // Moves half a width from the cell centre to the face shared with n.
        point[axis] += n[axis] > c[axis] ? halfWidth : -halfWidth;
    }
    bool found = false;
    float t = cellTemp, q[4] = {0, 0, 0, 0};
    // Coordinates are passed relative to the reference point.
    TempAndFluxAtPoint(state, diagnostics, found, t, q[1], q[2], q[3],
                       static_cast<float>(point[1] - grid.RefPointX),
                       static_cast<float>(point[2] - grid.RefPointY),
                       static_cast<float>(point[3] - grid.RefPointZ));
    const auto square = [](double x) { return x * x; };
    switch (display) {
        case FluxDisplay::AllComponents:
            shown = static_cast<float>(std::sqrt(square(q[1]) + square(q[2]) + square(q[3])));
            break;
        case FluxDisplay::Perpendicular:
            // With no face axis, the perpendicular component is 0 and the along-plane one uses y
            // and z.
            shown = axis != 0 ? q[axis] : 0.0f;
            break;
        case FluxDisplay::AlongPlane: {
            int u = 2, v = 3;
            if (axis != 0) InPlaneAxes(axis, u, v);
            shown = static_cast<float>(std::sqrt(square(q[u]) + square(q[v])));
            break;
        }
        case FluxDisplay::Temperature:
            shown = t;
            break;
    }
    noValue = false;
    // The cell temperature is returned; the point value reaches the caller only through shown.
    return cellTemp;
}

void CornerTemperatures(const State& state, platform::Diagnostics& diagnostics, float tf,
                        float& c1, float& c2, float& c3, float& c4, int i, int j, int k, int ni,
                        int nj, int nk) {
    c1 = c2 = c3 = c4 = tf;
    const NumericalGrid& grid = state.Grid;
    const CellIndex c{i, j, k}, n{ni, nj, nk};
    const int axis = FaceAxis(c, n);
    if (axis == 0) {
        // The same cell given twice has no face, so all four corners stay tf.
        diagnostics.InfoLogLine("***GetInterpTemp***");
        return;
    }
    int u = 0, v = 0;
    InPlaneAxes(axis, u, v);
    const CellLineArray& widthsU = WidthsOf(grid, u);
    const CellLineArray& widthsV = WidthsOf(grid, v);
    // The weight is conductivity divided by the in-plane half diagonal of a cell.
    const auto weightOf = [&](const CellIndex& m) {
        return CellConductivity(state, m.I, m.J, m.K) /
               std::hypot(widthsU[m[u]] / 2.0, widthsV[m[v]] / 2.0);
    };
    // ±1 toward n, applied to each in-plane neighbour to find its own neighbour across the same
    // plane.
    const int step = n[axis] - c[axis];

    // Temperature and weight of the face of each in-plane neighbour, indexed [du+1][dv+1].
    double temps[3][3] = {}, weights[3][3] = {};
    for (int du = -1; du <= 1; ++du)
        for (int dv = -1; dv <= 1; ++dv) {
            if (du == 0 && dv == 0) continue;
            const CellIndex m = Shifted(Shifted(c, u, du), v, dv);
            double& tm = temps[du + 1][dv + 1];
            double& wm = weights[du + 1][dv + 1];
            if (IsMaterialKind(grid.CellKind(m.I, m.J, m.K))) {
                const CellIndex mn = Shifted(m, axis, step);
                float factor = 0;
                bool noValue = false;
                tm = FaceTemperature(state, diagnostics, m.I, m.J, m.K, mn.I, mn.J, mn.K, factor,
                                     noValue);
                wm = weightOf(m);
            } else {
                // A non-material neighbour takes the centre face's temperature with weight 1000,
                // pulling the shared corners toward tf.
                tm = tf;
                wm = 1000;
            }
        }
    const double w0 = weightOf(c);
    // Each corner with its three neighbours, as (du, dv) pairs.
    const auto corner = [&](int du1, int dv1, int du2, int dv2, int du3, int dv3) {
        const double sumW = w0 + weights[du1 + 1][dv1 + 1] + weights[du2 + 1][dv2 + 1] +
                            weights[du3 + 1][dv3 + 1];
        const double sumWT = w0 * tf + weights[du1 + 1][dv1 + 1] * temps[du1 + 1][dv1 + 1] +
                             weights[du2 + 1][dv2 + 1] * temps[du2 + 1][dv2 + 1] +
                             weights[du3 + 1][dv3 + 1] * temps[du3 + 1][dv3 + 1];
        return static_cast<float>(sumWT / sumW);
    };
    // c1 is the (−u, −v) corner, c2 (−u, +v), c3 (+u, +v) and c4 (+u, −v); each averages tf with
    // the three neighbours sharing that corner.
    c1 = corner(-1, -1, -1, 0, 0, -1);
    c2 = corner(-1, 0, -1, 1, 0, 1);
    c3 = corner(0, 1, 1, 1, 1, 0);
    c4 = corner(1, 0, 1, -1, 0, -1);
}

}  // namespace fento
