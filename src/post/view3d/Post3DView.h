#pragma once
// The 3-D post-processor's view document: display settings, the view of ViewTransform, the
// colour scale, the legends' data, the numbered commands that change them, and the redraw in
// its fixed order onto a canvas. The window forwards its menus, keys, mouse, scroll bars and
// timer here as commands and paints what the redraw emits.
//
// Commands are the virtual-key codes of their keys (27 Esc redraw, 37–40 arrows, 48–57
// digits, 65–90 letters) and 256/257 for the "Surfaces" and "Sets" labels.

#include <optional>
#include <string>

#include "core/State.h"
#include "platform/Diagnostics.h"
#include "post/view3d/Canvas3D.h"
#include "post/ColourScale.h"
#include "post/view3d/Legend3D.h"
#include "post/view3d/Overlays3D.h"
#include "post/view3d/SolidRenderer.h"
#include "post/view3d/ViewTransform.h"

namespace fento {

// Modifier bits of ShiftState.
inline constexpr int ShiftBit = 1, AltBit = 2, CtrlBit = 4;

// What a command asks of the window besides the redraw.
struct CommandEffects {
    bool Redraw = false;         // the command redraws
    bool ResetScrollBars = false;  // scroll bars to 0 (and 1..3 enabled or not, by the view)
    bool ChooseFont = false;     // open the font dialog
};

class Post3DView {
public:
    Post3DView();

    ViewTransform View;
    ColourScale Scale;
    SolidRenderer Solid;
    MaterialLegend Materials;
    BandFilter Bands;
    int MaxBars = MaxLegendBars;
    bool TempBarsBuilt = false;
    bool ShowTempScale = true, ShowSolidScale = true, ShowBCScale = true;

    // Fill mode (one of "Mat", "T", "q", "BC" or none) and the view buttons.
    FillMode Fill = FillMode::None;
    ViewButton Button = ViewButton::XYZ;
    bool MeshButton = false;
    bool ToolPanelVisible = false;

    // Menu items.
    bool ShowBoxes = true, ShowEmptyBoxes = true, ShowHeatSources = true;
    bool InputMeshTicks = false, ShowTempPlane = false, ShowMatlabBox = false;
    bool ShowRotationCentre = true, SurfaceMesh = true, WhiteBackground = false;
    bool ShowWireframeOnSolid = false, Maximize = false, UpdateOnSolve = true;
    bool ShowCutOutBox = true;  // "Show Cut-out box" of the cut-out box dialog
    bool AbsFlows = true, InvertGrayScale = false;
    SurfaceLabels Labels = SurfaceLabels::BCTypes;
    bool LabelsShown = true;  // one of the "BC:s" radio items is checked
    FluxDisplay Flux = FluxDisplay::AllComponents;

    // View colours (0x00BBGGRR) and their positions in the standard colours.
    Colour BackgroundColor = 0, MeshColor = 0x808080, AxisColor = 0x0000FF, LabelColor = 0x0000FF;
    int BackgroundIndex = 0, MeshColorIndex = 10, AxisColorIndex = 14;

    // Interaction state.
    int PreviousCommand = 0;
    int ShiftState = 0;
    bool MouseDownFlag = false, KeyDownFlag = false;
    bool SolvingRedraw = false;
    bool SolidMode = false;
    bool MeshBusy = false;  // the mesh drawing runs (a nested redraw draws no second mesh)
    bool SolidDrawn = false;  // the last redraw drew the whole solid
    MeshProjections Projections;
    std::string CaptionPrefix, GridSizeText;

    // Display data of the present model, once per model change (PostDataReady); the view and
    // display settings are reset when PostViewReady is clear.
    void PrepareData(State& state, platform::Diagnostics& diagnostics);
    void ResetDisplayOptions();
    void ResetViewSettings();
    // The view of a first showing or "Restore": mapping, extents, default orientation.
    void RestoreView(const State& state);
    // The legend data of the chosen fill mode (BC colours, or the material legend in the
    // colours the solid shows its boxes in).
    void FillLegendData(State& state);

    // Applies command `code` (steps before the redraw). Commands 48–51 and 72 are ignored
    // when they repeat the previous command or come first after a view reset.
    CommandEffects ApplyCommand(State& state, platform::Diagnostics& diagnostics, int code);
    // After the redraw of a command.
    void CommandDone(int code) { PreviousCommand = code; }

    // Whether the background is filled: not while a run refreshes with every band on.
    bool ClearsBackground(const State& state) const;
    // The picture in its fixed order. leftDragPreview: the left button is held in the active
    // window (box outlines instead of the solid). Returns false when the solid was ended early.
    bool Redraw(State& state, platform::Diagnostics& diagnostics, Canvas3D& canvas,
                SolidProgress& progress, bool leftDragPreview);
    // The window caption, or nothing while captions are not written (left button held in an
    // inactive window, or a refresh at every single iteration).
    std::optional<std::string> Caption(const State& state, bool leftButtonDown, bool windowActive,
                                       int width, int height);

    // Mouse drag by (dx, dy) pixels in a view area of width × height: left button rotates
    // (x,y,z view only, about x with Shift, z with Ctrl, else y) and zooms by 3·dy/height + 1
    // (at least 0.1, so a steep drag never collapses the view); right button moves.
    void MouseDrag(bool leftButton, int dx, int dy, int width, int height);
    // Scroll bar n (1..6) moved to position.
    void ScrollChanged(int bar, int position);
    // One animation tick.
    void AnimationTick(bool fast) { View.Rotate(1, fast ? 2.0 : 0.5); }
    // A range button of the legend, on the range of the present display.
    void RangeButtonClick(RangeButton button);
    ScaleKind ScaleDisplay() const {
        return Fill == FillMode::HeatFlux ? ScaleKind::HeatFlux : ScaleKind::Temperature;
    }
    // 1 temperature, 2 heat flux, 0 neither (for "Pick current range").
    int PickDisplay() const { return Fill == FillMode::Temperature ? 1 : Fill == FillMode::HeatFlux ? 2 : 0; }

    int LastScrollPos[7]{};  // 1..6

private:
    // Display options and view back to their defaults (commands 53 and 82).
    void RestoreDefaults(const State& state);
    void ToggleLabels(SurfaceLabels labels);
    void DrawMesh(const State& state, Overlays3D& overlays, SolidProgress& progress);
};

// The key-code of a command key: '0'..'9' → 48..57, 'A'..'Z' → 65..90; the arrows and Esc
// are given by the window.
inline int CommandOfLetter(char letter) { return static_cast<unsigned char>(letter); }

}  // namespace fento
