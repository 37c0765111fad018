#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "../Post3DTestSupport.h"
#include "post/view3d/Post3DView.h"

using namespace fento;
using namespace fento::testing;


// Every outer face of the 22 × 30 × 3 cells is one polygon in every fill mode:
// 2·(22·30 + 22·3 + 30·3) = 1632.
TEST(Post3DView, SolvedSampleWallShowsEveryOuterFaceInEachFillMode) {
    SolvedWallView shown;
    EXPECT_EQ(shown.view.GridSizeText, "Nx=22 Ny=30 Nz=3");
    struct Case {
        FillMode mode;
        const char* caption;
    } cases[] = {{FillMode::Temperature, "Post-3D 1632 polygons  -T"},
                 {FillMode::HeatFlux, "Post-3D 1632 polygons  -q"},
                 {FillMode::Material, "Post-3D 1632 polygons  -Mat"},
                 {FillMode::BCType, "Post-3D 1632 polygons  -BC:s"}};
    for (const Case& c : cases) {
        shown.view.Fill = c.mode;
        shown.view.FillLegendData(shown.wall.state);
        EXPECT_EQ(shown.Command(27), c.caption);
        EXPECT_EQ(shown.canvas.Polygons.size(), 1632u) << c.caption;
    }
    // Without a fill mode only the frame is drawn and the caption gives the grid.
    shown.view.Fill = FillMode::None;
    EXPECT_EQ(shown.Command(27), "Post-3D Nx=22 Ny=30 Nz=3");
    EXPECT_TRUE(shown.canvas.Polygons.empty());
    EXPECT_GT(shown.canvas.Lines, 0);
}

// The automatic range spans the run's temperatures: the boundary temperatures, which bound
// every cell of a steady run; the faces shown lie within it.
TEST(Post3DView, AutomaticRangeSpansTheRunsTemperatures) {
    SolvedWallView shown;
    const Colour lowest = shown.view.Scale.Palette[1];
    const Colour highest = shown.view.Scale.Palette[254];
    EXPECT_EQ(shown.view.Scale.TScaleMin, -10);
    EXPECT_EQ(shown.view.Scale.TScaleMax, 20);
    EXPECT_GE(shown.wall.state.Run.MinCellTemp, -10);
    EXPECT_LE(shown.wall.state.Run.MaxCellTemp, 20);
    shown.view.Fill = FillMode::Temperature;
    shown.Command(27);
    const ColourScale& scale = shown.view.Scale;
    EXPECT_GT(scale.ShownTMin, -10);
    EXPECT_LT(scale.ShownTMax, 20);
    EXPECT_LT(scale.ShownTMin, 0);   // the outside surface is cold
    EXPECT_GT(scale.ShownTMax, 15);  // the inside surface is warm
    // "Pick current range" then makes the shown faces span the whole palette.
    const PickedRange picked = PickCurrentRange(scale, shown.view.PickDisplay(), true);
    shown.view.Scale.TScaleMin = picked.Min, shown.view.Scale.TScaleMax = picked.Max;
    shown.Command(27);
    bool lowSeen = false, highSeen = false;
    for (const auto& p : shown.canvas.Polygons) lowSeen |= p.Fill == lowest, highSeen |= p.Fill == highest;
    EXPECT_TRUE(lowSeen);
    EXPECT_TRUE(highSeen);
}

// The plane views and the mesh key run once: repeated, or first after a view reset, they do
// nothing; any key outside the table changes nothing and does not redraw.
TEST(Post3DView, RepeatedPlaneViewsAndUnknownKeysDoNothing) {
    SolvedWallView shown;
    Post3DView& view = shown.view;
    State& state = shown.wall.state;
    view.PreviousCommand = 0;
    EXPECT_FALSE(view.ApplyCommand(state, shown.wall.diagnostics, 49).Redraw);
    EXPECT_EQ(view.Button, ViewButton::XYZ);
    shown.Command(27);
    EXPECT_TRUE(view.ApplyCommand(state, shown.wall.diagnostics, 49).Redraw);
    view.CommandDone(49);
    EXPECT_EQ(view.Button, ViewButton::YZ);
    const Matrix4 once = view.View.ViewMatrix;
    EXPECT_FALSE(view.ApplyCommand(state, shown.wall.diagnostics, 49).Redraw);
    EXPECT_EQ(view.View.ViewMatrix, once);
    EXPECT_FALSE(view.ApplyCommand(state, shown.wall.diagnostics, 65).Redraw);  // A
    EXPECT_EQ(view.View.ViewMatrix, once);
}

