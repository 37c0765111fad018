/*
 * Formats the solve window's stop-criterion and transient-progress texts, and turns an error
 * fraction into a coloured bar reading.
 */
#include "core/solver/SolveTexts.h"

#include <algorithm>
#include <cmath>

#include "core/Helpers.h"

namespace fento {

std::string StopCriterionText(const SolverSettings& solver) {
    // Only the first ticked criterion is shown, in the order internal flow sum, flows,
    // temperatures. With none ticked, the iteration limit is shown.
    if (solver.StopOnInternalFlowSum)
        return "Sum int Q < " + FormatValue(solver.InternalFlowSumCriterion, true) + " W";
    if (solver.StopOnFlows) return "Error Q < " + FormatValue(solver.FlowCriterion * 100.0, true) + "%";
    if (solver.StopOnTemps) return "Error T < " + FormatValue(solver.TempCriterion * 100.0, true) + "%";
    return "Iter = " + std::to_string(solver.MaxIterations);
}

std::string TransientProgressText(double currentTime, double stopTime, bool atRefresh) {
    if (currentTime >= stopTime) return " 100%";
    if (currentTime / stopTime < 1e-4) return atRefresh ? " <0.01%" : "<0.01%";
    return " " + FormatValue(currentTime * 100.0 / (stopTime + 1e-8), true) + "%";
}

namespace {
// |Round(x)| limited to the bar; NaN shows an empty bar.
int BarPosition(double x) {
    // An infinite value fills the bar.
    if (!std::isfinite(x)) return std::isnan(x) ? 0 : 100;
    return static_cast<int>(std::min(100.0, std::fabs(std::nearbyint(x))));
}
}  // namespace

MeterReading ReadMeter(float v) {
    constexpr int Red = 0x0000FF, Yellow = 0x00FFFF, Green = 0x00FF00;
    const double p = 100.0 * v;
    // Example: v = 0.05 gives p = 5, which is yellow at position 50 on the 10 % scale. v = 0.5
    // gives red at position 50 on the 100 % scale.
    if (p > 100) return {Red, 100, "100%"};
    if (p > 10) return {Red, BarPosition(p), "100%"};
    if (p > 1) return {Yellow, BarPosition(1000.0 * v), "10%"};
    return {Green, BarPosition(10000.0 * v), "1%"};
}

}  // namespace fento
