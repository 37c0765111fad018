/*
 * Writes an error that reached the event loop to the message window, stops the calculation and the
 * automatic mesh in the shared state, and has the observer restore the windows, with the menus and
 * cursor last.
 */
#include "shell/ApplicationErrorHandler.h"

#include <string>

namespace fento {

void HandleApplicationException(State& state, platform::Diagnostics& diagnostics,
                                std::string_view message, ApplicationErrorObserver& observer) {
    diagnostics.MessageLine("ERROR:");
    diagnostics.MessageLine("  " + std::string(message));
    observer.ShowMessageWindow();
    ++state.Shell.ExceptionCount;
    state.Run.StopCalculation = 1;
    state.Shell.StopRequested = 1;
    state.Flags.AutoMeshRunning = 0;
    observer.EnableAutoMeshStart();
    observer.EndVisibleRun();
    // The count is raised first, so the first error never unchecks the option.
    if (state.Shell.ExceptionCount > 1 && observer.UpdateOnChangesChecked()) {
        diagnostics.Notify(platform::MessageKind::Information,
                           "The Item \"Settings/Update on changes\" in the pre-processor will be "
                           "disabled.");
        observer.UncheckUpdateOnChanges();
    }
    observer.RestoreMenusAndCursor();
}

}  // namespace fento
