// The line work of the 2-D view on the sample wall, cut (x,y) at z = 0.5: box outlines, the
// numerical mesh and the numbering of the input mesh.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "../Post3DTestSupport.h"
#include "post/view2d/Overlays2D.h"
#include "post/view2d/Post2DView.h"

using namespace fento;
using namespace fento::testing;

namespace {

// Records each text call, Text and PlainText alike, with its position in call order; shapes are
// ignored and a text measures 7 pixels per character by 15.
struct TextCanvas : Canvas2D {
    struct Placed {
        int X, Y;
        std::string Text;
    };
    std::vector<Placed> Texts;
    std::uint32_t pixel = 0;
    void FillBackground(std::uint32_t) override {}
    void Polygon(const int*, const int*, int, std::uint32_t, std::uint32_t) override {}
    void Line(int, int, int, int, std::uint32_t, PenStyle) override {}
    void Text(int x, int y, std::string_view text, std::uint32_t, std::uint32_t) override {
        Texts.push_back({x, y, std::string(text)});
    }
    void PlainText(int x, int y, std::string_view text, std::uint32_t) override { Texts.push_back({x, y, std::string(text)}); }
    TextSize MeasureText(std::string_view text) override { return {static_cast<int>(text.size()) * 7, 15}; }
    PixelBuffer BeginPixels() override { return {&pixel, 0, 0, 0}; }
    void EndPixels() override {}
    void SetPenWidth(int) override {}
};

// Lines in cut coordinates, rounded to 0.1 mm so that equal edges compare equal.
struct LinePainter : CutPainter2D {
    using CutPainter2D::CutPainter2D;
    // Each edge is rounded to 0.1 mm and stored with its lexicographically smaller end first. For
    // example, Line(0.255,0.5,0.015,0.5) becomes {150,5000,2550,5000}, so direction does not
    // matter and repeated edges collapse.
    std::set<std::array<long, 4>> Edges;
    void Line(double u1, double v1, double u2, double v2, Colour) override {
        auto r = [](double x) { return std::lround(x * 10000); };
        std::array<long, 4> e{r(u1), r(v1), r(u2), r(v2)};
        if (std::make_pair(e[0], e[1]) > std::make_pair(e[2], e[3])) e = {e[2], e[3], e[0], e[1]};
        Edges.insert(e);
    }
    // Applies the same rounding and ordering, so a lookup matches only an edge drawn as one whole
    // segment with these ends.
    bool Has(double u1, double v1, double u2, double v2) const {
        auto r = [](double x) { return std::lround(x * 10000); };
        std::array<long, 4> e{r(u1), r(v1), r(u2), r(v2)};
        if (std::make_pair(e[0], e[1]) > std::make_pair(e[2], e[3])) e = {e[2], e[3], e[0], e[1]};
        return Edges.count(e) > 0;
    }
};

// An unsolved wall, built afresh for each test, with the same cut item and plane as in the
// isotherm tests.
struct Wall2D {
    SampleWall wall;
    Post2DView view;
    Wall2D() {
        view.SelectCutItem(wall.state, 0);
        view.PlaneCoordinate() = 0.5f;
        view.PrepareCut(wall.state, wall.diagnostics, 1000, 800);
    }
};

// Y is sorted descending so a column at the left reads upward, in increasing cut y, as the
// expected "0.5", "0.7", "1.2" do.
std::vector<std::string> TextsOf(const std::vector<TextCanvas::Placed>& texts, bool byX) {
    std::vector<TextCanvas::Placed> sorted = texts;
    std::sort(sorted.begin(), sorted.end(), [byX](const auto& a, const auto& b) { return byX ? a.X < b.X : a.Y > b.Y; });
    std::vector<std::string> out;
    for (const auto& t : sorted) out.push_back(t.Text);
    return out;
}

}  // namespace

