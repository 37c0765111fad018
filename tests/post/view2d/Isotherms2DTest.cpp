// Isotherms and heat-flow arrows of the 2-D view on the solved sample wall, cut (x,y) at
// z = 0.5: inside (x = 0) 20 °C, outside −10 °C, a concrete column at y 0.5..0.7 m.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

#include "../Post3DTestSupport.h"
#include "core/model/Grid.h"
#include "post/view2d/Arrows2D.h"
#include "post/view2d/CutPainter2D.h"
#include "post/view2d/Isotherms2D.h"
#include "post/view2d/PointReadout2D.h"
#include "post/view2d/Post2DView.h"

using namespace fento;
using namespace fento::testing;

namespace {

// Keeps every segment and label that DrawIsotherms passes, in call order, so the tests can look
// them up by level; sample points and colours are dropped.
struct RecordingIsoSink : IsothermSink {
    struct Seg {
        int Level;
        float Value;
        double U1, V1, U2, V2;
    };
    struct Lab {
        int Level;
        std::string Text;
        double U, V;
    };
    std::vector<Seg> Segments;
    std::vector<Lab> Labels;
    void Segment(int level, float value, double u1, double v1, double u2, double v2, Colour) override {
        Segments.push_back({level, value, u1, v1, u2, v2});
    }
    void SamplePoint(double, double, Colour) override {}
    void Label(int level, const std::string& text, double u, double v, Colour, std::optional<Colour>) override {
        Labels.push_back({level, text, u, v});
    }
};

// Keeps the base and offset of every arrow in drawing order; the colour is dropped.
struct RecordingArrowSink : ArrowSink {
    struct A {
        double X, Y, DX, DY;
    };
    std::vector<A> Arrows;
    void Arrow(double x, double y, double dX, double dY, Colour) override { Arrows.push_back({x, y, dX, dY}); }
};

// Pairs the sample wall with one 2-D view; the constructor solves the wall unless told not to, and
// Cut() must run before any isotherm or arrow drawing.
struct WallCut {
    SampleWall wall;
    Post2DView view;

    explicit WallCut(bool solve = true) {
        if (solve) wall.Solve();
    }
    // Chooses cut item 0 at plane coordinate 0.5, clears both 2-D ready flags after the plane is
    // set and before PrepareCut, and prepares the cut for a 1000×800 client.
    void Cut() {
        view.SelectCutItem(wall.state, 0);
        view.PlaneCoordinate() = 0.5f;
        wall.state.Flags.Post2DDataReady = 0;
        wall.state.Flags.Post2DViewReady = 0;
        view.PrepareCut(wall.state, wall.diagnostics, 1000, 800);
    }
    // Uses the same 1000×800 client as PrepareCut and reads pixel step and label setting from the
    // display state, so a test that changes state.Display.IsoLabelConfig changes the next drawing.
    IsoDrawContext IsoContext() const {
        IsoDrawContext c;
        c.ClientWidth = 1000;
        c.ClientHeight = 800;
        c.PixelStep = wall.state.Display.IsoPixelStep;
        c.LabelConfig = wall.state.Display.IsoLabelConfig;
        return c;
    }
    // A failed DrawIsotherms is reported through EXPECT_TRUE, so the test goes on and checks
    // whatever the sink received.
    RecordingIsoSink Isotherms() {
        RecordingIsoSink sink;
        EXPECT_TRUE(view.Iso.DrawIsotherms(wall.state, wall.diagnostics, view.Cut, view.View, sink, IsoContext()));
        return sink;
    }
    ArrowDrawContext ArrowContext() const {
        ArrowDrawContext c;
        c.ClientWidth = 1000;
        c.ClientHeight = 800;
        return c;
    }
    // ComputeArrowNorm runs before DrawArrows with the same context, so the drawing uses a norm
    // measured on the current view and settings.
    RecordingArrowSink ArrowsDrawn() {
        RecordingArrowSink sink;
        view.Arrows.ComputeArrowNorm(wall.state, wall.diagnostics, view.Cut, view.View, view.Field, ArrowContext());
        view.Arrows.DrawArrows(wall.state, wall.diagnostics, view.Cut, view.View, view.Field, &sink, ArrowContext(), true);
        return sink;
    }
};

// Builds, solves and cuts the wall once, on first use, and every test that calls Wall() shares it;
// tests that change settings, the label setting or the view matrix therefore reset or restore
// them.
WallCut& Wall() {
    static std::unique_ptr<WallCut> wall = [] {
        auto w = std::make_unique<WallCut>();
        w->Cut();
        return w;
    }();
    return *wall;
}

}  // namespace

