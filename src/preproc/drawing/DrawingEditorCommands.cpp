// The editing commands of DrawingEditor: selection, delete, paste, undo/redo, drawing order,
// the length-input panel, the changes other windows make to the selection, and the status
// texts of the material panel.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "core/Helpers.h"
#include "preproc/drawing/DisplayUnits.h"
#include "preproc/drawing/DrawingEditor.h"
#include "preproc/drawing/Generators.h"

namespace fento {

using platform::MessageKind;

namespace {

// Shown by CopyHint, and by Paste when the selection is empty, since a paste copies the selected
// boxes.
const char* const CopyHintText =
    "To copy and paste objects do as follows. Select the objects and press \"Ctrl-V\" or \"Ins\" "
    "to copy them at the cursor position. Several objects may be selected by Shift-Click.";

// Nearest multiple of 10, ties to even.
std::int32_t RoundToTen(std::int64_t value) {
    // Divides before rounding, so under the default rounding mode 25 gives 20, 35 gives 40 and -14
    // gives -10; Paste rounds the group's corner with it.
    return static_cast<std::int32_t>(std::nearbyint(static_cast<double>(value) / 10) * 10);
}

// Adds in 64 bits and pins the sum to the int32 range, so a large paste offset stops at the edge
// instead of wrapping: 2147483600 shifted by 100 gives 2147483647.
std::int32_t Shifted(std::int32_t value, std::int64_t shift) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value + shift, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Strips leading and trailing whitespace, passing each char through unsigned char before isspace;
// an all-blank text ends up empty.
std::string Trimmed(std::string text) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
    text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
    return text;
}

// A box with zero width or zero height, whichever corner order it has.
bool Flat(const TLineObj& line) { return line.X == line.EndX || line.Y == line.EndY; }

}  // namespace

// Calls visit on each selected object of the given class and reports whether there was at least
// one.
template <class Visit>
bool DrawingEditor::ForSelected(ObjectClass kind, Visit visit) {
    bool any = false;
    // Loops over a copy of the selection, so a visit that changes the selection does not disturb
    // the iteration.
    for (TcdObject* object : std::vector<TcdObject*>(model_.Document().Selection()))
        if (object->Class() == kind) {
            visit(*object);
            any = true;
        }
    return any;
}

// ---- Selection ----------------------------------------------------------------------------

void DrawingEditor::SelectAll() {
    ActivateTool(ToolKind::Select);
    model_.Document().SelectAll();
    Changed();
}

void DrawingEditor::Unselect() {
    model_.Document().ClearSelection();
    Changed();
}

// The first selected object's class picks the rule, so at most one of the two selectKind calls can
// succeed.
void DrawingEditor::SelectAllOfSameKind() {
    DrawingDocument& document = model_.Document();
    bool accepted = false;
    // Material boxes of one material, or boundary-condition boxes of one type.
    const auto selectKind = [&](ObjectClass kind, auto key) {
        const auto& selection = document.Selection();
        // Only the selected objects of this class are compared, others are ignored: with two
        // material boxes of material 3 and one BC box selected, the selection becomes every
        // material box of material 3 in the drawing; with materials 3 and 4 mixed, nothing
        // changes.
        if (selection.empty() || selection.front()->Class() != kind) return;
        const auto first = key(*selection.front());
        for (const TcdObject* object : selection)
            if (object->Class() == kind && key(*object) != first) return;
        accepted = true;
        document.ClearSelection();
        document.Content().ForEachObject([&](TcdObject& object) {
            if (object.Class() == kind && key(object) == first) document.Select(object);
        });
    };
    selectKind(ObjectClass::Pipe,
               [](const TcdObject& object) { return static_cast<const TPipeObj&>(object).MaterialIndex; });
    selectKind(ObjectClass::BoundaryCondition,
               [](const TcdObject& object) { return static_cast<const TBCObj&>(object).BCType; });
    // Neither rule matched: the selection is left as it was and the person is told how to use the
    // command.
    if (!accepted)
        diagnostics_.Notify(MessageKind::Information,
                            "Select a material rectangle (or BC rectangle) and pick this option again "
                            "to select all of the same kind.");
    Changed();
}

