/*
 * Carries out the Editor menu of the main window on its plain-text editor. It adds the menu
 * actions, enables them from the editor and clipboard state, and routes each one to the editor, to
 * the find and replace dialogs it creates, or to the font chooser. Actions are looked up by object
 * name through the main window, so the names given in AddEditingItems must match those that
 * Edit1Click and SearchClick ask for. Searches go through FindInEditor and ReplaceInEditor with
 * the options each dialog reads from its controls, and a miss is reported through the diagnostics.
 * Ctrl+V elsewhere goes through PasteRouter.
 */
#include "shell/inputdata/gui/MainEditorCommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "core/gui/FontChoice.h"
#include "shell/inputdata/gui/EditorSearch.h"
#include "shell/messages/gui/QtDiagnostics.h"
#include "shell/inputdata/gui/FindDialog.h"
#include "shell/gui/MainWindow.h"
#include "shell/inputdata/gui/ReplaceDialog.h"
#include "shell/gui/WindowRegistry.h"

namespace fento::gui {

namespace {

// The windows whose text controls take a paste of the main window's Ctrl+V: the message
// window, the project notes and the record window.
constexpr const char* PasteWindows[] = {"Debug", "NotesForm", "RecordForm1"};

// Pastes into the first of the three control types the widget turns out to be; any other widget is
// left alone.
void Paste(QWidget* control) {
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) plain->paste();
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
        rich->paste();
    else if (auto* line = qobject_cast<QLineEdit*>(control))
        line->paste();
}

// Matches the same three types that Paste handles, so a control that passes this test is one Paste
// acts on.
bool IsTextControl(const QWidget* control) {
    return qobject_cast<const QPlainTextEdit*>(control) || qobject_cast<const QTextEdit*>(control) ||
           qobject_cast<const QLineEdit*>(control);
}

}  // namespace

MainEditorCommands::MainEditorCommands(MainWindow& main, QPlainTextEdit& editor, State& state,
                                       QtDiagnostics& diagnostics, WindowRegistry& registry)
    : QObject(&main), main_(main), editor_(editor), state_(state), diagnostics_(diagnostics), registry_(registry) {
    // Both dialogs are created once as children of the main window, so their fields keep the last
    // search between openings.
    FindDlg = new FindDialog(&main);
    ReplDlg = new ReplaceDialog(&main);
}

// Returns whatever the main window's Action lookup gives for the name. SearchClick tests the
// result for null before using it.
QAction* MainEditorCommands::Item(const char* name) const { return main_.Action(QString::fromLatin1(name)); }

void MainEditorCommands::AddEditingItems(QMenu& menu) {
    // Each action gets the object name that Item later finds it by, and its triggered signal runs
    // the given member.
    auto add = [&](const char* name, const QString& caption, void (MainEditorCommands::*command)()) {
        QAction* action = menu.addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, command);
        return action;
    };
    menu.addSeparator();
    add("undo1", QStringLiteral("&Undo          Ctrl+Z"), &MainEditorCommands::undo1Click);
    add("redo1", QStringLiteral("&Redo          Shift+Ctrl+Z"), &MainEditorCommands::redo1Click);
    menu.addSeparator();
    add("cut1", QStringLiteral("Cu&t               Ctrl+X"), &MainEditorCommands::cut1Click);
    add("copy1", QStringLiteral("&Copy          Ctrl+C"), &MainEditorCommands::copy1Click);
    add("paste1", QStringLiteral("&Paste         Ctrl+V"), &MainEditorCommands::paste1Click);
    add("delete1", QStringLiteral("&Delete        Del"), &MainEditorCommands::delete1Click);
    add("SelectAll2", QStringLiteral("&Select All"), &MainEditorCommands::SelectAll2Click);
    menu.addSeparator();
    add("Find1", QStringLiteral("&Find..."), &MainEditorCommands::find1Click);
    add("Replace1", QStringLiteral("&Replace..."), &MainEditorCommands::replace1Click);
    // Within this menu only Find next gets a real shortcut (F3); the other captions carry their
    // key names as text.
    add("Findnext1", QStringLiteral("Find &next"), &MainEditorCommands::findNext1Click)
        ->setShortcut(Qt::Key_F3);
    // Sets the initial enabling of the three search items once they exist.
    SearchClick();
}

// ---- Editing -------------------------------------------------------------------------------

void MainEditorCommands::Edit1Click() {
    const bool hasText = !editor_.document()->isEmpty();
    const bool selected = editor_.textCursor().hasSelection();
    // Paste is enabled when the clipboard holds text, while undo and redo follow the document's
    // own stacks.
    const QMimeData* clipboard = QApplication::clipboard()->mimeData();
    Item("SelectAll2")->setEnabled(hasText);
    Item("undo1")->setEnabled(editor_.document()->isUndoAvailable());
    Item("redo1")->setEnabled(editor_.document()->isRedoAvailable());
    Item("cut1")->setEnabled(selected);
    Item("copy1")->setEnabled(selected);
    Item("paste1")->setEnabled(clipboard && clipboard->hasText());
    // Find and Replace follow the text too: a text opened or typed since the last search is
    // searchable at once, not only after a run has unlocked the menu.
    SearchClick();
}

// Each edit reaches the change handler through the editor's change signal.
void MainEditorCommands::undo1Click() { editor_.undo(); }
void MainEditorCommands::redo1Click() { editor_.redo(); }
void MainEditorCommands::cut1Click() { editor_.cut(); }
void MainEditorCommands::copy1Click() { editor_.copy(); }
void MainEditorCommands::paste1Click() { editor_.paste(); }

void MainEditorCommands::delete1Click() {
    // Works on a copy of the editor's cursor, which still edits the same document. Without a
    // selection nothing is removed.
    QTextCursor cursor = editor_.textCursor();
    if (cursor.hasSelection()) cursor.removeSelectedText();
}

