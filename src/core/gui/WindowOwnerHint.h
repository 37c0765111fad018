#pragma once
// The owner of a top-level window as the X11 window manager sees it (WM_TRANSIENT_FOR). Qt
// writes it only for dialogs and tool windows, and removes it from every other window each
// time the window is shown; a secondary window of the normal kind gets it here, just after it
// was shown, so that the window manager keeps it above its owner. Elsewhere nothing happens.
//
// The window manager minimises a window together with its owner and everything that owner owns.
// When that happens, the program has to know which window was meant: a taskbar (or any other
// program) asks the window manager to minimise one window by a message that the program can
// read as well.

class QWidget;

namespace fento::gui {

// Writes window's owner (the top-level window of owner) for the window manager; window must
// have a native window. Does nothing on other window systems.
void WriteWindowOwner(QWidget* window, QWidget* owner);
// Takes window's owner away: the window manager then treats it as a window of its own, also
// when it is a dialog or tool window (a window the person minimised alone). Does nothing on
// other window systems.
void ClearWindowOwner(QWidget* window);

// Starts reading the requests that other programs (a taskbar, a pager) send the window manager
// to minimise one of the program's windows. Does nothing on other window systems.
void WatchMinimiseRequests();
// The shown window of the program that another program last asked to be minimised, a moment
// ago, while the window manager would take its owner down with it; the request is forgotten.
// Null when there is none (a window's own minimise button sends no such request).
QWidget* TakeMinimiseRequest();

// Asks the window manager to minimise window, by the message a taskbar sends: the window keeps
// its maximised state all through, where Qt's own minimising of a maximised window takes the
// maximised state off and puts it back, and a restore read in between finds a normal window.
// False, with nothing done, when the window is not mapped or on other window systems.
bool AskWindowManagerToMinimise(QWidget* window);
// Asks the window manager to bring the minimised window back as it was: the window is mapped
// again (a request that comes after a minimise still on its way is carried out after it).
// False, with nothing done, when the window has no native window or on other window systems.
bool AskWindowManagerToRestore(QWidget* window);

}  // namespace fento::gui
