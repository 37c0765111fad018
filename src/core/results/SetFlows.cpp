/*
 * Computes the heat flows through the boundary-condition surfaces grouped into sets and record
 * columns, and also the set areas and the surface overlaps. ForEachPlaneFace walks the cell faces
 * of a plane range. AddSurfaceFaceFlow counts a face only where a surface cell meets a
 * boundary-side cell, and SetExtremes tracks the hottest and coldest face points of a set.
 * EvaluateSetFlows sums surfaces into sets, BC types and totals and updates AccumulatedFlow and
 * HeatBalanceError in the run state; CalcSetFlows wraps it, while CalcRecordFlow sums surfaces for
 * a record column. FaceOnBCSurface applies the same face test to areas, so flows and areas cover
 * the same faces.
 */
#include "core/results/SetFlows.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/results/FaceEvaluation.h"
#include "core/Helpers.h"

namespace fento {

namespace {

// One plane face of a surface: low and high cell along axis, area, conductance and the two
// in-plane widths.
struct PlaneFace {
    // Low is the cell at plane index − 1 and High the cell at the plane index, both along Axis.
    int Axis = 0;
    CellIndex Low, High;
    float Area = 0, Conductance = 0, Width1 = 0, Width2 = 0;
};

// The normal of a plane: x when I1 = I2, else y when J1 = J2, else z when K1 = K2; 0 for a
// range that is no plane.
int PlaneAxis(const TMeshRange& range) {
    // A range that is flat in several axes takes the first in x, y, z order; e.g. I1 = I2 and K1 =
    // K2 give x.
    if (range.I1 == range.I2) return 1;
    if (range.J1 == range.J2) return 2;
    if (range.K1 == range.K2) return 3;
    return 0;
}

// Calls f(PlaneFace) for every plane face of range, outer in-plane axis first. Indices are
// kept within the grid whatever the range holds.
template <class F>
void ForEachPlaneFace(const NumericalGrid& grid, const TMeshRange& range, F&& f) {
    const int axis = PlaneAxis(range);
    if (axis == 0) return;
    // Index 0 is unused so that the arrays can be indexed by axis number 1–3.
    const int first[4] = {0, range.CellI1, range.CellJ1, range.CellK1};
    const int last[4] = {0, range.CellI2, range.CellJ2, range.CellK2};
    const int limit[4] = {0, grid.Nx + 1, grid.Ny + 1, grid.Nz + 1};
    const int p = first[axis];
    // The plane's cell index p is the high cell of each face; below 1 the low cell index would be
    // negative, and above N + 1 the face leaves the grid, so nothing is visited.
    if (p < 1 || p > limit[axis]) return;
    // u and v are the two in-plane axes in ascending order: x gives (y, z), y gives (x, z), z
    // gives (x, y).
    const int u = axis == 1 ? 2 : 1, v = axis == 3 ? 2 : 3;
    const CellLineArray& widthsU = WidthsOf(grid, u);
    const CellLineArray& widthsV = WidthsOf(grid, v);
    const CellArray<float>& conductances = ConductancesOf(grid, axis);
    PlaneFace face;
    face.Axis = axis;
    // In-plane indices are clamped to 0…N + 1, so a range reaching beyond the grid visits only
    // indices inside it.
    for (int a = std::max(first[u], 0), aEnd = std::min(last[u], limit[u]); a <= aEnd; ++a)
        for (int b = std::max(first[v], 0), bEnd = std::min(last[v], limit[v]); b <= bEnd; ++b) {
            int low[4] = {}, high[4] = {};
            low[axis] = p - 1, high[axis] = p;
            low[u] = high[u] = a;
            low[v] = high[v] = b;
            face.Low = {low[1], low[2], low[3]};
            face.High = {high[1], high[2], high[3]};
            face.Width1 = widthsU[a];
            face.Width2 = widthsV[b];
            // The area is multiplied in double and then rounded once to float.
            face.Area = static_cast<float>(static_cast<double>(face.Width1) * face.Width2);
            // The face conductance is read from the low cell's entry of the axis's conductance
            // array.
            face.Conductance = conductances(face.Low.I, face.Low.J, face.Low.K);
            f(face);
        }
}

// Flow sums of one surface over its plane faces, with extremes into set when given.
FlowSums SurfaceFlows(State& state, platform::Diagnostics& diagnostics, int surface,
                      TSetRecord* extremesOf) {
    FlowSums sums;
    // A null extremesOf (record columns, or CalcSetFlows without extremes) skips SetExtremes and
    // its diagnostics.
    ForEachPlaneFace(state.Grid, state.Problem.BCSurfaces[surface], [&](const PlaneFace& face) {
        AddSurfaceFaceFlow(state, sums, face.Area, face.Conductance, face.Axis, surface,
                           face.Low, face.High);
        if (extremesOf) SetExtremes(state, diagnostics, *extremesOf, face.Axis, face.Low, face.High);
    });
    return sums;
}

bool ValidSurface(const State& state, int surface) {
    // Surface numbers are 1-based and must exceed neither the defined count nor the table size
    // MaxBCSurfaces.
    return surface >= 1 && surface <= std::min(state.Problem.BCSurfaceCount, MaxBCSurfaces);
}

std::uint8_t KindAt(const NumericalGrid& grid, const CellIndex& c) {
    return grid.CellKind(c.I, c.J, c.K);
}

double PointCoordinate(const NumericalGrid& grid, int axis, const CellIndex& c, int offset) {
    // An offset of −1, 0 or 1 picks the low face, the centre or the high face of cell c along
    // axis; e.g. centre 0.15 and width 0.1 with offset 1 give 0.2.
    return CentresOf(grid, axis)[c[axis]] + offset * (WidthsOf(grid, axis)[c[axis]] / 2.0);
}

}  // namespace

void AddSurfaceFaceFlow(const State& state, FlowSums& sums, float area, float conductance,
                        int axis, int surface, const CellIndex& low, const CellIndex& high) {
    const NumericalGrid& grid = state.Grid;
    const double tLow = grid.CellTemp(low.I, low.J, low.K);
    const double tHigh = grid.CellTemp(high.I, high.J, high.K);
    // r is the conductive flow from the low to the high cell; e.g. 20 °C and 10 °C with
    // conductance 0.5 W/K give 5 W.
    const float r = static_cast<float>((tLow - tHigh) * conductance);  // from low to high
    const std::uint8_t lowKind = KindAt(grid, low), highKind = KindAt(grid, high);
    float o = 0;
    // Only faces where a surface cell meets a boundary-side cell count; every other face of the
    // plane returns without touching sums.
    if (lowKind == CellSurface && IsBoundarySideKind(highKind)) {
        // The flux-boundary cell's CellTemp value is taken as a flux density: value × area, with
        // the same sign whichever side of the surface it is on.
        if (highKind == CellFluxBoundary) o = static_cast<float>(tHigh * area);
        else if (highKind == CellInternalCorner) {
            // The corner cell's list is chosen by its side, false here for a high-side corner and
            // true below for a low-side one, with the corner and material cells passed in that
            // order.
            const FaceListView faces = FaceListOf(grid, axis, false);
            o = FaceListFlowOfSurface(state, faces.List, faces.Count, surface, area, conductance,
                                      high, low);
        } else o = -r;
    } else if (highKind == CellSurface && IsBoundarySideKind(lowKind)) {
        if (lowKind == CellFluxBoundary) o = static_cast<float>(tLow * area);
        else if (lowKind == CellInternalCorner) {
            const FaceListView faces = FaceListOf(grid, axis, true);
            o = FaceListFlowOfSurface(state, faces.List, faces.Count, surface, area, conductance,
                                      low, high);
        } else o = r;
    } else {
        return;
    }
    // For conductive faces o is the flow from the boundary cell into the surface cell in either
    // orientation: −r when the boundary is on the high side, r when it is on the low side.
    sums.Total += o;
    // Absolute sums magnitudes so that HeatBalanceError can compare the net flow with the total
    // throughput; Positive keeps only the positive flows.
    sums.Absolute += std::fabs(o);
    if (o > 0) sums.Positive += o;
}

float FaceListFlowOfSurface(const State& state, const FaceList& list, int count, int surface,
                            float area, float conductance, const CellIndex& corner,
                            const CellIndex& material) {
    const double t = state.Grid.CellTemp(material.I, material.J, material.K);
    // count is clamped to 0…MaxFaceEntries and entries are 1-based; the first entry matching both
    // the corner cell and the surface decides, and no match gives 0.
    for (int e = 1, n = std::clamp(count, 0, MaxFaceEntries); e <= n; ++e) {
        const TBCFaceEntry& entry = list[e];
        if (entry.I != corner.I || entry.J != corner.J || entry.K != corner.K ||
            entry.BCSurface != surface)
            continue;
        switch (entry.Kind) {
            // Heat-flow entries give value × area whatever the material temperature; temperature
            // entries give conductance·(T − t), e.g. 0.5 W/K × (20 − 15) = 2.5 W.
            case BCKindHeatFlow: return static_cast<float>(static_cast<double>(area) * entry.Value);
            case BCKindTemperature: return static_cast<float>(conductance * (entry.Value - t));
            case BCKindTimeFunction:
                return static_cast<float>(conductance * (state.Problem.TimeFunction.Value - t));
            default: return 0;
        }
    }
    return 0;
}

void SetExtremes(State& state, platform::Diagnostics& diagnostics, TSetRecord& set, int axis,
                 const CellIndex& low, const CellIndex& high) {
    NumericalGrid& grid = state.Grid;
    const std::uint8_t lowKind = KindAt(grid, low), highKind = KindAt(grid, high);
    CellIndex surfaceCell, outer;
    if (lowKind == CellSurface && IsBoundarySideKind(highKind)) surfaceCell = low, outer = high;
    else if (highKind == CellSurface && IsBoundarySideKind(lowKind)) surfaceCell = high, outer = low;
    else return;
    // A reversed index on any axis logs error #15, #16 or #17 for x, y or z, marks the preparation
    // as failed and leaves the set unchanged.
    for (int a = 1; a <= 3; ++a)
        if (low[a] > high[a]) {
            diagnostics.InfoLogLine("Please report error #" + std::to_string(14 + a));
            state.Run.PreparationFailed = 1;
            return;
        }
    float factor = 0;
    bool noValue = false;
    // FaceTemperature is evaluated on the surface cell's side towards the outer cell; factor and
    // noValue are outputs that nothing here reads.
    const float tf = FaceTemperature(state, diagnostics, surfaceCell.I, surfaceCell.J,
                                     surfaceCell.K, outer.I, outer.J, outer.K, factor, noValue);
    float values[5] = {tf, 0, 0, 0, 0};
    // CornerTemperatures fills values[1..4] from tf and the same pair of cells, so the face centre
    // competes with the four corners.
    CornerTemperatures(state, diagnostics, tf, values[1], values[2], values[3], values[4],
                       surfaceCell.I, surfaceCell.J, surfaceCell.K, outer.I, outer.J, outer.K);

    // The five points: the face centre and the corners (u, v offsets) in corner order.
    const int u = axis == 1 ? 2 : 1, v = axis == 3 ? 2 : 3;
    const int offsetU[5] = {0, -1, -1, 1, 1}, offsetV[5] = {0, -1, 1, 1, -1};
    // Ties keep the earlier point, so the face centre (index 0) wins against an equal corner.
    int highest = 0, lowest = 0;
    for (int p = 1; p < 5; ++p) {
        if (values[p] > values[highest]) highest = p;
        if (values[p] < values[lowest]) lowest = p;
    }
    const auto pointOf = [&](int p, float& x, float& y, float& z) {
        // Coordinates start from the low cell, whose high face along axis is this face, and are
        // then shifted to user coordinates by the reference point.
        double point[4] = {0, grid.CellXC[low.I], grid.CellYC[low.J], grid.CellZC[low.K]};
        point[axis] = PointCoordinate(grid, axis, low, 1);
        point[u] = PointCoordinate(grid, u, low, offsetU[p]);
        point[v] = PointCoordinate(grid, v, low, offsetV[p]);
        x = static_cast<float>(point[1] - grid.RefPointX);
        y = static_cast<float>(point[2] - grid.RefPointY);
        z = static_cast<float>(point[3] - grid.RefPointZ);
    };
    // Strict comparisons keep the first face found for an equal extreme; cell indices are stored
    // relative to MinUsedI/J/K.
    if (values[highest] > set.TMax) {
        set.TMax = values[highest];
        pointOf(highest, set.TMaxX, set.TMaxY, set.TMaxZ);
        set.TMaxI = surfaceCell.I - grid.MinUsedI;
        set.TMaxJ = surfaceCell.J - grid.MinUsedJ;
        set.TMaxK = surfaceCell.K - grid.MinUsedK;
    }
    if (values[lowest] < set.TMin) {
        set.TMin = values[lowest];
        pointOf(lowest, set.TMinX, set.TMinY, set.TMinZ);
        set.TMinI = surfaceCell.I - grid.MinUsedI;
        set.TMinJ = surfaceCell.J - grid.MinUsedJ;
        set.TMinK = surfaceCell.K - grid.MinUsedK;
    }
}

SetFlowTotals EvaluateSetFlows(State& state, platform::Diagnostics& diagnostics,
                               bool withExtremes, const std::function<void(int set)>& afterSet,
                               const PendingEventsHook& pendingEvents) {
    ProblemTables& problem = state.Problem;
    RunState& run = state.Run;
    SetFlowTotals totals;
    // The part of each source's power that falls in material cells.
    for (int h = 1; h <= std::min(problem.HeatSourceCount, MaxHeatSources); ++h) {
        const THeatSourceRecord& source = problem.HeatSources[h];
        // Each source adds Power × MaterialVolume / BoxVolume, e.g. 100 W with 0.3 of 0.5 m³ in
        // material gives 60 W; sources with zero box volume are skipped.
        if (source.BoxVolume > 0)
            totals.Net += static_cast<float>(source.Power * source.MaterialVolume / source.BoxVolume);
    }
    // All BC-type totals are reset, including those of types that no set uses, before the sets add
    // to them.
    for (TBCTypeDef& type : problem.BCTypeDefs) type.Q = 0;

    for (int s = 1; s <= std::min(problem.SetCount, MaxSets); ++s) {
        TSetRecord& set = problem.Sets[s];
        // Sets without area are skipped entirely, leaving Q, extremes and afterSet untouched; the
        // negated test also skips a NaN area.
        if (!(set.Area > 1e-20f)) continue;
        if (withExtremes) {
            // Extremes start at ±1e15, so the first face evaluated replaces both.
            set.TMin = 1e15f, set.TMax = -1e15f;
            set.TMinX = set.TMinY = set.TMinZ = set.TMaxX = set.TMaxY = set.TMaxZ = 0;
            set.TMinI = set.TMinJ = set.TMinK = set.TMaxI = set.TMaxJ = set.TMaxK = 0;
        }
        set.Q = 0;
        FlowSums setSums;
        for (int n = 1; n <= std::min(set.SurfaceCount, MaxSetSurfaces); ++n) {
            const int surface = set.Surfaces[n];
            if (!ValidSurface(state, surface)) continue;
            // The pending-events hook runs before each surface unless TurboMode is set.
            if (pendingEvents && !state.Flags.TurboMode) pendingEvents();
            const FlowSums sums =
                SurfaceFlows(state, diagnostics, surface, withExtremes ? &set : nullptr);
            const int type = problem.BCSurfaces[surface].BCType;
            // A surface's flow also goes to its BC type's Q when the type number lies within
            // 1…MaxBCTypes.
            if (type >= 1 && type <= MaxBCTypes) problem.BCTypeDefs[type].Q += sums.Total;
            set.Q += sums.Total;
            setSums.Absolute += sums.Absolute;
            setSums.Positive += sums.Positive;
        }
        totals.Net += set.Q;
        totals.Absolute += setSums.Absolute;
        totals.Positive += setSums.Positive;
        totals.Area += set.Area;
        // AccumulatedFlow grows by every evaluated set's Q on each call and is never reset here.
        run.AccumulatedFlow += set.Q;
        // Recomputed after each set from the running totals, so after the last set it is |net| /
        // absolute; with no flow at all it is 1e15. Net includes the source power, e.g. net 0.2 W
        // over 40 W absolute gives 0.005.
        run.HeatBalanceError = totals.Absolute > 0 ? std::fabs(totals.Net / totals.Absolute) : 1e15f;
        if (afterSet) afterSet(s);
    }
    return totals;
}

void CalcSetFlows(State& state, platform::Diagnostics& diagnostics, bool withExtremes,
                  const PendingEventsHook& pendingEvents) {
    RunState& run = state.Run;
    // The error of the previous evaluation is kept before EvaluateSetFlows overwrites
    // HeatBalanceError.
    run.PrevHeatBalanceError = run.HeatBalanceError;
    const SetFlowTotals totals =
        EvaluateSetFlows(state, diagnostics, withExtremes, nullptr, pendingEvents);
    run.NetSetFlow = totals.Net;
    run.AbsSetFlowSum = totals.Absolute;
    run.PositiveSetFlow = totals.Positive;
}

void CalcRecordFlow(State& state, int column, float& q, const PendingEventsHook& pendingEvents) {
    // q is zeroed first, so an invalid column yields 0 and adds nothing to AccumulatedFlow.
    q = 0;
    if (column < 1 || column > MaxRecordColumns) return;
    const TRecordColumn& record = state.Problem.RecordColumns[column];
    platform::Diagnostics silent;  // no extremes are evaluated, so nothing is reported
    for (int n = 1; n <= std::min(record.SurfaceCount, MaxRecordSurfaces); ++n) {
        const int surface = record.Surfaces[n];
        if (!ValidSurface(state, surface)) continue;
        if (pendingEvents && !state.Flags.TurboMode) pendingEvents();
        q += SurfaceFlows(state, silent, surface, nullptr).Total;
    }
    state.Run.AccumulatedFlow += q;
}

void FaceOnBCSurface(const State& state, float& sum, const CellIndex& a, const CellIndex& b,
                     float width1, float width2) {
    const std::uint8_t kindA = KindAt(state.Grid, a), kindB = KindAt(state.Grid, b);
    // The same surface/boundary-side test as AddSurfaceFaceFlow, in either order, so areas cover
    // the faces that carry set flow.
    if ((kindA == CellSurface && IsBoundarySideKind(kindB)) ||
        (kindB == CellSurface && IsBoundarySideKind(kindA)))
        sum += static_cast<float>(static_cast<double>(width1) * width2);
}

void ComputeSetAreas(State& state, platform::Diagnostics& diagnostics) {
    ProblemTables& problem = state.Problem;
    for (int s = 1; s <= std::min(problem.SetCount, MaxSets); ++s) {
        TSetRecord& set = problem.Sets[s];
        float area = 0;
        for (int n = 1; n <= std::min(set.SurfaceCount, MaxSetSurfaces); ++n) {
            const int surface = set.Surfaces[n];
            if (!ValidSurface(state, surface)) continue;
            ForEachPlaneFace(state.Grid, problem.BCSurfaces[surface], [&](const PlaneFace& face) {
                FaceOnBCSurface(state, area, face.Low, face.High, face.Width1, face.Width2);
            });
        }
        // The area is stored even when it is 0, which makes EvaluateSetFlows skip the set.
        set.Area = area;
        diagnostics.InfoLogLine("Area for set " + std::to_string(s) + " is " +
                                FormatValue(area, true) + " m²");
    }
}

float SurfaceOverlapArea(const State& state, int s, int t) {
    const TBCSurfaceRecord& first = state.Problem.BCSurfaces[s];
    const TBCSurfaceRecord& second = state.Problem.BCSurfaces[t];
    const int axis = PlaneAxis(first);
    // Only two planes normal to the same axis at the same plane index can overlap.
    if (axis == 0 || PlaneAxis(second) != axis) return 0;
    const int lineFirst = axis == 1 ? first.I1 : axis == 2 ? first.J1 : first.K1;
    const int lineSecond = axis == 1 ? second.I1 : axis == 2 ? second.J1 : second.K1;
    if (lineFirst != lineSecond) return 0;
    // The intersection of the two cell ranges; where it is empty (a first index above the last),
    // ForEachPlaneFace's loops run no times and the area is 0.
    TMeshRange shared = first;
    shared.CellI1 = std::max(first.CellI1, second.CellI1);
    shared.CellJ1 = std::max(first.CellJ1, second.CellJ1);
    shared.CellK1 = std::max(first.CellK1, second.CellK1);
    shared.CellI2 = std::min(first.CellI2, second.CellI2);
    shared.CellJ2 = std::min(first.CellJ2, second.CellJ2);
    shared.CellK2 = std::min(first.CellK2, second.CellK2);
    float area = 0;
    ForEachPlaneFace(state.Grid, shared, [&](const PlaneFace& face) {
        FaceOnBCSurface(state, area, face.Low, face.High, face.Width1, face.Width2);
    });
    return area;
}

bool AnySurfaceOverlap(const State& state) {
    const int count = std::min(state.Problem.BCSurfaceCount, MaxBCSurfaces);
    // Stops at the first pair with a positive shared area.
    for (int s = 1; s <= count; ++s)
        for (int t = s + 1; t <= count; ++t)
            if (SurfaceOverlapArea(state, s, t) > 0) return true;
    return false;
}

void CheckSurfaceOverlaps(State& state, platform::Diagnostics& diagnostics) {
    const ProblemTables& problem = state.Problem;
    const int count = std::min(problem.BCSurfaceCount, MaxBCSurfaces);
    bool anyOverlap = false;
    for (int s = 1; s <= count; ++s)
        for (int t = s + 1; t <= count; ++t) {
            const int axis = PlaneAxis(problem.BCSurfaces[s]);
            const float area = SurfaceOverlapArea(state, s, t);
            if (!(area > 0)) continue;
            anyOverlap = true;
            // An empty warning line precedes each overlap of x-normal surfaces.
            if (axis == 1) diagnostics.WarningLine("");
            const std::string line = "Warning - surface " + std::to_string(s) + " and " +
                                     std::to_string(t) + " overlap with " +
                                     FormatValue(area, true) + " m²";
            diagnostics.WarningLine(line);
            diagnostics.ShowWindow("Debug");
            diagnostics.MessageLine(line);
        }
    if (!anyOverlap) return;
    // The extra line appears only for steady runs that stop on flows.
    if (state.Solver.AnalysisIsSteady && state.Solver.StopOnFlows) {
        const std::string line = "  => Not able to calculate stop criterion for heat flow... ";
        diagnostics.WarningLine(line);
        diagnostics.MessageLine(line);
    }
    // A window beside the run, not a box: the run goes on while the person reads it.
    diagnostics.ShowWindow("WarningForm");
}

}  // namespace fento
