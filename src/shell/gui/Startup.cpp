/*
 * Registers a factory for each shell window with the window registry, under an order constant and
 * a name by which the windows are later found (Get, Find, ShowAndRaise). CreateWindows then makes
 * the main window, has the registry create all windows with the main window as their parent, and
 * advances the splash bar as it goes. It then wires windows to one another and routes the
 * diagnostics' message, info-log, warning and window-showing calls into them. The factories
 * capture state, diagnostics and registry by reference, so those must still exist whenever a
 * factory runs or a wired callback fires.
 */
#include "shell/gui/Startup.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QSettings>

#include "core/gui/TimeFunctionDialog.h"
#include "core/gui/SteadyStateOptionsDialog.h"
#include "core/gui/UpdateIntervalDialog.h"
#include "core/gui/FunctionStepsWindow.h"
#include "core/gui/TransientOptionsDialog.h"
#include "shell/system/gui/AboutBox.h"
#include "shell/batch/gui/BatchWindow.h"
#include "shell/run/gui/OutputFileViewer.h"
#include "shell/matlab/gui/TemperaturePlaneExportDialog.h"
#include "shell/matlab/gui/Matlab3DExportDialog.h"
#include "shell/run/gui/OutputFileOptionsDialog.h"
#include "shell/settings/gui/CurrentOptionsWindow.h"
#include "shell/system/gui/SystemInfoWindow.h"
#include "shell/system/gui/UpdateWindow.h"

#include "core/gui/SolveWindow.h"
#include "shell/messages/gui/MessageWindow.h"
#include "shell/settings/gui/DefaultMaterialDialog.h"
#include "shell/messages/gui/InfoLogWindow.h"
#include "shell/messages/gui/ProjectNotesWindow.h"
#include "shell/run/gui/RecordWindowLink.h"
#include "shell/report/gui/PrintProgressWindow.h"
#include "shell/run/gui/ResetDialog.h"
#include "shell/gui/SplashScreen.h"
#include "shell/messages/gui/WarningWindow.h"
#include "shell/inputdata/gui/InsertMeshPointDialog.h"

