#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../PreparedModelFixture.h"
#include "core/results/SetFlows.h"

using namespace fento;
using fento::testing::PreparedModel;

namespace {

// A bar 1 m long in four cells along x, cross-section 0.5 m × 1 m, λ = 1, with T = 10 + 4x held
// by a 10 °C boundary of type 2 at x = 0 (surface 1) and a 14 °C one of type 3 at x = 1
// (surface 2): 2 W flow in at x = 1 and out at x = 0. Surface 3 lies inside the body.
struct BarWithSets {
    State state;
    PreparedModel model{state, {0.25f, 0.25f, 0.25f, 0.25f}, {0.5f}, {1.0f}, 1.0f};
    platform::RecordingDiagnostics diagnostics;
    BarWithSets() {
        model.SetField([](double x, double, double) { return 10 + 4 * x; });
        model.TemperatureGhost({1, 1, 1}, 1, -1, 10);
        model.TemperatureGhost({4, 1, 1}, 1, +1, 14);
        model.AddPlane(1, 0, 2);
        model.AddPlane(1, 4, 3);
        model.AddPlane(1, 2, 2);
        model.AddSet({1});
        model.AddSet({2});
        model.AddSet({3});
    }
};

}  // namespace

TEST(SetFlows, BalanceAcrossABarAndSkipSetsWithoutArea) {
    BarWithSets bar;
    State& state = bar.state;
    ComputeSetAreas(state, bar.diagnostics);
    EXPECT_EQ(bar.diagnostics.InfoLogLines,
              (std::vector<std::string>{"Area for set 1 is 0.5 m²", "Area for set 2 is 0.5 m²",
                                        "Area for set 3 is 0 m²"}));
    TSetRecord& inside = state.Problem.Sets[3];
    inside.Q = 123, inside.TMin = -5, inside.TMax = 5;
    state.Run.HeatBalanceError = 1;

    CalcSetFlows(state, bar.diagnostics, false);
    EXPECT_FLOAT_EQ(state.Problem.Sets[1].Q, -2);
    EXPECT_FLOAT_EQ(state.Problem.Sets[2].Q, 2);
    EXPECT_NEAR(state.Run.HeatBalanceError, 0, 1e-6);
    EXPECT_EQ(state.Run.PrevHeatBalanceError, 1);
    EXPECT_FLOAT_EQ(state.Run.AbsSetFlowSum, 4);
    EXPECT_FLOAT_EQ(state.Run.PositiveSetFlow, 2);
    EXPECT_FLOAT_EQ(state.Problem.BCTypeDefs[2].Q, -2);
    EXPECT_FLOAT_EQ(state.Problem.BCTypeDefs[3].Q, 2);
    EXPECT_EQ(inside.Q, 123);
    EXPECT_EQ(inside.TMin, -5);
    EXPECT_EQ(inside.TMax, 5);

    // Surface 1 in a second set counts twice in its type; a source adds the power that falls in
    // material (3 W, half of its box).
    bar.model.AddSet({1});
    state.Problem.Sets[4].Area = 0.5f;
    THeatSourceRecord& source = state.Problem.HeatSources[++state.Problem.HeatSourceCount];
    source.Power = 3, source.MaterialVolume = 0.25, source.BoxVolume = 0.5;
    CalcSetFlows(state, bar.diagnostics, false);
    EXPECT_FLOAT_EQ(state.Problem.BCTypeDefs[2].Q, -4);
    EXPECT_FLOAT_EQ(state.Run.NetSetFlow, -2 + 2 - 2 + 1.5f);
    EXPECT_FLOAT_EQ(state.Run.HeatBalanceError, 0.5f / 6);
}

TEST(SetFlows, KeepTheHeatBalanceErrorWhenNoSetHasArea) {
    BarWithSets bar;
    bar.state.Run.HeatBalanceError = 0.25f;
    CalcSetFlows(bar.state, bar.diagnostics, true);  // areas never computed: all 0
    EXPECT_EQ(bar.state.Run.HeatBalanceError, 0.25f);
    EXPECT_EQ(bar.state.Run.NetSetFlow, 0);
}

