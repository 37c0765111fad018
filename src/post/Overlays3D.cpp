/*
 * Draws outline overlays for the 3-D view by passing model points through the ViewTransform and
 * drawing on Canvas3D. MoveTo3D and LineTo3D share the pen position penX_/penY_, so each line
 * sequence starts with MoveTo3D. Each LineTo3D takes its colour and style from Pens, which callers
 * set beforehand. DrawBoxes and DrawCellRangeBox turn cell ranges into metre extents for
 * DrawBox3D, and DrawAxes and DrawRotationCentre add the axes and the centre mark.
 */
#include "post/Overlays3D.h"

#include <algorithm>
#include <cmath>

#include "core/model/CellModel.h"

namespace fento {

void Overlays3D::MoveTo3D(double x, double y, double z) {
    const ViewPoint p = view_.Transform(x, y, z);
    // These three functions expect coordinates already multiplied by the view scales; they only
    // transform and map to pixels.
    penX_ = view_.PixelX(p.X), penY_ = view_.PixelY(p.Y);
}

void Overlays3D::LineTo3D(double x, double y, double z) {
    const ViewPoint p = view_.Transform(x, y, z);
    const int px = view_.PixelX(p.X), py = view_.PixelY(p.Y);
    canvas_.Line(penX_, penY_, px, py, Pens.Pen, Pens.Style);
    penX_ = px, penY_ = py;
}

void Overlays3D::TextOut3D(std::string_view text, double x, double y, double z, Colour colour) {
    const ViewPoint p = view_.Transform(x, y, z);
    canvas_.Text(view_.PixelX(p.X), view_.PixelY(p.Y), text, colour, Pens.Background);
}

void Overlays3D::DrawBox3D(bool always, double x1, double x2, double y1, double y2, double z1, double z2) {
    // Scaling is done once, here, before the visibility test and before the points reach MoveTo3D
    // and LineTo3D.
    x1 *= view_.ScaleX, x2 *= view_.ScaleX;
    y1 *= view_.ScaleY, y2 *= view_.ScaleY;
    z1 *= view_.ScaleZ, z2 *= view_.ScaleZ;
    const double corners[8][3] = {{x1, y1, z1}, {x2, y1, z1}, {x1, y2, z1}, {x1, y1, z2},
                                  {x2, y2, z1}, {x2, y1, z2}, {x1, y2, z2}, {x2, y2, z2}};
    bool visible = false;
    for (const auto& c : corners) {
        const ViewPoint p = view_.Transform(c[0], c[1], c[2]);
        // The box is visible as soon as one of its eight projected corners falls in the world
        // window.
        if (view_.InWorldWindow(p.X, p.Y)) {
            visible = true;
            break;
        }
    }
    bool shortBox = false;
    if (visible) {
        const ViewPoint p = view_.Transform(x1, y1, z1), q = view_.Transform(x2, y2, z2);
        const double dx = std::fabs(p.X - q.X), dy = std::fabs(p.Y - q.Y);
        // Only the projected diagonal from (x1, y1, z1) to (x2, y2, z2) is measured. Under 1e-4 in
        // both directions the box counts as a point; under 0.01 it counts as short.
        if (dx < 1e-4 && dy < 1e-4) visible = false;
        shortBox = dx < 0.01 && dy < 0.01;
    }
    // With always set, even a point-like box or one outside the window is drawn.
    if (!visible && !always) return;
    if (shortBox) {
        MoveTo3D(x2, y1, z1);
        LineTo3D(x1, y1, z1);
        LineTo3D(x1, y2, z1);
        return;
    }
    // Draws the two rectangles at y = y1 and y = y2, then the four edges along y that join them,
    // twelve edges in all.
    for (double y : {y1, y2}) {
        MoveTo3D(x1, y, z1);
        LineTo3D(x1, y, z2);
        LineTo3D(x2, y, z2);
        LineTo3D(x2, y, z1);
        LineTo3D(x1, y, z1);
    }
    const double edges[4][2] = {{x1, z1}, {x1, z2}, {x2, z2}, {x2, z1}};
    for (const auto& e : edges) {
        MoveTo3D(e[0], y1, e[1]);
        LineTo3D(e[0], y2, e[1]);
    }
}

void Overlays3D::DrawCellRangeBox(const NumericalGrid& g, int i1, int i2, int j1, int j2, int k1,
                                  int k2, bool always) {
    // Indices are clamped to 0..MaxCells + 1, so the centre and width lookups stay within that
    // range.
    const auto clampCell = [](int n) { return std::clamp(n, 0, MaxCells + 1); };
    i1 = clampCell(i1), i2 = clampCell(i2), j1 = clampCell(j1), j2 = clampCell(j2), k1 = clampCell(k1), k2 = clampCell(k2);
    // Each extent runs from a cell's low face to a cell's high face. A centre of 0.5 m with width
    // 1 m gives a face at 0 m.
    DrawBox3D(always, g.CellXC[i1] - g.CellDX[i1] / 2, g.CellXC[i2] + g.CellDX[i2] / 2,
              g.CellYC[j1] - g.CellDY[j1] / 2, g.CellYC[j2] + g.CellDY[j2] / 2,
              g.CellZC[k1] - g.CellDZ[k1] / 2, g.CellZC[k2] + g.CellDZ[k2] / 2);
}

void Overlays3D::DrawBoxes(const State& state, bool boxes, bool emptyBoxes, bool heatSources,
                           bool whiteBackground) {
    const ProblemTables& problem = state.Problem;
    const NumericalGrid& g = state.Grid;
    Pens.Style = PenStyle::Solid;
    // Every group is drawn with always set, so the wireframe stays complete even when corners
    // leave the window.
    if (boxes)
        for (int n = 1; n <= problem.BoxCount; ++n) {
            const TBoxRecord& box = problem.Boxes[n];
            if (box.ColorIndex == 0) continue;
            Pens.Pen = BoxViewColour(box);
            DrawCellRangeBox(g, box.CellI1, box.CellI2, box.CellJ1, box.CellJ2, box.CellK1, box.CellK2, true);
        }
    if (emptyBoxes) {
        // The empty-box pen contrasts with the background. The heat-source pen 0x0000FF is red in
        // the 0x00BBGGRR layout.
        Pens.Pen = whiteBackground ? 0x000000 : 0xFFFFFF;
        for (int n = 1; n <= problem.EmptyBoxCount; ++n) {
            const TEmptyBoxRecord& box = problem.EmptyBoxes[n];
            DrawCellRangeBox(g, box.CellI1, box.CellI2, box.CellJ1, box.CellJ2, box.CellK1, box.CellK2, true);
        }
    }
    if (heatSources) {
        Pens.Pen = 0x0000FF;
        for (int n = 1; n <= problem.HeatSourceCount; ++n) {
            const THeatSourceRecord& source = problem.HeatSources[n];
            DrawCellRangeBox(g, source.CellI1, source.CellI2, source.CellJ1, source.CellJ2, source.CellK1,
                             source.CellK2, true);
        }
    }
}

void Overlays3D::DrawAxes(const State& state, ViewButton button, Colour axisColour, Colour labelColour) {
    const NumericalGrid& g = state.Grid;
    // The reference point is scaled, while the axis lengths in ends are used as they stand.
    const double ox = g.RefPointX * view_.ScaleX, oy = g.RefPointY * view_.ScaleY, oz = g.RefPointZ * view_.ScaleZ;
    const double ends[3] = {view_.AxisLengthX, view_.AxisLengthY, view_.AxisLengthZ};
    // The side axis of the barbs of each axis by the view; −1: no barbs and no letter.
    int side[3];
    switch (button) {
    // In a plane view, the axis pointing out of the screen gets −1. Its line is still drawn, but
    // without barbs or letter.
    case ViewButton::YZ: side[0] = -1, side[1] = 2, side[2] = 1; break;
    case ViewButton::XZ: side[0] = 2, side[1] = -1, side[2] = 0; break;
    case ViewButton::XY: side[0] = 1, side[1] = 0, side[2] = -1; break;
    case ViewButton::XYZ: side[0] = 1, side[1] = 0, side[2] = 0; break;
    }
    const double origin[3] = {ox, oy, oz};
    const char* letters[3] = {"x", "y", "z"};
    const double letterGap[3] = {0.05, 0.08, 0.08};
    Pens.Style = PenStyle::Solid;
    for (int a = 0; a < 3; ++a) {
        double end[3] = {origin[0], origin[1], origin[2]};
        end[a] = ends[a];
        Pens.Pen = axisColour;
        MoveTo3D(origin[0], origin[1], origin[2]);
        LineTo3D(end[0], end[1], end[2]);
        if (side[a] < 0) continue;
        // Each barb starts at the end, steps 0.04 back along the axis and 0.02 to one side along
        // the side axis.
        for (double aside : {0.02, -0.02}) {
            double barb[3] = {end[0], end[1], end[2]};
            barb[a] -= 0.04;
            barb[side[a]] += aside;
            MoveTo3D(end[0], end[1], end[2]);
            LineTo3D(barb[0], barb[1], barb[2]);
        }
        double letter[3] = {end[0], end[1], end[2]};
        letter[a] += letterGap[a];
        TextOut3D(letters[a], letter[0], letter[1], letter[2], labelColour);
    }
}

void Overlays3D::DrawRotationCentre(Colour labelColour) {
    // The plane origin is mapped to pixels, the row is flipped against ViewHeight, and the glyph
    // is shifted by 5 and 7 pixels.
    const int x = static_cast<int>(std::nearbyint(view_.MapX(0) - 5));
    const int y = view_.ViewHeight - static_cast<int>(std::nearbyint(view_.MapY(0) + 7));
    canvas_.Text(x, y, "+", labelColour, Pens.Background);
}

}  // namespace fento
