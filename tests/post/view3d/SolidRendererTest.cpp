#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "../../core/PreparedModelFixture.h"
#include "../Post3DTestSupport.h"
#include "post/view3d/Post3DView.h"

using namespace fento;
using namespace fento::testing;

namespace {

// One cubic cell of 1 m whose six faces are held at 0, 2, 4, 6, 8 and 10 °C (no surface
// resistance), on a temperature scale 0..10, in the default view of a 400 × 300 area.
struct ColouredCube {
    State state;
    platform::RecordingDiagnostics diagnostics;
    PreparedModel model{state, {1}, {1}, {1}, 1};
    Post3DView view;
    RecordingCanvas canvas;
    SolidProgress progress;

    ColouredCube() {
        const double temps[6] = {0, 2, 4, 6, 8, 10};
        int n = 0;
        for (int axis = 1; axis <= 3; ++axis)
            for (int side : {-1, 1}) model.TemperatureGhost({1, 1, 1}, axis, side, temps[n++]);
        state.Grid.CellTemp(1, 1, 1) = 5;
        state.Grid.TotalLengthX = state.Grid.TotalLengthY = state.Grid.TotalLengthZ = 1;
        view.View.SetupCanvasMapping(400, 300);
        view.RestoreView(state);
        view.Scale.TScaleMin = 0, view.Scale.TScaleMax = 10;
    }

    SolidResult Build(const BandFilter& bands = {}) {
        SolidSettings settings;
        settings.Mode = FillMode::Temperature;
        settings.Bands = bands;
        return view.Solid.BuildSolid(state, diagnostics, state.Grid.CellKind, view.View, view.Scale,
                                     settings, canvas, progress);
    }

    std::multiset<Colour> Fills() const {
        std::multiset<Colour> fills;
        for (const auto& p : canvas.Polygons) fills.insert(p.Fill);
        return fills;
    }
    Colour PaletteOf(double t) const { return view.Scale.ColourOf(t / 10); }
};

}  // namespace

// Each face is filled with the palette entry of its own temperature, outlined in black.
TEST(SolidRenderer, FaceColourIsThePaletteEntryOfItsTemperature) {
    ColouredCube cube;
    const SolidResult result = cube.Build();
    EXPECT_TRUE(result.Completed);
    ASSERT_EQ(result.PolygonCount, 6);
    std::multiset<Colour> expected;
    for (double t : {0, 2, 4, 6, 8, 10}) expected.insert(cube.PaletteOf(t));
    EXPECT_EQ(cube.Fills(), expected);
    for (const auto& p : cube.canvas.Polygons) EXPECT_EQ(p.Pen, 0u);
    EXPECT_FLOAT_EQ(cube.view.Scale.ShownTMin, 0);
    EXPECT_FLOAT_EQ(cube.view.Scale.ShownTMax, 10);
}

// With one band of six left on, only the face whose value lies within half a band spacing
// of that band is painted.
TEST(SolidRenderer, OneLegendBandPaintsOnlyTheFacesWithinIt) {
    ColouredCube cube;
    BandFilter bands;
    bands.NBars = 6;
    for (int m = 1; m <= 6; ++m) BandClick(bands, m, true, 6);
    BandClick(bands, 3, true, 6);  // bar 3 of 6: values 0.3..0.5
    ASSERT_FALSE(bands.AllBandsOn);
    const SolidResult result = cube.Build(bands);
    EXPECT_EQ(result.PolygonCount, 1);
    EXPECT_EQ(cube.Fills(), std::multiset<Colour>{cube.PaletteOf(4)});
}

// Faces are painted back to front: the sort keys ascend.
TEST(SolidRenderer, FacesArePaintedInAscendingDepth) {
    ColouredCube cube;
    cube.Build();
    const auto& polygons = cube.view.Solid.Polygons();
    EXPECT_TRUE(std::is_sorted(polygons.begin(), polygons.end(),
                               [](const TFacePolygon& a, const TFacePolygon& b) { return a.Key < b.Key; }));
}

// Zoomed in so far that every corner of the front face lies outside the window, the face
// still covers the window and is painted.
TEST(SolidRenderer, FaceCoveringTheWindowWithAllCornersOutsideIsKept) {
    ColouredCube cube;
    cube.view.View.ResetView(cube.state.Grid, false, false);  // looking down z
    cube.view.View.Translate(-0.45, -0.45, 0);
    cube.view.View.Scale(30, 30, 30);
    cube.Build();
    EXPECT_FALSE(cube.canvas.Polygons.empty());
}

// A build ended by pending events (a key or the mouse pressed meanwhile) paints nothing and
// leaves the renderer free for the next one.
TEST(SolidRenderer, BuildEndedByPendingEventsPaintsNothing) {
    ColouredCube cube;
    struct Abort : SolidProgress {
        bool PendingEvents() override { return true; }
    } abort;
    SolidSettings settings;
    settings.Mode = FillMode::Material;
    // A 40-cell-wide block needs more than one look at pending events.
    State state;
    PreparedModel block{state, std::vector<float>(40, 0.1f), std::vector<float>(40, 0.1f),
                        std::vector<float>(40, 0.1f), 1};
    Post3DView view;
    state.Grid.TotalLengthX = state.Grid.TotalLengthY = state.Grid.TotalLengthZ = 4;
    view.View.SetupCanvasMapping(400, 300);
    view.RestoreView(state);
    RecordingCanvas canvas;
    const SolidResult ended = view.Solid.BuildSolid(state, cube.diagnostics, state.Grid.CellKind,
                                                    view.View, view.Scale, settings, canvas, abort);
    EXPECT_FALSE(ended.Completed);
    EXPECT_TRUE(canvas.Polygons.empty());
    EXPECT_FALSE(view.Solid.Busy());
}
