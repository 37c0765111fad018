/*
 * Colours the material of a 2-D cut. DrawCellByCell draws one polygon per masked cell, using the
 * box colour, a precomputed temperature or a flux magnitude. DrawPixelByPixel inverts the view for
 * each pixel inside the visible cut box and writes palette entries straight into a pixel buffer.
 * PixelMethodFaster chooses between the two by comparing cell count with pixel area. Both paths
 * pass values through NormalisedValue, which tracks the drawn extremes, and through
 * LegendBands::Visible; DrawBusy2D keeps a second drawing from starting while one runs.
 */
#include "post/view2d/ColourField2D.h"

#include <algorithm>
#include <cmath>

#include "core/results/PointEvaluation.h"

namespace fento {

double FluxMagnitude(FluxOption option, const CutAxes& axes, double qx, double qy, double qz) {
    // Index 0 is padding, so the 1-based axis numbers of CutAxes select components directly. The
    // All option ignores the axes.
    const double q[4] = {0, qx, qy, qz};
    switch (option) {
        case FluxOption::All: return std::sqrt(qx * qx + qy * qy + qz * qz);
        case FluxOption::Plane: return std::hypot(q[axes.H], q[axes.V]);
        case FluxOption::Perpendicular: return std::fabs(q[axes.P]);
    }
    // Reached only for a value outside the three listed options.
    return 0;
}

bool LegendBands::Visible(double v) const {
    if (AllBandsOn2D) return true;
    // For n = 5: h = 0.125 and the centres are 0, 0.25, 0.5, 0.75 and 1. Band 2 covers
    // 0.125..0.375, band 1 everything up to 0.125, and band 5 everything from 0.875 on.
    // Neighbouring bands share their boundaries, so a boundary value shows if either band is on.
    const int n = std::clamp(BarCount2D, 2, MaxBars2D);
    const double h = 0.5 / (n - 1);
    for (int b = 1; b <= n; ++b) {
        if (Off[static_cast<std::size_t>(b)]) continue;
        const double centre = static_cast<double>(b - 1) / (n - 1);
        const bool inBand = b == 1 ? v <= h : b == n ? v >= 1 - h : v >= centre - h && v <= centre + h;
        if (inBand) return true;
    }
    return false;
}

void LegendBands::Toggle(int b) {
    if (b < 1 || b > MaxBars2D) return;
    Off[static_cast<std::size_t>(b)] = !Off[static_cast<std::size_t>(b)];
    // Toggle never touches Off[0], which ToggleAll keeps false, so the flag is true exactly when
    // every band is on.
    AllBandsOn2D = std::none_of(Off.begin(), Off.end(), [](bool off) { return off; });
}

void LegendBands::ToggleAll() {
    // When all bands were on, every entry becomes true (all off); otherwise every entry is
    // cleared. The flag is then inverted to match.
    Off.fill(AllBandsOn2D);
    Off[0] = false;
    AllBandsOn2D = !AllBandsOn2D;
}

int LegendBarCount(int available, int labelHeight, int maxBars, int colourCount) {
    int n = maxBars;
    // For example, 300 pixels, labels 20 high and 21 bars: 300 / 420 ≈ 0.71 < 0.8, so n = 300 / 16
    // = 18.75, which truncates to 18. The result is then bounded to 2..colourCount.
    if (labelHeight > 0 && static_cast<double>(available) / (static_cast<double>(labelHeight) * n) < 0.8)
        n = static_cast<int>(available / (0.8 * labelHeight));
    return std::min(std::max(n, 2), colourCount);
}

int LegendBarColourIndex(int b, int n, int colourCount) {
    if (b <= 1) return 1;
    if (b >= n) return colourCount;
    // For example, b = 2, n = 5 and 10 colours: 0.25 × 11 = 2.75, which rounds to entry 3. The
    // clamp keeps entries in 1..colourCount.
    const int index = static_cast<int>(std::nearbyint(static_cast<double>(b - 1) / (n - 1) * (colourCount + 1)));
    return std::clamp(index, 1, colourCount);
}

ColourField2D::ColourField2D() {
    Scale.QScaleMax = 1;
    Scale.BuildPalette();
}

double ColourField2D::NormalisedValue(double value) {
    if (Display == Display2D::Temperature) {
        DrawnTMin = std::min(DrawnTMin, static_cast<float>(value));
        DrawnTMax = std::max(DrawnTMax, static_cast<float>(value));
        return Scale.Normalise(ScaleKind::Temperature, value);
    }
    DrawnQMin = std::min(DrawnQMin, static_cast<float>(value));
    DrawnQMax = std::max(DrawnQMax, static_cast<float>(value));
    return Scale.Normalise(ScaleKind::HeatFlux, value);
}

Colour ColourField2D::ColourOfCell(const Cut2D& cut, const State& state, int i, int j) const {
    const int box = cut.BoxAt(i, j);
    // A box without a colour of its own shows the colour of its colour index, as its
    // material legend entry does.
    return box > 0 ? BoxViewColour(state.Problem.Boxes[box]) : Colour{255};
}

void ColourField2D::fillCutTemps(State& state, platform::Diagnostics& diagnostics, const Cut2D& cut) {
    // The row stride of D2Ny + 2 leaves room for the border indices 0 and D2Ny + 1; DrawCellByCell
    // reads with the same layout. Only cells inside a CutRect are written here.
    const int stride = cut.D2Ny + 2;
    cutTemps_.resize(static_cast<std::size_t>(cut.D2Nx + 2) * static_cast<std::size_t>(stride), 0.0);
    for (const TCutRect& rect : cut.CutRects) {
        for (int i = std::max(rect.FirstH, 1); i <= std::min(rect.LastH, cut.D2Nx); ++i) {
            for (int j = std::max(rect.FirstV, 1); j <= std::min(rect.LastV, cut.D2Ny); ++j) {
                bool found = false;
                cutTemps_[static_cast<std::size_t>(i * stride + j)] = cut.CutValueAt(
                    state, diagnostics, found, i, j, cut.CutCentreH[i], cut.CutCentreV[j]);
            }
        }
    }
}

namespace {

// Only the extremes of the quantity on display are reset; the others keep the values of their last
// drawing.
void ResetExtremes(ColourField2D& field) {
    if (field.Display == Display2D::Temperature) {
        field.DrawnTMin = 1e20f;
        field.DrawnTMax = -1e20f;
    } else if (field.Display == Display2D::HeatFlux) {
        field.DrawnQMin = 1e20f;
        field.DrawnQMax = -1e20f;
    }
}

}  // namespace

int ColourField2D::DrawCellByCell(State& state, platform::Diagnostics& diagnostics,
                                  const Cut2D& cut, View2D& view, Canvas3D& canvas,
                                  const DrawInterrupt& interrupt) {
    if (Display == Display2D::None) return 0;
    if (Display == Display2D::Temperature) fillCutTemps(state, diagnostics, cut);
    // Returns −1 when busy, as after an interrupt.
    if (DrawBusy2D) return -1;
    DrawBusy2D = true;
    ResetExtremes(*this);
    FieldCellCount = 0;
    // A cut without a reference cell draws nothing and reports 0 cells.
    if (cut.Refcell < 0) {
        DrawBusy2D = false;
        return 0;
    }
    const int stride = cut.D2Ny + 2;
    long long visited = 0;
    // Rows run from the top row (D2Ny) downward.
    for (int j = cut.D2Ny; j >= 1; --j) {
        for (int i = 1; i <= cut.D2Nx; ++i) {
            if (!cut.Mask(i, j)) continue;
            // The interrupt is asked at the first masked cell and then at every 1000th. Returning
            // −1 leaves the cells already drawn on the canvas.
            if (visited++ % 1000 == 0 && interrupt && interrupt()) {
                DrawBusy2D = false;
                return -1;
            }
            const double x1 = cut.CutCentreH[i] - cut.CutWidthH[i] / 2;
            const double x2 = cut.CutCentreH[i] + cut.CutWidthH[i] / 2;
            const double y1 = cut.CutCentreV[j] - cut.CutWidthV[j] / 2;
            const double y2 = cut.CutCentreV[j] + cut.CutWidthV[j] / 2;
            double cx[4], cy[4];
            view.TransformPoint2D(x1, y1, cx[0], cy[0]);
            view.TransformPoint2D(x2, y1, cx[1], cy[1]);
            view.TransformPoint2D(x2, y2, cx[2], cy[2]);
            // The fourth corner completes the parallelogram c0 + c2 − c1, which equals the
            // transformed (x1, y2) when the view transform is affine.
            cx[3] = cx[0] + cx[2] - cx[1];
            cy[3] = cy[0] + cy[2] - cy[1];
            // A cell is drawn when its rectangle overlaps the window, also when no corner
            // lies inside it (a zoomed-in cell larger than the window).
            const auto [minX, maxX] = std::minmax({cx[0], cx[1], cx[2], cx[3]});
            // The overlap test compares view-space extents with the world window, not pixel
            // positions.
            const auto [minY, maxY] = std::minmax({cy[0], cy[1], cy[2], cy[3]});
            if (maxX < view.WorldX1 || minX > view.WorldX2 || maxY < view.WorldY1 || minY > view.WorldY2)
                continue;
            Colour colour = 0;
            if (Display == Display2D::Material) {
                // In material display, cells that belong to no box are left blank.
                if (cut.BoxAt(i, j) == 0) continue;
                colour = ColourOfCell(cut, state, i, j);
            } else {
                double value = 0;
                if (Display == Display2D::Temperature) {
                    value = cutTemps_[static_cast<std::size_t>(i * stride + j)];
                } else {
                    bool found = false;
                    cut.CutValueAt(state, diagnostics, found, i, j, cut.CutCentreH[i], cut.CutCentreV[j]);
                    // A point with no value found is drawn with the colour of value 0.
                    if (found) value = FluxMagnitude(Flux, cut.Axes, state.Run.PointFluxX,
                                                     state.Run.PointFluxY, state.Run.PointFluxZ);
                }
                const double v = NormalisedValue(value);
                // Cells in a switched-off band are skipped and not counted.
                if (!Bands.Visible(v)) continue;
                colour = Scale.ColourOf(v);
            }
            int px[4], py[4];
            for (int c = 0; c < 4; ++c) {
                px[c] = view.PixelX(cx[c]);
                py[c] = view.PixelY(cy[c]);
            }
            ++FieldCellCount;
            // The outline is black when the mesh is shown; otherwise it matches the fill, so cells
            // merge.
            canvas.Polygon(px, py, 4, colour, MeshShown ? Colour{0} : colour);
        }
    }
    DrawBusy2D = false;
    return FieldCellCount;
}

namespace {

struct ViewBox {
    double Left, Right, Bottom, Top;
};

// The cut's bounding box in view space, clipped to the world window.
ViewBox VisibleCutBox(const Cut2D& cut, const View2D& view) {
    double x[4], y[4];
    view.TransformPoint2D(0, 0, x[0], y[0]);
    view.TransformPoint2D(cut.TotXLen2d, 0, x[1], y[1]);
    view.TransformPoint2D(cut.TotXLen2d, cut.TotYLen2d, x[2], y[2]);
    view.TransformPoint2D(0, cut.TotYLen2d, x[3], y[3]);
    const auto [minX, maxX] = std::minmax({x[0], x[1], x[2], x[3]});
    const auto [minY, maxY] = std::minmax({y[0], y[1], y[2], y[3]});
    return {std::max(minX, view.WorldX1), std::min(maxX, view.WorldX2),
            std::max(minY, view.WorldY1), std::min(maxY, view.WorldY2)};
}

int RoundPixel(double x) { return static_cast<int>(std::nearbyint(x)); }

}  // namespace

bool ColourField2D::PixelMethodFaster(const Cut2D& cut, View2D& view) const {
    const ViewBox box = VisibleCutBox(cut, view);
    // Each side is reduced by one pixel, like the range DrawPixelByPixel scans. For example, 100 ×
    // 50 cells weigh 15000, while a 200 × 100 pixel box gives 199 × 99 = 19701, so cell by cell is
    // chosen.
    const double area = static_cast<double>(RoundPixel(view.MapX2D(box.Right)) - RoundPixel(view.MapX2D(box.Left)) - 1) *
                        (RoundPixel(view.MapY2D(box.Top)) - RoundPixel(view.MapY2D(box.Bottom)) - 1);
    return 3.0 * cut.D2Nx * cut.D2Ny > area;
}

ColourField2D::PixelResult ColourField2D::DrawPixelByPixel(State& state,
                                                          platform::Diagnostics& diagnostics,
                                                          const Cut2D& cut, View2D& view,
                                                          const PixelBuffer& pixels, int topLimit,
                                                          const DrawInterrupt& interrupt) {
    PixelResult result;
    // Material and None displays have no values to interpolate; the result stays empty and
    // Complete stays false.
    if (Display != Display2D::Temperature && Display != Display2D::HeatFlux) return result;
    if (DrawBusy2D) return result;
    DrawBusy2D = true;
    ResetExtremes(*this);
    const ViewBox box = VisibleCutBox(cut, view);
    // The box is inset by one pixel on each side. Rows come from subtracting the MapY2D values
    // from PageHeightPx, which counts them from the top of the page.
    const int left = RoundPixel(view.MapX2D(box.Left)) + 1;
    const int right = RoundPixel(view.MapX2D(box.Right)) - 1;
    int top = view.PageHeightPx - RoundPixel(view.MapY2D(box.Top)) + 1;
    const int bottom = view.PageHeightPx - RoundPixel(view.MapY2D(box.Bottom)) - 1;
    if (top < topLimit) top = topLimit;
    // The insets cancel here: right − left + 2 equals the rounded box width.
    result.Width = right - left + 2;
    result.Height = bottom - top + 2;

    // The palette in pixel form once, and the inverse of the view once per drawing.
    std::array<std::uint32_t, MaxPaletteColours + 1> palette{};
    for (int c = 1; c <= Scale.ColourCount; ++c)
        palette[static_cast<std::size_t>(c)] = PixelOf(Scale.Palette[static_cast<std::size_t>(c)]);
    // The inverse is prepared once, and each pixel centre is mapped back into cut coordinates with
    // it.
    const bool invertible = view.PrepareInverse();
    const int x0 = std::max(left, 0), x1 = std::min(right, pixels.Width - 1);
    const int y0 = std::max(top, 0), y1 = std::min(bottom, pixels.Height - 1);
    long long n = 0;
    // Neighbouring pixels share the nodes of a cell's octant: evaluated once per picture, and
    // anew after pending events, which may have changed the field.
    PointFieldCache nodes;
    // If the view cannot be inverted or there is no reference cell, no pixel is set, yet the
    // result still reports Complete.
    for (int py = y0; invertible && cut.Refcell >= 0 && py <= y1; ++py) {
        std::uint32_t* row = pixels.Row(py);
        // ci and cj carry over from pixel to pixel as FindCutCell's guess, so neighbouring pixels
        // usually resolve without a search.
        int ci = 1, cj = 1;
        for (int px = x0; px <= x1; ++px) {
            // The interrupt is asked at every 1000th pixel, starting with the first. After each
            // check the node cache is cleared, because pending events may have changed the field.
            if (n++ % 1000 == 0 && interrupt) {
                if (interrupt()) {
                    DrawBusy2D = false;
                    return result;
                }
                nodes.Clear();
            }
            double u = 0, v = 0;
            view.InversePoint2D(px, py, u, v);
            cut.FindCutCell(static_cast<float>(u), static_cast<float>(v), ci, cj);
            if (ci == 0 || !cut.Mask(ci, cj)) {
                // A pixel outside the cut makes FindCutCell report 0; the guess is reset to cell 1
                // for the next pixel.
                if (ci == 0) ci = cj = 1;
                continue;
            }
            bool found = false;
            // The cell indices −1 leave CutValueAt without a cell hint, so the point is found from
            // its coordinates alone. The cache is shared by every pixel of this drawing.
            double value = cut.CutValueAt(state, diagnostics, found, -1, -1, static_cast<float>(u),
                                          static_cast<float>(v), &nodes);
            if (!found) continue;
            // The evaluation also leaves the flux in state.Run; the flux display replaces the
            // temperature with its magnitude.
            if (Display == Display2D::HeatFlux)
                value = FluxMagnitude(Flux, cut.Axes, state.Run.PointFluxX, state.Run.PointFluxY,
                                      state.Run.PointFluxZ);
            const double normalised = NormalisedValue(value);
            if (!Bands.Visible(normalised)) continue;
            row[px] = palette[static_cast<std::size_t>(Scale.PaletteIndex(normalised))];
            ++result.PixelsSet;
        }
    }
    result.Complete = true;
    DrawBusy2D = false;
    return result;
}

}  // namespace fento
