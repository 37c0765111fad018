/*
 * Drives the 2-D cut view. PrepareCut builds the cut data once each time the shared
 * Post2DDataReady flag is cleared, then sets the caption and extents. It frames the view only when
 * Post2DViewReady is clear. Draw paints the axes and the field by pixel or by cell. ApplyCommand
 * turns key codes into moves, rotations, zooms and toggles and reports whether to redraw. While a
 * calculation runs, the index maps and cell geometry are left to the solver.
 */
#include "post/Post2DView.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "core/model/CellModel.h"
#include "core/model/MeshGeometry.h"
#include "core/model/Preparation.h"

namespace fento {

Post2DView::Post2DView() = default;

void Post2DView::SelectCutItem(const State& state, int item) {
    // Changing the cut clears the per-item overrides and resets the plane to the item's default
    // coordinate.
    CutItem = std::clamp(item, 0, CutItemCount - 1);
    CutOverride.fill(0);
    PlaneCoordinate() = DefaultCutCoordinate(state, CutItem);
}

void Post2DView::PrepareCut(State& state, platform::Diagnostics& diagnostics, int width, int height) {
    SharedFlags& flags = state.Flags;
    if (!flags.Post2DDataReady) {
        // Without ready post data the display map is marked stale, so PrepareCellMap runs again
        // below when the input has changed.
        if (!flags.PostDataReady) flags.DisplayMapReady = 0;
        flags.Post2DDataReady = 1;
        if (!flags.CalculationRunning) MakeIndexMaps(state, diagnostics, false);
        if (state.Run.PreparationFailed) return;
        if (!flags.CalculationRunning) {
            FitCellArrays(state.Grid);
            MakeCellWidths(state, diagnostics, false);
            MakeCellCentres(state);
        }
        BuildPostCellMap(state);
        if (flags.InputChanged && !flags.DisplayMapReady && !flags.CalculationRunning) {
            PrepareCellMap(state);
            flags.DisplayMapReady = 1;
        }
        Cut.BuildCut(state, CutItem, PlaneCoordinate());
    }
    // This check is repeated because the block above is skipped once the data are marked ready,
    // and a failure left from that call still leaves nothing to show.
    if (state.Run.PreparationFailed) return;
    std::string name = std::filesystem::path(state.Files.CurrentFileName).filename().string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The file name is upper-cased byte by byte: a.txt with a 10 by 20 cut gives " A.TXT   Nx=10
    // Ny=20".
    CaptionBase2D = " " + name + "   Nx=" + std::to_string(Cut.D2Nx) + " Ny=" + std::to_string(Cut.D2Ny);
    View.SetPageSize(width, height);
    View.ComputeExtents2D(Cut, MaximizeScale);
    // The view is framed only on the first preparation after Post2DViewReady is cleared; later
    // calls keep the current pan, zoom and rotation.
    if (!flags.Post2DViewReady) {
        LastCommand2D = 0;
        DragAbort2D = KeyAbort2D = false;
        Field.DrawBusy2D = false;
        RestoreView();
        flags.Post2DViewReady = 1;
    }
}

void Post2DView::Resize(int width, int height) {
    View.SetPageSize(width, height);
    View.SetWindow2D(false);
}

void Post2DView::RestoreView() {
    View.ResetView2D(false);
    View.InitialFraming2D(Cut);
}

CommandResult2D Post2DView::ApplyCommand(int code) {
    CommandResult2D result{true, false};
    // Held keys repeat their code: these act once per press.
    const bool once = code == 48 || code == 49 || code == 50 || code == 51 || code == 72;
    // These codes act only when LastCommand2D holds a different, non-zero code; otherwise nothing
    // changes and nothing is drawn.
    if (once && (LastCommand2D == code || LastCommand2D == 0)) return {false, false};
    switch (code) {
        // These codes need only a redraw, with no view change.
        case 27: case 48: case 49: case 50: case 71: case 74: case 76: case 77: case 78:
        case 79: case 80: case 84:
            break;
        case 37: View.ViewMove2D(-0.1, 0); break;
        case 38: View.ViewMove2D(0, 0.1); break;
        case 39: View.ViewMove2D(0.1, 0); break;
        case 40: View.ViewMove2D(0, -0.1); break;
        case 51:
            Field.DrawBusy2D = false;
            View.ResetView2D(false);
            View.ViewMove2D(-0.5, -0.4);
            result.ZoomLimitMessage = View.ViewZoom2D(1.2, 1.2);
            break;
        case 52:
            WhiteBackground = !WhiteBackground;
            // The axis colour is always the opposite of the background.
            BackgroundColor2D = WhiteBackground ? 0xFFFFFF : 0;
            AxisColor2D = WhiteBackground ? 0 : 0xFFFFFF;
            break;
        case 53:
            MaximizeScale = !MaximizeScale;
            View.ComputeExtents2D(Cut, MaximizeScale);
            // The new extents invalidate the framing, so the abort flags and last command are
            // cleared and the view is framed again.
            LastCommand2D = 0;
            Field.DrawBusy2D = DragAbort2D = KeyAbort2D = false;
            RestoreView();
            break;
        case 69: View.ViewRotate2D(90); break;
        case 72: case 86: Field.MeshShown = !Field.MeshShown; break;
        // Shift (state 1) reverses the 5-degree step; code 90 with Shift zooms by 0.9 instead of
        // 1.1.
        case 81: View.ViewRotate2D(ShiftState2D == 1 ? -5 : 5); break;
        case 82:
            DragAbort2D = KeyAbort2D = false;
            LastCommand2D = 0;
            Field.DrawBusy2D = false;
            RestoreView();
            break;
        case 87: View.ViewRotate2D(ShiftState2D == 1 ? 5 : -5); break;
        case 90: result.ZoomLimitMessage = View.ViewZoom2D(ShiftState2D == 1 ? 0.9 : 1.1, ShiftState2D == 1 ? 0.9 : 1.1); break;
        default: result.Draw = false; break;
    }
    // When a zoom hit its limit, both aborts are cleared so the next draw paints the field.
    if (result.ZoomLimitMessage) DragAbort2D = KeyAbort2D = false;
    return result;
}

void Post2DView::EnsureScaleRange(State& state) {
    // The automatic range marks the 3-D view's flag as well; the 2-D view keeps its own.
    const std::uint8_t shared = state.Flags.TempScaleReady;
    // Each display's range is set automatically only on its first draw; later changes to it are
    // kept.
    if (Field.Display == Display2D::Temperature && !TScale2DReady) {
        AutoScaleRange(state, Field.Scale, ScaleKind::Temperature);
        TScale2DReady = true;
    } else if (Field.Display == Display2D::HeatFlux && !QScale2DReady) {
        AutoScaleRange(state, Field.Scale, ScaleKind::HeatFlux);
        QScale2DReady = true;
    }
    state.Flags.TempScaleReady = shared;
}

void Post2DView::DrawAxes2D(Canvas3D& canvas) {
    const double w = Cut.TotXLen2d, h = Cut.TotYLen2d;
    auto line = [&](double u1, double v1, double u2, double v2) {
        double x1, y1, x2, y2;
        View.TransformPoint2D(u1, v1, x1, y1);
        View.TransformPoint2D(u2, v2, x2, y2);
        canvas.Line(View.PixelX(x1), View.PixelY(y1), View.PixelX(x2), View.PixelY(y2), AxisColor2D, PenStyle::Solid);
    };
    auto letter = [&](const char* text, double u, double v) {
        double x, y;
        View.TransformPoint2D(u, v, x, y);
        const TextSize size = canvas.MeasureText(text);
        canvas.Text(View.PixelX(x) - size.Width / 2, View.PixelY(y) - size.Height / 2, text,
                    AxisColor2D, BackgroundColor2D);
    };
    // The arrowhead lies 3% back from the tip and 1% to each side. With w = 2, the x tip at 2.1
    // gets barbs to (2.04, ±0.02).
    line(0, 0, 1.05 * w, 0);
    line(1.05 * w, 0, 1.02 * w, 0.01 * w);
    line(1.05 * w, 0, 1.02 * w, -0.01 * w);
    letter(AxisLetter(Cut.Axes.H), 1.08 * w, 0);
    line(0, 0, 0, 1.05 * h);
    line(0, 1.05 * h, 0.01 * h, 1.02 * h);
    line(0, 1.05 * h, -0.01 * h, 1.02 * h);
    letter(AxisLetter(Cut.Axes.V), 0, 1.1 * h);
}

void Post2DView::Draw(State& state, platform::Diagnostics& diagnostics, Canvas2D& canvas,
                      int topLimit, const DrawInterrupt& interrupt) {
    CaptionText2D = CaptionBase2D;
    // While the solver runs, the map is taken as ready, so PrepareCellMap is not run during a
    // calculation.
    if (state.Flags.CalculationRunning) state.Flags.DisplayMapReady = 1;
    if (state.Flags.InputChanged && !state.Flags.DisplayMapReady) {
        PrepareCellMap(state);
        state.Flags.DisplayMapReady = 1;
    }
    canvas.FillBackground(BackgroundColor2D);
    if (ShowAxes) DrawAxes2D(canvas);
    if (!DragAbort2D && !KeyAbort2D && fieldShown()) {
        EnsureScaleRange(state);
        bool pixels = Method == DrawMethod2D::PixelByPixel ||
                      (Method == DrawMethod2D::Fastest && Field.PixelMethodFaster(Cut, View));
        // The material display always uses the cell method.
        if (Field.Display == Display2D::Material) pixels = false;
        if (pixels) {
            const PixelBuffer buffer = canvas.BeginPixels();
            const auto result = Field.DrawPixelByPixel(state, diagnostics, Cut, View, buffer, topLimit, interrupt);
            canvas.EndPixels();
            // Only a finished drawing replaces the caption; an interrupted one, or a negative cell
            // result, keeps the file caption set at the start.
            if (result.Complete)
                CaptionText2D = std::to_string(result.PixelsSet) + " pixels drawn (" +
                                std::to_string(result.Width) + "x" + std::to_string(result.Height) + ")";
        } else if (Field.DrawCellByCell(state, diagnostics, Cut, View, canvas, interrupt) >= 0) {
            CaptionText2D = std::to_string(Field.FieldCellCount) + " polygons drawn";
        }
    }
    // The axes are drawn again after the field so they stay on top of it.
    if (ShowAxes) DrawAxes2D(canvas);
}

std::string Post2DView::Caption(const State& state) const {
    std::string mode;
    // Any other display adds no mode to the caption.
    if (Field.Display == Display2D::Material) mode = " -Materials";
    else if (Field.Display == Display2D::Temperature) mode = " -T";
    else if (Field.Display == Display2D::HeatFlux) mode = " -q";
    const std::string solving = state.Flags.CalculationRunning ? " -Solving" : "";
    return "Post-2D " + CutPlaneName(CutItem) + " " + CaptionText2D + mode + solving;
}

}  // namespace fento
