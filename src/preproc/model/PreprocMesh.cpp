/*
 * Turns the input mesh of each axis into numerical cells. MakeAxisCells sets up the per-interval
 * arrays, and ProportionalCells fills them in proportion to length along the used range. When an
 * expansion point exists, DistributeCells then overwrites the used intervals on both sides of the
 * point with geometric progressions. Their sizes come either from a shared first-cell width (the
 * automatic mesh) or from SplitAtExpansionPoint, and LimitTotalCells finally trims the axis to the
 * grid limit. BuildNumericalMesh runs these steps per axis in this order, so each later step
 * replaces the counts of the earlier one inside the used range.
 */
#include "preproc/model/PreprocMesh.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>

#include "core/Helpers.h"

namespace fento {

namespace {

// A count from a real: Trunc toward zero, kept within lo..hi; NaN gives lo. The real is
// checked before it becomes an integer.
int TruncCount(double x, int lo, int hi) {
    // The range is checked on the real before the cast, so huge values and infinities never reach
    // the integer conversion.
    if (std::isnan(x) || x <= lo) return lo;
    if (x >= hi) return hi;
    return static_cast<int>(std::trunc(x));
}

int RoundCount(double x, int lo, int hi) {
    if (std::isnan(x) || x <= lo) return lo;
    if (x >= hi) return hi;
    // nearbyint uses the current rounding mode; in the default mode a half goes to the even
    // neighbour, so 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(x));
}

// Any count of cells that could matter lies far below this bound.
constexpr int CountCap = 1000000;

}  // namespace

std::vector<double> BuildMeshLines(std::vector<double> coordinates, bool descending) {
    // Sorting, removing exact duplicates and then reversing gives the line order. For example, {0,
    // 10, 0, 5} becomes {0, 5, 10}, or {10, 5, 0} when descending.
    std::sort(coordinates.begin(), coordinates.end());
    coordinates.erase(std::unique(coordinates.begin(), coordinates.end()), coordinates.end());
    if (descending) std::reverse(coordinates.begin(), coordinates.end());
    return coordinates;
}

float ExpansionFactor(int expGroup, float manualFactor, int cells) {
    // With ExpGroup 2 the manual factor is used as it is and the cell count plays no part.
    // Otherwise, 25 cells give 1.3 from the table, and 1/1.3 ≈ 0.77 with ExpGroup 1.
    if (expGroup == 2) return manualFactor;
    float factor;
    if (cells <= 5) factor = 2.0f;
    else if (cells <= 10) factor = 1.5f;
    else if (cells <= 20) factor = 1.4f;
    else if (cells <= 30) factor = 1.3f;
    else if (cells <= 40) factor = 1.2f;
    else if (cells <= 60) factor = 1.15f;
    else if (cells <= 80) factor = 1.1f;
    else if (cells <= 100) factor = 1.07f;
    else if (cells <= 150) factor = 1.06f;
    else if (cells <= 200) factor = 1.04f;
    else if (cells <= 250) factor = 1.03f;
    else if (cells <= 300) factor = 1.02f;
    else factor = 1.01f;
    if (expGroup == 1) factor = 1.0f / factor;
    return factor;
}

int AxisCells::Total() const { return std::accumulate(Cells.begin(), Cells.end(), 0); }

AxisCells MakeAxisCells(const MeshAxis& mesh) {
    AxisCells axis;
    // A mesh with no lines or one line has no intervals, yet each vector still gets its unused
    // slot 0.
    const int intervals = std::max(0, mesh.LineCount() - 1);
    axis.Cells.assign(static_cast<std::size_t>(intervals) + 1, 0);
    axis.Expansion.assign(static_cast<std::size_t>(intervals) + 1, 1.0f);
    axis.Length.assign(static_cast<std::size_t>(intervals) + 1, 0.0);
    // Interval n lies between lines n-1 and n. Lines {10, 5, 0} give Length[1] = 5 and Length[2] =
    // 5.
    for (int n = 1; n <= intervals; ++n) axis.Length[static_cast<std::size_t>(n)] = mesh.Distance(n - 1, n);
    return axis;
}

void DistributeCells(AxisCells& axis, int a, int b, int n, double r) {
    const int last = static_cast<int>(axis.Cells.size()) - 1;
    // Spans that are empty, reversed or outside the arrays leave the axis unchanged.
    if (a < 0 || b > last || b <= a) return;
    const int m = b - a;
    const auto at = [](int i) { return static_cast<std::size_t>(i); };
    if (m == 1) {
        // A single interval takes all n cells, with at least one.
        axis.Cells[at(a + 1)] = std::max(1, n);
        axis.Expansion[at(a + 1)] = static_cast<float>(r);
        return;
    }
    double sum = 0;
    for (int i = a + 1; i <= b; ++i) sum += axis.Length[at(i)];
    // q = r^n is the ratio between the last and the first cell width of the whole progression.
    const double q = std::pow(r, n);
    double before = 0;  // lengths of the intervals a+1 .. a+k-1
    for (int i = a + 1; i <= b; ++i) {
        const double length = axis.Length[at(i)];
        double cells;
        if (r == 1) {
            // With r = 1 the share is proportional to length. A span of zero total length gives 0
            // here, which TruncCount raises to 1.
            cells = sum > 0 ? n * length / sum : 0;
        } else {
            // Cells of one progression of n cells over a..b that fall into interval i.
            const double c1 = before + length, c2 = sum - c1;
            const double d1 = before, d2 = sum - before;
            // The position s along the span falls at cell log(1 + s(q-1)/sum)/log r of the
            // progression; the interval's cells are this value at its end minus the value at its
            // start. For example, with r = 2, n = 2 and lengths 1 and 2 (sum 3, q = 4), interval 1
            // gives log2(6/3) = 1 and interval 2 gives log2(12/6) = 1, matching widths 1 and 2.
            cells = std::log((q * c1 + c2) / (q * d1 + d2)) / std::log(r);
        }
        // Truncating each share and raising it to at least 1 means the interval counts can add up
        // to something other than n.
        axis.Cells[at(i)] = TruncCount(cells, 1, CountCap);
        axis.Expansion[at(i)] = static_cast<float>(r);
        before += length;
    }
}

float SplitAtExpansionPoint(AxisCells& axis, const MeshAxis& mesh, int e, int n, int expGroup,
                            float manualFactor) {
    const int minUsed = mesh.MinUsed, maxUsed = mesh.MaxUsed;
    // The point is clamped into MinUsed..MaxUsed before anything is measured from it.
    if (maxUsed < e) e = maxUsed;
    if (minUsed > e) e = minUsed;
    n = std::max(1, n);
    const float r = ExpansionFactor(expGroup, manualFactor, n);
    const double q = std::pow(static_cast<double>(r), n);
    const double extent = mesh.Distance(minUsed, maxUsed);
    const auto side = [&](double d) {
        // A side that spans the whole used extent, or none of it, counts 0 here and is settled by
        // the e == maxUsed / e == minUsed cases below.
        if (d == extent || d == 0) return 0;
        // This is the cell index at distance d in one progression of n cells over the whole
        // extent, using the same formula as DistributeCells. It is truncated into 0..n.
        if (r != 1) return TruncCount(std::log((q * d + extent - d) / extent) / std::log(r), 0, n);
        return TruncCount(n * d / extent, 0, n);
    };
    // With the point at the high end, the low side is the whole range and takes all n cells (and
    // symmetrically for high).
    int low = e == maxUsed ? n : side(mesh.Distance(minUsed, e));
    int high = e == minUsed ? n : side(mesh.Distance(e, maxUsed));
    // Both sides at 0 would divide by zero, so the sum is taken as 1.
    const int sum = low + high == 0 ? 1 : low + high;
    // The sides are rescaled so that together they come to about n, each at least 1. For example,
    // with r = 1, n = 10, an extent of 100 and the point at 30, the sides come to 3 and 7 and stay
    // 3 and 7.
    low = RoundCount(static_cast<double>(n) * low / sum, 1, n);
    high = RoundCount(static_cast<double>(n) * high / sum, 1, n);
    // The low side runs with 1/r and the high side with r, so for r > 1 the cells shrink toward
    // the point from both ends.
    if (minUsed < e) DistributeCells(axis, minUsed, e, low, 1.0 / r);
    if (e < maxUsed) DistributeCells(axis, e, maxUsed, high, r);
    return r;
}

float SplitResidual(float x, int n, float r, float l1, float l2) {
    const float nf = static_cast<float>(n);
    return l2 / l1 - (std::pow(r, nf - x) - 1.0f) / (std::pow(r, x) - 1.0f);
}

float FindSplitByBisection(int n, float r, float l1, float l2) {
    const float nf = static_cast<float>(n);
    const float f1 = SplitResidual(nf, n, r, l1, l2);
    const float f2 = SplitResidual(2.0f, n, r, l1, l2);
    // A NaN residual, for example with r = 1 where 0/0 arises, fails this test, so the result
    // falls back to 2.
    if (!(f1 * f2 < 0)) return 2.0f;  // no bracket (NaN included)
    float m, step;
    // The search starts at the end whose residual is negative and steps toward the other end.
    if (f2 < 0) m = 2.0f, step = nf - 2.0f;
    else m = nf, step = 2.0f - nf;
    float result = m;
    for (int pass = 0; pass < 20; ++pass) {
        step /= 2;
        const float x = m + step;
        const float t = SplitResidual(x, n, r, l1, l2);
        // For r > 1 the residual grows with x, so a non-positive value lets m advance past it,
        // while a positive one keeps m and halves the next step.
        if (t <= 0) m = x;
        // The result is taken only once the step has shrunk below 0.1 or the residual is exactly
        // zero. Until then, m from earlier passes is not returned.
        if (std::fabs(step) < 0.1f || t == 0) result = m;
    }
    return result;
}

std::array<int, 3> CellsPerAxis(const PreprocSettings& settings,
                                const std::array<float, 3>& usedExtent, int maxCells) {
    std::array<int, 3> cells{maxCells, maxCells, maxCells};
    // With an input mesh in use (UseMesh not 0), every axis gets the grid limit as its target.
    if (settings.UseMesh != 0) return cells;
    // The 0 in the list keeps the largest extent at 0 or more, so negative extents end with a
    // share of 0.
    const float largest = std::max({usedExtent[0], usedExtent[1], usedExtent[2], 0.0f});
    for (int a = 0; a < 3; ++a) {
        // For example, with CellsInAllDir = 60 and extents 10, 5 and 2, the shares 1, 0.5 and 0.2
        // give 60, 30 and 12 cells.
        const double share = largest > 0 ? static_cast<double>(usedExtent[static_cast<std::size_t>(a)]) / largest : 0;
        cells[static_cast<std::size_t>(a)] =
            RoundCount(settings.CellsInAllDir * share, 0, settings.CellsInAllDir);
    }
    return cells;
}

int ProportionalCells(AxisCells& axis, const MeshAxis& mesh, int c, int maxCells) {
    const int intervals = static_cast<int>(axis.Cells.size()) - 1;
    const double extent = mesh.Distance(mesh.MinUsed, mesh.MaxUsed);
    const auto fill = [&](int target) {
        int total = 0;
        for (int i = 1; i <= intervals; ++i) {
            int cells = 1;
            // Interval i spans lines i-1..i, so it lies inside the used range exactly when MinUsed
            // < i ≤ MaxUsed. A zero used extent leaves every interval at 1.
            if (i > mesh.MinUsed && i <= mesh.MaxUsed && extent > 0)
                cells = TruncCount(axis.Length[static_cast<std::size_t>(i)] * target / extent, 1, CountCap);
            axis.Cells[static_cast<std::size_t>(i)] = cells;
            total += cells;
        }
        return total;
    };
    int total = fill(c);
    for (int pass = 0; pass <= 10 && total > maxCells; ++pass) {
        // Each retry aims below the limit by the excess. For example, a total of 150 with maxCells
        // 130 retries with c = 110 on the first pass, then one less each pass.
        c = maxCells - (total - maxCells) - pass;
        total = fill(c);
    }
    while (total > maxCells && c > 0) {
        // Each step lowers c by at least 1. The loop also stops once c reaches 0 or below, where
        // fill gives every interval 1 cell.
        c -= std::max(1, total - maxCells);
        total = fill(c);
    }
    return c;
}

void LimitTotalCells(AxisCells& axis, int maxCells) {
    int total = axis.Total();
    while (total > maxCells) {
        // Slot 0 is skipped because it is unused. Among equal counts the first interval is
        // lowered, and trimming stops once the largest count is 1.
        auto largest = std::max_element(axis.Cells.begin() + 1, axis.Cells.end());
        if (largest == axis.Cells.end() || *largest <= 1) return;
        --*largest;
        --total;
    }
}

namespace {

int ClampedPoint(int e, const MeshAxis& mesh) {
    // The same clamping into the used range as in SplitAtExpansionPoint, so the automatic path
    // measures from the same point.
    if (mesh.MaxUsed < e) e = mesh.MaxUsed;
    if (mesh.MinUsed > e) e = mesh.MinUsed;
    return e;
}

// Cells of one side of the automatic expansion-point mesh: a progression of ratio r starting
// with width w at the point that fills length l.
double SideCells(double l, double r, double w) {
    if (l <= 0) return 0;
    // Widths w, wr, wr², … add up to l after k cells when w(r^k − 1)/(r − 1) = l, and this solves
    // for k. The result is fractional, and the caller truncates it.
    return std::log(l * (r - 1) / w + 1) / std::log(r);
}

}  // namespace

NumericalMesh BuildNumericalMesh(const NumericalMeshInput& input) {
    // Settings and Geometry must both be set before the call, because they are dereferenced
    // without a check.
    const PreprocSettings& settings = *input.Settings;
    const PreprocGeometry& geometry = *input.Geometry;
    NumericalMesh result;
    const std::array<float, 3> extents{geometry.Mesh[0].UsedExtent, geometry.Mesh[1].UsedExtent,
                                       geometry.Mesh[2].UsedExtent};
    result.CellsPerAxis = CellsPerAxis(settings, extents, input.MaxCells);
    const std::array<int, 3> point{ClampedPoint(geometry.ExpansionPointI, geometry.Mesh[0]),
                                   ClampedPoint(geometry.ExpansionPointJ, geometry.Mesh[1]),
                                   ClampedPoint(geometry.ExpansionPointK, geometry.Mesh[2])};
    // The automatic expansion-point mesh applies only with no input mesh and ExpGroup 0. In that
    // case ExpansionFactor returns a table value of at least 1.01, so r is never 1 below.
    const bool automatic = settings.UseMesh == 0 && settings.ExpGroup == 0;
    const bool withPoint = geometry.ExpansionPointCount > 0;

    // The automatic expansion-point mesh: one factor and one first-cell width for all axes.
    double r = 1, w = 0;
    if (automatic) {
        r = ExpansionFactor(0, input.ManualExpansion[0], settings.CellsInAllDir);
        result.AutoExpansionFactor = static_cast<float>(r);
        if (withPoint) {
            std::array<double, 3> l1{}, l2{};
            double longest = 0;
            for (std::size_t a = 0; a < 3; ++a) {
                const MeshAxis& mesh = geometry.Mesh[a];
                l1[a] = mesh.Distance(mesh.MinUsed, point[a]);
                l2[a] = mesh.Distance(point[a], mesh.MaxUsed);
                longest = std::max({longest, l1[a], l2[a]});
            }
            // A trial width of 1/1000 of the longest side is used only to find the axis that needs
            // the most cells. The width is then recomputed for that axis.
            w = longest / 1000;
            std::size_t best = 0;
            double bestTotal = -1;
            for (std::size_t a = 0; a < 3; ++a) {
                const double total = w > 0 ? SideCells(l1[a], r, w) + SideCells(l2[a], r, w) : 0;
                // On equal totals the earlier axis stays the chosen one.
                if (total > bestTotal) bestTotal = total, best = a;
            }
            const int n = settings.CellsInAllDir;
            const double rn = std::pow(r, n);
            if (l1[best] == 0) {
                // With the point at one end, one progression of n cells of ratio r fills the other
                // side, so its first width is (r − 1)·l / (r^n − 1).
                w = (r - 1) * l2[best] / (rn - 1);
            } else if (l2[best] == 0) {
                w = (r - 1) * l1[best] / (rn - 1);
            } else {
                // With both sides present, x cells go to the L1 side. The width then makes those x
                // cells fill L1, and the remaining n − x cells fill L2 from the same width.
                const float x = FindSplitByBisection(n, static_cast<float>(r),
                                                     static_cast<float>(l1[best]),
                                                     static_cast<float>(l2[best]));
                w = (r - 1) * l1[best] / (std::pow(r, static_cast<double>(x)) - 1);
            }
            // A width that is zero, negative, NaN or infinite falls back to 1/1000 of the longest
            // side, or to 1 when every side is 0.
            if (!(w > 0) || !std::isfinite(w)) w = longest > 0 ? longest / 1000 : 1;
            result.FirstCellWidth = static_cast<float>(w);
        }
        // The same factor text is shown for all three axes.
        const std::string text = FormatValue(r, true);
        result.ChosenExpansionText = {text, text, text};
    }

    const std::array<int, 3> manualCells{settings.CellsInXDir, settings.CellsInYDir,
                                         settings.CellsInZDir};
    for (std::size_t a = 0; a < 3; ++a) {
        const MeshAxis& mesh = geometry.Mesh[a];
        AxisCells& axis = result.Axes[a];
        axis = MakeAxisCells(mesh);
        int c = manualCells[a];
        // The UseMesh 0 target replaces the manual count, and Coarse then overrides both with 1.
        if (settings.UseMesh == 0) c = result.CellsPerAxis[a];
        if (input.Coarse) c = 1;
        // This fills the whole axis first. A distribution below then overwrites only the intervals
        // between the used ends and the point, and the intervals outside the used range keep their
        // 1 cell.
        c = ProportionalCells(axis, mesh, c, input.MaxCells);
        if (withPoint) {
            const int e = point[a];
            if (automatic) {
                // Each side's count comes from the shared first-cell width, truncated, and kept
                // between 1 and the grid limit.
                const int low = TruncCount(SideCells(mesh.Distance(mesh.MinUsed, e), r, w), 1, input.MaxCells);
                const int high = TruncCount(SideCells(mesh.Distance(e, mesh.MaxUsed), r, w), 1, input.MaxCells);
                if (mesh.MinUsed < e) DistributeCells(axis, mesh.MinUsed, e, low, 1.0 / r);
                if (e < mesh.MaxUsed) DistributeCells(axis, e, mesh.MaxUsed, high, r);
            } else {
                const int intervals = mesh.LineCount() - 1;
                // A count read from a project may be anything: the split takes at least one.
                const long long left = static_cast<long long>(c) - (intervals - (mesh.MaxUsed - mesh.MinUsed));
                const int n = static_cast<int>(std::clamp<long long>(left, 1, std::numeric_limits<int>::max()));
                const float used = SplitAtExpansionPoint(axis, mesh, e, n, settings.ExpGroup,
                                                         input.ManualExpansion[a]);
                result.ChosenExpansionText[a] = FormatValue(used, true);
            }
            // A distribution must not push the axis beyond the grid limit.
            LimitTotalCells(axis, input.MaxCells);
        }
    }
    return result;
}

}  // namespace fento
