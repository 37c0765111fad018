#pragma once
// The post-processor windows in the program's creation order: the colour-scale dialog, the
// material-legend dialog, the cut-out box dialog, the shortcuts window and the 3-D window, which follows a run through the solve window's
// refreshes and the main window's validations.

#include "platform/Diagnostics.h"
#include "core/State.h"

namespace fento::gui {

class WindowRegistry;

// Places of the post-processor windows in the creation order.
enum PostWindowOrder : int {
    OrderTempform1 = 21,
    OrderSolidForm = 22,
    OrderBoxForm = 27,
    OrderShortcutsform = 28,
    OrderPostform = 44,
    OrderQ7post2dForm = 52,
};

void RegisterPostWindows(WindowRegistry& registry, State& state, platform::Diagnostics& diagnostics);

}  // namespace fento::gui
