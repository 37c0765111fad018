/*
 * Checks and reads a function-step list kept as editor lines, and pushes what it shows to an
 * optional listener. ValidateSteps reads every line with a fresh local Cursor. For each data line
 * it parses a time token and then a value token, requires strictly rising times and bounded
 * values, counts the steps and records the first and last step lines. A run uses the separate run_
 * cursor instead: RestartStepReading rewinds it, and each ReadNextStep call parses the next data
 * line. Status, marked line and function value text are stored first and then sent to the
 * listener.
 */
#include "core/solver/FunctionSteps.h"

#include <cmath>
#include <limits>

#include "core/Helpers.h"
#include "core/NumberText.h"

namespace fento {

namespace {

// The first count characters (UTF-8 code points) of line.
std::string_view FirstCharacters(std::string_view line, int count) {
    std::size_t position = 0;
    // UTF-8 continuation bytes match 10xxxxxx, so they are skipped and the cut never splits a code
    // point; for "éa" with count 1, position goes 0→1→2 and the result is "é".
    for (int taken = 0; position < line.size() && taken < count; ++taken) {
        ++position;
        while (position < line.size() && (static_cast<unsigned char>(line[position]) & 0xC0) == 0x80)
            ++position;
    }
    return line.substr(0, position);
}

// Skipped lines: empty, spaces only, or a comment whose first non-space character is ';' or '%'.
bool IsSkippedLine(std::string_view line) {
    // Only spaces count as blank here, so a line holding just a tab is not skipped.
    const std::size_t first = line.find_first_not_of(' ');
    return first == std::string_view::npos || line[first] == ';' || line[first] == '%';
}

}  // namespace

bool ReadStepToken(float& number, std::string& text, bool timeToken) {
    std::string trimmed(Trim(text));
    // Only the first tab becomes a blank; the leading blank left in rest is trimmed by the next
    // call.
    if (const std::size_t tab = trimmed.find('\t'); tab != std::string::npos) trimmed[tab] = ' ';
    std::string token, rest;
    if (const std::size_t blank = trimmed.find(' '); blank != std::string::npos) {
        token = trimmed.substr(0, blank);
        rest = trimmed.substr(blank);
    } else {
        token = trimmed;
    }
    // The token is removed from text before it is parsed, so it is used up even when parsing
    // fails.
    text = rest;
    double parsed = 0;
    if (timeToken) {
        if (IsValidTimeStr(token) != 1) return false;
        parsed = TimeStrToSeconds(token);
    } else if (!TryParseReal(token, parsed)) {
        return false;
    }
    number = ToSingle(parsed);
    return true;
}

FunctionSteps::FunctionSteps(const std::vector<std::string>& lines, const StepReadingState& progress)
    : lines_(lines), progress_(progress) {}

std::string FunctionSteps::ReadNextDataLine(Cursor& cursor) const {
    const int lineCount = static_cast<int>(lines_.size());
    // NextLine is 1-based; after a line is returned, NextLine - 1 is that line's number, which the
    // error and step reports rely on.
    while (cursor.NextLine <= lineCount) {
        std::string_view line = FirstCharacters(lines_[cursor.NextLine - 1], MaxStepLineLength);
        ++cursor.NextLine;
        if (!IsSkippedLine(line)) return std::string(line);
    }
    // An empty result means no data line remained; ReadStepToken then fails on it.
    return {};
}

void FunctionSteps::ReportStepError(Cursor& cursor, std::string_view message) {
    ++cursor.ErrorCount;
    // Only the first error of a pass sets the error text, the status and the caret marker; later
    // errors are just counted.
    if (cursor.ErrorCount != 1) return;
    errorText_ = std::string(message) + " (line " + std::to_string(cursor.NextLine - 1) + ")";
    SetStatus(" Error: " + std::string(message));
    Mark(cursor.NextLine - 1, true);
}

float FunctionSteps::CheckStepRange(Cursor& cursor, double upper, double lower, float value) {
    if (value < lower || value > upper) {
        ReportStepError(cursor, value >= 0 ? "Time should be greater than previous step time"
                                           : "Time should be positive");
        // The out-of-range value is replaced by 1 so the pass goes on and finds later errors.
        return 1.0f;
    }
    return value;
}

bool FunctionSteps::ValidateSteps(platform::Diagnostics& diagnostics) {
    // The list reports through its status line and listener; a failed validation is reported to
    // the person by the caller that needs the list.
    (void)diagnostics;
    bool firstStepLineFound = false;
    SetStatus("");
    errorText_.clear();
    Mark(0, false);
    Cursor cursor;
    stepCount_ = 0;
    // The first time is therefore bounded only by the time limit; with a first time of 0, a second
    // time of 0 fails against the lower limit 0 + 1e-5.
    double previousTime = -StepTimeLimit;
    const int lineCount = static_cast<int>(lines_.size());
    while (cursor.NextLine <= lineCount) {
        std::string line = ReadNextDataLine(cursor);
        if (line.empty() || line[0] == '%' || line[0] == ';') continue;
        float time = 0, value = 0;
        bool parsed = ReadStepToken(time, line, true);
        if (parsed) {
            // The lower limit is formed in double: in single precision it would equal the
            // previous time for times above about 100 s, and equal times would pass.
            time = CheckStepRange(cursor, StepTimeLimit, previousTime + MinStepTimeIncrease, time);
            previousTime = time;
            parsed = ReadStepToken(value, line, false);
            if (parsed) CheckStepRange(cursor, StepTimeLimit, -StepTimeLimit, value);
        }
        if (!parsed) {
            // A token that cannot be read ends validation at once, unlike range errors, which are
            // counted and checked after the loop.
            ReportStepError(cursor, "time and value expected");
            return false;
        }
        if (!firstStepLineFound) {
            firstStepLine_ = cursor.NextLine - 1;
            firstStepLineFound = true;
        }
        lastStepLine_ = cursor.NextLine - 1;
        ++stepCount_;
    }
    // This check comes before the error count, so a list without step lines gets this message even
    // when no line error was counted.
    if (stepCount_ == 0) {
        errorText_ = "At least one step must be given";
        SetStatus(" Error: " + errorText_);
        return false;
    }
    if (cursor.ErrorCount > 0) return false;
    SetStatus(" Validation OK. Number of steps=" + std::to_string(stepCount_));
    return true;
}

void FunctionSteps::RestartStepReading() {
    Mark(0, false);
    SetStatus(" Value is zero at t=0");
    // Validation uses its own cursor, so only this rewinds run_.
    run_ = Cursor{};
}

bool FunctionSteps::ReadNextStep(float& time, float& value) {
    const int lineCount = static_cast<int>(lines_.size());
    // Show the step line that has just come into force (the line read last).
    if (progress_.StepIndex > 1 && run_.NextLine <= lineCount) Mark(run_.NextLine - 1, false);
    std::string line = ReadNextDataLine(run_);
    if (!ReadStepToken(time, line, true) || !ReadStepToken(value, line, false))
        ReportStepError(run_, "time and value expected");
    // After a failed read the error count stays set, so every later call fails until
    // RestartStepReading.
    if (run_.ErrorCount > 0) return false;
    if (progress_.StepIndex > 1) SetStatus(StepText(" Current step="));
    SetFunctionValueText(FormatValue(progress_.CurrentStepValue, true));
    return true;
}

std::string FunctionSteps::StepText(const char* prefix) const {
    return prefix + std::to_string(progress_.StepIndex) +
           ", time=" + SecondsToTimeStr(progress_.CurrentStepTime) +
           ", value=" + FormatValue(progress_.CurrentStepValue, true);
}

void FunctionSteps::ReportFirstStep() {
    Mark(firstStepLine_, false);
    SetStatus(StepText(" First step="));
    SetFunctionValueText(FormatValue(progress_.CurrentStepValue, true));
}

void FunctionSteps::ReportLastStep() {
    Mark(lastStepLine_, false);
    SetStatus(StepText(" Last step="));
    SetFunctionValueText(FormatValue(progress_.CurrentStepValue, true));
}

void FunctionSteps::SetStatus(std::string text) {
    status_ = std::move(text);
    if (listener_) listener_->StepStatusChanged(status_);
}

void FunctionSteps::Mark(int line, bool moveCaret) {
    markedLine_ = line;
    if (listener_) listener_->StepLineMarked(line, moveCaret);
}

void FunctionSteps::SetFunctionValueText(std::string text) {
    functionValueText_ = std::move(text);
    if (listener_) listener_->FunctionValueTextChanged(functionValueText_);
}

}  // namespace fento
