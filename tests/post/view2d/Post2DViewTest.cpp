/*
 * Tests the 2-D post view by cutting a solved sample wall with a plane and drawing the cut onto a
 * canvas that records polygons, lines and texts and also holds a real pixel buffer. The drawn
 * cells, the pixels, the point readouts and the 3-D probe are checked against one another. The
 * remaining tests cover the View2D transform and zoom limits, cell lookup in Cut2D, and the legend
 * band logic. Most tests share one wall that is solved once through Wall2D(). Each of those tests
 * calls Cut before Draw, and puts back any view setting it changes, because the next test inherits
 * the state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "../Post3DTestSupport.h"
#include "core/results/PointEvaluation.h"
#include "post/view2d/PointReadout2D.h"
#include "post/view2d/Post2DView.h"

using namespace fento;
using namespace fento::testing;

namespace {

// Records like the 3-D canvas and offers a pixel buffer of the page.
struct RecordingCanvas2D : Canvas2D {
    // Records every drawing call so tests can count polygons, lines and texts and read each
    // polygon's fill colour.
    RecordingCanvas primitives;
    // Row-major buffer of width × height, with pixel (px, py) at py * width + px. It starts filled
    // with Background, so a pixel still holding that value was never painted.
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    // Sentinel colour for pixels nothing has written; tests count it to tell the painted field
    // from the empty margin.
    static constexpr std::uint32_t Background = 0xFF123456u;

    // The width is cast to size_t before the multiplication, so the buffer size is computed in
    // size_t rather than int.
    RecordingCanvas2D(int w, int h) : pixels(static_cast<std::size_t>(w) * h, Background), width(w), height(h) {}
    void FillBackground(std::uint32_t c) override { primitives.FillBackground(c); }
    void Polygon(const int* x, const int* y, int n, std::uint32_t fill, std::uint32_t pen) override {
        primitives.Polygon(x, y, n, fill, pen);
    }
    void Line(int x1, int y1, int x2, int y2, std::uint32_t pen, PenStyle style) override {
        primitives.Line(x1, y1, x2, y2, pen, style);
    }
    void Text(int x, int y, std::string_view text, std::uint32_t c, std::uint32_t b) override {
        primitives.Text(x, y, text, c, b);
    }
    TextSize MeasureText(std::string_view text) override { return primitives.MeasureText(text); }
    // The fourth field equals the width, so rows are packed with no padding and the indexing the
    // tests use matches what the view writes.
    PixelBuffer BeginPixels() override { return {pixels.data(), width, height, width}; }
    void EndPixels() override {}
    void SetPenWidth(int) override {}
    // Plain text is recorded as a Text call with the same colour for both colour arguments, so it
    // counts among Texts like any other label.
    void PlainText(int x, int y, std::string_view text, std::uint32_t c) override {
        primitives.Text(x, y, text, c, c);
    }
};

// The sample wall after a steady run, cut by a plane and shown on a 1000 × 800 page.
struct SolvedWall2D {
    SampleWall wall;
    Post2DView view;

    // The wall is solved once in the constructor, so every test sharing this object works on the
    // same steady field.
    SolvedWall2D() { wall.Solve(); }

    // The coordinate is written after SelectCutItem, so it replaces whatever the selection set.
    // Clearing both ready flags makes PrepareCut build the cut again instead of reusing the
    // previous one; the display is chosen only after the cut exists.
    void Cut(int item, float coordinate, Display2D display = Display2D::Temperature) {
        view.SelectCutItem(wall.state, item);
        view.PlaneCoordinate() = coordinate;
        wall.state.Flags.Post2DDataReady = 0;
        wall.state.Flags.Post2DViewReady = 0;
        view.PrepareCut(wall.state, wall.diagnostics, 1000, 800);
        view.Field.Display = display;
    }

    // Each drawing gets a fresh 1000 × 800 canvas, so the recorded counts cover only this drawing.
    RecordingCanvas2D Draw(DrawMethod2D method) {
        RecordingCanvas2D canvas(1000, 800);
        view.Method = method;
        view.Draw(wall.state, wall.diagnostics, canvas);
        return canvas;
    }
};

// Function-local static: the wall is built and solved on first use and then shared by every test
// in this file. The cut, method, flags and display settings left by one test carry into the next.
SolvedWall2D& Wall2D() {
    static std::unique_ptr<SolvedWall2D> wall = std::make_unique<SolvedWall2D>();
    return *wall;
}

TEST(Post2DView, CellByCellTemperatureCutOfTheWallDrawsEveryCellAndSaysSo) {
    SolvedWall2D& w = Wall2D();
    w.Cut(0, 0.5f);
    // The (x,y) cut of the wall has 22 × 30 cells, so cell-by-cell drawing gives 22 · 30 = 660
    // polygons.
    EXPECT_EQ(w.view.Cut.D2Nx, 22);
    EXPECT_EQ(w.view.Cut.D2Ny, 30);
    const RecordingCanvas2D canvas = w.Draw(DrawMethod2D::CellByCell);
    EXPECT_EQ(w.view.Caption(w.wall.state), "Post-2D (x,y) 660 polygons drawn -T");
    ASSERT_EQ(canvas.primitives.Polygons.size(), 660u);
    // Inside 20 °C, outside −10 °C: the drawn extremes lie between, both sides reached.
    EXPECT_GT(w.view.Field.DrawnTMax, 15.0f);
    EXPECT_LT(w.view.Field.DrawnTMin, -5.0f);
    EXPECT_LE(w.view.Field.DrawnTMax, 20.0f);
}

TEST(Post2DView, PlaneAtTheModelExtentDrawsAndJustBeyondItOnlyTheAxes) {
    struct Case {
        float z;
        bool drawn;
    };
    // Planes on the lower face (0) and upper face (1) are drawn. Planes at 1.00002 and -0.001 lie
    // outside the model: they draw no cells and leave Refcell below 1. The next test accepts
    // 1.000005, so the accepted tolerance above the face lies between 5e-6 and 2e-5.
    for (const Case c : {Case{1.0f, true}, Case{1.00002f, false}, Case{-0.001f, false}, Case{0.0f, true}}) {
        SCOPED_TRACE(c.z);
        SolvedWall2D& w = Wall2D();
        w.Cut(1, c.z);
        // Material outlines are switched off so that only the axes add lines; the setting is
        // restored for later tests.
        w.view.OutlineMaterials = false;
        const RecordingCanvas2D canvas = w.Draw(DrawMethod2D::CellByCell);
        w.view.OutlineMaterials = true;
        EXPECT_EQ(canvas.primitives.Polygons.size(), c.drawn ? 660u : 0u);
        EXPECT_EQ(w.view.Cut.Refcell >= 1, c.drawn);
        EXPECT_EQ(canvas.primitives.Lines, 12);  // both axes with heads, before and after the field
        EXPECT_EQ(canvas.primitives.Texts.size(), 4u);
    }
}

// A plane typed just beyond the model's face, within the tolerance the cut accepts, shows the
// face: cell by cell, pixel by pixel and in the readout the same temperatures as a plane on the
// face (not a uniform 0 °C field, nor nothing).
TEST(Post2DView, PlaneJustBeyondTheFaceShowsTheFace) {
    SolvedWall2D& w = Wall2D();
    // Braced initialisation evaluates left to right, so the cell picture is drawn before the pixel
    // picture. The cell method is then drawn once more so that the drawn extremes come from the
    // cell method and not from the pixel drawing.
    const auto picture = [&](float z) {
        w.Cut(1, z);
        struct {
            RecordingCanvas2D cells, pixels;
            PointReadout readout;
            float drawnMin, drawnMax;
        } p{w.Draw(DrawMethod2D::CellByCell), w.Draw(DrawMethod2D::PixelByPixel), {}, 0, 0};
        w.Draw(DrawMethod2D::CellByCell);
        p.drawnMin = w.view.Field.DrawnTMin, p.drawnMax = w.view.Field.DrawnTMax;
        // Reads the cut at the centre of cell (5, 7), a point well inside the face.
        p.readout = ReadCutPoint(w.wall.state, w.wall.diagnostics, w.view.Cut, FluxOption::All,
                                 w.view.Cut.CutCentreH[5], w.view.Cut.CutCentreV[7]);
        return p;
    };
    const auto face = picture(1.0f);
    const auto beyond = picture(1.000005f);
    ASSERT_EQ(beyond.cells.primitives.Polygons.size(), 660u);
    ASSERT_EQ(face.cells.primitives.Polygons.size(), 660u);
    for (std::size_t n = 0; n < 660; ++n)
        EXPECT_EQ(beyond.cells.primitives.Polygons[n].Fill, face.cells.primitives.Polygons[n].Fill) << n;
    EXPECT_FLOAT_EQ(beyond.drawnMin, face.drawnMin);
    EXPECT_FLOAT_EQ(beyond.drawnMax, face.drawnMax);
    EXPECT_LT(face.drawnMin, face.drawnMax);
    // The pixel pictures must match exactly. The count check that follows makes sure this is not
    // two blank pages compared with each other.
    EXPECT_TRUE(beyond.pixels.pixels == face.pixels.pixels);
    EXPECT_NE(std::count(beyond.pixels.pixels.begin(), beyond.pixels.pixels.end(), RecordingCanvas2D::Background),
              static_cast<std::ptrdiff_t>(beyond.pixels.pixels.size()));
    ASSERT_TRUE(face.readout.Found);
    ASSERT_TRUE(beyond.readout.Found);
    EXPECT_EQ(beyond.readout.T, face.readout.T);
    bool found = false;
    // Evaluating cell (5, 7) directly at its centre must give exactly the readout's temperature,
    // not just a close one.
    EXPECT_EQ(w.view.Cut.CutValueAt(w.wall.state, w.wall.diagnostics, found, 5, 7, w.view.Cut.CutCentreH[5],
                                    w.view.Cut.CutCentreV[7]),
              beyond.readout.T);
}

TEST(Post2DView, EachPixelHasThePaletteEntryOfTheReadoutAtItsCentre) {
    SolvedWall2D& w = Wall2D();
    w.Cut(0, 0.5f);
    const RecordingCanvas2D canvas = w.Draw(DrawMethod2D::PixelByPixel);
    ASSERT_EQ(w.view.Caption(w.wall.state).rfind("Post-2D (x,y) ", 0), 0u);
    EXPECT_NE(w.view.Caption(w.wall.state).find(" pixels drawn ("), std::string::npos);
    int checked = 0, background = 0;
    // Samples every 23rd row from 3 and every 29th column from 5: 35 × 35 = 1225 points across
    // page, field and margin.
    for (int py = 3; py < 800; py += 23) {
        for (int px = 5; px < 1000; px += 29) {
            const std::uint32_t pixel = canvas.pixels[static_cast<std::size_t>(py) * 1000 + px];
            // ReadPoint starts from page pixels and goes through the view transform, just as a
            // mouse position would.
            const PointReadout r = ReadPoint(w.wall.state, w.wall.diagnostics, w.view.Cut,
                                             w.view.View, FluxOption::All, px, py);
            if (pixel == RecordingCanvas2D::Background) {
                ++background;
                continue;
            }
            ASSERT_TRUE(r.Found) << px << "," << py;
            // The readout temperature is normalised to the scale, mapped to a palette colour and
            // converted to a pixel. The painted pixel must equal this exactly.
            const double v = w.view.Field.Scale.Normalise(ScaleKind::Temperature, r.T);
            EXPECT_EQ(pixel, PixelOf(w.view.Field.Scale.ColourOf(v))) << px << "," << py;
            ++checked;
        }
    }
    // Both counts above 100 show that the sampling hit the field and the empty margin alike.
    EXPECT_GT(checked, 100);
    EXPECT_GT(background, 100);
}

TEST(Post2DView, ReadoutAgreesWithTheProbeAndTheFieldAlsoWhenTheModelDoesNotStartAtLineZero) {
    SolvedWall2D& w = Wall2D();
    w.Cut(0, 0.5f);
    const Cut2D& cut = w.view.Cut;
    // The point (0.320, 0.1) of the model.
    const double u = 0.320 - cut.GloMinX2D + w.wall.state.Grid.RefPointX;
    const double v = 0.1 - cut.GloMinY2D + w.wall.state.Grid.RefPointY;
    const PointReadout r = ReadCutPoint(w.wall.state, w.wall.diagnostics, cut, FluxOption::All, u, v);
    ASSERT_TRUE(r.Found);
    bool found = false;
    float t = 0, qx = 0, qy = 0, qz = 0;
    // The 3-D probe at (0.32, 0.1, 0.5) must agree with the cut readout, because the cut plane
    // lies at z = 0.5.
    TempAndFluxAtPoint(w.wall.state, w.wall.diagnostics, found, t, qx, qy, qz, 0.320f, 0.1f, 0.5f);
    ASSERT_TRUE(found);
    EXPECT_FLOAT_EQ(r.T, t);
    EXPECT_FLOAT_EQ(r.Qx, qx);
    EXPECT_EQ(r.LabelX, " x=0.32 m");
    EXPECT_EQ(r.LabelT.rfind("T=", 0), 0u);
    EXPECT_EQ(r.LabelI, "i=" + std::to_string(r.CellH) + " j=" + std::to_string(r.CellV));
    EXPECT_EQ(r.LabelI3d, "(z=0.5 m  k=2)");
}

TEST(Post2DView, ReadoutMatchesTheFieldWhenTheFirstUsedMeshLineIsNotZero) {
    // The wall without its plaster: the model starts at mesh line 1 along x.
    SampleWall wall;
    std::string text;
    {
        std::string bytes;
        // The example file is read as bytes, converted from Windows-1252 to UTF-8, and stripped of
        // carriage returns, so the search strings with \n match.
        platform::ReadFileBytes(std::filesystem::path(FENTO_TEST_DATA_DIR) / ".." / ".." / "examples" /
                                    "wall-with-thermal-bridge.dat", bytes);
        text = platform::Cp1252ToUtf8(bytes);
        std::erase(text, '\r');
    }
    auto replace = [&](std::string_view from, std::string_view to) {
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    // Removes the plaster box and lowers the box count from 5 to 4.
    replace("5 material boxes\n0 0 0   1 3 1   0.70 1.4e6  10  2 Gypsum plaster\n", "4 material boxes\n");
    replace("0 0 0   0 3 1   2", "1 0 0   1 3 1   2");
    FakeInputEditor editor;
    editor.SetText(text);
    // The state is reset before validation, so nothing from the shared sample wall remains in this
    // model.
    wall.state = State{};
    ValidateInput(wall.state, editor, wall.diagnostics);
    wall.state.Flags.InputChanged = 1;
    wall.Solve();
    Post2DView view;
    view.SelectCutItem(wall.state, 0);
    view.PlaneCoordinate() = 0.5f;
    view.PrepareCut(wall.state, wall.diagnostics, 1000, 800);
    const Cut2D& cut = view.Cut;
    // Without the plaster the cut has 20 cells along x instead of 22, and its minimum differs from
    // the reference point, which is the offset case under test.
    ASSERT_EQ(cut.D2Nx, 20);
    ASSERT_NE(cut.GloMinX2D, wall.state.Grid.RefPointX);
    for (const double u : {0.01, 0.1, 0.2, 0.3}) {
        SCOPED_TRACE(u);
        const PointReadout r = ReadCutPoint(wall.state, wall.diagnostics, cut, FluxOption::All, u, 0.1);
        bool found = false;
        // Unlike the call with cell (5, 7) above, this one passes -1 for both cell indices and
        // only the coordinates.
        const float field = cut.CutValueAt(wall.state, wall.diagnostics, found, -1, -1,
                                           static_cast<float>(u), 0.1f);
        ASSERT_TRUE(found && r.Found);
        EXPECT_NEAR(r.T, field, 1e-4);
    }
}

// The 3-D view and the 2-D cut share the display map. A run start has the cut built anew while
// the 3-D view keeps its data: the 3-D solid must still show every outer face of the wall.
TEST(Post2DView, CutBuiltAnewLeavesTheSolidOfTheThreeDView) {
    SolvedWallView shown;
    shown.view.Fill = FillMode::Temperature;
    // Command 27 redraws the 3-D view, which shows 1632 polygons of the temperature-filled solid.
    ASSERT_EQ(shown.Command(27), "Post-3D 1632 polygons  -T");
    Post2DView cut;
    shown.wall.state.Flags.Post2DDataReady = 0;
    cut.PrepareCut(shown.wall.state, shown.wall.diagnostics, 1000, 800);
    // After the 2-D cut is rebuilt, a 3-D redraw must still draw the same 1632 polygons.
    EXPECT_EQ(shown.Command(27), "Post-3D 1632 polygons  -T");
    EXPECT_EQ(shown.canvas.Polygons.size(), 1632u);
}

TEST(Post2DView, SwitchedOffBandsLeaveTheirRangeBlank) {
    LegendBands bands;
    bands.BarCount2D = 3;  // bands at 0, 0.5, 1, each ±0.25
    // Switches off the middle band, which covers 0.25 to 0.75. In the cases, 0.3 and 0.74 are
    // hidden, while 0.2, 0.76 and values beyond the range (-1 and 2) stay visible.
    bands.Toggle(2);
    struct Case {
        double v;
        bool visible;
    };
    for (const Case c : {Case{-1, true}, Case{0.2, true}, Case{0.3, false}, Case{0.74, false},
                         Case{0.76, true}, Case{2, true}})
        EXPECT_EQ(bands.Visible(c.v), c.visible) << c.v;
    // Toggling the same band again turns every band back on.
    bands.Toggle(2);
    EXPECT_TRUE(bands.AllBandsOn2D);
    // ToggleAll from the all-on state turns every band off, so 0.5 is hidden.
    bands.ToggleAll();
    EXPECT_FALSE(bands.Visible(0.5));
    bands.ToggleAll();
    EXPECT_TRUE(bands.Visible(0.5));

    SolvedWall2D& w = Wall2D();
    w.Cut(0, 0.5f);
    // With 21 bands the coldest band alone is switched off, so only part of the 660 cells should
    // be drawn.
    w.view.Field.Bands.BarCount2D = 21;
    w.view.Field.Bands.Toggle(1);  // the coldest band: the outer layers
    const std::size_t drawn = w.Draw(DrawMethod2D::CellByCell).primitives.Polygons.size();
    w.view.Field.Bands.ToggleAll();  // with a band off: all on again
    const std::size_t all = w.Draw(DrawMethod2D::CellByCell).primitives.Polygons.size();
    w.view.Field.Bands.ToggleAll();  // with all on: all off
    const std::size_t none = w.Draw(DrawMethod2D::CellByCell).primitives.Polygons.size();
    // Resets the bands so that later tests on the shared wall draw every cell.
    w.view.Field.Bands = {};
    EXPECT_LT(drawn, 660u);
    EXPECT_GT(drawn, 0u);
    EXPECT_EQ(all, 660u);
    EXPECT_EQ(none, 0u);
}

TEST(Post2DView, MaterialFieldShowsEveryBoxInTheColourOfItsLegendEntry) {
    SolvedWall2D& w = Wall2D();
    w.Cut(0, 0.5f, Display2D::Material);
    // The legend is collected before drawing, so LegendColors2D holds the colours the drawing
    // uses.
    w.view.CollectMaterialLegend(w.wall.state);
    const RecordingCanvas2D canvas = w.Draw(DrawMethod2D::CellByCell);
    ASSERT_EQ(canvas.primitives.Polygons.size(), 660u);
    const auto& colours = w.view.LegendColors2D;
    std::set<std::uint32_t> shown;
    for (const auto& polygon : canvas.primitives.Polygons) shown.insert(polygon.Fill);
    // The fills drawn must be exactly legend entries 1 to 5, one per material box; entry 0 is not
    // among them.
    EXPECT_EQ(shown, (std::set<std::uint32_t>(colours.begin() + 1, colours.begin() + 6)));
    // Restores the temperature display for later tests.
    w.view.Field.Display = Display2D::Temperature;
}

TEST(Post2DView, LeftButtonHeldElsewhereGivesTheCellPictureUntilTheReleaseAndHeldHereOnlyTheQuickLayers) {
    SolvedWall2D& w = Wall2D();
    w.Cut(0, 0.5f);
    Post2DView& view = w.view;
    // With the button held elsewhere, the pixel method draws cell polygons instead and marks the
    // exact picture as pending.
    view.LeftButtonDown2D = true;
    RecordingCanvas2D canvas = w.Draw(DrawMethod2D::PixelByPixel);
    EXPECT_EQ(canvas.primitives.Polygons.size(), 660u);
    EXPECT_EQ(view.Caption(w.wall.state), "Post-2D (x,y) 660 polygons drawn -T");
    EXPECT_EQ(canvas.primitives.Backgrounds, 1);
    EXPECT_TRUE(view.ExactPicturePending);
    // A second drawing while the button is held paints over the first one.
    canvas = w.Draw(DrawMethod2D::PixelByPixel);
    EXPECT_EQ(canvas.primitives.Backgrounds, 0);
    EXPECT_EQ(canvas.primitives.Polygons.size(), 660u);
    // The cell method needs no follow-up.
    view.ExactPicturePending = false;
    w.Draw(DrawMethod2D::CellByCell);
    EXPECT_FALSE(view.ExactPicturePending);

    // After the release the pixel picture.
    view.LeftButtonDown2D = false;
    canvas = w.Draw(DrawMethod2D::PixelByPixel);
    EXPECT_TRUE(canvas.primitives.Polygons.empty());
    EXPECT_NE(view.Caption(w.wall.state).find(" pixels drawn ("), std::string::npos);
    EXPECT_FALSE(view.ExactPicturePending);

    // Held in this window: axes and outlines, neither the field nor the mesh.
    view.LeftButtonDown2D = view.LeftButtonDownAndActive2D = true;
    view.Field.Display = Display2D::Material;
    view.Field.MeshShown = true;
    canvas = w.Draw(DrawMethod2D::CellByCell);
    const int quickLines = canvas.primitives.Lines;
    EXPECT_TRUE(canvas.primitives.Polygons.empty());
    EXPECT_EQ(view.Caption(w.wall.state), "Post-2D (x,y) " + view.CaptionBase2D + " -Materials");
    view.LeftButtonDown2D = view.LeftButtonDownAndActive2D = false;
    canvas = w.Draw(DrawMethod2D::CellByCell);
    // The mesh is switched off again after the drawing, so later tests do not draw it.
    view.Field.MeshShown = false;
    EXPECT_EQ(canvas.primitives.Polygons.size(), 660u);
    EXPECT_GT(canvas.primitives.Lines, quickLines);  // the mesh
}

TEST(Post2DView, HeldKeyActsOncePerPressAndUnknownCodesDrawNothing) {
    Post2DView view;
    // Starting as if the last command were 27 lets the first H act.
    view.LastCommand2D = 27;
    bool mesh = view.Field.MeshShown;
    // Press H, its repeats, the release redraw, and H again.
    struct Step {
        int code;
        bool draws;
        bool meshAfter;
    };
    // The first H toggles the mesh and draws. Repeats of H before a 27 do nothing, and 27 draws
    // and lets the next H act again. An unknown code such as 1234 neither draws nor changes the
    // mesh.
    for (const Step s : {Step{72, true, !mesh}, Step{72, false, !mesh}, Step{72, false, !mesh},
                         Step{27, true, !mesh}, Step{72, true, mesh}, Step{1234, false, mesh},
                         Step{27, true, mesh}}) {
        EXPECT_EQ(view.ApplyCommand(s.code).Draw, s.draws) << s.code;
        view.CommandDone(s.code);
        EXPECT_EQ(view.Field.MeshShown, s.meshAfter) << s.code;
    }
}

TEST(View2D, InversePointUndoesTheTransformAfterMovesTurnsAndZooms) {
    View2D view;
    view.SetPageSize(900, 600);
    view.Extent2DX = view.Extent2DY = 1.32;
    view.ResetView2D(false);
    view.ViewMove2D(-0.42, -0.3);
    view.ViewRotate2D(33);
    view.ViewZoom2D(1.7, 1.7);
    // PrepareInverse must succeed before InversePoint2D is called.
    ASSERT_TRUE(view.PrepareInverse());
    for (const auto& [u, v] : {std::pair{0.0, 0.0}, std::pair{0.3, 1.1}, std::pair{1.2, 0.05}}) {
        double x, y, ru, rv;
        view.TransformPoint2D(u, v, x, y);
        // The y pixel is flipped through PageHeightPx before the inverse, so the round trip
        // returns to the original u and v within 1e-9.
        view.InversePoint2D(view.MapX2D(x), view.PageHeightPx - view.MapY2D(y), ru, rv);
        EXPECT_NEAR(ru, u, 1e-9);
        EXPECT_NEAR(rv, v, 1e-9);
    }
}

TEST(View2D, FramingZoomLimitAndDragZoomStayUsable) {
    Cut2D wide;
    wide.TotXLen2d = 2;
    wide.TotYLen2d = 1;
    View2D view;
    view.InitialFraming2D(wide);
    // For a 2 × 1 cut, the initial framing moves the picture by −0.42 · 1.3 in x and −0.22 · 1.3
    // in y.
    EXPECT_NEAR(view.ViewMatrix2D[2][0], -0.42 * 1.3, 1e-12);
    EXPECT_NEAR(view.ViewMatrix2D[2][1], -0.22 * 1.3, 1e-12);

    view.SetPageSize(1000, 800);
    view.SetWindow2D(false);
    // A huge coordinate is clamped to MapLimit2D, and the clamp sets ZoomLimitHit2D.
    EXPECT_EQ(view.MapX2D(1e9), MapLimit2D);
    EXPECT_TRUE(view.ZoomLimitHit2D);
    const double before = view.ViewMatrix2D[0][0];
    // Once the limit has been hit, a further zoom by 3 halves the scale instead and clears the
    // flag.
    EXPECT_TRUE(view.ViewZoom2D(3, 3));  // halves instead
    EXPECT_NEAR(view.ViewMatrix2D[0][0], before * 0.5, 1e-12);
    EXPECT_FALSE(view.ZoomLimitHit2D);

    // A drag of 80 pixels on an 800-pixel page gives a factor of 1.3. Large or extreme upward
    // drags must still give a positive factor.
    EXPECT_NEAR(View2D::DragZoomFactor(80, 800), 1.3, 1e-12);
    EXPECT_GT(View2D::DragZoomFactor(-400, 800), 0);
    EXPECT_GT(View2D::DragZoomFactor(-10000, 800), 0);
}

TEST(Cut2D, FindCutCellAtTheEdgesAndTheZeroPlane) {
    SolvedWall2D& w = Wall2D();
    w.Cut(0, 0.0f);
    const Cut2D& cut = w.view.Cut;
    // On the zero plane the reference value is 1e-6.
    EXPECT_FLOAT_EQ(cut.Refval, 1e-6f);
    struct Case {
        float u, v;
        int i, j;
    };
    // The far corner gives the last cell (22, 30) and the origin gives (1, 1). Points beyond the
    // extent or before it give (0, 0), and a cell centre gives its own cell.
    for (const Case c : {Case{cut.TotXLen2d, cut.TotYLen2d, 22, 30}, Case{0, 0, 1, 1},
                         Case{cut.TotXLen2d * 1.001f, 0.1f, 0, 0}, Case{-0.001f, 0.1f, 0, 0},
                         Case{cut.CutCentreH[7], cut.CutCentreV[13], 7, 13}}) {
        // i and j are preset to 22 and 1, so a result of (0, 0) shows that the lookup wrote both.
        int i = 22, j = 1;
        cut.FindCutCell(c.u, c.v, i, j);
        EXPECT_EQ(i, c.i) << c.u;
        EXPECT_EQ(j, c.j) << c.v;
    }
}

}  // namespace

namespace {

TEST(LegendBands, BarCountFollowsTheHeightAndBarColoursSpanThePalette) {
    struct Case {
        int available, label, bars;
    };
    // With 600 pixels the count reaches its maximum of 21, less height gives fewer bars, and 10
    // pixels still give 2 bars. A label height of 0 also gives 21.
    for (const Case c : {Case{600, 15, 21}, Case{120, 15, 10}, Case{10, 15, 2}, Case{600, 0, 21}})
        EXPECT_EQ(LegendBarCount(c.available, c.label, 21, 254), c.bars) << c.available;
    // A palette of 10 entries caps the bar count at 10.
    EXPECT_EQ(LegendBarCount(600, 15, 21, 10), 10);
    // Bars spread over the palette from entry 1 to entry 254. Bar 11 gives 1 + 10 · 253 / 20 =
    // 127.5, which becomes 128.
    EXPECT_EQ(LegendBarColourIndex(1, 21, 254), 1);
    EXPECT_EQ(LegendBarColourIndex(21, 21, 254), 254);
    EXPECT_EQ(LegendBarColourIndex(11, 21, 254), 128);
}

}  // namespace

TEST(Post2DView, PickCurrentRangeTakesTheDrawnExtremesOfTheShownDisplay) {
    Post2DView view;
    struct Case {
        Display2D display;
        float tMin, tMax, qMin, qMax;
        float min, max;
    };
    // An empty temperature range of 20 to 20 is widened to 20 to 21. The heat-flux range is
    // limited to 1e-5 to 1e6, and a zero flux range becomes 1e-5 to 1 + 1e-5.
    for (const Case c : {Case{Display2D::Temperature, 20, 20, 0, 5, 20, 21},
                         Case{Display2D::Temperature, -3, 12, 0, 5, -3, 12},
                         Case{Display2D::HeatFlux, -3, 12, 2e5f, 3e6f, 1e-5f, 1e6f},  // limited
                         Case{Display2D::HeatFlux, 0, 1, 0, 0, 1e-5f, 1 + 1e-5f}}) {
        view.Field.Display = c.display;
        view.Field.DrawnTMin = c.tMin;
        view.Field.DrawnTMax = c.tMax;
        view.Field.DrawnQMin = c.qMin;
        view.Field.DrawnQMax = c.qMax;
        float min = 0, max = 0;
        view.PickCurrentRange2D(min, max);
        EXPECT_FLOAT_EQ(min, c.min);
        EXPECT_FLOAT_EQ(max, c.max);
    }
}
