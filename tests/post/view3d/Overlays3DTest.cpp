#include <gtest/gtest.h>

#include <map>
#include <set>

#include "../Post3DTestSupport.h"
#include "post/view3d/Overlays3D.h"

using namespace fento;
using namespace fento::testing;

namespace {

// Texts drawn, by text, with their pixel positions.
std::multimap<std::string, std::pair<int, int>> TextPlaces(const RecordingCanvas& canvas) {
    std::multimap<std::string, std::pair<int, int>> texts;
    for (const auto& t : canvas.Texts) texts.insert({t.Text, {t.X, t.Y}});
    return texts;
}

std::pair<int, int> ScreenPointOf(ViewTransform& view, double x, double y, double z) {
    const ViewPoint p = view.Transform(x * view.ScaleX, y * view.ScaleY, z * view.ScaleZ);
    return {view.PixelX(p.X), view.PixelY(p.Y)};
}

// Counts the batches of the mesh drawing, and can ask for a stop at the first one.
struct CountingProgress : SolidProgress {
    int Batches = 0;
    Post3DView* StopView = nullptr;
    bool LetEventsRun() override {
        ++Batches;
        if (StopView) StopView->KeyDownFlag = true;
        return false;
    }
};

}  // namespace

// The surface labels of the sample wall: "Surfaces" writes 1 and 2 at the centres of the inner
// and outer faces, the type numbers and values write the problem's own types, "Sets" the set
// numbers; each surface outline is dotted.
TEST(Overlays3D, SurfaceLabelsStandAtTheFaceCentres) {
    SolvedWallView shown;
    Post3DView& view = shown.view;
    view.ShowRotationCentre = false;
    ViewTransform& t = view.View;
    const auto inner = ScreenPointOf(t, 0, 0.6, 0.5), outer = ScreenPointOf(t, 0.365, 0.6, 0.5);
    const struct {
        int command;
        const char* first;
        const char* second;
    } cases[] = {{256, "1", "2"}, {74, "2", "3"}, {71, "T=20", "T=-10"}, {257, "1", "2"}};
    for (const auto& c : cases) {
        shown.Command(c.command);
        const auto texts = TextPlaces(shown.canvas);
        ASSERT_EQ(texts.count(c.first), 1u) << c.command;
        ASSERT_EQ(texts.count(c.second), 1u) << c.command;
        EXPECT_EQ(texts.find(c.first)->second, inner) << c.command;
        EXPECT_EQ(texts.find(c.second)->second, outer) << c.command;
        EXPECT_EQ(shown.canvas.DottedLines, 8) << c.command;
    }
    // The checked item again switches the labels off.
    shown.Command(257);
    EXPECT_FALSE(view.LabelsShown);
    EXPECT_EQ(shown.canvas.DottedLines, 0);
}

// The input-mesh ticks number the mesh lines along each axis from "0" at the origin.
TEST(Overlays3D, InputMeshTicksNumberTheMeshLines) {
    SolvedWallView shown;
    shown.view.ShowRotationCentre = false;
    shown.view.LabelsShown = false;
    shown.Command(73);
    std::multiset<std::string> texts;
    for (const auto& text : shown.canvas.Texts) texts.insert(text.Text);
    // Drawn before and after the wireframe: every tick twice, besides the axis letters.
    const std::multiset<std::string> ticks = {"0", "1", "2", "3", "4", "1", "2", "3", "1"};
    for (const char* letter : {"x", "y", "z"}) texts.erase(letter);
    std::multiset<std::string> twice = ticks;
    twice.insert(ticks.begin(), ticks.end());
    EXPECT_EQ(texts, twice);
    EXPECT_EQ(TextPlaces(shown.canvas).find("4")->second, ScreenPointOf(shown.view.View, 0.365, 0, 0));
}

// The temperature plane lies at the cut, lowered to the model extent and kept there.
TEST(Overlays3D, TemperaturePlaneBeyondTheModelIsDrawnAtItsExtent) {
    SolvedWallView shown;
    DisplaySettings& d = shown.wall.state.Display;
    d.PlaneNormal = 3, d.PlaneCut = 7;
    const int before = (shown.Command(27), shown.canvas.Lines);
    shown.Command(89);
    EXPECT_TRUE(shown.view.ShowTempPlane);
    EXPECT_EQ(shown.canvas.Lines, before + 4);
    EXPECT_FLOAT_EQ(d.PlaneCut, 1.0f);
    // Without a valid normal the item does not stay checked.
    shown.Command(89);
    d.PlaneNormal = 0;
    shown.Command(89);
    EXPECT_FALSE(shown.view.ShowTempPlane);
    EXPECT_EQ(shown.wall.diagnostics.Boxes.back().Text, "No temperature plane given");
}

