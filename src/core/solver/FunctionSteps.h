#pragma once
// The function-step list: the lines of the steps editor (".fun" text), checked and read step by
// step. A step line holds a time token (a time string such as 90, 1d or 5d13h, in seconds) and a
// value token (a decimal number); lines that are empty, blank or whose first non-blank character
// is ';' or '%' are skipped. Only the first 1002 characters of a line are read.
//
// A FunctionSteps object reads the lines that it is given (it does not own them). Its run cursor
// (RestartStepReading, ReadNextStep) is its own: validating the list never moves it, so a run that
// is continued after a validation reads on where it stopped.

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/ProblemTables.h"
#include "core/solver/StepReader.h"

namespace fento {

inline constexpr int MaxStepLineLength = 1002;     // characters of a line that are read
inline constexpr double StepTimeLimit = 1e15;      // s; also the limit of the values
inline constexpr double MinStepTimeIncrease = 1e-5;  // s between consecutive steps

// What the steps window shows of the list: its status line, the marked line and the function
// value text of the solve window. Every method is empty by default.
class StepListListener {
public:
    virtual ~StepListListener() = default;
    // The status line changed (texts such as " Validation OK. Number of steps=3").
    virtual void StepStatusChanged(std::string_view text) { (void)text; }
    // Line (1-based) is marked; 0 clears the marker. moveCaret: the caret goes to the end of the
    // line (an error line), unless it is there already.
    virtual void StepLineMarked(int line, bool moveCaret) { (void)line, (void)moveCaret; }
    // The function value text of the solve window changed.
    virtual void FunctionValueTextChanged(std::string_view text) { (void)text; }
};

// Reads the next token of text as a time (timeToken) or a value into number (stored as single)
// and leaves the rest in text. The text is trimmed and its first tab read as a blank; the token
// ends at the first blank. False when the token is not a valid time string or number.
bool ReadStepToken(float& number, std::string& text, bool timeToken);

// A double as a single; values beyond the single range become infinite, as a conversion does.
// Inline: the solver's sweeps call it twice per cell.
inline float ToSingle(double value) {
    constexpr double largest = std::numeric_limits<float>::max();
    if (value > largest) return std::numeric_limits<float>::infinity();
    if (value < -largest) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

class FunctionSteps : public StepReader {
public:
    // lines: the editor's lines; progress: the run's step-reading state, read for the reports.
    // Both must outlive this object.
    FunctionSteps(const std::vector<std::string>& lines, const StepReadingState& progress);

    bool ValidateSteps(platform::Diagnostics& diagnostics) override;
    void RestartStepReading() override;
    bool ReadNextStep(float& time, float& value) override;
    int StepCount() const override { return stepCount_; }
    std::string ErrorText() const override { return errorText_; }

    // Marks the first (last) valid step line and shows the step in force in the status line.
    void ReportFirstStep();
    void ReportLastStep();

    void SetListener(StepListListener* listener) { listener_ = listener; }

    // Line numbers (1-based) of the first and last valid step line of the last validation.
    int FirstStepLine() const { return firstStepLine_; }
    int LastStepLine() const { return lastStepLine_; }
    const std::string& Status() const { return status_; }
    int MarkedLine() const { return markedLine_; }  // 0: none
    const std::string& FunctionValueText() const { return functionValueText_; }

private:
    // A reading pass: the next line to read (1-based) and the errors reported in the pass.
    struct Cursor {
        int NextLine = 1;
        int ErrorCount = 0;
    };

    std::string ReadNextDataLine(Cursor& cursor) const;
    void ReportStepError(Cursor& cursor, std::string_view message);
    float CheckStepRange(Cursor& cursor, double upper, double lower, float value);
    void SetStatus(std::string text);
    void Mark(int line, bool moveCaret);
    void SetFunctionValueText(std::string text);
    std::string StepText(const char* prefix) const;

    const std::vector<std::string>& lines_;
    const StepReadingState& progress_;
    StepListListener* listener_ = nullptr;
    Cursor run_;
    int stepCount_ = 0;
    int firstStepLine_ = 0, lastStepLine_ = 0;
    std::string status_ = " Not validated";
    std::string errorText_;  // the first error of the last validation, with its line
    int markedLine_ = 0;
    std::string functionValueText_;
};

}  // namespace fento