// ---- Delete, copy, paste ------------------------------------------------------------------

void DrawingEditor::Delete() {
    DrawingDocument& document = model_.Document();
    if (document.Selection().empty() || RefusedDuringRun()) return;
    model_.SetGeometryUpToDate(false);
    bool model = false, cutOut = false;
    // Layers are read before DeleteSelected, while the selected objects are still in the content.
    for (const TcdObject* object : document.Selection()) {
        const int layer = document.Content().LayerOf(*object);
        model = model || IsModelLayer(layer);
        // Layer 6 holds the objects this code treats as the cut-out.
        cutOut = cutOut || layer == 6;
    }
    state_.Flags.ProjectSaved = 0;
    document.DeleteSelected();
    Changed();
    // When the selection held model objects, the model update is the only follow-up, and the
    // cut-out state below is not reset even if layer 6 was also hit.
    if (model) {
        AutoUpdate();
    } else if (cutOut) {
        // With the cut-out gone, the count drops to zero and mode 1 is set before the
        // post-processors hear of it.
        state_.Display.CutOutCount = 0;
        state_.Display.CutOutMode = 1;
        // The 2-D view's cut was built inside the box: it is built again for the whole model,
        // from the temperatures there are.
        state_.Flags.Post2DDataReady = 0;
        if (listener_) listener_->OnCutOutChanged(true);
    }
}

void DrawingEditor::CopyHint() { diagnostics_.Notify(MessageKind::Information, CopyHintText); }

