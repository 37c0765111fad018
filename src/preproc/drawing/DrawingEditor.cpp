/*
 * Turns mouse, click and tool events from the drawing window into document edits, panel text and
 * listener calls. The active tool in tool_ decides what a mouse release does. A rectangle goes
 * through ShapeStarted, ShapeMoved, which shows live lengths, ShapeEnded and then CreateRectangle,
 * which records one undo step before adding its objects. The flags DrawingShape, UpdatePending and
 * ToolSwitchPending carry state from a press or shape event to MouseUp, where pending geometry
 * updates and tool switches run. Model edits clear ProjectSaved and mark the geometry out of date.
 * Edits are refused while a calculation runs, and the model tools are refused while the model is
 * locked.
 */
#include "preproc/drawing/DrawingEditor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "preproc/drawing/DisplayUnits.h"
#include "preproc/drawing/Generators.h"
#include "preproc/model/ModelExport.h"
#include "preproc/model/TempLineTransfer.h"
#include "preproc/drawing/ViewSwitch.h"

namespace fento {

// True only for layers 2, 4 and 5. MoveStep and MoveEnded test their own layer sets instead.
bool IsModelLayer(int layer) { return layer == 2 || layer == 4 || layer == 5; }

namespace {

// Sets both hidden-axis ranges to 0..100; SpanHiddenAxis may then overwrite the pair for the axis
// the view hides.
void SetBoxDefaults(auto& box) { box.Y1 = 0, box.Y2 = 100, box.Z1 = 0, box.Z2 = 100; }

// The extent of the material boxes (ordinary boxes, empty boxes and heat sources) along the
// axis the view does not show: their smallest and largest stored value; nothing without one.
using HiddenExtent = std::optional<std::pair<std::int32_t, std::int32_t>>;
HiddenExtent HiddenMaterialExtent(const DrawingContent& content, DrawingView view) {
    const bool hiddenZ = view == DrawingView::XY;
    HiddenExtent extent;
    content.ForEachObject([&](TcdObject& object) {
        if (object.Class() != ObjectClass::Pipe) return;
        const auto& material = static_cast<const TPipeObj&>(object);
        // In the XY view the hidden axis is Z; in any other view it is Y.
        const std::int32_t a = hiddenZ ? material.Z1 : material.Y1, b = hiddenZ ? material.Z2 : material.Y2;
        // The stored ends may come in either order, e.g. Z1=80, Z2=20 gives 20..80.
        const std::int32_t low = std::min(a, b), high = std::max(a, b);
        // Takes the union over all boxes, e.g. 20..80 and 50..120 give 20..120.
        extent = extent ? std::pair{std::min(extent->first, low), std::max(extent->second, high)}
                        : std::pair{low, high};
    });
    return extent;
}

// A new box of any kind reaches through the material boxes along the axis the view does not
// show. Fixed defaults there lie beside the model once a view switch has centred that axis: a
// material box there adds mesh lines, a boundary-condition box covers only part of the faces
// it was drawn over and a cut-out box leaves nothing to see, all without a word. The first box
// of a drawing keeps the defaults.
void SpanHiddenAxis(auto& box, const HiddenExtent& extent, DrawingView view) {
    // With no material box yet, the defaults set before this call stay.
    if (!extent) return;
    const bool hiddenZ = view == DrawingView::XY;
    (hiddenZ ? box.Z1 : box.Y1) = extent->first;
    (hiddenZ ? box.Z2 : box.Y2) = extent->second;
}

// The number of a temperature line's label "T<n>"; 0 for any other text.
std::int32_t TempLineLabelNumber(const std::string& text) {
    // E.g. "T12" gives 12. "T", "T0", "T-3", "T+3", "T12a", "X5" and values beyond int32 all give
    // 0, since from_chars must consume every character without error and the number must be
    // positive.
    if (text.size() < 2 || text[0] != 'T') return 0;
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() && number > 0 ? number : 0;
}

}  // namespace

DrawingEditor::DrawingEditor(PreprocModel& model, State& state, platform::Diagnostics& diagnostics)
    : model_(model), state_(state), diagnostics_(diagnostics) {}

void DrawingEditor::Changed() {
    if (listener_) listener_->OnDrawingChanged();
}

void DrawingEditor::SetMatLab(std::string text) {
    // Any new panel text also clears the material values and hides them.
    panel_.MatLab = std::move(text);
    panel_.MyLambX.clear();
    panel_.MyCap.clear();
    panel_.ValuesShown = false;
    if (listener_) listener_->OnPanelChanged();
}

bool DrawingEditor::RefusedDuringRun() {
    // When a run is going on, tells the person and returns true, so the caller stops.
    if (!state_.Flags.CalculationRunning) return false;
    diagnostics_.Notify(platform::MessageKind::Information, "Pre-processor is disabled during simulation...");
    return true;
}

// ---- Tools ------------------------------------------------------------------------------

void DrawingEditor::ActivateTool(ToolKind tool) {
    // Only these three tools are refused when locked; a refused tool leaves tool_ unchanged and
    // sends no listener call.
    const bool edits = tool == ToolKind::MaterialBox || tool == ToolKind::BCBox ||
                       tool == ToolKind::ExpansionPoint;
    if (edits && model_.Locked()) return;
    tool_ = tool;
    switch (tool) {
    case ToolKind::MaterialBox:
        SetMatLab("Draw material rectangle");
        ClearLengthPanel();
        break;
    case ToolKind::Select:
    case ToolKind::MultiSelect: SetMatLab("Select object"); break;
    case ToolKind::CutOut: SetMatLab("Draw cut-out box"); break;
    case ToolKind::ReferencePoint: SetMatLab("Draw reference point"); break;
    case ToolKind::ExpansionPoint: SetMatLab("Expansion point"); break;
    case ToolKind::BCBox:
        // Activating the BC tool alone already marks the project as unsaved.
        state_.Flags.ProjectSaved = 0;
        ShowBCPanel(ActiveBCRow);
        break;
    default: break;
    }
    // The listener hears of every accepted tool, including those that set no panel text.
    if (listener_) listener_->OnToolChanged(tool);
}

void DrawingEditor::ClearLengthPanel() {
    // Does nothing unless a "dx=" text is shown.
    if (DxText.empty()) return;
    ClearShapeLengths();
}

void DrawingEditor::ClearShapeLengths() {
    DxText.clear();
    DyText.clear();
    lengths_.Clear();
}

// ---- Mouse ------------------------------------------------------------------------------

bool DrawingEditor::MouseDown(MouseButtonKind button, bool shift, TcdObject* hitSelected) {
    // Each press resets the panel text and both pending flags.
    SetMatLab(model_.Locked() ? "Pre-processor is locked" : "");
    UpdatePending = false;
    ToolSwitchPending = false;
    // Right button: in Select it switches to MaterialBox unless locked; while a shape is being
    // dragged the switch is deferred to MouseUp; otherwise it switches to Select.
    if (button == MouseButtonKind::Right) {
        if (tool_ == ToolKind::Select) {
            if (!model_.Locked()) ActivateTool(ToolKind::MaterialBox);
        } else if (DrawingShape) {
            ToolSwitchPending = true;
        } else {
            ActivateTool(ToolKind::Select);
        }
        return true;
    }
    // Shift and left on a selected object unselects it. This is the only path that returns false.
    if (button == MouseButtonKind::Left && shift && hitSelected) {
        model_.Document().Unselect(*hitSelected);
        Changed();
        return false;
    }
    return true;
}

void DrawingEditor::MouseUp() {
    if (tool_ == ToolKind::MaterialBox || tool_ == ToolKind::BCBox || tool_ == ToolKind::ExpansionPoint) {
        if (!DrawingShape) {
            // UpdatePending is set by ShapeEnded or CreatePoint and is consumed here, so each
            // finished shape or point triggers at most one AutoUpdate.
            if (UpdatePending) AutoUpdate();
            UpdatePending = false;
        } else if (ToolSwitchPending) {
            // The rectangle being dragged is dropped: its live lengths go with it, or "dx=" and
            // "dy=" would stand for it over every later selection.
            DrawingShape = false;
            ClearShapeLengths();
            ActivateTool(ToolKind::Select);
        }
    }
    // Every release with the cut-out tool synchronises the axis and refreshes the cut-out bounds.
    if (tool_ == ToolKind::CutOut) RefreshCutOut(true);
    // The expansion-point tool works once. It runs after the update above, so the update happens
    // before the switch to Select.
    if (tool_ == ToolKind::ExpansionPoint) ActivateTool(ToolKind::Select);
}

// ---- Rubber band ------------------------------------------------------------------------

void DrawingEditor::ShapeStarted(DrawingPoint at) {
    DrawingShape = true;
    lengths_.ObjectShown = false;
    const PreprocSettings& s = model_.Settings();
    // The start point is kept in display units, for the live lengths that ShapeMoved computes.
    lengths_.X1 = static_cast<float>(ShownX(s, at.X));
    lengths_.Y1 = static_cast<float>(ShownVertical(s, VerticalReference(s), at.Y));
}

void DrawingEditor::ShapeMoved(std::int32_t dx, std::int32_t dy) {
    const PreprocSettings& s = model_.Settings();
    // dx and dy arrive in drawing units and are converted. The shown lengths are absolute, while
    // the end point keeps the sign, e.g. X1=2 and shownDx=-0.5 give Dx=0.5 and X2=1.5.
    const double shownDx = ShownLength(s, dx), shownDy = ShownLength(s, dy);
    DxText = "dx=" + ShownText(std::fabs(shownDx));
    // Outside the XY view the vertical axis is labelled as z.
    DyText = (s.View == DrawingView::XY ? "dy=" : "dz=") + ShownText(std::fabs(shownDy));
    lengths_.Dx = static_cast<float>(std::fabs(shownDx));
    lengths_.X2 = static_cast<float>(lengths_.X1 + shownDx);
    lengths_.Dy = static_cast<float>(std::fabs(shownDy));
    // The vertical offset is subtracted, unlike the horizontal one.
    lengths_.Y2 = static_cast<float>(lengths_.Y1 - shownDy);
    if (listener_) listener_->OnPanelChanged();
}

void DrawingEditor::ShapeEnded() {
    // Also after a click without a drag, which set the start point's x1 and y1 but no "dx=".
    ClearShapeLengths();
    DrawingShape = false;
    // Asks MouseUp to run the geometry update for the finished shape.
    UpdatePending = true;
    if (listener_) listener_->OnPanelChanged();
}

void DrawingEditor::CutOutShapeEnded() {
    ClearLengthPanel();
    if (listener_) listener_->OnPanelChanged();
}

// ---- New objects ------------------------------------------------------------------------

void DrawingEditor::MaterialBoxMade(TPipeObj& box) {
    // Defaults are set first, so a box whose material lookup fails below still has them, but it
    // gets no name or material index.
    SetNewMaterialBoxDefaults(box);
    state_.Flags.ProjectSaved = 0;
    model_.SetGeometryUpToDate(false);
    const MaterialList& materials = model_.Materials();
    if (CurrentMaterial < 0 || CurrentMaterial >= materials.Count()) {
        if (listener_) listener_->OnStatusError("Did not find material! (Code 2)");
        return;
    }
    box.Name = materials[CurrentMaterial].Name;
    box.MaterialIndex = CurrentMaterial;
}

void DrawingEditor::BCBoxMade(TBCObj& box, TLabelObj& label) {
    SetBoxDefaults(box);
    // A row of 0 or less falls back to type 1 for the box, while the label below shows the row as
    // it is.
    box.BCType = ActiveBCRow > 0 ? ActiveBCRow : 1;
    // Every side starts switched on.
    box.Sides.fill(1);
    state_.Flags.ProjectSaved = 0;
    model_.SetGeometryUpToDate(false);
    label.Text = std::to_string(ActiveBCRow);
    label.Frame = EstimatedLabelFrame(label.Text);
    // The label sits on the box's first corner and follows it.
    label.FirstAttachment = box.Ref();
    label.Flags |= FlagFirstPointSlave;
    label.X = box.X, label.Y = box.Y;
}

TLineObj* DrawingEditor::CreateRectangle(ToolKind kind, DrawingPoint a, DrawingPoint b) {
    if (state_.Flags.CalculationRunning) return nullptr;
    if ((kind == ToolKind::MaterialBox || kind == ToolKind::BCBox) && model_.Locked()) return nullptr;
    DrawingDocument& document = model_.Document();
    const DrawingView view = model_.Settings().View;
    // The extent is measured before the new box is added, so a box never spans itself, and the
    // first box of a drawing keeps the defaults.
    const HiddenExtent hidden = HiddenMaterialExtent(document.Content(), view);
    // A single undo step covers the box and, for a BC box, its label.
    document.RecordUndo(UndoKind::Create);
    const auto place = [&](TLineObj& line) {
        line.X = a.X, line.Y = a.Y, line.EndX = b.X, line.EndY = b.Y;
    };
    TLineObj* made = nullptr;
    switch (kind) {
    case ToolKind::MaterialBox: {
        auto& box = document.AddNew<TPipeObj>(Creator::cdLines1);
        place(box);
        MaterialBoxMade(box);
        // Runs after MaterialBoxMade, so the span overrides whatever defaults it set on the hidden
        // axis.
        SpanHiddenAxis(box, hidden, view);
        made = &box;
        break;
    }
    case ToolKind::BCBox: {
        auto& box = document.AddNew<TBCObj>(Creator::cdLinesBC);
        place(box);
        // The label is created before BCBoxMade runs, which then attaches it to the box's first
        // corner.
        BCBoxMade(box, document.AddNew<TLabelObj>(Creator::cdLabelsBC1));
        SpanHiddenAxis(box, hidden, view);
        made = &box;
        break;
    }
    case ToolKind::CutOut: {
        auto& box = document.AddNew<TCutOutObj>(Creator::cdLinesCutOut);
        place(box);
        SetBoxDefaults(box);
        SpanHiddenAxis(box, hidden, view);
        state_.Flags.ProjectSaved = 0;
        made = &box;
        break;
    }
    default: return nullptr;
    }
    // The new box shows as soon as the mouse is released, whatever the geometry update does.
    Changed();
    return made;
}

TLabelObj* DrawingEditor::CreatePoint(ToolKind kind, DrawingPoint at) {
    if (state_.Flags.CalculationRunning) return nullptr;
    if (kind == ToolKind::ExpansionPoint && model_.Locked()) return nullptr;
    DrawingDocument& document = model_.Document();
    PreprocSettings& s = model_.Settings();
    const bool xy = s.View == DrawingView::XY;
    state_.Flags.ProjectSaved = 0;
    if (kind == ToolKind::ReferencePoint) {
        document.RecordUndo(UndoKind::Create);
        auto& point = document.AddNew<TRefObj>(Creator::reflabel);
        point.X = at.X, point.Y = at.Y;
        point.Text = "X";
        point.Frame = EstimatedLabelFrame(point.Text);
        // The drawn vertical coordinate is Y in the XY view and Z otherwise; the axis not shown is
        // set to 100, in the settings and on the point.
        s.RefMarkX = at.X;
        (xy ? s.RefMarkY : s.RefMarkZ) = at.Y;
        (xy ? s.RefMarkZ : s.RefMarkY) = 100;
        (xy ? point.PointZ : point.PointY) = 100;
        Changed();
        return &point;
    }
    if (kind != ToolKind::ExpansionPoint) return nullptr;
    document.RecordUndo(UndoKind::Create);
    // Read before the point is added. The midpoint is summed in 64 bits, so two large ends cannot
    // overflow, e.g. 20..120 gives 70.
    const HiddenExtent hidden = HiddenMaterialExtent(document.Content(), s.View);
    auto& point = document.AddNew<TexpObj>(Creator::expLabel);
    point.X = at.X, point.Y = at.Y;
    // The point lies in the middle of the material boxes along the axis not shown, as a box
    // drawn now reaches through them there; its drawn coordinate is stored at the next
    // synchronisation.
    if (hidden)
        (xy ? point.PointZ : point.PointY) =
            static_cast<std::int32_t>((static_cast<std::int64_t>(hidden->first) + hidden->second) / 2);
    point.Text = "X";
    point.Frame = EstimatedLabelFrame(point.Text);
    // MouseUp then runs AutoUpdate and, because the tool works once, returns to Select.
    UpdatePending = true;
    model_.SetGeometryUpToDate(false);
    Changed();
    return &point;
}

TTempLineObj* DrawingEditor::CreateTempLine(DrawingPoint a, DrawingPoint b) {
    if (state_.Flags.CalculationRunning) return nullptr;
    DrawingDocument& document = model_.Document();
    document.RecordUndo(UndoKind::Create);
    state_.Flags.ProjectSaved = 0;
    // A new line and its label are numbered past the largest number in use, so that a number
    // stays unique after lines have been deleted.
    std::int32_t lastLine = 0, lastLabel = 0;
    document.Content().ForEachObject([&](TcdObject& object) {
        if (object.Class() == ObjectClass::TempLine)
            lastLine = std::max(lastLine, static_cast<TTempLineObj&>(object).LineNumber);
        if (object.CreatorId == Creator::cdLabelsTempLine)
            lastLabel = std::max(lastLabel, TempLineLabelNumber(static_cast<TLabelObj&>(object).Text));
    });
    // The two end points are added before the line, which is attached to them with first-point
    // slave and second-point attached flags.
    auto& first = document.AddNew<TPointObj>(Creator::cdPoints1);
    auto& second = document.AddNew<TPointObj>(Creator::cdPoints1);
    first.X = a.X, first.Y = a.Y, second.X = b.X, second.Y = b.Y;
    auto& line = document.AddNew<TTempLineObj>(Creator::LineDependsTemp1);
    line.X = a.X, line.Y = a.Y, line.EndX = b.X, line.EndY = b.Y;
    line.FirstAttachment = first.Ref();
    line.SecondAttachment = second.Ref();
    line.Flags |= FlagFirstPointSlave | FlagSecondPointAttached;
    // At int32 max the number stays where it is instead of wrapping around.
    line.LineNumber = lastLine < std::numeric_limits<std::int32_t>::max() ? lastLine + 1 : lastLine;
    auto& label = document.AddNew<TLabelObj>(Creator::cdLabelsTempLine);
    label.Text = "T" + std::to_string(lastLabel < std::numeric_limits<std::int32_t>::max() ? lastLabel + 1 : lastLabel);
    label.Frame = EstimatedLabelFrame(label.Text);
    // The label follows the line's first point.
    label.FirstAttachment = line.Ref();
    label.Flags |= FlagFirstPointSlave;
    label.X = a.X, label.Y = a.Y;
    Changed();
    // Called after Changed, so the new line is on screen before its curve window opens.
    ChooseTempLine(line, true);
    return &line;
}

void DrawingEditor::SetPendingPicture(Picture picture, std::int32_t width, std::int32_t height) {
    // The picture is held until CreatePicture places it.
    pendingPicture_ = std::move(picture);
    pictureWidth_ = width;
    pictureHeight_ = height;
}

TPicObj* DrawingEditor::CreatePicture(DrawingPoint at) {
    // With nothing pending, no undo step is recorded.
    if (state_.Flags.CalculationRunning || pendingPicture_.Kind == Picture::Format::None) return nullptr;
    DrawingDocument& document = model_.Document();
    document.RecordUndo(UndoKind::Create);
    auto& picture = document.AddNew<TPicObj>(Creator::cdPointsPic);
    picture.X = at.X, picture.Y = at.Y;
    // The end is clamped to int32 max, e.g. at.X = max-10 and width 50 give EndX = max.
    picture.EndX = static_cast<std::int32_t>(std::min<std::int64_t>(
        static_cast<std::int64_t>(at.X) + pictureWidth_, std::numeric_limits<std::int32_t>::max()));
    picture.EndY = static_cast<std::int32_t>(std::min<std::int64_t>(
        static_cast<std::int64_t>(at.Y) + pictureHeight_, std::numeric_limits<std::int32_t>::max()));
    picture.SetPicture(std::move(pendingPicture_));
    // Reset so that a picture is placed only once.
    pendingPicture_ = {};
    state_.Flags.ProjectSaved = 0;
    ActivateTool(ToolKind::Select);
    Changed();
    return &picture;
}

// ---- Clicks and moves -------------------------------------------------------------------

void DrawingEditor::TakeReferencePoint(const TRefObj& point) {
    PreprocSettings& s = model_.Settings();
    s.RefMarkX = point.X;
    (s.View == DrawingView::XY ? s.RefMarkY : s.RefMarkZ) = point.Y;
}

void DrawingEditor::ObjectClicked(TcdObject& object, bool shift) {
    SetMatLab("");
    DrawingDocument& document = model_.Document();
    // A plain click on one member of a multi-selection removes that member from the selection.
    if (!shift && document.Selection().size() > 1 && document.IsSelected(object)) document.Unselect(object);
    switch (object.Class()) {
    case ObjectClass::Pipe: {
        auto& box = static_cast<TPipeObj&>(object);
        // A box whose material is not in the list leaves the pick list where it is.
        if (box.MaterialIndex >= 0 && box.MaterialIndex < model_.Materials().Count()) {
            CurrentMaterial = box.MaterialIndex;
            if (listener_) listener_->OnMaterialPicked(CurrentMaterial);
        }
        ShowMaterialPanel(box.Name.Raw());
        break;
    }
    case ObjectClass::TempLine: ChooseTempLine(object, false); break;
    case ObjectClass::BoundaryCondition:
        // The active BC row follows the clicked box, so the next BC box gets its type.
        ActiveBCRow = static_cast<TBCObj&>(object).BCType;
        if (listener_) listener_->OnBCBoxClicked(static_cast<TBCObj&>(object));
        ShowBCPanel(ActiveBCRow);
        break;
    default: break;
    }
    // The panel text here is chosen by creator, after the class-based handling above.
    switch (object.CreatorId) {
    case Creator::LineDependsTemp1: SetMatLab("Temperature line"); break;
    case Creator::cdPoints1: SetMatLab("Temperature line end-point"); break;
    case Creator::reflabel:
        SetMatLab("Reference point");
        TakeReferencePoint(static_cast<TRefObj&>(object));
        break;
    case Creator::expLabel: SetMatLab("Expansion point for numerical mesh"); break;
    case Creator::cdLinesCutOut: SetMatLab("Cut out box for post-processor"); break;
    default: break;
    }
    Changed();
}

void DrawingEditor::ObjectDoubleClicked(TcdObject& object) {
    DrawingDocument& document = model_.Document();
    // A double click adds the object to the selection without clearing it.
    document.Select(object);
    switch (object.Class()) {
    case ObjectClass::BoundaryCondition: state_.Flags.ProjectSaved = 0; break;
    // These objects move to the end of their layer, so they are drawn in front.
    case ObjectClass::ExpansionPoint: document.BringToFront(object); break;
    case ObjectClass::CutOut:
        document.BringToFront(object);
        RefreshCutOut(false);
        break;
    default: break;
    }
    Changed();
    // Runs after Changed, so the curve window opens over the redrawn drawing.
    if (object.Class() == ObjectClass::TempLine) ChooseTempLine(object, true);
    if (listener_) listener_->OnObjectWindowRequested(object);
}

void DrawingEditor::ChooseTempLine(const TcdObject& object, bool showWindow) {
    // Silently does nothing without a listener, for objects that are not temperature lines, or
    // when TempLinesConvertible is false.
    if (!listener_ || object.Class() != ObjectClass::TempLine || !TempLinesConvertible(model_)) return;
    listener_->OnTempLineChosen(static_cast<const TTempLineObj&>(object), showWindow);
}

bool DrawingEditor::AskStickyObjects() {
    const platform::Button answer = diagnostics_.MessageBox(
        platform::MessageKind::Confirmation,
        "To avoid unintentional movement of graphic objects, a short delay between a mouse click on an object "
        "and a possible movement may be used. Do you want this?",
        platform::ButtonYes | platform::ButtonNo, platform::ButtonYes);
    // The answer is stored in the settings; Yes is the default button.
    model_.Settings().StickyObjects = answer == platform::ButtonYes;
    return model_.Settings().StickyObjects;
}

void DrawingEditor::MoveStep() {
    // Runs during a drag only when updates on changes are on and the model is unlocked.
    if (!model_.Settings().UpdateOnChanges || model_.Locked()) return;
    const DrawingContent& content = model_.Document().Content();
    const auto& selection = model_.Document().Selection();
    const bool boxes = std::any_of(selection.begin(), selection.end(), [&](const TcdObject* object) {
        const int layer = content.LayerOf(*object);
        // Only layers 2 and 4 trigger this update; layer 5 does not.
        return layer == 2 || layer == 4;
    });
    if (boxes) RunUpdate(UpdateGeometry(model_, state_, diagnostics_, false));
}

void DrawingEditor::MoveEnded(DrawingPoint start, DrawingPoint end) {
    DrawingDocument& document = model_.Document();
    // A move of zero or with nothing selected does nothing and leaves ProjectSaved untouched.
    if (start == end || document.Selection().empty()) return;
    state_.Flags.ProjectSaved = 0;
    // Every selected object counts: a group that holds a model object changes the model,
    // whichever object was selected first.
    bool model = false, cutOut = false;
    for (TcdObject* object : document.Selection()) {
        const int layer = document.Content().LayerOf(*object);
        // Every object on layer 3 is treated as a reference point, and the last one moved sets the
        // reference mark.
        if (layer == 3) TakeReferencePoint(static_cast<TRefObj&>(*object));
        cutOut = cutOut || layer == 6;
        model = model || !(layer == 1 || layer == 3 || layer == 6 || layer == 7 || layer == 8);
    }
    // A model change takes priority: a group with layer 4 and layer 6 objects runs AutoUpdate and
    // does not refresh the cut-out.
    if (model) {
        model_.SetGeometryUpToDate(false);
        AutoUpdate();
    } else if (cutOut) {
        RefreshCutOut(true);
    }
    // The curve follows a moved temperature line, also one whose end point alone was dragged.
    if (const TcdObject* line = MovedTempLine(document)) ChooseTempLine(*line, false);
    Changed();
}

const TcdObject* DrawingEditor::MovedTempLine(const DrawingDocument& document) {
    const auto& selection = document.Selection();
    // A selected temperature line wins; otherwise the first line with an attached end among the
    // selected objects is used.
    for (const TcdObject* object : selection)
        if (object->Class() == ObjectClass::TempLine) return object;
    const TcdObject* found = nullptr;
    document.Content().ForEachObject([&](TcdObject& object) {
        // Once a line is found, later objects are skipped, so the first match in ForEachObject
        // order stays.
        if (found || object.Class() != ObjectClass::TempLine) return;
        const auto& line = static_cast<const TTempLineObj&>(object);
        for (const TcdObject* point : selection)
            if ((line.FirstPointAttached() && line.FirstAttachment == point->Ref()) ||
                (line.SecondPointAttached() && line.SecondAttachment == point->Ref()))
                found = &object;
    });
    return found;
}

void DrawingEditor::RefreshCutOut(bool synchronise) {
    // Synchronising comes before the bounds refresh, so the bounds are read from coordinates
    // brought up to date.
    if (synchronise) SynchroniseAxis(model_.Document().Content(), VerticalAxis(model_.Settings().View));
    RefreshCutOutBounds(model_, state_.Display);
    if (listener_) listener_->OnCutOutChanged(false);
}

// ---- Updates ----------------------------------------------------------------------------

void DrawingEditor::RunUpdate(GeometryUpdateResult result) {
    // Every geometry result, from any trigger, reaches the listener through this method.
    if (listener_) listener_->OnGeometryUpdated(result);
}

void DrawingEditor::AutoUpdate() { RunUpdate(AutoUpdateGeometry(model_, state_, diagnostics_)); }

void DrawingEditor::UpdateCommand() {
    // The qualified name calls the free function and not this member.
    RunUpdate(fento::UpdateCommand(model_, state_, diagnostics_));
    Changed();
}

}  // namespace fento
