/*
 * Draws isotherms over the visible cut. It fixes the level range and step, samples the temperature
 * at the corners of grid squares step intervals wide, row by row from the top, and finds where
 * each level crosses a square's edges. The crossings go to an IsothermSink as segments and labels.
 * PainterIsothermSink draws them with a CutPainter2D and keeps the pixel box of each label it has
 * placed, so that later labels can be checked for overlap.
 */
#include "post/view2d/Isotherms2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/results/PointEvaluation.h"
#include "post/view2d/CutPainter2D.h"
#include "post/view2d/PointReadout2D.h"

namespace fento {

// Widens the base range by the Value of each BC type of Kind 1; a base of 0..1 with such types at
// 20 and −5 gives −5..20. A range that ends up empty becomes 0..1.
void IsoAutoRange(IsoSettings& iso, const State& state) {
    iso.IsoMin = iso.IsoBaseMin;
    iso.IsoMax = iso.IsoBaseMax;
    const ProblemTables& problem = state.Problem;
    for (int t = 1; t <= problem.BCTypeCount; ++t) {
        const auto& type = problem.BCTypes[t];
        if (type.Kind != 1) continue;
        iso.IsoMin = std::min(iso.IsoMin, type.Value);
        iso.IsoMax = std::max(iso.IsoMax, type.Value);
    }
    if (iso.IsoMax <= iso.IsoMin) {
        iso.IsoMin = 0;
        iso.IsoMax = 1;
    }
}

// 0..25 with step 2 gives 12.5 steps, which nearbyint rounds to 12 under the default rounding
// mode. A zero step gives infinity and so 250; a result below 1 gives 1.
int IsoLevelCountOf(const IsoSettings& iso) {
    const double steps = (static_cast<double>(iso.IsoMax) - iso.IsoMin) / iso.IsoStep;
    if (!(steps <= 250)) return 250;  // also NaN
    return std::max(1, static_cast<int>(std::nearbyint(steps)));
}

// Ends closer than 1e-5 give no crossing. a = 10, b = 20 and level 12.5 give t = 0.25 from a.
bool IsoCrossing(float a, float b, float level, float& t) {
    if (std::fabs(a - b) < 1e-5f) return false;
    if (level < std::min(a, b) || level > std::max(a, b)) return false;
    t = (level - a) / (b - a);
    return true;
}

// The end point is drawn as well as the line.
void PainterIsothermSink::Segment(int, float, double u1, double v1, double u2, double v2, Colour pen) {
    painter_.Line(u1, v1, u2, v2, pen);
    painter_.Point(u2, v2, pen);
}

void PainterIsothermSink::SamplePoint(double u, double v, Colour pen) { painter_.Point(u, v, pen); }

// The pixel box that TextLeft uses: its left edge is at the point and it is centred vertically on
// it.
PainterIsothermSink::Box PainterIsothermSink::boxOf(const std::string& text, double u, double v) {
    int px = 0, py = 0;
    painter_.Pixel(u, v, px, py);
    const TextSize size = painter_.Canvas().MeasureText(text);
    return {px, py - size.Height / 2, px + size.Width, py - size.Height / 2 + size.Height};
}

void PainterIsothermSink::Label(int, const std::string& text, double u, double v, Colour colour,
                                std::optional<Colour> box) {
    placed_.push_back(boxOf(text, u, v));
    painter_.TextLeft(u, v, text, colour, box);
}

// Two boxes collide when they come within 3 pixels of each other on both axes at once.
bool PainterIsothermSink::LabelFree(const std::string& text, double u, double v) {
    const Box b = boxOf(text, u, v);
    constexpr int Gap = 3;  // pixels between two labels
    return std::none_of(placed_.begin(), placed_.end(), [&b](const Box& p) {
        return b.Left <= p.Right + Gap && p.Left <= b.Right + Gap && b.Top <= p.Bottom + Gap && p.Top <= b.Bottom + Gap;
    });
}

// The order matters: a bad base range is reset, then the automatic range is applied, then the step
// defaults to a tenth of the range, then a zero step falls back to 1. The return value is the
// label box colour: white on the printer, the background when LabelsOnBackground is set, none
// otherwise.
std::optional<Colour> Isotherms2D::PrepareIsotherms(const State& state, const IsoDrawContext& context) {
    IsoSettings& s = Settings;
    if (s.IsoBaseMin >= s.IsoBaseMax) {
        s.IsoBaseMin = 0;
        s.IsoBaseMax = 1;
    }
    if (!s.IsoSettingsSet) s.AutomaticRange = true;
    if (s.AutomaticRange) IsoAutoRange(s, state);
    if (!s.IsoSettingsSet) s.IsoStep = (s.IsoMax - s.IsoMin) / 10;
    if (s.IsoStep == 0) {
        IsoAutoRange(s, state);
        s.IsoStep = 1;
    }
    s.IsoLevelCount = IsoLevelCountOf(s);
    // An iso colour equal to the background is turned to black, or to white when the background is
    // black.
    if (s.IsoColor == context.Background && s.BackgroundOpposite)
        s.IsoColor = context.Background != 0 ? 0 : 0xFFFFFF;
    if (context.Printing) return Colour{0xFFFFFF};
    if (s.LabelsOnBackground) return context.Background;
    return std::nullopt;
}

namespace {

struct IsoSample {
    float X = 0, T = 0;
    bool Valid = false;
};

struct Hit {
    double GridC, GridR;  // unrounded grid position
};

}  // namespace

bool Isotherms2D::DrawIsotherms(State& state, platform::Diagnostics& diagnostics, const Cut2D& cut,
                                View2D& view, IsothermSink& sink, const IsoDrawContext& context,
                                bool fieldBusy) {
    // Stops a drawing from starting while another one runs; BusyGuard clears the flag on every
    // return.
    if (fieldBusy || IsoBusy) return false;
    IsoBusy = true;
    struct BusyGuard {
        bool& flag;
        ~BusyGuard() { flag = false; }
    } guard{IsoBusy};

    const ScanArea2D area = VisibleScanArea(cut, view, true);
    if (!area.Visible || cut.Refcell < 0 || cut.D2Nx <= 0 || cut.D2Ny <= 0) return false;
    CutEdges2D edges;
    edges.Build(cut);
    int i0 = 1, j = 1, i = 1;
    // Located at the first sample point, so that every sample is tracked into its own cell.
    edges.Locate(cut, area.ScanXLo, area.ScanYHi, i, j, i0);

    int step = 0, labelAt = 0;
    if (context.Printing) {
        step = 4;
        const double inner = std::nearbyint(context.PixelStep * 1000.0 / std::max(context.ClientHeight, 1)) - 1;
        labelAt = static_cast<int>(std::clamp<double>(std::nearbyint(inner * context.LabelConfig / 4), 1, 1000));
    } else {
        // Step in grid intervals: PixelStep 5 in an 800 × 600 client gives nearbyint(6.25) − 1 =
        // 5.
        step = static_cast<int>(std::nearbyint(context.PixelStep * 1000.0 /
                                               std::max({context.ClientWidth, context.ClientHeight, 1}))) - 1;
        labelAt = context.LabelConfig;
    }
    step = std::clamp(step, 1, 500);
    const int labelStep = std::max(context.LabelStep, 1);

    // Counts the crossing squares of each level; the label goes on the square where the count
    // reaches labelAt. The count stops at 1000, and levels from 256 up are never labelled.
    std::array<int, 256> counters{};
    // A level whose label would cover an earlier one takes the next segment where it fits.
    std::array<bool, 256> pending{};
    const std::optional<Colour> box = PrepareIsotherms(state, context);
    const IsoSettings& s = Settings;
    const Colour pen = s.IsoColor;
    // Indexed by grid column 0..1023, though only multiples of step are filled.
    std::vector<IsoSample> top(ScanIntervals2D + 2), bottom(ScanIntervals2D + 2);
    // Neighbouring samples share the nodes of a cell's octant; kept until pending events run.
    PointFieldCache nodes;

    // Each row restarts i at i0, while j carries over from the row above because rows only move
    // down. Samples outside the material keep their old T.
    auto sampleRow = [&](std::vector<IsoSample>& row, float y) {
        i = i0;
        for (int c = 0; c <= ScanIntervals2D; c += step) {
            const float x = area.X(c);
            edges.Step(i, j, i0, y, x);
            IsoSample& sample = row[static_cast<std::size_t>(c)];
            sample.X = x;
            sample.Valid = cut.Mask(i, j);
            if (sample.Valid) {
                bool found = false;
                sample.T = cut.CutValueAt(state, diagnostics, found, i, j, x, y, &nodes);
            }
        }
    };

    int r = 0;
    do {
        const float yTop = area.Y(r), yBot = area.Y(r + step);
        // Checked once per row, and only on screen; when there is an interrupt callback, the node
        // cache is cleared each row.
        if (!context.Printing && context.Interrupt) {
            if (context.Interrupt()) return false;
            nodes.Clear();
        }
        if (r == 0) sampleRow(top, yTop);
        sampleRow(bottom, yBot);
        for (int d = 0; d + step <= ScanIntervals2D; d += step) {
            const IsoSample& tl = top[static_cast<std::size_t>(d)];
            const IsoSample& tr = top[static_cast<std::size_t>(d + step)];
            const IsoSample& bl = bottom[static_cast<std::size_t>(d)];
            const IsoSample& br = bottom[static_cast<std::size_t>(d + step)];
            // A square with any corner outside the material draws nothing.
            if (!tl.Valid || !tr.Valid || !bl.Valid || !br.Valid) continue;
            if (s.ShowPixStep && !context.Printing) {
                if (d == 0) {
                    sink.SamplePoint(area.X(d), yTop, pen);
                    sink.SamplePoint(area.X(d), yBot, pen);
                }
                sink.SamplePoint(area.X(d + step), yTop, pen);
                sink.SamplePoint(area.X(d + step), yBot, pen);
            }
            // The bounds also take in 0, so a level is skipped only when it lies outside both the
            // corner values and 0.
            const float lo = std::min({0.0f, tl.T, tr.T, br.T, bl.T});
            const float hi = std::max({0.0f, tl.T, tr.T, br.T, bl.T});
            for (int level = 0; level <= s.IsoLevelCount; ++level) {
                const float value = s.IsoMin + static_cast<float>(level) * s.IsoStep;
                if (value < lo || value > hi) continue;
                Hit hits[4];
                int m = 0;
                float t = 0;
                // Hits are grid positions, taken on the top, bottom, right and left edges in that
                // order; d = 10, step 5 and t = 0.4 give column 12.
                if (IsoCrossing(tl.T, tr.T, value, t)) hits[m++] = {d + step * static_cast<double>(t), static_cast<double>(r)};
                if (IsoCrossing(bl.T, br.T, value, t)) hits[m++] = {d + step * static_cast<double>(t), static_cast<double>(r + step)};
                if (IsoCrossing(tr.T, br.T, value, t)) hits[m++] = {static_cast<double>(d + step), r + step * static_cast<double>(t)};
                if (IsoCrossing(tl.T, bl.T, value, t)) hits[m++] = {static_cast<double>(d), r + step * static_cast<double>(t)};
                if (m < 2) continue;
                // With three or four hits, every segment starts at the first hit.
                for (int h = 1; h < m; ++h)
                    sink.Segment(level, value, area.X(hits[0].GridC), area.Y(hits[0].GridR),
                                 area.X(hits[h].GridC), area.Y(hits[h].GridR), pen);
                // The label goes at the rounded mid-column of the first two hits, on the lower of
                // their rows (the larger r).
                if (s.ShowLabels && level % labelStep == 0 && level < static_cast<int>(counters.size())) {
                    int& counter = counters[static_cast<std::size_t>(level)];
                    bool& waiting = pending[static_cast<std::size_t>(level)];
                    if (counter < 1000) ++counter;
                    if (counter == labelAt || waiting) {
                        const double c1 = std::nearbyint(hits[0].GridC), c2 = std::nearbyint(hits[1].GridC);
                        const double r1 = std::nearbyint(hits[0].GridR), r2 = std::nearbyint(hits[1].GridR);
                        const double u = area.X(std::nearbyint((c1 + c2) / 2)), v = area.Y(std::max(r1, r2));
                        const std::string text = NumberText2D(value);
                        // When the label is blocked, the level stays pending and tries again at
                        // its next crossing square.
                        waiting = !sink.LabelFree(text, u, v);
                        if (!waiting) sink.Label(level, text, u, v, pen, box);
                    }
                }
                // With three or more hits, the higher levels in this square are not drawn.
                if (m >= 3) break;
            }
        }
        std::swap(top, bottom);
        r += step;
    } while (r + step < ScanIntervals2D);
    return true;
}

}  // namespace fento