void DrawingEditor::Paste(bool cursorInside, DrawingPoint mouse) {
    // A paste aimed outside the drawing box does nothing at all, not even the hint.
    if (!cursorInside) return;
    DrawingDocument& document = model_.Document();
    if (document.Selection().empty()) {
        CopyHint();
        return;
    }
    if (RefusedDuringRun()) return;
    // Scans every material and BC box of the drawing, not only the selected ones: a single flat
    // box anywhere blocks the paste.
    int boxCount = 0, bcCount = 0;
    bool bad = false;
    document.Content().ForEachObject([&](TcdObject& object) {
        if (object.Class() == ObjectClass::Pipe) ++boxCount;
        else if (object.Class() == ObjectClass::BoundaryCondition) ++bcCount;
        else return;
        // Other classes returned above, so only the two box classes reach this cast.
        bad = bad || Flat(static_cast<const TLineObj&>(object));
    });
    if (bad) {
        diagnostics_.Notify(MessageKind::Information, "Found bad rectangle with zero height/width");
        return;
    }
    std::vector<TPipeObj*> boxes;
    std::vector<TBCObj*> bcBoxes;
    for (TcdObject* object : document.Selection()) {
        if (object->Class() == ObjectClass::Pipe) boxes.push_back(static_cast<TPipeObj*>(object));
        if (object->Class() == ObjectClass::BoundaryCondition) bcBoxes.push_back(static_cast<TBCObj*>(object));
    }
    // A selection without boxes pastes nothing and records no undo step.
    if (boxes.empty() && bcBoxes.empty()) return;
    // The group's top-left corner, from the selected boxes themselves.
    std::int64_t left = std::numeric_limits<std::int64_t>::max(), top = left;
    // Takes the smallest X and Y over both corners of each box; with Y growing downwards the
    // smallest Y is the top.
    const auto widen = [&](const TLineObj& line) {
        left = std::min<std::int64_t>({left, line.X, line.EndX});
        top = std::min<std::int64_t>({top, line.Y, line.EndY});
    };
    std::for_each(boxes.begin(), boxes.end(), [&](auto* box) { widen(*box); });
    std::for_each(bcBoxes.begin(), bcBoxes.end(), [&](auto* box) { widen(*box); });
    // The rounded corner is moved to the mouse, so the corner keeps its distance from the
    // ten-grid: with left 123, top 47 and the mouse at (300, 200), dx is 300 - 120 = 180, dy is
    // 200 - 50 = 150, and the copy's corner lands at (303, 197).
    const std::int64_t dx = static_cast<std::int64_t>(mouse.X) - RoundToTen(left);
    const std::int64_t dy = static_cast<std::int64_t>(mouse.Y) - RoundToTen(top);

    // One undo step is recorded before any AddNew, so a single undo removes the whole pasted
    // group.
    document.RecordUndo(UndoKind::Paste);
    std::vector<TcdObject*> pasted;
    const auto place = [&](TLineObj& copy, const TLineObj& source) {
        copy.X = Shifted(source.X, dx), copy.Y = Shifted(source.Y, dy);
        copy.EndX = Shifted(source.EndX, dx), copy.EndY = Shifted(source.EndY, dy);
    };
    for (const TPipeObj* source : boxes) {
        auto& box = document.AddNew<TPipeObj>(Creator::cdLines1);
        place(box, *source);
        // MaterialBoxMade runs before the source's fields are copied, so each field assigned below
        // ends up as the source's value whatever MaterialBoxMade set.
        MaterialBoxMade(box);
        box.Name = source->Name;
        box.MaterialIndex = source->MaterialIndex;
        box.Hidden = source->Hidden;
        box.StartTemp = source->StartTemp;
        box.HeatSource = source->HeatSource;
        box.Y1 = source->Y1, box.Y2 = source->Y2, box.Z1 = source->Z1, box.Z2 = source->Z2;
        pasted.push_back(&box);
    }
    for (const TBCObj* source : bcBoxes) {
        auto& box = document.AddNew<TBCObj>(Creator::cdLinesBC);
        place(box, *source);
        // Each copy gets its own new label; its text is rebuilt from the copied type and its frame
        // estimated again rather than taken from the source's label.
        auto& label = document.AddNew<TLabelObj>(Creator::cdLabelsBC1);
        BCBoxMade(box, label);
        box.Y1 = source->Y1, box.Y2 = source->Y2, box.Z1 = source->Z1, box.Z2 = source->Z2;
        box.BCType = source->BCType;
        box.Sides = source->Sides;
        label.Text = std::to_string(box.BCType);
        label.Frame = EstimatedLabelFrame(label.Text);
        pasted.push_back(&box);
    }
    // The copies become the selection, so a following paste copies them.
    document.ClearSelection();
    for (TcdObject* object : pasted) document.Select(*object);
    state_.Flags.ProjectSaved = 0;
    Changed();
    AutoUpdate();
}

// ---- Undo and drawing order ---------------------------------------------------------------

void DrawingEditor::UndoRedo(bool fromButton) {
    DrawingDocument& document = model_.Document();
    // Nothing happens when the document has no step to undo or redo.
    if (!document.CanUndoRedo() || RefusedDuringRun()) return;
    // Only the button path clears ProjectSaved.
    if (fromButton) state_.Flags.ProjectSaved = 0;
    // Whichever way the undo comes, the restored drawing is not what the tables hold.
    model_.SetGeometryUpToDate(false);
    document.UndoRedo();
    Changed();
    AutoUpdate();
}

void DrawingEditor::BringToFront() {
    DrawingDocument& document = model_.Document();
    if (document.Selection().empty()) return;
    // Each selected object is moved in selection order. RenderDrawing paints a layer's objects in
    // list order and HitTest searches them from the end, so this order decides which object covers
    // the others and which is hit first.
    for (TcdObject* object : document.Selection()) document.BringToFront(*object);
    Changed();
    AutoUpdate();
}

void DrawingEditor::SendToBack() {
    DrawingDocument& document = model_.Document();
    if (document.Selection().empty()) return;
    for (TcdObject* object : document.Selection()) document.SendToBack(*object);
    Changed();
    AutoUpdate();
}

