/*
 * Works out the axis titles of a record chart from the kind of its chart column and from the
 * header lines of the record text. The line search runs backwards over at most the first 1000
 * lines and ignores ASCII case. A header holding "Iter" makes the x axis count iterations;
 * otherwise a "Time" header is used, and the unit letter before the chart column's bracket picks
 * the left title. Without either header, keyword tests on the lines choose the title. While a
 * calculation runs, no lines are read at all.
 */
#include "post/RecordChartAxes.h"

#include <algorithm>

#include "core/ProblemTables.h"

namespace fento {

// Each entry holds the menu text, the seconds per unit and the axis title. A month is a twelfth of
// the 365-day year: 31,536,000 s / 12 = 2,628,000 s.
const std::array<ChartTimeUnit, 7> ChartTimeUnits = {{
    {"Use time string", 1, "t"},
    {"Use seconds", 1, "t [s]"},
    {"Use minutes", 60, "t [min]"},
    {"Use hours", 3600, "t [h]"},
    {"Use days", 86400, "t [days]"},
    {"Use months", 2628000, "t [months]"},
    {"use years", 3.1536e7, "t [years]"},
}};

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
    // An empty list starts the loop at −1, so it does not run and −1 is returned.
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
        // Each pass moves to the next '[': the unit is the character two before it (the letter of
        // "T [ºC]"), and the text up to the bracket is dropped. Example: the header "Iter  T [ºC]
        // Q [W]" with column 2 finds 'T' and then 'Q', giving " Q [W]". A column with no bracket
        // left keeps the unit found before it.
        for (int c = 1; c <= chartColumn; ++c) {
            const auto bracket = text.find('[');
            if (bracket == std::string::npos) continue;
            unit = bracket >= 2 ? text[bracket - 2] : 0;
            text.erase(0, bracket + 1);
        }
        axes.LeftTitle = unit == 'T' ? "Temperature [\u00BAC]" : unit == 'q' ? " q [W/m\u00B2]" : " Q [W]";
        return axes;
    }
    // Later tests override earlier ones: a " q " line wins over " Q ", which wins over a
    // temperature title.
    if (Holds(lines, " T ") || Holds(lines, "Temperature")) axes.LeftTitle = "Temperature [\u00BAC]";
    if (Holds(lines, " Q ")) axes.LeftTitle = " Q [W]";
    else if (Holds(lines, "Heat flow")) axes.LeftTitle = "Heat flow [W]";
    if (Holds(lines, " q ")) axes.LeftTitle = " q [W]";
    else if (Holds(lines, "Heat flow [W/m")) axes.LeftTitle = "Heat flow [W/m\u00B2]";
    return axes;
}

}  // namespace fento
