#pragma once
// Reading a record back: validation and the points of the chart. Data lines are the lines that
// are not comment lines; on a data line the first token is the time (a time string or a plain
// number, s; an iteration count reads as a number) and the further tokens are values. Tokens
// are separated by blanks; before each token the rest of the line is trimmed and its first TAB
// becomes a blank.
//
// A reading pass reports its first error only: the message and the line it was found on.

#include <string>
#include <vector>

namespace fento {

struct RecordError {
    std::string Message;  // empty: no error
    int Line = 0;         // 1-based line of the first error, 0 when none
    int Count = 0;        // errors of the pass
};

struct RecordValidation {
    bool Ok = false;
    std::string Status;  // " Validation OK. Number of steps=n" or " Error: " + message
    int Steps = 0;
    RecordError Error;
};

// Validates the time and the first value of every data line: times rise by more than 1e-5 and
// lie below 1e15, values lie within ±1e15.
RecordValidation ValidateRecord(const std::vector<std::string>& lines);

struct RecordPoint {
    double Time = 0;  // s, or the iteration count
    double Value = 0;
};

// The points of value column `column` (1-based) of every data line, the last line included.
// A line without that many values is skipped and reported as "time and value(s) expected".
std::vector<RecordPoint> ReadChartPoints(const std::vector<std::string>& lines, int column,
                                         RecordError& error);

}  // namespace fento
