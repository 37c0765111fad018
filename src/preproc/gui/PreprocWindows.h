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

namespace fento::gui {

class WindowRegistry;

inline constexpr int OrderObjEditor = 35;
inline constexpr int OrderMatListForm = 38;
inline constexpr int OrderMatEditForm = 39;
inline constexpr int OrderPreNumMeshForm = 40;
inline constexpr int OrderPreprocForm = 42;
inline constexpr int OrderPrescalefactform = 43;

void RegisterPreprocWindows(WindowRegistry& registry, PreprocModel& model, State& state,
                            platform::Diagnostics& diagnostics);

}  // namespace fento::gui
