/*
 * A read-only, unwrapped tool window for the options file's text. Each showEvent rebuilds the
 * caption and text from State, so the view matches the options at the moment it is shown, and
 * SetText puts the caret at the start so the top is visible.
 */
#include "shell/gui/Toptfileform.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "shell/OptionsFile.h"

namespace fento::gui {

Toptfileform::Toptfileform(State& state, QWidget* parent)
    : QWidget(parent, Qt::Tool), state_(state) {
    EditorOPT = new QPlainTextEdit(this);
    EditorOPT->setReadOnly(true);
    EditorOPT->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(EditorOPT);
}

void Toptfileform::SetText(const std::string& text) {
    EditorOPT->setPlainText(QString::fromStdString(text));
    EditorOPT->moveCursor(QTextCursor::Start);
}

void Toptfileform::showEvent(QShowEvent* event) {
    setWindowTitle(QString::fromStdString(OptionsWindowCaption(state_.Files)));
    SetText(OptionFileText(state_));
    QWidget::showEvent(event);
}

}  // namespace fento::gui
