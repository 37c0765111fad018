#include "core/results/BCTypeText.h"

#include "core/Helpers.h"

namespace fento {

namespace {
std::string Number(double x) { return FormatValue(x, true); }
}  // namespace

std::string FormatBCTypeText(const ProblemTables& problem, int n) {
    std::string text = std::to_string(n) + ": ";
    if (n < 1 || n > MaxBCTypes) return text;
    const TBCTypeDef& def = problem.BCTypeDefs[n];
    const bool heatFlow = def.FluxFlag != 0;
    const std::string resistance = ", R=" + Number(def.SurfaceResistance);
    if (def.ConstantFlag != 0) {
        if (heatFlow) return text + "q=" + Number(def.Value) + " W/m";
        return text + "T=" + Number(def.Value) + "°C" + resistance + " " + "m²·K/W";
    }
    const TTimeFunction& function = problem.TimeFunction;
    switch (function.FunctionType) {
        case 1:
            text += heatFlow ? "q(t)=" : "T(t)=";
            text += Number(function.F1) + "+" + Number(function.F2) + "*" + "sin(2PI((t-" +
                    Number(function.T0) + ")/" + Number(function.Tp) + ")";
            return heatFlow ? text : text + resistance;
        case 2:
            return text + (heatFlow ? "Stepwise const flow" : "Stepwise const temp" + resistance);
        default:
            return text + (heatFlow ? "Stepwise linear flow" : "Stepwise linear temp" + resistance);
    }
}

}  // namespace fento