TEST(Overlays2D, NumberingShowsTheMeshLinesAndTheSegmentLengths) {
    Wall2D w;
    struct Case {
        LengthNumbers2D item;
        std::vector<std::string> alongX, alongY;
    };
    // The x layers are 15, 240, 100 and 10 mm, with ends at 0.015, 0.015+0.240 = 0.255, 0.355 and
    // 0.365 m and 2, 12, 6 and 2 cells. The y segments are 500, 200 and 500 mm.
    const Case cases[] = {
        {LengthNumbers2D::LengthsMm, {"15", "240", "100", "10"}, {"500", "200", "500"}},
        {LengthNumbers2D::AbsoluteM, {"0.015", "0.255", "0.355", "0.365"}, {"0.5", "0.7", "1.2"}},
        {LengthNumbers2D::NumberOfCells, {"2", "12", "6", "2"}, {"12", "6", "12"}},
    };
    for (const Case& c : cases) {
        TextCanvas canvas;
        CutPainter2D painter(w.view.View, canvas, false);
        Numbering2D numbering;
        numbering.Lengths = c.item;
        DrawLengthNumbers(painter, w.view.Cut, numbering, Overlay2DColours{});
        // Along x the numbers stand in one row at the foot, along y in one column at the left.
        std::vector<TextCanvas::Placed> xs, ys;
        // The y numbers stand at pixel x = 20; anything else is taken as an x number.
        for (const auto& t : canvas.Texts) (t.X == 20 ? ys : xs).push_back(t);
        EXPECT_EQ(TextsOf(xs, true), c.alongX);
        EXPECT_EQ(TextsOf(ys, false), c.alongY);
    }
    TextCanvas canvas;
    CutPainter2D painter(w.view.View, canvas, false);
    Numbering2D numbering;
    numbering.AtEdges = true;
    DrawInputMeshNumbers(painter, w.view.Cut, numbering, Overlay2DColours{});
    // Five x mesh lines numbered 0..4 for four layers, then four y lines numbered 0..3 for three
    // segments, in drawing order.
    const std::vector<std::string> lines{"0", "1", "2", "3", "4", "0", "1", "2", "3"};
    std::vector<std::string> shown;
    for (const auto& t : canvas.Texts) shown.push_back(t.Text);
    EXPECT_EQ(shown, lines);
}

TEST(Overlays2D, OutlinesFollowBoxBordersAndTheMeshDrawsEveryCellEdge) {
    Wall2D w;
    const Cut2D& cut = w.view.Cut;
    TextCanvas canvas;
    LinePainter outlines(w.view.View, canvas, false);
    DrawOutlines2D(outlines, cut, 0);
    // Brick against column at y = 0.5 (x 0.015..0.255), the cut border, plaster against brick.
    EXPECT_TRUE(outlines.Has(0.015, 0.5, 0.255, 0.5));
    EXPECT_TRUE(outlines.Has(0.015, 0.7, 0.255, 0.7));
    EXPECT_TRUE(outlines.Has(0, 0, 0, 1.2));
    EXPECT_TRUE(outlines.Has(0.015, 0, 0.015, 1.2));
    // Inside the brick no line: its three boxes (brick, column, brick) meet only there.
    EXPECT_FALSE(outlines.Has(0.015, 0.25, 0.255, 0.25));

    LinePainter mesh(w.view.View, canvas, false);
    ASSERT_TRUE(DrawCutMesh(mesh, cut, 0));
    for (int i = 1; i <= cut.D2Nx; ++i) {
        for (int j = 1; j <= cut.D2Ny; ++j) {
            const double x1 = cut.CutCentreH[i] - cut.CutWidthH[i] / 2, x2 = cut.CutCentreH[i] + cut.CutWidthH[i] / 2;
            const double y1 = cut.CutCentreV[j] - cut.CutWidthV[j] / 2, y2 = cut.CutCentreV[j] + cut.CutWidthV[j] / 2;
            // All four edges of each cell, taken from its centre ± half its width, must be
            // present.
            ASSERT_TRUE(mesh.Has(x1, y1, x2, y1) && mesh.Has(x2, y1, x2, y2) && mesh.Has(x1, y2, x2, y2) &&
                        mesh.Has(x1, y1, x1, y2))
                << i << "," << j;
        }
    }
    // Every other cell and the border cells only.
    EXPECT_LT(mesh.Edges.size(), 4u * cut.D2Nx * cut.D2Ny * 3 / 4);
}