TEST(SetFlows, MeasureExtremesFromTheReferencePointAndFirstUsedCell) {
    BarWithSets bar;
    State& state = bar.state;
    state.Grid.RefPointX = 0.25f, state.Grid.RefPointY = 0.1f;
    state.Grid.MinUsedI = 1;
    ComputeSetAreas(state, bar.diagnostics);
    CalcSetFlows(state, bar.diagnostics, true);
    const TSetRecord& hot = state.Problem.Sets[2];
    EXPECT_FLOAT_EQ(hot.TMax, 14);
    EXPECT_FLOAT_EQ(hot.TMaxX, 0.75f);
    EXPECT_FLOAT_EQ(hot.TMaxY, 0.15f);
    EXPECT_FLOAT_EQ(hot.TMaxZ, 0.5f);
    EXPECT_EQ(hot.TMaxI, 3);
    EXPECT_EQ(hot.TMaxJ, 1);
    const TSetRecord& cold = state.Problem.Sets[1];
    EXPECT_FLOAT_EQ(cold.TMin, 10);
    EXPECT_FLOAT_EQ(cold.TMinX, -0.25f);
    EXPECT_EQ(cold.TMinI, 0);
}

TEST(SetFlows, RecordColumnSumsItsSurfaces) {
    BarWithSets bar;
    TRecordColumn& column = bar.state.Problem.RecordColumns[1];
    column.Surfaces[1] = 2, column.Surfaces[2] = 3, column.SurfaceCount = 2;
    float q = 0;
    CalcRecordFlow(bar.state, 1, q);
    EXPECT_FLOAT_EQ(q, 2);
    EXPECT_FLOAT_EQ(bar.state.Run.AccumulatedFlow, 2);
}

TEST(AddSurfaceFaceFlow, TakesACornerEntryOnlyFromItsOwnSurface) {
    // Cell (1, 1, 1) at 10 °C; its low x neighbour (0, 1, 1) is an internal corner whose Max-list
    // entry was set by surface 1. Face area 0.01 m², conductance 0.5 W/K.
    State state;
    PreparedModel model(state, {0.1f}, {0.1f}, {0.1f}, 1.0f);
    state.Grid.CellTemp(1, 1, 1) = 10;
    state.Grid.CellKind(0, 1, 1) = CellInternalCorner;
    state.Problem.TimeFunction.Value = 16;
    struct Case {
        int kind;
        float value;
        int surface;
        float flow;
    };
    const Case cases[] = {{BCKindTemperature, 20, 1, 5},  {BCKindTemperature, 20, 2, 0},
                          {BCKindHeatFlow, 300, 1, 3},    {BCKindTimeFunction, 0, 1, 3}};
    for (const Case& c : cases) {
        state.Grid.FacesXMax[1] = {0, 1, 1, c.kind, 1, c.value};
        state.Grid.FaceCountXMax = 1;
        FlowSums sums;
        AddSurfaceFaceFlow(state, sums, 0.01f, 0.5f, 1, c.surface, {0, 1, 1}, {1, 1, 1});
        EXPECT_FLOAT_EQ(sums.Total, c.flow) << c.kind << " surface " << c.surface;
        EXPECT_FLOAT_EQ(sums.Absolute, c.flow) << c.kind << " surface " << c.surface;
    }
}

TEST(CheckSurfaceOverlaps, WarnsOfSurfacesSharingBoundaryFaces) {
    // A slab of 1 × 2 × 2 cells (widths y 0.5, 0.5 and z 0.2, 0.2). Surfaces 1 and 2 lie on the
    // x = 0 plane and share the cells j = 2: 0.2 m². Surface 3 on the far plane overlaps nothing.
    State state;
    PreparedModel model(state, {1.0f}, {0.5f, 0.5f}, {0.2f, 0.2f}, 1.0f);
    model.AddPlane(1, 0, 1);
    model.AddPlane(1, 0, 1, 2, 2);
    model.AddPlane(1, 1, 1, 2, 2);
    platform::RecordingDiagnostics diagnostics;
    CheckSurfaceOverlaps(state, diagnostics);
    const std::string overlap = "Warning - surface 1 and 2 overlap with 0.2 m²";
    const std::string advice = "  => Not able to calculate stop criterion for heat flow... ";
    EXPECT_EQ(diagnostics.MessageLines, (std::vector<std::string>{overlap, advice}));
    // The warning window gets them (an x plane's line after an empty one) and is shown; no box
    // holds up the run.
    EXPECT_EQ(diagnostics.WarningLines, (std::vector<std::string>{"", overlap, advice}));
    EXPECT_EQ(diagnostics.ShownWindows, (std::vector<std::string>{"Debug", "WarningForm"}));
    EXPECT_TRUE(diagnostics.Boxes.empty());

    // Side by side in the same plane they share no face.
    platform::RecordingDiagnostics quiet;
    state.Problem.BCSurfaces[1].CellJ2 = 1;
    CheckSurfaceOverlaps(state, quiet);
    EXPECT_TRUE(quiet.MessageLines.empty());
    EXPECT_TRUE(quiet.WarningLines.empty());
    EXPECT_TRUE(quiet.ShownWindows.empty());
}
