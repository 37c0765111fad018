/*
 * Tests the geometry update that turns a drawing into mesh lines, drawn boxes, problem tables and,
 * optionally, input-data text, together with the export tables it builds. Each test makes a
 * Drawing that holds the state, the model, a builder that adds objects to that model, and
 * recording diagnostics, so messages and scripted answers can be checked. Update(true) is the full
 * update after an edit, and Update(false) is the drag path. On the drag path zero-size objects are
 * left in the drawing and text is not required. A failed update disables "Update on changes" and
 * leaves the problem tables as the last successful update set them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "../../shell/inputdata/FakeInputEditor.h"
#include "../DrawingBuilder.h"
#include "preproc/model/GeometryUpdate.h"
#include "preproc/model/ModelExport.h"
#include "shell/inputdata/InputDataReader.h"

using namespace fento;
using namespace fento::test;

namespace {

// The builder is initialised from model, so model must stay declared before draw: members are
// built in declaration order.
struct Drawing {
    State state;
    PreprocModel model;
    DrawingBuilder draw{model};
    platform::RecordingDiagnostics diagnostics;

    GeometryUpdateResult Update(bool writeText = true) {
        return UpdateGeometry(model, state, diagnostics, writeText);
    }
    // Keeps only the text of each recorded message box and drops its kind.
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& box : diagnostics.Boxes) texts.push_back(box.Text);
        return texts;
    }
};

// Counts how often the model tells its listeners that drawing objects were invalidated.
struct CountingListener : PreprocModelListener {
    int invalidated = 0;
    void OnDrawingObjectsInvalidated() override { ++invalidated; }
};

}  // namespace

// Each kind is run at exactly its limit, which must export, and one above it, which must fail with
// that kind's warning first.
TEST(GeometryUpdate, LimitsPassAtTheirValueAndFailOneAboveWithTheFirstMessageOnly) {
    struct Case {
        const char* what;
        std::function<void(DrawingBuilder&, int)> add;  // adds n objects of the kind
        int limit;
        std::string message;  // for limit + 1
    };
    // A box 5 wide at x = 10n; cycling n through 0..59 keeps every line at a multiple of 5 from 0
    // to 600, which is 121 lines and below the x-line limit of 130.
    const auto inside = [](int n) { return Extent{n * 10, n * 10 + 5, 0, 100, 0, 100}; };
    const std::vector<Case> cases = {
        {"x lines",
         [](DrawingBuilder& d, int n) {  // n boxes side by side give n + 1 lines
             for (int i = 0; i < n; ++i) d.Box({i * 10, i * 10 + 10, 0, 100, 0, 100}, "Brick");
         },
         130,
         "Maximum number of input mesh coordinates in the x-direction (130) is exceeded! Please "
         "reduce it.There are now 131."},
        {"MOD", [&](DrawingBuilder& d, int n) { for (int i = 0; i < n; ++i) d.Box(inside(i % 60), "MOD:a"); },
         10, "Maximum number of internal modification areas (10) is exceeded! Please reduce it.There are now 11."},
        {"empty", [&](DrawingBuilder& d, int n) { for (int i = 0; i < n; ++i) d.Box(inside(i % 60), "EMPTY BOX (FENTO)"); },
         20, "Maximum number of empty boxes (20) is exceeded! Please reduce it.There are now 21."},
        {"BC", [&](DrawingBuilder& d, int n) { for (int i = 0; i < n; ++i) d.BC(inside(i % 60), 1); },
         30, "Maximum number of BC boxes (30) is exceeded! Please reduce it.There are now 31."},
        {"heat", [&](DrawingBuilder& d, int n) { for (int i = 0; i < n; ++i) d.HeatSource(inside(i % 60), 1); },
         100, "Maximum number of heat sources (100) is exceeded! Please reduce it.There are now 101."},
        {"boxes", [&](DrawingBuilder& d, int n) { for (int i = 0; i < n; ++i) d.Box(inside(i % 60), "Brick"); },
         500, "Maximum number of boxes (500) is exceeded! You have now 501. "},
    };
    for (const Case& c : cases) {
        for (int extra = 0; extra <= 1; ++extra) {
            Drawing d;
            d.draw.Box({0, 600, 0, 100, 0, 100}, "Brick");
            // The base box spans lines that the x-line boxes draw anyway, and counts as a box.
            c.add(d.draw, c.limit + extra - (std::string(c.what) == "boxes" ? 1 : 0));
            // A later kind over its limit too: only the first in the order of the checks is told.
            const std::string what = c.what;
            // In the failing run, 101 heat sources, one above their limit, are added for the kinds
            // whose message must still come first; this shows that x lines, MOD, empty and BC
            // limits are checked before heat sources.
            if (extra && what != "heat" && what != "boxes")
                for (int i = 0; i < 101; ++i) d.draw.HeatSource({0, 600, 0, 100, 0, 100}, 1);
            const GeometryUpdateResult result = d.Update();
            EXPECT_EQ(result.Exported, extra == 0) << c.what;
            EXPECT_EQ(d.model.Geometry().UpdateFailed, extra == 1) << c.what;
            if (extra == 0) continue;
            // The second box is the notice that the automatic update is being turned off, and the
            // setting itself is then off.
            ASSERT_GE(d.diagnostics.Boxes.size(), 2u) << c.what;
            EXPECT_EQ(d.diagnostics.Boxes[0].Text, c.message);
            EXPECT_EQ(d.diagnostics.Boxes[0].Kind, platform::MessageKind::Warning);
            EXPECT_EQ(d.diagnostics.Boxes[1].Text,
                      "Item \"Settings/Update on changes\" in the pre-processor will be disabled. "
                      "Fix the error and turn the menu item on again for updating.");
            EXPECT_FALSE(d.model.Settings().UpdateOnChanges);
        }
    }
}

TEST(GeometryUpdate, AFailedUpdateLeavesTheProblemTablesAlone) {
    Drawing d;
    d.draw.Box({0, 100, 0, 100, 0, 100}, "Brick");
    ASSERT_TRUE(d.Update().Exported);
    const ProblemTables before = d.state.Problem;
    // 21 empty boxes, one above their limit of 20, make this update fail after a successful one.
    for (int i = 0; i < 21; ++i) d.draw.Box({i, i + 1, 0, 10, 0, 10}, "EMPTY BOX (FENTO)");
    EXPECT_FALSE(d.Update().Exported);
    EXPECT_EQ(d.state.Problem.ExportBoxCount, before.ExportBoxCount);
    EXPECT_EQ(d.state.Problem.EmptyBoxCount, before.EmptyBoxCount);
}

TEST(GeometryUpdate, UnknownMaterialsAreListedAndStopTheUpdate) {
    for (int count : {1, 2}) {
        Drawing d;
        for (int i = 0; i < count; ++i) {
            TPipeObj& box = d.draw.Box({i * 10, i * 10 + 10, 0, 10, 0, 10}, "Brick");
            // Renaming the box to a name missing from the material list is what makes its material
            // unknown.
            box.Name.SetText("Granite " + std::to_string(i));
        }
        EXPECT_FALSE(d.Update().Exported);
        EXPECT_TRUE(d.model.Geometry().UpdateFailed);
        // Each unknown box gives one message line, and the box text is worded for one rectangle or
        // for a count of them.
        ASSERT_EQ(d.diagnostics.MessageLines.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(d.diagnostics.MessageLines[0], "! Material not found in material file: Granite 0");
        ASSERT_EQ(d.diagnostics.Boxes.size(), 2u);
        EXPECT_EQ(d.diagnostics.Boxes[0].Text.substr(0, 20),
                  count == 1 ? "One rectangle (marke" : "2 rectangles (marked");
        EXPECT_EQ(d.diagnostics.Boxes[1].Text, "Item \"Settings/Update on changes\" will be disabled.");
        EXPECT_FALSE(d.model.Settings().UpdateOnChanges);
    }
}

TEST(GeometryUpdate, WithoutMaterialBoxesStopsSilently) {
    Drawing d;
    d.draw.BC({0, 100, 0, 100, 0, 100}, 1);
    // Marked out of date first, so the test can see that the silent stop does not mark it current.
    d.model.SetGeometryUpToDate(false);
    EXPECT_FALSE(d.Update().Exported);
    // With no material box the drawn-box count is -1, no message is shown and the automatic update
    // stays on.
    EXPECT_EQ(d.model.Geometry().DrawnBoxCount, -1);
    EXPECT_TRUE(d.diagnostics.Boxes.empty());
    EXPECT_FALSE(d.model.GeometryUpToDate());
    EXPECT_TRUE(d.model.Settings().UpdateOnChanges);
}

TEST(GeometryUpdate, ZeroSizeObjectsGoAfterAnEditButNotDuringADrag) {
    Drawing d;
    d.draw.Box({0, 100, 0, 100, 0, 100}, "Brick");
    TPipeObj& kept = d.draw.Box({100, 200, 0, 100, 0, 100}, "Brick");
    // The undo step is recorded before the zero-size objects are added, so undoing after their
    // deletion takes back the movement.
    d.model.Document().RecordUndo(UndoKind::Movement);
    d.draw.Box({50, 50, 0, 100, 0, 100}, "Brick");   // no width
    d.draw.BC({0, 100, 20, 20, 0, 100}, 1);          // no height
    d.model.Document().Select(kept);
    CountingListener listener;
    d.model.AddListener(&listener);

    // A drag leaves them in the drawing and out of the mesh and the surfaces, and keeps the
    // selection.
    const GeometryUpdateResult drag = d.Update(false);
    ASSERT_TRUE(drag.Transferred) << drag.TransferError;
    EXPECT_EQ(d.state.Problem.BCSurfaceCount, 0);
    EXPECT_EQ(d.model.Geometry().DrawnBoxCount, 2);
    // Three x lines (0, 100, 200): the line at 50 of the zero-width box is not added, and the
    // zero-height plate adds no surface.
    EXPECT_EQ(d.model.Geometry().Mesh[0].LineCount(), 3);
    EXPECT_EQ(d.model.Document().Selection().size(), 1u);
    EXPECT_EQ(listener.invalidated, 0);

    ASSERT_TRUE(d.Update().Exported);
    int objects = 0;
    d.model.Document().Content().ForEachObject([&](TcdObject&) { ++objects; });
    EXPECT_EQ(objects, 2);
    // The full update deletes the two zero-size objects and notifies listeners once.
    EXPECT_EQ(listener.invalidated, 1);
    // The person's undo step still takes back the movement, not the deletion.
    ASSERT_TRUE(d.model.Document().UndoRedo());
    objects = 0;
    d.model.Document().Content().ForEachObject([&](TcdObject&) { ++objects; });
    EXPECT_EQ(objects, 2);
    EXPECT_EQ(listener.invalidated, 2);
}

// Only the drawn width and height make an object zero-size. A boundary-condition plate, which
// has no extent along the hidden axis, stays and carries its condition on the side ticked; a
// material box flat along that axis stays in the drawing too. In the (x,y) view the hidden
// axis is z.
TEST(GeometryUpdate, BoxesFlatAlongTheHiddenAxisStay) {
    for (const bool writeText : {true, false}) {
        Drawing d;
        d.draw.Box({0, 100, 0, 100, 0, 100}, "Brick");
        // The plate has no z extent; the fifth side flag is set, which the existing comment names
        // z-.
        d.draw.BC({0, 100, 0, 100, 100, 100}, 2, {0, 0, 0, 0, 1, 0});  // on the top, z- ticked
        const GeometryUpdateResult result = d.Update(writeText);
        ASSERT_TRUE(writeText ? result.TextWritten : result.Transferred) << result.TransferError;
        if (writeText) {
            // The text of the model is read as any input-data text is.
            FakeInputEditor editor;
            editor.SetText(result.Text + "\n");
            platform::RecordingDiagnostics reading;
            ASSERT_TRUE(ValidateInput(d.state, editor, reading)) << editor.StatusText;
        }
        int objects = 0;
        d.model.Document().Content().ForEachObject([&](TcdObject&) { ++objects; });
        EXPECT_EQ(objects, 2) << writeText;
        // The plate still yields one surface, flat in k and spanning i and j.
        ASSERT_EQ(d.state.Problem.BCSurfaceCount, 1) << writeText;
        const TBCSurfaceRecord& plate = d.state.Problem.BCSurfaces[1];
        EXPECT_EQ(plate.BCType, 2);
        EXPECT_EQ(plate.K1, plate.K2);
        EXPECT_LT(plate.I1, plate.I2);
        EXPECT_LT(plate.J1, plate.J2);
    }
    Drawing d;
    d.draw.Box({0, 100, 0, 100, 0, 100}, "Brick");
    // This box has zero z extent, which the (x,y) view does not draw, so it is kept.
    d.draw.Box({0, 100, 0, 100, 40, 40}, "Brick");
    d.Update();
    int boxes = 0;
    d.model.Document().Content().ForEachObject([&](TcdObject& object) { boxes += object.Class() == ObjectClass::Pipe; });
    EXPECT_EQ(boxes, 2);
}

TEST(GeometryUpdate, BoxKindsFollowTheMaterialListName) {
    struct Case { const char* listName; const char* boxName; DrawnBoxKind kind; };
    const Case cases[] = {
        {"MOD:", "MOD:", DrawnBoxKind::Modification},
        {"MOD:wall", "MOD:wall", DrawnBoxKind::Modification},
        {"mod:wall", "mod:wall", DrawnBoxKind::Material},
        // The list finds names without regard to case; its own name decides the kind.
        {"MOD:wall", "mod:WALL", DrawnBoxKind::Modification},
        {"EMPTY BOX (FENTO)", "empty box (fento)", DrawnBoxKind::Empty},
        {"EMPTY BOX (FENTO)x", "EMPTY BOX (FENTO)x", DrawnBoxKind::Material},
        {"HEAT SOURCE (FENTO) ", "HEAT SOURCE (FENTO) ", DrawnBoxKind::Material},
    };
    for (const Case& c : cases) {
        Drawing d;
        d.draw.Box({0, 100, 0, 100, 0, 100}, "Brick");
        // The list name is added to the material list, and the box is then renamed to boxName so
        // that lookup and kind can differ.
        d.draw.Material(c.listName);
        TPipeObj& box = d.draw.Box({0, 50, 0, 50, 0, 50}, c.listName);
        box.Name.SetText(c.boxName);
        ASSERT_TRUE(d.Update().Exported) << c.boxName;
        EXPECT_EQ(d.model.Geometry().DrawnBoxes[1].Kind, c.kind) << c.boxName;
        // The base Brick box is always exported, so a material box makes 2 and the other kinds
        // leave 1.
        const int exported = c.kind == DrawnBoxKind::Material ? 2 : 1;
        EXPECT_EQ(d.state.Problem.ExportBoxCount, exported) << c.boxName;
    }
}

TEST(GeometryUpdate, ModificationAreasComeLastAndAreNotExported) {
    Drawing d;
    d.draw.Box({0, 100, 0, 100, 0, 100}, "Brick");
    // Drawn between the two material boxes, the MOD box ends up as the last drawn box and the last
    // object of layer 1.
    TPipeObj& mod = d.draw.Box({10, 20, 10, 20, 10, 20}, "MOD:x");
    d.draw.Box({100, 200, 0, 100, 0, 100}, "Wood");
    ASSERT_TRUE(d.Update().Exported);
    const auto& boxes = d.model.Geometry().DrawnBoxes;
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2].Kind, DrawnBoxKind::Modification);
    EXPECT_EQ(d.model.Document().Content().Layers[1].Objects.back().get(), &mod);
    EXPECT_EQ(d.state.Problem.ExportBoxCount, 2);
}

TEST(GeometryUpdate, StackedBoxesCountYFromTheTop) {
    Drawing d;
    d.draw.Box({0, 100, 50, 100, 0, 10}, "Brick");  // upper
    d.draw.Box({0, 100, 0, 50, 0, 10}, "Wood");     // lower
    ASSERT_TRUE(d.Update().Exported);
    const auto& boxes = d.model.Geometry().DrawnBoxes;
    // The upper box (y 50..100) gets J 0..1 and the lower box (y 0..50) gets J 1..2, so J counts
    // down from the top line.
    EXPECT_EQ(boxes[0].J1, 0);
    EXPECT_EQ(boxes[0].J2, 1);
    EXPECT_EQ(boxes[1].J1, 1);
    EXPECT_EQ(boxes[1].J2, 2);
    EXPECT_EQ(d.state.Mesh.MeshLineCountY, 3);
}

TEST(GeometryUpdate, LockAndCalculationGuardTheUpdateCommand) {
    Drawing d;
    d.draw.Box({0, 100, 0, 100, 0, 100}, "Brick");
    d.model.SetLocked(true);
    // While the model is locked the automatic update does nothing; the command asks first, and
    // answering No leaves the lock in place.
    EXPECT_FALSE(AutoUpdateGeometry(d.model, d.state, d.diagnostics).Exported);
    d.diagnostics.ScriptedAnswers = {platform::ButtonNo};
    EXPECT_FALSE(UpdateCommand(d.model, d.state, d.diagnostics).Exported);
    EXPECT_TRUE(d.model.Locked());
    EXPECT_EQ(d.diagnostics.Boxes.back().Text,
              "Pre-processor is locked. Do you want to un-lock it and update the geometry (this "
              "will reset the temperature field)?");
    d.diagnostics.ScriptedAnswers = {platform::ButtonYes};
    EXPECT_TRUE(UpdateCommand(d.model, d.state, d.diagnostics).Exported);
    EXPECT_FALSE(d.model.Locked());
    EXPECT_TRUE(d.model.GeometryUpToDate());

    // A running calculation blocks both the command, with a message, and the automatic update.
    d.state.Flags.CalculationRunning = 1;
    EXPECT_FALSE(UpdateCommand(d.model, d.state, d.diagnostics).Exported);
    EXPECT_EQ(d.diagnostics.Boxes.back().Text, "Updating can not be made during calculation.");
    EXPECT_FALSE(AutoUpdateGeometry(d.model, d.state, d.diagnostics).Exported);
}

TEST(ModelExport, BoundarySurfacesFollowTheUsedRange) {
    struct Case { const char* what; Extent bc; std::array<std::uint8_t, 6> sides; int surfaces; };
    // A side gives a surface only when the plate lies on that face of the used range and the side
    // is ticked: a plate past the faces, outside in y or with no ticks gives none.
    const Case cases[] = {
        {"encloses all", {-10, 110, -10, 110, -10, 110}, {1, 1, 1, 1, 1, 1}, 0},
        {"on the faces", {0, 100, 0, 100, 0, 100}, {1, 1, 1, 1, 1, 1}, 6},
        {"x- on the low face", {0, 50, 0, 100, 0, 100}, {1, 0, 0, 0, 0, 0}, 1},
        {"x- below the low face", {-20, 50, 0, 100, 0, 100}, {1, 0, 0, 0, 0, 0}, 0},
        {"outside in y", {0, 100, 150, 200, 0, 100}, {1, 1, 1, 1, 1, 1}, 0},
        {"no side ticked", {0, 100, 0, 100, 0, 100}, {0, 0, 0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        Drawing d;
        d.draw.Box({0, 100, 0, 100, 0, 100}, "Brick");
        d.draw.BC(c.bc, 2, c.sides);
        ASSERT_TRUE(d.Update(false).Exported) << c.what;
        const ExportTables tables = BuildExportTables(d.model, d.state, d.diagnostics, false, false);
        EXPECT_EQ(static_cast<int>(tables.BCSurfaces.size()), c.surfaces) << c.what;
    }
    // The six faces of the box: each a plane of its axis, with the box's type.
    Drawing d;
    d.draw.Box({0, 100, 0, 100, 0, 100}, "Brick");
    d.draw.BC({0, 100, 0, 100, 0, 100}, 2);
    ASSERT_TRUE(d.Update(false).Transferred);
    ASSERT_EQ(d.state.Problem.BCSurfaceCount, 6);
    const TBCSurfaceRecord& xMax = d.state.Problem.BCSurfaces[2];
    EXPECT_EQ(xMax.I1, 1);
    EXPECT_EQ(xMax.I2, 1);
    EXPECT_EQ(xMax.J1, 0);
    EXPECT_EQ(xMax.J2, 1);
    EXPECT_EQ(xMax.BCType, 2);
    EXPECT_EQ(d.state.Problem.SetCount, 6);
}

TEST(ModelExport, CutOutBoxSetsItsBoundsInMetres) {
    Drawing d;
    d.draw.Box({0, 1000, 0, 500, 0, 200}, "Brick");
    ASSERT_TRUE(d.Update().Exported);
    // With no cut-out box the mode is 1; adding one switches it to 2.
    EXPECT_EQ(d.state.Display.CutOutMode, 1);
    d.draw.CutOut({100, 300, 400, 500, 0, 50});
    ASSERT_TRUE(d.Update().Exported);
    const DisplaySettings& cut = d.state.Display;
    EXPECT_EQ(cut.CutOutMode, 2);
    EXPECT_FLOAT_EQ(cut.CutOutXMin, 0.1f);
    EXPECT_FLOAT_EQ(cut.CutOutXMax, 0.3f);
    // y and z are measured back from the far end of the box: y 400..500 in a height of 500 gives
    // 0..100, which is 0..0.1 m, and z 0..50 in a depth of 200 gives 150..200, which is 0.15..0.2
    // m.
    EXPECT_FLOAT_EQ(cut.CutOutYMin, 0.0f);  // measured down from the top
    EXPECT_FLOAT_EQ(cut.CutOutYMax, 0.1f);
    EXPECT_FLOAT_EQ(cut.CutOutZMin, 0.15f);
    EXPECT_FLOAT_EQ(cut.CutOutZMax, 0.2f);
}

TEST(ModelExport, LengthFactorFollowsScaleAndUnit) {
    PreprocSettings settings;
    // Default settings give 10; the imperial units are checked with a scale factor of 1.
    EXPECT_FLOAT_EQ(GetLengthFactor(settings), 10.0f);
    settings.DrawingUnit = LengthUnit::Millimetre;
    EXPECT_FLOAT_EQ(GetLengthFactor(settings), 10.0f);
    settings.DrawingUnit = LengthUnit::Inch;
    settings.DrawingScaleFactor = 1;
    EXPECT_FLOAT_EQ(GetLengthFactor(settings), 25.4f);
    settings.DrawingUnit = LengthUnit::Foot;
    EXPECT_FLOAT_EQ(GetLengthFactor(settings), 304.8f);
    settings.DrawingUnit = LengthUnit::Yard;
    EXPECT_FLOAT_EQ(GetLengthFactor(settings), 914.4f);
}

TEST(ModelExport, DraggingUsesOneCellPerUsedIntervalUnlessACutOutBoxExists) {
    Drawing d;
    d.draw.Box({0, 100, 0, 100, 0, 100}, "Brick");
    d.draw.Box({100, 300, 0, 100, 0, 100}, "Wood");
    ASSERT_TRUE(d.Update(false).Transferred);
    // A drag gives each used interval a single cell.
    EXPECT_EQ(d.state.Mesh.SegmentCountX, 2);
    EXPECT_EQ(d.state.Mesh.SegmentCellsX[1], 1);
    EXPECT_EQ(d.state.Mesh.SegmentCellsX[2], 1);
    d.draw.CutOut({0, 50, 0, 50, 0, 50});
    ASSERT_TRUE(d.Update(false).Transferred);
    // With a cut-out box, 20 cells are spread in proportion to length: 100 of 300 gives 6.7 and
    // 200 of 300 gives 13.3, which the test expects as 6 and 13.
    EXPECT_EQ(d.state.Mesh.SegmentCellsX[1], 6);   // CellsInAllDir 20 over 300 units
    EXPECT_EQ(d.state.Mesh.SegmentCellsX[2], 13);
}

TEST(ModelExport, ExpansionPointGradesTheMeshTowardsIt) {
    Drawing d;
    d.model.Settings().CellsInAllDir = 40;
    d.draw.Box({0, 1000, 0, 100, 0, 100}, "Brick");
    // A point outside the range adds no line and is not counted.
    d.draw.ExpansionPoint(5000, 50, 50);  // outside: no line, no count
    d.draw.ExpansionPoint(200, 50, 50);   // the last one decides
    ASSERT_TRUE(d.Update().Exported);
    const PreprocGeometry& g = d.model.Geometry();
    EXPECT_EQ(g.ExpansionPointCount, 1);
    EXPECT_EQ(g.Mesh[0].LineCount(), 3);
    EXPECT_EQ(g.ExpansionPointI, 1);
    const InputMesh& m = d.state.Mesh;
    EXPECT_LE(m.IntervalCellsX[1] + m.IntervalCellsX[2], MaxCells);
    EXPECT_GT(m.IntervalCellsX[2], m.IntervalCellsX[1]);  // the longer side holds more cells
    EXPECT_EQ(d.model.Settings().ChosenExpansionText[0], "1.2");
}
