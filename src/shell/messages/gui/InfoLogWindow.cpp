/*
 * Builds a read-only, non-wrapping text window that collects report lines, one per AddLine call.
 * Clear empties it and Text returns everything it shows.
 */
#include "shell/messages/gui/InfoLogWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/gui/TextEdit.h"

namespace fento::gui {

InfoLogWindow::InfoLogWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Info log (F12) (click right button to copy text)"));
    memo_ = new TextEdit(this, TextEdit::Pastes::Nothing);
    memo_->setObjectName(QStringLiteral("Memo1"));
    memo_->setReadOnly(true);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The custom context-menu policy replaces the usual menu, so a right click anywhere copies the
    // whole plain text to the clipboard, not just a selection.
    connect(memo_, &QWidget::customContextMenuRequested, this,
            [this] { QGuiApplication::clipboard()->setText(memo_->toPlainText()); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(memo_);
    resize(520, 360);
}

void InfoLogWindow::AddLine(std::string_view line) {
    memo_->appendPlainText(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
}

void InfoLogWindow::Clear() { memo_->clear(); }

QString InfoLogWindow::Text() const { return memo_->toPlainText(); }

}  // namespace fento::gui
