#pragma once
// The main menu's keys in the program's other windows. One rule for every window: the keys of
// the main menu's program-wide items (the function keys and Ctrl+N, Ctrl+O, Ctrl+S) do from any
// window of the program what the item does from the main menu, with the main window's
// questions; a modal dialog keeps them. Two kinds of window keep such a key for themselves:
// - a window that has a command of its own on the key (the step list's and the record's Open
//   and Save): its own command runs, or nothing when that command is disabled;
// - a table that edits its current cell on F2.

#include <initializer_list>

class QMainWindow;

namespace fento::gui {

// Makes the items of main's menus with the given object names answer their keys from every
// window of the program, under the rule above.
void MakeKeysProgramWide(QMainWindow& main, std::initializer_list<const char*> itemNames);

}  // namespace fento::gui
