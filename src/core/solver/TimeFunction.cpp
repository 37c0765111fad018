/*
 * Computes the problem's single time function at the run's current time and writes it to
 * TimeFunction.Value. Type 1 is a direct sine. Types 2 and 3 walk a step list through the run's
 * StepReadingState, which persists between calls and is advanced as time passes. The FunctionSteps
 * reader reads each further line and reports the first and last step once per run.
 */
#include "core/solver/TimeFunction.h"

#include <cmath>
#include <numbers>

#include "core/solver/FunctionSteps.h"
#include "core/State.h"

namespace fento {

float SineFunctionValue(float f1, float f2, double t0, double tp, double t) {
    if (tp == 0) return f1;
    return ToSingle(f1 + f2 * std::sin(2 * std::numbers::pi * (t - t0) / tp));
}

std::optional<std::string> TimeFunctionError(const TTimeFunction& function) {
    // Written as a negation so that a NaN period is refused too.
    if (function.FunctionType == 1 && !(function.Tp > 0)) return "tp must be greater than zero";
    return std::nullopt;
}

namespace {

// Brings every step whose time has come into force and reads the line after it.
void AdvanceSteps(StepReadingState& steps, FunctionSteps& reader, double t) {
    if (!steps.StepsStarted) {
        reader.ReportFirstStep();
        steps.StepsStarted = 1;
    }
    // Several steps can come into force in one call when time jumps past them. The next line is
    // read only while steps remain.
    while (steps.StepIndex < steps.StepCount && t >= steps.NextStepTime) {
        steps.CurrentStepValue = steps.NextStepValue;
        steps.CurrentStepTime = steps.NextStepTime;
        ++steps.StepIndex;
        if (steps.StepIndex < steps.StepCount) reader.ReadNextStep(steps.NextStepTime, steps.NextStepValue);
    }
}

void ReportEnd(StepReadingState& steps, FunctionSteps& reader) {
    // The StepsEnded flag keeps this report to a single call, made once the last step is in force.
    if (steps.StepIndex == steps.StepCount && !steps.StepsEnded) {
        reader.ReportLastStep();
        steps.StepsEnded = 1;
    }
}

}  // namespace

void EvaluateTimeFunction(State& state, FunctionSteps& reader) {
    TTimeFunction& function = state.Problem.TimeFunction;
    StepReadingState& steps = state.Run.Steps;
    const double t = state.Run.CurrentTime;
    switch (function.FunctionType) {
    case 1:
        function.Value = SineFunctionValue(function.F1, function.F2, function.T0, function.Tp, t);
        return;
    case 2:
        // Before the first step the value is 0.
        if (t < steps.FirstStepTime) {
            function.Value = 0;
            return;
        }
        AdvanceSteps(steps, reader, t);
        function.Value = steps.CurrentStepValue;
        ReportEnd(steps, reader);
        return;
    case 3:
        // For example, a first step of 10 at 4 s gives 2.5 at t = 1.
        if (t < steps.FirstStepTime) {
            // A ramp from 0 at t = 0 to the first value.
            function.Value = steps.FirstStepTime > 0
                                 ? ToSingle(t / steps.FirstStepTime * steps.CurrentStepValue)
                                 : 0.0f;
            return;
        }
        AdvanceSteps(steps, reader, t);
        // Validated lists have strictly rising times; the guard keeps a pair of equal times
        // from being divided by.
        if (steps.StepIndex < steps.StepCount && steps.NextStepTime > steps.CurrentStepTime) {
            // For example, steps (2 s, 10) and (4 s, 20) give 15 at t = 3.
            function.Value = ToSingle(steps.CurrentStepValue +
                                      (steps.NextStepValue - steps.CurrentStepValue) *
                                          (t - steps.CurrentStepTime) /
                                          (steps.NextStepTime - steps.CurrentStepTime));
        } else {
            // After the last step the value is held.
            function.Value = steps.CurrentStepValue;
        }
        ReportEnd(steps, reader);
        return;
    default:
        // Any other type leaves Value as it was.
        return;
    }
}

}  // namespace fento
