/*
 * Runs the 2-D post view. PrepareCut readies the model's index maps, cell geometry and display
 * map, builds the cut and sets up the page. ApplyCommand turns key and button codes into changes
 * of the view matrix, colours and options. Draw then paints the layers onto a canvas. State is
 * held in the Post2DView members and in the shared State flags (Post2DDataReady, Post2DViewReady,
 * DisplayMapReady, TempScaleReady), which these methods read and set. PrepareCut supplies the
 * extents and first framing that Draw relies on, and CommandDone records each code so that
 * ApplyCommand can tell a held key's repeats.
 */
#include "post/view2d/Post2DView.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <filesystem>

#include "core/model/CellModel.h"
#include "core/model/MeshGeometry.h"
#include "core/model/Preparation.h"
#include "core/Helpers.h"
#include "post/DisplayMap.h"
#include "post/view2d/CutPainter2D.h"
#include "post/view2d/MaterialLegend2D.h"
#include "post/view2d/PointReadout2D.h"

namespace fento {

std::string DurationText2D(double seconds) {
    const std::string text = SecondsToTimeStr(seconds);
    // When the time string comes out as "0s", the plain number text of the seconds takes its
    // place, so a short simulated time still shows a value.
    if (text == "0s") return NumberText2D(seconds) + "s";
    return text;
}

Post2DView::Post2DView() { SetDefaultColours2D(); }

void Post2DView::SetDefaultColours2D() {
    // The indices 15 and 14 select entries of LegendColors2D, which is copied from BoxIndexColor
    // below; the cycling commands 66, 75 and 88 step on from these indices.
    BackgroundColor2D = 0xFFFFFF;
    MeshColor2D = AxisColor2D = 0;
    LabelColor2D = 255;
    BackgroundIndex2D = 15;
    MeshColorIndex2D = AxisColorIndex2D = 14;
    WhiteBackground = true;
    LegendColors2D = BoxIndexColor;
}

void Post2DView::InitializeSettings() {
    SetDefaultColours2D();
    Field.Display = Display2D::None;
    Field.MeshShown = false;
    Field.Scale.UseGreyScale = false;
    Iso.Settings.IsoColor = 0;
    Arrows.Settings.ArrowColor = 0;
    Iso.Settings.IsoSettingsSet = false;
    Field.Scale.TScaleMin = 0;
    Field.Scale.TScaleMax = 20;
    Field.Scale.QScaleMin = 0;
    Field.Scale.QScaleMax = 1;
    Iso.Settings.IsoMin = 0;
    Iso.Settings.IsoMax = 20;
    Iso.Settings.IsoLevelCount = 10;
    // With both flags cleared, the next EnsureScaleRange replaces the 0..20 and 0..1 defaults set
    // above with the automatic range of the shown display.
    TScale2DReady = QScale2DReady = false;
    // The palette is rebuilt after the scale limits are set, so the colours follow the new limits.
    Field.Scale.BuildPalette();
    Printing2D = DragAbort2D = KeyAbort2D = false;
    FontColor2D = FontDialogColor2D;
    Field.ShowTempScale = MatLegend.ShowSolidScale2D = true;
}

void Post2DView::CollectMaterialLegend(const State& state) {
    // The legend explains the picture: the colours of the material database would differ from
    // the field wherever the boxes do not carry them (a text validated in the editor, a material
    // recoloured since the export).
    CollectMaterialLegend2D(state, MatLegend, LegendColors2D);
}

void Post2DView::ClearBusyFlags() {
    Field.DrawBusy2D = MeshBusy2D = Iso.IsoBusy = Arrows.ArrowBusy = false;
}

void Post2DView::SelectCutItem(const State& state, int item) {
    // CutItem must be set before PlaneCoordinate(), which picks its override field through
    // CutAxesOf(CutItem); out-of-range items are clamped to the first or last item.
    CutItem = std::clamp(item, 0, CutItemCount - 1);
    // Zeroing all three fields first leaves only the plane normal's field non-zero once the
    // default is written.
    CutOverride.fill(0);
    PlaneCoordinate() = DefaultCutCoordinate(state, CutItem);
}

void Post2DView::PrepareCut(State& state, platform::Diagnostics& diagnostics, int width, int height) {
    SharedFlags& flags = state.Flags;
    // Tables that a changed text has not yet replaced give no cut: the last cut stays, out of
    // date, until a validation.
    if (!flags.Post2DDataReady && !state.Input.TextAheadOfTables) {
        // Without post data, the display map is marked stale so that the block below can prepare
        // it again.
        if (!flags.PostDataReady) flags.DisplayMapReady = 0;
        // The flag is set before the work, so later calls skip this block until something clears
        // it.
        flags.Post2DDataReady = 1;
        // While a calculation runs, the index maps and cell arrays are left as they are and the
        // cut is built from the existing ones.
        if (!flags.CalculationRunning) MakeIndexMaps(state, diagnostics, false);
        if (state.Run.PreparationFailed) return;
        if (!flags.CalculationRunning) {
            FitCellArrays(state.Grid);
            MakeCellWidths(state, diagnostics, false);
            MakeCellCentres(state);
        }
        // The display map is the 3-D view's too: its solid draws the faces that border the
        // boundary kinds marked with it, so a cut built anew (at every run start) keeps the solid.
        BuildDisplayMap(state);
        // The cell map is prepared only after an input change, once per stale display map, and
        // never during a run.
        if (flags.InputChanged && !flags.DisplayMapReady && !flags.CalculationRunning) {
            PrepareCellMap(state);
            flags.DisplayMapReady = 1;
        }
        Cut.BuildCut(state, CutItem, PlaneCoordinate());
    }
    // This check also covers calls that skipped the block above, so a failed preparation from an
    // earlier call still stops the caption and view setup.
    if (state.Run.PreparationFailed) return;
    // The caption base is the file name without its directory, upper-cased, plus the cut's cell
    // counts. For example, "/x/wall.mdl" with a 40 × 25 cut gives " WALL.MDL   Nx=40 Ny=25".
    std::string name = std::filesystem::path(state.Files.CurrentFileName).filename().string();
    // The cast to unsigned char keeps toupper defined for bytes above 127.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    CaptionBase2D = " " + name + "   Nx=" + std::to_string(Cut.D2Nx) + " Ny=" + std::to_string(Cut.D2Ny);
    View.SetPageSize(width, height);
    ClientWidth2D = std::max(width, 1);
    ClientHeight2D = std::max(height, 1);
    // Extents are recomputed on every call, since the cut may have been rebuilt with other
    // lengths.
    View.ComputeExtents2D(Cut, MaximizeScale);
    // Only on the first call after the flag is cleared are the command memory, abort and busy
    // flags reset and the view framed anew; later calls keep the user's pan, zoom and rotation.
    if (!flags.Post2DViewReady) {
        LastCommand2D = 0;
        DragAbort2D = KeyAbort2D = false;
        ClearBusyFlags();
        RestoreView();
        flags.Post2DViewReady = 1;
    }
}

void Post2DView::Resize(int width, int height) {
    ClientWidth2D = std::max(width, 1);
    ClientHeight2D = std::max(height, 1);
    View.SetPageSize(width, height);
    // The view matrix is kept; only the world window is recomputed, so the screen layout follows
    // the new aspect ratio.
    View.SetWindow2D(false);
}

void Post2DView::RestoreView() {
    View.ResetView2D(false);
    View.InitialFraming2D(Cut);
}

CommandResult2D Post2DView::ApplyCommand(int code) {
    // By default the picture is redrawn; the default case clears Draw for unknown codes.
    CommandResult2D result{true, false};
    // Held keys repeat their code: these act once per press.
    const bool once = code == 48 || code == 49 || code == 50 || code == 51 || code == 72;
    // A once-only code is ignored when it equals the last recorded command, or when the record is
    // 0 (as after a view restore). It then returns with Draw false.
    if (once && (LastCommand2D == code || LastCommand2D == 0)) return {false, false};
    switch (code) {
        // These codes change nothing here and only ask for a redraw.
        case 27: case 48: case 49: case 50: case 71: case 74: case 76: case 77: case 78:
        case 79: case 80: case 84:
            break;
        // Arrow keys pan by a tenth of a view unit; up (38) moves by +0.1 in v.
        case 37: View.ViewMove2D(-0.1, 0); break;
        case 38: View.ViewMove2D(0, 0.1); break;
        case 39: View.ViewMove2D(0.1, 0); break;
        case 40: View.ViewMove2D(0, -0.1); break;
        case 51:
            Field.DrawBusy2D = MeshBusy2D = false;
            // Code 51 starts from the identity view, then shifts and zooms by 1.2 instead of using
            // InitialFraming2D.
            View.ResetView2D(false);
            View.ViewMove2D(-0.5, -0.4);
            result.ZoomLimitMessage = View.ViewZoom2D(1.2, 1.2);
            break;
        case 52:
            WhiteBackground = !WhiteBackground;
            // Black background with white axes, or white background with black axes.
            BackgroundColor2D = WhiteBackground ? 0xFFFFFF : 0;
            AxisColor2D = WhiteBackground ? 0 : 0xFFFFFF;
            break;
        case 53:
            MaximizeScale = !MaximizeScale;
            // The extents must be recomputed before RestoreView, because ResetView2D derives its
            // scales from them.
            View.ComputeExtents2D(Cut, MaximizeScale);
            FontColor2D = FontDialogColor2D;
            LastCommand2D = 0;
            DragAbort2D = KeyAbort2D = false;
            ClearBusyFlags();
            RestoreView();
            break;
        case 66:
            WhiteBackground = false;
            // Cycles 0..15 and wraps from 15 to 0. WhiteBackground is cleared because the colour
            // now comes from the legend table.
            BackgroundIndex2D = BackgroundIndex2D >= 15 ? 0 : BackgroundIndex2D + 1;
            BackgroundColor2D = LegendColors2D[static_cast<std::size_t>(BackgroundIndex2D)];
            break;
        case 67: result.FontDialog = true; break;
        case 69: View.ViewRotate2D(90); break;
        case 73: Numbering.AtEdges = !Numbering.AtEdges; break;
        case 75:
            // Choosing a mesh colour also switches the mesh on.
            Field.MeshShown = true;
            MeshColorIndex2D = MeshColorIndex2D >= 15 ? 0 : MeshColorIndex2D + 1;
            MeshColor2D = LegendColors2D[static_cast<std::size_t>(MeshColorIndex2D)];
            break;
        case 88:
            AxisColorIndex2D = AxisColorIndex2D >= 15 ? 0 : AxisColorIndex2D + 1;
            AxisColor2D = LegendColors2D[static_cast<std::size_t>(AxisColorIndex2D)];
            break;
        case 72: case 86: Field.MeshShown = !Field.MeshShown; break;
        // Shift reverses the direction: 81 rotates by +5° without Shift and by −5° with it; 87
        // does the opposite.
        case 81: View.ViewRotate2D(ShiftState2D == 1 ? -5 : 5); break;
        case 82:
            FontColor2D = FontDialogColor2D;
            DragAbort2D = KeyAbort2D = false;
            LastCommand2D = 0;
            ClearBusyFlags();
            RestoreView();
            break;
        case 87: View.ViewRotate2D(ShiftState2D == 1 ? 5 : -5); break;
        // Shift zooms out by 0.9; otherwise the view zooms in by 1.1. If a pixel mapping hit the
        // clamp limit, ViewZoom2D halves the view instead and reports it.
        case 90: result.ZoomLimitMessage = View.ViewZoom2D(ShiftState2D == 1 ? 0.9 : 1.1, ShiftState2D == 1 ? 0.9 : 1.1); break;
        default: result.Draw = false; break;
    }
    // Clearing both stop flags lets the next drawing run in full after the zoom-limit message.
    if (result.ZoomLimitMessage) DragAbort2D = KeyAbort2D = false;
    return result;
}

void Post2DView::EnsureScaleRange(State& state) {
    // The automatic range marks the 3-D view's flag as well; the 2-D view keeps its own.
    const std::uint8_t shared = state.Flags.TempScaleReady;
    // Only one range is filled per call: the temperature range when temperature is shown,
    // otherwise the heat-flux range for a flux display or colour-coded arrows.
    if (Field.Display == Display2D::Temperature && !TScale2DReady) {
        AutoScaleRange(state, Field.Scale, ScaleKind::Temperature);
        TScale2DReady = true;
    } else if ((Field.Display == Display2D::HeatFlux ||
                (ShowArrows && Arrows.Settings.ColourMode == ArrowColourMode::ColorCoded)) &&
               Field.Display != Display2D::Temperature && !QScale2DReady) {
        AutoScaleRange(state, Field.Scale, ScaleKind::HeatFlux);
        QScale2DReady = true;
    }
    state.Flags.TempScaleReady = shared;
}

void Post2DView::PickCurrentRange2D(float& min, float& max) const {
    // These sentinels stand when no field or arrows are shown. For example, a = 1e20 becomes 0 and
    // then 1e-5, b stays −1e20, so the result is min 1e-5 and max 1.00001.
    float a = 1e20f, b = -1e20f;
    if (Field.Display == Display2D::Temperature) {
        a = Field.DrawnTMin;
        b = Field.DrawnTMax;
    } else if (Field.Display == Display2D::HeatFlux) {
        a = Field.DrawnQMin;
        b = Field.DrawnQMax;
    } else if (ShowArrows) {
        a = Arrows.Settings.ArrowQMin;
        b = Arrows.Settings.ArrowQMax;
    }
    a = std::clamp(a, -1e20f, 1e20f);
    b = std::clamp(b, -1e20f, 1e20f);
    // Caps the upper value at 1e6. A lower value above 1e5 is taken as unset and becomes 0.
    if (b > 1e6f) b = 1e6f;
    if (a > 1e5f) a = 0;
    // Values whose magnitude is below 1e-5 are raised to 1e-5, so neither limit ends up exactly
    // zero.
    if (std::fabs(b) < 1e-5f) b = 1e-5f;
    if (std::fabs(a) < 1e-5f) a = 1e-5f;
    min = a;
    // When the maximum is not at least 1e-4 above the minimum, the span is forced to 1. For
    // example, 20 and 20 give 20 and 21.
    max = a + 1e-4f >= b ? a + 1 : b;
}

void Post2DView::ApplyRangeButton2D(RangeButton button) {
    // Any display other than temperature, including material and none, acts on the heat-flux
    // range.
    const ScaleKind kind = Field.Display == Display2D::Temperature ? ScaleKind::Temperature : ScaleKind::HeatFlux;
    ApplyRangeButton(button, Field.Scale.Min(kind), Field.Scale.Max(kind));
    Field.Scale.BuildPalette();
}

void Post2DView::DrawAxes2D(Canvas2D& canvas) {
    CutPainter2D painter(View, canvas, Printing2D);
    // The namespace qualification is needed: inside the member an unqualified DrawAxes2D would
    // find this member first.
    fento::DrawAxes2D(painter, Cut, OverlayColours());
}

void Post2DView::clearBackground(State& state, Canvas2D& canvas) {
    // A printer page keeps its blank paper; no background fill is done.
    if (Printing2D) return;
    // A plain field refresh during a run paints over the last picture without flicker.
    if (state.Flags.CalculationRunning && Field.Bands.AllBandsOn2D && RunUpdate2D && !ShowIsotherms &&
        !ShowArrows && !ShowSimulationTime)
        return;
    canvas.FillBackground(BackgroundColor2D);
}

void Post2DView::drawMesh(CutPainter2D& painter, const DrawInterrupt& interrupt) {
    // The busy flag stops a nested call while a mesh drawing is under way.
    if (MeshBusy2D) return;
    MeshBusy2D = true;
    // The text drawn after the mesh takes the mesh colour until a view restore or
    // InitializeSettings resets FontColor2D.
    FontColor2D = MeshColor2D;
    // The mesh drawing stops when the caller interrupts or when the mesh is switched off
    // meanwhile.
    DrawCutMesh(painter, Cut, MeshColor2D, [&] { return (interrupt && interrupt()) || !Field.MeshShown; });
    MeshBusy2D = false;
}

void Post2DView::drawOverlays(State& state, platform::Diagnostics& diagnostics, CutPainter2D& painter,
                              bool pixelBranch, const DrawInterrupt& interrupt) {
    Canvas2D& canvas = painter.Canvas();
    const bool temperatureOrFlux = Field.Display == Display2D::Temperature || Field.Display == Display2D::HeatFlux;
    // With temperature or flux shown, this is where the mesh is drawn, but only over a pixel
    // picture; Draw's earlier mesh pass covers the other displays.
    if (Field.MeshShown && temperatureOrFlux && pixelBranch) drawMesh(painter, interrupt);
    if (ShowArrows) {
        ArrowDrawContext context;
        context.Printing = Printing2D;
        context.ClientWidth = ClientWidth2D;
        context.ClientHeight = ClientHeight2D;
        context.Background = BackgroundColor2D;
        context.TemperatureShown = Field.Display == Display2D::Temperature;
        context.Interrupt = [&] { return (interrupt && interrupt()) || !ShowArrows; };
        if (Printing2D) canvas.SetPenWidth(ArrowPenWidth);
        // The arrow norm is computed before the arrows are drawn, and its text is kept for the
        // panel.
        ArrowNormText = Arrows.ComputeArrowNorm(state, diagnostics, Cut, View, Field, context, Field.DrawBusy2D);
        PainterArrowSink sink(painter, Arrows.Settings);
        Arrows.DrawArrows(state, diagnostics, Cut, View, Field, &sink, context, true, Field.DrawBusy2D);
        // The printer pen is restored after the arrows so that the later line work uses the normal
        // print width.
        if (Printing2D) canvas.SetPenWidth(PrintPenWidth);
    }
    // Isotherms are skipped while the arrow bar is being dragged, so that drag redraws stay quick.
    if (ShowIsotherms && !Arrows.Settings.ArrowBarDragging) {
        IsoDrawContext context;
        context.Printing = Printing2D;
        context.ClientWidth = ClientWidth2D;
        context.ClientHeight = ClientHeight2D;
        context.Background = BackgroundColor2D;
        context.PixelStep = state.Display.IsoPixelStep;
        context.LabelConfig = state.Display.IsoLabelConfig;
        context.LabelStep = state.Display.IsoLabelStep;
        context.Interrupt = [&] { return (interrupt && interrupt()) || !ShowIsotherms; };
        PainterIsothermSink sink(painter);
        Iso.DrawIsotherms(state, diagnostics, Cut, View, sink, context, Field.DrawBusy2D);
    }
}

void Post2DView::Draw(State& state, platform::Diagnostics& diagnostics, Canvas2D& canvas,
                      int topLimit, const DrawInterrupt& interrupt) {
    CaptionText2D = CaptionBase2D;
    // During a run the display map counts as ready, so the cell-map preparation below never runs
    // mid-calculation.
    if (state.Flags.CalculationRunning) state.Flags.DisplayMapReady = 1;
    if (state.Flags.InputChanged && !state.Flags.DisplayMapReady) {
        PrepareCellMap(state);
        state.Flags.DisplayMapReady = 1;
    }
    const bool fieldDrawable = FieldDrawable();
    // Pen width: PrintPenWidth when printing, otherwise 2 with ThickPen and 1 without.
    canvas.SetPenWidth(Printing2D ? PrintPenWidth : ThickPen ? 2 : 1);
    CutPainter2D painter(View, canvas, Printing2D);
    // These colours are captured before any mesh pass changes FontColor2D; the closing text uses a
    // fresh set.
    const Overlay2DColours colours = OverlayColours();
    const bool stopped = DragAbort2D || KeyAbort2D;
    // While a quick cell picture waits for the release of the button, the next one paints
    // over it without flicker.
    if (!OverlayOnly && !ExactPicturePending) clearBackground(state, canvas);
    // OverlayOnly lasts for one drawing only: it spares the background here and keeps the field
    // out through FieldDrawable.
    OverlayOnly = false;
    // The preview frame is drawn both before and after the field, so the field cannot cover it.
    if (PreviewFrame && !Printing2D) DrawPreviewFrame(canvas, ClientWidth2D, ClientHeight2D);
    if (ShowAxes && !Printing2D) fento::DrawAxes2D(painter, Cut, colours);
    const bool temperatureOrFlux = Field.Display == Display2D::Temperature || Field.Display == Display2D::HeatFlux;
    // For displays other than temperature or flux, the mesh goes under everything else and is
    // skipped while stopped or while the left button is held in this window.
    if (Field.MeshShown && !stopped && !LeftButtonDownAndActive2D && !temperatureOrFlux) drawMesh(painter, interrupt);
    if (OutlineMaterials) DrawOutlines2D(painter, Cut, AxisColor2D);
    if (!DragAbort2D && !KeyAbort2D) {
        if (ShowSimulationTime && !state.Solver.AnalysisIsSteady)
            painter.TextAt(2, 2, DurationText2D(state.Run.CurrentTime), FontColor2D, BackgroundColor2D);
        bool pixels = false;
        // With the left button held in this window only the quick layers are drawn.
        if (fieldDrawable && !LeftButtonDownAndActive2D) {
            EnsureScaleRange(state);
            // PixelByPixel always takes the pixel path, and Fastest asks the field which path is
            // quicker; material display and printing then force cell by cell.
            pixels = Method == DrawMethod2D::PixelByPixel ||
                     (Method == DrawMethod2D::Fastest && Field.PixelMethodFaster(Cut, View));
            if (Field.Display == Display2D::Material || Printing2D) pixels = false;
            // The left button held in another window (a drag there that redraws this view):
            // the quick cell picture now, the pixel picture after the release.
            if (pixels && Method == DrawMethod2D::PixelByPixel && LeftButtonDown2D) {
                pixels = false;
                ExactPicturePending = true;
            }
            if (pixels) {
                // BeginPixels and EndPixels bracket the pixel drawing, so the buffer is released
                // even when the drawing is interrupted.
                const PixelBuffer buffer = canvas.BeginPixels();
                const auto result = Field.DrawPixelByPixel(state, diagnostics, Cut, View, buffer, topLimit, interrupt);
                canvas.EndPixels();
                // The pixel caption is set only for a complete drawing. For example, 48000 pixels
                // set on a 400 × 120 area give "48000 pixels drawn (400x120)".
                if (result.Complete)
                    CaptionText2D = std::to_string(result.PixelsSet) + " pixels drawn (" +
                                    std::to_string(result.Width) + "x" + std::to_string(result.Height) + ")";
            } else if (Field.DrawCellByCell(state, diagnostics, Cut, View, canvas, Printing2D ? DrawInterrupt{} : interrupt) >= 0) {
                CaptionText2D = std::to_string(Field.FieldCellCount) + " polygons drawn";
            }
        }
        // Overlays run even when no field was drawn, which is how an OverlayOnly drawing adds
        // isotherms or arrows over the existing picture.
        drawOverlays(state, diagnostics, painter, pixels, Printing2D ? DrawInterrupt{} : interrupt);
    }
    // Outlines are drawn again over the field, which may have covered the first pass.
    if (fieldShown() && !DragAbort2D && !KeyAbort2D && OutlineMaterials) DrawOutlines2D(painter, Cut, AxisColor2D);
    if (PreviewFrame && !Printing2D) DrawPreviewFrame(canvas, ClientWidth2D, ClientHeight2D);
    // The printed page takes the window's proportions: the unit grows with the printer's text.
    Numbering.PenWidth = ThickPen ? 2 : 1;
    // The text after the mesh takes its colour.
    const Overlay2DColours textColours = OverlayColours();
    if (Numbering.OnAxes || Numbering.AtEdges) DrawInputMeshNumbers(painter, Cut, Numbering, textColours);
    DrawLengthNumbers(painter, Cut, Numbering, textColours);
    // The axes are drawn last, over all other layers, on both screen and printer.
    if (ShowAxes) fento::DrawAxes2D(painter, Cut, textColours);
}

std::string Post2DView::ModeText() const {
    if (Field.Display == Display2D::Material) return " -Materials";
    if (Field.Display == Display2D::Temperature) return " -T";
    if (Field.Display == Display2D::HeatFlux) return " -q";
    return {};
}

std::string Post2DView::SolvingText(const State& state) const {
    if (!state.Flags.CalculationRunning) return {};
    // For example, with the file WALL.MDL during a run, Caption gives "Post-2D " + plane name + "
    // WALL.MDL   Nx=40 Ny=25 -T -Solving -Updating".
    return UpdateOnSolve ? " -Solving -Updating" : " -Solving";
}

std::string Post2DView::Caption(const State& state) const {
    return "Post-2D " + CutPlaneName(CutItem) + " " + CaptionText2D + ModeText() + SolvingText(state);
}

}  // namespace fento