// The mesh: in the y,z view one rectangle per occupied (y, z) column, 30 × 3; in the x,y,z view
// the surface cells and a checkerboard of the interior, with events let run after each batch
// of cells and the drawing ended when a key is held.
TEST(Overlays3D, MeshDrawsProjectionColumnsAndBatchesItsEvents) {
    SolvedWallView shown;
    Post3DView& view = shown.view;
    view.ShowRotationCentre = false;
    view.LabelsShown = false;
    shown.Command(27);
    const int frame = shown.canvas.Lines;
    CountingProgress counting;
    RecordingCanvas canvas;
    view.MeshButton = true;
    view.Redraw(shown.wall.state, shown.wall.diagnostics, canvas, counting, false);
    EXPECT_GT(canvas.Lines, frame * 2);
    EXPECT_EQ(counting.Batches, 1980 / 512);
    const int wholeMesh = canvas.Lines;

    counting = {};
    counting.StopView = &view;
    canvas = {};
    view.Redraw(shown.wall.state, shown.wall.diagnostics, canvas, counting, false);
    EXPECT_EQ(counting.Batches, 1);
    EXPECT_LT(canvas.Lines, wholeMesh);
    EXPECT_FALSE(view.MeshBusy);
    view.KeyDownFlag = false;

    view.Button = ViewButton::YZ;
    canvas = {};
    view.MeshButton = false;
    view.Redraw(shown.wall.state, shown.wall.diagnostics, canvas, counting, false);
    const int withoutMesh = canvas.Lines;
    canvas = {};
    view.MeshButton = true;
    view.Redraw(shown.wall.state, shown.wall.diagnostics, canvas, counting, false);
    // The boxes are drawn once more before the mesh.
    RecordingCanvas boxesOnly;
    Overlays3D overlays(view.View, boxesOnly);
    overlays.DrawBoxes(shown.wall.state, true, true, true, false);
    EXPECT_EQ(canvas.Lines - withoutMesh, boxesOnly.Lines + 4 * 30 * 3);
}

// The 3-D view keeps its own legend colours: another window's change of the shared table does
// not recolour the BC solid, whose faces show the colours of the problem's types.
TEST(Overlays3D, BCSolidKeepsItsOwnLegendColours) {
    SolvedWallView shown;
    State& state = shown.wall.state;
    for (int n = 1; n <= 3; ++n) state.Problem.BCTypes[n].Color = 0x010101 * n;
    shown.view.Fill = FillMode::BCType;
    shown.view.FillLegendData(state);
    for (int n = 0; n <= 15; ++n) state.Display.LegendColors[n] = 0x00FF00;
    shown.Command(27);
    std::set<Colour> fills;
    for (const auto& p : shown.canvas.Polygons) fills.insert(p.Fill);
    EXPECT_EQ(fills, (std::set<Colour>{0x010101, 0x020202, 0x030303}));
    const LegendLayout legend = BuildBCLegend(state, shown.view.Materials, 600, 15);
    ASSERT_EQ(legend.Bars.size(), 3u);
    const std::pair<std::string, std::string> texts[] = {{"q=0", ""}, {"T=20", "R=0.13"}, {"T=-10", "R=0.04"}};
    for (std::size_t n = 0; n < 3; ++n) {
        EXPECT_EQ(legend.Bars[n].Label, texts[n].first);
        EXPECT_EQ(legend.Bars[n].Label2, texts[n].second);
        EXPECT_EQ(legend.Bars[n].Color, 0x010101u * (n + 1));
    }
}

// The MATLAB box is outlined where the export dialog put it; an active cut-out box dashed.
TEST(Overlays3D, MatlabAndCutOutBoxes) {
    SolvedWallView shown;
    DisplaySettings& d = shown.wall.state.Display;
    d.MatlabXMin = 0, d.MatlabXMax = 0.2f, d.MatlabYMin = 0, d.MatlabYMax = 0.6f, d.MatlabZMin = 0, d.MatlabZMax = 1;
    const int before = (shown.Command(27), shown.canvas.Lines);
    shown.view.ShowMatlabBox = true;
    shown.Command(27);
    EXPECT_EQ(shown.canvas.Lines, before + 12);
    d.CutOutMode = 2;
    d.CutOutXMin = 0, d.CutOutXMax = 0.1f, d.CutOutYMin = 0, d.CutOutYMax = 0.5f, d.CutOutZMin = 0, d.CutOutZMax = 1;
    shown.Command(27);
    EXPECT_EQ(shown.canvas.DashedLines, 12);
    shown.view.ShowCutOutBox = false;
    shown.Command(27);
    EXPECT_EQ(shown.canvas.DashedLines, 0);
}