void MainEditorCommands::SelectAll2Click() {
    if (!editor_.document()->isEmpty()) editor_.selectAll();
}

// ---- Find and replace ----------------------------------------------------------------------

void MainEditorCommands::SearchClick() {
    const bool hasText = !editor_.document()->isEmpty();
    if (QAction* find = Item("Find1")) find->setEnabled(hasText);
    if (QAction* replace = Item("Replace1")) replace->setEnabled(hasText);
    // Find next also needs a text in the find dialog's field. The replace dialog's text does not
    // count here.
    if (QAction* next = Item("Findnext1")) next->setEnabled(hasText && !FindDlg->Options().Text.isEmpty());
}

void MainEditorCommands::NotFound(const QString& text) {
    diagnostics_.Notify(platform::MessageKind::Information,
                        ("Search string '" + text + "' not found").toStdString());
}

void MainEditorCommands::find1Click() {
    // Only an accepted dialog starts a search. SearchClick runs either way, since the dialog may
    // have changed the text to find.
    if (FindDlg->exec() == QDialog::Accepted) RunFind();
    SearchClick();
}

void MainEditorCommands::RunFind() {
    const SearchOptions options = FindDlg->Options();
    if (!FindInEditor(editor_, options)) NotFound(options.Text);
}

void MainEditorCommands::findNext1Click() {
    SearchOptions options = FindDlg->Options();
    if (options.Text.isEmpty()) return;
    // Global is switched off so that Find next continues from the caret rather than starting over
    // at the start of the text each time.
    options.Global = false;
    if (!FindInEditor(editor_, options)) NotFound(options.Text);
}

void MainEditorCommands::replace1Click() {
    // exec returns ReplaceOne (the same value as Accepted), ReplaceAll or Rejected. Both replace
    // results run the same RunReplace, which asks about each occurrence.
    const int result = ReplDlg->exec();
    if (result == ReplaceDialog::ReplaceOne || result == ReplaceDialog::ReplaceAll) RunReplace();
    SearchClick();
}

void MainEditorCommands::RunReplace() {
    const SearchOptions options = ReplDlg->Options();
    // The callback maps the message box buttons to ReplaceAnswer; any answer other than Yes or No
    // counts as Cancel. A true result from ReplaceInEditor leads to the not-found message.
    const bool ranOut = ReplaceInEditor(editor_, options, ReplDlg->Replacement(), [this] {
        const platform::Button answer = diagnostics_.MessageBox(
            platform::MessageKind::Confirmation, "Replace this occurrence?",
            platform::ButtonYes | platform::ButtonNo | platform::ButtonCancel, platform::ButtonYes);
        return answer == platform::ButtonYes  ? ReplaceAnswer::Yes
               : answer == platform::ButtonNo ? ReplaceAnswer::No
                                              : ReplaceAnswer::Cancel;
    });
    if (ranOut) NotFound(options.Text);
}

// ---- Font ----------------------------------------------------------------------------------

void MainEditorCommands::Font1Click() {
    // DialogOpen is set while the font dialog is open and cleared afterwards, whether or not a
    // font was chosen. Only monospaced fonts are offered.
    state_.Flags.DialogOpen = 1;
    const std::optional<QFont> chosen =
        ChooseFont(editor_.font(), &main_, QStringLiteral("Font"), QFontDialog::MonospacedFonts);
    state_.Flags.DialogOpen = 0;
    if (chosen) editor_.setFont(*chosen);
}

// ---- Paste router --------------------------------------------------------------------------

void MainEditorCommands::paste3Click() {
    // The focus and the widget under the mouse pointer are taken at the moment the command runs.
    PasteRouter(QApplication::focusWidget(), QApplication::widgetAt(QCursor::pos()));
}

// Checks in order: the editor, then a text control inside one of PasteWindows, then the
// pre-processor's drawing. Each match returns at once. When none fits, nothing happens.
void MainEditorCommands::PasteRouter(QWidget* focus, QWidget* underMouse) {
    if (focus == &editor_) {
        paste1Click();
        return;
    }
    // Each window is looked up by name in the registry, and a window it does not find is skipped.
    if (focus && IsTextControl(focus))
        for (const char* name : PasteWindows)
            if (const QWidget* window = registry_.Find(QString::fromLatin1(name)); window && window->isAncestorOf(focus)) {
                Paste(focus);
                return;
            }
    QWidget* preproc = registry_.Find(QStringLiteral("PreprocForm"));
    // The drawing counts only when the pre-processor window is visible and the widget under the
    // mouse is inside it with the object name CDDRAWBOX1, compared in upper case.
    if (!preproc || !preproc->isVisible() || !underMouse || !preproc->isAncestorOf(underMouse) ||
        underMouse->objectName().toUpper() != QStringLiteral("CDDRAWBOX1"))
        return;
    // The window is raised and activated and the drawing focused first, so the paste command or
    // key acts on the drawing.
    preproc->raise();
    preproc->activateWindow();
    underMouse->setFocus();
    // The pre-processor's own paste: its Ctrl+V command when it has one, else the key itself
    // on the drawing.
    const QKeySequence paste(Qt::CTRL | Qt::Key_V);
    // Searches all actions under the pre-processor for an enabled one bound to Ctrl+V and triggers
    // the first one found.
    for (QAction* action : preproc->findChildren<QAction*>())
        if (action->shortcut() == paste && action->isEnabled()) {
            action->trigger();
            return;
        }
    // Without such an action, a press and then a release of Ctrl+V are sent straight to the
    // drawing.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(underMouse, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(underMouse, &release);
}

}  // namespace fento::gui
