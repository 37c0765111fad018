#pragma once
// The post-processor windows in the program's creation order: the colour-scale dialog, the
// material-legend dialog, the cut-out box dialog, the shortcuts window, and the 3-D and 2-D
// windows, which follow a run through the solve window's refreshes and the main window's
// validations.

#include "platform/Diagnostics.h"
#include "core/State.h"

namespace fento {
class PreprocModel;
}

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
    OrderBox2DForm = 58,
    OrderReportOptionsForm = 9,
    OrderQRForm = 10,
    OrderGraphTForm = 59,
};

void RegisterPostWindows(WindowRegistry& registry, State& state, platform::Diagnostics& diagnostics);

// The windows that read the pre-processor's drawing besides the results: the curve along a
// line (drawn temperature lines), the report options and the printed report. The main window
// reaches the report by name: "Report preview" invokes QRForm's Previewreport1Click.
void RegisterLineAndReportWindows(WindowRegistry& registry, State& state, PreprocModel& preproc,
                                  platform::Diagnostics& diagnostics);

}  // namespace fento::gui
