#pragma once
// The ranges of the settings that project and options files carry, as the dialogs that edit
// them allow, and the check that a file's value goes through where it is read: a value outside
// its range is named to the person and the setting takes its default.

#include <string>
#include <string_view>

#include "platform/Diagnostics.h"

namespace fento {

// Times a file may hold, s: far beyond any run (about 32 million years), so that a run from one
// to the other ends.
inline constexpr double MaxFileTime = 1e15;

// The stop time of a transient run, s: as the transient options allow, up to MaxFileTime.
inline constexpr double MinStopTime = 0.0001;

// The steady-state stop criteria, fractions: as the options dialog takes them (in per cent, to
// four decimals), from 0.0001 % to 100 %. A criterion of 0 is never met, so a run with it would
// not end.
inline constexpr double MinStopCriterion = 1e-6, MaxStopCriterion = 1;
// The relaxation coefficient of the steady-state sweep, as the solve window allows.
inline constexpr double MinRelaxationCoeff = 1, MaxRelaxationCoeff = 2;

// The iteration limit of a steady run, as the steady-state options allow: 0 or less would end a
// run before its first iteration, and a limit beyond them would let a run go on for ever.
inline constexpr int MinIterationLimit = 1, MaxIterationLimit = 100000000;

// The iteration count a temperature-field file may hold: a run counts on from it, and the
// counter (int) must keep room for far more iterations than any run makes.
inline constexpr double MaxFileIterationCount = 1e9;

// Display refresh of the solve window and the recorder.
inline constexpr int MinScreenUpdateIterations = 1, MaxScreenUpdateIterations = 10000;
inline constexpr int MinScreenUpdateCpuSeconds = 1, MaxScreenUpdateCpuSeconds = 100;
inline constexpr int MaxScreenUpdateMode = 2;  // 0 iterations, 1 CPU seconds, 2 simulated time

// The curve along a line: line number (0 manual coordinates) and number of intervals.
inline constexpr int MaxTempLineNumber = 99;
inline constexpr int MinTempLinePoints = 10, MaxTempLinePoints = 500;

// True for a time that a run can start from or end at: finite, |t| <= MaxFileTime.
bool IsUsableTime(double seconds);

// Keeps value when it lies within low..high; otherwise tells the person, naming what the
// value is and where it came from (source, e.g. the file), and sets value to fallback. False
// when the value was replaced.
bool KeepInRange(int& value, int low, int high, int fallback, std::string_view what,
                 std::string_view source, platform::Diagnostics& diagnostics);
bool KeepInRange(double& value, double low, double high, double fallback, std::string_view what,
                 std::string_view source, platform::Diagnostics& diagnostics);

// The same for a setting held as a single.
bool KeepInRange(float& value, double low, double high, float fallback, std::string_view what,
                 std::string_view source, platform::Diagnostics& diagnostics);

// Tells the person that a file's value (written, as it stands in the file) is no number the
// setting takes, naming what it is, where it came from, the range and the default, fallback,
// that the setting takes instead.
void TellNoNumber(std::string_view what, std::string_view source, std::string_view written, int low,
                  int high, int fallback, platform::Diagnostics& diagnostics);
void TellNoNumber(std::string_view what, std::string_view source, std::string_view written,
                  double low, double high, double fallback, platform::Diagnostics& diagnostics);

// The interval of the solve window's CPU-time refresh timer, ms, for a setting in seconds: the
// setting is first held within its range, so that the product cannot overflow.
int UpdateTimerMilliseconds(int cpuSeconds);

}  // namespace fento
