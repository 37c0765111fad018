#pragma once
// The recorder: appends a recording block to the record while a run goes on. At the start of
// a run a header (with a program line when the record is new) and a first line, then one line
// per display update: the iteration count (steady state) or the simulated time (transient),
// then one value per record column of the problem (RecordColumns[1..RecordColumnCount]).
//
// Column values: kind 0 the net set flow (W), kind 1 the flow through the column's surfaces
// (W), kind 2 the temperature (°C) and kind 3 the magnitude of the heat-flux density (W/m²) at
// the column's point; 0 for a point outside the body. The values are evaluated for display and
// change nothing of the run.

#include <optional>
#include <string>

#include "core/State.h"
#include "post/records/RecordText.h"

namespace fento {

// The header label of a column kind; empty for a kind outside 0..3.
std::string RecordHeaderLabel(int kind);

// The first field of a data line: the decimal iteration count (steady), or the time (s) as a
// time string from 1000 s on with timeString, else as a number that reads back as the same
// time closely enough for the record to pass its own validation.
std::string RecordTimeField(double seconds, bool timeString);

// What a data line gave besides its text.
struct RecordLineResult {
    double X = 0;                    // iteration count or time (s)
    std::optional<double> ChartValue;  // the value of ChartColumn, when that column was written
    int FirstOutsideColumn = 0;      // first point column whose point lies outside, 0 when none
};

class Recorder {
public:
    RecordText& Text() { return text_; }
    const RecordText& Text() const { return text_; }

    // "Record enabled"; nothing is recorded while it is off.
    bool Enabled = false;
    // "Record with time string".
    bool TimeString = true;

    // The separating line break, the program line when the text then has fewer than 3 lines,
    // and the column header line.
    void AddRecordHeader(const State& state);
    // One data line; the values are evaluated at the present temperatures for display.
    RecordLineResult AddRecordLine(State& state);

private:
    RecordText text_;
};

// Parses the surface list text of column n into Surfaces and SurfaceCount: the numbers of
// the list within 1..BCSurfaceCount, each once, in text order; none when the text does not
// parse. Returns SurfaceCount.
int ParseColumnSurfaceList(ProblemTables& problem, int n);


}  // namespace fento