// ---- Length input -------------------------------------------------------------------------

void DrawingEditor::LengthFieldEntered(LengthField field) {
    // EnterLengthField reads the field into lengths_ and yields either a refusal text or the code
    // of the length to apply.
    const LengthEntry entry = EnterLengthField(lengths_, field);
    if (entry.Refusal) {
        diagnostics_.Notify(MessageKind::Information, *entry.Refusal);
        return;
    }
    // Codes up to 3 act on the horizontal fields and the rest on the vertical ones: code 2 applies
    // X1, X2 and Dx.
    const int code = static_cast<int>(entry.Code);
    if (code <= 3) ApplyLength(entry.Code, lengths_.X1, lengths_.X2, lengths_.Dx);
    else ApplyLength(entry.Code, lengths_.Y1, lengths_.Y2, lengths_.Dy);
}

void DrawingEditor::ApplyLength(LengthCode code, float e1, float e2, float d) {
    DrawingDocument& document = model_.Document();
    if (document.Selection().empty()) return;
    // Counts only the selected objects that IsLengthObject accepts; the question is asked only
    // when that count is above one, and any answer but Yes stops here.
    const auto count = std::count_if(document.Selection().begin(), document.Selection().end(),
                                     [](const TcdObject* object) { return IsLengthObject(*object); });
    if (count > 1 &&
        diagnostics_.MessageBox(MessageKind::Confirmation, ApplyLengthQuestion(code, static_cast<int>(count)),
                                platform::ButtonYes | platform::ButtonCancel,
                                platform::ButtonYes) != platform::ButtonYes)
        return;
    // The undo step is recorded before ApplyLengthToSelection, which changes the objects in place.
    document.RecordUndo(UndoKind::Other);
    const LengthResult result =
        ApplyLengthToSelection(document, model_.Settings(), code, e1, e2, d, lengths_.LowerAdjust);
    if (result.Refusal) {
        diagnostics_.Notify(MessageKind::Information, *result.Refusal);
        return;
    }
    // The flags, the repaint and the update follow only when something actually changed.
    if (!result.Changed) return;
    state_.Flags.ProjectSaved = 0;
    model_.SetGeometryUpToDate(false);
    Changed();
    AutoUpdate();
}

void DrawingEditor::ShowSelectionLengths() {
    const auto& selection = model_.Document().Selection();
    const PreprocSettings& s = model_.Settings();
    // Walks the selection from its end, so the last selected length object fills the fields; with
    // none, the fields keep their old values.
    for (auto it = selection.rbegin(); it != selection.rend(); ++it) {
        if (!IsLengthObject(**it)) continue;
        const auto& line = static_cast<const TLineObj&>(**it);
        const std::int32_t reference = VerticalReference(s);
        // Min and max give X1 <= X2 and Y1 <= Y2 whichever corner was drawn first, so Dx and Dy
        // are never negative.
        lengths_.X1 = static_cast<float>(ShownX(s, std::min(line.X, line.EndX)));
        lengths_.X2 = static_cast<float>(ShownX(s, std::max(line.X, line.EndX)));
        lengths_.Dx = lengths_.X2 - lengths_.X1;
        // Vertical values go through ShownVertical with the reference from the settings, so the
        // fields show display values rather than raw drawing units.
        const double a = ShownVertical(s, reference, line.Y), b = ShownVertical(s, reference, line.EndY);
        lengths_.Y1 = static_cast<float>(std::min(a, b));
        lengths_.Y2 = static_cast<float>(std::max(a, b));
        lengths_.Dy = lengths_.Y2 - lengths_.Y1;
        lengths_.ObjectShown = true;
        return;
    }
}

// ---- Changes from other windows -----------------------------------------------------------

