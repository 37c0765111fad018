/*
 * Reads and edits the boxes in the drawing's selection; a box is an object of class Pipe, and
 * other selected objects are passed over. SummarizeMaterialSelection counts boxes by kind and
 * checks whether they agree, and InspectorView turns that into the inspector's texts and switches.
 * The Set and Apply functions edit every selected box through EditSelectedBoxes. RebindMaterials
 * recomputes each box's index from its name.
 */
#include "preproc/materials/MaterialSelection.h"

#include <functional>

#include "core/NumberText.h"
#include "platform/TextCodec.h"
#include "preproc/model/PreprocGeometry.h"
#include "preproc/drawing/ProgramObjects.h"

namespace fento {

using platform::Button;
using platform::MessageKind;

namespace {

const char* const ConductivityUnit = "W/(m·K)";
const char* const CapacityUnit = "MJ/(m³·K)";

template <class Visit>
void ForEachSelectedBox(const DrawingDocument& document, Visit visit) {
    for (TcdObject* object : document.Selection())
        if (object->Class() == ObjectClass::Pipe) visit(static_cast<TPipeObj&>(*object));
}

// Converts the Windows-1252 name to UTF-8 and wraps it in double quotes, for messages and labels.
std::string Quoted(const std::string& rawName) { return "\"" + platform::Cp1252ToUtf8(rawName) + "\""; }

// Clears ProjectSaved and marks the geometry out of date before the selected boxes change.
SelectionEditResult EditSelectedBoxes(PreprocModel& model, std::uint8_t& projectSaved,
                                      const std::function<void(TPipeObj&)>& edit) {
    // Any non-empty selection counts, even one holding no box: projectSaved is still cleared and
    // Changed is returned.
    if (model.Document().Selection().empty()) return SelectionEditResult::Empty;
    projectSaved = 0;
    model.SetGeometryUpToDate(false);
    ForEachSelectedBox(model.Document(), edit);
    return SelectionEditResult::Changed;
}

}  // namespace

MaterialSelectionSummary SummarizeMaterialSelection(const DrawingDocument& document) {
    MaterialSelectionSummary s;
    // Each Same flag is cleared when a box differs from the previous box of its kind, so a
    // difference anywhere clears it. The current values come from the last heat source or ordinary
    // box visited; empty boxes are only counted.
    bool firstBox = true, firstSource = true;
    std::int32_t material = 0;
    float temperature = 0, power = 0;
    const auto current = [&s](const TPipeObj& box) {
        s.HasCurrent = true;
        s.CurrentName = box.Name.Raw();
        s.CurrentMaterialIndex = box.MaterialIndex;
        s.CurrentHidden = box.Hidden != 0;
        s.CurrentStartTemp = box.StartTemp;
        s.CurrentHeatSource = box.HeatSource;
    };
    ForEachSelectedBox(document, [&](const TPipeObj& box) {
        switch (BoxKindOfName(box.Name.Raw())) {
        case DrawnBoxKind::Empty:
            ++s.EmptyBoxes;
            return;
        case DrawnBoxKind::HeatSource:
            ++s.HeatSources;
            if (!firstSource && box.HeatSource != power) s.SameQ = false;
            firstSource = false;
            power = box.HeatSource;
            current(box);
            return;
        default:
            ++s.Boxes;
            // Visible and Hidden split the ordinary boxes, e.g. three boxes with one hidden give
            // Visible 2 and Hidden 1.
            ++(box.Hidden ? s.Hidden : s.Visible);
            if (!firstBox && box.MaterialIndex != material) s.SameMaterial = false;
            if (!firstBox && box.StartTemp != temperature) s.SameT = false;
            firstBox = false;
            material = box.MaterialIndex;
            temperature = box.StartTemp;
            current(box);
            return;
        }
    });
    return s;
}

ObjectInspectorView InspectorView(const MaterialSelectionSummary& s, const MaterialList& list) {
    ObjectInspectorView v;
    v.TLab = "Initial temperature T=";
    v.QLab = "Q (W)=";
    v.MaterialPanelCaption = "Material:";
    v.HSPanelCaption = "Heat source";
    // With no heat source or ordinary box selected, HasCurrent is false, and only the plain
    // caption and the default labels are set.
    if (s.Total() == 0 || !s.HasCurrent) {
        v.Caption = "Object inspector";
        return v;
    }
    v.Caption = "Object inspector  (" + std::to_string(s.Total()) + " marked)";
    v.MaterialPanelVisible = s.Boxes > 0;
    v.ValuesVisible = s.SameMaterial;
    if (!s.SameT) v.TLab = "(objects different) T=";
    if (!s.SameQ) v.QLab = "(objects different) Q=";
    v.HSPanelVisible = s.HeatSources > 0;
    if (s.HeatSources > 1) v.HSPanelCaption = "Heat sources (" + std::to_string(s.HeatSources) + " marked):";
    // Mixed visibility makes the check box three-state and shows a count such as "(2 visible)";
    // otherwise the box shows the current box's state.
    if (s.Visible == 0 || s.Hidden == 0) {
        v.VisBoxChecked = !s.CurrentHidden;
    } else {
        v.NumStrVisible = true;
        v.NumStr = "(" + std::to_string(s.Visible) + " visible)";
        v.VisBoxThreeStates = true;
    }
    v.Ti = s.CurrentStartTemp;
    v.Q = s.CurrentHeatSource;
    if (s.Boxes > 1) v.MaterialPanelCaption = "Materials (" + std::to_string(s.Boxes) + " rectangles marked):";
    v.MatLabVisible = true;
    if (!s.SameMaterial) {
        v.MatLab = "Different materials";
        v.ValuesVisible = false;
        return v;
    }
    // The material is looked up by name rather than CurrentMaterialIndex, so a name missing from
    // the list shows as INVALID whatever index the box holds.
    const int index = list.IndexOf(s.CurrentName);
    if (index < 0) {
        v.MatLab = "INVALID: " + Quoted(s.CurrentName);
        v.MyLambX = v.MyCap = " Not ok!";
        return v;
    }
    const TMaterialRecord& record = list[index];
    v.MatLab = Quoted(s.CurrentName);
    // A heat source's name, or a record whose conductivity text is blank, hides both the label and
    // the values.
    if (s.CurrentName == HeatSourceName || Trim(record.ConductivityX.Raw()).empty()) {
        v.MatLabVisible = false;
        v.ValuesVisible = false;
        return v;
    }
    v.MyLambX = record.ConductivityX.Text() + " " + ConductivityUnit;
    v.MyCap = record.Capacity.Text() + " " + CapacityUnit;
    return v;
}

int RebindMaterials(const DrawingContent& content, const MaterialList& list) {
    int missing = 0;
    content.ForEachObject([&](TcdObject& object) {
        if (object.Class() != ObjectClass::Pipe) return;
        auto& box = static_cast<TPipeObj&>(object);
        // Since Add shifts indices, this is needed after the list changes; a box whose name is not
        // in the list gets -1 and is counted.
        box.MaterialIndex = list.IndexOf(box.Name.Raw());
        if (box.MaterialIndex < 0) ++missing;
    });
    return missing;
}

SelectionEditResult ApplyMaterialToSelection(PreprocModel& model, int index, std::uint8_t& projectSaved,
                                             platform::Diagnostics& diagnostics) {
    const MaterialList& list = model.Materials();
    // An index outside the list changes nothing and reports Empty, not Cancelled.
    if (index < 0 || index >= list.Count()) return SelectionEditResult::Empty;
    const std::string name = list[index].Name.Raw();
    int boxes = 0;
    bool same = true;
    std::int32_t first = 0;
    // Compares each box's MaterialIndex with the first one's; indices 2, 2, 5 give boxes 3 and
    // same false, which asks before applying to all 3.
    ForEachSelectedBox(model.Document(), [&](const TPipeObj& box) {
        if (boxes++ == 0) first = box.MaterialIndex;
        else if (box.MaterialIndex != first) same = false;
    });
    if (boxes > 1 && !same) {
        const Button answer = diagnostics.MessageBox(
            MessageKind::Confirmation,
            "Apply same material " + Quoted(name) + " for all " + std::to_string(boxes) +
                " marked (currently different) materials?",
            platform::ButtonYes | platform::ButtonCancel, platform::ButtonYes);
        if (answer != platform::ButtonYes) return SelectionEditResult::Cancelled;
    }
    // Sets both the name and the index, so a later RebindMaterials finds the same entry.
    return EditSelectedBoxes(model, projectSaved, [&](TPipeObj& box) {
        box.Name.SetRaw(name);
        box.MaterialIndex = index;
    });
}

bool SelectionShowsMaterial(const DrawingDocument& document) {
    // True for an empty selection or when any box is selected; false only for a selection that
    // holds no box.
    bool material = document.Selection().empty();
    ForEachSelectedBox(document, [&](const TPipeObj&) { material = true; });
    return material;
}

SelectionEditResult SetSelectionHidden(PreprocModel& model, bool hidden, std::uint8_t& projectSaved) {
    return EditSelectedBoxes(model, projectSaved, [hidden](TPipeObj& box) { box.Hidden = hidden ? 1 : 0; });
}

SelectionEditResult SetSelectionStartTemperature(PreprocModel& model, float temperature,
                                                 std::uint8_t& projectSaved) {
    return EditSelectedBoxes(model, projectSaved, [temperature](TPipeObj& box) { box.StartTemp = temperature; });
}

SelectionEditResult SetSelectionHeatSource(PreprocModel& model, float watts, std::uint8_t& projectSaved) {
    return EditSelectedBoxes(model, projectSaved, [watts](TPipeObj& box) { box.HeatSource = watts; });
}

bool ConfirmStartTemperature(int boxes, platform::Diagnostics& diagnostics) {
    // With no boxes there is nothing to confirm; one box gets the bare question, and more boxes
    // add the count.
    if (boxes <= 0) return true;
    std::string text = "Are you sure you want to initialize the temperature field?";
    if (boxes > 1)
        text += " This will apply to the " + std::to_string(boxes) + " currently selected material rectangles.";
    return diagnostics.MessageBox(MessageKind::Confirmation, text, platform::ButtonYes | platform::ButtonCancel,
                                  platform::ButtonYes) == platform::ButtonYes;
}

bool ConfirmHeatSource(int heatSources, platform::Diagnostics& diagnostics) {
    // Asks only for two or more heat sources; with none or one it returns true at once.
    if (heatSources <= 1) return true;
    return diagnostics.MessageBox(MessageKind::Confirmation,
                                  "This will apply to the " + std::to_string(heatSources) +
                                      " currently selected heat source areas. Continue?",
                                  platform::ButtonYes | platform::ButtonCancel,
                                  platform::ButtonYes) == platform::ButtonYes;
}

}  // namespace fento
