#pragma once
// The point probe's four result lines: the temperature and the three heat-flux components at
// one point (user coordinates, m), or why there are none.

#include <array>
#include <string>

#include "core/State.h"

namespace fento {

// While the results belong to the present input (InputChanged clear) or a run goes on:
// "T = …  °C", "qx = …  W/m²", "qy = …", "qz = …", or "Point is outside region!" and three
// empty lines. Otherwise "Nothing yet calculated!", "At least one iteration ", "must be made.",
// "". The point is evaluated for display and changes nothing of a run.
std::array<std::string, 4> PointProbeLines(State& state, float x, float y, float z);

}  // namespace fento
