#pragma once
// The program's multi-line text control: a QPlainTextEdit that pastes plain text only. The Qt of
// Debian 12 ends the program when a text control pastes clipboard or selection data that hold no
// format at all (nothing copied since the login, or the program that held the X11 selection has
// ended). Every way of pasting (Ctrl+V and Shift+Insert, the context menu, the middle click that
// pastes the X11 selection, a drop) reaches the text through the two overrides here, which
// insert the text of the data and take nothing else. A text that only shows messages takes no
// paste at all.

#include <QPlainTextEdit>

class QMimeData;

namespace fento::gui {

class TextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    // What a paste may put into the text: text, or nothing (a text that only shows messages).
    enum class Pastes { Text, Nothing };

    explicit TextEdit(QWidget* parent = nullptr, Pastes pastes = Pastes::Text);
    TextEdit(const QString& text, QWidget* parent, Pastes pastes = Pastes::Text);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    Pastes pastes_;
};

}  // namespace fento::gui
