/*
 * Samples temperature or a heat-flux quantity at evenly spaced points along a straight line, and
 * builds the curve's title, points and statistics. SampleLineCurve reads each point through
 * ReadPointForDisplay inside a DisplayEvaluationScope, so the run's state is restored after
 * sampling. Temperature curves gather minimum, maximum and average. Flux curves add up a net flow
 * along the line by the trapezoid rule.
 */
#include "post/probes/LineCurve.h"

#include <algorithm>
#include <cmath>

#include "core/Helpers.h"
#include "post/probes/DisplayEvaluation.h"

namespace fento {

namespace {

std::string Trimmed(double value) { return FormatValue(value, true); }

// The sampled value of a reading for the display.
double ValueOf(const PointReading& point, LineCurveDisplay display) {
    switch (display) {
        // Temperatures within 1e-5 of zero show as 0.
        case LineCurveDisplay::Temperature: return std::fabs(point.T) < 1e-5f ? 0.0 : point.T;
        case LineCurveDisplay::FluxMagnitude:
            // The squares are summed in double, not in float.
            return std::sqrt(static_cast<double>(point.Qx) * point.Qx + static_cast<double>(point.Qy) * point.Qy +
                             static_cast<double>(point.Qz) * point.Qz);
        case LineCurveDisplay::FluxX: return point.Qx;
        case LineCurveDisplay::FluxY: return point.Qy;
        case LineCurveDisplay::FluxZ: return point.Qz;
    }
    return 0;
}

// A flux component crosses the line only when the line moves across it.
bool ComponentSampled(LineCurveDisplay display, double dx, double dy, double dz) {
    switch (display) {
        // FluxX needs a y span, FluxY an x span and FluxZ a z span; otherwise SampleLineCurve
        // returns the title alone.
        case LineCurveDisplay::FluxX: return dy != 0;
        case LineCurveDisplay::FluxY: return dx != 0;
        case LineCurveDisplay::FluxZ: return dz != 0;
        default: return true;
    }
}

const char* FlowSuffix(LineCurveDisplay display) {
    switch (display) {
        case LineCurveDisplay::FluxX: return " W/m (component in x-direction)";
        case LineCurveDisplay::FluxY: return " W/m (component in y-direction)";
        case LineCurveDisplay::FluxZ: return " W/m (component in z-direction)";
        default: return " W/m";
    }
}

}  // namespace

bool LineCurveResultsAvailable(const State& state) {
    // Results count while set flows exist and either the input is unchanged or a calculation is
    // running.
    return state.Run.SetFlowsAvailable && (!state.Flags.InputChanged || state.Flags.CalculationRunning);
}

std::string LineCurveHeading(LineCurveDisplay display, int lineNumber) {
    const std::string line = "LINE T" + std::to_string(lineNumber);
    switch (display) {
        case LineCurveDisplay::Temperature: return "TEMPERATURE ALONG " + line + " [°C]";
        case LineCurveDisplay::FluxMagnitude: return "HEAT FLOW abs(q) PERPENDICULAR TO " + line + " [W/m²]";
        case LineCurveDisplay::FluxX: return "HEAT FLOW qx PERPENDICULAR TO " + line + " [W/m²]";
        case LineCurveDisplay::FluxY: return "HEAT FLOW qy PERPENDICULAR TO " + line + " [W/m²]";
        case LineCurveDisplay::FluxZ: return "HEAT FLOW qz PERPENDICULAR TO " + line + " [W/m²]";
    }
    return {};
}

LineCurve SampleLineCurve(State& state, const LineEnds& ends, int lineNumber, int intervals,
                          LineCurveDisplay display) {
    LineCurve curve;
    curve.Title.push_back(LineCurveHeading(display, lineNumber));
    // Fewer than one interval becomes one, so there are always at least two samples and no
    // division by zero.
    intervals = std::max(intervals, 1);
    // Differences of floats are exact in double, so that the last point is the second end.
    const double span[3] = {static_cast<double>(ends[3]) - ends[0], static_cast<double>(ends[4]) - ends[1],
                            static_cast<double>(ends[5]) - ends[2]};
    if (!ComponentSampled(display, span[0], span[1], span[2])) return curve;
    // Example: ends (0,0,0) and (3,4,0) with 5 intervals give length 5 and step 1, with samples at
    // distances 0 to 5.
    const double step = std::sqrt(span[0] * span[0] + span[1] * span[1] + span[2] * span[2]) / intervals;
    const bool temperature = display == LineCurveDisplay::Temperature;

    // The start values stand until the first found point; if no point is found the minimum stays
    // above the maximum, and no statistics line is added.
    double minimum = 1e8, maximum = -1e8, sum = 0, previous = 0;
    int found = 0;
    {
        DisplayEvaluationScope scope(state);
        for (int i = 0; i <= intervals; ++i) {
            const double t = static_cast<double>(i) / intervals;
            const float x = static_cast<float>(ends[0] + span[0] * t);
            const float y = static_cast<float>(ends[1] + span[1] * t);
            const float z = static_cast<float>(ends[2] + span[2] * t);
            const PointReading point = ReadPointForDisplay(state, x, y, z);
            // Points outside the body are skipped and leave gaps in the curve.
            if (!point.Found) continue;
            ++found;
            const double value = ValueOf(point, display);
            if (temperature) {
                sum += value;
                minimum = std::min(minimum, value);
                maximum = std::max(maximum, value);
            } else {
                // A trapezoid between this sample and the previous found one, over one step;
                // previous starts at 0. Example: values 10 and 20 with step 1 add 15.
                if (i > 0) curve.Flow += (value + previous) / 2 * step;
                previous = value;
            }
            // The distance is measured from the float-rounded sample to the first end.
            const double dx = static_cast<double>(x) - ends[0], dy = static_cast<double>(y) - ends[1],
                         dz = static_cast<double>(z) - ends[2];
            curve.Points.push_back({std::sqrt(dx * dx + dy * dy + dz * dz), value});
        }
    }
    if (temperature) {
        curve.Min = minimum;
        curve.Max = maximum;
        curve.Average = found > 0 ? sum / found : 0;
        // A constant or empty curve gets no min/max line.
        if (minimum < maximum)
            curve.Title.push_back("Min: " + Trimmed(minimum) + "°C" + "   Max: " + Trimmed(maximum) + "°C" +
                                  "   Avr: " + Trimmed(curve.Average) + "°C");
    } else if (span[0] == 0 || span[1] == 0 || span[2] == 0) {
        // The net-flow line appears only when at least one span component is zero.
        curve.Title.push_back("Net heat flow through whole line: " + Trimmed(curve.Flow) + FlowSuffix(display));
    }
    return curve;
}

// Both ends as trimmed numbers, after the given prefix.
std::string LineEndPointText(const char* prefix, const LineEnds& ends) {
    return std::string(prefix) + "x1,y1,z1=(" + Trimmed(ends[0]) + "," + Trimmed(ends[1]) + "," +
           Trimmed(ends[2]) + ")   x2,y2,z2=(" + Trimmed(ends[3]) + "," + Trimmed(ends[4]) + "," +
           Trimmed(ends[5]) + ")";
}

}  // namespace fento
