/*
 * Draws the line work of the 2-D cut: box outlines, mesh cells, axes with their letters,
 * input-mesh and length numbering, and the preview page frame. Shapes given in cut coordinates
 * pass through the painter's Line, Pixel and LabelTowards. The ticks and numbers at the page edges
 * are placed in device pixels directly on the canvas, in multiples of NumberingUnit. Cells are
 * indexed 1..D2Nx by 1..D2Ny, and each cell's faces are its centre ± half its width along that
 * axis.
 */
#include "post/view2d/Overlays2D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "post/view2d/PointReadout2D.h"

namespace fento {

namespace {

// The index k must lie within both vectors; it is not checked here.
double LowFace(const std::vector<float>& centre, const std::vector<float>& width, int k) {
    return centre[static_cast<std::size_t>(k)] - width[static_cast<std::size_t>(k)] / 2;
}
double HighFace(const std::vector<float>& centre, const std::vector<float>& width, int k) {
    return centre[static_cast<std::size_t>(k)] + width[static_cast<std::size_t>(k)] / 2;
}

// One side of a rectangle: runs of consecutive cells across which the box number changes.
// alongH: a horizontal side at the upper face of row e (0 for e < 1).
void OutlineSide(CutPainter2D& painter, const Cut2D& cut, bool alongH, int e, int first, int last, Colour pen) {
    const int count = alongH ? cut.D2Ny : cut.D2Nx;
    const int runCount = alongH ? cut.D2Nx : cut.D2Ny;
    const auto& centreE = alongH ? cut.CutCentreV : cut.CutCentreH;
    const auto& widthE = alongH ? cut.CutWidthV : cut.CutWidthH;
    const auto& centreR = alongH ? cut.CutCentreH : cut.CutCentreV;
    const auto& widthR = alongH ? cut.CutWidthH : cut.CutWidthV;
    // With e < 1 the side lies at coordinate 0. Otherwise it lies at the upper face of row e, and
    // an e beyond the last row is clamped to that row.
    const double at = e < 1 ? 0.0 : HighFace(centreE, widthE, std::min(e, count));
    first = std::max(first, 1);
    last = std::min(last, runCount);
    int runStart = -1;
    auto flush = [&](int runEnd) {
        const double a = LowFace(centreR, widthR, runStart), b = HighFace(centreR, widthR, runEnd);
        if (alongH) painter.Line(a, at, b, at, pen);
        else painter.Line(at, a, at, b, pen);
        runStart = -1;
    };
    for (int k = first; k <= last; ++k) {
        // Clamping to 0..count+1 lets BoxAt be asked about the border rows on both sides.
        const int e0 = std::clamp(e, 0, count + 1), e1 = std::clamp(e + 1, 0, count + 1);
        // A cell joins the side where the box number differs across it, or always when e lies past
        // the last row. Consecutive joined cells become one line from the low face of the first to
        // the high face of the last. Example: cells 2 and 3 join, 4 does not and 5 does, with last
        // = 5: two lines, 2..3 and 5..5.
        const bool belongs = e > count || (alongH ? cut.BoxAt(k, e0) != cut.BoxAt(k, e1)
                                                  : cut.BoxAt(e0, k) != cut.BoxAt(e1, k));
        if (belongs && runStart < 0) runStart = k;
        if (!belongs && runStart >= 0) flush(k - 1);
    }
    // Closes a run that reaches the last cell.
    if (runStart >= 0) flush(last);
}

}  // namespace

void DrawOutlines2D(CutPainter2D& painter, const Cut2D& cut, Colour pen) {
    // The lower (FirstV − 1) and upper (LastV) sides of every rectangle, and then in the loop
    // below the left and right sides.
    for (int upper = 0; upper < 2; ++upper)
        for (const TCutRect& rect : cut.CutRects)
            OutlineSide(painter, cut, true, upper ? rect.LastV : rect.FirstV - 1, rect.FirstH, rect.LastH, pen);
    for (int upper = 0; upper < 2; ++upper)
        for (const TCutRect& rect : cut.CutRects)
            OutlineSide(painter, cut, false, upper ? rect.LastH : rect.FirstH - 1, rect.FirstV, rect.LastV, pen);
}

// Four lines from the low faces of i1 and j1 to the high faces of i2 and j2.
void DrawCellRange2D(CutPainter2D& painter, const Cut2D& cut, int i1, int i2, int j1, int j2, Colour pen) {
    const double x1 = LowFace(cut.CutCentreH, cut.CutWidthH, i1), x2 = HighFace(cut.CutCentreH, cut.CutWidthH, i2);
    const double y1 = LowFace(cut.CutCentreV, cut.CutWidthV, j1), y2 = HighFace(cut.CutCentreV, cut.CutWidthV, j2);
    painter.Line(x1, y1, x2, y1, pen);
    painter.Line(x2, y1, x2, y2, pen);
    painter.Line(x2, y2, x1, y2, pen);
    painter.Line(x1, y2, x1, y1, pen);
}

bool DrawCutMesh(CutPainter2D& painter, const Cut2D& cut, Colour pen, const std::function<bool()>& interrupt) {
    // With no cut (Refcell < 0) nothing is drawn, and the drawing counts as finished.
    if (cut.Refcell < 0) return true;
    long long visited = 0;
    for (int j = cut.D2Ny; j >= 1; --j) {
        for (int i = 1; i <= cut.D2Nx; ++i) {
            if (!cut.Mask(i, j)) continue;
            // Cells with an odd i + j form a checkerboard. Each edge between two masked cells
            // therefore belongs to one odd cell and is drawn once. Even cells are drawn only at
            // the border of the mask, so their outer edges are drawn too.
            if ((i + j) % 2 == 1 || !cut.Mask(i - 1, j) || !cut.Mask(i + 1, j) || !cut.Mask(i, j - 1) ||
                !cut.Mask(i, j + 1))
                DrawCellRange2D(painter, cut, i, i, j, j, pen);
            // Events run now and then, so that a drag, a key or the mesh button stops the mesh.
            if (++visited % 64 == 0 && interrupt && interrupt()) return false;
        }
    }
    return true;
}

namespace {

// Whether the segment between two pixels crosses the page of width × height pixels
// (Liang-Barsky clipping).
bool SegmentMeetsPage(int x1, int y1, int x2, int y2, int width, int height) {
    // [t0, t1] is the part of the segment, by parameter, that lies inside the page; each of the
    // four (p, q) pairs clips against one edge of the pixel range 0..width−1 × 0..height−1. A
    // segment parallel to an edge and outside it (q < 0) misses the page. Example: (−10,5)→(10,5)
    // on a page 100 wide gives t0 = 0.5, t1 = 1, so it meets the page.
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {static_cast<double>(x1), width - 1.0 - x1, static_cast<double>(y1), height - 1.0 - y1};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0) return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

// The letter of an axis centred on (u, v). When the axis shows on the page but the letter would
// reach over an edge (a short page, as with the upper tool panel shown), the letter is moved
// onto the page and beside the axis head (sideways: right of it, else above it), so that it is
// neither cut nor lost from the images.
void DrawAxisLetter(CutPainter2D& painter, const Cut2D& cut, bool alongH, const Overlay2DColours& colours) {
    const double w = cut.TotXLen2d, h = cut.TotYLen2d;
    const std::string letter = AxisLetter(alongH ? cut.Axes.H : cut.Axes.V);
    int x0, y0, xHead, yHead, x, y;
    // Pixels of the origin, of the arrow head (1.05 of the length) and of the letter's centre
    // (1.08 of the width along H, 1.1 of the height along V).
    painter.Pixel(0, 0, x0, y0);
    painter.Pixel(alongH ? 1.05 * w : 0, alongH ? 0 : 1.05 * h, xHead, yHead);
    painter.Pixel(alongH ? 1.08 * w : 0, alongH ? 0 : 1.1 * h, x, y);
    const TextSize size = painter.Canvas().MeasureText(letter);
    int left = x - size.Width / 2, top = y - size.Height / 2;
    const View2D& view = painter.View();
    if (SegmentMeetsPage(x0, y0, xHead, yHead, view.PageWidthPx, view.PageHeightPx)) {
        const int maxLeft = std::max(view.PageWidthPx - size.Width, 0);
        const int maxTop = std::max(view.PageHeightPx - size.Height, 0);
        // Only a letter that overhangs an edge is moved: along H it goes up by half its height
        // plus 3, along V it goes right by half its width plus 3, and then it is clamped. A letter
        // larger than the page is pinned at 0. The letter of an axis that misses the page keeps
        // its unclamped place.
        if (left < 0 || left > maxLeft || top < 0 || top > maxTop) {
            if (alongH) top -= size.Height / 2 + 3;
            else left += size.Width / 2 + 3;
            left = std::clamp(left, 0, maxLeft);
            top = std::clamp(top, 0, maxTop);
        }
    }
    painter.TextAt(left, top, letter, colours.Font, std::nullopt);
}

}  // namespace

void DrawAxes2D(CutPainter2D& painter, const Cut2D& cut, const Overlay2DColours& colours) {
    const double w = cut.TotXLen2d, h = cut.TotYLen2d;
    // The head's barbs reach 0.03 of the length back and 0.01 of it to each side. The H axis uses
    // w for both; the V axis uses h.
    painter.Line(0, 0, 1.05 * w, 0, colours.Axis);
    painter.Line(1.05 * w, 0, 1.02 * w, 0.01 * w, colours.Axis);
    painter.Line(1.05 * w, 0, 1.02 * w, -0.01 * w, colours.Axis);
    DrawAxisLetter(painter, cut, true, colours);
    painter.Line(0, 0, 0, 1.05 * h, colours.Axis);
    painter.Line(0, 1.05 * h, 0.01 * h, 1.02 * h, colours.Axis);
    painter.Line(0, 1.05 * h, -0.01 * h, 1.02 * h, colours.Axis);
    DrawAxisLetter(painter, cut, false, colours);
}

namespace {

// The unit e of the numbering's ticks and offsets: the pen width at a screen text of about 15
// pixels, growing with the text. In device pixels alone the marks would shrink to a fraction of
// a millimetre on a printer page, under numbers some millimetres high, and overprint them.
int NumberingUnit(CutPainter2D& painter, const Numbering2D& numbering) {
    constexpr double ScreenTextHeight = 15;
    const int textHeight = painter.Canvas().MeasureText("0").Height;
    // The text height is divided by 15 and rounded, with 1 as the least value. Example: a 45-pixel
    // text with pen width 2 gives a scale of 3, so e = 6.
    const int textScale = std::max(1, static_cast<int>(std::lround(textHeight / ScreenTextHeight)));
    return std::max(numbering.PenWidth, 1) * textScale;
}

void PlaceMeshNumber(CutPainter2D& painter, const std::string& text, bool alongH, double u, double v,
                     const Numbering2D& numbering, const Overlay2DColours& colours) {
    const int e = NumberingUnit(painter, numbering);
    Canvas2D& canvas = painter.Canvas();
    int px = 0, py = 0;
    painter.Pixel(u, v, px, py);
    const int bottom = painter.View().PageHeightPx;
    const TextSize size = canvas.MeasureText(text);
    if (alongH) {
        if (numbering.OnAxes) {
            // The label is aimed at a point 0.1 lower in v, and the tick runs across the axis from
            // 2e before the point to 7e past it.
            painter.LabelTowards(u, v, u, v - 0.1, text, colours.Font);
            canvas.Line(px, py - 2 * e, px, py + 7 * e, colours.Axis, PenStyle::Solid);
        }
        if (numbering.AtEdges) {
            const int b = numbering.BottomBar;
            // Measured up from the page bottom less BottomBar: the tick spans 20e to 30e, and the
            // number is centred 10e up.
            canvas.Line(px, bottom - (b + 20 * e), px, bottom - (b + 30 * e), colours.Axis, PenStyle::Solid);
            painter.TextAt(px - size.Width / 2, bottom - (b + 10 * e) - size.Height / 2, text, colours.Font, std::nullopt);
        }
    } else {
        if (numbering.OnAxes) {
            painter.LabelTowards(u, v, u - 0.1, v, text, colours.Font);
            canvas.Line(px - 2 * e, py, px + 7 * e, py, colours.Axis, PenStyle::Solid);
        }
        if (numbering.AtEdges) {
            // The width of "11" sets the left margin: the number starts at half that width, and
            // the tick spans w + 10e to w + 20e.
            const int w = canvas.MeasureText("11").Width;
            canvas.Line(w + 10 * e, py, w + 20 * e, py, colours.Axis, PenStyle::Solid);
            painter.TextAt(w / 2, py - size.Height / 2, text, colours.Font, std::nullopt);
        }
    }
}

void PlaceLengthNumber(CutPainter2D& painter, const std::string& text, bool alongH, double u, double v,
                       const Numbering2D& numbering, const Overlay2DColours& colours) {
    const int e = NumberingUnit(painter, numbering);
    int px = 0, py = 0;
    painter.Pixel(u, v, px, py);
    const TextSize size = painter.Canvas().MeasureText(text);
    if (alongH) {
        const int bottom = painter.View().PageHeightPx;
        painter.TextAt(px - size.Width / 2, bottom - (numbering.BottomBar + 25 * e) - size.Height / 2, text,
                       colours.Font, std::nullopt);
    } else {
        // Numbers along V start 20e from the page's left edge.
        painter.TextAt(20 * e, py - size.Height / 2, text, colours.Font, std::nullopt);
    }
}

// None gives an empty text; DrawLengthNumbers returns early for it anyway.
std::string LengthText(LengthNumbers2D item, int cells, double length, double sum) {
    switch (item) {
        case LengthNumbers2D::NumberOfCells: return std::to_string(cells);
        case LengthNumbers2D::LengthsM: return NumberText2D(length);
        case LengthNumbers2D::LengthsMm: return NumberText2D(1000 * length);
        case LengthNumbers2D::AbsoluteM: return NumberText2D(sum);
        case LengthNumbers2D::AbsoluteMm: return NumberText2D(1000 * sum);
        case LengthNumbers2D::None: break;
    }
    return {};
}

}  // namespace

void DrawInputMeshNumbers(CutPainter2D& painter, const Cut2D& cut, const Numbering2D& numbering,
                          const Overlay2DColours& colours) {
    for (int axis = 0; axis < 2; ++axis) {
        const bool alongH = axis == 0;
        const int minUsed = alongH ? cut.CutMinUsedH : cut.CutMinUsedV;
        const int maxUsed = alongH ? cut.CutMaxUsedH : cut.CutMaxUsedV;
        const auto& lengths = alongH ? cut.CutIntervalLengthH : cut.CutIntervalLengthV;
        double s = 0;
        // Line minUsed sits at 0, and each later line k adds lengths[k]. Example: lengths 0.1 and
        // 0.2 put the numbers at 0, 0.1 and 0.3. The loop stops early when lengths is too short.
        for (int k = minUsed; k <= maxUsed; ++k) {
            if (k > minUsed) {
                if (k >= static_cast<int>(lengths.size())) break;
                s += lengths[static_cast<std::size_t>(k)];
            }
            PlaceMeshNumber(painter, std::to_string(k), alongH, alongH ? s : 0, alongH ? 0 : s, numbering, colours);
        }
    }
}

void DrawLengthNumbers(CutPainter2D& painter, const Cut2D& cut, const Numbering2D& numbering,
                       const Overlay2DColours& colours) {
    if (numbering.Lengths == LengthNumbers2D::None) return;
    const bool absolute = numbering.Lengths == LengthNumbers2D::AbsoluteM ||
                          numbering.Lengths == LengthNumbers2D::AbsoluteMm;
    for (int axis = 0; axis < 2; ++axis) {
        const bool alongH = axis == 0;
        const int minUsed = alongH ? cut.CutMinUsedH : cut.CutMinUsedV;
        const int maxUsed = alongH ? cut.CutMaxUsedH : cut.CutMaxUsedV;
        const auto& lengths = alongH ? cut.CutIntervalLengthH : cut.CutIntervalLengthV;
        const auto& cells = alongH ? cut.CutIntervalCellsH : cut.CutIntervalCellsV;
        double s = 0;
        // s is the end of segment k. Relative items go at its middle, absolute ones at its end.
        // Example: lengths 0.1 and 0.2 in mm give the values 100 at 0.05 and 200 at 0.2; absolute
        // mm gives 100 at 0.1 and 300 at 0.3.
        for (int k = minUsed + 1; k <= maxUsed && k < static_cast<int>(lengths.size()); ++k) {
            const double length = lengths[static_cast<std::size_t>(k)];
            s += length;
            const std::string text = LengthText(numbering.Lengths, cells[static_cast<std::size_t>(k)], length, s);
            const double at = absolute ? s : s - length / 2;
            PlaceLengthNumber(painter, text, alongH, alongH ? at : 0, alongH ? 0 : at, numbering, colours);
        }
    }
}

void DrawPreviewFrame(Canvas2D& canvas, int clientWidth, int clientHeight) {
    // Example: a client area of 800 × 600 gives w = 640 − 20 = 620 and h = 886. Since 896 > 590, h
    // becomes 580 and w becomes 406, so the frame runs from (10,10) to (416,590).
    int w = static_cast<int>(std::nearbyint(0.8 * clientWidth));
    w = w >= 25 ? w - 20 : 5;
    int h = static_cast<int>(std::nearbyint(w / 0.7));
    // A view lower than the page (a tall window with its tool panel, say) gets the largest
    // page that it shows whole, still upright in the same proportions.
    if (h + 10 > clientHeight - 10 && clientHeight > 30) {
        h = clientHeight - 20;
        w = static_cast<int>(std::nearbyint(h * 0.7));
    }
    constexpr Colour Green = 0x008000;
    canvas.Line(10, 10, w + 10, 10, Green, PenStyle::Solid);
    canvas.Line(w + 10, 10, w + 10, h + 10, Green, PenStyle::Solid);
    canvas.Line(w + 10, h + 10, 10, h + 10, Green, PenStyle::Solid);
    canvas.Line(10, h + 10, 10, 10, Green, PenStyle::Solid);
}

}  // namespace fento
