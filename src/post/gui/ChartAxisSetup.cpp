/*
 * Implements the axis helpers of the chart windows: the refusal of ranges a chart cannot show, a
 * value scale and a hand-fixed range kept as dynamic properties on the axis object, tick steps and
 * tick labels, and the tick set-up of value axes. SetUpValueAxis and KeepTicksFew both leave an
 * axis at fixed ticks unless a dynamic interval gives at most MaxAxisTicks ticks over the range.
 * The first does so when a window sets a range, the second when the range changes by other means.
 */
#include "post/gui/ChartAxisSetup.h"

#include <QAbstractAxis>
#include <QPointF>
#include <QString>
#include <QValueAxis>
#include <QVariant>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace fento::gui {

namespace {

constexpr int DefaultTickCount = 5;  // Qt's own

// These are dynamic property names. The scale is stored as a double, and the fixed range as a
// QPointF whose x is the minimum and whose y is the maximum.
constexpr char ValueScaleProperty[] = "fentoValueScale";
constexpr char FixedRangeProperty[] = "fentoFixedRange";

// The smallest span worth a chart: no two single-precision values lie closer (normal ones).
constexpr double SmallestSpan = std::numeric_limits<float>::min();
// The least span relative to the size of the range's larger end.
constexpr double RelativeSpan = 1e-10;

std::string Digits(double value, int precision) {
    char buffer[40];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    return std::string(buffer, end.ptr);
}

QString Number(double value) { return QString::fromStdString(Digits(value, 6)); }

}  // namespace

// Example: 1000 … 1000.00000001 has a span of 1e-8, below the least span of 1e-10 × 1000 = 1e-7,
// and is refused. On an unscaled window, 0 … 5e-10 passes the relative rule but fails
// MinPlottedSpan, which is 1e-9.
QString ChartRangeRefusal(double low, double high, bool scalable) {
    if (!std::isfinite(low) || !std::isfinite(high)) return QStringLiteral("The minimum and the maximum must be finite numbers.");
    if (!(low < high)) return QStringLiteral("The minimum must be less than the maximum.");
    double least = std::max(RelativeSpan * std::max(std::fabs(low), std::fabs(high)), SmallestSpan);
    if (!scalable) least = std::max(least, MinPlottedSpan);
    if (high - low >= least) return {};
    return QStringLiteral("The chart cannot show %1 \u2026 %2: the maximum must exceed the minimum by at least %3.")
        .arg(Number(low), Number(high), Number(least));
}

double AxisValueScale(const QAbstractAxis& axis) {
    bool ok = false;
    const double factor = axis.property(ValueScaleProperty).toDouble(&ok);
    // A missing property fails the conversion and gives 1, as does a zero, negative or infinite
    // factor.
    return ok && std::isfinite(factor) && factor > 0 ? factor : 1;
}

void SetAxisValueScale(QAbstractAxis& axis, double factor) { axis.setProperty(ValueScaleProperty, factor); }

double ValueScaleFor(double low, double high) {
    const double span = high - low;
    if (!std::isfinite(span) || span <= 0 || span >= 1e-6) return 1;
    // Example: a span of 3e-8 gives ceil(7.52) = 8 and the factor 1e8, which plots the span as 3.
    // The loop adds a power when rounding leaves the span just below 1. A factor that overflows to
    // infinity gives 1.
    int exponent = static_cast<int>(std::ceil(-std::log10(span)));
    double factor = std::pow(10.0, exponent);
    while (span * factor < 1 && exponent < 320) factor = std::pow(10.0, ++exponent);
    return std::isfinite(factor) ? factor : 1;
}

std::optional<std::pair<double, double>> FixedRange(const QAbstractAxis& axis) {
    const QVariant fixed = axis.property(FixedRangeProperty);
    if (!fixed.isValid()) return std::nullopt;
    return std::pair{fixed.toPointF().x(), fixed.toPointF().y()};
}

void SetFixedRange(QAbstractAxis& axis, std::optional<std::pair<double, double>> range) {
    axis.setProperty(FixedRangeProperty, range ? QVariant(QPointF(range->first, range->second)) : QVariant());
}

bool HasFixedRange(const QAbstractAxis& axis) {
    const auto* values = qobject_cast<const QValueAxis*>(&axis);
    const auto fixed = FixedRange(axis);
    // The comparison is exact: any later change of the axis's ends, such as the window fitting the
    // axis, ends the fixed range.
    return values && fixed && values->min() == fixed->first && values->max() == fixed->second;
}

