/*
 * Draws the in-plane heat flux of a 2-D cut as arrows. DrawArrows walks the visible sample grid
 * every Spacing() intervals and tracks each sample into its cut cell. It evaluates the flux there
 * and then either records the in-plane magnitude extremes (measuring pass) or passes a scaled
 * vector to an ArrowSink (drawing pass). ComputeArrowNorm sets ArrowNorm before a drawing pass,
 * either from a measuring pass or from every cell centre. PainterArrowSink turns each vector into
 * a shaft and a head through ArrowShapeOf. ArrowBusy stops a second pass from starting while one
 * runs.
 */
#include "post/view2d/Arrows2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "post/view2d/CutPainter2D.h"
#include "post/view2d/PointReadout2D.h"

namespace fento {

void InPlaneFlux(const CutAxes& axes, double qx, double qy, double qz, double& u, double& v) {
    // Index 0 is padding, so the 1-based axis numbers of CutAxes (1 = x, 2 = y, 3 = z) pick the
    // components directly.
    const double q[4] = {0, qx, qy, qz};
    u = q[axes.H];
    v = q[axes.V];
}

ArrowShape ArrowShapeOf(double x, double y, double dX, double dY, double headFraction) {
    ArrowShape a{};
    a.TipX = x + dX;
    a.TipY = y + dY;
    // With HeadPosition 30 the fraction is 0.15, so the head base sits at 85 % of the vector. The
    // clamp keeps the base in the front half of the arrow.
    const double l = std::clamp(headFraction, 0.0, 0.5);
    const double bx = x + (1 - l) * dX, by = y + (1 - l) * dY;
    // The corners lie w either side of the base, perpendicular to the shaft. For example, dX = 10,
    // dY = 0 and l = 0.15 give the tip at x + 10, the base at x + 8.5, w = 1.5, theta = 0 and
    // corners at (x + 8.5, y ∓ 1.5).
    const double w = l * std::sqrt(dX * dX + dY * dY);
    // The angle of the shaft; a vertical shaft (dX = 0) has its corners left and right.
    const double theta = dX == 0 ? std::numbers::pi / 2 : std::atan(dY / dX);
    const double sx = w * std::sin(theta), sy = -w * std::cos(theta);
    a.C1X = bx + sx;
    a.C1Y = by + sy;
    a.C2X = bx - sx;
    a.C2Y = by - sy;
    a.NotchX = (bx + a.TipX) / 2;
    a.NotchY = (by + a.TipY) / 2;
    return a;
}

void PainterArrowSink::Arrow(double x, double y, double dX, double dY, Colour pen) {
    const ArrowShape a = ArrowShapeOf(x, y, dX, dY, settings_.HeadPosition / 200.0);
    painter_.Line(x, y, a.TipX, a.TipY, pen);
    if (settings_.FillHead) {
        const double u[4] = {a.TipX, a.C1X, a.NotchX, a.C2X};
        const double v[4] = {a.TipY, a.C1Y, a.NotchY, a.C2Y};
        painter_.FilledPolygon(u, v, 4, pen);
    } else {
        painter_.Line(a.TipX, a.TipY, a.C1X, a.C1Y, pen);
        painter_.Line(a.TipX, a.TipY, a.C2X, a.C2Y, pen);
    }
}

int Arrows2D::Spacing(const ArrowDrawContext& context) const {
    // The larger client dimension is used, never less than 1, so the division below cannot be by
    // zero.
    const double size = std::max({context.ClientWidth, context.ClientHeight, 1});
    int spacing = static_cast<int>(std::nearbyint(
        (Settings.DensityMax * 1.1 - Settings.DensityPosition) * 2000.0 / size));
    // Printed arrows are at least 10 intervals apart. The final clamp keeps every spacing in
    // 1..500.
    if (context.Printing) spacing = std::max(spacing, 10);
    return std::clamp(spacing, 1, 500);
}

bool Arrows2D::DrawArrows(State& state, platform::Diagnostics& diagnostics, const Cut2D& cut, View2D& view,
                          const ColourField2D& field, ArrowSink* sink, const ArrowDrawContext& context,
                          bool drawPass, bool fieldBusy) {
    if (fieldBusy || ArrowBusy) return false;
    ArrowBusy = true;
    // The guard clears ArrowBusy on every return path, including the early returns and an
    // interrupt.
    struct BusyGuard {
        bool& flag;
        ~BusyGuard() { flag = false; }
    } guard{ArrowBusy};

    ArrowSettings& s = Settings;
    // The extremes are reset for each pass, so after a measuring pass they hold only this pass's
    // visible samples.
    s.ArrowQMin = 1e20f;
    s.ArrowQMax = -1e20f;
    // For example, a Length position of 30 gives arrows 120 grid intervals long at a flux equal to
    // ArrowNorm.
    s.ArrowLength = 4 * s.LengthPosition;
    // No flux measured (or none at all): the arrows keep a finite length.
    if (drawPass && !(s.ArrowNorm >= 1e-5)) s.ArrowNorm = 1.0;
    const ScanArea2D area = VisibleScanArea(cut, view, false);
    // Without a reference cell (Refcell −1, a plane outside the model) or without cells, the pass
    // draws nothing and returns false.
    if (!area.Visible || cut.Refcell < 0 || cut.D2Nx <= 0 || cut.D2Ny <= 0) return false;
    CutEdges2D edges;
    edges.Build(cut);
    const double dx = area.Dx(), dy = area.Dy();
    const int spacing = Spacing(context);
    // The offsets are percentages of the spacing: 50 % of a spacing of 100 starts the grid at
    // interval 50.
    const int r0 = static_cast<int>(std::nearbyint(s.OffsetYPosition / 100.0 * spacing));
    const int c0 = static_cast<int>(std::nearbyint(s.OffsetXPosition / 100.0 * spacing));
    int i = 1, j = 1, i0 = 1;
    // Located at the first sample point, so that every sample is tracked into its own cell.
    edges.Locate(cut, area.X(c0), area.Y(r0), i, j, i0);

    Colour pen = s.ArrowColor;
    const bool colourCoded = s.ColourMode == ArrowColourMode::ColorCoded;
    // On screen, non-Defined modes draw white on a black background and black otherwise.
    // Colour-coded arrows replace this pen per arrow in the drawing pass. Printing keeps
    // ArrowColor.
    if (!context.Printing && s.ColourMode != ArrowColourMode::Defined) pen = context.Background == 0 ? 0xFFFFFF : 0;

    int rowParity = 1;
    for (int r = r0; r <= ScanIntervals2D; r += spacing, rowParity = 1 - rowParity) {
        const float y = area.Y(r);
        // Each row restarts from i0, the H cell that Locate or Step reports for the row's first
        // sample.
        i = i0;
        if (!context.Printing && context.Interrupt && context.Interrupt()) return false;
        int columnParity = rowParity;
        for (int c = c0; c <= ScanIntervals2D; c += spacing, columnParity = 1 - columnParity) {
            // The parity flips on each row and each column, so the cross pattern keeps a
            // checkerboard: every other sample, shifted by one on alternate rows.
            if (s.CrossPattern && columnParity != 1) continue;
            const float x = area.X(c);
            edges.Step(i, j, i0, y, x);
            if (!cut.Mask(i, j)) continue;
            bool found = false;
            cut.CutValueAt(state, diagnostics, found, i, j, x, y);
            double u = 0, v = 0;
            InPlaneFlux(cut.Axes, state.Run.PointFluxX, state.Run.PointFluxY, state.Run.PointFluxZ, u, v);
            // Samples whose flux is not finite produce neither an arrow nor an extreme.
            if (!std::isfinite(u) || !std::isfinite(v)) continue;
            const double magnitude = std::sqrt(u * u + v * v);
            Colour arrowPen = pen;
            // Extremes are gathered in every measuring pass, and also in colour-coded drawing
            // passes.
            if (!drawPass || colourCoded) {
                s.ArrowQMin = std::min(s.ArrowQMin, static_cast<float>(magnitude));
                s.ArrowQMax = std::max(s.ArrowQMax, static_cast<float>(magnitude));
            }
            if (!drawPass) continue;
            if (colourCoded) {
                const double w = field.Scale.Normalise(ScaleKind::HeatFlux, magnitude);
                // With the temperature shown, colour-coded arrows ignore the legend bands.
                // Otherwise an arrow whose normalised flux falls into a switched-off band is
                // skipped.
                if (!context.TemperatureShown && !field.Bands.Visible(w)) continue;
                arrowPen = field.Scale.ColourOf(w);
            }
            // An in-plane flux equal to ArrowNorm becomes ArrowLength grid intervals, since u and
            // v are multiplied by the interval sizes dx and dy. Half of ArrowNorm gives half that
            // length.
            const double scale = s.ArrowLength / s.ArrowNorm;
            // The measuring pass passes a null sink, so it only collects extremes.
            if (sink) sink->Arrow(x, y, u * dx * scale, v * dy * scale, arrowPen);
        }
    }
    return true;
}

std::string Arrows2D::NormText() const {
    return "Max Q=" + NumberText2D(Settings.ArrowNorm) + " [W/m\u00B2]";
}

std::string Arrows2D::ComputeArrowNorm(State& state, platform::Diagnostics& diagnostics, const Cut2D& cut,
                                       View2D& view, const ColourField2D& field,
                                       const ArrowDrawContext& context, bool fieldBusy) {
    ArrowSettings& s = Settings;
    // While a scroll bar is dragged the previous norm is kept, so the arrows do not rescale on
    // every move.
    if (s.ArrowBarDragging) return NormText();
    s.ArrowNorm = 1.0;
    if (s.Normalize) {
        DrawArrows(state, diagnostics, cut, view, field, nullptr, context, false, fieldBusy);
        // If no sample was visible, ArrowQMax stays at −1e20; the drawing pass then falls back to
        // a norm of 1.
        s.ArrowNorm = s.ArrowQMax;
    } else if (cut.Refcell >= 0) {
        // Without normalising, the norm is the largest full 3-D flux magnitude over every material
        // cell centre of the whole cut, not just the visible part. With no cells it stays 0, which
        // the drawing pass also replaces by 1.
        s.ArrowNorm = 0;
        for (int i = 1; i <= cut.D2Nx; ++i) {
            for (int j = 1; j <= cut.D2Ny; ++j) {
                if (!cut.Mask(i, j)) continue;
                bool found = false;
                cut.CutValueAt(state, diagnostics, found, i, j, cut.CutCentreH[i], cut.CutCentreV[j]);
                if (!found) continue;
                const double qx = state.Run.PointFluxX, qy = state.Run.PointFluxY, qz = state.Run.PointFluxZ;
                const double q = std::sqrt(qx * qx + qy * qy + qz * qz);
                if (std::isfinite(q)) s.ArrowNorm = std::max(s.ArrowNorm, q);
            }
        }
    }
    return NormText();
}

}  // namespace fento