// Traced from the cases: a 0→10 edge meets level 2.5 at t = (2.5−0)/(10−0) = 0.25, the reversed
// edge at (2.5−10)/(0−10) = 0.75; a level at an end counts with t 0 or 1, while equal or nearly
// equal ends never cross.
TEST(Isotherms2D, CrossingOfALevelAlongAnEdge) {
    struct Case {
        float a, b, level;
        bool crosses;
        float t;
    };
    for (const Case c : {Case{0, 10, 2.5f, true, 0.25f}, Case{10, 0, 2.5f, true, 0.75f},
                         Case{0, 10, 0, true, 0}, Case{0, 10, 10, true, 1},      // at a corner
                         Case{4, 4, 4, false, 0}, Case{4, 4.000001f, 4, false, 0},  // flat edge
                         Case{0, 10, 11, false, 0}, Case{0, 10, -0.5f, false, 0}}) {
        // The −1 start value shows whether IsoCrossing wrote t on a crossing.
        float t = -1;
        EXPECT_EQ(IsoCrossing(c.a, c.b, c.level, t), c.crosses) << c.a << " " << c.b << " " << c.level;
        if (c.crosses) {
            EXPECT_FLOAT_EQ(t, c.t);
        }
    }
}

// The expected counts equal the span over the step, rounded down and held within 1..250. For
// example, 30/3 gives 10, 2.5/1 gives 2, 1/5 = 0.2 is raised to 1, and 1000/1 is capped at 250.
TEST(Isotherms2D, LevelCountIsCappedAt250AndIsAtLeastOne) {
    IsoSettings iso;
    struct Case {
        float min, max, step;
        int count;
    };
    for (const Case c : {Case{0, 1000, 1, 250}, Case{-10, 20, 3, 10}, Case{0, 1, 5, 1}, Case{0, 2.5f, 1, 2}}) {
        iso.IsoMin = c.min;
        iso.IsoMax = c.max;
        iso.IsoStep = c.step;
        EXPECT_EQ(IsoLevelCountOf(iso), c.count) << c.max;
    }
}

TEST(Isotherms2D, MinusOneDegreeLineCrossesWhereTheReadoutGivesMinusOne) {
    WallCut& w = Wall();
    // Fresh default settings make DrawIsotherms pick the automatic range, which the next two lines
    // check.
    w.view.Iso.Settings = IsoSettings{};
    const RecordingIsoSink sink = w.Isotherms();
    // The automatic range spans the two boundary temperatures in ten steps: −10, −7, … 20.
    EXPECT_FLOAT_EQ(w.view.Iso.Settings.IsoMin, -10);
    EXPECT_FLOAT_EQ(w.view.Iso.Settings.IsoStep, 3);
    const Cut2D& cut = w.view.Cut;
    // The cut v of global y = 0.1: the global value minus the cut's global minimum plus the grid
    // reference point; the arrow test uses the same shift.
    const double v = 0.1 - cut.GloMinY2D + w.wall.state.Grid.RefPointY;
    double uLine = -1;
    // Exact comparison with −1 works because −10 + 3·3 = −1. Horizontal segments and those not
    // straddling v are skipped, the u at v is found by linear interpolation, and the last matching
    // segment wins.
    for (const auto& s : sink.Segments) {
        if (s.Value != -1.0f || (s.V1 - v) * (s.V2 - v) > 0 || s.V1 == s.V2) continue;
        uLine = s.U1 + (v - s.V1) / (s.V2 - s.V1) * (s.U2 - s.U1);
    }
    // uLine keeps its −1 start value if no −1 segment straddles v.
    ASSERT_GT(uLine, 0) << "no -1 line at y = 0.1";
    // Where the readout gives −1 °C along y = 0.1 (the temperature falls along x).
    double lo = 0, hi = cut.TotXLen2d;
    // Forty halvings of [0, TotXLen2d] narrow the point to TotXLen2d/2^40. A readout warmer than
    // −1 moves lo, otherwise hi.
    for (int n = 0; n < 40; ++n) {
        const double mid = (lo + hi) / 2;
        const PointReadout r = ReadCutPoint(w.wall.state, w.wall.diagnostics, cut, FluxOption::All, mid, v);
        ASSERT_TRUE(r.Found);
        (r.T > -1 ? lo : hi) = mid;
    }
    int i = 1, j = 1;
    cut.FindCutCell(static_cast<float>(lo), static_cast<float>(v), i, j);
    // The tolerance is half the u-width of the cell column holding the bisected point.
    EXPECT_NEAR(uLine, lo, cut.CutWidthH[i] / 2);
}

