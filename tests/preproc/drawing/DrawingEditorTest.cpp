/*
 * Drives the drawing editor as the canvas would: a mouse gesture goes through the editor's
 * MouseDown and MouseUp hooks and through a tool's Press, Move and Release. A listener collects
 * geometry updates and tool changes, and the recording diagnostics collects message boxes and
 * supplies scripted answers to their questions. The tests cover drawing, moving and resizing
 * boxes, the Lock, right-button tool switching, the length panel, defaults for new objects, paste,
 * selection, refusal during a calculation and temperature line numbering.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "../DrawingBuilder.h"
#include "preproc/drawing/DrawingEditor.h"
#include "preproc/drawing/DrawingTools.h"
#include "preproc/drawing/ViewSwitch.h"

using namespace fento;
using namespace fento::test;

namespace {

// Keeps every geometry update result and tool change in arrival order, so tests can check the
// latest one or count how many arrived.
struct UpdateListener : DrawingEditorListener {
    std::vector<GeometryUpdateResult> updates;
    std::vector<ToolKind> tools;
    void OnGeometryUpdated(const GeometryUpdateResult& result) override { updates.push_back(result); }
    void OnToolChanged(ToolKind tool) override { tools.push_back(tool); }
};

// A drawing with two materials, an editor over it and a viewport of one drawing unit per
// pixel with drawing (0, 0) at pixel (400, 300).
struct Editing {
    State state;
    PreprocModel model;
    DrawingBuilder draw{model};
    platform::RecordingDiagnostics diagnostics;
    // Members are built in declaration order, so model, state and diagnostics already exist when
    // draw and editor are built over them.
    DrawingEditor editor{model, state, diagnostics};
    UpdateListener listener;
    DrawingViewport viewport;
    RenderOptions options;

    Editing() {
        draw.Material("Brick", "0.8", "1.5");
        draw.Material("Wood", "0.13", "0.7");
        editor.SetListener(&listener);
        viewport.SetSize(800, 600);
        viewport.SetDivisor(1);
        // Boxes drawn with the material box tool take this material, so they are named Brick
        // unless a test changes it.
        editor.CurrentMaterial = model.Materials().IndexOfText("Brick");
    }
    // Turns drawing units into pixels for this viewport. For example, drawing (100, 200) becomes
    // pixel (500, 500).
    static PixelPoint Px(double x, double y) { return {x + 400, y + 300}; }

    // A mouse gesture through the editor's hooks and a tool, as the canvas forwards it.
    void Press(CanvasTool& tool, PixelPoint at, ToolButton button = ToolButton::Left, bool shift = false) {
        // The hit object reaches MouseDown only when it is already selected, and the tool sees the
        // press only if MouseDown accepts it.
        const auto kind = button == ToolButton::Left ? MouseButtonKind::Left : MouseButtonKind::Right;
        TcdObject* hit = HitTest(model, viewport, at, options);
        if (editor.MouseDown(kind, shift, hit && model.Document().IsSelected(*hit) ? hit : nullptr))
            tool.Press({at, button, shift});
    }
    void Release(CanvasTool& tool, PixelPoint at, ToolButton button = ToolButton::Left) {
        // The tool finishes its gesture before the editor's MouseUp hook runs.
        tool.Release({at, button});
        editor.MouseUp();
    }
    void Drag(CanvasTool& tool, PixelPoint from, PixelPoint to, bool shift = false) {
        Press(tool, from, ToolButton::Left, shift);
        // Passes through the midpoint before the target, so every drag gives the tool two moves.
        // For example, pixel (400, 300) to (500, 500) passes (450, 400).
        tool.Move({{(from.X + to.X) / 2, (from.Y + to.Y) / 2}});
        tool.Move({to});
        Release(tool, to);
    }
    // Collects material boxes in ForEachObject order, which the tests index as the order the boxes
    // were drawn.
    std::vector<TPipeObj*> Boxes() {
        std::vector<TPipeObj*> boxes;
        model.Document().Content().ForEachObject([&](TcdObject& object) {
            if (object.Class() == ObjectClass::Pipe) boxes.push_back(static_cast<TPipeObj*>(&object));
        });
        return boxes;
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& box : diagnostics.Boxes) texts.push_back(box.Text);
        return texts;
    }
    // Gives the box outline as start corner then end corner, in drawing units.
    static std::array<std::int32_t, 4> Corners(const TLineObj& line) {
        return {line.X, line.Y, line.EndX, line.EndY};
    }
};

}  // namespace

TEST(DrawingEditor, DrawnBoxesMoveAndUndoRestoresThemWithTheGeometryOutOfDate) {
    Editing e;
    BoxTool boxes(e.editor, e.viewport, ToolKind::MaterialBox);
    e.Drag(boxes, Editing::Px(0, 0), Editing::Px(100, 200));
    e.Drag(boxes, Editing::Px(100, 0), Editing::Px(300, 200));
    ASSERT_EQ(e.Boxes().size(), 2u);
    EXPECT_EQ(e.Boxes()[0]->Name.Text(), "Brick");
    // Drawing with the fixture's default settings leaves the geometry up to date and writes the
    // model text straight away.
    EXPECT_TRUE(e.model.GeometryUpToDate());
    ASSERT_FALSE(e.listener.updates.empty());
    EXPECT_TRUE(e.listener.updates.back().TextWritten);

    e.editor.ActivateTool(ToolKind::Select);
    SelectTool select(e.editor, e.viewport, e.options);
    // Grab the second box by its outline and drag it 10 units (1 cm) to the right.
    e.Drag(select, Editing::Px(300, 100), Editing::Px(310, 100));
    EXPECT_EQ(Editing::Corners(*e.Boxes()[1]), (std::array<std::int32_t, 4>{110, 0, 310, 200}));
    EXPECT_EQ(Editing::Corners(*e.Boxes()[0]), (std::array<std::int32_t, 4>{0, 0, 100, 200}));

    e.model.SetUpdateOnChanges(false);  // so that the undo leaves the caption to be read
    e.editor.UndoRedo(false);
    EXPECT_EQ(Editing::Corners(*e.Boxes()[1]), (std::array<std::int32_t, 4>{100, 0, 300, 200}));
    // With the automatic update off, the undone move is not applied to the model until
    // UpdateCommand runs.
    EXPECT_FALSE(e.model.GeometryUpToDate());
    e.editor.UpdateCommand();
    EXPECT_TRUE(e.model.GeometryUpToDate());
    EXPECT_NE(e.listener.updates.back().Text.find("Brick"), std::string::npos);
}

// The program's shared flag, which run control and the warning window read, is the one the
// drawing's edits clear and its update sets: the edits a person makes after a run (the Lock
// down) or with the automatic update off leave it clear until "<Update>".
TEST(DrawingEditor, TheSharedUpToDateFlagFollowsTheEditsAndTheUpdate) {
    Editing e;
    // From here on, the model reads and writes the program state's flag instead of keeping its own
    // value.
    e.model.ShareGeometryUpToDate(&e.state.Flags.GeometryUpToDate);
    BoxTool boxes(e.editor, e.viewport, ToolKind::MaterialBox);
    e.Drag(boxes, Editing::Px(0, 0), Editing::Px(100, 200));
    EXPECT_EQ(e.state.Flags.GeometryUpToDate, 1);
    const int wood = e.model.Materials().IndexOfText("Wood");
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"another material for a box while locked",
         [&] {
             e.model.SetLocked(true);
             e.model.Document().Select(*e.Boxes()[0]);
             e.editor.ApplyMaterialToSelection(wood);
         }},
        {"a box drawn with the automatic update off",
         [&] {
             e.model.SetUpdateOnChanges(false);
             e.editor.ActivateTool(ToolKind::MaterialBox);
             e.Drag(boxes, Editing::Px(100, 0), Editing::Px(300, 200));
         }},
        {"undo with the automatic update off", [&] { e.editor.UndoRedo(false); }},
    };
    // All cases run on one fixture and in sequence, so the automatic update switched off in the
    // second case is still off for the undo in the third.
    for (const auto& [what, edit] : edits) {
        edit();
        EXPECT_EQ(e.state.Flags.GeometryUpToDate, 0) << what;
        EXPECT_FALSE(e.model.GeometryUpToDate()) << what;
        e.editor.UpdateCommand();  // releases the Lock when asked (Yes)
        EXPECT_EQ(e.state.Flags.GeometryUpToDate, 1) << what;
    }
    // A model that outlives the program's state keeps the flag itself.
    e.model.ShareGeometryUpToDate(nullptr);
    e.model.SetGeometryUpToDate(false);
    EXPECT_EQ(e.state.Flags.GeometryUpToDate, 1);
    EXPECT_FALSE(e.model.GeometryUpToDate());
}

TEST(DrawingEditor, ResizingDragsTheGrabbedCornerOnlyAndLockKeepsTheBox) {
    Editing e;
    e.draw.Box({0, 100, 0, 200, 0, 100}, "Brick");
    e.model.Document().Select(*e.Boxes()[0]);
    e.editor.ActivateTool(ToolKind::Select);
    SelectTool select(e.editor, e.viewport, e.options);
    // Pixel (500, 500) is drawing (100, 200), the box's end corner. Only that corner follows the
    // cursor and the start corner stays at (0, 0).
    e.Drag(select, Editing::Px(100, 200), Editing::Px(150, 230));
    EXPECT_EQ(Editing::Corners(*e.Boxes()[0]), (std::array<std::int32_t, 4>{0, 0, 150, 230}));
    // With Lock down the box neither moves nor changes its size.
    e.model.SetLocked(true);
    e.Drag(select, Editing::Px(150, 230), Editing::Px(200, 260));
    // The first drag grabs a corner and the second grabs the left edge, so the Lock is checked for
    // both resizing and moving.
    e.Drag(select, Editing::Px(0, 100), Editing::Px(50, 100));
    EXPECT_EQ(Editing::Corners(*e.Boxes()[0]), (std::array<std::int32_t, 4>{0, 0, 150, 230}));
}

TEST(DrawingEditor, RightButtonTogglesToolsAndSwitchesAtTheReleaseDuringARubberBand) {
    Editing e;
    BoxTool boxes(e.editor, e.viewport, ToolKind::MaterialBox);
    SelectTool select(e.editor, e.viewport, e.options);
    // On the box tool, the right button switches to Select, and on Select it switches back.
    e.Press(boxes, Editing::Px(0, 0), ToolButton::Right);
    EXPECT_EQ(e.editor.ActiveTool(), ToolKind::Select);
    e.Press(select, Editing::Px(0, 0), ToolButton::Right);
    EXPECT_EQ(e.editor.ActiveTool(), ToolKind::MaterialBox);

    // A right click while the rectangle is still being dragged: the switch waits for the release.
    e.Press(boxes, Editing::Px(0, 0));
    boxes.Move({Editing::Px(50, 50)});
    EXPECT_TRUE(e.editor.DrawingShape);
    // The rubber band is 50 units wide, and at 1000 units per metre that shows as dx=0.05.
    EXPECT_EQ(e.editor.DxText, "dx=0.05");
    // The right click during the band does not switch tools at once; the switch happens on the
    // release.
    e.Press(boxes, Editing::Px(50, 50), ToolButton::Right);
    EXPECT_EQ(e.editor.ActiveTool(), ToolKind::MaterialBox);
    e.Release(boxes, Editing::Px(50, 50), ToolButton::Right);
    EXPECT_EQ(e.editor.ActiveTool(), ToolKind::Select);
    EXPECT_FALSE(e.editor.DrawingShape);

    // With Lock down the right button only selects.
    e.model.SetLocked(true);
    e.Press(select, Editing::Px(0, 0), ToolButton::Right);
    EXPECT_EQ(e.editor.ActiveTool(), ToolKind::Select);
    // With the Lock on, the status panel shows why the tool did not change.
    EXPECT_EQ(e.editor.Panel().MatLab, "Pre-processor is locked");
}

TEST(DrawingEditor, RubberBandFromRightToLeftShowsPositiveWidth) {
    Editing e;
    BoxTool boxes(e.editor, e.viewport, ToolKind::MaterialBox);
    // The band starts at x 200 and moves left to x 100.
    e.Press(boxes, Editing::Px(200, 0));
    boxes.Move({Editing::Px(100, 50)});
    const LengthFields& f = e.editor.Lengths();
    // Dx stays positive (100 units, 0.1), while X1 and X2 keep the press and cursor positions in
    // that order rather than being sorted.
    EXPECT_FLOAT_EQ(f.Dx, 0.1f);
    EXPECT_FLOAT_EQ(f.X1, 0.2f);
    EXPECT_FLOAT_EQ(f.X2, 0.1f);
    EXPECT_FLOAT_EQ(f.Dy, 0.05f);
}

TEST(DrawingEditor, NewObjectsGetTheirDefaults) {
    Editing e;
    // A new boundary condition box takes its type from the active row, so this box should get type
    // 3.
    e.editor.ActiveBCRow = 3;
    auto* bc = static_cast<TBCObj*>(e.editor.CreateRectangle(ToolKind::BCBox, {0, 0}, {100, 100}));
    ASSERT_NE(bc, nullptr);
    EXPECT_EQ(bc->BCType, 3);
    EXPECT_EQ(bc->Sides, (std::array<std::uint8_t, 6>{1, 1, 1, 1, 1, 1}));
    // With no material boxes in the drawing, the hidden axis spans 0..100.
    EXPECT_EQ((std::array{bc->Z1, bc->Z2}), (std::array{0, 100}));
    const auto& labels = e.model.Document().Content().Layers[3].Objects;
    // The new box adds labels to layer 3, and the last of them carries the type number as text.
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(static_cast<TLabelObj&>(*labels[1]).Text, "3");

    // No current material: the box is still made, but with an empty name, a heat source of 1 and a
    // status error.
    e.editor.CurrentMaterial = -1;
    std::string error;
    struct ErrorListener : DrawingEditorListener {
        std::string* error;
        void OnStatusError(const std::string& text) override { *error = text; }
    } errors;
    errors.error = &error;
    e.editor.SetListener(&errors);
    auto* box = static_cast<TPipeObj*>(e.editor.CreateRectangle(ToolKind::MaterialBox, {0, 0}, {10, 10}));
    EXPECT_EQ(error, "Did not find material! (Code 2)");
    EXPECT_TRUE(box->Name.Raw().empty());
    EXPECT_FLOAT_EQ(box->HeatSource, 1.0f);

    // In the XZ view, the screen point (30, 40) sets x 30 and z 40. The hidden y takes 100, and
    // the reference mark in the settings is stored in the same way.
    e.model.Settings().View = DrawingView::XZ;
    auto* reference = static_cast<TRefObj*>(e.editor.CreatePoint(ToolKind::ReferencePoint, {30, 40}));
    EXPECT_EQ(reference->PointY, 100);
    const PreprocSettings& s = e.model.Settings();
    EXPECT_EQ((std::array{s.RefMarkX, s.RefMarkY, s.RefMarkZ}), (std::array{30, 100, 40}));
}

// Boxes drawn after a view switch used to get 0..100 along the axis not shown, beside the
// material boxes that the switch had centred there: each added mesh lines, and a
// boundary-condition box covered only part of the faces it was drawn over.
TEST(DrawingEditor, NewBoxesReachThroughTheMaterialBoxesAlongTheAxisNotShown) {
    Editing e;
    e.draw.Material("EMPTY BOX (FENTO)");
    e.draw.Material("HEAT SOURCE (FENTO)");
    // The first box of a drawing has nothing to follow.
    auto* first = static_cast<TPipeObj*>(e.editor.CreateRectangle(ToolKind::MaterialBox, {0, 0}, {100, 100}));
    EXPECT_EQ((std::array{first->Z1, first->Z2}), (std::array{0, 100}));
    // The Wood box spans z -30..170, which later boxes drawn in the (x, y) view follow along the
    // hidden axis.
    e.draw.Box({100, 200, 0, 300, -30, 170}, "Wood");

    struct Case {
        ToolKind tool;
        const char* material;
    };
    // Draws the same rectangle with every box tool and material, and checks that each result spans
    // the expected range on the hidden axis: z when hiddenZ is set, otherwise y.
    const auto drawEach = [&](std::array<std::int32_t, 2> expected, bool hiddenZ) {
        for (const Case& c : {Case{ToolKind::MaterialBox, "Brick"}, Case{ToolKind::MaterialBox, "EMPTY BOX (FENTO)"},
                              Case{ToolKind::MaterialBox, "HEAT SOURCE (FENTO)"}, Case{ToolKind::BCBox, ""},
                              Case{ToolKind::CutOut, ""}}) {
            e.editor.CurrentMaterial = e.model.Materials().IndexOfText(c.material);
            TLineObj* made = e.editor.CreateRectangle(c.tool, {200, 0}, {300, 100});
            ASSERT_NE(made, nullptr);
            const auto hidden = [&](const auto& box) {
                return hiddenZ ? std::array{box.Z1, box.Z2} : std::array{box.Y1, box.Y2};
            };
            // Boundary condition boxes and cut-outs are different types from material boxes, so
            // the class decides which cast reads the hidden range.
            const std::array<std::int32_t, 2> got =
                made->Class() == ObjectClass::Pipe ? hidden(static_cast<TPipeObj&>(*made))
                : made->Class() == ObjectClass::BoundaryCondition ? hidden(static_cast<TBCObj&>(*made))
                                                                  : hidden(static_cast<TCutOutObj&>(*made));
            EXPECT_EQ(got, expected) << c.material << " " << static_cast<int>(c.tool);
        }
    };
    // (x,y): z spans -30..170 over the material boxes; an expansion point lies in its middle.
    drawEach({-30, 170}, true);
    // The expansion point sits in the middle of the hidden span: (-30 + 170) / 2 = 70.
    EXPECT_EQ(static_cast<TexpObj*>(e.editor.CreatePoint(ToolKind::ExpansionPoint, {50, 50}))->PointZ, 70);

    // Switched to (x,z), y is hidden: the material boxes were drawn over y 0..300.
    SwitchView(e.model);
    drawEach({0, 300}, false);
    // After the switch, y is hidden and spans 0..300, so the point takes y 150.
    EXPECT_EQ(static_cast<TexpObj*>(e.editor.CreatePoint(ToolKind::ExpansionPoint, {50, 50}))->PointY, 150);
}

TEST(DrawingEditor, PasteCopiesTheSelectedBoxesToTheRoundedCursor) {
    Editing e;
    e.draw.Box({3, 100, 7, 50, 0, 100}, "Brick");
    e.draw.Box({100, 200, 7, 50, 10, 90}, "Wood");
    e.draw.BC({200, 220, 0, 50, 0, 100}, 2);
    auto boxes = e.Boxes();
    // Only the two material boxes are selected, so the boundary condition box is not copied.
    e.model.Document().Select(*boxes[0]);
    e.model.Document().Select(*boxes[1]);

    // With false, nothing is pasted and there are still two boxes.
    e.editor.Paste(false, {1000, 1000});
    EXPECT_EQ(e.Boxes().size(), 2u);

    e.editor.Paste(true, {1000, 2000});
    boxes = e.Boxes();
    ASSERT_EQ(boxes.size(), 4u);
    // The group's corner (3, 7) rounds to (0, 10): the copies are shifted by (1000, 1990).
    EXPECT_EQ(Editing::Corners(*boxes[2]), (std::array<std::int32_t, 4>{1003, 1997, 1100, 2040}));
    EXPECT_EQ(Editing::Corners(*boxes[3]), (std::array<std::int32_t, 4>{1100, 1997, 1200, 2040}));
    EXPECT_EQ(boxes[3]->Name.Text(), "Wood");
    // The copy keeps the hidden-axis range of the Wood box it came from, 10..90.
    EXPECT_EQ((std::array{boxes[3]->Z1, boxes[3]->Z2}), (std::array{10, 90}));
    // The copies replace the selection, in the same order as the originals.
    EXPECT_EQ(e.model.Document().Selection(), (std::vector<TcdObject*>{boxes[2], boxes[3]}));
    // One undo removes both copies.
    e.editor.UndoRedo(false);
    EXPECT_EQ(e.Boxes().size(), 2u);
}

TEST(DrawingEditor, LengthPanelSetsTheWidthOfEveryMarkedBoxAfterAsking) {
    Editing e;
    for (int i = 0; i < 3; ++i) e.draw.Box({i * 1000, i * 1000 + 100, 0, 100, 0, 100}, "Brick");
    for (TPipeObj* box : e.Boxes()) e.model.Document().Select(*box);
    e.editor.ShowSelectionLengths();
    // The first question is answered Cancel and the second Yes, so only the second entry changes
    // the widths.
    e.diagnostics.ScriptedAnswers = {platform::ButtonCancel, platform::ButtonYes};
    e.editor.Lengths().Dx = 0.5f;
    e.editor.LengthFieldEntered(LengthField::Dx);
    EXPECT_EQ(e.diagnostics.Boxes.back().Text, "Apply same width to all 3 marked objects?");
    EXPECT_EQ(e.Boxes()[0]->EndX, 100);
    e.editor.Lengths().Dx = 0.5f;
    e.editor.LengthFieldEntered(LengthField::Dx);
    // 0.5 m is 500 drawing units, and each box keeps its left edge: the third box stays at x 2000.
    for (TPipeObj* box : e.Boxes()) EXPECT_EQ(box->EndX - box->X, 500);
    EXPECT_EQ(e.Boxes()[2]->X, 2000);
}

TEST(DrawingEditor, LengthPanelRefusesBadAndOverflowingValues) {
    struct Case {
        LengthFields fields;
        LengthField entered;
        const char* message;
    };
    const Case cases[] = {
        {{5, 5, 1, 0, 1, 1}, LengthField::X1, "x2 has to be greater than x1"},
        {{0, 1, 1, 0, 1, 0}, LengthField::X1, "dy has to be greater than zero."},
        {{0, 1, 1, 0, 1, 0}, LengthField::Dy, "dy has to be greater than zero."},
        {{0, 1, 0, 0, 1, 1}, LengthField::Dx, "dx has to be greater than zero."},
        {{0, 1e7f, 1e7f, 0, 1, 1}, LengthField::X2, "The value is too large for the drawing."},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case keeps earlier message boxes out of the check on the last
        // message.
        Editing e;
        e.draw.Box({0, 100, 0, 100, 0, 100}, "Brick");
        e.model.Document().Select(*e.Boxes()[0]);
        e.editor.Lengths() = c.fields;
        e.editor.LengthFieldEntered(c.entered);
        ASSERT_FALSE(e.diagnostics.Boxes.empty()) << c.message;
        EXPECT_EQ(e.diagnostics.Boxes.back().Text, c.message);
        // A refused entry leaves the box unchanged.
        EXPECT_EQ(Editing::Corners(*e.Boxes()[0]), (std::array<std::int32_t, 4>{0, 0, 100, 100}));
    }
}

TEST(DrawingEditor, SelectAllOfSameKindNeedsOneMaterial) {
    Editing e;
    e.draw.Box({0, 100, 0, 100, 0, 100}, "Brick");
    e.draw.Box({100, 200, 0, 100, 0, 100}, "Wood");
    e.draw.Box({200, 300, 0, 100, 0, 100}, "Brick");
    auto boxes = e.Boxes();
    DrawingDocument& document = e.model.Document();
    document.Select(*boxes[0]);
    document.Select(*boxes[1]);
    // The selection holds two materials, so the editor reports one message and leaves the
    // selection as it was.
    e.editor.SelectAllOfSameKind();
    EXPECT_EQ(e.Messages().size(), 1u);
    EXPECT_EQ(document.Selection().size(), 2u);
    document.Unselect(*boxes[1]);
    e.editor.SelectAllOfSameKind();
    // With only Brick selected, every Brick box is selected, in drawing order.
    EXPECT_EQ(document.Selection(), (std::vector<TcdObject*>{boxes[0], boxes[2]}));
}

TEST(DrawingEditor, EditsThatTouchTheModelUpdateItWhicheverObjectCameFirst) {
    // A temperature line selected before a box: a move and a delete both update the model.
    for (const bool del : {false, true}) {
        Editing e;
        e.draw.Box({0, 100, 0, 100, 0, 100}, "Brick");
        e.draw.Box({200, 300, 0, 100, 0, 100}, "Brick");
        TTempLineObj* line = e.editor.CreateTempLine({0, 200}, {100, 200});
        e.editor.UpdateCommand();
        DrawingDocument& document = e.model.Document();
        document.ClearSelection();
        document.Select(*line);
        document.Select(*e.Boxes()[1]);
        const auto updates = e.listener.updates.size();
        if (del) e.editor.Delete();
        else e.editor.MoveEnded({0, 0}, {10, 0});
        EXPECT_EQ(e.listener.updates.size(), updates + 1) << del;
        EXPECT_TRUE(e.listener.updates.back().TextWritten) << del;
    }
    // Deleting only the cut-out box ends the cut-out without an update.
    Editing e;
    e.draw.Box({0, 100, 0, 100, 0, 100}, "Brick");
    e.draw.CutOut({0, 50, 0, 50, 0, 50});
    // Layer 5 holds the cut-out. Deleting it lowers CutOutMode from 2 to 1, and the listener gets
    // no update.
    e.state.Display.CutOutMode = 2;
    const auto updates = e.listener.updates.size();
    e.model.Document().Select(*e.model.Document().Content().Layers[5].Objects[0]);
    e.editor.Delete();
    EXPECT_EQ(e.state.Display.CutOutMode, 1);
    EXPECT_EQ(e.listener.updates.size(), updates);
}

TEST(DrawingEditor, EditsAreRefusedWhileACalculationRuns) {
    Editing e;
    e.draw.Box({0, 100, 0, 100, 0, 100}, "Brick");
    DrawingDocument& document = e.model.Document();
    // An undo step is recorded so that UndoRedo has something to refuse.
    document.RecordUndo(UndoKind::Other);
    document.Select(*e.Boxes()[0]);
    e.state.Flags.CalculationRunning = 1;
    e.editor.Paste(true, {500, 500});
    e.editor.Delete();
    e.editor.UndoRedo(false);
    e.editor.ApplyMaterialToSelection(e.model.Materials().IndexOfText("Wood"));
    EXPECT_EQ(e.Boxes().size(), 1u);
    EXPECT_EQ(e.Boxes()[0]->Name.Text(), "Brick");
    // Each of the four refused edits shows its own message box, and nothing in the drawing
    // changes.
    EXPECT_EQ(e.diagnostics.Boxes.size(), 4u);
    EXPECT_EQ(e.diagnostics.Boxes[0].Text, "Pre-processor is disabled during simulation...");
}

TEST(DrawingEditor, ShiftClickAddsAndRemovesAndTheBandSelectsWhatItHolds) {
    Editing e;
    e.draw.Box({0, 100, 0, 100, 0, 100}, "Brick");
    e.draw.Box({200, 300, 0, 100, 0, 100}, "Brick");
    e.draw.Box({400, 500, 0, 100, 0, 100}, "Wood");
    auto boxes = e.Boxes();
    e.editor.ActivateTool(ToolKind::Select);
    SelectTool select(e.editor, e.viewport, e.options);
    DrawingDocument& document = e.model.Document();
    e.Press(select, Editing::Px(0, 50));
    // Pixel (400, 350) is drawing (0, 50), the left edge of the first box, so this plain click
    // selects that box alone.
    e.Release(select, Editing::Px(0, 50));
    e.Press(select, Editing::Px(200, 50), ToolButton::Left, true);
    e.Release(select, Editing::Px(200, 50));
    EXPECT_EQ(document.Selection(), (std::vector<TcdObject*>{boxes[0], boxes[1]}));
    e.Press(select, Editing::Px(0, 50), ToolButton::Left, true);
    e.Release(select, Editing::Px(0, 50));
    EXPECT_EQ(document.Selection(), (std::vector<TcdObject*>{boxes[1]}));

    // The band from x 150 to 550 holds the second and third boxes whole but misses the first box
    // (0..100), which leaves the selection.
    e.Drag(select, Editing::Px(150, -50), Editing::Px(550, 150));
    EXPECT_EQ(document.Selection(), (std::vector<TcdObject*>{boxes[1], boxes[2]}));
}

TEST(DrawingEditor, OtherWindowsChangeTheSelectionAndTheStatusTexts) {
    Editing e;
    e.draw.Box({0, 100, 0, 100, 0, 100}, "Brick");
    e.draw.Box({100, 200, 0, 100, 0, 100}, "Wood");
    // A boundary condition strip under both boxes is selected with them, but it has no material.
    TBCObj* bc = static_cast<TBCObj*>(e.editor.CreateRectangle(ToolKind::BCBox, {0, -20}, {200, 0}));
    DrawingDocument& document = e.model.Document();
    for (TcdObject* object : std::vector<TcdObject*>{e.Boxes()[0], e.Boxes()[1], bc}) document.Select(*object);
    const int wood = e.model.Materials().IndexOfText("Wood");

    e.diagnostics.ScriptedAnswers = {platform::ButtonCancel};
    e.editor.ApplyMaterialToSelection(wood);
    // Only the two material boxes are counted in the question. The Cancel answer leaves them
    // Brick, and the second call changes them to Wood.
    EXPECT_EQ(e.diagnostics.Boxes.back().Text,
              "Apply same material \"Wood\" for all 2 marked (currently different) materials?");
    EXPECT_EQ(e.Boxes()[0]->Name.Text(), "Brick");
    e.editor.ApplyMaterialToSelection(wood);
    EXPECT_EQ(e.Boxes()[0]->Name.Text(), "Wood");
    EXPECT_EQ(e.Boxes()[0]->MaterialIndex, wood);
    EXPECT_EQ(e.editor.Panel().MatLab, "Wood");
    // The panel shows the Wood values the fixture gave: conductivity 0.13 and capacity 0.7.
    EXPECT_EQ(e.editor.Panel().MyLambX, "TC=0.13");
    EXPECT_EQ(e.editor.Panel().MyCap, "C=0.7E6");

    TBCTypeDef& type = e.state.Problem.BCTypeDefs[2];
    type.KindLetter = 'B', type.Value = 20, type.SurfaceResistance = 0.13f;
    e.editor.SetSelectionBCType(2);
    EXPECT_EQ(bc->BCType, 2);
    const auto& labels = e.model.Document().Content().Layers[3].Objects;
    EXPECT_EQ(static_cast<TLabelObj&>(*labels.back()).Text, "2");
    // The status line is built from the kind letter, value and surface resistance of type
    // definition 2.
    EXPECT_EQ(e.editor.Panel().MatLab, " Boundary condition type n=2      T=20 °C      R=0.13 m²·K/W");

    // With nothing selected only the status text follows.
    document.ClearSelection();
    e.editor.SetSelectionBCType(1);
    EXPECT_EQ(bc->BCType, 2);
    EXPECT_EQ(e.editor.Panel().MatLab.substr(0, 28), " Boundary condition type n=1");
}

TEST(DrawingEditor, NewTemperatureLinesAreNumberedPastTheLargestNumberInUse) {
    Editing e;
    e.editor.CreateTempLine({0, 100}, {200, 100});
    TTempLineObj* second = e.editor.CreateTempLine({0, 200}, {200, 200});
    // The second line takes the next number after 1.
    EXPECT_EQ(second->LineNumber, 2);
    const auto labels = [&] {
        std::vector<std::string> texts;
        e.model.Document().Content().ForEachObject([&](TcdObject& object) {
            if (object.CreatorId == Creator::cdLabelsTempLine) texts.push_back(static_cast<TLabelObj&>(object).Text);
        });
        return texts;
    };
    EXPECT_EQ(labels(), (std::vector<std::string>{"T1", "T2"}));
    // With line 1 and its label gone, the next line is 3, not a second 2.
    DrawingDocument& document = e.model.Document();
    document.ClearSelection();
    document.Content().ForEachObject([&](TcdObject& object) {
        if ((object.Class() == ObjectClass::TempLine && static_cast<TTempLineObj&>(object).LineNumber == 1) ||
            (object.CreatorId == Creator::cdLabelsTempLine && static_cast<TLabelObj&>(object).Text == "T1"))
            document.Select(object);
    });
    e.editor.Delete();
    // The numbers in use are now only 2, so the new line gets 3 and does not repeat 2.
    EXPECT_EQ(e.editor.CreateTempLine({0, 300}, {200, 300})->LineNumber, 3);
    EXPECT_EQ(labels(), (std::vector<std::string>{"T2", "T3"}));
}
