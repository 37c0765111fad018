#include "shell/gui/Startup.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QSettings>

#include "core/gui/TFuncForm.h"
#include "core/gui/TOptform.h"
#include "core/gui/TScreenUpdateForm.h"
#include "core/gui/TStepsForm.h"
#include "core/gui/TTransoptform.h"
#include "shell/gui/TAboutBoxForm.h"
#include "shell/gui/TBatchForm.h"
#include "shell/gui/TEditOutForm.h"
#include "shell/gui/TMatlab2dForm.h"
#include "shell/gui/TMatlabform.h"
#include "shell/gui/TSettForm.h"
#include "shell/gui/Toptfileform.h"
#include "shell/gui/TSysInfoForm.h"
#include "shell/gui/TUpdateForm.h"

#include "core/gui/Tsolvefm.h"
#include "shell/gui/TDebug.h"
#include "shell/gui/TDefaultmtlform.h"
#include "shell/gui/TMemoLogForm1.h"
#include "shell/gui/TNotesForm.h"
#include "shell/gui/RecordWindowLink.h"
#include "shell/gui/TPrintDlg.h"
#include "shell/gui/TResetForm.h"
#include "shell/gui/TSplashScreen.h"
#include "shell/gui/TWarningForm.h"
#include "shell/gui/Tinsertmeshform.h"

namespace fento::gui {

namespace {

// The solve window, which the option windows reach while a run goes on.
Tsolvefm& SolveWindow(WindowRegistry& registry) {
    return *registry.Get<Tsolvefm>(QStringLiteral("solvefm"));
}

// The transient options show the present time at every refresh while they are visible.
class TransientOptionsFollower : public RunRefreshListener {
public:
    explicit TransientOptionsFollower(TTransoptform* form) : form_(form) {}
    void RunRefresh(State&) override {
        if (form_->isVisible()) form_->ShowCurrentTime();
    }

private:
    TTransoptform* form_;
};

// The batch window and the solve window's shutdown countdown.
void ConnectBatchWindow(WindowRegistry& registry) {
    auto* batch = registry.Get<TBatchForm>(QStringLiteral("BatchForm"));
    auto* solve = registry.Get<Tsolvefm>(QStringLiteral("solvefm"));
    if (!batch || !solve) return;
    solve->SetBatchHooks([batch] { batch->close(); },
                         [batch](int secondsLeft) {
                             batch->L2->setText(QStringLiteral("Simulation finished. ") +
                                                QString::number(secondsLeft) +
                                                QStringLiteral(" seconds to shutdown - cancel batch "
                                                               "job to interrupt!"));
                         });
    QObject::connect(batch, &TBatchForm::CountdownStopped, solve, &Tsolvefm::StopBatchCountdown);
    QObject::connect(batch, &TBatchForm::CountdownRestarted, solve, &Tsolvefm::RestartBatchCountdown);
}

}  // namespace

void RegisterShellWindows(WindowRegistry& registry, State& state, QtDiagnostics& diagnostics) {
    registry.Register(OrderBatchForm, QStringLiteral("BatchForm"), [&](QWidget* main) {
        return new TBatchForm(state, diagnostics, main);
    });
    registry.Register(OrderSettForm, QStringLiteral("SettForm"),
                      [&](QWidget* main) { return new TSettForm(state, main); });
    registry.Register(OrderEditOutForm, QStringLiteral("EditOutForm"),
                      [&](QWidget* main) { return new TEditOutForm(state, main); });
    registry.Register(OrderOptfileform, QStringLiteral("optfileform"),
                      [&](QWidget* main) { return new Toptfileform(state, main); });
    registry.Register(OrderUpdateForm, QStringLiteral("UpdateForm"), [&](QWidget* main) {
        const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("FENTO"),
                                 QStringLiteral("FENTO"));
        return new TUpdateForm(state, diagnostics, TUpdateForm::ReadSettings(settings), main);
    });
    registry.Register(OrderAboutBoxForm, QStringLiteral("AboutBoxForm"), [&](QWidget* main) {
        return new TAboutBoxForm(state.Shell.MemoryEstimateText,
                                 registry.Get<TUpdateForm>(QStringLiteral("UpdateForm")), main);
    });
    registry.Register(OrderOptform, QStringLiteral("Optform"), [&](QWidget* main) {
        return new TOptform(state, SolveWindow(registry), main);
    });
    registry.Register(OrderTransoptform, QStringLiteral("Transoptform"), [&](QWidget* main) {
        auto* form = new TTransoptform(state, SolveWindow(registry), main);
        auto* follower = new TransientOptionsFollower(form);
        QObject::connect(form, &QObject::destroyed, [follower] { delete follower; });
        SolveWindow(registry).AddRefreshListener(follower);
        return form;
    });
    registry.Register(OrderScreenUpdateForm, QStringLiteral("ScreenUpdateForm"), [&](QWidget* main) {
        return new TScreenUpdateForm(state, SolveWindow(registry), diagnostics, main);
    });
    // The function window needs the steps window: the steps window is made first.
    registry.Register(OrderFuncForm, QStringLiteral("StepsForm"), [&](QWidget* main) {
        auto* steps = new TStepsForm(state, diagnostics, SolveWindow(registry), main);
        auto* mainForm = qobject_cast<TMainForm*>(main);
        if (mainForm)
            QObject::connect(mainForm, &TMainForm::UserInterfaceLocked, steps, [steps](bool locked) {
                locked ? steps->LockStepEditing() : steps->UnlockStepEditing();
            });
        return steps;
    });
    registry.Register(OrderFuncForm, QStringLiteral("FuncForm"), [&](QWidget* main) {
        return new TFuncForm(state, diagnostics, registry.Get<TStepsForm>(QStringLiteral("StepsForm")), main);
    });
    // The windows are made by CreateWindows, whose main window is the TMainForm.
    registry.Register(OrderInsertmeshform, QStringLiteral("insertmeshform"), [](QWidget* main) {
        return new Tinsertmeshform(*static_cast<TMainForm*>(main));
    });
    registry.Register(OrderSysInfoForm, QStringLiteral("SysInfoForm"),
                      [](QWidget* main) { return new TSysInfoForm(main); });
    registry.Register(OrderDefaultmtlform, QStringLiteral("Defaultmtlform"),
                      [&](QWidget* main) { return new TDefaultmtlform(state, diagnostics, main); });
    registry.Register(OrderDebug, QStringLiteral("Debug"),
                      [](QWidget* main) { return new TDebug(main); });
    registry.Register(OrderSolvefm, QStringLiteral("solvefm"), [&](QWidget* main) {
        return new Tsolvefm(state, diagnostics, registry, main);
    });
    registry.Register(OrderMemoLogForm1, QStringLiteral("MemoLogForm1"),
                      [](QWidget* main) { return new TMemoLogForm1(main); });
    registry.Register(OrderPrintDlg, QStringLiteral("PrintDlg"),
                      [&](QWidget* main) { return new TPrintDlg(state, main); });
    registry.Register(OrderWarningForm, QStringLiteral("WarningForm"),
                      [&](QWidget* main) { return new TWarningForm(state, main); });
    registry.Register(OrderResetForm, QStringLiteral("ResetForm"), [&registry](QWidget* main) {
        auto* form = new TResetForm(main);
        form->SetRecordHasLines([&registry] {
            const RecordWindowLink* record = FindRecordWindow(registry);
            return record && record->RecordEnabled() && record->RecordHasLines();
        });
        return form;
    });
    registry.Register(OrderNotesForm, QStringLiteral("NotesForm"),
                      [&](QWidget* main) { return new TNotesForm(state, main); });
    // The export dialogs show their box or plane in the 3-D view, which is reached by name.
    const auto showInView = [&registry](int which) {
        if (QWidget* view = registry.Find(QStringLiteral("Postform")))
            QMetaObject::invokeMethod(view, "ShowExportOverlay", Q_ARG(int, which));
    };
    registry.Register(OrderMatlabform, QStringLiteral("Matlabform"), [&, showInView](QWidget* main) {
        auto* form = new TMatlabform(state, diagnostics, main);
        form->ShowBoxInView = [showInView] { showInView(1); };
        return form;
    });
    registry.Register(OrderMatlab2dForm, QStringLiteral("Matlab2dForm"), [&, showInView](QWidget* main) {
        auto* form = new TMatlab2dForm(state, diagnostics, main);
        form->ShowPlaneInView = [showInView] { showInView(2); };
        return form;
    });
}

