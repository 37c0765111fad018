#pragma once
// Registers the boundary-condition types window and the BC box window, and connects them to
// the pre-processor, the run lock and the main window (which commits the table before a start
// and asks for the highest type in use).

namespace fento {
class PreprocModel;
struct State;
namespace platform {
class Diagnostics;
}
}  // namespace fento

namespace fento::gui {

class WindowRegistry;

inline constexpr int OrderBCEditor = 36;
inline constexpr int OrderBCform = 41;

void RegisterBCWindows(WindowRegistry& registry, PreprocModel& model, State& state,
                       platform::Diagnostics& diagnostics);

}  // namespace fento::gui