namespace fento::gui {

namespace {

// The solve window, which the option windows reach while a run goes on.
SolveWindow& SolveWindowOf(WindowRegistry& registry) {
    // Dereferences the lookup unchecked, so the solve window must already exist when any factory
    // calling this runs.
    return *registry.Get<SolveWindow>(QStringLiteral("solvefm"));
}

// The transient options show the present time at every refresh while they are visible.
class TransientOptionsFollower : public RunRefreshListener {
public:
    // Holds a raw pointer; the follower is deleted when the form is destroyed, so it never
    // outlives it.
    explicit TransientOptionsFollower(TransientOptionsDialog* form) : form_(form) {}
    void RunRefresh(State&) override {
        // A hidden dialog is skipped, so refreshes cost nothing while it is closed.
        if (form_->isVisible()) form_->ShowCurrentTime();
    }

private:
    TransientOptionsDialog* form_;
};

// The batch window and the solve window's shutdown countdown.
void ConnectBatchWindow(WindowRegistry& registry) {
    auto* batch = registry.Get<BatchWindow>(QStringLiteral("BatchForm"));
    auto* solve = registry.Get<SolveWindow>(QStringLiteral("solvefm"));
    // If either window was not made, nothing is wired and the countdown has no display.
    if (!batch || !solve) return;
    // The first hook closes the batch window; the second shows the countdown, e.g. secondsLeft 30
    // gives "Simulation finished. 30 seconds to shutdown - cancel batch job to interrupt!".
    solve->SetBatchHooks([batch] { batch->close(); },
                         [batch](int secondsLeft) {
                             batch->L2->setText(QStringLiteral("Simulation finished. ") +
                                                QString::number(secondsLeft) +
                                                QStringLiteral(" seconds to shutdown - cancel batch "
                                                               "job to interrupt!"));
                         });
    // Stopping or restarting the countdown in the batch window is forwarded to the solve window,
    // which runs it.
    QObject::connect(batch, &BatchWindow::CountdownStopped, solve, &SolveWindow::StopBatchCountdown);
    QObject::connect(batch, &BatchWindow::CountdownRestarted, solve, &SolveWindow::RestartBatchCountdown);
}

}  // namespace

void RegisterShellWindows(WindowRegistry& registry, State& state, QtDiagnostics& diagnostics) {
    registry.Register(OrderBatchForm, QStringLiteral("BatchForm"), [&](QWidget* main) {
        return new BatchWindow(state, diagnostics, main);
    });
    registry.Register(OrderSettForm, QStringLiteral("SettForm"),
                      [&](QWidget* main) { return new OutputFileOptionsDialog(state, main); });
    registry.Register(OrderEditOutForm, QStringLiteral("EditOutForm"),
                      [&](QWidget* main) { return new OutputFileViewer(state, main); });
    registry.Register(OrderOptfileform, QStringLiteral("optfileform"),
                      [&](QWidget* main) { return new CurrentOptionsWindow(state, main); });
    registry.Register(OrderUpdateForm, QStringLiteral("UpdateForm"), [&](QWidget* main) {
        // The update settings are read from the per-user INI store only when this factory runs,
        // not at registration.
        const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("FENTO"),
                                 QStringLiteral("FENTO"));
        return new UpdateWindow(state, diagnostics, UpdateWindow::ReadSettings(settings), main);
    });
    registry.Register(OrderAboutBoxForm, QStringLiteral("AboutBoxForm"), [&](QWidget* main) {
        // The about box gets the update window as the registry returns it at the moment the about
        // box is made.
        return new AboutBox(state.Shell.MemoryEstimateText,
                                 registry.Get<UpdateWindow>(QStringLiteral("UpdateForm")), main);
    });
    registry.Register(OrderOptform, QStringLiteral("Optform"), [&](QWidget* main) {
        return new SteadyStateOptionsDialog(state, SolveWindowOf(registry), main);
    });
    registry.Register(OrderTransoptform, QStringLiteral("Transoptform"), [&](QWidget* main) {
        auto* form = new TransientOptionsDialog(state, SolveWindowOf(registry), main);
        // The follower is a separate object; it is deleted on the form's destroyed signal and
        // registered with the solve window for run refreshes.
        auto* follower = new TransientOptionsFollower(form);
        QObject::connect(form, &QObject::destroyed, [follower] { delete follower; });
        SolveWindowOf(registry).AddRefreshListener(follower);
        return form;
    });
    registry.Register(OrderScreenUpdateForm, QStringLiteral("ScreenUpdateForm"), [&](QWidget* main) {
        return new UpdateIntervalDialog(state, SolveWindowOf(registry), diagnostics, main);
    });
    // The function window needs the steps window: the steps window is made first.
    registry.Register(OrderFuncForm, QStringLiteral("StepsForm"), [&](QWidget* main) {
        auto* steps = new FunctionStepsWindow(state, diagnostics, SolveWindowOf(registry), main);
        auto* mainForm = qobject_cast<MainWindow*>(main);
        if (mainForm)
            QObject::connect(mainForm, &MainWindow::UserInterfaceLocked, steps, [steps](bool locked) {
                locked ? steps->LockStepEditing() : steps->UnlockStepEditing();
            });
        return steps;
    });
    registry.Register(OrderFuncForm, QStringLiteral("FuncForm"), [&](QWidget* main) {
        // Looks up the steps window made by the factory registered just above.
        return new TimeFunctionDialog(state, diagnostics, registry.Get<FunctionStepsWindow>(QStringLiteral("StepsForm")), main);
    });
    // The windows are made by CreateWindows, whose main window is the MainWindow.
    registry.Register(OrderInsertmeshform, QStringLiteral("insertmeshform"), [](QWidget* main) {
        return new InsertMeshPointDialog(*static_cast<MainWindow*>(main));
    });
    registry.Register(OrderSysInfoForm, QStringLiteral("SysInfoForm"),
                      [](QWidget* main) { return new SystemInfoWindow(main); });
    registry.Register(OrderDefaultmtlform, QStringLiteral("Defaultmtlform"),
                      [&](QWidget* main) { return new DefaultMaterialDialog(state, diagnostics, main); });
    registry.Register(OrderDebug, QStringLiteral("Debug"),
                      [](QWidget* main) { return new MessageWindow(main); });
    registry.Register(OrderSolvefm, QStringLiteral("solvefm"), [&](QWidget* main) {
        auto* solve = new SolveWindow(state, diagnostics, registry, main);
        // The window shows the run that made the field; once the field is replaced without a
        // run (reset, read from a file, another grid) its flows and temperatures are no longer
        // there, and it closes as "Reset calculation" closes it.
        if (auto* mainForm = qobject_cast<MainWindow*>(main))
            QObject::connect(mainForm, &MainWindow::ResultsReplaced, solve, [solve, &state] {
                // During a run the window stays open, since the run goes on replacing the field;
                // otherwise it hides.
                if (!state.Flags.CalculationRunning) solve->hide();
            });
        return solve;
    });
    registry.Register(OrderMemoLogForm1, QStringLiteral("MemoLogForm1"),
                      [](QWidget* main) { return new InfoLogWindow(main); });
    registry.Register(OrderPrintDlg, QStringLiteral("PrintDlg"),
                      [&](QWidget* main) { return new PrintProgressWindow(state, main); });
    registry.Register(OrderWarningForm, QStringLiteral("WarningForm"),
                      [&](QWidget* main) { return new WarningWindow(state, main); });
    registry.Register(OrderResetForm, QStringLiteral("ResetForm"), [&registry](QWidget* main) {
        auto* form = new ResetDialog(main);
        // Evaluated each time the dialog asks: true only when a record window exists, recording is
        // enabled and it holds lines; with no record window it is false.
        form->SetRecordHasLines([&registry] {
            const RecordWindowLink* record = FindRecordWindow(registry);
            return record && record->RecordEnabled() && record->RecordHasLines();
        });
        return form;
    });
    registry.Register(OrderNotesForm, QStringLiteral("NotesForm"),
                      [&](QWidget* main) { return new ProjectNotesWindow(state, main); });
    // The export dialogs show their box or plane in the 3-D view, which is reached by name.
    const auto showInView = [&registry](int which) {
        // The view is looked up at each call, so it works whenever the view was made. Without a
        // "Postform" window nothing happens, and if the view has no such invokable method the call
        // returns false.
        if (QWidget* view = registry.Find(QStringLiteral("Postform")))
            QMetaObject::invokeMethod(view, "ShowExportOverlay", Q_ARG(int, which));
    };
    registry.Register(OrderMatlabform, QStringLiteral("Matlabform"), [&, showInView](QWidget* main) {
        auto* form = new Matlab3DExportDialog(state, diagnostics, main);
        // The 3-D export passes 1 for its box.
        form->ShowBoxInView = [showInView] { showInView(1); };
        return form;
    });
    registry.Register(OrderMatlab2dForm, QStringLiteral("Matlab2dForm"), [&, showInView](QWidget* main) {
        auto* form = new TemperaturePlaneExportDialog(state, diagnostics, main);
        // The plane export passes 2 for its plane.
        form->ShowPlaneInView = [showInView] { showInView(2); };
        return form;
    });
}

