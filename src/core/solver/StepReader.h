#pragma once
// The function-step list as a transient run reads it: validated once at the start of the run,
// then read step by step. The step list itself (the ".fun" lines and their window) implements it.

#include <string>

#include "platform/Diagnostics.h"

namespace fento {

class StepReader {
public:
    virtual ~StepReader() = default;
    // Checks every step line; reports the first error through diagnostics; sets the count of
    // valid step lines. True when the list is valid.
    virtual bool ValidateSteps(platform::Diagnostics& diagnostics) = 0;
    // Puts the run's reading cursor back to the first step line.
    virtual void RestartStepReading() = 0;
    // Reads the next step line into time (s) and value; false on a read error.
    virtual bool ReadNextStep(float& time, float& value) = 0;
    // Number of valid step lines found by the last validation.
    virtual int StepCount() const = 0;
    // The first error of the last validation and its line, as "Time should be positive (line
    // 4)"; empty when there was none or the reader does not say.
    virtual std::string ErrorText() const { return {}; }
};

}  // namespace fento
