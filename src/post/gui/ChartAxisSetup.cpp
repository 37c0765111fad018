#include "post/gui/ChartAxisSetup.h"

#include <QValueAxis>

#include <cmath>
#include <limits>
#include <utility>

namespace fento::gui {

namespace {

constexpr int DefaultTickCount = 5;  // Qt's own

}  // namespace

double AxisTickCount(const QValueAxis& axis) {
    if (axis.tickType() != QValueAxis::TicksDynamic) return axis.tickCount();
    const double interval = axis.tickInterval();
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
    if (!interval || !std::isfinite(*interval) || *interval <= 0 || !std::isfinite(anchor) ||
        (max - min) / *interval + 1 > MaxAxisTicks)
        return;
    axis.setTickAnchor(anchor);
    axis.setTickInterval(*interval);
    axis.setTickType(QValueAxis::TicksDynamic);
}

void KeepTicksFew(QValueAxis& axis, std::function<double(double, double)> thinner) {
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
