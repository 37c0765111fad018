/*
 * Turns window input into changes of the view document and paints the picture. PrepareData builds
 * the display map, projections, grid text and legend once per model change, gated by the shared
 * PostDataReady flag. ApplyCommand changes options and the ViewTransform before each redraw, and
 * CommandDone records the code so that repeated view commands are dropped. Redraw paints the
 * overlays, then the solid from SolidRenderer, then the axes again when needed. MouseDownFlag and
 * KeyDownFlag, set from outside, cut the mesh and solid drawing short; zoom steps clear them when
 * View.Scale returns true.
 */
#include "post/view3d/Post3DView.h"

#include <algorithm>

#include "core/model/CellModel.h"
#include "core/model/MeshGeometry.h"
#include "core/model/Preparation.h"
#include "post/DisplayMap.h"

namespace fento {

// BuildPalette runs at once, so the scale has colours before any redraw or range button uses it.
Post3DView::Post3DView() { Scale.BuildPalette(); }

void Post3DView::PrepareData(State& state, platform::Diagnostics& diagnostics) {
    SharedFlags& flags = state.Flags;
    // PostDataReady is set before the work, so a preparation that fails is not tried again until
    // the flag is cleared again; DisplayMapReady is cleared so that ApplyCommand rebuilds the cell
    // map when the input has changed.
    if (!flags.PostDataReady) {
        flags.DisplayMapReady = 0;
        flags.PostDataReady = 1;
        bool prepared = true;
        // While a calculation runs, the index maps and cell geometry are left as the run has them;
        // otherwise they are rebuilt, and a failed preparation skips all the display data below.
        if (!flags.CalculationRunning) {
            MakeIndexMaps(state, diagnostics, false);
            if (state.Run.PreparationFailed) prepared = false;
            else {
                // The arrays are fitted to the grid before widths and centres are written into
                // them.
                FitCellArrays(state.Grid);
                MakeCellWidths(state, diagnostics, false);
                MakeCellCentres(state);
            }
        }
        if (prepared) {
            // The projections are read from the display map, so the map is built first.
            BuildDisplayMap(state);
            BuildProjections(state.Grid, Projections);
            const NumericalGrid& g = state.Grid;
            // For a 10×20×5 grid this gives "Nx=10 Ny=20 Nz=5", which ApplyCommand copies into
            // CaptionPrefix at every command.
            GridSizeText = "Nx=" + std::to_string(g.Nx) + " Ny=" + std::to_string(g.Ny) +
                           " Nz=" + std::to_string(g.Nz);
            FillLegendData(state);
            Solid.ModelChanged();
            // A model that grew or shrank (boxes added in the pre-processor, another problem)
            // is seen whole in its first picture.
            if (flags.PostViewReady) View.RefitToModel(g, Maximize);
        }
    }
    // Only here are the display options and view settings reset; PostViewReady itself is not set
    // in this method.
    if (!flags.PostViewReady) {
        ResetDisplayOptions();
        ResetViewSettings();
    }
}

void Post3DView::FillLegendData(State& state) {
    // The BC fill shows the colours of the BC types; every other fill, none included, gets the
    // material legend.
    if (Fill == FillMode::BCType) {
        FillBCLegendColors(state, Materials);
        return;
    }
    BuildMaterialLegend(state, Materials);
}

void Post3DView::ResetDisplayOptions() {
    MouseDownFlag = KeyDownFlag = false;
    ShowBoxes = true;
    InputMeshTicks = ShowTempPlane = ShowMatlabBox = WhiteBackground = false;
    MeshButton = false;
    // A heat-flux fill survives the reset; any other fill is switched off.
    if (Fill != FillMode::HeatFlux) Fill = FillMode::None;
    TempBarsBuilt = false;
    ShowSolidScale = ShowBCScale = ShowTempScale = true;
    Scale.UseGreyScale = false;
}

void Post3DView::ResetViewSettings() {
    // PreviousCommand 0 at the end makes the first view or mesh command after this reset return
    // without effect.
    View.DefaultTiltX = -65.0;
    View.DefaultTurnZ = -135.0;
    BackgroundColor = 0;
    BackgroundIndex = 0, MeshColorIndex = 10, AxisColorIndex = 14;
    MeshColor = 0x808080;
    AxisColor = LabelColor = 0x0000FF;
    // The scroll bars count as back at 0, so the next ScrollChanged measures its step from 0.
    std::fill(std::begin(LastScrollPos), std::end(LastScrollPos), 0);
    Button = ViewButton::XYZ;
    PreviousCommand = 0;
}

void Post3DView::RestoreView(const State& state) {
    View.ResetView(state.Grid, Maximize, ToolPanelVisible);
    View.SetDefaultOrientation();
}

CommandEffects Post3DView::ApplyCommand(State& state, platform::Diagnostics& diagnostics, int code) {
    CommandEffects effects;
    // The polygon count of the last solid is dropped; Redraw writes it again only when a solid
    // completes.
    CaptionPrefix = GridSizeText;
    // Codes 48–51 are the view buttons 0–3 and 72 the mesh button; e.g. pressing 1 (49) twice in a
    // row returns empty effects the second time, so nothing is redrawn.
    const bool viewCommand = (code >= 48 && code <= 51) || code == 72;
    if (viewCommand && (PreviousCommand == code || PreviousCommand == 0)) return effects;
    // SolidMode follows the fill mode at every command, and Redraw draws the solid only when it is
    // set.
    SolidMode = Fill != FillMode::None;
    if (SolidMode) {
        // During a run the map counts as ready, so PrepareCellMap does not run then; otherwise a
        // changed input rebuilds it once and marks it ready.
        if (state.Flags.CalculationRunning) state.Flags.DisplayMapReady = 1;
        if (state.Flags.InputChanged && !state.Flags.DisplayMapReady) {
            PrepareCellMap(state);
            state.Flags.DisplayMapReady = 1;
        }
    }
    // When View.Scale returns true the abort flags are cleared, so the redraw after a zoom is not
    // cut short by them.
    const auto scaleView = [this](double f) {
        if (View.Scale(f, f, f)) MouseDownFlag = KeyDownFlag = false;
    };
    // Only Shift alone reverses rotation and zoom; Shift together with Ctrl or Alt counts as no
    // Shift.
    const bool shiftAlone = ShiftState == ShiftBit;
    // Clears the busy markers of the solid and the mesh and resets the view to the model before
    // the plane's own rotation and shift are applied.
    const auto planeView = [&](ViewButton button) {
        Solid.ClearBusy();
        MeshBusy = false;
        Button = button;
        View.ResetView(state.Grid, Maximize, ToolPanelVisible);
    };
    // Every listed code redraws; the default branch turns this off for unknown codes.
    effects.Redraw = true;
    switch (code) {
    // Esc and 77–79 change nothing but still redraw.
    case 27: case 77: case 78: case 79: break;
    // The arrow keys move the view by 0.1 in x or y.
    case 37: View.Translate(-0.1, 0, 0); break;
    case 38: View.Translate(0, 0.1, 0); break;
    case 39: View.Translate(0.1, 0, 0); break;
    case 40: View.Translate(0, -0.1, 0); break;
    case 48:
        planeView(ViewButton::XYZ);
        effects.ResetScrollBars = true;
        // The stored scroll positions are zeroed together with the bars the window resets.
        std::fill(std::begin(LastScrollPos), std::end(LastScrollPos), 0);
        View.SetDefaultOrientation();
        break;
    case 49:
        // The y,z view turns −90° about y, then −90° about z; each plane view then moves by (−0.5,
        // −0.4) and enlarges 1.2 times.
        planeView(ViewButton::YZ);
        View.Rotate(1, -90);
        View.Rotate(2, -90);
        View.Translate(-0.5, -0.4, 0);
        scaleView(1.2);
        break;
    case 50:
        planeView(ViewButton::XZ);
        View.Rotate(0, -90);
        View.Translate(-0.5, -0.4, 0);
        scaleView(1.2);
        break;
    case 51:
        planeView(ViewButton::XY);
        View.Translate(-0.5, -0.4, 0);
        scaleView(1.2);
        break;
    case 52:
        WhiteBackground = !WhiteBackground;
        BackgroundColor = WhiteBackground ? 0xFFFFFF : 0;
        break;
    case 53:
        Maximize = !Maximize;
        // The extents are recomputed for the new Maximize state before the defaults and the view
        // are restored.
        View.ComputeExtents(state.Grid, Maximize);
        RestoreDefaults(state);
        effects.ResetScrollBars = true;
        // The frame of the new extents alone, once.
        SolidMode = false;
        break;
    case 82:
        RestoreDefaults(state);
        effects.ResetScrollBars = true;
        // The reset switched the material and BC fills off: the picture follows the fill
        // mode that is left, as after any other command.
        SolidMode = Fill != FillMode::None;
        break;
    case 66:
        // The background steps to the next standard colour and the white-background switch goes
        // off.
        WhiteBackground = false;
        ++BackgroundIndex;
        BackgroundColor = ColourFromIndex(Materials, BackgroundIndex);
        break;
    case 67: effects.ChooseFont = true; break;
    // E, Q and W turn 5° about z, x and y, only in the x,y,z view; Shift alone turns the other
    // way.
    case 69: if (Button == ViewButton::XYZ) View.Rotate(2, shiftAlone ? -5 : 5); break;
    case 81: if (Button == ViewButton::XYZ) View.Rotate(0, shiftAlone ? -5 : 5); break;
    case 87: if (Button == ViewButton::XYZ) View.Rotate(1, shiftAlone ? -5 : 5); break;
    // Choosing the item already shown hides the labels; another item replaces it.
    case 71: ToggleLabels(SurfaceLabels::BCTypeValues); break;
    case 74: ToggleLabels(SurfaceLabels::BCTypes); break;
    case 256: ToggleLabels(SurfaceLabels::Surfaces); break;
    case 257: ToggleLabels(SurfaceLabels::Sets); break;
    case 72: MeshButton = !MeshButton; break;
    case 73: InputMeshTicks = !InputMeshTicks; break;
    case 75:
        // A new mesh colour also switches the mesh on.
        MeshButton = true;
        ++MeshColorIndex;
        MeshColor = ColourFromIndex(Materials, MeshColorIndex);
        break;
    case 76: ShowHeatSources = !ShowHeatSources; break;
    case 80: ShowBoxes = !ShowBoxes; break;
    case 84: ShowRotationCentre = !ShowRotationCentre; break;
    case 88:
        ++AxisColorIndex;
        AxisColor = ColourFromIndex(Materials, AxisColorIndex);
        break;
    case 89:
        ShowTempPlane = !ShowTempPlane;
        // The plane needs a normal of 1, 2 or 3; otherwise it stays off and the user is told.
        if (ShowTempPlane && (state.Display.PlaneNormal < 1 || state.Display.PlaneNormal > 3)) {
            ShowTempPlane = false;
            diagnostics.Notify(platform::MessageKind::Information, "No temperature plane given");
        }
        break;
    // Z zooms by 1.1, with Shift alone by 0.9.
    case 90: scaleView(shiftAlone ? 0.9 : 1.1); break;
    default: effects.Redraw = false; break;
    }
    return effects;
}

void Post3DView::RestoreDefaults(const State& state) {
    MeshButton = false;
    InputMeshTicks = false;
    ResetDisplayOptions();
    ResetViewSettings();
    RestoreView(state);
}

void Post3DView::ToggleLabels(SurfaceLabels labels) {
    // Radio items that can also be unchecked: e.g. with BC types shown, 74 again hides them, and
    // 71 then shows the type values.
    if (LabelsShown && Labels == labels) {
        LabelsShown = false;
        return;
    }
    Labels = labels;
    LabelsShown = true;
}

bool Post3DView::ClearsBackground(const State& state) const {
    // The background is left unfilled only when a run is in progress, every band is on and this is
    // a solving redraw, so the new solid paints over the old one.
    return !(state.Flags.CalculationRunning && Bands.AllBandsOn && SolvingRedraw);
}

bool Post3DView::Redraw(State& state, platform::Diagnostics& diagnostics, Canvas3D& canvas,
                        SolidProgress& progress, bool leftDragPreview) {
    // The flags are read afresh at each check, so a key or button pressed during the drawing is
    // seen at the next one.
    const auto aborted = [this] { return MouseDownFlag || KeyDownFlag; };
    SolidDrawn = false;
    if (ClearsBackground(state)) canvas.FillBackground(BackgroundColor);
    int tilted = 0;
    // Rows of the view matrix whose third entry exceeds 1e-4 are counted; with at most one such
    // row the axes are drawn once more over the solid, while two or three such rows leave them
    // under it.
    for (int row = 0; row < 3; ++row)
        if (View.ViewMatrix[static_cast<std::size_t>(row)][2] > 1e-4) ++tilted;
    const bool axesAgain = tilted <= 1;
    Overlays3D overlays(View, canvas);
    overlays.Pens.Background = BackgroundColor;
    overlays.DrawAxes(state, Button, AxisColor, LabelColor);
    if (InputMeshTicks) overlays.DrawInputMeshTicks(state, LabelColor);
    const auto boxes = [&] {
        overlays.DrawBoxes(state, ShowBoxes, ShowEmptyBoxes, ShowHeatSources, WhiteBackground);
    };
    const bool cutOut = state.Display.CutOutMode == 2;
    // The mesh is drawn with the boxes, never during a solving redraw and not once a key or button
    // is down.
    if (!SolvingRedraw && MeshButton && !aborted()) {
        boxes();
        DrawMesh(state, overlays, progress);
    }
    // Box outlines serve as the wireframe when there is no solid, after an abort, when asked for
    // on the solid, or in cut-out mode.
    if (!SolidMode || aborted() || ShowWireframeOnSolid || cutOut) boxes();
    if (ShowRotationCentre) overlays.DrawRotationCentre(LabelColor);
    // Set labels go through DrawSets; every other label kind through DrawBCSurfaces.
    if (LabelsShown && Labels != SurfaceLabels::Sets) overlays.DrawBCSurfaces(state, Labels);
    if (LabelsShown && Labels == SurfaceLabels::Sets) overlays.DrawSets(state, true, LabelColor);
    if (ShowTempPlane) overlays.DrawTempPlane(state, LabelColor);
    const DisplaySettings& d = state.Display;
    if (ShowMatlabBox) {
        overlays.Pens.Pen = LabelColor;
        overlays.Pens.Style = PenStyle::Solid;
        overlays.DrawBox3D(true, d.MatlabXMin, d.MatlabXMax, d.MatlabYMin, d.MatlabYMax, d.MatlabZMin, d.MatlabZMax);
    }
    if (cutOut && ShowCutOutBox) {
        const NumericalGrid& g = state.Grid;
        // The cut-out offsets are measured from the high face of the first used cell on each axis,
        // its index clamped to 0..MaxCells+1, as in WalkRange.
        const auto origin = [](const CellLineArray& centres, const CellLineArray& widths, int used) {
            const auto m = std::clamp(used, 0, MaxCells + 1);
            return static_cast<double>(centres[m] + widths[m] / 2);
        };
        const double ox = origin(g.CellXC, g.CellDX, g.MinUsedI), oy = origin(g.CellYC, g.CellDY, g.MinUsedJ),
                     oz = origin(g.CellZC, g.CellDZ, g.MinUsedK);
        // A dashed grey outline, black on a white background; the pen goes back to solid for what
        // follows.
        overlays.Pens.Pen = WhiteBackground ? 0x000000 : 0x808080;
        overlays.Pens.Style = PenStyle::Dashed;
        overlays.DrawBox3D(true, ox + d.CutOutXMin, ox + d.CutOutXMax, oy + d.CutOutYMin, oy + d.CutOutYMax,
                           oz + d.CutOutZMin, oz + d.CutOutZMax);
        overlays.Pens.Style = PenStyle::Solid;
    }
    // The ticks are drawn a second time so that their numbers lie over the boxes, labels and
    // planes drawn since.
    if (InputMeshTicks) overlays.DrawInputMeshTicks(state, LabelColor);
    // Without a solid, or after an abort, the redraw counts as complete.
    if (!SolidMode || aborted()) return true;
    // While the left button drags, the boxes stand in for the solid.
    if (leftDragPreview) {
        boxes();
        return true;
    }
    SolidSettings settings;
    settings.Mode = Fill;
    settings.Flux = Flux;
    settings.AbsFlows = AbsFlows;
    settings.SurfaceMesh = SurfaceMesh;
    settings.Bands = Bands;
    settings.BCColours = Materials.LegendColors;
    // The BC fill walks CellKind; the other fills walk the display map PostCellKind.
    const CellArray<std::uint8_t>& map =
        Fill == FillMode::BCType ? state.Grid.CellKind : state.Grid.PostCellKind;
    const SolidResult result = Solid.BuildSolid(state, diagnostics, map, View, Scale, settings, canvas, progress);
    // An early end leaves SolidDrawn false and CaptionPrefix at the grid text.
    if (!result.Completed) return false;
    SolidDrawn = true;
    // E.g. 1234 stored faces give "1234 polygons ".
    CaptionPrefix = std::to_string(result.PolygonCount) + " polygons ";
    // A cut-out box beside the model leaves no cell to draw: the caption says why.
    if (cutOut && result.PolygonCount == 0) CaptionPrefix = " Cut-out box is outside region...";
    if (axesAgain) overlays.DrawAxes(state, Button, AxisColor, LabelColor);
    return true;
}

void Post3DView::DrawMesh(const State& state, Overlays3D& overlays, SolidProgress& progress) {
    // LetEventsRun may start a nested redraw; MeshBusy keeps it from drawing a second mesh.
    if (MeshBusy) return;
    MeshBusy = true;
    // The view button at the start is kept, so a change of view during the drawing stops it.
    const ViewButton button = Button;
    // The mesh goes on while the mesh button and the same view button stay down, and in the
    // x,y,z view while no key or button is held.
    const auto pending = [&] {
        // True means stop: the events asked for a new picture, the mesh was switched off, the view
        // changed, or, in the x,y,z view, a key or button is down.
        const bool newPicture = progress.LetEventsRun();
        return newPicture || !MeshButton || Button != button ||
               (button == ViewButton::XYZ && (MouseDownFlag || KeyDownFlag));
    };
    overlays.DrawMesh(state, button, Projections, MeshColor, pending);
    MeshBusy = false;
}

std::optional<std::string> Post3DView::Caption(const State& state, bool leftButtonDown,
                                               bool windowActive, int width, int height) {
    if (leftButtonDown && !windowActive) return std::nullopt;
    if (state.Solver.ScreenUpdateMode == 0 && state.Solver.ScreenUpdateIterations == 1) return std::nullopt;
    std::string mode;
    switch (Fill) {
    case FillMode::Material: mode = " -Mat"; break;
    case FillMode::Temperature: mode = " -T"; break;
    case FillMode::HeatFlux: mode = " -q"; break;
    case FillMode::BCType: mode = " -BC:s"; break;
    case FillMode::None: break;
    }
    std::string solving;
    if (state.Flags.CalculationRunning) solving = UpdateOnSolve ? " -Solving -Updating" : " -Solving";
    // The notice replaces the caption; its flag is cleared only on a call without the left button,
    // so it stays up for the whole drag and shows once more at release.
    if (View.ZoomLimitHit) {
        if (!leftButtonDown) View.ZoomLimitHit = false;
        return std::string(" --- ZOOM LIMIT REACHED! ---");
    }
    if (leftButtonDown)
        return "Window size W=" + std::to_string(width) + " H=" + std::to_string(height) + "  " +
               CaptionPrefix + mode + solving;
    // E.g. "Post-3D Nx=10 Ny=20 Nz=5 -T -Solving" during a run with the temperature fill and
    // UpdateOnSolve off.
    return "Post-3D " + CaptionPrefix + mode + solving;
}

void Post3DView::MouseDrag(bool leftButton, int dx, int dy, int width, int height) {
    // Sizes of at least 1 keep the divisions below finite.
    width = std::max(width, 1), height = std::max(height, 1);
    if (leftButton) {
        if (Button == ViewButton::XYZ && dx != 0) {
            const int axis = ShiftState == ShiftBit ? 0 : ShiftState == CtrlBit ? 2 : 1;
            // A drag across the whole width turns 400°; e.g. 100 px in a 400 px wide view turns
            // 100°.
            View.Rotate(axis, 400.0 * dx / width);
        }
        // A drag upward by a third of the height or more would give a factor ≤ 0 and turn
        // the view inside out or collapse it.
        const double f = std::max(3.0 * dy / height + 1, 0.1);
        // E.g. dy = 50 in a 300 px high view gives 3·50/300 + 1 = 1.5; dy = −150 would give −0.5
        // and is raised to 0.1.
        if (View.Scale(f, f, f)) MouseDownFlag = KeyDownFlag = false;
    } else {
        // Screen y grows downward, so dy is negated; a drag across the whole width moves 2.6,
        // across the whole height 1.9.
        View.Translate(2.6 * dx / width, 1.9 * -dy / height, 0);
    }
}

void Post3DView::ScrollChanged(int bar, int position) {
    // Bar numbers index LastScrollPos[1..6]; any other number is ignored.
    if (bar < 1 || bar > 6) return;
    // Each move acts by its difference from the last position, so the view changes step by step
    // rather than being set from the bar.
    const int d = position - LastScrollPos[bar];
    switch (bar) {
    // Bars 1–3 turn about x, y and z by the difference in degrees, whatever the view button.
    case 1: case 2: case 3: View.Rotate(bar - 1, d); break;
    case 4: View.Translate(d / 200.0, 0, 0); break;
    case 5: View.Translate(0, -d / 200.0, 0); break;
    case 6: {
        // The zoom is symmetric: +20 gives 1 + 0.1 = 1.1 and −20 gives 1/(1 + 0.1), so moving the
        // bar back restores the scale.
        const double t = d / 200.0;
        if (View.Scale(t > 0 ? 1 + t : 1 / (1 - t), t > 0 ? 1 + t : 1 / (1 - t), t > 0 ? 1 + t : 1 / (1 - t)))
            MouseDownFlag = KeyDownFlag = false;
        break;
    }
    }
    LastScrollPos[bar] = position;
}

void Post3DView::RangeButtonClick(RangeButton button) {
    // The range applies to heat flux for the heat-flux fill and to temperature for any other.
    const ScaleKind kind = ScaleDisplay();
    ApplyRangeButton(button, Scale.Min(kind), Scale.Max(kind));
    // The palette is rebuilt for the new range, and TempBarsBuilt false asks for the bars to be
    // built again.
    Scale.BuildPalette();
    TempBarsBuilt = false;
}

}  // namespace fento
