#pragma once
// The program's start-up: the main window first, then every registered window in the creation
// order, with the splash window's progress bar advancing as the windows come up.

#include <memory>

#include "core/State.h"
#include "shell/messages/gui/QtDiagnostics.h"
#include "shell/gui/MainWindow.h"
#include "shell/gui/WindowRegistry.h"

namespace fento::gui {

class SplashScreen;

// Places in the creation order of the windows that the application shell builds.
enum ShellWindowOrder : int {
    OrderMainForm = 1,
    OrderBatchForm = 2,
    OrderUpdateForm = 6,
    OrderDefaultmtlform = 7,
    OrderAboutBoxForm = 8,
    OrderDebug = 11,
    OrderSolvefm = 12,
    OrderMemoLogForm1 = 13,
    OrderOptform = 14,
    OrderTransoptform = 15,
    OrderSettForm = 17,
    OrderEditOutForm = 20,
    OrderMatlabform = 24,
    OrderMatlab2dForm = 25,
    OrderScreenUpdateForm = 26,
    OrderInsertmeshform = 29,
    OrderFuncForm = 30,
    OrderStepsForm = 31,
    OrderOptfileform = 32,
    OrderSysInfoForm = 33,
    OrderPrintDlg = 37,
    OrderWarningForm = 45,
    OrderResetForm = 49,
    OrderNotesForm = 51,
};

// Registers the windows built so far (the application shell's, the solve window, the solver
// option, time-function, system-information, update and about windows).
void RegisterShellWindows(WindowRegistry& registry, State& state, QtDiagnostics& diagnostics);

// Creates the main window and then every registered window; routes the diagnostics' message
// and info-log lines to their windows. splash may be null.
std::unique_ptr<MainWindow> CreateWindows(State& state, QtDiagnostics& diagnostics,
                                         WindowRegistry& registry, SplashScreen* splash);

}  // namespace fento::gui
