#pragma once
// Small problems for the model tests: meshes of one-cell segments, boxes, surfaces and types.

#include <vector>

#include "core/model/MeshGeometry.h"
#include "core/State.h"

namespace fento::test {

// One axis of segments given as (cells, length, expansion).
struct Segment {
    int Cells;
    float Length;
    float Expansion = 1.0f;
};

inline void SetAxis(State& state, int axis, const std::vector<Segment>& segments) {
    GridAxis a = AxisOf(state, axis);
    a.SegmentCount = static_cast<int>(segments.size());
    for (int s = 1; s <= a.SegmentCount; ++s) {
        const Segment& seg = segments[static_cast<std::size_t>(s - 1)];
        a.SegmentCells[s] = seg.Cells;
        a.SegmentLength[s] = seg.Length;
        a.SegmentExpansion[s] = seg.Expansion;
    }
    a.MinUsed = 0;
    a.MaxUsed = a.SegmentCount;
}

// nx × ny × nz segments of one cell each, every cell `width` metres wide.
inline void SetCellMesh(State& state, int nx, int ny, int nz, float width = 0.1f) {
    const int counts[3] = {nx, ny, nz};
    for (int axis = 1; axis <= 3; ++axis)
        SetAxis(state, axis, std::vector<Segment>(static_cast<std::size_t>(counts[axis - 1]),
                                                  Segment{1, width}));
}

// A material box between input-mesh lines (with one-cell segments: cells I1+1..I2).
inline TBoxRecord& AddBox(State& state, int i1, int j1, int k1, int i2, int j2, int k2,
                          float conductivity = 1.0f, float capacity = 1e6f, float start = 0) {
    ProblemTables& p = state.Problem;
    TBoxRecord& box = p.Boxes[++p.BoxCount];
    box = TBoxRecord{};
    box.I1 = i1, box.J1 = j1, box.K1 = k1, box.I2 = i2, box.J2 = j2, box.K2 = k2;
    box.Conductivity = conductivity;
    box.Capacity = capacity;
    box.StartTemp = start;
    box.ColorIndex = p.BoxCount;
    return box;
}

inline TBCSurfaceRecord& AddSurface(State& state, int i1, int j1, int k1, int i2, int j2, int k2,
                                    int type) {
    ProblemTables& p = state.Problem;
    TBCSurfaceRecord& s = p.BCSurfaces[++p.BCSurfaceCount];
    s = TBCSurfaceRecord{};
    s.I1 = i1, s.J1 = j1, s.K1 = k1, s.I2 = i2, s.J2 = j2, s.K2 = k2;
    s.BCType = type;
    return s;
}

inline void SetType(State& state, int type, int kind, float value, float resistance = 0) {
    ProblemTables& p = state.Problem;
    if (p.BCTypeCount < type) p.BCTypeCount = type;
    p.BCTypes[type] = TBCTypeRecord{kind, value, resistance, kind == BCKindTimeFunction, 0};
}

// A heat source of power watts between input-mesh lines.
inline THeatSourceRecord& AddHeatSource(State& state, int i1, int j1, int k1, int i2, int j2, int k2,
                                        float power) {
    ProblemTables& p = state.Problem;
    THeatSourceRecord& source = p.HeatSources[++p.HeatSourceCount];
    source.I1 = i1, source.J1 = j1, source.K1 = k1, source.I2 = i2, source.J2 = j2, source.K2 = k2;
    source.Power = power;
    return source;
}

// A resistance plane between input-mesh lines (one pair of them equal).
inline TResistancePlaneRecord& AddResistancePlane(State& state, int i1, int j1, int k1, int i2, int j2,
                                                  int k2, float resistance) {
    ProblemTables& p = state.Problem;
    TResistancePlaneRecord& plane = p.ResistancePlanes[++p.ResistancePlaneCount];
    plane.I1 = i1, plane.J1 = j1, plane.K1 = k1, plane.I2 = i2, plane.J2 = j2, plane.K2 = k2;
    plane.Resistance = resistance;
    return plane;
}

// The problem's time function: a sine about 5 °C of amplitude 30 °C and period 1800 s.
inline void SetSineTimeFunction(State& state) {
    TTimeFunction& sine = state.Problem.TimeFunction;
    sine.FunctionType = 1, sine.F1 = 5, sine.F2 = 30, sine.T0 = 0, sine.Tp = 1800;
}

// A set of each surface from first to last, in that order.
inline void AddOneSurfaceSets(State& state, int first, int last) {
    for (int n = first; n <= last; ++n) {
        TSetRecord& set = state.Problem.Sets[++state.Problem.SetCount];
        set.Surfaces[1] = n;
        set.SurfaceCount = 1;
    }
}

// A bar of 10 cells along x (1 m long, 0.1 m square) of conductivity 1 between 0 °C at x = 0
// and 1 °C at x = 1 m, adiabatic elsewhere, with a set for each end face.
inline void BuildTenCellBar(State& state) {
    SetAxis(state, 1, {{10, 1.0f}});
    SetAxis(state, 2, {{1, 0.1f}});
    SetAxis(state, 3, {{1, 0.1f}});
    AddBox(state, 0, 0, 0, 1, 1, 1, 1.0f, 1e6f, 0.0f);
    SetType(state, 1, BCKindHeatFlow, 0);
    SetType(state, 2, BCKindTemperature, 0.0f);
    SetType(state, 3, BCKindTemperature, 1.0f);
    AddSurface(state, 0, 0, 0, 0, 1, 1, 2);
    AddSurface(state, 1, 0, 0, 1, 1, 1, 3);
    AddOneSurfaceSets(state, 1, 2);
}

}  // namespace fento::test
