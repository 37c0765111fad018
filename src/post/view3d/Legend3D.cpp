/*
 * Builds the legend tables and bar layouts of the 3-D view. BuildMaterialLegend or
 * FillBCLegendColors fill a MaterialLegend, whose colours, values and names BuildSolidLegend and
 * BuildBCLegend then read. BuildScaleLegend works from the colour scale and writes its bar count
 * into the band filter that BandClick toggles. Each layout keeps a margin of the panel height,
 * shares the rest evenly among the bars, places them from 30 pixels down, and shows fewer bars
 * through FitCount when the labels would not fit.
 */
#include "post/view3d/Legend3D.h"

#include <algorithm>
#include <cmath>

#include "core/Helpers.h"

namespace fento {

// Gives slots 0..15 the standard colours, so the colour steps work before any legend is built.
MaterialLegend::MaterialLegend() {
    for (std::size_t n = 0; n < LegendColors.size(); ++n) LegendColors[n] = StandardColorTable[n];
}

void BuildMaterialLegend(const State& state, MaterialLegend& legend) {
    const ProblemTables& problem = state.Problem;
    if (problem.BoxCount < 1) {
        legend.LegendCount = 0;
        return;
    }
    int count = 0;
    const auto add = [&](int b) {
        const TBoxRecord& box = problem.Boxes[b];
        ++count;
        const auto entry = static_cast<std::size_t>(count);
        legend.LegendNames[entry] = box.MaterialName;
        if (legend.LegendMode == 1) legend.LegendValues[entry] = box.Conductivity;
        else if (legend.LegendMode == 3) legend.LegendValues[entry] = box.Capacity;
        // The colour the solid shows the box in: its own (a drawn box takes its material's),
        // else that of its colour index.
        legend.LegendColors[entry] = BoxViewColour(box);
    };
    // Box 1 is entered before the loop, so the loop finds its name and skips it.
    add(1);
    // A box is added only if its name is new, so the first box of each name gives the entry; the
    // loop stops at 15 entries. Example: boxes A, B, A, C give A (box 1), B (box 2), C (box 4),
    // count 3.
    for (int b = 1; b <= problem.BoxCount && count < MaxLegendEntries; ++b) {
        bool known = false;
        for (int e = 1; e <= count && !known; ++e)
            known = legend.LegendNames[static_cast<std::size_t>(e)] == problem.Boxes[b].MaterialName;
        if (!known) add(b);
    }
    legend.LegendCount = count;
}

void FillBCLegendColors(const State& state, MaterialLegend& legend) {
    const ProblemTables& problem = state.Problem;
    const int count = std::clamp(problem.BCTypeCount, 0, MaxBCTypes);
    legend.LegendCount = count;
    for (int n = 1; n <= count; ++n) legend.LegendColors[static_cast<std::size_t>(n)] = static_cast<Colour>(BCTypeColor(problem, n));
}

Colour ColourFromIndex(const MaterialLegend& legend, int& index) {
    // The index is written back, so stepping from 15 to 16 gives colour 0 and leaves the caller at
    // 0.
    if (index > 15 || index < 0) index = 0;
    return legend.LegendColors[static_cast<std::size_t>(index)];
}

namespace {

// Top of a label of height l centred on bar m of height h counted from `first` bars down.
int LabelTop(int row, int h, int l) { return l < h ? (h - l) / 2 + row * h + 30 : row * h + 28; }

// Keeps wanted unless each label would get less than 0.8 of its height; then returns how many fit
// at 0.8 height. Example: area 300, label 20, wanted 21: 300/420 ≈ 0.71, so trunc(300/16) = 18.
int FitCount(int wanted, int area, int labelHeight) {
    if (labelHeight > 0 && wanted > 0 &&
        static_cast<double>(area) / (static_cast<double>(labelHeight) * wanted) < 0.8)
        return static_cast<int>(std::trunc(area / (0.8 * labelHeight)));
    return wanted;
}

}  // namespace

LegendLayout BuildScaleLegend(const ColourScale& scale, ScaleKind kind, int maxBars,
                              int panelHeight, int labelHeight, BandFilter& bands) {
    LegendLayout layout;
    layout.Visible = true;
    layout.Title = kind == ScaleKind::Temperature ? "Temp [\xC2\xB0" "C]" : "q [W/m\xC2\xB2]";
    const int area = panelHeight - 60, l = labelHeight - 10;
    int n = FitCount(maxBars, area, l);
    // At least 2 bars keep the n-1 divisions below from dividing by zero.
    n = std::clamp(n, 2, std::min(scale.ColourCount, MaxLegendBars));
    bands.NBars = n;
    const int h = std::max(area / n, 1);
    const float min = kind == ScaleKind::Temperature ? scale.TScaleMin : scale.QScaleMin;
    const float max = kind == ScaleKind::Temperature ? scale.TScaleMax : scale.QScaleMax;
    for (int m = 1; m <= n; ++m) {
        LegendBar bar;
        // The end bars take palette colours 1 and ColourCount, and inner bars are spread in
        // proportion. Example: ColourCount 64, n 5, bar 2: 1/4·65 = 16.25 rounds to 16.
        const int index = m == 1 ? 1
                          : m == n ? scale.ColourCount
                                   : static_cast<int>(std::nearbyint(static_cast<double>(m - 1) / (n - 1) *
                                                                     (scale.ColourCount + 1)));
        bar.Color = scale.Palette[static_cast<std::size_t>(std::clamp(index, 1, scale.ColourCount))];
        // Bar 1 sits at the bottom: n 5, h 40 put bar 1 at 190 and bar 5 at 30.
        bar.Top = (n - m) * h + 30;
        bar.Height = h;
        bar.Lowered = bands.On[static_cast<std::size_t>(m)];
        bar.Caption = bar.Lowered ? "" : "x";
        bar.LabelTop = LabelTop(n - m, h, l);
        // Labels step evenly from min to max: min 0, max 20, n 5 give bar 2 the label 5.
        bar.Label = FormatValue(min + static_cast<double>(m - 1) / (n - 1) * (max - min), true);
        layout.Bars.push_back(bar);
    }
    return layout;
}

LegendLayout BuildSolidLegend(const State& state, const MaterialLegend& legend, int panelHeight,
                              int labelHeight) {
    LegendLayout layout;
    layout.Visible = true;
    layout.Title = legend.LegendMode == 1 ? "Lambda" : legend.LegendMode == 3 ? "Vol. Cap." : "Material";
    (void)state;
    const int area = panelHeight - 40, l = labelHeight;
    // One bar is laid out even when there are no entries.
    const int n = std::clamp(FitCount(legend.LegendCount, area, l), 1, MaxLegendEntries);
    const int h = std::max(area / n, 1);
    for (int m = 1; m <= n; ++m) {
        LegendBar bar;
        const auto entry = static_cast<std::size_t>(m);
        bar.Color = legend.LegendColors[entry];
        // Unlike the scale, entry 1 is the top bar.
        bar.Top = (m - 1) * h + 30;
        bar.Height = h;
        bar.LabelTop = LabelTop(m - 1, h, l);
        switch (legend.LegendMode) {
        case 1: bar.Label = " " + FormatValue(legend.LegendValues[entry], true); break;
        case 3: bar.Label = FormatValue(legend.LegendValues[entry], true); break;
        default: bar.Label = legend.LegendNames[static_cast<std::size_t>(m)]; break;
        }
        layout.Bars.push_back(bar);
    }
    return layout;
}

LegendLayout BuildBCLegend(const State& state, const MaterialLegend& legend, int panelHeight,
                           int labelHeight) {
    LegendLayout layout;
    layout.Visible = true;
    layout.Title = "BC:s";
    const ProblemTables& problem = state.Problem;
    const int area = panelHeight - 40, l = labelHeight;
    const int n = std::clamp(FitCount(problem.BCTypeCount, area, l), 1, MaxLegendEntries);
    const int h = std::max(area / n, 1);
    for (int m = 1; m <= n; ++m) {
        LegendBar bar;
        bar.Color = legend.LegendColors[static_cast<std::size_t>(m)];
        bar.Top = (m - 1) * h + 30;
        bar.Height = h;
        bar.Caption = std::to_string(m);
        if (m <= MaxBCTypes) {
            const TBCTypeRecord& type = problem.BCTypes[m];
            if (type.Kind == BCKindHeatFlow) {
                bar.Label = "q=" + FormatValue(type.Value, true);
            } else if (type.Kind == BCKindTemperature) {
                bar.Label = "T=" + FormatValue(type.Value, true);
                bar.Label2 = "R=" + FormatValue(type.SurfaceResistance, true);
            } else if (type.Kind == BCKindTimeFunction) {
                bar.Label = "T=funct.";
                bar.Label2 = "R=" + FormatValue(type.SurfaceResistance, true);
            }
        }
        const int row = m - 1;
        // Both rows show only when they fit: h 50, l 20 give LabelTop 5 and Label2Top 25 past the
        // row's top. A bar with no second label centres its one label at 15.
        if (2 * l < h) {
            bar.Label2Visible = !bar.Label2.empty();
            bar.LabelTop = bar.Label2Visible ? (h - 2 * l) / 2 + row * h + 30 : (h - l) / 2 + row * h + 30;
            bar.Label2Top = (h - 2 * l) / 2 + row * h + l + 30;
        } else {
            bar.LabelTop = (h - l) / 2 + row * h + 30;
            bar.Label2Visible = false;
        }
        layout.Bars.push_back(bar);
    }
    return layout;
}

// Any button but the left ignores bar and sets bars 1..maxBars to the opposite of AllBandsOn,
// which then flips. A left click toggles the bar and recounts AllBandsOn over 1..maxBars. Example:
// with all on, a left click on bar 3 makes AllBandsOn false, so a right click then turns all on.
void BandClick(BandFilter& bands, int bar, bool leftButton, int maxBars) {
    maxBars = std::clamp(maxBars, 1, MaxLegendBars);
    if (!leftButton) {
        const bool on = !bands.AllBandsOn;
        for (int m = 1; m <= maxBars; ++m) bands.On[static_cast<std::size_t>(m)] = on;
        bands.AllBandsOn = !bands.AllBandsOn;
        return;
    }
    if (bar < 1 || bar > MaxLegendBars) return;
    bands.On[static_cast<std::size_t>(bar)] = !bands.On[static_cast<std::size_t>(bar)];
    bands.AllBandsOn = true;
    for (int m = 1; m <= maxBars; ++m) bands.AllBandsOn = bands.AllBandsOn && bands.On[static_cast<std::size_t>(m)];
}

}  // namespace fento
