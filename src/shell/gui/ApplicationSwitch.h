#pragma once
// Whether the program lost the focus to another application, as the window manager tells it.
// While the window manager moves or resizes one of our windows it holds the keyboard, and the
// program looks inactive for a moment although its own window is still the active one.

namespace fento::gui {

// True when the window manager's active window is a window of another application: no active
// window at all, a window of the program (also one just closed) and a window that the window
// manager does not manage as an application's (its own) are no switch. Where the window system cannot tell, a loss of the focus counts
// as a switch.
bool AnotherApplicationIsActive();

}  // namespace fento::gui
