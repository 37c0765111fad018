// The curve along a line on the solved sample wall: the typed line through the wall, the flux
// components a line can show, the net flow across the wall against the set flow, and no
// curve from results of an input that has changed since.

#include <gtest/gtest.h>

#include <cmath>

#include "../Post3DTestSupport.h"
#include "core/Helpers.h"
#include "post/probes/DisplayEvaluation.h"
#include "post/probes/LineCurve.h"

using namespace fento;
using namespace fento::testing;

namespace {

struct SolvedWall : SampleWall {
    SolvedWall() {
        Solve();
        state.Run.SetFlowsAvailable = 1;  // as the solve window's loop has it
    }
    PointReading Probe(float x, float y, float z) {
        DisplayEvaluationScope scope(state);
        return ReadPointForDisplay(state, x, y, z);
    }
};

SolvedWall& CurveWall() {
    static SolvedWall wall;
    return wall;
}

}  // namespace

TEST(LineCurve, TypedLineThroughTheWallEndsAtTheProbesValues) {
    SolvedWall& wall = CurveWall();
    ASSERT_TRUE(LineCurveResultsAvailable(wall.state));
    const LineEnds ends{0, 0.1f, 0.5f, 0.365f, 0.1f, 0.5f};
    const int iterations = wall.state.Run.IterationCount;
    const LineCurve curve = SampleLineCurve(wall.state, ends, 0, 50, LineCurveDisplay::Temperature);
    EXPECT_EQ(wall.state.Run.IterationCount, iterations);

    ASSERT_EQ(curve.Points.size(), 51u);
    EXPECT_EQ(curve.Points.front().Distance, 0.0);
    EXPECT_NEAR(curve.Points.back().Distance, 0.365, 1e-7);
    const PointReading inside = wall.Probe(0, 0.1f, 0.5f), outside = wall.Probe(0.365f, 0.1f, 0.5f);
    ASSERT_TRUE(inside.Found && outside.Found);
    EXPECT_FLOAT_EQ(curve.Max, inside.T);
    EXPECT_FLOAT_EQ(curve.Min, outside.T);
    EXPECT_GT(curve.Max, 15);
    EXPECT_LT(curve.Min, -5);
    // The temperature falls through the wall, steepest in the insulation.
    for (std::size_t n = 1; n < curve.Points.size(); ++n) EXPECT_LE(curve.Points[n].Value, curve.Points[n - 1].Value + 1e-4);
    ASSERT_EQ(curve.Title.size(), 2u);
    EXPECT_EQ(curve.Title[0], "TEMPERATURE ALONG LINE T0 [°C]");
    EXPECT_EQ(curve.Title[1].rfind("Min: " + FormatValue(curve.Min, true) + "°C   Max: ", 0), 0u) << curve.Title[1];
}

TEST(LineCurve, NetFlowAlongTheInsideSurfaceIsTheSetFlowPerMetreOfHeight) {
    SolvedWall& wall = CurveWall();
    // Set 1 is the inside surface, 1.2 m long and 1 m high; the wall is the same at every height.
    const float setFlow = wall.state.Problem.Sets[1].Q;
    const LineCurve curve =
        SampleLineCurve(wall.state, {0.001f, 0, 0.5f, 0.001f, 1.2f, 0.5f}, 0, 120, LineCurveDisplay::FluxX);
    EXPECT_EQ(curve.Points.size(), 121u);
    EXPECT_NEAR(std::fabs(curve.Flow), std::fabs(setFlow), 0.03 * std::fabs(setFlow));
    ASSERT_EQ(curve.Title.size(), 2u);
    EXPECT_EQ(curve.Title[1], "Net heat flow through whole line: " + FormatValue(curve.Flow, true) +
                                  " W/m (component in x-direction)");
}

TEST(LineCurve, ComponentsNeedALineAcrossThemAndOnlyPlaneLinesShowAFlow) {
    SolvedWall& wall = CurveWall();
    struct Case {
        LineEnds ends;
        LineCurveDisplay display;
        bool sampled;
        bool flowLine;
    } const cases[] = {
        {{0, 0.1f, 0.5f, 0.365f, 0.1f, 0.5f}, LineCurveDisplay::FluxX, false, false},  // along x
        {{0, 0.1f, 0.5f, 0.365f, 0.1f, 0.5f}, LineCurveDisplay::FluxY, true, true},
        {{0, 0.1f, 0.5f, 0.365f, 0.1f, 0.5f}, LineCurveDisplay::FluxZ, false, false},
        {{0.1f, 0, 0.5f, 0.1f, 1.2f, 0.5f}, LineCurveDisplay::FluxMagnitude, true, true},
        {{0, 0, 0, 0.365f, 1.2f, 1}, LineCurveDisplay::FluxMagnitude, true, false},  // diagonal
    };
    for (const Case& c : cases) {
        const LineCurve curve = SampleLineCurve(wall.state, c.ends, 3, 20, c.display);
        EXPECT_EQ(!curve.Points.empty(), c.sampled) << curve.Title[0];
        EXPECT_EQ(curve.Title.size(), c.flowLine ? 2u : 1u) << curve.Title[0];
    }
    EXPECT_EQ(LineCurveHeading(LineCurveDisplay::FluxMagnitude, 3), "HEAT FLOW abs(q) PERPENDICULAR TO LINE T3 [W/m²]");
}

TEST(LineCurve, NoCurveFromResultsOfAChangedInput) {
    SampleWall wall;  // read, not solved
    EXPECT_FALSE(LineCurveResultsAvailable(wall.state));
    wall.state.Run.SetFlowsAvailable = 1;  // results of an earlier input
    wall.state.Flags.InputChanged = 1;
    EXPECT_FALSE(LineCurveResultsAvailable(wall.state));
    wall.state.Flags.CalculationRunning = 1;
    EXPECT_TRUE(LineCurveResultsAvailable(wall.state));
}

TEST(LineCurve, EndPointText) {
    EXPECT_EQ(LineEndPointText("Post-proc.: ", {0, 0.1f, 0.5f, 0.365f, 0.1f, 0.5f}),
              "Post-proc.: x1,y1,z1=(0,0.1,0.5)   x2,y2,z2=(0.365,0.1,0.5)");
}
