#pragma once
// The "Mouse and keyboard commands" window of the 3-D and 2-D views: their keys and mouse
// actions in words.

#include <QDialog>

class QPlainTextEdit;

namespace fento::gui {

class ShortcutsWindow : public QDialog {
    Q_OBJECT
public:
    explicit ShortcutsWindow(QWidget* parent = nullptr);

    // The listed commands, one a line.
    static QString CommandText();
    // Scrolls the section headed heading ("3-D view", "2-D view") to the top of the list, so
    // that a view's own commands are the first a person reads.
    void ShowSection(const QString& heading);

    QPlainTextEdit* Memo = nullptr;
};

}  // namespace fento::gui