TEST(Isotherms2D, EachLevelIsLabelledOnceAtItsKthSegmentOnlyWhenItHasThatMany) {
    WallCut& w = Wall();
    // The label setting is restored to 100 at the end because the wall is shared.
    for (const int k : {5, 40, 100}) {
        SCOPED_TRACE(k);
        w.view.Iso.Settings = IsoSettings{};
        w.wall.state.Display.IsoLabelConfig = k;
        const RecordingIsoSink sink = w.Isotherms();
        // Segments of one square share their first point; count squares per level.
        std::map<int, std::vector<const RecordingIsoSink::Seg*>> squares;
        const RecordingIsoSink::Seg* last = nullptr;
        for (const auto& s : sink.Segments) {
            // A new square starts when the level or the first point differs from the previous
            // segment, so squares[level] holds the first segment of each square in drawing order.
            if (!last || last->Level != s.Level || last->U1 != s.U1 || last->V1 != s.V1) squares[s.Level].push_back(&s);
            last = &s;
        }
        std::map<int, int> labels;
        // The spacing of the visible sample grid gives the position tolerance of 1.01 intervals.
        const ScanArea2D area = VisibleScanArea(w.view.Cut, w.view.View, true);
        for (const auto& l : sink.Labels) {
            ++labels[l.Level];
            const auto& list = squares[l.Level];
            // A label means its level has at least k squares, and its text and place come from the
            // first segment of the k-th square (index k−1).
            ASSERT_GE(static_cast<int>(list.size()), k);
            const RecordingIsoSink::Seg& s = *list[static_cast<std::size_t>(k - 1)];
            EXPECT_EQ(l.Text, NumberText2D(s.Value));
            // Left edge at the middle of the segment, centred on its lower end (grid rounded).
            EXPECT_NEAR(l.U, (s.U1 + s.U2) / 2, area.Dx() * 1.01);
            EXPECT_NEAR(l.V, std::min(s.V1, s.V2), area.Dy() * 1.01);
        }
        // Conversely, each level with at least k squares has exactly one label, and one with fewer
        // has none.
        for (const auto& [level, list] : squares)
            EXPECT_EQ(labels[level], static_cast<int>(list.size()) >= k ? 1 : 0) << "level " << level;
    }
    w.wall.state.Display.IsoLabelConfig = 100;
}

TEST(Isotherms2D, LabelsOfCloseLinesDoNotCoverEachOther) {
    // In the insulation the lines run close and parallel: their K-th segments lie in one row.
    struct LabelCanvas : Canvas2D {
        struct Box {
            int X, Y, W;
        };
        std::vector<Box> Boxes;
        std::uint32_t pixel = 0;
        void FillBackground(std::uint32_t) override {}
        void Polygon(const int*, const int*, int, std::uint32_t, std::uint32_t) override {}
        void Line(int, int, int, int, std::uint32_t, PenStyle) override {}
        void Text(int x, int y, std::string_view text, std::uint32_t, std::uint32_t) override {
            Boxes.push_back({x, y, static_cast<int>(text.size()) * 7});
        }
        // Plain text goes through Text, so both kinds of label are boxed.
        void PlainText(int x, int y, std::string_view text, std::uint32_t c) override { Text(x, y, text, c, c); }
        TextSize MeasureText(std::string_view text) override { return {static_cast<int>(text.size()) * 7, 15}; }
        // A one-pixel buffer with zero sizes.
        PixelBuffer BeginPixels() override { return {&pixel, 0, 0, 0}; }
        void EndPixels() override {}
        void SetPenWidth(int) override {}
    } canvas;
    WallCut& w = Wall();
    w.view.Iso.Settings = IsoSettings{};
    CutPainter2D painter(w.view.View, canvas, false);
    // The painter sink puts the labels onto the recording canvas.
    PainterIsothermSink sink(painter);
    ASSERT_TRUE(w.view.Iso.DrawIsotherms(w.wall.state, w.wall.diagnostics, w.view.Cut, w.view.View, sink, w.IsoContext()));
    ASSERT_GE(canvas.Boxes.size(), 8u);  // the levels −10 … 20 inside the wall
    for (std::size_t a = 0; a < canvas.Boxes.size(); ++a)
        for (std::size_t b = a + 1; b < canvas.Boxes.size(); ++b) {
            const auto& p = canvas.Boxes[a];
            const auto& q = canvas.Boxes[b];
            // The boxes count as covering when they overlap or merely touch. For example, boxes at
            // (100,50) 21 wide and (121,60) meet at x 121 and overlap in y, so they fail.
            EXPECT_FALSE(p.X <= q.X + q.W && q.X <= p.X + p.W && p.Y <= q.Y + 15 && q.Y <= p.Y + 15)
                << p.X << "," << p.Y << " and " << q.X << "," << q.Y;
        }
}

