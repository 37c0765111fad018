#pragma once
// Registers the automatic-mesh window (CENForm) and the Guess window (GuessForm), and gives
// the main window's batch start the automatic mesh of the keyword "aut".

#include <string>

namespace fento {
class BatchLog;
class PreprocModel;
struct State;
namespace platform {
class Diagnostics;
}
}

namespace fento::gui {

class MainWindow;
class WindowRegistry;

inline constexpr int OrderCENForm = 4;
inline constexpr int OrderGuessForm = 5;

void RegisterAutoMeshWindows(WindowRegistry& registry, PreprocModel& model, State& state,
                             platform::Diagnostics& diagnostics);

// A batch job's automatic mesh: the sequence with the settings of the automatic-mesh window,
// run without showing it. The batch log gets a start and a stop line per level (from the run
// clock) and then the result text. Returns whether the sequence ended by its own criterion;
// otherwise reason says why not.
bool RunBatchAutoMesh(WindowRegistry& registry, PreprocModel& model, State& state,
                      platform::Diagnostics& diagnostics, BatchLog& batchLog, MainWindow& main,
                      std::string& reason);

}  // namespace fento::gui
