// The drawing's viewport, views, centring, shown coordinates, rendering and hit testing.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "../DrawingBuilder.h"
#include "preproc/drawing/CanvasTool.h"
#include "preproc/drawing/DisplayUnits.h"
#include "preproc/drawing/DrawingRenderer.h"
#include "preproc/drawing/ViewSwitch.h"

using namespace fento;
using namespace fento::test;

namespace {

// Records what the renderer paints.
struct RecordingCanvas : DrawingCanvas {
    // One painted rectangle with the pen and brush used for it, kept in paint order.
    struct Rect {
        double Left, Top, Right, Bottom;
        CanvasPen Pen;
        CanvasBrush Brush;
    };
    std::vector<Rect> Rects;
    int Lines = 0, Circles = 0;
    std::vector<std::string> Texts;

    // Clearing is ignored, and lines, circles and texts are only counted or collected; the tests
    // look mainly at rectangles.
    void Clear(std::uint32_t) override {}
    void Rectangle(double l, double t, double r, double b, const CanvasPen& pen,
                   const CanvasBrush& brush) override {
        Rects.push_back({l, t, r, b, pen, brush});
    }
    void Line(double, double, double, double, const CanvasPen&) override { ++Lines; }
    void Circle(double, double, double, const CanvasPen&, const CanvasBrush&) override { ++Circles; }
    void Text(double, double, const std::string& text, std::uint32_t) override { Texts.push_back(text); }
};

// A 400 by 300 pixel viewport at scale 1:divisor; at the default of 10, one pixel is 10 drawing
// units.
DrawingViewport Viewport(int divisor = 10) {
    DrawingViewport viewport;
    viewport.SetSize(400, 300);
    viewport.SetDivisor(divisor);
    return viewport;
}

// Shown extents of a box along x and the present vertical axis: left, right, lower, upper.
std::array<double, 4> Shown(const PreprocSettings& settings, const TLineObj& box) {
    const std::int32_t reference = VerticalReference(settings);
    const double a = ShownVertical(settings, reference, box.Y);
    const double b = ShownVertical(settings, reference, box.EndY);
    // Each pair is sorted, so left <= right and lower <= upper whatever order the corners are
    // stored in.
    return {ShownX(settings, std::min(box.X, box.EndX)), ShownX(settings, std::max(box.X, box.EndX)),
            std::min(a, b), std::max(a, b)};
}

}  // namespace

TEST(DrawingViewport, BoxHigherOnScreenHasLargerShownY) {
    PreprocModel model;
    DrawingBuilder builder(model);
    // Upper has drawing y from -300 to -200 and lower from 200 to 300. Smaller drawing y is higher
    // on screen, yet its shown y is larger, so the shown vertical runs opposite to drawing y.
    TPipeObj& upper = builder.Box({0, 100, -300, -200, 0, 100}, "A");
    TPipeObj& lower = builder.Box({0, 100, 200, 300, 0, 100}, "B");
    const DrawingViewport viewport = Viewport();
    EXPECT_LT(viewport.ToPixels(upper.X, upper.Y).Y, viewport.ToPixels(lower.X, lower.Y).Y);
    EXPECT_GT(Shown(model.Settings(), upper)[2], Shown(model.Settings(), lower)[3]);
}

TEST(DrawingViewport, ZoomScrollAndTrackBarAgree) {
    DrawingViewport viewport = Viewport(10);
    // The track bar position is 101 - divisor: 91 at 1:10 and 61 at 1:40.
    EXPECT_EQ(viewport.TrackBarPosition(), 91);
    EXPECT_EQ(viewport.ScaleText(10), "1:10");
    // The drawing point under the mouse stays there while zooming.
    const PixelPoint mouse{50, 70};
    const DrawingPointF before = viewport.ToDrawing(mouse);
    // ZoomAt changes the divisor and keeps the drawing point under the mouse at the same pixel.
    viewport.ZoomAt(40, mouse);
    const PixelPoint after = viewport.ToPixels(before.X, before.Y);
    EXPECT_DOUBLE_EQ(after.X, mouse.X);
    EXPECT_DOUBLE_EQ(after.Y, mouse.Y);
    EXPECT_EQ(viewport.TrackBarPosition(), 61);
    // ZoomBack returns to the divisor from before the last zoom.
    EXPECT_TRUE(viewport.ZoomBack());
    EXPECT_EQ(viewport.Divisor(), 10);
    viewport.ScrollPixels(5, -3);
    const PixelPoint moved = viewport.ToPixels(before.X, before.Y);
    EXPECT_DOUBLE_EQ(moved.X, mouse.X + 5);
    EXPECT_DOUBLE_EQ(moved.Y, mouse.Y - 3);
    // Positions outside 1..100 are clamped: 0 gives 100 and 101 gives 1.
    for (int position : {0, 1, 100, 101})
        EXPECT_EQ(DrawingViewport::DivisorForPosition(position),
                  std::clamp(101 - position, 1, 100)) << position;
}

