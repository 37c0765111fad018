#pragma once
// The one-line text of a boundary-condition type definition, as the printed report and the sets
// window show it, e.g. "2: T=1°C, R=0.13 m²·K/W".

#include <string>

#include "core/ProblemTables.h"

namespace fento {

// Text of BCTypeDefs[n] (n = 1..10); numbers trimmed through FormatValue.
std::string FormatBCTypeText(const ProblemTables& problem, int n);

}  // namespace fento
