#pragma once
// The axis set-up of the two chart windows (record chart, curve along a line). Qt Charts builds
// one label item per tick, at once when the range of an axis changes: a dynamic-tick axis whose
// interval is far below its range (an interval of 1 over ten days in seconds) asks for hundreds
// of thousands of them and freezes the program. Every set-up therefore puts the tick mode and
// interval in order before the range, and never asks for more than MaxAxisTicks ticks, whatever
// set-up the axis had before.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAbstractAxis;
class QString;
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

// Ranges that a chart can show. Qt Charts takes two ends of an axis that lie closer than 1e-12
// (in the numbers it plots) for one and then keeps the labels of the range before; a window
// that plots its values scaled (see AxisValueScale) keeps that distance for any span.
//   - the ends are finite and the minimum lies below the maximum;
//   - the span is at least 1e-10 of the larger end's size: a tick label then needs no more than
//     a dozen significant digits to differ from the next one;
//   - the span is at least the smallest normal single-precision number (about 1.2e-38): no
//     two recorded values lie closer, so no narrower range shows anything;
//   - on a window that plots its values unscaled, the span is at least MinPlottedSpan.
inline constexpr double MinPlottedSpan = 1e-9;
// Why the chart cannot show [low, high] (the values the labels read), as a sentence; empty when
// it can. scalable: the window plots the values of this axis scaled to the range shown.
QString ChartRangeRefusal(double low, double high, bool scalable);

// The factor by which a window plots the values of axis (1 unless the window set one): a label
// reading v stands at v × factor.
double AxisValueScale(const QAbstractAxis& axis);
void SetAxisValueScale(QAbstractAxis& axis, double factor);
// The factor a range [low, high] is plotted with: 1 for a span of 1e-6 or more, else the power of
// ten that makes the span at least 1.
double ValueScaleFor(double low, double high);

// A range fixed by hand in the chart editor: it holds while the axis still shows it (the
// window's rebuild of its chart gives the axis an automatic range again). In plotted numbers.
std::optional<std::pair<double, double>> FixedRange(const QAbstractAxis& axis);
void SetFixedRange(QAbstractAxis& axis, std::optional<std::pair<double, double>> range);
// The axis still shows the range fixed on it.
bool HasFixedRange(const QAbstractAxis& axis);

// The labels of ticks at whole multiples of step inside [low, high]: each with the fewest
// significant digits (at most 17) that tell it from its neighbours and from the tick's value
// at a tenth of a step, '.' as the decimal point; a tick within a millionth of a step of zero
// reads "0". Pairs of (value, label), in order.
std::vector<std::pair<double, std::string>> ValueAxisTicks(double low, double high, double step);
// The step of about wanted intervals over [low, high]: 1, 2 or 5 × 10ⁿ.
double NiceTickStep(double low, double high, int wanted);

}  // namespace fento::gui
