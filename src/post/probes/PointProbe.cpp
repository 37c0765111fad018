/*
 * Turns the results at one typed point into the probe's four text lines, or into a notice that
 * there are none yet or that the point lies outside the body.
 */
#include "post/probes/PointProbe.h"

#include "core/Helpers.h"
#include "post/probes/DisplayEvaluation.h"

namespace fento {

std::array<std::string, 4> PointProbeLines(State& state, float x, float y, float z) {
    if (state.Flags.InputChanged && !state.Flags.CalculationRunning)
        return {"Nothing yet calculated!", "At least one iteration ", "must be made.", ""};
    PointReading point;
    {
        // The braces end the evaluation scope right after the read, so the four lines are
        // formatted only once it has closed.
        DisplayEvaluationScope scope(state);
        point = ReadPointForDisplay(state, x, y, z);
    }
    if (!point.Found) return {"Point is outside region!", "", "", ""};
    const auto line = [](const char* name, float value, const char* unit) {
        return std::string(name) + " = " + FormatValue(value, true) + "  " + unit;
    };
    return {line("T", point.T, "\u00B0C"), line("qx", point.Qx, "W/m\u00B2"), line("qy", point.Qy, "W/m\u00B2"),
            line("qz", point.Qz, "W/m\u00B2")};
}

}  // namespace fento