void DrawingEditor::ApplyMaterialToSelection(int materialIndex) {
    if (RefusedDuringRun()) return;
    const MaterialList& materials = model_.Materials();
    // An index outside the material list is ignored, and CurrentMaterial keeps its old value.
    if (materialIndex < 0 || materialIndex >= materials.Count()) return;
    CurrentMaterial = materialIndex;
    // Choosing a material while the BC tool is active switches to the material-box tool, unless
    // Lock is down.
    if (!model_.Locked() && tool_ == ToolKind::BCBox) ActivateTool(ToolKind::MaterialBox);
    DrawingDocument& document = model_.Document();
    std::vector<TPipeObj*> boxes;
    for (TcdObject* object : document.Selection())
        if (object->Class() == ObjectClass::Pipe) boxes.push_back(static_cast<TPipeObj*>(object));
    // True only when the selected boxes hold more than one material; with no boxes the lambda
    // never runs.
    const bool different = std::any_of(boxes.begin(), boxes.end(), [&](const TPipeObj* box) {
        return box->MaterialIndex != boxes.front()->MaterialIndex;
    });
    const TMaterialRecord& material = materials[materialIndex];
    // The question is asked only for two or more boxes with mixed materials; any answer but Yes
    // leaves everything unchanged, the panel included.
    if (boxes.size() > 1 && different &&
        diagnostics_.MessageBox(MessageKind::Confirmation,
                                "Apply same material \"" + material.Name.Text() + "\" for all " +
                                    std::to_string(boxes.size()) + " marked (currently different) materials?",
                                platform::ButtonYes | platform::ButtonCancel,
                                platform::ButtonYes) != platform::ButtonYes)
        return;
    // Runs whenever something is selected, even with no material boxes in it; the flags and the
    // update then follow although no box changed.
    if (!document.Selection().empty()) {
        state_.Flags.ProjectSaved = 0;
        model_.SetGeometryUpToDate(false);
        for (TPipeObj* box : boxes) {
            box->Name = material.Name;
            box->MaterialIndex = materialIndex;
        }
        Changed();
        AutoUpdate();
    }
    // The panel shows the material when nothing is selected or when boxes took it; a selection
    // without material boxes leaves the panel as it was.
    if (document.Selection().empty() || !boxes.empty()) ShowMaterialPanel(material.Name.Raw());
}

void DrawingEditor::SetSelectionBCType(int type) {
    // The active row follows the type even when the selection holds no BC box.
    ActiveBCRow = type;
    DrawingDocument& document = model_.Document();
    bool heldBC = false;
    if (!document.Selection().empty()) {
        state_.Flags.ProjectSaved = 0;
        model_.SetGeometryUpToDate(false);
        heldBC = ForSelected(ObjectClass::BoundaryCondition, [&](TcdObject& object) {
            auto& box = static_cast<TBCObj&>(object);
            box.BCType = type;
            const ObjectRef ref = box.Ref();
            // Every label whose first point is attached to this box gets the type number as its
            // text, with its frame estimated again; the whole content is scanned once per selected
            // box.
            document.Content().ForEachObject([&](TcdObject& other) {
                if (other.Class() == ObjectClass::Label && other.FirstPointAttached() &&
                    other.FirstAttachment == ref) {
                    auto& label = static_cast<TLabelObj&>(other);
                    label.Text = std::to_string(type);
                    label.Frame = EstimatedLabelFrame(label.Text);
                }
            });
        });
        Changed();
        AutoUpdate();
    }
    // The panel follows when nothing is selected or when at least one BC box took the type.
    if (document.Selection().empty() || heldBC) ShowBCPanel(type);
}

void DrawingEditor::SetSelectionHidden(bool hidden) {
    if (!model_.Document().Selection().empty()) {
        state_.Flags.ProjectSaved = 0;
        model_.SetGeometryUpToDate(false);
        ForSelected(ObjectClass::Pipe,
                    [&](TcdObject& object) { static_cast<TPipeObj&>(object).Hidden = hidden ? 1 : 0; });
    }
    // KeepTemperatures is raised only around this one update, so this update keeps the
    // temperatures and later updates do not; it runs even with nothing selected.
    state_.Flags.KeepTemperatures = 1;
    AutoUpdate();
    state_.Flags.KeepTemperatures = 0;
}

