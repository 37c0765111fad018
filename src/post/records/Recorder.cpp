/*
 * Writes the record's header and data lines from the run state through the append calls of
 * RecordText, and parses a column's surface list. AddRecordHeader ends the current last line and
 * writes labels on the same tab stops that AddRecordLine fills. Each data line ends with a line
 * break, which leaves an empty last line for the next one.
 */
#include "post/records/Recorder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "core/Helpers.h"
#include "core/NumberText.h"
#include "core/results/SetFlows.h"
#include "post/probes/DisplayEvaluation.h"

namespace fento {

namespace {

std::string UpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The time with ten significant digits.
std::string PreciseNumber(double seconds) {
    char buffer[64];
    // Uses to_chars in general format with precision 10. If that fails, the short form is used
    // instead.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::general, 10);
    return end.ec == std::errc() ? std::string(buffer, end.ptr) : FormatValue(seconds, true);
}

}  // namespace

std::string RecordHeaderLabel(int kind) {
    switch (kind) {
        case RecordKindFlowAll:
        case RecordKindFlowList: return "Q [W]";
        case RecordKindTempPoint: return "T [\u00BAC]";
        case RecordKindFluxPoint: return "q [W/m\u00B2]";
        default: return {};
    }
}

std::string RecordTimeField(double seconds, bool timeString) {
    if (timeString && seconds >= 1000) return SecondsToTimeStr(seconds);
    // FormatValue keeps 5 significant digits, but only 3 from 1e5 s on (written with an
    // exponent): there the lines of a long run would all get the same few times, and the record
    // could be neither charted nor validated. Those times keep the digits that tell them apart.
    const std::string shortForm = FormatValue(seconds, true);
    // Example: without the time string, 123456 s has an exponent in its short form and is written
    // as "123456". Times below 1 s keep the short form.
    if (std::fabs(seconds) >= 1 && shortForm.find('E') != std::string::npos) return PreciseNumber(seconds);
    return shortForm;
}

void Recorder::AddRecordHeader(const State& state) {
    if (!Enabled) return;
    text_.LineBreak();
    if (text_.LineCount() < 3) {
        const std::string file = std::filesystem::path(state.Files.CurrentFileName).filename().string();
        text_.Insert("% " + state.Shell.ProgramTag + " " + ProgramVersion + ", input file:" + UpperAscii(file));
    }
    text_.LineBreak();
    text_.Insert(state.Solver.AnalysisIsSteady ? "% Iter" : "% Time");
    // The two tabs put the first label at column 16.
    text_.Tab();
    text_.Tab();
    const ProblemTables& problem = state.Problem;
    for (int c = 1; c <= std::clamp(problem.RecordColumnCount, 0, MaxRecordColumns); ++c) {
        text_.Insert(RecordHeaderLabel(problem.RecordColumns[c].Kind));
        text_.Tab();
    }
    text_.LineBreak();
}

RecordLineResult Recorder::AddRecordLine(State& state) {
    RecordLineResult result;
    if (!Enabled) return result;
    const bool steady = state.Solver.AnalysisIsSteady;
    std::string first;
    if (steady) {
        first = std::to_string(state.Run.IterationCount);
        result.X = state.Run.IterationCount;
    } else {
        first = RecordTimeField(state.Run.CurrentTime, TimeString);
        result.X = state.Run.CurrentTime;
    }

    DisplayEvaluationScope scope(state);
    CalcDisplaySetFlows(state, false);
    text_.Insert(first);
    // A first field of 8 or more characters gets no tab here. The tab before each value still puts
    // the first value on column 16, as in the header, for first fields of up to 15 characters.
    if (first.size() < static_cast<std::size_t>(RecordTabSize)) text_.Tab();
    const ProblemTables& problem = state.Problem;
    double value = 0;
    for (int c = 1; c <= std::clamp(problem.RecordColumnCount, 0, MaxRecordColumns); ++c) {
        const TRecordColumn& column = problem.RecordColumns[c];
        switch (column.Kind) {
            case RecordKindFlowAll: value = state.Run.NetSetFlow; break;
            case RecordKindFlowList: {
                float q = 0;
                CalcRecordFlow(state, c, q);
                value = q;
                break;
            }
            case RecordKindTempPoint:
            case RecordKindFluxPoint: {
                // A point outside the body gives 0, and only the first such column is remembered.
                const PointReading point = ReadPointForDisplay(state, column.PointX, column.PointY, column.PointZ);
                if (!point.Found) {
                    value = 0;
                    if (result.FirstOutsideColumn == 0) result.FirstOutsideColumn = c;
                } else if (column.Kind == RecordKindTempPoint) {
                    value = point.T;
                } else {
                    value = std::sqrt(static_cast<double>(point.Qx) * point.Qx +
                                      static_cast<double>(point.Qy) * point.Qy +
                                      static_cast<double>(point.Qz) * point.Qz);
                }
                break;
            }
            default: break;  // an unknown kind repeats the previous column's value
        }
        text_.Tab();
        text_.Insert(FormatValue(value, true));
        // ChartValue stays empty when ChartColumn lies outside 1 to the clamped count.
        if (c == problem.ChartColumn) result.ChartValue = value;
    }
    text_.LineBreak();
    return result;
}

int ParseColumnSurfaceList(ProblemTables& problem, int n) {
    if (n < 1 || n > MaxRecordColumns) return 0;
    TRecordColumn& column = problem.RecordColumns[n];
    // Only the first MaxRecordSurfaces numbers of the list are looked at.
    IndexedArray<int, 1, MaxRecordSurfaces> items{};
    int count = 0;
    std::string text = column.SurfaceText;
    const bool parsed = ParseIntegerList(text, items, count);
    int kept = 0;
    if (parsed)
        for (int m = 1; m <= std::min(count, MaxRecordSurfaces); ++m) {
            const int surface = items[m];
            // Keeps numbers within 1..min(BCSurfaceCount, MaxBCSurfaces) and drops repeats by
            // searching those already kept, in text order. Example: with 5 surfaces, a list giving
            // 3, 1, 3, 9 keeps 3 and 1, a count of 2.
            if (surface < 1 || surface > std::min(problem.BCSurfaceCount, MaxBCSurfaces)) continue;
            bool known = false;
            for (int s = 1; s <= kept && !known; ++s) known = column.Surfaces[s] == surface;
            if (!known) column.Surfaces[++kept] = surface;
        }
    column.SurfaceCount = kept;
    return kept;
}

}  // namespace fento