TEST(Arrows2D, ArrowsPointOutwardAndAreLongestThroughTheColumn) {
    WallCut& w = Wall();
    w.view.Arrows.Settings = ArrowSettings{};
    const RecordingArrowSink sink = w.ArrowsDrawn();
    ASSERT_GT(sink.Arrows.size(), 50u);
    const Cut2D& cut = w.view.Cut;
    // Cut coordinates of the global origin, shifted as the readout v is in the −1 °C test.
    const double y0 = -cut.GloMinY2D + w.wall.state.Grid.RefPointY;
    const double x0 = -cut.GloMinX2D + w.wall.state.Grid.RefPointX;
    const ScanArea2D area = VisibleScanArea(cut, w.view.View, false);
    double longest = 0, column = 0, brick = 0;
    int columnCount = 0, brickCount = 0;
    for (const auto& a : sink.Arrows) {
        ASSERT_TRUE(std::isfinite(a.DX) && std::isfinite(a.DY));
        // Every arrow must point towards +x, from the warm inside towards the outside.
        EXPECT_GT(a.DX, 0) << a.X << "," << a.Y;
        // Length in sample intervals: each offset divided by the spacing of the visible sample
        // grid.
        const double intervals = std::hypot(a.DX / area.Dx(), a.DY / area.Dy());
        longest = std::max(longest, intervals);
        // In the brick layer (x 0.015..0.255): the column against the brick far from it.
        if (a.X < x0 + 0.02 || a.X > x0 + 0.25) continue;
        // The column band 0.52..0.68 lies inside the column at 0.5..0.7, and the brick bands are
        // at least 0.2 m away from it. Their mean lengths are compared.
        if (a.Y > y0 + 0.52 && a.Y < y0 + 0.68) column += intervals, ++columnCount;
        if (a.Y < y0 + 0.3 || a.Y > y0 + 0.9) brick += intervals, ++brickCount;
    }
    ASSERT_GT(columnCount, 0);
    ASSERT_GT(brickCount, 0);
    EXPECT_GT(column / columnCount, 1.5 * brick / brickCount);
    // Normalised on the visible part: the largest in-plane flux spans ArrowLength intervals.
    EXPECT_NEAR(longest, w.view.Arrows.Settings.ArrowLength, 0.01 * w.view.Arrows.Settings.ArrowLength);
    // rfind at position 0 tests that the text starts with "Max Q=".
    EXPECT_EQ(w.view.Arrows.NormText().rfind("Max Q=", 0), 0u);
}

TEST(Arrows2D, CrossPatternHalvesTheArrows) {
    WallCut& w = Wall();
    w.view.Arrows.Settings = ArrowSettings{};
    const std::size_t all = w.ArrowsDrawn().Arrows.size();
    w.view.Arrows.Settings.CrossPattern = true;
    const std::size_t crossed = w.ArrowsDrawn().Arrows.size();
    // Half the full count, within 5 % plus two arrows.
    EXPECT_NEAR(static_cast<double>(crossed), all / 2.0, all * 0.05 + 2);
    // Default settings are restored for the other tests on the shared wall.
    w.view.Arrows.Settings = ArrowSettings{};
}

TEST(Arrows2D, HeadCornersStandAcrossTheShaftAndAreFiniteForEveryDirection) {
    struct Case {
        double dX, dY;
    };
    // The cases cover the four axes, a diagonal, a zero offset (corners coincide, length 0) and a
    // tiny dX beside dY = 1; every corner must stay finite.
    for (const Case c : {Case{0, 2}, Case{0, -2}, Case{2, 0}, Case{-2, 0}, Case{1, 1}, Case{0, 0}, Case{1e-300, 1}}) {
        SCOPED_TRACE(std::to_string(c.dX) + "," + std::to_string(c.dY));
        const ArrowShape a = ArrowShapeOf(1, 1, c.dX, c.dY, 0.25);
        for (const double value : {a.TipX, a.TipY, a.C1X, a.C1Y, a.C2X, a.C2Y, a.NotchX, a.NotchY})
            ASSERT_TRUE(std::isfinite(value));
        EXPECT_DOUBLE_EQ(a.TipX, 1 + c.dX);
        // The corners lie symmetric about the shaft, at a quarter of its length from the base.
        const double length = std::hypot(c.dX, c.dY);
        EXPECT_NEAR(std::hypot(a.C1X - a.C2X, a.C1Y - a.C2Y), 0.5 * length, 1e-12);
        // A zero dot product puts the line between the corners across the shaft.
        EXPECT_NEAR((a.C1X - a.C2X) * c.dX + (a.C1Y - a.C2Y) * c.dY, 0, 1e-12);
    }
    // Length 4 with fraction 0.25 gives each corner 0.25·4 = 1 off the shaft.
    const ArrowShape vertical = ArrowShapeOf(0, 0, 0, 4, 0.25);
    EXPECT_NEAR(vertical.C1X, 1, 1e-12);  // right and left of the shaft
    EXPECT_NEAR(vertical.C2X, -1, 1e-12);
}

