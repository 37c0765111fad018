/*
 * Implements RunWindows over the Qt windows. Each call either forwards to the main window (or to
 * its preprocessor and file commands) or looks up a window in the registry by its object name and
 * acts on it when it is found. When a window is absent from the registry, a query gives the same
 * answer as the RunWindows default (false, empty or null) and a command does nothing. The only
 * state kept here is the references given to the constructor; run control decides the order of the
 * calls.
 */
#include "shell/run/gui/MainRunWindows.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>

#include "core/solver/FunctionSteps.h"
#include "core/solver/ModelIterationServices.h"
#include "core/results/SetsText.h"
#include "core/gui/FunctionStepsWindow.h"
#include "core/gui/SolveWindow.h"
#include "core/gui/WindowRoles.h"
#include "shell/batch/gui/StopSignalNotifier.h"
#include "shell/problemfiles/gui/MainFileCommands.h"
#include "shell/messages/gui/QtDiagnostics.h"
#include "shell/run/gui/RecordWindowLink.h"
#include "shell/gui/MainWindow.h"
#include "shell/messages/gui/InfoLogWindow.h"
#include "shell/run/gui/ResetDialog.h"
#include "shell/messages/gui/WarningWindow.h"
#include "shell/gui/WindowRegistry.h"
#include "core/gui/GuiText.h"

