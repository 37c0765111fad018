#pragma once
// The main window's commands on the input-data editor: undo, redo, cut, copy, paste, delete
// and select all with their enabling when the Editor menu opens, find, replace and find next,
// the editor's font, and the paste router behind Ctrl+V.

#include <QObject>

#include "core/State.h"

class QAction;
class QMenu;
class QPlainTextEdit;
class QWidget;

namespace fento::gui {

class QtDiagnostics;
class FindDialog;
class MainWindow;
class ReplaceDialog;
class WindowRegistry;

class MainEditorCommands : public QObject {
    Q_OBJECT
public:
    MainEditorCommands(MainWindow& main, QPlainTextEdit& editor, State& state, QtDiagnostics& diagnostics,
                       WindowRegistry& registry);

    // Adds the editing, find and replace items to the editor submenu.
    void AddEditingItems(QMenu& editorMenu);

    // Opening the Editor menu: the items follow what the editor and the clipboard allow.
    void Edit1Click();
    void undo1Click();
    void redo1Click();
    void cut1Click();
    void copy1Click();
    void paste1Click();
    void delete1Click();
    void SelectAll2Click();

    // The dialogs, then the search.
    void find1Click();
    void replace1Click();
    void findNext1Click();
    // The search itself, with the dialog's present options.
    void RunFind();
    void RunReplace();
    // Find and Replace enabled when the editor holds text, Find next when there is a text to
    // find as well.
    void SearchClick();

    void Font1Click();

    // Ctrl+V in the main window: the focused text control pastes; else, when the mouse is over
    // the pre-processor's drawing, the pre-processor pastes its selection there.
    void paste3Click();
    void PasteRouter(QWidget* focus, QWidget* underMouse);

    FindDialog* FindDlg = nullptr;
    ReplaceDialog* ReplDlg = nullptr;

private:
    QAction* Item(const char* name) const;
    void NotFound(const QString& text);

    MainWindow& main_;
    QPlainTextEdit& editor_;
    State& state_;
    QtDiagnostics& diagnostics_;
    WindowRegistry& registry_;
};

}  // namespace fento::gui
