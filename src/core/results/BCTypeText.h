#pragma once
// The one-line text of a boundary-condition type as the sets text and the printed report show
// it, e.g. "2: T=20°C, R=0.13 m²·K/W" or "1: q=-40 W/m²". It describes the type of the problem in force (BCTypes),
// which the solver used, whether the problem came from the pre-processor or from an input text.

#include <string>

#include "core/ProblemTables.h"

namespace fento {

// Text of BCTypes[n] (n = 1..BCTypeCount); numbers trimmed through FormatValue, the phase and
// period of a sinusoidal function as time strings. A type beyond the count gives "n: " alone.
std::string FormatBCTypeText(const ProblemTables& problem, int n);

}  // namespace fento
