#pragma once
// Info-log tables of the full model preparation: the boxes with their sizes (m) and materials,
// and the widths (m) of the computational cells along the three axes.

#include "core/State.h"
#include "platform/Diagnostics.h"

namespace fento {

void LogBoxTable(const State& state, platform::Diagnostics& diagnostics);
void LogCellWidths(const State& state, platform::Diagnostics& diagnostics);

}  // namespace fento
