#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "../PreparedModelFixture.h"
#include "core/results/FaceEvaluation.h"
#include "core/results/PointEvaluation.h"

using namespace fento;
using fento::testing::PreparedModel;

namespace {

// A bar of two cells 0.1 m × 0.1 m × 0.1 m along x, λ = 2 W/(m·K), at 10 °C and 20 °C.
struct TwoCellBar {
    State state;
    PreparedModel model{state, {0.1f, 0.1f}, {0.1f}, {0.1f}, 2.0f};
    TwoCellBar() {
        state.Grid.CellTemp(1, 1, 1) = 10;
        state.Grid.CellTemp(2, 1, 1) = 20;
    }
};

struct FaceCase {
    const char* name;
    std::function<void(TwoCellBar&)> setUp;
    CellIndex neighbour;  // of cell (1, 1, 1)
    float temperature, factor;
    bool noValue;
};

// Adds an entry for corner cell (0, 1, 1), whose surface cell (1, 1, 1) lies on its + side.
void CornerEntry(TwoCellBar& bar, int kind, float value) {
    NumericalGrid& g = bar.state.Grid;
    g.CellKind(0, 1, 1) = CellInternalCorner;
    if (kind < 0) return;
    TBCFaceEntry& entry = g.FacesXMax[++g.FaceCountXMax];
    entry = {0, 1, 1, kind, 0, value};
}

}  // namespace

TEST(FaceTemperature, FollowsTheKindOfTheNeighbour) {
    // G, centre-to-face conductance of cell 1: λ·A/(w/2) = 2·0.01/0.05 = 0.4 W/K; flux = G·ΔT/A.
    const FaceCase cases[] = {
        {"two equal material cells give their mean", [](TwoCellBar&) {}, {2, 1, 1}, 15, 200, false},
        {"20 °C boundary with R 0", [](TwoCellBar& b) { b.model.TemperatureGhost({1, 1, 1}, 1, -1, 20); },
         {0, 1, 1}, 20, 400, false},
        {"heat-flux boundary keeps the cell temperature", [](TwoCellBar& b) { b.model.FluxGhost({1, 1, 1}, 1, -1, 35); },
         {0, 1, 1}, 10, 35, false},
        {"time-function boundary", [](TwoCellBar& b) {
             b.model.TemperatureGhost({1, 1, 1}, 1, -1, 0);
             b.state.Grid.CellKind(0, 1, 1) = CellFunctionBoundary;
             b.state.Problem.TimeFunction.Value = 30; },
         {0, 1, 1}, 30, 800, false},
        {"corner with a temperature entry in the Max list", [](TwoCellBar& b) {
             b.model.TemperatureGhost({1, 1, 1}, 1, -1, 0);
             CornerEntry(b, BCKindTemperature, 14); },
         {0, 1, 1}, 14, 160, false},
        {"corner with a heat-flow entry", [](TwoCellBar& b) { CornerEntry(b, BCKindHeatFlow, 7); },
         {0, 1, 1}, 10, 7, false},
        {"corner without an entry", [](TwoCellBar& b) { CornerEntry(b, -1, 0); }, {0, 1, 1}, 10, 1, true},
    };
    for (const FaceCase& c : cases) {
        TwoCellBar bar;
        c.setUp(bar);
        platform::RecordingDiagnostics diagnostics;
        float factor = -1;
        bool noValue = false;
        const float t = FaceTemperature(bar.state, diagnostics, 1, 1, 1, c.neighbour.I,
                                        c.neighbour.J, c.neighbour.K, factor, noValue);
        EXPECT_NEAR(t, c.temperature, 1e-4) << c.name;
        EXPECT_NEAR(factor, c.factor, 1e-2) << c.name;
        EXPECT_EQ(noValue, c.noValue) << c.name;
    }
}