namespace fento::gui {

namespace {
}  // namespace

MainRunWindows::MainRunWindows(MainWindow& main, State& state, QtDiagnostics& diagnostics,
                               WindowRegistry& registry)
    : main_(main), state_(state), diagnostics_(diagnostics), registry_(registry) {}

// Looked up on every call and never cached, so every solve-window method below handles a null
// result itself.
SolveWindow* MainRunWindows::Solve() const { return registry_.Get<SolveWindow>(QStringLiteral("solvefm")); }

int MainRunWindows::EditorLineCount() const { return main_.LineCount(); }

bool MainRunWindows::DrawingEmpty() const { return main_.PreprocessorDrawingEmpty(); }

std::string MainRunWindows::WhyNoInputData() const { return main_.Preprocessor().WhyNoInputData(); }

int MainRunWindows::HighestBCTypeUsed() const { return main_.Preprocessor().HighestBCTypeUsed(); }

bool MainRunWindows::CommitBCTable() { return main_.Preprocessor().CommitBCTable(); }

bool MainRunWindows::ValidateInput() { return main_.ValidateInput(); }

bool MainRunWindows::SolveWindowVisible() const { return Solve() && Solve()->isVisible(); }

// The window is restored first because raise alone leaves a minimised window minimised.
void MainRunWindows::BringSolveWindowForward() {
    if (SolveWindow* solve = Solve()) {
        if (solve->isMinimized()) solve->showNormal();
        solve->raise();
    }
}

void MainRunWindows::PressSolveButton() {
    if (SolveWindow* solve = Solve()) solve->Button1Click();
}

// Returns the address of the steps window's own list, so a run works on the list that window
// holds. Without a StepsForm in the registry it returns null, and run control builds its own list.
FunctionSteps* MainRunWindows::WindowSteps() {
    auto* steps = registry_.Get<FunctionStepsWindow>(QStringLiteral("StepsForm"));
    return steps ? &steps->Steps() : nullptr;
}

// Without a solve window nothing runs and the call returns at once. The sets-text callback reads
// state_ only when the services call it, not here. Handing the event loop one turn after show lets
// the window be drawn before RunCalculation holds the thread until the run ends.
void MainRunWindows::RunSolveWindow(FunctionSteps& steps) {
    SolveWindow* solve = Solve();
    if (!solve) return;
    // A batch run with BatchShowFlows writes the sets text (as the sets window shows it, without
    // details) to the batch log at its end.
    ModelIterationServices services(diagnostics_, solve,
                                    [this] { return WriteSetsText(state_, /*details=*/false); });
    solve->show();
    QCoreApplication::processEvents();
    solve->RunCalculation(steps, services);
}

void MainRunWindows::ShowMessageWindow() { main_.ShowMessageWindow(); }

void MainRunWindows::ShowWarning(int kind) {
    if (auto* warning = registry_.Get<WarningWindow>(QStringLiteral("WarningForm"))) warning->ShowWarning(kind);
}

void MainRunWindows::ClearWarning() {
    if (auto* warning = registry_.Get<WarningWindow>(QStringLiteral("WarningForm"))) warning->ClearWarning();
}

bool MainRunWindows::RecordEnabled() const {
    const RecordWindowLink* record = FindRecordWindow(registry_);
    return record && record->RecordEnabled();
}

void MainRunWindows::ClearRecord(bool ask) {
    if (RecordWindowLink* record = FindRecordWindow(registry_)) record->ClearRecord(ask);
}

std::vector<int> MainRunWindows::RecordColumnsWithoutSurfaces() {
    RecordWindowLink* record = FindRecordWindow(registry_);
    return record ? record->ColumnsWithoutSurfaces() : std::vector<int>{};
}

void MainRunWindows::SetStartCaptions(const std::string& steady, const std::string& transient) {
    main_.Action(QStringLiteral("Start1"))->setText(Q(steady));
    main_.Action(QStringLiteral("Starttransientanalysis1"))->setText(Q(transient));
}

void MainRunWindows::EnableStartItems() {
    main_.Action(QStringLiteral("Start1"))->setEnabled(true);
    main_.Action(QStringLiteral("Starttransientanalysis1"))->setEnabled(true);
}

// Each busy call pushes one wait cursor, but a non-busy call pops every override cursor on the
// stack. For example, two SetBusy(true) calls followed by one SetBusy(false) still end with the
// normal cursor.
void MainRunWindows::SetBusy(bool busy) {
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void MainRunWindows::ProcessPendingEvents() {
    QCoreApplication::processEvents();
    // A batch job's stop signal that came meanwhile counts now, not at the loop's next turn.
    StopSignalNotifier::DeliverPending();
}

void MainRunWindows::ClearInfoLog() {
    if (auto* log = registry_.Get<InfoLogWindow>(QStringLiteral("MemoLogForm1"))) log->Clear();
}

void MainRunWindows::LockUserInterface() { main_.LockUserInterface(); }

void MainRunWindows::UnlockUserInterface() { main_.UnlockUserInterface(); }

void MainRunWindows::SetCaption(const std::string& caption) { main_.setWindowTitle(Q(caption)); }

void MainRunWindows::UpdateCaption() { main_.UpdateCaption(); }

std::string MainRunWindows::StatusText() const { return main_.StatusText().toStdString(); }

void MainRunWindows::SetStatusText(const std::string& text) { main_.ShowStatus(Q(text)); }

void MainRunWindows::HideOutputViewer() {
    if (QWidget* viewer = registry_.Find(QStringLiteral("EditOutForm"))) viewer->hide();
}

// BringProgramBack is given the main window, so the whole program is brought back, not only the
// solve window.
void MainRunWindows::BringApplicationToFront() {
    // Back to the state it had before it was minimised, also when the minimise is still on its
    // way (a run that ends just after another application became active): a maximised window
    // comes back maximised.
    BringProgramBack(&main_);
}

void MainRunWindows::HideSolveWindow() {
    if (SolveWindow* solve = Solve()) solve->hide();
}

void MainRunWindows::ResetTemperatures() { main_.fileCommands().ResetTemperatures(); }

// The three flags are written only when the dialog exists. Without a ResetForm they keep the
// caller's values, and false reports the call as cancelled.
bool MainRunWindows::RunResetDialog(bool& resetCalc, bool& resetTemp, bool& clearRecorder) {
    auto* form = registry_.Get<ResetDialog>(QStringLiteral("ResetForm"));
    if (!form) return false;
    const ResetChoice choice = form->RunResetDialog();
    resetCalc = choice.ResetCalc;
    resetTemp = choice.ResetTemp;
    clearRecorder = choice.ClearRecorder;
    return !choice.Cancelled;
}

void MainRunWindows::BatchRunFailed(const std::string& reason) { main_.BatchRunFailed(reason); }

}  // namespace fento::gui
