/*
 * Tests how the transient run turns the problem's time function into a value at the current time:
 * the sine's formula, the check that refuses a sine without a positive period, and step lists read
 * through FunctionSteps. StepRun prepares a three-step list the way a run does and then sets the
 * run's time before each evaluation, so the cases trace how the reading state moves from step to
 * step and what the step reader reports.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/solver/FunctionSteps.h"
#include "core/State.h"
#include "core/solver/TimeFunction.h"

using namespace fento;

// The cases fit f1 + f2·sin(2π(t − t0)/tp): a quarter period (21600 of 86400 s) gives 10 + 5 = 15,
// three quarters give 5, and a zero period returns f1 unchanged.
TEST(SineFunctionValue, FollowsTheSineAndNeverDividesByAZeroPeriod) {
    struct Case {
        float f1, f2;
        double t0, tp, t;
        float value;
    } const cases[] = {
        {10, 5, 0, 86400, 0, 10},          {10, 5, 0, 86400, 21600, 15},
        {10, 5, 21600, 86400, 21600, 10},  {10, 5, 0, 86400, 64800, 5},
        {-3, 2, 0, 0, 1000, -3},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SineFunctionValue(c.f1, c.f2, c.t0, c.tp, c.t), c.value, 1e-5) << c.t;
}

// The check rejects a sine with a zero period, accepts one with 86400 s, and accepts a step-list
// function without looking at its period.
TEST(TimeFunctionError, RefusesASineWithoutAPositivePeriod) {
    TTimeFunction sine;
    sine.FunctionType = 1;
    sine.Tp = 0;
    EXPECT_EQ(TimeFunctionError(sine), "tp must be greater than zero");
    sine.Tp = 86400;
    EXPECT_FALSE(TimeFunctionError(sine));
    TTimeFunction steps;
    steps.FunctionType = 2;
    EXPECT_FALSE(TimeFunctionError(steps));
}

namespace {

// A run over the step list 100 s → 10, 200 s → 20, 300 s → 30, prepared as a transient run
// prepares it: list validated, first step read and copied, next step read.
struct StepRun {
    State state;
    std::vector<std::string> lines{"% steps", "100 10", "200 20", "300 30"};
    // Declared after lines and state because member initialisation follows declaration order, and
    // steps reads both.
    FunctionSteps steps{lines, state.Run.Steps};
    platform::RecordingDiagnostics diagnostics;

    explicit StepRun(int functionType) {
        state.Problem.TimeFunction.FunctionType = static_cast<std::int16_t>(functionType);
        StepReadingState& s = state.Run.Steps;
        // The order is required: count the steps, rewind, read the first step as both first and
        // current, then read ahead to the next step.
        EXPECT_TRUE(steps.ValidateSteps(diagnostics));
        s.StepCount = steps.StepCount();
        s.StepIndex = 1;
        steps.RestartStepReading();
        EXPECT_TRUE(steps.ReadNextStep(s.FirstStepTime, s.FirstStepValue));
        s.CurrentStepTime = s.FirstStepTime;
        s.CurrentStepValue = s.FirstStepValue;
        EXPECT_TRUE(steps.ReadNextStep(s.NextStepTime, s.NextStepValue));
    }

    // Each call sets the run's time and evaluates, so the cases in a test go forward through the
    // list.
    float At(double t) {
        state.Run.CurrentTime = t;
        EvaluateTimeFunction(state, steps);
        return state.Problem.TimeFunction.Value;
    }
};

}  // namespace

// Before 100 s no step is in force and the value is 0; each value then holds until the next step's
// time.
TEST(EvaluateTimeFunction, StepWiseConstantHoldsEachStepUntilTheNext) {
    StepRun run(2);
    const std::pair<double, float> cases[] = {
        {0, 0}, {50, 0}, {100, 10}, {199, 10}, {200, 20}, {299.5, 20}, {300, 30}, {1e6, 30}};
    for (auto [t, value] : cases) EXPECT_EQ(run.At(t), value) << t;
}

// Before the first step the value ramps from 0 to 10 (50 s gives 5); between steps it
// interpolates, so 275 s gives 20 + 0.75·10 = 27.5.
TEST(EvaluateTimeFunction, StepWiseLinearRampsThenInterpolates) {
    StepRun run(3);
    const std::pair<double, float> cases[] = {
        {0, 0}, {50, 5}, {100, 10}, {150, 15}, {275, 27.5f}, {300, 30}, {5000, 30}};
    for (auto [t, value] : cases) EXPECT_FLOAT_EQ(run.At(t), value) << t;
}

TEST(EvaluateTimeFunction, PassesSeveralStepsInOneEvaluationAndReportsEndsOnce) {
    StepRun run(3);
    EXPECT_FLOAT_EQ(run.At(250), 25);
    EXPECT_EQ(run.state.Run.Steps.StepIndex, 2);
    EXPECT_EQ(run.steps.Status(), " Current step=2, time=3m20s, value=20");
    EXPECT_FLOAT_EQ(run.At(400), 30);
    EXPECT_EQ(run.steps.Status(), " Last step=3, time=5m, value=30");
    EXPECT_EQ(run.steps.MarkedLine(), 4);
    EXPECT_EQ(run.state.Run.Steps.StepsEnded, 1);
}

TEST(EvaluateTimeFunction, ReportsTheFirstStepWhenItComesIntoForce) {
    StepRun run(2);
    run.At(50);
    EXPECT_EQ(run.state.Run.Steps.StepsStarted, 0);
    run.At(120);
    EXPECT_EQ(run.state.Run.Steps.StepsStarted, 1);
    EXPECT_EQ(run.steps.Status(), " First step=1, time=1m40s, value=10");
    EXPECT_EQ(run.steps.MarkedLine(), 2);
    EXPECT_EQ(run.steps.FunctionValueText(), "10");
}

// With one step at 1 h, the ramp goes from 0 to 7, so 1800 s gives 3.5.
TEST(EvaluateTimeFunction, SingleStepListStaysAtItsValue) {
    State state;
    const std::vector<std::string> lines{"1h 7"};
    FunctionSteps steps(lines, state.Run.Steps);
    StepReadingState& s = state.Run.Steps;
    platform::RecordingDiagnostics diagnostics;
    ASSERT_TRUE(steps.ValidateSteps(diagnostics));
    s.StepCount = 1;
    s.StepIndex = 1;
    steps.RestartStepReading();
    ASSERT_TRUE(steps.ReadNextStep(s.FirstStepTime, s.FirstStepValue));
    s.CurrentStepTime = s.FirstStepTime;
    s.CurrentStepValue = s.FirstStepValue;
    state.Problem.TimeFunction.FunctionType = 3;
    state.Run.CurrentTime = 1800;
    EvaluateTimeFunction(state, steps);
    EXPECT_FLOAT_EQ(state.Problem.TimeFunction.Value, 3.5f);
    state.Run.CurrentTime = 7200;
    EvaluateTimeFunction(state, steps);
    EXPECT_EQ(state.Problem.TimeFunction.Value, 7);
    EXPECT_EQ(steps.Status(), " Last step=1, time=1h, value=7");
}
