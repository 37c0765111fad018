#pragma once
// The sets text, shown by the sets window and written to the batch log: heat flow, mean heat flux
// and temperature range per set, the sums over all sets, the flow through the surfaces of each
// boundary-condition type of the problem, the heat sources, and with details where each set's
// extreme temperatures lie. Flows in W, fluxes in W/m², °C.

#include <string>
#include <vector>

#include "core/State.h"

namespace fento {

// The lines of the sets text for the results in state.
std::vector<std::string> WriteSetsText(const State& state, bool details);

// The heat-source lines: temperature range over each source's material cells and its share.
void ListHeatSources(const State& state, std::vector<std::string>& lines);

}  // namespace fento
