/*
 * Checks setting values read from files against their ranges and words the warnings when a value
 * is replaced or is no number. Each KeepInRange overload keeps an in-range value and returns true.
 * Otherwise it names the value, the range and the fallback as a warning through the diagnostics,
 * stores the fallback and returns false. The float overload compares in single precision first,
 * then hands the value to the double overload for the message.
 */
#include "core/SettingLimits.h"

#include <algorithm>
#include <cmath>

#include "core/Helpers.h"

namespace fento {

namespace {

// Bounds and fallbacks go through FormatValue; the rejected double value itself goes through
// FormatStoredValue instead.
std::string Number(double value) { return FormatValue(value, true); }

// A warning: the run goes on, but not with what the file asked for.
void Tell(std::string_view what, std::string_view source, std::string_view value, std::string_view fault,
          const std::string& low, const std::string& high, const std::string& fallback,
          platform::Diagnostics& diagnostics) {
    // With what "iteration limit", source "the file", value "0", range 1..100000000 and fallback
    // 1, the warning reads: "The iteration limit in the file (0) is outside 1..100000000. 1 is
    // used instead."
    diagnostics.Notify(platform::MessageKind::Warning,
                       "The " + std::string(what) + " in " + std::string(source) + " (" +
                           std::string(value) + ") " + std::string(fault) + " " + low + ".." + high +
                           ". " + fallback + " is used instead.");
}

void TellReplaced(std::string_view what, std::string_view source, const std::string& value,
                  const std::string& low, const std::string& high, const std::string& fallback,
                  platform::Diagnostics& diagnostics) {
    Tell(what, source, value, "is outside", low, high, fallback, diagnostics);
}

}  // namespace

// NaN and ±infinity fail isfinite; a finite value passes when its magnitude is at most 1e15, so
// ±1e15 themselves are usable.
bool IsUsableTime(double seconds) { return std::isfinite(seconds) && std::abs(seconds) <= MaxFileTime; }

bool KeepInRange(int& value, int low, int high, int fallback, std::string_view what,
                 std::string_view source, platform::Diagnostics& diagnostics) {
    // Both bounds are inclusive: with low 1 and high 100, 100 is kept and 101 becomes the
    // fallback.
    if (value >= low && value <= high) return true;
    TellReplaced(what, source, std::to_string(value), std::to_string(low), std::to_string(high),
                 std::to_string(fallback), diagnostics);
    value = fallback;
    return false;
}

bool KeepInRange(double& value, double low, double high, double fallback, std::string_view what,
                 std::string_view source, platform::Diagnostics& diagnostics) {
    if (value >= low && value <= high) return true;  // false for NaN
    // The value as it was written, not as the display rounds it: 1e-7 is no "0".
    TellReplaced(what, source, FormatStoredValue(value), Number(low), Number(high), Number(fallback),
                 diagnostics);
    value = fallback;
    return false;
}

bool KeepInRange(float& value, double low, double high, float fallback, std::string_view what,
                 std::string_view source, platform::Diagnostics& diagnostics) {
    // The bounds as singles, so that a bound written to a file as a single is taken again.
    if (value >= static_cast<float>(low) && value <= static_cast<float>(high)) return true;
    // Widened so that the double overload checks it against the unrounded bounds, writes the
    // warning and shows the value as stored.
    double wide = value;
    if (KeepInRange(wide, low, high, fallback, what, source, diagnostics)) return true;
    // The double overload already set wide to the fallback; the float takes it directly.
    value = fallback;
    return false;
}

// Worded for a text that did not convert at all; the text is shown as it stands in the file, not
// reformatted.
void TellNoNumber(std::string_view what, std::string_view source, std::string_view written, int low,
                  int high, int fallback, platform::Diagnostics& diagnostics) {
    Tell(what, source, written, "is no whole number within", std::to_string(low), std::to_string(high),
         std::to_string(fallback), diagnostics);
}

void TellNoNumber(std::string_view what, std::string_view source, std::string_view written,
                  double low, double high, double fallback, platform::Diagnostics& diagnostics) {
    Tell(what, source, written, "is no number within", Number(low), Number(high), Number(fallback),
         diagnostics);
}

int UpdateTimerMilliseconds(int cpuSeconds) {
    // The setting is clamped to 1..100 s before the multiplication, so the result lies in
    // 1000..100000 ms: 0 gives 1000 and 500 gives 100000.
    return std::clamp(cpuSeconds, MinScreenUpdateCpuSeconds, MaxScreenUpdateCpuSeconds) * 1000;
}

}  // namespace fento
