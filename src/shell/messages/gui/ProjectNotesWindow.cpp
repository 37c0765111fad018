#include "shell/messages/gui/ProjectNotesWindow.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

#include "core/gui/TextEdit.h"

namespace fento::gui {

ProjectNotesWindow::ProjectNotesWindow(State& state, QWidget* parent) : QWidget(parent, Qt::Window), state_(state) {
    setWindowTitle(QStringLiteral("Project notes"));
    memo_ = new TextEdit(this);
    memo_->setObjectName(QStringLiteral("Memo1"));
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(memo_, &QPlainTextEdit::textChanged, this, &ProjectNotesWindow::Memo1Change);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(memo_);
    resize(420, 300);
}

// The memo holds lines; the notes text ends its lines with CR LF, as the project file keeps
// them, so that notes opened and saved come back byte for byte.
QString ProjectNotesWindow::NotesText() const {
    return memo_->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void ProjectNotesWindow::SetNotesText(const QString& text) {
    const QSignalBlocker blocker(memo_);
    memo_->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).left(MaxLength));
}

void ProjectNotesWindow::Memo1Change() {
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
