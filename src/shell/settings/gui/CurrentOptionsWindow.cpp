/*
 * A tool window that shows the options text of the settings in force in a read-only, unwrapped
 * editor. Each time it is shown it rebuilds both the caption and the text from the state, so it
 * stays current without being told of changes made while it was hidden.
 */
#include "shell/settings/gui/CurrentOptionsWindow.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/gui/TextEdit.h"
#include "shell/settings/OptionsFile.h"

namespace fento::gui {

CurrentOptionsWindow::CurrentOptionsWindow(State& state, QWidget* parent)
    : QWidget(parent, Qt::Tool), state_(state) {
    EditorOPT = new TextEdit(this, TextEdit::Pastes::Nothing);
    EditorOPT->setReadOnly(true);
    EditorOPT->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(EditorOPT);
}

void CurrentOptionsWindow::SetText(const std::string& text) {
    EditorOPT->setPlainText(QString::fromStdString(text));
    // Keeps the first option lines in view after the text is replaced.
    EditorOPT->moveCursor(QTextCursor::Start);
}

void CurrentOptionsWindow::Refresh() {
    setWindowTitle(QString::fromStdString(OptionsWindowCaption(state_.Files)));
    SetText(OptionFileText(state_));
}

void CurrentOptionsWindow::showEvent(QShowEvent* event) {
    Refresh();
    QWidget::showEvent(event);
}

}  // namespace fento::gui
