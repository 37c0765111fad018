#pragma once
// Registers the pre-processor's windows with the application's window registry and connects
// them to the main window: the calculation lock follows the main window's interface lock, and
// the drawing's command keys reach the main window's commands.

namespace fento {
class PreprocModel;
struct State;
namespace platform {
class Diagnostics;
}
}

namespace fento::gui {

class WindowRegistry;

inline constexpr int OrderPreNumMeshForm = 40;
inline constexpr int OrderPreprocForm = 42;
inline constexpr int OrderPrescalefactform = 43;

void RegisterPreprocWindows(WindowRegistry& registry, PreprocModel& model, State& state,
                            platform::Diagnostics& diagnostics);

}  // namespace fento::gui
