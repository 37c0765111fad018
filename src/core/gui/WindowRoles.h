#pragma once
// The roles of the program's windows, decided in one place.
//
// - A secondary window is a top-level window owned by its parent window (normally the main
//   window): the window manager keeps it above its owner, in the same layer as every other
//   window of the desktop. No window of the program asks to be above everything: that layer
//   would cover the program's own questions and file dialogs.
// - A plain window (material editor, find, replace, default material, climate import) is a
//   top-level window like any other; as a modal dialog it still comes up over the window that
//   asks.
// - Every modal dialog, message box and file dialog is parented to DialogParent(): the window
//   that asks, or the active one, so that it comes up above the program's windows as the
//   active window; when it closes, HandFocusBack gives the focus back.
// - Every placement goes through PlaceOnScreen: the whole frame, title bar included, stays on
//   the available screen, and a secondary window never covers the main window's menu bar.

#include <QMargins>
#include <QRect>
#include <Qt>

#include <functional>

class QDialog;
class QWidget;

namespace fento::gui {

// Makes window a top-level window of the given kind (Qt::Window, Qt::Tool or Qt::Dialog),
// owned by its parent widget's window; the above-everything hint is cleared.
void SetSecondaryWindowRole(QWidget* window, Qt::WindowType kind = Qt::Window);
// Makes window a top-level window of the given kind that stays above nothing by itself.
void SetPlainWindowRole(QWidget* window, Qt::WindowType kind = Qt::Dialog);

// The window a modal dialog, message box or file dialog is to be parented to: the open modal
// window, else the top-level window of asking, else ActiveOrReturningWindow(), else the main
// window.
QWidget* DialogParent(QWidget* asking = nullptr);
// The active window; when there is none because a dialog has just closed and the window
// manager has not yet given the focus back, the window HandFocusBack gave it to.
QWidget* ActiveOrReturningWindow();
// Runs dialog modally over DialogParent(asking) and gives the focus back to that window when
// it closes; the dialog's own parent is kept for the rest of its life. Returns exec's result.
int ExecOver(QDialog* dialog, QWidget* asking = nullptr);
// A question that, centred over the window that asks, would hide that window's whole width (a
// narrow list asking about itself) opens beside it instead, right of it or else left of it,
// where the screen has room: what it asks about stays in sight. Set before dialog is shown.
void OpenBesideWhenCovering(QDialog* dialog, QWidget* window);
// Gives the focus back to window (when it is still shown) after a dialog over it closed.
void HandFocusBack(QWidget* window);

// Shows window, brings it to the front and makes it the active window; a window that is
// already shown is raised and activated, a minimised one is restored first.
void ShowInFront(QWidget* window);

// Minimises the main window, and every window it owns with it, as a taskbar does: the window
// manager is asked, and a maximised window stays maximised all through.
void MinimiseProgram(QWidget* main);
// Brings the main window and its windows back from a minimise (also one still on its way) in
// the state the main window had before it, and makes it the front and active window.
void BringProgramBack(QWidget* main);

// The main window whose menu bar secondary windows leave free (set once at start-up).
void SetMainWindow(QWidget* mainWindow);
QWidget* ProgramMainWindow();

// The window manager's frame around window's client area: the real one once the window is
// shown with a frame, else the one last seen on another window, else a common default.
QMargins FrameMargins(const QWidget* window);

// The frame rectangle moved (and, when it is larger than the screen, shrunk) so that it lies
// wholly inside available, and then moved down below keepFree when it overlaps it (as far as
// the screen allows). Pure geometry, in screen pixels.
QRect KeepFrameOnScreen(QRect frame, const QRect& available, const QRect& keepFree = {});

// The area of the main window's menu bar, title bar included, in screen pixels (empty without
// a main window or menu bar).
QRect MainMenuArea();

// Places window with its frame's top-left corner at wanted.topLeft() and its client area of
// wanted.size() (an empty size keeps the present one), kept on the screen and off the main
// window's menu bar. Returns the frame rectangle given to the window. A window that has no frame
// yet is placed inside the frame it is expected to get, and placed again from wanted once the
// window manager has framed it, whenever it is first shown.
QRect PlaceOnScreen(QWidget* window, QRect wanted);
// Gives window the frame rectangle frame as it is (already kept where it should be).
void PlaceOnScreenWithin(QWidget* window, const QRect& frame);

// The window's place as the desktop file stores it: its frame's top-left corner and its client
// area's size. For a window placed before the window manager framed it, the place it was given.
QRect WindowPlace(const QWidget* window);
// The corner of that place.
QPoint FramePosition(const QWidget* window);
// The window's frame on the screen, title bar included, as it is or (placed before it had a
// frame) as it will be. Use it in place of QWidget::frameGeometry, which can lag behind the
// window manager.
QRect FrameRect(const QWidget* window);
// The place the desktop file keeps for window: WindowPlace, or for a maximised (or full-screen)
// window the place it had before and takes again when it is restored.
QRect NormalWindowPlace(const QWidget* window);

// At window's first showing, places it by PlaceOnScreen at the place that wanted gives then
// (the windows it is placed beside have their final places by that time); a null rectangle
// leaves the window where it is.
void PlaceAtFirstShow(QWidget* window, std::function<QRect()> wanted);
// Window has been given its place for good (the desktop file): the place PlaceAtFirstShow
// would give it at its first showing is dropped.
void KeepPlaceAtFirstShow(QWidget* window);

}  // namespace fento::gui
