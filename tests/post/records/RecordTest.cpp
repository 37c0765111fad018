/*
 * Checks the recorder, record reading and validation, record files, column surface lists, chart
 * axes, the point probe and time-axis ticks. RecordedBar prepares a ten-cell bar and enables its
 * recorder. Tests then set the record columns, write a header and data lines, and read the
 * recorder's text back. The free functions are each driven from a table of inputs and expected
 * outputs. The file tests write into the folder that ScratchFolder provides.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../core/ModelBuilder.h"
#include "../../ScratchFolder.h"
#include "core/Helpers.h"
#include "core/solver/AnalysisStart.h"
#include "core/solver/FunctionSteps.h"
#include "core/solver/ProblemReset.h"
#include "platform/FileIO.h"
#include "post/probes/PointProbe.h"
#include "post/records/RecordChartAxes.h"
#include "post/records/RecordReading.h"
#include "post/records/Recorder.h"

using namespace fento;
using namespace fento::test;

namespace {

// A bar of 10 cells along x (1 m) between 0 °C at x = 0 and 1 °C at x = 1 m, prepared, with the
// steady solution set directly so that point values are known.
struct RecordedBar {
    State state;
    // steps is built from members of state, so state must be declared above it: members are
    // constructed in declaration order.
    FunctionSteps steps{state.Problem.FunctionStepLines, state.Run.Steps};
    platform::RecordingDiagnostics diagnostics;
    Recorder recorder;

    // Recording is enabled last. While Enabled is false, AddRecordHeader and AddRecordLine add
    // nothing, as the steady test shows at its end.
    RecordedBar() {
        BuildTenCellBar(state);
        // Only the file name reaches the program line, in capitals: the first test expects "input
        // file:WALL.DAT".
        state.Files.CurrentFileName = "/some/folder/wall.dat";
        ResetIterationCounters(state);
        StartAnalysis(state, diagnostics, steps);
        EXPECT_FALSE(state.Run.PreparationFailed);
        recorder.Enabled = true;
    }
    // Columns are stored from index 1 and the count is set to match. Two columns fill
    // RecordColumns[1] and [2]; index 0 is not written.
    void Columns(std::vector<TRecordColumn> columns) {
        state.Problem.RecordColumnCount = static_cast<int>(columns.size());
        for (std::size_t c = 0; c < columns.size(); ++c) state.Problem.RecordColumns[static_cast<int>(c + 1)] = columns[c];
    }
};

TRecordColumn Column(int kind, float x = 0, float y = 0, float z = 0) {
    TRecordColumn column;
    column.Kind = kind;
    column.PointX = x, column.PointY = y, column.PointZ = z;
    return column;
}

}  // namespace

// A new record starts with an empty line, the program line and the header. Each data line is its
// iteration count padded to 16 characters, and its first value starts at character 16. Even the
// eight-digit 12345678 fits the field.
TEST(Record, SteadyRecordingOfANewRecordHasProgramLineAlignedHeaderAndDataLines) {
    RecordedBar bar;
    bar.Columns({Column(RecordKindFlowAll), Column(RecordKindTempPoint, 0.5f, 0.05f, 0.05f)});
    bar.state.Run.IterationCount = 7;
    bar.recorder.AddRecordHeader(bar.state);
    bar.recorder.AddRecordLine(bar.state);
    bar.state.Run.IterationCount = 12345678;
    bar.recorder.AddRecordLine(bar.state);
    // lines is a reference into the recorder's text: after the second header it shows lines[6] and
    // [7], which did not exist when it was taken.
    const auto& lines = bar.recorder.Text().Lines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "% FENTO 6.03, input file:WALL.DAT");
    EXPECT_EQ(lines[2], "% Iter          Q [W]   T [\u00BAC]  ");
    EXPECT_EQ(lines[3].substr(0, 16), "7               ");
    EXPECT_EQ(lines[4].substr(0, 16), "12345678        ");
    EXPECT_NE(lines[3][16], ' ');
    EXPECT_EQ(lines[5], "");

    // A second block: two empty lines, no program line.
    bar.recorder.AddRecordHeader(bar.state);
    // 6 + 3: one more empty line, the header, and the empty line after it.
    EXPECT_EQ(bar.recorder.Text().LineCount(), 9);
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7].substr(0, 6), "% Iter");

    // Recording off: nothing is added.
    bar.recorder.Enabled = false;
    bar.recorder.AddRecordHeader(bar.state);
    bar.recorder.AddRecordLine(bar.state);
    EXPECT_EQ(bar.recorder.Text().LineCount(), 9);
}

// Expected values in column order: T = x gives 0.25; the flux point reads 1. The point at x = 5 is
// outside, so it reads 0 and makes FirstOutsideColumn 3 (counted from 1). The list column sums
// surface 2, and the all-flow column is near 0 for the linear solution.
TEST(Record, ValuesByKindAndAPointOutsideWritesZeroAndNamesTheColumn) {
    RecordedBar bar;
    // The linear solution of the bar: T = x, q = −λ dT/dx = −1 W/m² along x.
    for (int i = 1; i <= bar.state.Grid.Nx; ++i)
        bar.state.Grid.CellTemp(i, 1, 1) = bar.state.Grid.CellXC[i];
    TRecordColumn list = Column(RecordKindFlowList);
    list.SurfaceText = "2";
    bar.Columns({Column(RecordKindTempPoint, 0.25f, 0.05f, 0.05f), Column(RecordKindFluxPoint, 0.25f, 0.05f, 0.05f),
                 Column(RecordKindTempPoint, 5.0f, 0.05f, 0.05f), list, Column(RecordKindFlowAll)});
    // The list column's surfaces exist only as text until parsed; column 4 must be parsed before
    // AddRecordLine reads it.
    ParseColumnSurfaceList(bar.state.Problem, 4);
    // ChartColumn 2 makes the result carry the second column's value, the flux of 1.
    bar.state.Problem.ChartColumn = 2;
    bar.recorder.AddRecordHeader(bar.state);
    const RecordLineResult result = bar.recorder.AddRecordLine(bar.state);
    const auto& lines = bar.recorder.Text().Lines();
    std::vector<double> values;
    std::string line = lines[3];
    // Fields start at character 16 and are separated by runs of blanks. If no blank follows a
    // field, end is npos, the search restarts at the line's end, and the loop stops.
    for (std::size_t at = 16; at < line.size();) {
        const auto end = line.find(' ', at);
        values.push_back(std::stod(line.substr(at, end - at)));
        at = line.find_first_not_of(' ', end == std::string::npos ? line.size() : end);
        if (at == std::string::npos) break;
    }
    ASSERT_EQ(values.size(), 5u);
    EXPECT_NEAR(values[0], 0.25, 1e-3);
    EXPECT_NEAR(values[1], 1.0, 1e-3);
    EXPECT_EQ(values[2], 0);
    EXPECT_NEAR(values[3], 0.01, 1e-4);  // 1 W/m² over 0.01 m² into the body through the warm face
    EXPECT_NEAR(values[4], 0, 1e-4);
    EXPECT_EQ(result.FirstOutsideColumn, 3);
    ASSERT_TRUE(result.ChartValue.has_value());
    EXPECT_NEAR(*result.ChartValue, 1.0, 1e-3);
}

// Time strings are used only from 1000 s on. Plain numbers keep at most three decimals:
// 39.33148575 becomes "39.331", while 123456.5 is kept whole.
TEST(Record, TransientTimesAreNumbersBelow1000SecondsAndTimeStringsFromThereOn) {
    struct Case { double seconds; bool timeString; const char* field; };
    const Case cases[] = {
        {999, true, "999"}, {1000, true, "16m40s"}, {86400, true, "1d"},
        {1000, false, "1000"}, {86400, false, "86400"}, {100500, false, "100500"},
        {123456.5, false, "123456.5"}, {39.33148575, false, "39.331"}, {39.33148575, true, "39.331"},
        {99999.9, false, "99999.9"},
    };
    for (const Case& c : cases) EXPECT_EQ(RecordTimeField(c.seconds, c.timeString), c.field) << c.seconds;
}

TEST(Record, RecordedTimesWithoutTimeStringsPassValidation) {
    RecordText text;
    std::string all = "% Time\n";
    // Five times, 100000 to 102400 s in 600 s steps, must read back as increasing plain numbers.
    for (double t = 100000; t < 103000; t += 600) all += RecordTimeField(t, false) + "        1\n";
    text.SetText(all);
    EXPECT_TRUE(ValidateRecord(text.Lines()).Ok) << all;
}

// Error.Line counts from 1 and stays 0 when the text is valid or when no single line is at fault.
// Tabs separate fields like blanks, and time strings such as "1h" are accepted.
TEST(Record, ValidationReportsTheFirstErrorAndItsLine) {
    struct Case { const char* text; bool ok; const char* status; int line; };
    const Case cases[] = {
        {"% Iter\n1  5\n2\t6\n", true, " Validation OK. Number of steps=2", 0},
        {"; only\n% comments\n  \n", false, " Error: At least one step must be given", 0},
        {"1 word\n", false, " Error: time and value(s) expected", 1},
        {"0 1\n1 1\n1 1\n", false, " Error: Time should be greater than previous step time", 3},
        {"0 2e15\n", false, " Error: Time should be greater than previous step time", 1},
        {"0 -2e15\n", false, " Error: Time should be positive", 1},
        {"1h 3\n2h 4\n", true, " Validation OK. Number of steps=2", 0},
    };
    for (const Case& c : cases) {
        RecordText text;
        text.SetText(c.text);
        const RecordValidation v = ValidateRecord(text.Lines());
        EXPECT_EQ(v.Ok, c.ok) << c.text;
        EXPECT_EQ(v.Status, c.status) << c.text;
        EXPECT_EQ(v.Error.Line, c.line) << c.text;
    }
}

TEST(Record, ChartPointsIncludeTheLastLineAndSkipShortLines) {
    RecordText text;
    text.SetText("\n% Iter  Q [W]  T\n1       5       7\n2       6\n3       8       9");
    RecordError error;
    const auto points = ReadChartPoints(text.Lines(), 2, error);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].Time, 1);
    EXPECT_EQ(points[0].Value, 7);
    EXPECT_EQ(points[1].Time, 3);
    EXPECT_EQ(points[1].Value, 9);
    EXPECT_EQ(error.Line, 4);
    EXPECT_EQ(error.Message, "time and value(s) expected");
}

// Empty and blank lines are comments, as are lines whose first non-blank character is % or ;. A %
// later in a line does not count.
TEST(Record, CommentLines) {
    for (const char* comment : {"", "   ", "% x", "  ;x", "%%", " ;% 1"})
        EXPECT_TRUE(IsRecordCommentLine(comment)) << comment;
    for (const char* data : {"1 2", " 1 %", "x%"}) EXPECT_FALSE(IsRecordCommentLine(data)) << data;
}

class RecordFile : public fento::testing::ScratchFolder {};

// On saving, line ends become CR LF, the empty line left by the final line end is not written, and
// º becomes the single byte 0xBA. The control byte in "1\x01  2" becomes a blank, giving three
// blanks. Saving and loading both leave the text unmodified.
TEST_F(RecordFile, IsWindows1252WithCrLfAndNoLineEndAfterTheLastLineAndReadsBack) {
    RecordText text;
    // A TAB, as every character below code 10, is written as a blank.
    text.SetText(std::string("\n% Iter\tT [\u00BAC]\n1\x01  2\n"));
    ASSERT_TRUE(SaveRecordFile(folder / "WALL.REC", text));
    EXPECT_FALSE(text.Modified());
    std::string bytes;
    ASSERT_TRUE(platform::ReadFileBytes(folder / "WALL.REC", bytes));
    EXPECT_EQ(bytes, std::string("\r\n% Iter T [\xBA" "C]\r\n1   2"));

    RecordText back;
    ASSERT_TRUE(LoadRecordFile(folder / "WALL.REC", back));
    EXPECT_EQ(back.Lines(), (std::vector<std::string>{"", "% Iter T [\u00BAC]", "1   2"}));
    EXPECT_FALSE(back.Modified());

    // A character outside the code page: UTF-8 with a byte-order mark, read back the same.
    text.SetText("% \u4E2D\n1 2");
    // The byte-order mark is dropped again on loading, so Text() matches what was saved.
    ASSERT_TRUE(SaveRecordFile(folder / "U.REC", text));
    ASSERT_TRUE(platform::ReadFileBytes(folder / "U.REC", bytes));
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    ASSERT_TRUE(LoadRecordFile(folder / "U.REC", back));
    EXPECT_EQ(back.Text(), "% \u4E2D\n1 2");

    // A failed load leaves the record as it was.
    EXPECT_FALSE(LoadRecordFile(folder / "missing.rec", back));
    EXPECT_EQ(back.Text(), "% \u4E2D\n1 2");
}

// With 8 surfaces, "7-9" keeps only 7 and 8. A repeated 3 is kept once, at its first place. The
// return value is the number kept, and unreadable or empty text keeps none.
TEST(Record, ColumnSurfaceListKeepsValidSurfacesOnceInTextOrder) {
    struct Case { const char* text; int surfaces; std::vector<int> kept; };
    const Case cases[] = {
        {"1-3 5 7-9", 8, {1, 2, 3, 5, 7, 8}},
        {"3 3 2", 8, {3, 2}},
        {"x", 8, {}},
        {"", 8, {}},
    };
    for (const Case& c : cases) {
        ProblemTables problem;
        problem.BCSurfaceCount = c.surfaces;
        problem.RecordColumns[2].SurfaceText = c.text;
        EXPECT_EQ(ParseColumnSurfaceList(problem, 2), static_cast<int>(c.kept.size())) << c.text;
        std::vector<int> kept;
        for (int n = 1; n <= problem.RecordColumns[2].SurfaceCount; ++n) kept.push_back(problem.RecordColumns[2].Surfaces[n]);
        EXPECT_EQ(kept, c.kept) << c.text;
    }
}

// A header with "Iter" makes the X axis iterations; the title comes from the chosen column's
// header field, leading blank included. While the chart follows a running column, the steady flag
// decides the X axis and the column's kind decides the title, whatever the header says.
TEST(RecordChart, AxesFollowTheRecordHeaderOrTheRunningColumn) {
    struct Case { std::vector<std::string> lines; int column, kind; bool running, steady; bool iterations; std::string title; };
    const Case cases[] = {
        {{"", "% Iter\t\tQ [W]\tT [\u00BAC]", "1 2 3"}, 2, RecordKindFlowAll, false, true, true, "Temperature [\u00BAC]"},
        {{"", "% Iter          Q [W]   T [\u00BAC]", "1 2 3"}, 1, RecordKindTempPoint, false, true, true, " Q [W]"},
        {{"% Time  q [W/m\u00B2]", "1h 2"}, 1, RecordKindFlowAll, false, true, false, " q [W/m\u00B2]"},
        // A steps file: no "Iter" or "Time"; without telling words the column's kind decides.
        {{"0 1", "3600 2"}, 1, RecordKindTempPoint, false, true, false, "Temperature [\u00BAC]"},
        // The searches ignore case: " Q " also finds " q ".
        {{"; Q in W", "0 1"}, 1, RecordKindTempPoint, false, true, false, " q [W]"},
        {{"% Time  T [\u00BAC]"}, 1, RecordKindFluxPoint, true, true, true, "Heat flow [W/m\u00B2]"},
        {{"% Iter  T [\u00BAC]"}, 1, RecordKindFlowList, true, false, false, "Heat flow [W]"},
    };
    for (const Case& c : cases) {
        const ChartAxes axes = RecordChartAxes(c.lines, c.column, c.kind, c.running, c.steady);
        EXPECT_EQ(axes.XIsIterations, c.iterations) << c.lines[0];
        EXPECT_EQ(axes.LeftTitle, c.title) << c.lines[0];
    }
}

// PointProbeLines always returns four lines; unused lines are empty.
TEST(PointProbe, ShowsTheResultsOfThePresentInputOrWhyNot) {
    RecordedBar bar;
    for (int i = 1; i <= bar.state.Grid.Nx; ++i) bar.state.Grid.CellTemp(i, 1, 1) = bar.state.Grid.CellXC[i];
    bar.state.Flags.InputChanged = 0;
    auto lines = PointProbeLines(bar.state, 0.25f, 0.05f, 0.05f);
    EXPECT_EQ(lines[0], "T = 0.25  \u00B0C");
    EXPECT_EQ(lines[1], "qx = -1  W/m\u00B2");
    EXPECT_EQ(lines[2], "qy = 0  W/m\u00B2");
    lines = PointProbeLines(bar.state, 5.0f, 0.05f, 0.05f);
    EXPECT_EQ(lines, (std::array<std::string, 4>{"Point is outside region!", "", "", ""}));
    // An input change hides older results until a run goes on.
    bar.state.Flags.InputChanged = 1;
    lines = PointProbeLines(bar.state, 0.25f, 0.05f, 0.05f);
    EXPECT_EQ(lines, (std::array<std::string, 4>{"Nothing yet calculated!", "At least one iteration ", "must be made.", ""}));
    // A running calculation shows results again, even while InputChanged is still set.
    bar.state.Flags.CalculationRunning = 1;
    EXPECT_EQ(PointProbeLines(bar.state, 0.25f, 0.05f, 0.05f)[0], "T = 0.25  \u00B0C");
}

// The time-string axis labels round times whose strings stay short: a year in quarters of
// months, a day in hours, never a day count beyond a month.
TEST(RecordChart, TimeAxisTicksAreRoundShortTimes) {
    struct Case {
        double first, last;
        int most;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {0, 3.1536e7, 5, {"0s", "3q", "6q", "9q", "1y"}},
        {0, 3.1536e7, 7, {"0s", "2q", "4q", "6q", "8q", "10q", "1y"}},
        {0, 86400, 5, {"0s", "6h", "12h", "18h", "1d"}},
        {100, 700, 3, {"5m", "10m"}},
        {0, 6e6, 4, {"0s", "1q", "2q"}},
        {0, 3e9, 4, {"0s", "50y"}},
    };
    // Each tick is turned into a label through SecondsToTimeStr. For 100 to 700 s in at most 3
    // ticks, only the round times 5m and 10m fall inside the range.
    for (const Case& c : cases) {
        std::vector<std::string> labels;
        for (double t : TimeAxisTicks(c.first, c.last, c.most)) labels.push_back(SecondsToTimeStr(t));
        EXPECT_EQ(labels, c.labels) << c.first << ".." << c.last << " in " << c.most;
    }
}

// Times so large that a step of a second no longer changes them (a record of one point at 1e17 s,
// or of equal huge times): the labels are few, in order, and their search ends.
TEST(RecordChart, TimeAxisTicksOfHugeTimesEnd) {
    // For -1e308 to 1e308, last − first overflows to infinity. The ticks must still be at most 7
    // and strictly increasing.
    const std::pair<double, double> spans[] = {{1e17, 1e17}, {1e17, 1e17 + 1}, {1e17, 1e17 + 64},
                                               {1e300, 1e300}, {-1e308, 1e308}, {0, 1e308}};
    for (const auto& [first, last] : spans) {
        const std::vector<double> ticks = TimeAxisTicks(first, last, 7);
        EXPECT_LE(ticks.size(), 7u) << first << ".." << last;
        for (std::size_t n = 1; n < ticks.size(); ++n) EXPECT_LT(ticks[n - 1], ticks[n]) << first << ".." << last;
    }
}
