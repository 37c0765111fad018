/*
 * A top-level notes window with one unwrapped plain-text editor whose text is held to at most
 * MaxLength characters. SetNotesText loads text with signals blocked, while each user edit reaches
 * Memo1Change, which cuts overlong text and marks the project in State as unsaved.
 */
#include "shell/gui/TNotesForm.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

namespace fento::gui {

TNotesForm::TNotesForm(State& state, QWidget* parent) : QWidget(parent, Qt::Window), state_(state) {
    setWindowTitle(QStringLiteral("Project notes"));
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("Memo1"));
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(memo_, &QPlainTextEdit::textChanged, this, &TNotesForm::Memo1Change);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(memo_);
    resize(420, 300);
}

QString TNotesForm::NotesText() const { return memo_->toPlainText(); }

void TNotesForm::SetNotesText(const QString& text) {
    // Blocking textChanged keeps Memo1Change from running, so loading notes does not count as an
    // edit and does not clear ProjectSaved.
    const QSignalBlocker blocker(memo_);
    memo_->setPlainText(text.left(MaxLength));
}

void TNotesForm::Memo1Change() {
    const QString text = memo_->toPlainText();
    if (text.size() > MaxLength) {
        // Typed or pasted beyond the limit: keep the first MaxLength characters.
        const QSignalBlocker blocker(memo_);
        memo_->setPlainText(text.left(MaxLength));
        memo_->moveCursor(QTextCursor::End);
    }
    state_.Flags.ProjectSaved = 0;
}

}  // namespace fento::gui
