#pragma once
// Registers the pre-processor's windows with the application's window registry and connects
// them to the main window: the calculation lock follows the main window's interface lock, and
// the drawing's command keys reach the main window's commands. The material editor loads the
// initial material file when it is created; the pick list and the object inspector follow the
// pre-processor.

namespace fento {
class PreprocModel;
struct State;
namespace platform {
class Diagnostics;
}
}

class QRect;
class QWidget;

namespace fento::gui {

class WindowRegistry;

inline constexpr int OrderObjEditor = 35;
inline constexpr int OrderMatListForm = 38;
inline constexpr int OrderMatEditForm = 39;
inline constexpr int OrderPreNumMeshForm = 40;
inline constexpr int OrderPreprocForm = 42;
inline constexpr int OrderPrescalefactform = 43;

// The first placement of the pre-processor (form) and the windows around it on a screen
// (pixels), made when the pre-processor is created:
// mainFrameHeight is the main window's height above its client area (title and menu bar),
// mainStatusHeight the height of its status bar.
// - the pre-processor at left 2, 55 % of the screen's width and 70 % of its height (or the
//   least size its controls need, when that is more), its top mainFrameHeight - 6 below the
//   screen's top;
// - below it at the same left the object inspector, its height fitted to its material panel,
//   and below that the message window, down to 35 + mainStatusHeight above the screen's bottom;
// - the boundary-condition box window right of the object inspector;
// - the material pick list right of the pre-processor at its top, as wide as the rest of the
//   screen, its second list half its width minus 5; the boundary-condition window at the
//   same place;
// - the solve window 20 right of and 10 above the pre-processor's top left corner;
// - the automatic-mesh window (when there is one) at the pre-processor's top, 20 right of its
//   right edge.
// A window that is not registered is left out.
void PlacePreprocessorWindows(QWidget& form, const WindowRegistry& registry, const QRect& screen,
                              int mainFrameHeight, int mainStatusHeight);

void RegisterPreprocWindows(WindowRegistry& registry, PreprocModel& model, State& state,
                            platform::Diagnostics& diagnostics);

}  // namespace fento::gui
