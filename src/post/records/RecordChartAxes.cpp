/*
 * Chooses what the record chart plots against what. It holds the time units and computes tick
 * positions for iteration and time-string axes. It also finds the left axis title and the X kind
 * in the record text's header lines. The tick functions try steps from a fixed ladder, smallest
 * first, until the labels fit. The header search ignores case and runs backwards through the first
 * 1000 lines, so the last header among them wins.
 */
#include "post/records/RecordChartAxes.h"

#include <algorithm>
#include <cmath>

#include "core/ProblemTables.h"

namespace fento {

const std::array<ChartTimeUnit, 7> ChartTimeUnits = {{
    {"Use time string", 1, "t"},
    {"Use seconds", 1, "t [s]"},
    {"Use minutes", 60, "t [min]"},
    {"Use hours", 3600, "t [h]"},
    {"Use days", 86400, "t [days]"},
    {"Use months", 2628000, "t [months]"},
    {"use years", 3.1536e7, "t [years]"},
}};

double IterationTickStep(double first, double last, int maxTicks) {
    const double span = last - first;
    if (!std::isfinite(span) || span <= 0) return 1;
    // Example: first 0, last 95 and maxTicks 10 give least 9.5. The steps 1, 2 and 5 fall short,
    // so 10 is returned. A decade that overflows to infinity ends the loop with an infinite step.
    const double least = span / std::max(maxTicks, 1);
    for (double decade = 1;; decade *= 10)
        for (const double factor : {1.0, 2.0, 5.0})
            if (factor * decade >= least || !std::isfinite(decade)) return factor * decade;
}

std::vector<double> TimeAxisTicks(double first, double last, int maxLabels) {
    constexpr double Minute = 60, Hour = 3600, Day = 86400, Month = 2628000, Year = 3.1536e7;
    static const double shortSteps[] = {1, 2, 5, 10, 15, 30, Minute, 2 * Minute, 5 * Minute, 10 * Minute,
                                        15 * Minute, 30 * Minute, Hour, 2 * Hour, 3 * Hour, 6 * Hour,
                                        12 * Hour, Day, 2 * Day, 5 * Day, 10 * Day};
    static const double monthSteps[] = {Month, 2 * Month, 3 * Month, 6 * Month, Year, 2 * Year, 5 * Year};
    std::vector<double> ticks;
    if (!(last >= first) || !std::isfinite(first) || !std::isfinite(last)) return ticks;
    maxLabels = std::max(maxLabels, 1);
    const auto tryStep = [&](double step) {
        // Rounds first up to a multiple of step, and the 1e-9 keeps a first that lies a hair above
        // a multiple on that multiple. Example: first 0, last 7200, maxLabels 5. Steps up to 15
        // min give 9 or more labels, and 30 min gives exactly 5: 0, 1800, 3600, 5400 and 7200.
        const double start = std::ceil(first / step - 1e-9) * step;
        const double count = (last - start) / step + 1;
        // An infinite step is accepted with no ticks, and it is reached only when the decade loop
        // below overflows, so that loop ends. Any other count that overflows is rejected.
        if (!std::isfinite(count)) return !std::isfinite(step);
        if (count > maxLabels) return false;
        // Counted, not summed: at huge times a step of a second no longer changes the time, and
        // a sum would never pass the last one.
        ticks.clear();
        for (int n = 0; n < static_cast<int>(std::floor(count + 1e-9)); ++n) {
            const double t = start + n * step;
            // Where the step is lost at that magnitude, equal times are kept once.
            if (ticks.empty() || t > ticks.back()) ticks.push_back(t);
        }
        return true;
    };
    // Day, hour and minute steps beyond a month would give labels such as "1q9d14h".
    if (last - first < Month)
        for (double step : shortSteps)
            if (tryStep(step)) return ticks;
    for (double step : monthSteps)
        if (tryStep(step)) return ticks;
    for (double decade = 10 * Year;; decade *= 10)
        for (double step : {decade, 2 * decade, 5 * decade})
            if (tryStep(step)) return ticks;
}

namespace {

constexpr int SearchedLines = 1000;

std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The last of the searched lines (backwards from line min(count, 1000)) that holds what,
// without regard to case; -1 when none does.
int FindBackwards(const std::vector<std::string>& lines, const std::string& what) {
    const std::string wanted = LowerAscii(what);
    for (int n = std::min(static_cast<int>(lines.size()), SearchedLines) - 1; n >= 0; --n)
        if (LowerAscii(lines[static_cast<std::size_t>(n)]).find(wanted) != std::string::npos) return n;
    return -1;
}

bool Holds(const std::vector<std::string>& lines, const char* what) { return FindBackwards(lines, what) >= 0; }

}  // namespace

std::string ChartTitleOfKind(int kind) {
    switch (kind) {
        case RecordKindFlowAll:
        case RecordKindFlowList: return "Heat flow [W]";
        case RecordKindTempPoint: return "Temperature [\u00BAC]";
        case RecordKindFluxPoint: return "Heat flow [W/m\u00B2]";
        default: return {};
    }
}

ChartAxes RecordChartAxes(const std::vector<std::string>& lines, int chartColumn, int columnKind,
                          bool calculationRunning, bool analysisIsSteady) {
    ChartAxes axes;
    axes.LeftTitle = ChartTitleOfKind(columnKind);
    if (calculationRunning) {
        axes.XIsIterations = analysisIsSteady;
        return axes;
    }
    int found = FindBackwards(lines, "Iter");
    axes.XIsIterations = found >= 0;
    if (found < 0) found = FindBackwards(lines, "Time");
    if (found >= 0) {
        std::string text = lines[static_cast<std::size_t>(found)];
        char unit = 0;
        // Each pass drops the header up to the next '[' and keeps the letter two characters before
        // it, the letter in front of the blank in "Q [W]". A column without a bracket keeps the
        // letter of the column before. Example: "% Time  Q [W]  T [ºC]" with chartColumn 2 reads
        // 'Q', then 'T', and gives the temperature title.
        for (int c = 1; c <= chartColumn; ++c) {
            const auto bracket = text.find('[');
            if (bracket == std::string::npos) continue;
            unit = bracket >= 2 ? text[bracket - 2] : 0;
            text.erase(0, bracket + 1);
        }
        // Any letter other than 'T' or 'q', or no letter at all, gives the flow title.
        axes.LeftTitle = unit == 'T' ? "Temperature [\u00BAC]" : unit == 'q' ? " q [W/m\u00B2]" : " Q [W]";
        return axes;
    }
    // Each test that holds sets the title, so a later test overrides an earlier one. The matching
    // ignores case.
    if (Holds(lines, " T ") || Holds(lines, "Temperature")) axes.LeftTitle = "Temperature [\u00BAC]";
    if (Holds(lines, " Q ")) axes.LeftTitle = " Q [W]";
    else if (Holds(lines, "Heat flow")) axes.LeftTitle = "Heat flow [W]";
    if (Holds(lines, " q ")) axes.LeftTitle = " q [W]";
    else if (Holds(lines, "Heat flow [W/m")) axes.LeftTitle = "Heat flow [W/m\u00B2]";
    return axes;
}

}  // namespace fento
