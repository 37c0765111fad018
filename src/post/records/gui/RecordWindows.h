#pragma once
// Registers the windows that show results of any run without drawing the model: the sets
// window, the point probe, the record window with its chart and the surface-list dialog. Each
// follows a run through the solve window's refresh.

#include "core/State.h"
#include "platform/Diagnostics.h"

namespace fento::gui {

class WindowRegistry;

// Places in the creation order.
enum RecordWindowOrder : int {
    OrderSetsform = 16,
    OrderAskTempForm = 23,
    OrderRecordForm1 = 46,
    OrderChart1form = 47,
    OrderGetRecForm1 = 48,
};

void RegisterRecordWindows(WindowRegistry& registry, State& state, platform::Diagnostics& diagnostics);

}  // namespace fento::gui
