/*
 * Builds and paints the filled solid of the 3-D view. BuildSolid walks the cells of a kind map in
 * the range WalkRange gives, and for each face of a surface cell that borders a boundary cell, or
 * lies on the cut-out plane, AddFace projects the face, colours it by temperature, heat flux,
 * material box or BC type and stores a quadrilateral. DrawPolygons then sorts the list by a depth
 * key and paints it in that order. The material fill caches the box number of each cell in
 * displayBoxes_, and the BC fill rebuilds its surface and corner indexes on every build. busy_
 * turns away a nested build, and both the walk and the painting look at pending events at
 * intervals and stop when there are any.
 */
#include "post/view3d/SolidRenderer.h"

#include <algorithm>
#include <cmath>

#include "core/model/BoxShape.h"
#include "core/model/CellModel.h"
#include "core/model/MeshGeometry.h"

namespace fento {

namespace {

// These kinds are the outside of the solid: a face towards one of them is visible and is drawn.
bool IsBoundaryKind(std::uint8_t kind) {
    return kind == CellTempBoundary || kind == CellFluxBoundary || kind == CellFunctionBoundary ||
           kind == CellInternalCorner;
}

// Cells visited between two looks at pending events.
constexpr int EventInterval = 4096;
// Polygons painted between two looks at pending events.
constexpr int PaintInterval = 1000;

// Combines axis and cell index into one map key, e.g. axis 1 at position 7 gives 100007; keys stay
// distinct while positions are below 100000.
std::int64_t PlaneKey(int axis, int position) { return static_cast<std::int64_t>(axis) * 100000 + position; }

}  // namespace

bool BandFilter::Passes(double v) const {
    // v is a normalised value; band m of n has its centre at (m−1)/(n−1) and half-width h =
    // 0.5/(n−1), the first band also taking everything below h and the last everything above 1−h.
    // E.g. n = 5 gives h = 0.125, and band 3 passes 0.375..0.625.
    if (AllBandsOn) return true;
    // At least two bands, so the divisions by n−1 stay finite.
    const int n = std::max(NBars, 2);
    const double h = 0.5 / (n - 1);
    // On is indexed from 1, and bands beyond MaxLegendBars are not looked at.
    for (int m = 1; m <= n && m <= MaxLegendBars; ++m) {
        if (!On[static_cast<std::size_t>(m)]) continue;
        if (m == 1 && v <= h) return true;
        if (m == n && v >= 1 - h) return true;
        const double centre = static_cast<double>(m - 1) / (n - 1);
        if (m > 1 && m < n && v >= centre - h && v <= centre + h) return true;
    }
    return false;
}

SolidRenderer::CellRange SolidRenderer::WalkRange(const State& state) {
    // Without a cut-out box every cell 1..N of each axis is walked.
    const NumericalGrid& g = state.Grid;
    const DisplaySettings& d = state.Display;
    CellRange range;
    range.Lo[0] = range.Lo[1] = range.Lo[2] = 1;
    range.Hi[0] = g.Nx, range.Hi[1] = g.Ny, range.Hi[2] = g.Nz;
    if (d.CutOutMode != 2) return range;
    const struct {
        float Min, Max, Extent;
        int MinUsed;
        const CellLineArray &Centre, &Width;
    } axes[3] = {{d.CutOutXMin, d.CutOutXMax, g.ModelExtentX, g.MinUsedI, g.CellXC, g.CellDX},
                 {d.CutOutYMin, d.CutOutYMax, g.ModelExtentY, g.MinUsedJ, g.CellYC, g.CellDY},
                 {d.CutOutZMin, d.CutOutZMax, g.ModelExtentZ, g.MinUsedK, g.CellZC, g.CellDZ}};
    for (int a = 0; a < 3; ++a) {
        const auto& axis = axes[a];
        // An axis whose cut-out bounds miss the model (Max ≤ 0 or Min ≥ the extent) collapses to
        // index 0 alone on that axis.
        if (axis.Max > 0 && axis.Min < axis.Extent) {
            const int m = std::clamp(axis.MinUsed, 0, MaxCells + 1);
            // The bounds are offsets from the high face of the first used cell; its index is
            // clamped to 0..MaxCells+1.
            const float origin = axis.Centre[m] + axis.Width[m] / 2;
            // The factor 1.0001 nudges each positive bound a little into the box before its cell
            // index is looked up.
            range.Lo[a] = CellIndexAt(g, a + 1, origin + axis.Min * 1.0001f);
            range.Hi[a] = CellIndexAt(g, a + 1, origin + axis.Max / 1.0001f);
        } else {
            range.Lo[a] = range.Hi[a] = 0;
        }
    }
    return range;
}

void SolidRenderer::BuildDisplayBoxes(const State& state) {
    // Each cell gets the number of the last box, in box order, with a non-zero colour index whose
    // shape holds it; later boxes overwrite earlier ones, and the cell ranges are clamped to 1..N.
    const NumericalGrid& g = state.Grid;
    displayBoxes_.Resize(g.Nx, g.Ny, g.Nz);
    const ProblemTables& problem = state.Problem;
    for (int n = 1; n <= problem.BoxCount; ++n) {
        const TBoxRecord& box = problem.Boxes[n];
        if (box.ColorIndex == 0) continue;
        for (int i = std::max(box.CellI1, 1); i <= std::min(box.CellI2, g.Nx); ++i)
            for (int j = std::max(box.CellJ1, 1); j <= std::min(box.CellJ2, g.Ny); ++j)
                for (int k = std::max(box.CellK1, 1); k <= std::min(box.CellK2, g.Nz); ++k)
                    if (CellInBoxShape(box, g, i, j, k)) displayBoxes_(i, j, k) = static_cast<std::uint16_t>(n);
    }
    // BuildSolid reuses the cache while this flag is set and the grid size matches.
    displayBoxesValid_ = true;
}

void SolidRenderer::BuildBCIndex(const State& state) {
    const ProblemTables& problem = state.Problem;
    const NumericalGrid& g = state.Grid;
    planeSurfaces_.clear();
    for (int s = 1; s <= problem.BCSurfaceCount; ++s) {
        const TBCSurfaceRecord& surface = problem.BCSurfaces[s];
        if (surface.I1 == surface.I2) planeSurfaces_[PlaneKey(0, surface.CellI1)].push_back(s);
        else if (surface.J1 == surface.J2) planeSurfaces_[PlaneKey(1, surface.CellJ1)].push_back(s);
        else if (surface.K1 == surface.K2) planeSurfaces_[PlaneKey(2, surface.CellK1)].push_back(s);
    }
    const FaceList* lists[6] = {&g.FacesXMin, &g.FacesXMax, &g.FacesYMin,
                                &g.FacesYMax, &g.FacesZMin, &g.FacesZMax};
    const int counts[6] = {g.FaceCountXMin, g.FaceCountXMax, g.FaceCountYMin,
                           g.FaceCountYMax, g.FaceCountZMin, g.FaceCountZMax};
    const CellArray<std::uint8_t>& kinds = g.CellKind;
    // Face entries are indexed from 1; the count is limited to the list size minus one, and
    // entries outside 0..N+1 are skipped, so Index stays within the kind array.
    for (int l = 0; l < 6; ++l) {
        cornerEntries_[static_cast<std::size_t>(l)].clear();
        const int count = std::min(counts[l], static_cast<int>(lists[l]->Entries.size()) - 1);
        for (int e = 1; e <= count; ++e) {
            const TBCFaceEntry& entry = (*lists[l])[e];
            if (entry.I < 0 || entry.I > kinds.Nx() + 1 || entry.J < 0 || entry.J > kinds.Ny() + 1 ||
                entry.K < 0 || entry.K > kinds.Nz() + 1)
                continue;
            // Entries are grouped per direction list by the cell they name, for the
            // internal-corner lookup in BCTypeOfFace.
            cornerEntries_[static_cast<std::size_t>(l)][kinds.Index(entry.I, entry.J, entry.K)].push_back(entry.BCSurface);
        }
    }
}

int SolidRenderer::BCTypeOfFace(const State& state, int i, int j, int k, int ni, int nj, int nk) const {
    // Type 1 is the answer for a neighbour that is not a boundary cell and for a boundary face
    // that no surface covers.
    const ProblemTables& problem = state.Problem;
    const CellArray<std::uint8_t>& kinds = state.Grid.CellKind;
    int type = 1;
    const std::uint8_t neighbourKind = kinds(ni, nj, nk);
    if (!IsBoundaryKind(neighbourKind)) return type;
    // The axis is the one along which the neighbour differs; the position is the larger index.
    // E.g. cell i = 4 with neighbour 5 looks up x-plane 5, and with neighbour 3 looks up x-plane
    // 4.
    const int axis = ni != i ? 0 : nj != j ? 1 : 2;
    const int position = axis == 0 ? std::max(i, ni) : axis == 1 ? std::max(j, nj) : std::max(k, nk);
    if (auto found = planeSurfaces_.find(PlaneKey(axis, position)); found != planeSurfaces_.end())
        for (int s : found->second) {
            const TBCSurfaceRecord& r = problem.BCSurfaces[s];
            const bool inside = axis == 0   ? j >= r.CellJ1 && j <= r.CellJ2 && k >= r.CellK1 && k <= r.CellK2
                                : axis == 1 ? i >= r.CellI1 && i <= r.CellI2 && k >= r.CellK1 && k <= r.CellK2
                                            : i >= r.CellI1 && i <= r.CellI2 && j >= r.CellJ1 && j <= r.CellJ2;
            // When several plane surfaces cover the face, the last in surface order wins.
            if (inside) type = r.BCType;
        }
    if (neighbourKind == CellInternalCorner) {
        // The list of the direction in which the neighbour lies: +x → FacesXMin, −x → FacesXMax…
        const int list = axis * 2 + ((axis == 0 ? ni - i : axis == 1 ? nj - j : nk - k) > 0 ? 0 : 1);
        const auto& entries = cornerEntries_[static_cast<std::size_t>(list)];
        // Types are tried from 1 to BCTypeCount and each matching entry overwrites the result, so
        // with entries of types 2 and 3 and no entry 0 the face gets 3; an entry 0 writes type 1
        // again in every pass.
        if (auto found = entries.find(kinds.Index(ni, nj, nk)); found != entries.end())
            for (int u = 1; u <= problem.BCTypeCount; ++u)
                for (int surface : found->second) {
                    if (surface == 0) type = 1;
                    else if (surface >= 1 && surface <= problem.BCSurfaceCount &&
                             problem.BCSurfaces[surface].BCType == u)
                        type = u;
                }
    }
    return type;
}

bool SolidRenderer::AddFace(State& state, platform::Diagnostics& diagnostics, ViewTransform& view,
                            ColourScale& scale, const SolidSettings& settings,
                            SolidProgress& progress, int i, int j, int k, const float (&x)[3],
                            const float (&y)[3], const float (&z)[3], int ni, int nj, int nk) {
    // p[1] is the corner shared by both edges, so the fourth corner completes the parallelogram:
    // p3 = p0 + p2 − p1. E.g. p0 (10, 20), p1 (10, 50) and p2 (40, 50) give p3 (40, 20).
    ViewPoint p[4];
    for (int c = 0; c < 3; ++c) p[c] = view.Transform(x[c] * view.ScaleX, y[c] * view.ScaleY, z[c] * view.ScaleZ);
    p[3].X = p[0].X + p[2].X - p[1].X;
    p[3].Y = p[0].Y + p[2].Y - p[1].Y;
    // Kept when the face's rectangle overlaps the window, so that a large face seen close up
    // with every corner outside still covers the window.
    double xmin = p[0].X, xmax = p[0].X, ymin = p[0].Y, ymax = p[0].Y;
    for (int c = 1; c < 4; ++c) {
        xmin = std::min(xmin, p[c].X), xmax = std::max(xmax, p[c].X);
        ymin = std::min(ymin, p[c].Y), ymax = std::max(ymax, p[c].Y);
    }
    if (xmax < view.WorldX1 || xmin > view.WorldX2 || ymax < view.WorldY1 || ymin > view.WorldY2) return false;

    // The colour used with no fill and for a cell that belongs to no coloured box.
    Colour colour = 0x00FFFF;
    switch (settings.Mode) {
    case FillMode::Temperature:
    case FillMode::HeatFlux: {
        double v;
        if (settings.Mode == FillMode::Temperature) {
            float factor = 1;
            bool noValue = false;
            const float t = FaceTemperature(state, diagnostics, i, j, k, ni, nj, nk, factor, noValue);
            // A face whose value cannot be found is reported to progress and left out.
            if (noValue) {
                progress.FaceValueFailed();
                return false;
            }
            // The shown range is widened before the band test, so faces hidden by the bands still
            // count in it; for flux it records signed values, the absolute value being taken
            // afterwards.
            scale.ShownTMin = std::min(scale.ShownTMin, t), scale.ShownTMax = std::max(scale.ShownTMax, t);
            v = scale.Normalise(ScaleKind::Temperature, t);
        } else {
            float q = 0;
            bool noValue = false;
            FaceTempAndFlux(state, diagnostics, i, j, k, ni, nj, nk, settings.Flux, q, noValue);
            if (noValue) {
                progress.FaceValueFailed();
                return false;
            }
            scale.ShownQMin = std::min(scale.ShownQMin, q), scale.ShownQMax = std::max(scale.ShownQMax, q);
            if (settings.AbsFlows) q = std::fabs(q);
            v = scale.Normalise(ScaleKind::HeatFlux, q);
        }
        colour = scale.ColourOf(v);
        // Faces whose value falls in a switched-off band are dropped.
        if (!settings.Bands.Passes(v)) return false;
        break;
    }
    case FillMode::Material:
        if (const int box = displayBoxes_(i, j, k); box != 0) colour = BoxViewColour(state.Problem.Boxes[box]);
        break;
    case FillMode::BCType: {
        // The clamp keeps the index into BCColours within 0..15.
        const int type = std::clamp(BCTypeOfFace(state, i, j, k, ni, nj, nk), 0, 15);
        colour = settings.BCColours[static_cast<std::size_t>(type)];
        break;
    }
    case FillMode::None: break;
    }

    TFacePolygon polygon;
    for (int c = 0; c < 3; ++c) polygon.X[static_cast<std::size_t>(c)] = view.PixelX(p[c].X);
    // A face seen edge-on puts its first three corners on one pixel column (or row, below) and is
    // skipped before its fourth corner is mapped.
    if (polygon.X[0] == polygon.X[1] && polygon.X[1] == polygon.X[2]) return false;
    polygon.X[3] = view.PixelX(p[3].X);
    for (int c = 0; c < 3; ++c) polygon.Y[static_cast<std::size_t>(c)] = view.PixelY(p[c].Y);
    if (polygon.Y[0] == polygon.Y[1] && polygon.Y[1] == polygon.Y[2]) return false;
    polygon.Y[3] = view.PixelY(p[3].Y);
    // The depths of the three corners are kept; DrawPolygons derives the sort key from them.
    polygon.DepthB = static_cast<float>(p[1].Z);
    polygon.DepthA = static_cast<float>(p[0].Z);
    polygon.DepthC = static_cast<float>(p[2].Z);
    polygon.Color = colour;
    polygons_.push_back(polygon);
    return true;
}

SolidResult SolidRenderer::BuildSolid(State& state, platform::Diagnostics& diagnostics,
                                      const CellArray<std::uint8_t>& map, ViewTransform& view,
                                      ColourScale& scale, const SolidSettings& settings,
                                      Canvas3D& canvas, SolidProgress& progress) {
    SolidResult result;
    // Events handled during a build can start a nested redraw; the nested build returns at once.
    if (busy_) return result;
    busy_ = true;
    // The shown ranges start empty (1e37 and −1e37), so the faces of this build alone set them.
    if (settings.Mode == FillMode::Temperature) scale.ShownTMin = 1e37f, scale.ShownTMax = -1e37f;
    if (settings.Mode == FillMode::HeatFlux) scale.ShownQMin = 1e37f, scale.ShownQMax = -1e37f;
    polygons_.clear();
    const NumericalGrid& g = state.Grid;
    // A map that is empty or of another size than the grid gives a completed build with no
    // polygons.
    if (map.Empty() || map.Nx() != g.Nx || map.Ny() != g.Ny || map.Nz() != g.Nz) {
        busy_ = false;
        result.Completed = true;
        return result;
    }
    // The material cache is rebuilt when invalid or sized for another grid; the BC index on every
    // BC build.
    if (settings.Mode == FillMode::Material &&
        (!displayBoxesValid_ || displayBoxes_.Nx() != g.Nx || displayBoxes_.Ny() != g.Ny || displayBoxes_.Nz() != g.Nz))
        BuildDisplayBoxes(state);
    if (settings.Mode == FillMode::BCType) BuildBCIndex(state);

    const int nx = g.Nx, ny = g.Ny, nz = g.Nz;
    const CellRange range = WalkRange(state);
    const bool bcMode = settings.Mode == FillMode::BCType;
    // Cut faces are not drawn in the BC fill, though the walk range still follows the cut-out box.
    const bool cut = !bcMode && state.Display.CutOutMode == 2;
    // The outer faces of a block, as a first size of the face list.
    polygons_.reserve(static_cast<std::size_t>(2) *
                      (static_cast<std::size_t>(g.Nx) * g.Ny + static_cast<std::size_t>(g.Ny) * g.Nz +
                       static_cast<std::size_t>(g.Nx) * g.Nz));
    int sinceEvents = 0;
    for (int i = range.Lo[0]; i <= range.Hi[0]; ++i)
        for (int j = range.Lo[1]; j <= range.Hi[1]; ++j)
            for (int k = range.Lo[2]; k <= range.Hi[2]; ++k) {
                const std::uint8_t kind = map(i, j, k);
                const bool onCut = i == range.Lo[0] || i == range.Hi[0] || j == range.Lo[1] ||
                                   j == range.Hi[1] || k == range.Lo[2] || k == range.Hi[2];
                // Surface cells are walked; with a cut, interior and surface cells on the edge of
                // the walk range are walked too, since the cut exposes them.
                if (!(kind == CellSurface || (cut && (kind == CellInterior || kind == CellSurface) && onCut)))
                    continue;
                // The events are looked at once every 4096 walked cells.
                if (++sinceEvents >= EventInterval) {
                    sinceEvents = 0;
                    // Events may have brought a new model (a run started meanwhile): the
                    // build ends rather than read arrays of another size.
                    if (progress.PendingEvents() || map.Nx() != nx || map.Ny() != ny || map.Nz() != nz ||
                        g.Nx != nx || g.Ny != ny || g.Nz != nz) {
                        busy_ = false;
                        return result;
                    }
                }
                // Cell bounds are the centre plus or minus half the width.
                const float xlo = g.CellXC[i] - g.CellDX[i] / 2, xhi = g.CellXC[i] + g.CellDX[i] / 2;
                const float ylo = g.CellYC[j] - g.CellDY[j] / 2, yhi = g.CellYC[j] + g.CellDY[j] / 2;
                const float zlo = g.CellZC[k] - g.CellDZ[k] / 2, zhi = g.CellZC[k] + g.CellDZ[k] / 2;
                const auto face = [&](int ni, int nj, int nk, bool cutFace, const float (&fx)[3],
                                      const float (&fy)[3], const float (&fz)[3]) {
                    // A face is added towards a boundary neighbour, and in cut mode also on the
                    // cut faces at the edge of the walk range.
                    if (IsBoundaryKind(map(ni, nj, nk)) || (cut && cutFace))
                        AddFace(state, diagnostics, view, scale, settings, progress, i, j, k, fx, fy, fz, ni, nj, nk);
                };
                // Each face lists its three corners with the shared corner second, as AddFace
                // expects; the six calls face the −x, +x, −y, +y, −z and +z neighbours.
                face(i - 1, j, k, i == range.Lo[0], {xlo, xlo, xlo}, {ylo, yhi, yhi}, {zlo, zlo, zhi});
                face(i + 1, j, k, i == range.Hi[0], {xhi, xhi, xhi}, {ylo, yhi, yhi}, {zlo, zlo, zhi});
                face(i, j - 1, k, j == range.Lo[1], {xlo, xhi, xhi}, {ylo, ylo, ylo}, {zlo, zlo, zhi});
                face(i, j + 1, k, j == range.Hi[1], {xlo, xhi, xhi}, {yhi, yhi, yhi}, {zlo, zlo, zhi});
                face(i, j, k - 1, k == range.Lo[2], {xlo, xhi, xhi}, {ylo, ylo, yhi}, {zlo, zlo, zlo});
                face(i, j, k + 1, k == range.Hi[2], {xlo, xhi, xhi}, {ylo, ylo, yhi}, {zhi, zhi, zhi});
            }
    // The count covers every stored face, whether or not the painting completes.
    result.PolygonCount = static_cast<int>(polygons_.size());
    // Completed is false when the painting stops for pending events.
    result.Completed = DrawPolygons(settings, canvas, progress);
    busy_ = false;
    return result;
}

bool SolidRenderer::DrawPolygons(const SolidSettings& settings, Canvas3D& canvas, SolidProgress& progress) {
    // The key is the largest of the three corner depths and the fourth corner's depth A + C − B,
    // never below −1e37.
    for (TFacePolygon& polygon : polygons_)
        polygon.Key = std::max({-1e37f, polygon.DepthB, polygon.DepthA, polygon.DepthC,
                                polygon.DepthA + polygon.DepthC - polygon.DepthB});
    // Sorted by increasing key and painted in that order, so a later polygon covers an earlier one
    // where they overlap.
    std::sort(polygons_.begin(), polygons_.end(),
              [](const TFacePolygon& a, const TFacePolygon& b) { return a.Key < b.Key; });
    const std::string total = std::to_string(polygons_.size());
    // E.g. "0001 of 700 polygons" at the start, then "1000 of 2500 polygons" and so on.
    progress.Progress("0001 of " + total + " polygons");
    int painted = 0;
    for (const TFacePolygon& polygon : polygons_) {
        // Every 1000 polygons the progress is shown, and pending events end the painting with
        // false.
        if (++painted % PaintInterval == 0) {
            progress.Progress(std::to_string(painted) + " of " + total + " polygons");
            if (progress.PendingEvents()) return false;
        }
        // With SurfaceMesh the outline is colour 0, marking each cell face; otherwise the outline
        // takes the fill colour and the faces merge.
        canvas.Polygon(polygon.X.data(), polygon.Y.data(), 4, polygon.Color,
                       settings.SurfaceMesh ? 0u : polygon.Color);
    }
    return true;
}

}  // namespace fento