// Keys of the command table change the view as it says.
TEST(Post3DView, KeysChangeTheView) {
    SolvedWallView shown;
    Post3DView& view = shown.view;
    State& state = shown.wall.state;
    shown.Command(27);
    const auto applied = [&](int code, int shift) {
        Post3DView copy = view;
        copy.ShiftState = shift;
        copy.ApplyCommand(state, shown.wall.diagnostics, code);
        return copy.View;
    };
    const auto expected = [&](auto change) {
        ViewTransform t = view.View;
        change(t);
        return t.ViewMatrix;
    };
    EXPECT_EQ(applied(90, 0).ViewMatrix, expected([](ViewTransform& t) { t.Scale(1.1, 1.1, 1.1); }));
    EXPECT_EQ(applied(90, ShiftBit).ViewMatrix, expected([](ViewTransform& t) { t.Scale(0.9, 0.9, 0.9); }));
    EXPECT_EQ(applied(69, ShiftBit).ViewMatrix, expected([](ViewTransform& t) { t.Rotate(2, -5); }));
    EXPECT_EQ(applied(81, 0).ViewMatrix, expected([](ViewTransform& t) { t.Rotate(0, 5); }));
    EXPECT_EQ(applied(87, 0).ViewMatrix, expected([](ViewTransform& t) { t.Rotate(1, 5); }));
    EXPECT_EQ(applied(37, 0).ViewMatrix, expected([](ViewTransform& t) { t.Translate(-0.1, 0, 0); }));
    EXPECT_EQ(applied(38, 0).ViewMatrix, expected([](ViewTransform& t) { t.Translate(0, 0.1, 0); }));
    // In a plane view the rotation keys do nothing.
    view.Button = ViewButton::XY;
    EXPECT_EQ(applied(69, 0).ViewMatrix, view.View.ViewMatrix);
    // Background colour: 4 toggles white, B steps through the standard colours.
    shown.Command(52);
    EXPECT_EQ(view.BackgroundColor, 0xFFFFFFu);
    shown.Command(52);
    EXPECT_EQ(view.BackgroundColor, 0u);
    shown.Command(66);
    EXPECT_FALSE(view.WhiteBackground);
    EXPECT_EQ(view.BackgroundColor, view.Materials.LegendColors[1]);
}

// Zooming far in ends in the zoom-limit caption; a steep upward drag never turns the view
// inside out or collapses it.
TEST(Post3DView, ZoomLimitAndSteepDrag) {
    SolvedWallView shown;
    shown.view.Fill = FillMode::Temperature;
    std::string caption;
    for (int n = 0; n < 200 && caption != " --- ZOOM LIMIT REACHED! ---"; ++n) caption = shown.Command(90);
    EXPECT_EQ(caption, " --- ZOOM LIMIT REACHED! ---");
    EXPECT_FALSE(shown.view.View.ZoomLimitHit);  // cleared by the caption with the button up

    Post3DView& view = shown.view;
    view.View.ResetView(shown.wall.state.Grid, false, false);
    view.MouseDrag(true, 0, -800, 1000, 800);
    EXPECT_NEAR(view.View.ViewMatrix[0][0], 0.1, 1e-12);
    EXPECT_NEAR(view.View.ViewMatrix[1][1], 0.1, 1e-12);
    // The caption while the left button is held gives the window size.
    const auto held = view.Caption(shown.wall.state, true, true, 1000, 800);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->rfind("Window size W=1000 H=800  ", 0), 0u);
}

// In the material solid each box shows in its legend colour (the colour of its colour index,
// boxes 2..6 of the sample), or in a colour of its own when it has one.
TEST(Post3DView, MaterialSolidShowsEachBoxInItsColour) {
    SolvedWallView shown;
    shown.view.Fill = FillMode::Material;
    shown.Command(27);
    std::set<Colour> fills;
    for (const auto& p : shown.canvas.Polygons) fills.insert(p.Fill);
    EXPECT_EQ(fills, (std::set<Colour>{BoxIndexColor[2], BoxIndexColor[3], BoxIndexColor[4],
                                       BoxIndexColor[5], BoxIndexColor[6]}));
    shown.wall.state.Problem.Boxes[4].Color = 0x123456;  // mineral wool
    shown.Command(27);
    fills.clear();
    for (const auto& p : shown.canvas.Polygons) fills.insert(p.Fill);
    EXPECT_TRUE(fills.count(0x123456));
    EXPECT_FALSE(fills.count(BoxIndexColor[5]));
}

