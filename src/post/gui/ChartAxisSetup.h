#pragma once
// The axis set-up of the two chart windows (record chart, curve along a line). Qt Charts builds
// one label item per tick, at once when the range of an axis changes: a dynamic-tick axis whose
// interval is far below its range (an interval of 1 over ten days in seconds) asks for hundreds
// of thousands of them and freezes the program. Every set-up therefore puts the tick mode and
// interval in order before the range, and never asks for more than MaxAxisTicks ticks, whatever
// set-up the axis had before.

#include <functional>
#include <optional>

class QValueAxis;

namespace fento::gui {

// The most ticks that an axis set-up asks for.
inline constexpr int MaxAxisTicks = 50;

// The ticks that an axis of the given set-up draws: (max − min) / interval + 1 for dynamic
// ticks, the tick count for fixed ones; a huge number when the interval is no positive finite
// number.
double AxisTickCount(const QValueAxis& axis);

// Sets axis to [min, max] (0 … 1 when they give no finite span; min + 1 when max ≤ min). With an
// interval, ticks stand at whole multiples of it from anchor (dynamic ticks), provided that gives
// at most MaxAxisTicks of them; otherwise, and without an interval, the axis keeps its fixed
// tick count (at most MaxAxisTicks). The axis is switched to fixed ticks before its range
// changes and to dynamic ones only after its interval fits the new range.
void SetUpValueAxis(QValueAxis& axis, double min, double max, std::optional<double> interval = {},
                    double anchor = 0);

// Keeps the ticks of axis few when its range changes other than by SetUpValueAxis (a zoom: each
// press of the right mouse button doubles the range). Qt Charts tells of the new minimum and
// maximum before it builds the ticks: a dynamic-tick axis that would then draw more than
// MaxAxisTicks takes the interval thinner(min, max) when that gives few enough, else fixed ticks.
void KeepTicksFew(QValueAxis& axis, std::function<double(double, double)> thinner = {});

}  // namespace fento::gui
