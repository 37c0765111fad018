/*
 * Parses record data lines with a token reader that takes a time first and then values from what
 * is left of the line. Validation and chart reading both run over every line that is not a comment
 * line. Both passes report errors the same way: the first message and its line are kept, and later
 * errors are only counted.
 */
#include "post/records/RecordReading.h"

#include <cmath>
#include <string_view>

#include "core/Helpers.h"
#include "core/NumberText.h"
#include "post/records/RecordText.h"

namespace fento {

namespace {

constexpr const char* TokensExpected = "time and value(s) expected";

// The rest of a data line, read token by token.
class TokenReader {
public:
    explicit TokenReader(std::string_view line) : rest_(line) {}

    // text is copied out of rest_ before remainder_, which rest_ may view, is overwritten. The
    // token ends at the first blank. The remainder keeps that blank and is trimmed on the next
    // call.
    std::string Next() {
        std::string text(Trim(rest_));
        if (const auto tab = text.find('\t'); tab != std::string::npos) text[tab] = ' ';
        const auto blank = text.find(' ');
        if (blank == std::string::npos) {
            remainder_.clear();
        } else {
            remainder_ = text.substr(blank);
            text.resize(blank);
        }
        rest_ = remainder_;
        return text;
    }
    bool Time(double& seconds) {
        const std::string token = Next();
        if (token.empty() || !IsValidTimeStr(token)) return false;
        seconds = TimeStrToSeconds(token);
        return std::isfinite(seconds);
    }
    bool Value(double& value) {
        const std::string token = Next();
        return TryParseReal(token, value) && std::isfinite(value);
    }

private:
    std::string remainder_;
    std::string_view rest_;
};

void Report(RecordError& error, const std::string& message, int line) {
    if (error.Count++ == 0) {
        error.Message = message;
        error.Line = line;
    }
}

// Range check of a time or value; after an error the value becomes 1.
void Check(double& value, double low, double high, RecordError& error, int line) {
    if (value >= low && value <= high) return;
    // The message follows the sign of the value: a negative value reads as not positive, and any
    // other out-of-range value reads as not later than the previous time.
    Report(error, value >= 0 ? "Time should be greater than previous step time" : "Time should be positive",
           line);
    value = 1.0;
}

// Calls f(line text, 1-based line number) for every data line.
template <class F>
void ForEachDataLine(const std::vector<std::string>& lines, F&& f) {
    // Line numbers count comment lines too, so they match the lines of the text. The walk stops
    // when f returns false.
    for (std::size_t n = 0; n < lines.size(); ++n)
        if (!IsRecordCommentLine(lines[n]))
            if (!f(lines[n], static_cast<int>(n + 1))) return;
}

}  // namespace

RecordValidation ValidateRecord(const std::vector<std::string>& lines) {
    RecordValidation result;
    double previous = -1e15;
    bool unreadable = false;
    ForEachDataLine(lines, [&](const std::string& line, int number) {
        TokenReader reader(line);
        double time = 0, value = 0;
        const bool timeRead = reader.Time(time);
        if (timeRead) {
            // The checked time becomes previous. So after times 5 and 3, the 3 is reported and set
            // to 1, and a following 2 then passes.
            Check(time, previous + 1e-5, 1e15, result.Error, number);
            previous = time;
        }
        const bool valueRead = timeRead && reader.Value(value);
        if (valueRead) Check(value, -1e15, 1e15, result.Error, number);
        // The first line without a readable time and value ends the pass, and the steps counted
        // before it stand.
        if (!valueRead) {
            Report(result.Error, TokensExpected, number);
            unreadable = true;
            return false;
        }
        ++result.Steps;
        return true;
    });
    // An unreadable line outranks "no steps", which outranks a range error. The message shown is
    // still the first error of the pass, which may come from an earlier line.
    if (unreadable) {
        result.Status = " Error: " + result.Error.Message;
    } else if (result.Steps == 0) {
        result.Status = " Error: At least one step must be given";
    } else if (result.Error.Count > 0) {
        result.Status = " Error: " + result.Error.Message;
    } else {
        result.Ok = true;
        result.Status = " Validation OK. Number of steps=" + std::to_string(result.Steps);
    }
    return result;
}

std::vector<RecordPoint> ReadChartPoints(const std::vector<std::string>& lines, int column,
                                         RecordError& error) {
    std::vector<RecordPoint> points;
    ForEachDataLine(lines, [&](const std::string& line, int number) {
        TokenReader reader(line);
        RecordPoint point;
        bool read = reader.Time(point.Time);
        // Reads values 1..column in turn and keeps the last one. A column below 1 makes every line
        // a reported error.
        for (int c = 1; read && c <= column; ++c) read = reader.Value(point.Value);
        if (read && column >= 1)
            points.push_back(point);
        else
            Report(error, TokensExpected, number);
        return true;
    });
    return points;
}

}  // namespace fento
