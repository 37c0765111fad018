#include "core/results/BCTypeText.h"

#include <algorithm>

#include "core/Helpers.h"

namespace fento {

namespace {

std::string Number(double x) { return FormatValue(x, true); }

// A time string cut to 14 characters with its blanks removed.
std::string Time(double seconds) {
    std::string text = SecondsToTimeStr(seconds).substr(0, 14);
    std::erase(text, ' ');
    return text;
}

// The text of a temperature that follows the time function; empty for an unknown function type.
std::string FunctionText(const TTimeFunction& function) {
    switch (function.FunctionType) {
        case 1:
            return "T(t)=" + Number(function.F1) + "+" + Number(function.F2) + "*" + "sin(2PI((t-" +
                   Time(function.T0) + ")/" + Time(function.Tp) + ")";
        case 2: return "Stepwise const temp";
        case 3: return "Stepwise linear temp";
        default: return {};
    }
}

}  // namespace

std::string FormatBCTypeText(const ProblemTables& problem, int n) {
    std::string text = std::to_string(n) + ": ";
    if (n < 1 || n > std::min(problem.BCTypeCount, MaxBCTypes)) return text;
    const TBCTypeRecord& type = problem.BCTypes[n];
    const std::string resistance = ", R=" + Number(type.SurfaceResistance);
    switch (type.Kind) {
        // The value of a heat-flow type is a flux density.
        case BCKindHeatFlow: return text + "q=" + Number(type.Value) + " W/m²";
        case BCKindTemperature: return text + "T=" + Number(type.Value) + "°C" + resistance + " " + "m²·K/W";
        case BCKindTimeFunction: {
            const std::string function = FunctionText(problem.TimeFunction);
            return function.empty() ? text : text + function + resistance;
        }
        default: return text;
    }
}

}  // namespace fento
