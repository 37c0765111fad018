/*
 * Builds the message window: a non-wrapping text area under a menu bar whose Clear action empties
 * it. Lines arrive through AddLine. ShowLastError searches up from the bottom for the latest line
 * that reads exactly "ERROR:" and scrolls that line into view.
 */
#include "shell/messages/gui/MessageWindow.h"

#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include "core/gui/TextEdit.h"

namespace fento::gui {

MessageWindow::MessageWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Message window"));
    // The messages are shown here: a paste, even of text, puts nothing among them.
    memo_ = new TextEdit(this, TextEdit::Pastes::Nothing);
    memo_->setObjectName(QStringLiteral("Memo1"));
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* menuBar = new QMenuBar(this);
    QAction* clear = menuBar->addAction(QStringLiteral("Clear"));
    clear->setObjectName(QStringLiteral("Clear1"));
    connect(clear, &QAction::triggered, this, &MessageWindow::ClearMessages);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(menuBar);
    layout->addWidget(memo_);
    resize(480, 300);
}

void MessageWindow::AddLine(std::string_view line) {
    memo_->appendPlainText(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
}

void MessageWindow::ClearMessages() { memo_->clear(); }

QString MessageWindow::Text() const { return memo_->toPlainText(); }

void MessageWindow::ShowLastError() {
    // Walking back from the last block finds the newest report first. If no block matches, the
    // loop runs out and the view stays where it was.
    for (QTextBlock block = memo_->document()->lastBlock(); block.isValid(); block = block.previous()) {
        // Only a block whose whole text is "ERROR:" counts; a line that merely contains it is
        // passed over.
        if (block.text() != QLatin1String("ERROR:")) continue;
        // Lines do not wrap here: the scroll bar counts lines.
        memo_->verticalScrollBar()->setValue(block.blockNumber());
        return;
    }
}

}  // namespace fento::gui