TEST(CornerTemperatures, AverageTheFacesOfTheCellsBeside) {
    // Two cells side by side in y; their top faces (z+) at 10 °C and 30 °C. Between the cells
    // the corners weigh both faces equally; outside they weigh the void side 1000 : λ/d.
    State state;
    PreparedModel model(state, {1.0f}, {1.0f, 1.0f}, {1.0f}, 1.0f);
    state.Grid.CellTemp(1, 1, 1) = 10;
    state.Grid.CellTemp(1, 2, 1) = 30;
    model.TemperatureGhost({1, 1, 1}, 3, +1, 10);
    model.TemperatureGhost({1, 2, 1}, 3, +1, 30);
    platform::RecordingDiagnostics diagnostics;
    float c1, c2, c3, c4;
    CornerTemperatures(state, diagnostics, 10.0f, c1, c2, c3, c4, 1, 1, 1, 1, 1, 2);
    EXPECT_FLOAT_EQ(c1, 10);   // x−, y−: all void around
    EXPECT_FLOAT_EQ(c4, 10);   // x+, y−
    // (x−, y+): void (−,0) and (−,+) count as 10 with weight 1000, (0,+) is 30 with λ/d.
    const double w0 = 1.0 / std::hypot(0.5, 0.5);
    const double expected = (w0 * 10 + 2000 * 10 + w0 * 30) / (w0 + 2000 + w0);
    EXPECT_NEAR(c2, expected, 1e-4);
    EXPECT_NEAR(c3, expected, 1e-4);

    CornerTemperatures(state, diagnostics, 12.0f, c1, c2, c3, c4, 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(diagnostics.InfoLogLines, std::vector<std::string>{"***GetInterpTemp***"});
    EXPECT_FLOAT_EQ(c3, 12);
}

namespace {

// A bar 1 m long in four cells of 0.25 m, cross-section 0.1 m × 0.1 m, λ = 2, with the linear
// field T = 10 + 5x held by 10 °C and 15 °C boundaries at its ends.
struct LinearBar {
    State state;
    PreparedModel model{state, {0.25f, 0.25f, 0.25f, 0.25f}, {0.1f}, {0.1f}, 2.0f};
    LinearBar() {
        model.SetField([](double x, double, double) { return 10 + 5 * x; });
        model.TemperatureGhost({1, 1, 1}, 1, -1, 10);
        model.TemperatureGhost({4, 1, 1}, 1, +1, 15);
    }
};

}  // namespace

TEST(TempAndFluxAtPoint, IsExactOnALinearField) {
    LinearBar bar;
    platform::RecordingDiagnostics diagnostics;
    // Inside a cell, on a face between cells, on the outer faces, and a little beyond the end
    // (a relative 5e-6: found through the shifted retries).
    for (const float x : {0.3f, 0.5f, 0.0f, 1.0f, 1.000005f, 0.61f}) {
        bool found = false;
        float t = 0, qx = 0, qy = 9, qz = 9;
        TempAndFluxAtPoint(bar.state, diagnostics, found, t, qx, qy, qz, x, 0.05f, 0.03f);
        ASSERT_TRUE(found) << x;
        EXPECT_NEAR(t, 10 + 5 * std::min(x, 1.0f), 2e-4) << x;
        EXPECT_NEAR(qx, -10, 1e-3) << x;  // −λ·dT/dx
        EXPECT_NEAR(qy, 0, 1e-6) << x;
        EXPECT_NEAR(qz, 0, 1e-6) << x;
    }
    EXPECT_TRUE(diagnostics.InfoLogLines.empty());
}

TEST(TempAndFluxAtPoint, FindsAPointBeyondTheEndOnlyWithinTheLargerShift) {
    LinearBar bar;
    platform::RecordingDiagnostics diagnostics;
    float x = 1.000005f, y = 0.05f, z = 0.05f;
    bool found = true;
    TempAtPointRetry(bar.state, diagnostics, x, y, z, 1e-6f, 1e-6f, 1e-6f, found);
    EXPECT_FALSE(found);
    TempAtPointRetry(bar.state, diagnostics, x, y, z, 1e-5f, 1e-5f, 1e-5f, found);
    EXPECT_TRUE(found);
    EXPECT_LT(x, 1.0f);

    // Further out nothing is found, and the outputs are left as they were.
    float t = -7, qx = -7, qy = -7, qz = -7;
    TempAndFluxAtPoint(bar.state, diagnostics, found, t, qx, qy, qz, 1.001f, 0.05f, 0.05f);
    EXPECT_FALSE(found);
    EXPECT_EQ(t, -7);
    EXPECT_EQ(qx, -7);
}

TEST(TempAtPoint, ReportsNotFoundOutsideOrWithoutConductivity) {
    LinearBar bar;
    platform::RecordingDiagnostics diagnostics;
    bool found = true;
    TempAtPoint(bar.state, diagnostics, true, found, -1, -1, -1, 0.5f, 0.2f, 0.05f);
    EXPECT_FALSE(found);
    EXPECT_EQ(diagnostics.InfoLogLines, std::vector<std::string>{"Outside area!"});

    EXPECT_TRUE(diagnostics.WrittenMessages.empty());

    bar.state.Problem.Boxes[1].Conductivity = 0;
    TempAtPoint(bar.state, diagnostics, true, found, -1, -1, -1, 0.5f, 0.05f, 0.05f);
    EXPECT_FALSE(found);
    EXPECT_EQ(diagnostics.WrittenMessages,
              std::vector<std::string>{"Get temp failed, report error #51"});
}

TEST(FaceListFlow, GivesTheFlowOfEachEntryKindInThePlusDirection) {
    // Material cell (1, 1, 1) at 10 °C; corner cell (0, 1, 1) on its low side, entry in the Max
    // list; area 0.01 m², conductance 0.5 W/K, time-function value 30 °C.
    struct Case {
        int kind;
        float value;
        bool lowSide;
        float flow;
    };
    const Case cases[] = {
        {BCKindHeatFlow, 100, true, 1.0f},      {BCKindHeatFlow, 100, false, -1.0f},
        {BCKindTemperature, 20, true, 5.0f},    {BCKindTemperature, 20, false, -5.0f},
        {BCKindTimeFunction, 0, true, 10.0f},   {BCKindTimeFunction, 0, false, -10.0f},
    };
    for (const Case& c : cases) {
        TwoCellBar bar;
        bar.state.Problem.TimeFunction.Value = 30;
        FaceList list;
        list[1] = {5, 5, 5, BCKindTemperature, 0, 99};  // another corner cell
        list[2] = {0, 1, 1, c.kind, 0, c.value};
        EXPECT_FLOAT_EQ(FaceListFlow(bar.state, list, 2, c.lowSide, 0.01f, 0.5f, 0, 1, 1, 1, 1, 1),
                        c.flow)
            << "kind " << c.kind << " low side " << c.lowSide;
    }
}

TEST(FaceTempAndFlux, ShowsTheSelectedFluxAtTheFaceCentre) {
    // The far end face of the linear bar: 15 °C, q = (−10, 0, 0) W/m².
    const std::pair<FluxDisplay, float> cases[] = {{FluxDisplay::AllComponents, 10},
                                                   {FluxDisplay::Perpendicular, -10},
                                                   {FluxDisplay::AlongPlane, 0},
                                                   {FluxDisplay::Temperature, 15}};
    for (const auto& [display, value] : cases) {
        LinearBar bar;
        platform::RecordingDiagnostics diagnostics;
        float shown = -1;
        bool noValue = true;
        const float cellTemp =
            FaceTempAndFlux(bar.state, diagnostics, 4, 1, 1, 5, 1, 1, display, shown, noValue);
        EXPECT_NEAR(shown, value, 1e-3) << static_cast<int>(display);
        EXPECT_FLOAT_EQ(cellTemp, 14.375f);
        EXPECT_FALSE(noValue);
    }
}
