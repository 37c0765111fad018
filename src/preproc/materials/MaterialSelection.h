#pragma once
// What the material windows do to the selected material boxes of the drawing, and what they
// show of them: applying a material, the start temperature, the heat-source power and the
// visibility; the summary of the selection that the object inspector shows; and the re-binding
// of every box to its material by name after the material list changed.
//
// Nothing here keeps a pointer to a drawn object: a summary copies what it shows.

#include <cstdint>
#include <string>

#include "platform/Diagnostics.h"
#include "preproc/PreprocModel.h"

namespace fento {

// The selected material boxes, counted by kind (name "EMPTY BOX (FENTO)", "HEAT SOURCE
// (FENTO)", or any other for an ordinary box).
struct MaterialSelectionSummary {
    int Boxes = 0;        // ordinary boxes
    int HeatSources = 0;
    int EmptyBoxes = 0;
    int Visible = 0;      // ordinary boxes with Hidden 0
    int Hidden = 0;       // ordinary boxes with Hidden 1
    bool SameMaterial = true;  // all ordinary boxes have one MaterialIndex
    bool SameT = true;         // ... one StartTemp
    bool SameQ = true;         // all heat sources have one HeatSource
    // The current object: the last ordinary box or heat source visited.
    bool HasCurrent = false;
    std::string CurrentName;  // Windows-1252
    std::int32_t CurrentMaterialIndex = -1;
    bool CurrentHidden = false;
    float CurrentStartTemp = 0;   // °C
    float CurrentHeatSource = 0;  // W

    int Total() const { return Boxes + HeatSources; }
};

MaterialSelectionSummary SummarizeMaterialSelection(const DrawingDocument& document);

// What the object inspector shows for a summary (texts UTF-8).
struct ObjectInspectorView {
    std::string Caption;
    bool MaterialPanelVisible = false;
    std::string MaterialPanelCaption;
    bool MatLabVisible = false;
    std::string MatLab;
    bool ValuesVisible = false;  // TC, MyLambX, HC, MyCap
    std::string MyLambX, MyCap;
    std::string TLab, QLab;
    bool HSPanelVisible = false;
    std::string HSPanelCaption;
    bool NumStrVisible = false;
    std::string NumStr;
    bool VisBoxThreeStates = false;  // shown grayed
    bool VisBoxChecked = false;
    float Ti = 0, Q = 0;
};

// ShowSummary (some ordinary box or heat source selected) or ShowEmpty (none).
ObjectInspectorView InspectorView(const MaterialSelectionSummary& summary, const MaterialList& list);

// RebindMaterial over the drawing: every material box's MaterialIndex := the position of its
// name in list, -1 when the name is not there. Returns the number of boxes not found.
int RebindMaterials(const DrawingContent& content, const MaterialList& list);

// What a change of the selected boxes did.
enum class SelectionEditResult {
    Cancelled,  // the person said Cancel: nothing changed
    Empty,      // nothing selected: nothing changed
    Changed,    // the boxes changed; ProjectSaved cleared, the geometry out of date
};

// ApplyMaterialToSelection: every selected material box takes entry `index` of the material
// list (name and index); asks first when more than one box is selected and their materials
// differ.
SelectionEditResult ApplyMaterialToSelection(PreprocModel& model, int index, std::uint8_t& projectSaved,
                                             platform::Diagnostics& diagnostics);
// True when the selection is empty or holds a material box (the material panel then follows).
bool SelectionShowsMaterial(const DrawingDocument& document);

// SetSelectionHidden, SetSelectionStartTemperature (°C), SetSelectionHeatSource (W): the field
// of every selected material box.
SelectionEditResult SetSelectionHidden(PreprocModel& model, bool hidden, std::uint8_t& projectSaved);
SelectionEditResult SetSelectionStartTemperature(PreprocModel& model, float temperature,
                                                 std::uint8_t& projectSaved);
SelectionEditResult SetSelectionHeatSource(PreprocModel& model, float watts, std::uint8_t& projectSaved);

}  // namespace fento

namespace fento {

// The questions of the inspector's two "Apply" buttons; true to go on. No question for a
// start temperature when no ordinary box is selected, nor for the power of one heat source.
bool ConfirmStartTemperature(int boxes, platform::Diagnostics& diagnostics);
bool ConfirmHeatSource(int heatSources, platform::Diagnostics& diagnostics);

}  // namespace fento
