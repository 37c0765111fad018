// The curve along a line on the solved sample wall: the typed line through the wall, the flux
// components a line can show, the net flow across the wall against the set flow, and no
// curve from results of an input that has changed since.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../Post3DTestSupport.h"
#include "core/Helpers.h"
#include "post/probes/DisplayEvaluation.h"
#include "post/probes/LineCurve.h"

using namespace fento;
using namespace fento::testing;

namespace {

struct SolvedWall : SampleWall {
    explicit SolvedWall(std::string text = {}) : SampleWall(std::move(text)) {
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

namespace {

// The L-shaped corner of tests/data (outside on x = 0, y = 0 and the top behind 0.04 m²K/W,
// inside on x = 0.3 m and y = 0.3 m behind 0.13 m²K/W, cells of 0.05 m up to 0.3 m), solved.
std::string LCornerText() {
    std::string bytes;
    platform::ReadFileBytes(std::filesystem::path(FENTO_TEST_DATA_DIR) / "l-shaped-corner.dat", bytes);
    std::string text = platform::Cp1252ToUtf8(bytes);
    std::erase(text, '\r');
    return text;
}

// The changes between neighbouring points of a curve that stand out against the changes beside
// them (a step where the field has none), and the points that read other than the probe there.
struct CurveSteps {
    int jumps = 0, differentFromProbe = 0;
    double largest = 0;
    std::string firstJump;
};

CurveSteps StepsOfCurve(SolvedWall& corner, const LineEnds& ends, int intervals) {
    const LineCurve curve = SampleLineCurve(corner.state, ends, 1, intervals, LineCurveDisplay::Temperature);
    EXPECT_EQ(curve.Points.size(), static_cast<std::size_t>(intervals) + 1);
    CurveSteps result;
    std::vector<double> steps;
    for (std::size_t n = 0; n < curve.Points.size(); ++n) {
        const double t = static_cast<double>(n) / intervals;
        const float x = static_cast<float>(ends[0] + (static_cast<double>(ends[3]) - ends[0]) * t);
        const float y = static_cast<float>(ends[1] + (static_cast<double>(ends[4]) - ends[1]) * t);
        const float z = static_cast<float>(ends[2] + (static_cast<double>(ends[5]) - ends[2]) * t);
        if (static_cast<float>(curve.Points[n].Value) != corner.Probe(x, y, z).T) ++result.differentFromProbe;
        if (n > 0) steps.push_back(std::fabs(curve.Points[n].Value - curve.Points[n - 1].Value));
    }
    for (std::size_t n = 0; n < steps.size(); ++n) {
        result.largest = std::max(result.largest, steps[n]);
        const double before = n > 0 ? steps[n - 1] : 0, after = n + 1 < steps.size() ? steps[n + 1] : 0;
        if (steps[n] > 2 * std::max(before, after) + 1e-3 && result.jumps++ == 0)
            result.firstJump = std::to_string(steps[n]) + " K after " + std::to_string(curve.Points[n].Distance) +
                               " m, beside " + std::to_string(before) + " and " + std::to_string(after);
    }
    return result;
}

}  // namespace

// Through the corner's brick along x, and along y in the top face behind its resistance across
// the inside corner, the curve is the probe's field: between points 1 mm apart it changes as
// the field's gradient does, with no step at the cells' centres or faces.
TEST(LineCurve, CurveThroughTheLShapedCornerHasNoStepsAtCellCentresOrFaces) {
    SolvedWall corner(LCornerText());
    const LineEnds lines[] = {
        {0.15f, 0.31f, 0.37f, 0.3f, 0.31f, 0.37f},
        {0.2999f, 0.2f, 0.5f, 0.2999f, 0.4f, 0.5f},
    };
    for (const LineEnds& ends : lines) {
        const int intervals =
            static_cast<int>(std::lround(std::hypot(ends[3] - ends[0], ends[4] - ends[1]) / 0.001));
        const CurveSteps steps = StepsOfCurve(corner, ends, intervals);
        EXPECT_EQ(steps.jumps, 0) << LineEndPointText("", ends) << ": " << steps.firstJump << "; largest step "
                                  << steps.largest << " K";
        EXPECT_EQ(steps.differentFromProbe, 0) << LineEndPointText("", ends);
    }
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