std::unique_ptr<MainWindow> CreateWindows(State& state, QtDiagnostics& diagnostics,
                                         WindowRegistry& registry, SplashScreen* splash) {
    // The bar's first step comes before the main window is constructed.
    if (splash) splash->Step();
    auto mainForm = std::make_unique<MainWindow>(state, diagnostics, registry);
    mainForm->SetSplash(splash);
    // The callback receives the order number of each window just made.
    registry.CreateAll(mainForm.get(), [splash](int order) {
        // The bar advances after window 7, window 8 and each of the windows 9 to 51.
        if (splash && order >= 7 && order <= 51) splash->Step();
    });
    // Runs after CreateAll, when both the batch and solve windows can be found.
    ConnectBatchWindow(registry);
    if (auto* options = registry.Get<CurrentOptionsWindow>(QStringLiteral("optfileform")))
        // The caption changes when another problem is opened or the problem saved under another
        // name; queued, so that the command has read or written its options by then.
        QObject::connect(
            mainForm.get(), &QWidget::windowTitleChanged, options,
            [options] {
                // Only a visible options window refreshes; a hidden one does not.
                if (options->isVisible()) options->Refresh();
            },
            Qt::QueuedConnection);
    mainForm->ShowItemsOfBuiltWindows();
    // Model code shows a window by its name (the steps window after an invalid step list, ...);
    // the windows go with the main window, and so does the way to them.
    diagnostics.SetWindowShower([&registry](std::string_view variable) {
        // The view is converted using its explicit size, so it need not be null-terminated.
        registry.ShowAndRaise(QString::fromUtf8(variable.data(), static_cast<qsizetype>(variable.size())));
    });
    QObject::connect(mainForm.get(), &QObject::destroyed, [&diagnostics] { diagnostics.SetWindowShower({}); });
    if (auto* debug = registry.Get<MessageWindow>(QStringLiteral("Debug"))) {
        // The sink holds a raw pointer, while the clearer holds a QPointer and does nothing once
        // the window is gone.
        diagnostics.SetMessageSink([debug](std::string_view line) { debug->AddLine(line); });
        diagnostics.SetMessageClearer([window = QPointer<MessageWindow>(debug)] {
            if (window) window->ClearMessages();
        });
    }
    if (auto* log = registry.Get<InfoLogWindow>(QStringLiteral("MemoLogForm1")))
        diagnostics.SetInfoLogSink([log](std::string_view line) { log->AddLine(line); });
    if (auto* warning = registry.Get<WarningWindow>(QStringLiteral("WarningForm"))) {
        // Warning lines go to the warning window while it exists.
        diagnostics.SetWarningSink([warning](std::string_view line) { warning->AddLine(line); });
        // What it said was of the problem before.
        QObject::connect(mainForm.get(), &MainWindow::ProblemReset, warning, &WarningWindow::ClearWarning);
        // Empties the sink when the warning window is destroyed, so the captured pointer is not
        // used afterwards.
        QObject::connect(warning, &QObject::destroyed, [&diagnostics] { diagnostics.SetWarningSink({}); });
    }
    // The caller owns the main window; windows made with it as their Qt parent are deleted along
    // with it.
    return mainForm;
}

}  // namespace fento::gui
