#pragma once
// What the record chart plots against what: X is the iteration count or the time, in a time
// unit of the person's choice; the left axis title follows the chart column's kind, or, while
// no run goes on, the record text's header.

#include <array>
#include <string>
#include <vector>

namespace fento {

// A time unit of the chart: menu caption, seconds per unit, bottom axis title. The first unit
// labels each point with its time string.
struct ChartTimeUnit {
    const char* Caption;
    double Seconds;
    const char* Title;
};
extern const std::array<ChartTimeUnit, 7> ChartTimeUnits;

// The left axis title of a column kind: "Heat flow [W]", "Temperature [ºC]", "Heat flow [W/m²]".
std::string ChartTitleOfKind(int kind);

// Positions (s) of the labels of the time-string axis over [first, last]: the whole multiples
// of the smallest step that gives at most maxLabels of them. Steps are 1, 2, 5, 10, 15, 30
// seconds or minutes, 1, 2, 3, 6, 12 hours, 1, 2, 5, 10 days, and over a range of a month or
// more only 1, 2, 3, 6 months (q) and 1, 2, 5, 10, 20, 50 ... years, so that every label is a
// short time string ("12h", "3q", "1y").
std::vector<double> TimeAxisTicks(double first, double last, int maxLabels);

// Tick step of an iteration axis over [first, last]: a whole 1, 2 or 5 × 10ⁿ, the smallest that
// gives at most maxTicks intervals, never below 1, so that no tick falls between two iterations.
double IterationTickStep(double first, double last, int maxTicks);

struct ChartAxes {
    bool XIsIterations = false;
    std::string LeftTitle;
};

// During a run: iterations in a steady run, the title by the column's kind. Otherwise from the
// record text (its first 1000 lines, searched backwards without regard to case): a line with
// "Iter" or "Time" gives the X kind, and the unit letter before the column's "[" the title;
// without them X is time and words of the text may set the title.
ChartAxes RecordChartAxes(const std::vector<std::string>& lines, int chartColumn, int columnKind,
                          bool calculationRunning, bool analysisIsSteady);

}  // namespace fento
