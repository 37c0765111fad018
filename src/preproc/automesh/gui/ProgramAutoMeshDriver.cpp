/*
 * Implements the automatic mesh driver interface on top of the running program. The steps that
 * need a window (PreprocForm, solvefm, PreNumMeshForm, BCform) look it up in the registry by
 * object name on every call, so they do nothing or answer false when that window is absent.
 * RunSteady starts the main window's steady-state run and decides whether a run really happened by
 * counting the solve window's CalculationEnded signals during that call. Line counting and
 * cell-map preparation go straight to the main window.
 */
#include "preproc/automesh/gui/ProgramAutoMeshDriver.h"

#include <QPushButton>

#include "core/gui/SolveWindow.h"
#include "preproc/model/gui/BCTypesWindow.h"
#include "preproc/model/gui/NumericalMeshDialog.h"
#include "preproc/gui/PreprocessorWindow.h"
#include "shell/problemfiles/gui/MainFileCommands.h"
#include "shell/gui/MainWindow.h"
#include "shell/gui/WindowRegistry.h"

namespace fento::gui {

ProgramAutoMeshDriver::ProgramAutoMeshDriver(State& state, MainWindow& main, WindowRegistry& registry,
                                             QObject* parent)
    : QObject(parent), state_(state), main_(main), registry_(registry) {}

void ProgramAutoMeshDriver::Update() {
    if (auto* preprocessor = registry_.Get<PreprocessorWindow>(QStringLiteral("PreprocForm")))
        preprocessor->export1Click();
}

bool ProgramAutoMeshDriver::PreprocessorLocked() const {
    const auto* preprocessor = registry_.Get<PreprocessorWindow>(QStringLiteral("PreprocForm"));
    // Locked only when the window exists, has a Lock checkbox and that box is checked.
    return preprocessor && preprocessor->Lock && preprocessor->Lock->isChecked();
}

bool ProgramAutoMeshDriver::UpdateFailed() const {
    const auto* preprocessor = registry_.Get<PreprocessorWindow>(QStringLiteral("PreprocForm"));
    return preprocessor && preprocessor->LastUpdateFailed();
}

bool ProgramAutoMeshDriver::RunSteady() {
    // Whether a run took place is told by the solve window at its end: a start that was
    // refused (invalid input, a failed preparation) leaves no flows of this mesh.
    auto* solve = registry_.Get<SolveWindow>(QStringLiteral("solvefm"));
    if (!solve) return false;
    // Snapshot taken before the start; the run counts as done only if the counter rises before
    // Start1Click returns.
    const int before = runsEnded_;
    const QMetaObject::Connection counting =
        connect(solve, &SolveWindow::CalculationEnded, this, [this] { ++runsEnded_; });
    // The connection is removed on both paths, so an exception cannot leave the lambda counting
    // runs outside this call.
    try {
        main_.runControl().Start1Click();
    } catch (...) {
        disconnect(counting);
        throw;
    }
    disconnect(counting);
    return runsEnded_ > before;
}

int ProgramAutoMeshDriver::InputLineCount() const { return main_.LineCount(); }

void ProgramAutoMeshDriver::PrepareCellMap() { main_.fileCommands().PrepareCellMap(); }

void ProgramAutoMeshDriver::ShowMeshDialog(bool show) {
    auto* dialog = registry_.Get<NumericalMeshDialog>(QStringLiteral("PreNumMeshForm"));
    if (!dialog) return;
    if (show)
        dialog->show();
    else
        dialog->hide();
}

void ProgramAutoMeshDriver::ShowPreprocessor() {
    // In batch mode the pre-processor window is never brought up.
    if (state_.Flags.BatchMode) return;
    if (QWidget* preprocessor = registry_.Find(QStringLiteral("PreprocForm")); preprocessor && preprocessor->isHidden())
        preprocessor->show();
}

void ProgramAutoMeshDriver::RefreshBCWindow() {
    QWidget* window = registry_.Find(QStringLiteral("BCform"));
    // A hidden or missing window is left alone; a visible one is closed and shown again so that it
    // rebuilds its contents.
    if (!window || !window->isVisible()) return;
    window->close();
    window->show();
}

}  // namespace fento::gui
