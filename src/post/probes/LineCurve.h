#pragma once
// The curve along a line: the temperature, the magnitude of the heat flux or one flux component
// sampled at N + 1 equidistant points of a straight line through the model, against the
// distance from the line's first end, with the chart's title lines.

#include <array>
#include <string>
#include <vector>

#include "core/State.h"

namespace fento {

enum class LineCurveDisplay { Temperature, FluxMagnitude, FluxX, FluxY, FluxZ };

// x1, y1, z1, x2, y2, z2, m.
using LineEnds = std::array<float, 6>;

struct LineCurvePoint {
    double Distance = 0;  // m from the first end
    double Value = 0;     // °C or W/m²
};

struct LineCurve {
    // First title line by the display ("TEMPERATURE ALONG LINE T1 [°C]", ...), then the
    // minimum/maximum/average line of a temperature curve or the net heat flow through a line
    // in a coordinate plane.
    std::vector<std::string> Title;
    std::vector<LineCurvePoint> Points;
    double Min = 0, Max = 0, Average = 0;  // temperature display (°C)
    double Flow = 0;                       // flux display: W/m through the whole line
};

// Whether there are results of the present input to sample (a run has produced set flows and
// the input has not changed since, or a run goes on).
bool LineCurveResultsAvailable(const State& state);

// The first title line for line number lineNumber.
std::string LineCurveHeading(LineCurveDisplay display, int lineNumber);

// Samples the line in intervals (N) steps and builds the title. Points outside the body are
// skipped; the flow adds the mean of each found value and the last found one over one step.
// A flux component is sampled only on a line that moves across it (qx needs Δy ≠ 0, qy Δx ≠ 0,
// qz Δz ≠ 0); otherwise the curve has its heading alone. Evaluated for display: the run's
// results are left as they were.
LineCurve SampleLineCurve(State& state, const LineEnds& ends, int lineNumber, int intervals,
                          LineCurveDisplay display);

// The end-point text of the window: prefix ("Pre-proc.: " or "Post-proc.: ") then
// "x1,y1,z1=(…,…,…)   x2,y2,z2=(…,…,…)", values trimmed.
std::string LineEndPointText(const char* prefix, const LineEnds& ends);

}  // namespace fento