TEST(DrawingViewport, FitShowsEverythingWithinTheTrackBarRange) {
    struct Case {
        DrawingBounds Bounds;
        int Divisor;
    };
    const Case cases[] = {
        {{-1000, -500, 1000, 500}, 6},         // 2000 / 376 → 5.3 → 6
        {{0, 0, 10, 10}, 1},                   // tiny: the largest zoom the bar has
        {{0, 0, 2'000'000'000, 10}, 100},      // huge: the smallest zoom the bar has
        {{std::numeric_limits<std::int32_t>::min(), 0, std::numeric_limits<std::int32_t>::max(), 0}, 100},
    };
    for (const Case& c : cases) {
        DrawingViewport viewport = Viewport();
        viewport.Fit(c.Bounds);
        EXPECT_EQ(viewport.Divisor(), c.Divisor) << c.Bounds.Right;
        // At divisor 100 the bounds may be wider than the view, so the on-screen check is made
        // only for bounds that were fitted.
        if (c.Divisor < 100) {
            const PixelPoint topLeft = viewport.ToPixels(c.Bounds.Left, c.Bounds.Top);
            const PixelPoint bottomRight = viewport.ToPixels(c.Bounds.Right, c.Bounds.Bottom);
            EXPECT_GE(topLeft.X, 0);
            EXPECT_GE(topLeft.Y, 0);
            EXPECT_LE(bottomRight.X, 400);
            EXPECT_LE(bottomRight.Y, 300);
        }
    }
}

TEST(DrawingViewSwitch, TwiceKeepsEveryShownExtentExactly) {
    PreprocModel model;
    DrawingBuilder builder(model);
    builder.Box({0, 400, 30, 130, 0, 100}, "A");
    builder.Box({100, 200, 130, 500, -70, 260}, "B");
    builder.BC({0, 400, 20, 30, 0, 100}, 2);
    auto& boxes = model.Document().Content().Layers[1].Objects;
    std::vector<std::array<double, 4>> before;
    // Shown extents are recorded in the XY view before switching, to compare after two switches.
    for (auto& box : boxes) before.push_back(Shown(model.Settings(), static_cast<TLineObj&>(*box)));

    SwitchView(model);
    EXPECT_EQ(model.Settings().View, DrawingView::XZ);
    // The first box's z extent 0..100, centred with the others (z spans -70..260: middle 95 →
    // rounded to 100, ties to even at the tens).
    const auto& first = static_cast<TPipeObj&>(*boxes[0]);
    EXPECT_EQ(first.Y, -100);
    EXPECT_EQ(first.EndY, 0);
    // RefMarkZ records the -100 shift that centring applied to z.
    EXPECT_EQ(model.Settings().RefMarkZ, -100);

    SwitchView(model);
    EXPECT_EQ(model.Settings().View, DrawingView::XY);
    // After switching back every shown extent matches exactly, so the centring shift is undone in
    // shown coordinates.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        EXPECT_EQ(Shown(model.Settings(), static_cast<TLineObj&>(*boxes[i])), before[i]) << i;
    const auto& second = static_cast<TPipeObj&>(*boxes[1]);
    // B's z extent, -70 to 260, keeps its length of 330 through both switches.
    EXPECT_EQ(second.Z2 - second.Z1, 330);
}

TEST(DrawingCentring, UndoAfterFitOrViewSwitchKeepsShownCoordinates) {
    PreprocModel model;
    DrawingBuilder builder(model);
    TPipeObj& box = builder.Box({1000, 1400, 530, 730, 0, 100}, "A");
    const auto original = Shown(model.Settings(), box);
    // Undo is recorded before the move; centring and two view switches later change stored
    // coordinates and reference marks.
    model.Document().RecordUndo(UndoKind::Movement);
    box.X += 50, box.EndX += 50;
    CentreDrawing(model);
    SwitchView(model);
    SwitchView(model);
    ASSERT_TRUE(model.Document().UndoRedo());
    const auto& restored = static_cast<TLineObj&>(*model.Document().Content().Layers[1].Objects[0]);
    // Undo gives back coordinates that show as they did before, although the reference marks moved
    // in between.
    EXPECT_EQ(Shown(model.Settings(), restored), original);
}

TEST(DrawingCentring, CentresOnTensAndLeavesAnEmptyOrExtremeDrawingSound) {
    {
        PreprocModel model;
        // An empty drawing is centred and switched; the reference mark stays 0 and there are no
        // extents.
        CentreDrawing(model);
        SwitchView(model);
        EXPECT_EQ(model.Settings().RefMarkX, 0);
        EXPECT_FALSE(DrawingExtents(model.Document().Content()));
    }
    {
        PreprocModel model;
        DrawingBuilder builder(model);
        TPipeObj& box = builder.Box({15, 50, -45, 10, 0, 10}, "A");
        CentreDrawing(model);
        // x middle Trunc(32.5) = 32 → 30; y middle Trunc(-17.5) = -17 → -20.
        EXPECT_EQ(box.X, -15);
        EXPECT_EQ(box.Y, -25);
        // The box moved by -30 in x (15 to -15) and +20 in y (-45 to -25), and the reference marks
        // record those shifts.
        EXPECT_EQ(model.Settings().RefMarkX, -30);
        EXPECT_EQ(model.Settings().RefMarkY, 20);
    }
    {
        PreprocModel model;
        DrawingBuilder builder(model);
        constexpr auto low = std::numeric_limits<std::int32_t>::min();
        constexpr auto high = std::numeric_limits<std::int32_t>::max();
        // A box spanning the whole 32-bit range on every axis; after centring and a switch it must
        // still report extents.
        builder.Box({low, high, low, high, low, high}, "A");
        CentreDrawing(model);
        SwitchView(model);
        EXPECT_TRUE(DrawingExtents(model.Document().Content()));
    }
}

TEST(DisplayUnits, ShownLengthsMasksAndTheUnitCycle) {
    struct Case {
        LengthUnit Unit;
        double Shown;
        const char* Mask;
    };
    // Scale factor 10: one drawing unit is 1 mm.
    const Case cases[] = {{LengthUnit::Millimetre, 100, "#####.#"},
                          {LengthUnit::Metre, 0.1, "###.###"},
                          {LengthUnit::Inch, 100, "#####.#"},
                          {LengthUnit::Centimetre, 10, "#####.#"}};
    PreprocSettings settings;
    for (const Case& c : cases) {
        settings.DrawingUnit = c.Unit;
        // At the default scale factor 10, 100 drawing units show as 100 in mm, 0.1 in m and 10 in
        // cm.
        EXPECT_DOUBLE_EQ(ShownLength(settings, 100), c.Shown) << UnitCaption(c.Unit);
        EXPECT_EQ(LengthFieldMask(settings), c.Mask) << UnitCaption(c.Unit);
    }
    settings.DrawingUnit = LengthUnit::Metre;
    // With scale factor 1 the metre mask gains a decimal place.
    settings.DrawingScaleFactor = 1;
    EXPECT_EQ(LengthFieldMask(settings), "##.####");
    std::string captions;
    LengthUnit unit = LengthUnit::Metre;
    // NextUnit cycles through six units and is back at metre after six steps.
    for (int i = 0; i < 6; ++i, unit = NextUnit(unit)) captions += UnitCaption(unit);
    EXPECT_EQ(captions, "[m][cm][mm][inch][foot][yard]");
    EXPECT_EQ(unit, LengthUnit::Metre);

    PreprocModel model;
    // Changing to cm and then to mm leaves the geometry up to date; changing to inch marks it out
    // of date.
    for (LengthUnit step : {LengthUnit::Centimetre, LengthUnit::Millimetre}) ChangeUnit(model, step);
    EXPECT_TRUE(model.GeometryUpToDate());
    ChangeUnit(model, LengthUnit::Inch);
    EXPECT_FALSE(model.GeometryUpToDate());
}

TEST(DrawingRenderer, PaintsBoxesInTheirMaterialColoursAndHandlesOnTheSelection) {
    PreprocModel model;
    DrawingBuilder builder(model);
    builder.Material("Brick", "0.8", "1.5", 0x2040C0);
    builder.Material("Glass", "1", "2", 0xFFEE00);
    model.Materials();
    TPipeObj& brick = builder.Box({0, 100, 0, 100, 0, 10}, "Brick");
    // Index 99 lies beyond the two materials, yet the box is painted in Glass's colour, so its
    // colour does not come from that index.
    builder.Box({100, 200, 0, 100, 0, 10}, "Glass").MaterialIndex = 99;  // a stale index
    builder.BC({0, 200, -10, 0, 0, 10}, 3);
    model.Document().Select(brick);
    RecordingCanvas canvas;
    RenderDrawing(model, Viewport(), canvas);
    // Three boxes, then four selection handles around the selected brick box.
    ASSERT_EQ(canvas.Rects.size(), 3u + 4u);
    EXPECT_EQ(canvas.Rects[0].Brush.Color, 0x2040C0u);
    EXPECT_EQ(canvas.Rects[0].Brush.Fill, CanvasBrush::Kind::Solid);
    EXPECT_EQ(canvas.Rects[1].Brush.Color, 0xFFEE00u);
    // The BC box has a dotted pen and no fill.
    EXPECT_EQ(canvas.Rects[2].Pen.Style, PenStyle::Dotted);
    EXPECT_EQ(canvas.Rects[2].Brush.Fill, CanvasBrush::Kind::None);
    EXPECT_DOUBLE_EQ(canvas.Rects[0].Right - canvas.Rects[0].Left, 10);  // 100 units at 1:10
}

TEST(DrawingHitTest, FindsTheFrontOutlineWithinEightPixels) {
    PreprocModel model;
    DrawingBuilder builder(model);
    TPipeObj& back = builder.Box({0, 1000, 0, 1000, 0, 10}, "A");
    TPipeObj& front = builder.Box({500, 1000, 0, 1000, 0, 10}, "B");
    TexpObj& point = builder.ExpansionPoint(-500, 0, 0);
    const DrawingViewport viewport = Viewport();  // 1 px = 10 units, drawing origin at (200, 150)
    struct Case {
        PixelPoint Pixel;
        TcdObject* Expected;
    };
    // The back box spans pixels 200 to 300 in x and 150 to 250 in y, and the front box 250 to 300
    // in x. The expansion point at x -500 sits at pixel 150.
    const Case cases[] = {
        {{200 - 8, 200}, &back},     // 8 px left of the back box's left edge
        {{200 - 9, 200}, nullptr},   // 9 px: too far
        {{225, 200}, nullptr},       // inside the box, far from its outline
        {{250, 170}, &front},        // the shared edge: the front box wins
        {{300, 150 - 7}, &front},    // 7 px above the common top
        {{150 + 6, 150}, &point},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitTest(model, viewport, c.Pixel), c.Expected) << c.Pixel.X << "," << c.Pixel.Y;
    RenderOptions hidden;
    hidden.LayerVisible[1] = false;
    // With layer 1 hidden, the back box is no longer hit.
    EXPECT_EQ(HitTest(model, viewport, {200 - 8, 200}, hidden), nullptr);
}

TEST(CanvasTools, PanFollowsTheMouseAndZoomFitsTheDraggedRectangle) {
    DrawingViewport viewport = Viewport(10);
    const DrawingPointF grabbed = viewport.ToDrawing({100, 100});
    PanTool pan(viewport);
    // Pressing, moving and releasing keeps the grabbed drawing point under the mouse, ending at
    // the release pixel (140, 80).
    pan.Press({{100, 100}});
    pan.Move({{130, 90}});
    pan.Release({{140, 80}});
    const PixelPoint now = viewport.ToPixels(grabbed.X, grabbed.Y);
    EXPECT_DOUBLE_EQ(now.X, 140);
    EXPECT_DOUBLE_EQ(now.Y, 80);
    // The pan tool stays active after release, while the zoom tool finishes.
    EXPECT_FALSE(pan.Finished());

    ZoomTool zoom(viewport);
    zoom.Press({{100, 100}});
    zoom.Move({{200, 150}});
    // Feedback is shown while the rectangle is dragged and cleared on release.
    ASSERT_TRUE(zoom.Feedback());
    // The dragged rectangle of 100 by 50 pixels at 1:10 is 1000 by 500 units, and 1000 / 376
    // rounds up to 3.
    zoom.Release({{200, 150}});
    EXPECT_TRUE(zoom.Finished());
    EXPECT_FALSE(zoom.Feedback());
    EXPECT_EQ(viewport.Divisor(), 3);  // 1000 units over 376 free pixels

    ZoomTool click(viewport);
    click.Press({{10, 10}});
    click.Release({{11, 10}});
    // A release one pixel away at 1:3 ends at divisor 1, the largest zoom the bar has.
    EXPECT_EQ(viewport.Divisor(), 1);
    ZoomTool out(viewport);
    out.Press({{10, 10}, ToolButton::Right});
    out.Release({{10, 10}, ToolButton::Right});
    // A right-button press and release zooms out, from 1 to 2.
    EXPECT_EQ(viewport.Divisor(), 2);
}
