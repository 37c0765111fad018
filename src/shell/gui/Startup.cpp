#include "shell/gui/Startup.h"

#include <QProgressBar>

#include "core/gui/Tsolvefm.h"
#include "shell/gui/TDebug.h"
#include "shell/gui/TDefaultmtlform.h"
#include "shell/gui/TMemoLogForm1.h"
#include "shell/gui/TNotesForm.h"
#include "shell/gui/TPrintDlg.h"
#include "shell/gui/TResetForm.h"
#include "shell/gui/TSplashScreen.h"
#include "shell/gui/TWarningForm.h"

namespace fento::gui {

void RegisterShellWindows(WindowRegistry& registry, State& state, QtDiagnostics& diagnostics) {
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
    registry.Register(OrderResetForm, QStringLiteral("ResetForm"),
                      [](QWidget* main) { return new TResetForm(main); });
    registry.Register(OrderNotesForm, QStringLiteral("NotesForm"),
                      [&](QWidget* main) { return new TNotesForm(state, main); });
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
    if (auto* debug = registry.Get<TDebug>(QStringLiteral("Debug")))
        diagnostics.SetMessageSink([debug](std::string_view line) { debug->AddLine(line); });
    if (auto* log = registry.Get<TMemoLogForm1>(QStringLiteral("MemoLogForm1")))
        diagnostics.SetInfoLogSink([log](std::string_view line) { log->AddLine(line); });
    return mainForm;
}

}  // namespace fento::gui