std::unique_ptr<TMainForm> CreateWindows(State& state, QtDiagnostics& diagnostics,
                                         WindowRegistry& registry, TSplashScreen* splash) {
    if (splash) splash->Step();
    auto mainForm = std::make_unique<TMainForm>(state, diagnostics, registry);
    mainForm->SetSplash(splash);
    registry.CreateAll(mainForm.get(), [splash](int order) {
        // The bar advances after window 7, window 8 and each of the windows 9 to 51.
        if (splash && order >= 7 && order <= 51) splash->Step();
    });
    ConnectBatchWindow(registry);
    if (auto* options = registry.Get<Toptfileform>(QStringLiteral("optfileform")))
        // The caption changes when another problem is opened or the problem saved under another
        // name; queued, so that the command has read or written its options by then.
        QObject::connect(
            mainForm.get(), &QWidget::windowTitleChanged, options,
            [options] {
                if (options->isVisible()) options->Refresh();
            },
            Qt::QueuedConnection);
    mainForm->ShowItemsOfBuiltWindows();
    // Model code shows a window by its name (the steps window after an invalid step list, ...);
    // the windows go with the main window, and so does the way to them.
    diagnostics.SetWindowShower([&registry](std::string_view variable) {
        registry.ShowAndRaise(QString::fromUtf8(variable.data(), static_cast<qsizetype>(variable.size())));
    });
    QObject::connect(mainForm.get(), &QObject::destroyed, [&diagnostics] { diagnostics.SetWindowShower({}); });
    if (auto* debug = registry.Get<TDebug>(QStringLiteral("Debug"))) {
        diagnostics.SetMessageSink([debug](std::string_view line) { debug->AddLine(line); });
        diagnostics.SetMessageClearer([window = QPointer<TDebug>(debug)] {
            if (window) window->ClearMessages();
        });
    }
    if (auto* log = registry.Get<TMemoLogForm1>(QStringLiteral("MemoLogForm1")))
        diagnostics.SetInfoLogSink([log](std::string_view line) { log->AddLine(line); });
    if (auto* warning = registry.Get<TWarningForm>(QStringLiteral("WarningForm"))) {
        diagnostics.SetWarningSink([warning](std::string_view line) { warning->AddLine(line); });
        QObject::connect(warning, &QObject::destroyed, [&diagnostics] { diagnostics.SetWarningSink({}); });
    }
    return mainForm;
}

}  // namespace fento::gui
