/*
 * Builds and queries the 2-D section of the numerical grid on one of six axis planes. BuildCut
 * picks the axes for the cut item and copies the interval mesh of the two in-plane axes. It lays
 * out cell widths and centres over the used range and locates the reference cell across the plane.
 * It then records the boxes crossing that cell as CutRects and fills a material mask and a box
 * number per cell, both with a one-cell border. FindCutCell, CutValueAt and the User functions map
 * cut coordinates, measured from the low face of the first used cell, to cells, point values and
 * user coordinates.
 */
#include "post/view2d/Cut2D.h"

#include <algorithm>
#include <cmath>

#include "core/model/MeshGeometry.h"
#include "core/results/PointEvaluation.h"
#include "post/ColourScale.h"

namespace fento {

const char* const CutItemCaptions[CutItemCount] = {
    "(x,y)-plane at lower z", "(x,y)-plane at upper z", "(x,z)-plane at lower y",
    "(x,z)-plane at upper y", "(y,z)-plane at lower x", "(y,z)-plane at upper x"};

CutAxes CutAxesOf(int cutItem) {
    // Items come in pairs per plane: 0 and 1 are normal to z, 2 and 3 to y, and 4 and 5 to x.
    // Out-of-range items are clamped to the nearest valid item.
    switch (std::clamp(cutItem, 0, CutItemCount - 1) / 2) {
        case 0: return {1, 2, 3};
        case 1: return {1, 3, 2};
        default: return {2, 3, 1};
    }
}

std::string CutPlaneName(int cutItem) {
    const CutAxes axes = CutAxesOf(cutItem);
    // For example, item 2 gives "(x,z)".
    return std::string("(") + AxisLetter(axes.H) + "," + AxisLetter(axes.V) + ")";
}

const char* AxisLetter(int axis) { return axis == 1 ? "x" : axis == 2 ? "y" : "z"; }

float DefaultCutCoordinate(const State& state, int cutItem) {
    const DisplaySettings& d = state.Display;
    const NumericalGrid& g = state.Grid;
    // In cut-out mode 2 the plane lies on the matching face of the cut-out box, listed in caption
    // order.
    if (d.CutOutMode == 2) {
        const float faces[CutItemCount] = {d.CutOutZMin, d.CutOutZMax, d.CutOutYMin,
                                           d.CutOutYMax, d.CutOutXMin, d.CutOutXMax};
        return faces[std::clamp(cutItem, 0, CutItemCount - 1)];
    }
    // Items on a lower face sit at 0. Items on an upper face sit at the model length along the
    // normal axis.
    if (cutItem % 2 == 0) return 0;
    const int p = CutAxesOf(cutItem).P;
    const float length = p == 1 ? g.ModelLengthX : p == 2 ? g.ModelLengthY : g.ModelLengthZ;
    // The model lengths are kept by the editor's live update; until then the extent serves.
    if (length > 0) return length;
    return p == 1 ? g.ModelExtentX : p == 2 ? g.ModelExtentY : g.ModelExtentZ;
}

namespace {

int FirstCell(const TMeshRange& r, int axis) { return axis == 1 ? r.CellI1 : axis == 2 ? r.CellJ1 : r.CellK1; }
int LastCell(const TMeshRange& r, int axis) { return axis == 1 ? r.CellI2 : axis == 2 ? r.CellJ2 : r.CellK2; }

// Places (h, v, p) of the cut's axes onto (x, y, z).
template <class T>
void PlaceOnAxes(const CutAxes& axes, T h, T v, T p, T& x, T& y, T& z) {
    T out[4];
    out[axes.H] = h;
    out[axes.V] = v;
    out[axes.P] = p;
    x = out[1];
    y = out[2];
    z = out[3];
}

// Widths of count cells from first + 1 on, and their centres from the low face of the first.
void CutLine(const CellLineArray& width, int offset, int count, std::vector<float>& widths,
             std::vector<float>& centres, float& total) {
    // Both vectors get count + 2 entries, so the border entries 0 and count + 1 stay 0.
    widths.assign(static_cast<std::size_t>(count) + 2, 0.0f);
    centres.assign(static_cast<std::size_t>(count) + 2, 0.0f);
    for (int k = 1; k <= count; ++k) widths[k] = width[offset + k];
    centres[1] = widths[1] / 2;
    // For example, widths 2, 4 and 2 give centres 1, 4 and 7 and a total of 8.
    for (int k = 1; k < count; ++k) centres[k + 1] = centres[k] + (widths[k] + widths[k + 1]) / 2;
    total = centres[count] + widths[count] / 2;
}

struct UsedLines {
    int Min = 0, Max = 0;
};

// The used input-mesh lines of an axis; while the grid does not hold them (a problem read
// without the editor's live update), the lines that the boxes span.
UsedLines UsedRange(const State& state, int axis, const GridAxis& grid) {
    // MinUsed > MaxUsed marks a grid that does not hold the used lines.
    if (grid.MinUsed <= grid.MaxUsed) return {grid.MinUsed, grid.MaxUsed};
    UsedLines used{10000, 0};
    const ProblemTables& problem = state.Problem;
    for (int b = 1; b <= problem.BoxCount; ++b) {
        const TBoxRecord& box = problem.Boxes[b];
        used.Min = std::min(used.Min, axis == 1 ? box.I1 : axis == 2 ? box.J1 : box.K1);
        used.Max = std::max(used.Max, axis == 1 ? box.I2 : axis == 2 ? box.J2 : box.K2);
    }
    return used;
}

}  // namespace

void Cut2D::BuildCut(State& state, int cutItem, float refval) {
    const CutAxes axes = CutAxesOf(cutItem);
    const GridAxis h = AxisOf(state, axes.H);
    const GridAxis v = AxisOf(state, axes.V);
    const GridAxis p = AxisOf(state, axes.P);
    // The tolerance accepts planes a relative 1e-5 beyond the extent; an extent of 2 accepts up to
    // 2.00002.
    const bool outside = refval < 0 || refval / 1.00001f > p.ModelExtent;
    if (state.Run.PreparationFailed) return;

    const UsedLines usedH = UsedRange(state, axes.H, h), usedV = UsedRange(state, axes.V, v),
                    usedP = UsedRange(state, axes.P, p);
    // The cut covers cells offset + 1 through offset + count, where offset is the mesh cell of the
    // lowest used line.
    const int countH = MeshCell(h.MeshMap, h.SegmentCount, usedH.Max) -
                       MeshCell(h.MeshMap, h.SegmentCount, usedH.Min);
    const int countV = MeshCell(v.MeshMap, v.SegmentCount, usedV.Max) -
                       MeshCell(v.MeshMap, v.SegmentCount, usedV.Min);
    // Like a failed preparation, an empty range returns before any member changes, so the previous
    // cut stays in force.
    if (countH <= 0 || countV <= 0) return;

    CutItem = cutItem;
    Axes = axes;
    const InputMesh& mesh = state.Mesh;
    const SegmentFloats* lengths[4] = {nullptr, &mesh.IntervalLengthX, &mesh.IntervalLengthY, &mesh.IntervalLengthZ};
    const SegmentInts* counts[4] = {nullptr, &mesh.IntervalCellsX, &mesh.IntervalCellsY, &mesh.IntervalCellsZ};
    auto copyMesh = [&](int axis, std::vector<float>& length, std::vector<int>& count) {
        length.assign(MaxSegments + 1, 0.0f);
        count.assign(MaxSegments + 1, 0);
        for (int s = 1; s <= MaxSegments; ++s) {
            length[static_cast<std::size_t>(s)] = (*lengths[axis])[s];
            count[static_cast<std::size_t>(s)] = (*counts[axis])[s];
        }
    };
    copyMesh(axes.H, CutIntervalLengthH, CutIntervalCellsH);
    copyMesh(axes.V, CutIntervalLengthV, CutIntervalCellsV);
    Refval = refval;
    CutMinUsedH = usedH.Min;
    CutMaxUsedH = usedH.Max;
    CutMinUsedV = usedV.Min;
    CutMaxUsedV = usedV.Max;
    D2Nx = countH;
    D2Ny = countV;
    CutCellOffsetH = MeshCell(h.MeshMap, h.SegmentCount, usedH.Min);
    CutCellOffsetV = MeshCell(v.MeshMap, v.SegmentCount, usedV.Min);
    CutCellOffsetP = MeshCell(p.MeshMap, p.SegmentCount, usedP.Min);
    CutLine(h.Width, CutCellOffsetH, D2Nx, CutWidthH, CutCentreH, TotXLen2d);
    CutLine(v.Width, CutCellOffsetV, D2Ny, CutWidthV, CutCentreV, TotYLen2d);
    // A zero Refval is raised to 1e-6 before the evaluation plane is derived from it, moving that
    // plane off the exact origin.
    if (Refval == 0) Refval = 1e-6f;

    const std::size_t cells = static_cast<std::size_t>(D2Nx + 2) * static_cast<std::size_t>(D2Ny + 2);
    mask_.assign(cells, 0);
    boxGrid_.assign(cells, 0);
    CutRects.clear();
    // The low face of the first used cell is the origin of the cut coordinates u and v.
    GloMinX2D = h.Centre[CutCellOffsetH + 1] - h.Width[CutCellOffsetH + 1] / 2;
    GloMinY2D = v.Centre[CutCellOffsetV + 1] - v.Width[CutCellOffsetV + 1] / 2;
    CutPlaneOrigin = p.RefPoint;
    // A plane typed just beyond the model's face (within the tolerance above) is evaluated on
    // that face: a point beyond the last cell is outside it and would read nothing.
    EvaluationPlane = Refval + CutPlaneOrigin;
    // The last used cell across the plane bounds EvaluationPlane below, provided it lies within
    // the grid.
    const int lastP = MeshCell(p.MeshMap, p.SegmentCount, usedP.Max);
    if (lastP >= 1 && lastP <= p.CellCount)
        EvaluationPlane = std::min(EvaluationPlane, static_cast<float>(p.Centre[lastP] + p.Width[lastP] / 2.0));
    Refcell = CellIndexAt(state.Grid, axes.P, EvaluationPlane);
    if (Refval < 0 || outside) {
        // Refcell −1 marks a plane with no section. CutRects stays empty and the mask all zero,
        // and the drawing functions test Refcell < 0.
        Refcell = -1;
        return;
    }

    const ProblemTables& problem = state.Problem;
    for (int b = 1; b <= problem.BoxCount; ++b) {
        const TBoxRecord& box = problem.Boxes[b];
        // Only boxes whose cell range across the plane contains the reference cell are cut.
        if (FirstCell(box, axes.P) > Refcell || LastCell(box, axes.P) < Refcell) continue;
        // Box ranges are shifted into cut indices and may run below 1 or beyond D2Nx or D2Ny;
        // users clamp them.
        CutRects.push_back({FirstCell(box, axes.H) - CutCellOffsetH,
                            LastCell(box, axes.H) - CutCellOffsetH,
                            FirstCell(box, axes.V) - CutCellOffsetV,
                            LastCell(box, axes.V) - CutCellOffsetV, b, static_cast<int>(BoxViewColour(box))});
    }
    const NumericalGrid& grid = state.Grid;
    const int limitH = h.CellCount + 1, limitV = v.CellCount + 1;
    for (int i = 0; i <= D2Nx + 1; ++i) {
        for (int j = 0; j <= D2Ny + 1; ++j) {
            const int ci = CutCellOffsetH + i, cj = CutCellOffsetV + j;
            // Indices past the grid's border cell are skipped and keep mask 0.
            if (ci > limitH || cj > limitV) continue;
            int x = 0, y = 0, z = 0;
            PlaceOnAxes(axes, ci, cj, Refcell, x, y, z);
            const std::uint8_t kind = grid.CellKind(x, y, z);
            if (kind == CellInterior || kind == CellSurface) mask_[index(i, j)] = 1;
        }
    }
    for (const TCutRect& rect : CutRects) {
        // Where boxes overlap, the later box's number overwrites the earlier one.
        for (int i = std::max(rect.FirstH, 0); i <= std::min(rect.LastH, D2Nx + 1); ++i)
            for (int j = std::max(rect.FirstV, 0); j <= std::min(rect.LastV, D2Ny + 1); ++j)
                boxGrid_[index(i, j)] = rect.BoxNo;
    }
    // Empty boxes are applied after the material mask, so they clear cells even inside material
    // boxes.
    for (int e = 1; e <= problem.EmptyBoxCount; ++e) {
        const TEmptyBoxRecord& empty = problem.EmptyBoxes[e];
        if (FirstCell(empty, axes.P) > Refcell || LastCell(empty, axes.P) < Refcell) continue;
        const int i1 = std::max(FirstCell(empty, axes.H) - CutCellOffsetH, 0);
        const int i2 = std::min(LastCell(empty, axes.H) - CutCellOffsetH, D2Nx + 1);
        const int j1 = std::max(FirstCell(empty, axes.V) - CutCellOffsetV, 0);
        const int j2 = std::min(LastCell(empty, axes.V) - CutCellOffsetV, D2Ny + 1);
        for (int i = i1; i <= i2; ++i)
            for (int j = j1; j <= j2; ++j) mask_[index(i, j)] = 0;
    }
}

namespace {

// The cell of one axis holding coordinate c, from the guess; see FindCutCell.
int FindOnAxis(float c, int guess, int count, const std::vector<float>& centre,
               const std::vector<float>& width) {
    // A coordinate inside the guessed cell returns at once, which makes neighbouring queries
    // cheap.
    int t = std::clamp(guess, 1, count);
    if (c >= centre[t] - width[t] / 2 && c <= centre[t] + width[t] / 2) return t;
    // Otherwise the search bisects from the middle; with 10 cells it starts at cell 5. It is
    // capped at 999 steps.
    t = std::max(1, static_cast<int>(count / 2.0 + 0.1));
    int lo = 1, hi = count;
    for (int step = 0; step < 999; ++step) {
        if (c > centre[t]) {
            // Above a centre, the cell holds c when c is below its upper face; the last cell takes
            // anything beyond it.
            if (c <= centre[t] + width[t] / 2 || t == count) return t;
            lo = t;
            t = std::min(count, static_cast<int>((t + hi + 1.1) / 2));
        } else {
            // The factor lets a coordinate a float rounding below a lower face still count for
            // that cell.
            if (c * 1.0000001f >= centre[t] - width[t] / 2 || t == 1) return t;
            hi = t;
            t = std::max(1, static_cast<int>((t + lo) / 2));
        }
    }
    return t;
}

}  // namespace

void Cut2D::FindCutCell(float u, float v, int& i, int& j) const {
    // A point outside 0..TotXLen2d × 0..TotYLen2d, or an empty cut, gives i = j = 0, which
    // DrawPixelByPixel reads as outside.
    if (D2Nx <= 0 || D2Ny <= 0 || !(u >= 0 && u <= TotXLen2d && v >= 0 && v <= TotYLen2d)) {
        i = j = 0;
        return;
    }
    i = FindOnAxis(u, i, D2Nx, CutCentreH, CutWidthH);
    j = FindOnAxis(v, j, D2Ny, CutCentreV, CutWidthV);
}

float Cut2D::CutValueAt(State& state, platform::Diagnostics& diagnostics, bool& found, int i,
                        int j, float u, float v, PointFieldCache* cache) const {
    int ci = -1, cj = -1, ck = -1;
    // When i or j is not positive, ci, cj and ck stay −1, so no cell is passed on.
    if (i > 0 && j > 0) PlaceOnAxes(Axes, CutCellOffsetH + i, CutCellOffsetV + j, Refcell, ci, cj, ck);
    float x = 0, y = 0, z = 0;
    // The point lies GloMin beyond the cut coordinates in H and V, and on EvaluationPlane along
    // the normal axis.
    PlaceOnAxes(Axes, u + GloMinX2D, v + GloMinY2D, EvaluationPlane, x, y, z);
    return TempAtPoint(state, diagnostics, false, found, ci, cj, ck, x, y, z, cache);
}

float Cut2D::UserH(const State& state, float u) const {
    const NumericalGrid& g = state.Grid;
    const float ref = Axes.H == 1 ? g.RefPointX : Axes.H == 2 ? g.RefPointY : g.RefPointZ;
    // The result is the cut coordinate as a grid position relative to the grid's reference point
    // on that axis.
    return u + GloMinX2D - ref;
}

float Cut2D::UserV(const State& state, float v) const {
    const NumericalGrid& g = state.Grid;
    const float ref = Axes.V == 1 ? g.RefPointX : Axes.V == 2 ? g.RefPointY : g.RefPointZ;
    return v + GloMinY2D - ref;
}

void Cut2D::UserPoint(const State& state, float u, float v, float& x, float& y, float& z) const {
    // The normal coordinate is EvaluationPlane minus CutPlaneOrigin, which is Refval unless the
    // plane was capped at the model's last face.
    PlaceOnAxes(Axes, UserH(state, u), UserV(state, v), EvaluationPlane - CutPlaneOrigin, x, y, z);
}

}  // namespace fento
