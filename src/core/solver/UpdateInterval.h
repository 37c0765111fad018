#pragma once
// The update interval of the solve window's display and of the record: the check of the
// simulated-time interval text and what closing the interval window does to a running
// calculation. The update mode is State::Solver.ScreenUpdateMode (0 every n iterations, 1 every
// n CPU seconds, 2 every interval of simulated time).

#include <string>

#include "core/solver/SolveWindowLink.h"
#include "core/State.h"
#include "platform/Diagnostics.h"

namespace fento {

inline constexpr const char* InvalidTimeStringText =
    "Not a valid time string. Example: '1y2q3d4h5m6s'";
inline constexpr const char* TimeNotPositiveText = "Time must be greater than zero";
inline constexpr const char* TransientOnlyModeText =
    "This item is only valid for transient simulations.";

// The simulated-time interval as typed: empty when it is a valid time string of more than 0 s,
// else the message that says why not.
std::string CheckSimIntervalText(const std::string& text);

// What the interval window holds when it closes.
struct UpdateIntervalEntry {
    int Iterations = 10;      // refresh every n iterations (mode 0)
    int CpuSeconds = 5;       // refresh every n CPU seconds (mode 1)
    double SimInterval = 0;   // s, refresh every simulated interval (mode 2); > 0
};

// Stores the entry and, while a calculation runs, brings the run in line with the mode: in mode
// 2 the next refresh time becomes the first multiple of the interval after the present time and
// the time step is fitted to an interval shorter than it; leaving mode 2 in a transient run puts
// the stable time step back. Mode 1 starts the solve window's refresh timer, modes 0 and 2 stop
// it. A non-positive SimInterval is not stored.
void ApplyUpdateInterval(State& state, const UpdateIntervalEntry& entry, SolveWindowLink& solve,
                         platform::Diagnostics& diagnostics);

// The first multiple of interval (s, > 0) after currentTime (s).
double NextMultipleAfter(double currentTime, double interval);

// Whether the window may switch to mode: mode 2 is refused while a steady-state calculation runs.
bool UpdateModeAllowed(const State& state, int mode);

}  // namespace fento
