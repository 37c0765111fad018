#pragma once
// The run clock: when a run started and stopped, how long it took and how many cell
// iterations per second it made. The time source is injectable, so that tests and batch
// comparisons see fixed texts and durations.

#include <cstdint>
#include <memory>
#include <string>

namespace fento {

// Where the run clock reads the time.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    // A monotonic time in seconds (no jumps at midnight or at daylight-saving changes).
    virtual double MonotonicSeconds() const = 0;
    // CPU time used by this process, in seconds.
    virtual double CpuSeconds() const = 0;
    // The present local date ("2024-03-01") and time of day ("14:05:09").
    virtual std::string DateText() const = 0;
    virtual std::string TimeText() const = 0;
};

// The computer's own clocks.
class SystemClock final : public ClockSource {
public:
    double MonotonicSeconds() const override;
    double CpuSeconds() const override;
    std::string DateText() const override;
    std::string TimeText() const override;
};

// State of the run clock, held in the program state.
struct RunClock {
    std::shared_ptr<const ClockSource> Source = std::make_shared<SystemClock>();

    // The moment of the last StartCalcClock, then of the last StopCalcClock.
    std::string RunClockDate, RunClockTime;
    double ElapsedSeconds = 0;                 // s, duration of the last run
    std::int64_t CellIterationsPerSecond = 0;  // of the last run

    // The run in progress.
    bool Started = false;       // StartCalcClock ran and StopCalcClock has not yet
    double StartSeconds = 0;    // monotonic time of the start, s
};

}  // namespace fento
