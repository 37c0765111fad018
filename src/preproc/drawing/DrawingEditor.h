#pragma once
// DrawingEditor: the editing side of the pre-processor window without the window. It keeps the
// active tool, the state of a drag (DrawingShape, UpdatePending, ToolSwitchPending), the texts
// of the material panel and the length-input panel, the pick list's current material and the
// boundary-condition table's active row; it gives new objects their defaults, follows clicks,
// moves and resizes, and runs the editing commands (delete, paste, undo/redo, drawing order,
// selection by kind, length input, the changes that other windows make to the selection).
//
// Every command that changes the model ends with the automatic geometry update; its result
// (the new input-data text) goes to the listener, which hands it to the main window's editor.
// Coordinates are drawing units; the vertical drawing axis grows downwards.

#include <cstdint>
#include <string>

#include "core/State.h"
#include "platform/Diagnostics.h"
#include "preproc/model/GeometryUpdate.h"
#include "preproc/drawing/LengthInput.h"
#include "preproc/PreprocModel.h"
#include "preproc/drawing/ProgramObjects.h"

namespace fento {

enum class ToolKind {
    Select, MaterialBox, BCBox, CutOut, ReferencePoint, ExpansionPoint, TempLine, Picture, Zoom,
    // Selects by rectangle only, also when the press is on an object: nothing is moved.
    MultiSelect,
};

enum class MouseButtonKind { Left, Right, Middle };

// A point of the drawing in drawing units.
struct DrawingPoint {
    std::int32_t X = 0, Y = 0;
    bool operator==(const DrawingPoint&) const = default;
};

// The material panel: MatLab, and MyLambX / MyCap when ValuesShown.
struct MaterialPanel {
    std::string MatLab, MyLambX, MyCap;
    bool ValuesShown = false;
    std::int32_t Color = -1;  // PanelCol, 0x00BBGGRR; -1 none
};

class DrawingEditorListener {
public:
    virtual ~DrawingEditorListener() = default;
    // The active tool changed (the window installs its tool and presses its button).
    virtual void OnToolChanged(ToolKind tool) { (void)tool; }
    // The material panel changed.
    virtual void OnPanelChanged() {}
    // A geometry update ran; a written text goes to the input-data editor.
    virtual void OnGeometryUpdated(const GeometryUpdateResult& result) { (void)result; }
    // The drawing or its selection changed: repaint and refresh the coordinate display.
    virtual void OnDrawingChanged() {}
    // An error for the main window's status bar.
    virtual void OnStatusError(const std::string& text) { (void)text; }
    // A double-click asks for the object's window (numerical mesh for an expansion point).
    virtual void OnObjectWindowRequested(TcdObject& object) { (void)object; }
    // A click on a material box made its material the pick list's current entry.
    virtual void OnMaterialPicked(int materialIndex) { (void)materialIndex; }
    // A click on a boundary-condition box: the windows of boundary conditions follow it.
    virtual void OnBCBoxClicked(TBCObj& box) { (void)box; }
    // A temperature line goes to the curve along a line (the drawing has been measured): the
    // curve is drawn when its window is shown, and with showWindow a hidden window is shown.
    virtual void OnTempLineChosen(const TTempLineObj& line, bool showWindow) { (void)line, (void)showWindow; }
    // The cut-out box was drawn, moved or double-clicked (deleted false; CutOutCount and the
    // bounds are new) or deleted (deleted true): the post-processors follow.
    virtual void OnCutOutChanged(bool deleted) { (void)deleted; }
};

class DrawingEditor {
public:
    DrawingEditor(PreprocModel& model, State& state, platform::Diagnostics& diagnostics);

    void SetListener(DrawingEditorListener* listener) { listener_ = listener; }
    PreprocModel& Model() { return model_; }
    State& ProgramState() { return state_; }
    const MaterialPanel& Panel() const { return panel_; }
    LengthFields& Lengths() { return lengths_; }

    // The active tool and its activation texts. Drawing tools are refused while Lock is down.
    ToolKind ActiveTool() const { return tool_; }
    void ActivateTool(ToolKind tool);

    // The pick list's current material (index into the material list, -1 none) and the
    // boundary-condition table's active row.
    int CurrentMaterial = -1;
    int ActiveBCRow = 1;

    // Window state of a drag.
    bool DrawingShape = false;
    bool UpdatePending = false;
    bool ToolSwitchPending = false;

    // Mouse pressed on the drawing (before the tool). hitSelected: the object under the cursor
    // when it is selected. False: the press is aborted and the tool does not see it.
    bool MouseDown(MouseButtonKind button, bool shift, TcdObject* hitSelected);
    // Mouse released (after the tool).
    void MouseUp();