double NiceTickStep(double low, double high, int wanted) {
    const double raw = (high - low) / std::max(wanted, 1);
    if (!std::isfinite(raw) || raw <= 0) return 1;
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    // The tolerance lets a raw step that is a rounded 1, 2 or 5 × 10ⁿ take that step. Example: 0 …
    // 7 with 5 wanted gives a raw step of 1.4 and a decade of 1, so the step is 2.
    for (const double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * decade >= raw * (1 - 1e-12)) return factor * decade;
    return 10 * decade;
}

std::vector<std::pair<double, std::string>> ValueAxisTicks(double low, double high, double step) {
    std::vector<std::pair<double, std::string>> ticks;
    if (!std::isfinite(low) || !std::isfinite(high) || !std::isfinite(step) || step <= 0 || high < low) return ticks;
    const double first = std::ceil(low / step - 1e-9), last = std::floor(high / step + 1e-9);
    // More than 200 ticks, or a NaN index, gives no ticks at all.
    if (!(last - first < 4 * MaxAxisTicks)) return ticks;
    for (double n = first; n <= last; ++n) ticks.emplace_back(n * step, std::string());
    // The fewest digits that read back within a tenth of a step of each tick and tell every tick
    // from its neighbours.
    for (int precision = 1; precision <= 17; ++precision) {
        bool enough = true;
        for (std::size_t n = 0; n < ticks.size(); ++n) {
            ticks[n].second = Digits(ticks[n].first, precision);
            double read = 0;
            const std::string& text = ticks[n].second;
            std::from_chars(text.data(), text.data() + text.size(), read);
            // Example: 0 … 1 by 0.25 at precision 1 labels 0.25 as "0.2", which is 0.05 away
            // against an allowed 0.025, so precision 2 is taken. Each pass relabels every tick, so
            // all labels share one precision, which is 17 when no lower one was enough.
            enough = enough && std::fabs(read - ticks[n].first) <= step * 0.1 &&
                     (n == 0 || ticks[n].second != ticks[n - 1].second);
        }
        if (enough) break;
    }
    return ticks;
}

double AxisTickCount(const QValueAxis& axis) {
    if (axis.tickType() != QValueAxis::TicksDynamic) return axis.tickCount();
    const double interval = axis.tickInterval();
    // Infinity stands for an unusable interval, so any comparison with MaxAxisTicks treats it as
    // too many.
    if (!std::isfinite(interval) || interval <= 0) return std::numeric_limits<double>::infinity();
    return (axis.max() - axis.min()) / interval + 1;
}

void SetUpValueAxis(QValueAxis& axis, double min, double max, std::optional<double> interval, double anchor) {
    if (!std::isfinite(min) || !std::isfinite(max)) min = 0, max = 1;
    if (max <= min) max = min + 1;
    if (!std::isfinite(max)) min = 0, max = 1;
    // Fixed ticks first: their number does not depend on the range.
    axis.setTickType(QValueAxis::TicksFixed);
    if (axis.tickCount() < 2 || axis.tickCount() > MaxAxisTicks) axis.setTickCount(DefaultTickCount);
    axis.setRange(min, max);
    // Example: ten days in seconds, 0 … 864000, with an interval of 1 would ask for 864001 ticks,
    // so the axis keeps fixed ticks.
    if (!interval || !std::isfinite(*interval) || *interval <= 0 || !std::isfinite(anchor) ||
        (max - min) / *interval + 1 > MaxAxisTicks)
        return;
    // The anchor and the interval are set before the tick type, so the switch to dynamic ticks
    // builds them from the new interval.
    axis.setTickAnchor(anchor);
    axis.setTickInterval(*interval);
    axis.setTickType(QValueAxis::TicksDynamic);
}

void KeepTicksFew(QValueAxis& axis, std::function<double(double, double)> thinner) {
    // The axis is the context of both connections, so they end when the axis is destroyed. Without
    // a thinner the interval is 0, which gives fixed ticks. Example: 0 … 100 with an interval of 2
    // draws 51 ticks; a thinner giving 5 brings that down to 21.
    const auto check = [&axis, thinner = std::move(thinner)] {
        if (axis.tickType() != QValueAxis::TicksDynamic || AxisTickCount(axis) <= MaxAxisTicks) return;
        const double span = axis.max() - axis.min();
        const double interval = thinner ? thinner(axis.min(), axis.max()) : 0;
        if (std::isfinite(interval) && interval > 0 && span / interval + 1 <= MaxAxisTicks)
            axis.setTickInterval(interval);
        else
            axis.setTickType(QValueAxis::TicksFixed);
    };
    QObject::connect(&axis, &QValueAxis::minChanged, &axis, check);
    QObject::connect(&axis, &QValueAxis::maxChanged, &axis, check);
}

}  // namespace fento::gui
