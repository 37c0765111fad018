/*
 * Draws the line and text overlays of the 3-D view onto a canvas: boxes, axes, mesh ticks,
 * boundary-condition surfaces, sets, the temperature plane and the cell mesh. All lines go through
 * MoveTo3D and LineTo3D, which project points to pixels and keep a pen position between calls, so
 * each polyline starts with MoveTo3D. The top-level methods set Pens.Pen and Pens.Style before
 * drawing. The surface and set overlays return the style to solid afterwards. BuildProjections
 * prepares the material footprints that DrawMesh reads in the flat views.
 */
#include "post/view3d/Overlays3D.h"

#include <algorithm>
#include <cmath>

#include "core/Helpers.h"
#include "core/model/CellModel.h"
#include "core/model/GridAccess.h"
#include "post/view3d/SolidRenderer.h"

namespace fento {

// Projects the point and stores its pixel position for the next LineTo3D.
void Overlays3D::MoveTo3D(double x, double y, double z) {
    const ViewPoint p = view_.Transform(x, y, z);
    penX_ = view_.PixelX(p.X), penY_ = view_.PixelY(p.Y);
}

// Draws from the stored pen position with the current pen and style, then moves the pen to the
// end, so calls chain into a polyline.
void Overlays3D::LineTo3D(double x, double y, double z) {
    const ViewPoint p = view_.Transform(x, y, z);
    const int px = view_.PixelX(p.X), py = view_.PixelY(p.Y);
    canvas_.Line(penX_, penY_, px, py, Pens.Pen, Pens.Style);
    penX_ = px, penY_ = py;
}

// Text is not clipped here, unlike TextIfInside.
void Overlays3D::TextOut3D(std::string_view text, double x, double y, double z, Colour colour) {
    const ViewPoint p = view_.Transform(x, y, z);
    canvas_.Text(view_.PixelX(p.X), view_.PixelY(p.Y), text, colour, Pens.Background);
}

// Takes unscaled coordinates and scales them itself. The box is visible when any of its eight
// corners lands in the world window.
void Overlays3D::DrawBox3D(bool always, double x1, double x2, double y1, double y2, double z1, double z2) {
    x1 *= view_.ScaleX, x2 *= view_.ScaleX;
    y1 *= view_.ScaleY, y2 *= view_.ScaleY;
    z1 *= view_.ScaleZ, z2 *= view_.ScaleZ;
    const double corners[8][3] = {{x1, y1, z1}, {x2, y1, z1}, {x1, y2, z1}, {x1, y1, z2},
                                  {x2, y2, z1}, {x2, y1, z2}, {x1, y2, z2}, {x2, y2, z2}};
    bool visible = false;
    for (const auto& c : corners) {
        const ViewPoint p = view_.Transform(c[0], c[1], c[2]);
        if (view_.InWorldWindow(p.X, p.Y)) {
            visible = true;
            break;
        }
    }
    bool shortBox = false;
    if (visible) {
        const ViewPoint p = view_.Transform(x1, y1, z1), q = view_.Transform(x2, y2, z2);
        const double dx = std::fabs(p.X - q.X), dy = std::fabs(p.Y - q.Y);
        // A diagonal under 1e-4 on screen counts as not visible; under 0.01 the box is drawn in
        // the short form below.
        if (dx < 1e-4 && dy < 1e-4) visible = false;
        shortBox = dx < 0.01 && dy < 0.01;
    }
    if (!visible && !always) return;
    // The short form is two edges meeting at (x1, y1, z1), along x and along y.
    if (shortBox) {
        MoveTo3D(x2, y1, z1);
        LineTo3D(x1, y1, z1);
        LineTo3D(x1, y2, z1);
        return;
    }
    // The faces at y1 and y2 are each traced as a closed rectangle in x and z; four edges along y
    // then join them.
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

// Indices are clamped to 0..MaxCells+1 before the arrays are read. The box spans from the low face
// of the first cell to the high face of the last: centres 0.5 and 2.5 with widths 1 give 0..3.
void Overlays3D::DrawCellRangeBox(const NumericalGrid& g, int i1, int i2, int j1, int j2, int k1,
                                  int k2, bool always) {
    const auto clampCell = [](int n) { return std::clamp(n, 0, MaxCells + 1); };
    i1 = clampCell(i1), i2 = clampCell(i2), j1 = clampCell(j1), j2 = clampCell(j2), k1 = clampCell(k1), k2 = clampCell(k2);
    DrawBox3D(always, g.CellXC[i1] - g.CellDX[i1] / 2, g.CellXC[i2] + g.CellDX[i2] / 2,
              g.CellYC[j1] - g.CellDY[j1] / 2, g.CellYC[j2] + g.CellDY[j2] / 2,
              g.CellZC[k1] - g.CellDZ[k1] / 2, g.CellZC[k2] + g.CellDZ[k2] / 2);
}

// Boxes with colour index 0 are skipped. Every box is drawn with always set, so none is dropped
// for lying off the window.
void Overlays3D::DrawBoxes(const State& state, bool boxes, bool emptyBoxes, bool heatSources,
                           bool whiteBackground) {
    const ProblemTables& problem = state.Problem;
    const NumericalGrid& g = state.Grid;
    Pens.Style = PenStyle::Solid;
    if (boxes)
        for (int n = 1; n <= problem.BoxCount; ++n) {
            const TBoxRecord& box = problem.Boxes[n];
            if (box.ColorIndex == 0) continue;
            Pens.Pen = BoxViewColour(box);
            DrawCellRangeBox(g, box.CellI1, box.CellI2, box.CellJ1, box.CellJ2, box.CellK1, box.CellK2, true);
        }
    if (emptyBoxes) {
        Pens.Pen = whiteBackground ? 0x000000 : 0xFFFFFF;
        for (int n = 1; n <= problem.EmptyBoxCount; ++n) {
            const TEmptyBoxRecord& box = problem.EmptyBoxes[n];
            DrawCellRangeBox(g, box.CellI1, box.CellI2, box.CellJ1, box.CellJ2, box.CellK1, box.CellK2, true);
        }
    }
    if (heatSources) {
        // Pure red in the 0x00BBGGRR layout.
        Pens.Pen = 0x0000FF;
        for (int n = 1; n <= problem.HeatSourceCount; ++n) {
            const THeatSourceRecord& source = problem.HeatSources[n];
            DrawCellRangeBox(g, source.CellI1, source.CellI2, source.CellJ1, source.CellJ2, source.CellK1,
                             source.CellK2, true);
        }
    }
}

// Each axis runs from the scaled reference point, and its end replaces only its own coordinate
// with the axis length.
void Overlays3D::DrawAxes(const State& state, ViewButton button, Colour axisColour, Colour labelColour) {
    const NumericalGrid& g = state.Grid;
    const double ox = g.RefPointX * view_.ScaleX, oy = g.RefPointY * view_.ScaleY, oz = g.RefPointZ * view_.ScaleZ;
    const double ends[3] = {view_.AxisLengthX, view_.AxisLengthY, view_.AxisLengthZ};
    // The side axis of the barbs of each axis by the view; −1: no barbs and no letter.
    int side[3];
    // In a flat view, the axis pointing out of the screen gets no barbs or letter. Each other axis
    // spreads its barbs along another axis, so in XY the x barbs lie along y.
    switch (button) {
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
        // Two barbs run from the tip, 0.04 back along the axis and 0.02 to either side.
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

// Uses MapX and MapY of 0 directly instead of Transform. The y pixel is ViewHeight minus the
// mapped value, with fixed offsets of 5 and 7.
void Overlays3D::DrawRotationCentre(Colour labelColour) {
    const int x = static_cast<int>(std::nearbyint(view_.MapX(0) - 5));
    const int y = view_.ViewHeight - static_cast<int>(std::nearbyint(view_.MapY(0) + 7));
    canvas_.Text(x, y, "+", labelColour, Pens.Background);
}

namespace {

// Scaled low and high faces of cells c1..c2 along an axis (0 x, 1 y, 2 z).
void CellFaces(const NumericalGrid& g, const ViewTransform& view, int axis, int c1, int c2, double& lo, double& hi) {
    const auto clampCell = [](int n) { return std::clamp(n, 0, MaxCells + 1); };
    c1 = clampCell(c1), c2 = clampCell(c2);
    const CellLineArray& centres = axis == 0 ? g.CellXC : axis == 1 ? g.CellYC : g.CellZC;
    const CellLineArray& widths = axis == 0 ? g.CellDX : axis == 1 ? g.CellDY : g.CellDZ;
    const double scale = axis == 0 ? view.ScaleX : axis == 1 ? view.ScaleY : view.ScaleZ;
    lo = (centres[c1] - widths[c1] / 2) * scale;
    hi = (centres[c2] + widths[c2] / 2) * scale;
}

}  // namespace

// Sizes include halo cells 0 and N+1. A footprint is 1 where any material cell lies in that
// column, indexed row-major: with Nz 3, SizeZ is 5 and XZ (2, 1) is at 11. An empty cell-kind grid
// leaves all zeros.
void BuildProjections(const NumericalGrid& g, MeshProjections& p) {
    p.SizeX = g.Nx + 2, p.SizeY = g.Ny + 2, p.SizeZ = g.Nz + 2;
    p.XZ.assign(static_cast<std::size_t>(p.SizeX * p.SizeZ), 0);
    p.YZ.assign(static_cast<std::size_t>(p.SizeY * p.SizeZ), 0);
    p.XY.assign(static_cast<std::size_t>(p.SizeX * p.SizeY), 0);
    if (g.PostCellKind.Empty()) return;
    for (int i = 1; i <= g.Nx; ++i)
        for (int j = 1; j <= g.Ny; ++j)
            for (int k = 1; k <= g.Nz; ++k)
                if (IsMaterialKind(g.PostCellKind(i, j, k))) {
                    p.XZ[static_cast<std::size_t>(i * p.SizeZ + k)] = 1;
                    p.YZ[static_cast<std::size_t>(j * p.SizeZ + k)] = 1;
                    p.XY[static_cast<std::size_t>(i * p.SizeY + j)] = 1;
                }
}

void Overlays3D::TextIfInside(std::string_view text, double x, double y, double z, Colour colour) {
    const ViewPoint p = view_.Transform(x, y, z);
    if (view_.InWorldWindow(p.X, p.Y)) canvas_.Text(view_.PixelX(p.X), view_.PixelY(p.Y), text, colour, Pens.Background);
}

void Overlays3D::DrawInputMeshTicks(const State& state, Colour labelColour) {
    const InputMesh& mesh = state.Mesh;
    TextIfInside("0", 0, 0, 0, labelColour);
    const struct {
        int Count;
        const SegmentFloats& Lengths;
        double Scale;
    } axes[3] = {{mesh.SegmentCountX, mesh.SegmentLengthX, view_.ScaleX},
                 {mesh.SegmentCountY, mesh.SegmentLengthY, view_.ScaleY},
                 {mesh.SegmentCountZ, mesh.SegmentLengthZ, view_.ScaleZ}};
    for (int a = 0; a < 3; ++a) {
        double sum = 0;
        for (int n = 1; n <= std::min(axes[a].Count, MaxSegments); ++n) {
            sum += axes[a].Lengths[n];
            double point[3] = {0, 0, 0};
            point[a] = sum * axes[a].Scale;
            TextIfInside(std::to_string(n), point[0], point[1], point[2], labelColour);
        }
    }
}

namespace {

// The plane of a surface: 0 x (I1 = I2), 1 y (J1 = J2), 2 z (K1 = K2), −1 none; the y test
// comes first as the outline takes it.
int OutlinePlane(const TBCSurfaceRecord& s) {
    // A surface equal in several index pairs takes the first matching test; one with none is not
    // outlined.
    if (s.J1 == s.J2) return 1;
    if (s.I1 == s.I2) return 0;
    if (s.K1 == s.K2) return 2;
    return -1;
}

}  // namespace

// The corners come from the outer faces of the cell ranges. u and v are the other two axes in
// order, so plane 1 (y) gives x and z. The fifth point closes the loop.
void Overlays3D::DrawSurfaceOutline(const State& state, const TBCSurfaceRecord& surface) {
    const int plane = OutlinePlane(surface);
    if (plane < 0) return;
    double lo[3], hi[3];
    CellFaces(state.Grid, view_, 0, surface.CellI1, surface.CellI2, lo[0], hi[0]);
    CellFaces(state.Grid, view_, 1, surface.CellJ1, surface.CellJ2, lo[1], hi[1]);
    CellFaces(state.Grid, view_, 2, surface.CellK1, surface.CellK2, lo[2], hi[2]);
    // The rectangle lies at the high face along the plane axis.
    const int u = plane == 0 ? 1 : 0, v = plane == 2 ? 1 : 2;
    const double corners[5][2] = {{lo[u], lo[v]}, {hi[u], lo[v]}, {hi[u], hi[v]}, {lo[u], hi[v]}, {lo[u], lo[v]}};
    for (int n = 0; n < 5; ++n) {
        double p[3];
        p[plane] = hi[plane], p[u] = corners[n][0], p[v] = corners[n][1];
        if (n == 0) MoveTo3D(p[0], p[1], p[2]);
        else LineTo3D(p[0], p[1], p[2]);
    }
}

// The text is centred on the high face. Here x is tested first, so a surface flat in both x and y
// is outlined in y but labelled in x.
void Overlays3D::DrawSurfaceLabel(const State& state, const TBCSurfaceRecord& surface, std::string_view text,
                                  Colour colour) {
    double lo[3], hi[3];
    CellFaces(state.Grid, view_, 0, surface.CellI1, surface.CellI2, lo[0], hi[0]);
    CellFaces(state.Grid, view_, 1, surface.CellJ1, surface.CellJ2, lo[1], hi[1]);
    CellFaces(state.Grid, view_, 2, surface.CellK1, surface.CellK2, lo[2], hi[2]);
    // The label takes the x plane first.
    const int plane = surface.I1 == surface.I2 ? 0 : surface.J1 == surface.J2 ? 1 : surface.K1 == surface.K2 ? 2 : -1;
    if (plane < 0) return;
    double p[3];
    for (int a = 0; a < 3; ++a) p[a] = a == plane ? hi[a] : (lo[a] + hi[a]) / 2;
    TextOut3D(text, p[0], p[1], p[2], colour);
}

// Surfaces whose area is not above 1e-10 are skipped, NaN included. Sets mode and types outside
// 1..MaxBCTypes give no label.
void Overlays3D::DrawBCSurfaces(const State& state, SurfaceLabels labels) {
    const ProblemTables& problem = state.Problem;
    Pens.Style = PenStyle::Dotted;
    for (int s = 1; s <= std::min(problem.BCSurfaceCount, MaxBCSurfaces); ++s) {
        const TBCSurfaceRecord& surface = problem.BCSurfaces[s];
        if (!(surface.Area > 1e-10f)) continue;
        const int type = surface.BCType;
        const Colour colour = static_cast<Colour>(BCTypeColor(problem, type));
        Pens.Pen = colour;
        DrawSurfaceOutline(state, surface);
        std::string text;
        switch (labels) {
        case SurfaceLabels::Surfaces: text = std::to_string(s); break;
        case SurfaceLabels::BCTypes: text = std::to_string(type); break;
        case SurfaceLabels::BCTypeValues:
            if (type >= 1 && type <= MaxBCTypes) {
                const TBCTypeRecord& record = problem.BCTypes[type];
                if (record.Kind == BCKindHeatFlow) text = "q=" + FormatValue(record.Value, true);
                else if (record.Kind == BCKindTemperature) text = "T=" + FormatValue(record.Value, true);
                else if (record.Kind == BCKindTimeFunction) text = "T=funct.";
            }
            break;
        case SurfaceLabels::Sets: break;
        }
        if (!text.empty()) DrawSurfaceLabel(state, surface, text, colour);
    }
    Pens.Style = PenStyle::Solid;
}

// A surface in several sets is outlined once per set; references outside the surface table are
// skipped.
void Overlays3D::DrawSets(const State& state, bool setNumbers, Colour labelColour) {
    const ProblemTables& problem = state.Problem;
    Pens.Style = PenStyle::Dotted;
    for (int i = 1; i <= std::min(problem.SetCount, MaxSets); ++i) {
        const TSetRecord& set = problem.Sets[i];
        for (int n = 1; n <= std::min(set.SurfaceCount, MaxSetSurfaces); ++n) {
            const int s = set.Surfaces[n];
            if (s < 1 || s > std::min(problem.BCSurfaceCount, MaxBCSurfaces)) continue;
            Pens.Pen = labelColour;
            DrawSurfaceOutline(state, problem.BCSurfaces[s]);
            if (setNumbers) DrawSurfaceLabel(state, problem.BCSurfaces[s], std::to_string(i), labelColour);
        }
    }
    Pens.Style = PenStyle::Solid;
}

// PlaneNormal 1..3 picks x, y or z; other values draw nothing. The cut is clamped to the model
// extent and written back into the display settings: an extent of 0.5 and a cut of 0.8 store 0.5.
void Overlays3D::DrawTempPlane(State& state, Colour labelColour) {
    DisplaySettings& d = state.Display;
    const NumericalGrid& g = state.Grid;
    if (d.PlaneNormal < 1 || d.PlaneNormal > 3) return;
    const int normal = d.PlaneNormal - 1;
    const float extents[3] = {g.ModelExtentX, g.ModelExtentY, g.ModelExtentZ};
    if (d.PlaneCut > extents[normal]) d.PlaneCut = extents[normal];
    const double scales[3] = {view_.ScaleX, view_.ScaleY, view_.ScaleZ};
    const int u = normal == 0 ? 1 : 0, v = normal == 2 ? 1 : 2;
    const double eu = extents[u] * scales[u], ev = extents[v] * scales[v];
    const double corners[5][2] = {{0, 0}, {eu, 0}, {eu, ev}, {0, ev}, {0, 0}};
    Pens.Pen = labelColour;
    Pens.Style = PenStyle::Solid;
    for (int n = 0; n < 5; ++n) {
        double p[3];
        p[normal] = d.PlaneCut * scales[normal], p[u] = corners[n][0], p[v] = corners[n][1];
        if (n == 0) MoveTo3D(p[0], p[1], p[2]);
        else LineTo3D(p[0], p[1], p[2]);
    }
}

// Like the surface outline, but the rectangle lies on the low face along planeAxis.
void Overlays3D::DrawMeshRect(const NumericalGrid& g, int i1, int i2, int j1, int j2, int k1, int k2, int planeAxis) {
    double lo[3], hi[3];
    CellFaces(g, view_, 0, i1, i2, lo[0], hi[0]);
    CellFaces(g, view_, 1, j1, j2, lo[1], hi[1]);
    CellFaces(g, view_, 2, k1, k2, lo[2], hi[2]);
    const int u = planeAxis == 0 ? 1 : 0, v = planeAxis == 2 ? 1 : 2;
    const double corners[5][2] = {{lo[u], lo[v]}, {hi[u], lo[v]}, {hi[u], hi[v]}, {lo[u], hi[v]}, {lo[u], lo[v]}};
    for (int n = 0; n < 5; ++n) {
        double p[3];
        p[planeAxis] = lo[planeAxis], p[u] = corners[n][0], p[v] = corners[n][1];
        if (n == 0) MoveTo3D(p[0], p[1], p[2]);
        else LineTo3D(p[0], p[1], p[2]);
    }
}

// Returns true when done or when there is nothing to draw, including projections built for another
// grid size. Returns false when pending reports waiting events, leaving the mesh part drawn.
bool Overlays3D::DrawMesh(const State& state, ViewButton button, const MeshProjections& projections,
                          Colour meshColour, const std::function<bool()>& pending) {
    const NumericalGrid& g = state.Grid;
    if (g.PostCellKind.Empty() || projections.SizeX != g.Nx + 2 || projections.SizeY != g.Ny + 2 ||
        projections.SizeZ != g.Nz + 2)
        return true;
    Pens.Pen = meshColour;
    Pens.Style = PenStyle::Solid;
    const SolidRenderer::CellRange range = SolidRenderer::WalkRange(state);
    int lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        const int cells = a == 0 ? g.Nx : a == 1 ? g.Ny : g.Nz;
        lo[a] = std::clamp(range.Lo[a], 0, cells + 1), hi[a] = std::clamp(range.Hi[a], 0, cells + 1);
    }
    // Events run after every batch of cells, not after every cell.
    constexpr int Batch = 512;
    int steps = 0;
    // Every visited cell is a step; pending is asked on each 512th step, and only if it is set.
    const auto step = [&] { return ++steps % Batch == 0 && pending && pending(); };
    switch (button) {
    case ViewButton::YZ:
        for (int j = lo[1]; j <= hi[1]; ++j)
            for (int k = lo[2]; k <= hi[2]; ++k) {
                if (projections.AtYZ(j, k)) DrawMeshRect(g, 10, 10, j, j, k, k, 0);
                if (step()) return false;
            }
        break;
    case ViewButton::XZ:
        for (int i = lo[0]; i <= hi[0]; ++i)
            for (int k = lo[2]; k <= hi[2]; ++k) {
                if (projections.AtXZ(i, k)) DrawMeshRect(g, i, i, 1, 1, k, k, 1);
                if (step()) return false;
            }
        break;
    case ViewButton::XY:
        for (int i = lo[0]; i <= hi[0]; ++i)
            for (int j = lo[1]; j <= hi[1]; ++j) {
                if (projections.AtXY(i, j)) DrawMeshRect(g, i, i, j, j, 1, 1, 2);
                if (step()) return false;
            }
        break;
    case ViewButton::XYZ:
        for (int i = lo[0]; i <= hi[0]; ++i)
            for (int j = lo[1]; j <= hi[1]; ++j)
                for (int k = lo[2]; k <= hi[2]; ++k) {
                    // Cells with material on all six sides are skipped when i+j+k is even, so
                    // (1,1,2) is skipped and (1,1,1) is drawn. Because always is false, cells off
                    // the window are skipped.
                    if (IsMaterialKind(g.PostCellKind(i, j, k))) {
                        // Interior cells show in a checkerboard; cells at a surface always show.
                        const bool enclosed =
                            IsMaterialKind(g.PostCellKind(i - 1, j, k)) && IsMaterialKind(g.PostCellKind(i + 1, j, k)) &&
                            IsMaterialKind(g.PostCellKind(i, j - 1, k)) && IsMaterialKind(g.PostCellKind(i, j + 1, k)) &&
                            IsMaterialKind(g.PostCellKind(i, j, k - 1)) && IsMaterialKind(g.PostCellKind(i, j, k + 1));
                        if (!((i + j + k) % 2 == 0 && enclosed)) DrawCellRangeBox(g, i, i, j, j, k, k, false);
                    }
                    if (step()) return false;
                }
        break;
    }
    return true;
}

}  // namespace fento
