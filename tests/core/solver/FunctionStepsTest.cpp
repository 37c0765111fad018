/*
 * Checks FunctionSteps, which reads time/value pairs from a list of text lines. ValidateSteps
 * walks the whole list and reports through Status, MarkedLine and StepCount where the first error
 * is. RestartStepReading and ReadNextStep walk the same lines for a run. The run's position lives
 * in the StepReadingState passed in by reference, which validation leaves untouched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/solver/FunctionSteps.h"

using namespace fento;

namespace {

// stepCount is the number of steps parsed up to the first error. A line whose tokens fail to parse
// is not counted; a step whose time check fails is.
struct ValidationCase {
    const char* name;
    std::vector<std::string> lines;
    bool valid;
    const char* status;
    int markedLine;  // 0: none
    int stepCount;
};

}  // namespace

TEST(ValidateSteps, AcceptsGoodListsAndReportsTheFirstError) {
    // Lines starting with % or ;, even after blanks, and empty lines are skipped. Units are
    // case-sensitive, so "2H" fails. 1000000 and 1000000.01 are the same float, so their times are
    // not increasing.
    const ValidationCase cases[] = {
        {"comments and blanks only", {"% list", "", "   ", "  ; note"}, false,
         " Error: At least one step must be given", 0, 0},
        {"valid list", {"% header", "0 10", "", "1h\t20", "  2h   30 trailing words"}, true,
         " Validation OK. Number of steps=3", 0, 3},
        {"equal times", {"0 1", "0 2"}, false,
         " Error: Time should be greater than previous step time", 2, 2},
        {"time too close", {"0 1", "5e-6 2"}, false,
         " Error: Time should be greater than previous step time", 2, 2},
        {"equal as singles", {"1000000 1", "1000000.01 2"}, false,
         " Error: Time should be greater than previous step time", 2, 2},
        {"only the first error shows", {"0 1", "0 2", "0 3"}, false,
         " Error: Time should be greater than previous step time", 2, 3},
        {"value too large", {"0 2e15"}, false,
         " Error: Time should be greater than previous step time", 1, 1},
        {"value too small", {"0 -2e15"}, false, " Error: Time should be positive", 1, 1},
        {"no time string", {"0 1", "x 5", "3 4"}, false, " Error: time and value expected", 2, 1},
        {"upper-case unit", {"2H 5"}, false, " Error: time and value expected", 1, 0},
        {"time without value", {"1d"}, false, " Error: time and value expected", 1, 0},
        {"comment after blanks", {"  ; word", "1d 5"}, true, " Validation OK. Number of steps=1", 0, 1},
    };
    // Each case gets its own progress state and diagnostics, so no case sees what an earlier one
    // read.
    for (const ValidationCase& c : cases) {
        StepReadingState progress;
        FunctionSteps steps(c.lines, progress);
        platform::RecordingDiagnostics diagnostics;
        EXPECT_EQ(steps.ValidateSteps(diagnostics), c.valid) << c.name;
        EXPECT_EQ(steps.Status(), c.status) << c.name;
        EXPECT_EQ(steps.MarkedLine(), c.markedLine) << c.name;
        EXPECT_EQ(steps.StepCount(), c.stepCount) << c.name;
    }
}

TEST(ValidateSteps, RemembersFirstAndLastStepLines) {
    const std::vector<std::string> lines = {"; climate", "0 1", "", "1h 2", "% end"};
    StepReadingState progress;
    FunctionSteps steps(lines, progress);
    platform::RecordingDiagnostics diagnostics;
    ASSERT_TRUE(steps.ValidateSteps(diagnostics));
    EXPECT_EQ(steps.FirstStepLine(), 2);
    EXPECT_EQ(steps.LastStepLine(), 4);
}

TEST(ReadStepToken, ReadsBlankOrTabSeparatedTokens) {
    struct Case {
        const char* text;
        bool ok;
        float time, value;
    } const cases[] = {
        {"0 10", true, 0, 10},
        {"0\t10", true, 0, 10},
        {"  1d 5 further words", true, 86400, 5},
        {"5d13h\t-2.5", true, 478800, -2.5f},
        {"1h 1,5", false, 0, 0},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        float time = -1, value = -1;
        // Each call consumes one token from the front of text. The time token accepts unit
        // suffixes: 5d13h = 5 · 86400 + 13 · 3600 = 478800 s. A comma decimal such as "1,5" is
        // rejected.
        const bool ok = ReadStepToken(time, text, true) && ReadStepToken(value, text, false);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(time, c.time) << c.text;
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// Validating between two reads must not move the run's position: the second ReadNextStep still
// returns the 1h step.
TEST(ReadNextStep, RunCursorIsNotMovedByValidation) {
    const std::vector<std::string> lines = {"% steps", "0 1", "1h 2", "2h 3"};
    StepReadingState progress;
    FunctionSteps steps(lines, progress);
    platform::RecordingDiagnostics diagnostics;
    ASSERT_TRUE(steps.ValidateSteps(diagnostics));
    steps.RestartStepReading();
    EXPECT_EQ(steps.Status(), " Value is zero at t=0");
    float time = 0, value = 0;
    ASSERT_TRUE(steps.ReadNextStep(time, value));
    EXPECT_EQ(value, 1);
    ASSERT_TRUE(steps.ValidateSteps(diagnostics));
    ASSERT_TRUE(steps.ReadNextStep(time, value));
    EXPECT_EQ(time, 3600);
    EXPECT_EQ(value, 2);
}

TEST(ReadNextStep, ShowsTheStepInForceAndFailsPastTheEnd) {
    const std::vector<std::string> lines = {"0 1", "1h 2", "2h 3"};
    StepReadingState progress;
    FunctionSteps steps(lines, progress);
    steps.RestartStepReading();
    float time = 0, value = 0;
    ASSERT_TRUE(steps.ReadNextStep(time, value));
    ASSERT_TRUE(steps.ReadNextStep(time, value));
    // Writing progress directly mimics a run that has reached step 2 at 3600 s with value 2. The
    // status line and marked line then describe that step. After "2h 3" is read, the next read
    // fails past the end of the list.
    progress.StepIndex = 2;
    progress.CurrentStepTime = 3600;
    progress.CurrentStepValue = 2;
    ASSERT_TRUE(steps.ReadNextStep(time, value));
    EXPECT_EQ(steps.MarkedLine(), 2);
    EXPECT_EQ(steps.Status(), " Current step=2, time=1h, value=2");
    EXPECT_EQ(steps.FunctionValueText(), "2");
    EXPECT_FALSE(steps.ReadNextStep(time, value));
    EXPECT_EQ(steps.Status(), " Error: time and value expected");
}