void DrawingEditor::SetSelectionStartTemperature(float celsius) {
    if (!model_.Document().Selection().empty()) {
        state_.Flags.ProjectSaved = 0;
        model_.SetGeometryUpToDate(false);
        ForSelected(ObjectClass::Pipe,
                    [&](TcdObject& object) { static_cast<TPipeObj&>(object).StartTemp = celsius; });
    }
    // This update runs without KeepTemperatures; the caller resets the temperature field
    // afterwards.
    AutoUpdate();
}

void DrawingEditor::SetSelectionHeatSource(float watts) {
    if (!model_.Document().Selection().empty()) {
        state_.Flags.ProjectSaved = 0;
        model_.SetGeometryUpToDate(false);
        ForSelected(ObjectClass::Pipe,
                    [&](TcdObject& object) { static_cast<TPipeObj&>(object).HeatSource = watts; });
    }
    AutoUpdate();
}

// ---- Status texts -------------------------------------------------------------------------

void DrawingEditor::ShowMaterialPanel(const std::string& rawName) {
    // With the panel switched off in the settings, panel_ is left as it was and the listener is
    // not told.
    if (!model_.Settings().ShowMaterialPanel) return;
    const MaterialList& materials = model_.Materials();
    const int index = materials.IndexOf(rawName);
    ShortString<50> name;
    // The raw name goes through ShortString<50>, and its Text() is what the panel shows.
    name.SetRaw(rawName);
    if (index < 0) {
        // A name not in the list shows the invalid texts, keeps ValuesShown true and sets no
        // color.
        panel_ = {"Invalid: " + name.Text(), " Not ok!", " Not ok!", true, -1};
    } else {
        const TMaterialRecord& record = materials[index];
        panel_.MatLab = name.Text();
        panel_.Color = record.Color;
        const std::string conductivity = Trimmed(record.ConductivityX.Text());
        // The values are shown only when the conductivity text is not blank.
        panel_.ValuesShown = !conductivity.empty();
        // Both texts are cut to fit: "TC=" plus at most ten characters of conductivity, and "C="
        // plus at most ten characters of capacity followed by "E6".
        panel_.MyLambX = ("TC=" + record.ConductivityX.Text()).substr(0, 13);
        panel_.MyCap = ("C=" + record.Capacity.Text()).substr(0, 12) + "E6";
    }
    if (listener_) listener_->OnPanelChanged();
}

void DrawingEditor::ShowBCPanel(int type) {
    if (!model_.Settings().ShowMaterialPanel) return;
    std::string a, b;
    // A type outside 1..MaxBCTypes leaves both value texts empty; the type number is still shown.
    if (type >= 1 && type <= MaxBCTypes) {
        const TBCTypeDef& def = state_.Problem.BCTypeDefs[type];
        const std::string resistance = "R=" + FormatValue(def.SurfaceResistance, true) + " m²·K/W";
        // Letter A shows only the flux, B the temperature with the surface resistance, and C or D
        // a time function with the resistance; any other letter shows no values.
        switch (def.KindLetter) {
        case 'A': a = "Q=" + FormatValue(def.Value, true) + " W/m²"; break;
        case 'B':
            a = "T=" + FormatValue(def.Value, true) + " °C";
            b = resistance;
            break;
        case 'C':
        case 'D':
            a = "T is a function T(t)";
            b = resistance;
            break;
        default: break;
        }
    }
    // The type text and the two value texts go out as one MatLab line, spaced apart.
    SetMatLab(" Boundary condition type n=" + std::to_string(type) + "      " + a + "      " + b);
}

}  // namespace fento
