/*
 * Builds the 2-D view's material legend from the problem's boxes, turns each entry into its label
 * text, and lays the shown entries out in a panel. CollectMaterialLegend2D fills the 1-based name,
 * value and colour arrays that LayOutMaterialLegend2D later reads, so it has to run first. The
 * layout calls MaterialLegendLabel2D once for each entry it shows.
 */
#include "post/view2d/MaterialLegend2D.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "post/view2d/PointReadout2D.h"

namespace fento {

namespace {

// Strips leading and trailing blanks (only ' '); an empty or all-blank text gives an empty string.
std::string Trimmed(std::string text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

}  // namespace

void CollectMaterialLegend2D(const State& state, MaterialLegend2D& legend, std::array<Colour, 16>& legendColors) {
    const ProblemTables& problem = state.Problem;
    if (problem.BoxCount < 1) {
        legend.MatLegendCount = 0;
        return;
    }
    int count = 0;
    // count is raised before it is used, so the first entry goes to index 1 and index 0 stays
    // unused.
    const auto add = [&](int b) {
        const TBoxRecord& box = problem.Boxes[b];
        const auto entry = static_cast<std::size_t>(++count);
        legend.MatLegendNames[entry] = box.MaterialName;
        if (legend.SolidMode2D == SolidModeConductivity) legend.MatLegendValues[entry] = box.Conductivity;
        else if (legend.SolidMode2D == SolidModeCapacity) legend.MatLegendValues[entry] = box.Capacity;
        // The colour the field shows the box in: its own, else that of its colour index.
        legendColors[entry] = BoxViewColour(box);
    };
    // Box 1 is always entry 1. The loop below starts at box 1 again, but that name is already
    // listed, so it is not added twice.
    add(1);
    // The scan stops once 15 entries are listed, so later boxes are not looked at.
    for (int b = 1; b <= problem.BoxCount && count < MaxMatLegendEntries2D; ++b) {
        const std::string& name = problem.Boxes[b].MaterialName;
        const auto first = legend.MatLegendNames.begin() + 1;
        // The search covers only entries 1..count, so names left from an earlier call beyond count
        // are not taken as duplicates. Names must match exactly.
        if (std::find(first, first + count, name) == first + count) add(b);
    }
    legend.MatLegendCount = count;
}

std::string MaterialLegendLabel2D(const MaterialLegend2D& legend, int entry) {
    assert(entry >= 1 && entry <= MaxMatLegendEntries2D);
    const auto e = static_cast<std::size_t>(entry);
    if (legend.SolidMode2D != SolidModeConductivity && legend.SolidMode2D != SolidModeCapacity)
        return legend.MatLegendNames[e];
    const float value = legend.MatLegendValues[e];
    // Frame cavities carry a negative conductivity or capacity.
    if (value < 0) return " Frame cav.";
    // Only conductivities get the leading blank; capacities do not.
    if (legend.SolidMode2D == SolidModeConductivity) return " " + Trimmed(NumberText2D(value));
    // Capacities are held in J/(m³K) and shown in MJ/(m³K), the unit that the material dialog
    // names.
    return Trimmed(NumberText2D(value / 1e6));
}

MaterialLegendLayout2D LayOutMaterialLegend2D(const MaterialLegend2D& legend, const std::array<Colour, 16>& legendColors,
                                              int panelHeight, int labelHeight) {
    MaterialLegendLayout2D layout;
    layout.Title = legend.SolidMode2D == SolidModeConductivity ? "Lambda (x)"
                   : legend.SolidMode2D == SolidModeCapacity   ? "Vol. Cap."
                                                               : "Material";
    // The bars start 30 pixels from the top, and 40 pixels of the panel are kept out of their
    // share.
    const int available = panelHeight - 40;
    const int l = std::max(labelHeight, 1);
    int n = std::clamp(legend.MatLegendCount, 1, MaxMatLegendEntries2D);
    // Example: available 200, label 20, 15 entries: 200/(20·15) ≈ 0.67 < 0.8, so n = trunc(200/16)
    // = 12 and each bar gets h = 16. With available 260 the ratio is 0.87, and all 15 entries
    // stay.
    if (static_cast<double>(available) / (static_cast<double>(l) * n) < 0.8)
        n = std::max(static_cast<int>(std::trunc(available / (0.8 * l))), 1);
    n = std::min(n, MaxMatLegendEntries2D);
    // Entries beyond the list (a list shorter than one entry) are left out.
    const int shown = std::min(n, std::max(legend.MatLegendCount, 0));
    const int h = std::max(available / n, 1);
    for (int b = 1; b <= shown; ++b) {
        MaterialLegendEntry2D entry;
        entry.Color = legendColors[static_cast<std::size_t>(b)];
        entry.BarTop = (b - 1) * h + 30;
        entry.BarHeight = h;
        // A label that is lower than its bar is centred in it; otherwise it starts 2 pixels above
        // the bar's top.
        entry.LabelTop = l < h ? (h - l) / 2 + (b - 1) * h + 30 : (b - 1) * h + 28;
        entry.Label = MaterialLegendLabel2D(legend, b);
        layout.Entries.push_back(std::move(entry));
    }
    return layout;
}

}  // namespace fento
