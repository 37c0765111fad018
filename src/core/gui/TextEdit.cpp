#include "core/gui/TextEdit.h"

#include <QMimeData>

namespace fento::gui {

TextEdit::TextEdit(QWidget* parent, Pastes pastes) : QPlainTextEdit(parent), pastes_(pastes) {}

TextEdit::TextEdit(const QString& text, QWidget* parent, Pastes pastes)
    : QPlainTextEdit(text, parent), pastes_(pastes) {}

bool TextEdit::canInsertFromMimeData(const QMimeData* source) const {
    return pastes_ == Pastes::Text && !isReadOnly() && source && source->hasText();
}

void TextEdit::insertFromMimeData(const QMimeData* source) {
    if (!canInsertFromMimeData(source)) return;
    const QString text = source->text();
    if (text.isEmpty()) return;
    // Qt's own insertion is given the text alone, never data of another kind or none.
    QMimeData plain;
    plain.setText(text);
    QPlainTextEdit::insertFromMimeData(&plain);
}

}  // namespace fento::gui