TEST(Arrows2D, NormalisationWithoutAnyVisiblePointGivesNoDivisionByZero) {
    WallCut& w = Wall();
    w.view.Arrows.Settings = ArrowSettings{};
    // The matrix is saved by value and restored right after drawing, before any expectation, so
    // later tests see the original view.
    const Matrix3 kept = w.view.View.ViewMatrix2D;
    w.view.View.ViewMove2D(50, 50);  // the cut far off the page
    RecordingArrowSink sink = w.ArrowsDrawn();
    w.view.View.ViewMatrix2D = kept;
    EXPECT_TRUE(sink.Arrows.empty());
    EXPECT_DOUBLE_EQ(w.view.Arrows.Settings.ArrowNorm, 1.0);  // no flux measured: replaced
}

// Replaces the x cell counts "2 12 6 2" with 2, MaxCells−10, 6, 2, which sum to exactly MaxCells.
// CR characters are removed first so the search text ending in "\n" can match.
TEST(Overlays2D, IsothermsAndArrowsDrawOnACutAsWideAsTheGrid) {
    // The wall with as many cells through its thickness as the grid holds.
    SampleWall wall;
    {
        std::string bytes;
        platform::ReadFileBytes(std::filesystem::path(FENTO_TEST_DATA_DIR) / ".." / ".." / "examples" /
                                    "wall-with-thermal-bridge.dat", bytes);
        std::string text = platform::Cp1252ToUtf8(bytes);
        std::erase(text, '\r');
        const std::string from = "2 12 6 2\n";
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, from.size(), "2 " + std::to_string(MaxCells - 10) + " 6 2\n");
        FakeInputEditor editor;
        editor.SetText(text);
        // A fresh State, so nothing of the default sample wall carries into ValidateInput.
        wall.state = State{};
        ValidateInput(wall.state, editor, wall.diagnostics);
    }
    wall.state.Flags.InputChanged = 1;
    ResetIterationCounters(wall.state);
    StartAnalysis(wall.state, wall.diagnostics, wall.steps);
    wall.state.Solver.AnalysisIsSteady = 1;
    // Thirty steady iterations only; the test checks drawing at full width, not a converged field.
    for (int n = 0; n < 30; ++n) IterationStep(wall.state, wall.steps, wall.services, wall.diagnostics);
    Post2DView view;
    view.SelectCutItem(wall.state, 0);
    view.PlaneCoordinate() = 0.5f;
    wall.state.Flags.Post2DDataReady = 0;
    wall.state.Flags.Post2DViewReady = 0;
    view.PrepareCut(wall.state, wall.diagnostics, 1000, 800);
    // This confirms that the edited cell count reached the cut.
    ASSERT_EQ(view.Cut.D2Nx, MaxCells);
    // Zoomed in, so that the sample grid is finer than the cells and every cell is tracked.
    view.View.ViewZoom2D(4, 4);
    RecordingIsoSink iso;
    IsoDrawContext context;
    context.ClientWidth = 1000;
    context.ClientHeight = 800;
    context.PixelStep = 1;
    EXPECT_TRUE(view.Iso.DrawIsotherms(wall.state, wall.diagnostics, view.Cut, view.View, iso, context));
    RecordingArrowSink arrows;
    ArrowDrawContext arrowContext;
    arrowContext.ClientWidth = 1000;
    arrowContext.ClientHeight = 800;
    view.Arrows.Settings.DensityPosition = 100;
    view.Arrows.ComputeArrowNorm(wall.state, wall.diagnostics, view.Cut, view.View, view.Field, arrowContext);
    EXPECT_TRUE(view.Arrows.DrawArrows(wall.state, wall.diagnostics, view.Cut, view.View, view.Field, &arrows,
                                       arrowContext, true));
    EXPECT_FALSE(arrows.Arrows.empty());
    // No arrow may carry an infinite or NaN offset.
    for (const auto& a : arrows.Arrows) ASSERT_TRUE(std::isfinite(a.DX) && std::isfinite(a.DY));
}