    // Generators' handlers: a rubber band starts at a point, moves by (dx, dy), ends.
    void ShapeStarted(DrawingPoint at);
    void ShapeMoved(std::int32_t dx, std::int32_t dy);
    void ShapeEnded();
    // The rubber band of a cut-out box ended: its live lengths go, and no update follows.
    void CutOutShapeEnded();
    // The live lengths of a rubber band ("dx=...", "dy=..." or "dz=..."); empty otherwise.
    std::string DxText, DyText;
    // Empties the live lengths and the six length fields (a drawing replaced, a shape dropped).
    void ClearShapeLengths();

    // New objects with their defaults, each one undo step. Nothing (nullptr) while a
    // calculation runs, and for material and boundary-condition boxes while Lock is down.
    // kind: MaterialBox, BCBox or CutOut.
    TLineObj* CreateRectangle(ToolKind kind, DrawingPoint a, DrawingPoint b);
    // kind: ReferencePoint or ExpansionPoint.
    TLabelObj* CreatePoint(ToolKind kind, DrawingPoint at);
    // A temperature line between two end circles, with its number as a label.
    TTempLineObj* CreateTempLine(DrawingPoint a, DrawingPoint b);
    // The picture chosen for the picture tool (asked for before the tool is active), its size
    // in pixels taken as drawing units.
    void SetPendingPicture(Picture picture, std::int32_t width, std::int32_t height);
    // Places the pending picture with its first corner at `at`; the select tool follows.
    TPicObj* CreatePicture(DrawingPoint at);

    // The select tool's handlers.
    // shift: the click added the object to the selection.
    void ObjectClicked(TcdObject& object, bool shift = false);
    void ObjectDoubleClicked(TcdObject& object);
    // A drag of the selection went one step: the live update (no text) while a material or
    // boundary-condition box is dragged.
    void MoveStep();
    void MoveEnded(DrawingPoint start, DrawingPoint end);

    // Commands. Those that edit refuse while a calculation runs.
    void SelectAll();
    void Unselect();
    void SelectAllOfSameKind();
    void Delete();
    void CopyHint();
    // Pastes the selected boxes with their top-left corner at the rounded mouse position;
    // nothing unless the cursor lies inside the drawing box.
    void Paste(bool cursorInside, DrawingPoint roundedMouse);
    // fromButton: the undo button (clears ProjectSaved too). Every path updates the geometry.
    void UndoRedo(bool fromButton);
    void BringToFront();
    void SendToBack();
    // Enter in a length field.
    void LengthFieldEntered(LengthField field);
    // "<Update>".
    void UpdateCommand();
    // The update after an edit, when Lock is up and "Update text editor upon changes" is ticked.
    void AutoUpdate();

    // "Use sticky objects": asks whether the select tool shall hold a pressed object for a
    // moment before it moves, and keeps the answer in the settings. Returns the new setting.
    bool AskStickyObjects();

    // Changes that other windows make to the selection.
    void ApplyMaterialToSelection(int materialIndex);
    void SetSelectionBCType(int type);
    void SetSelectionHidden(bool hidden);
    // The caller resets the temperature field afterwards, as after any new start temperature.
    void SetSelectionStartTemperature(float celsius);
    void SetSelectionHeatSource(float watts);

    // Status texts.
    void ShowMaterialPanel(const std::string& rawName);
    void ShowBCPanel(int type);
    // Fills the length fields from the last selected line object (the coordinate display).
    void ShowSelectionLengths();

    // The drawing's position of the reference point follows a click on it.
    void TakeReferencePoint(const TRefObj& point);
    // A calculation runs: the edit is refused with a message.
    bool RefusedDuringRun();
    // The cut-out box follows the drawing: with synchronise every object first stores the
    // drawn vertical extents of the view; then the drawing extents, the cut-out bounds,
    // CutOutCount and CutOutMode, and the post-processors.
    void RefreshCutOut(bool synchronise);

    // The drawing or the selection changed: the listener repaints.
    void Changed();

private:
    void SetMatLab(std::string text);
    void RunUpdate(GeometryUpdateResult result);
    void ApplyLength(LengthCode code, float e1, float e2, float d);
    void MaterialBoxMade(TPipeObj& box);
    void BCBoxMade(TBCObj& box, TLabelObj& label);
    void ClearLengthPanel();
    // The temperature line to the curve window, when the drawing has been measured.
    void ChooseTempLine(const TcdObject& object, bool showWindow);
    // The temperature line that a move of the selection moved: a selected one, else the one
    // a selected end point carries; nullptr when none.
    static const TcdObject* MovedTempLine(const DrawingDocument& document);
    template <class Visit>
    bool ForSelected(ObjectClass kind, Visit visit);

    PreprocModel& model_;
    State& state_;
    platform::Diagnostics& diagnostics_;
    DrawingEditorListener* listener_ = nullptr;
    ToolKind tool_ = ToolKind::MaterialBox;
    MaterialPanel panel_;
    LengthFields lengths_;
    Picture pendingPicture_;
    std::int32_t pictureWidth_ = 0, pictureHeight_ = 0;
};

// Layers whose objects make the model: 2 material boxes, 4 boundary-condition boxes and their
// labels, 5 expansion points.
bool IsModelLayer(int layer);

}  // namespace fento
