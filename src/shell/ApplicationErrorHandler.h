#pragma once
// What the program does with an unexpected error that reaches the event loop: it never shows a
// box of its own; it writes "ERROR:" and the message to the message window, ends a running
// calculation and an automatic-mesh sequence, leaves the Solve and File menus usable, and from
// the second error on switches off the pre-processor's automatic text update once.

#include <string_view>

#include "core/State.h"
#include "platform/Diagnostics.h"

namespace fento {

// The windows' part of the handling. Windows that are not built yet have nothing to do.
class ApplicationErrorObserver {
public:
    virtual ~ApplicationErrorObserver() = default;
    // Brings the message window up after the error lines were added.
    virtual void ShowMessageWindow() {}
    // Enables the automatic-mesh window's "Start calc" button.
    virtual void EnableAutoMeshStart() {}
    // Ends the run of a visible solve window (SolveWindow.CalculationDone).
    virtual void EndVisibleRun() {}
    // The pre-processor's "Update text editor upon changes".
    virtual bool UpdateOnChangesChecked() const { return false; }
    virtual void UncheckUpdateOnChanges() {}
    // Enables the Solve and File menus and restores the default cursor.
    virtual void RestoreMenusAndCursor() {}
};

void HandleApplicationException(State& state, platform::Diagnostics& diagnostics,
                                std::string_view message, ApplicationErrorObserver& observer);

}  // namespace fento
