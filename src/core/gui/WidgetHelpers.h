#pragma once
// Small pieces of widget code that several windows share.

#include <QButtonGroup>
#include <QFontMetrics>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include <initializer_list>
#include <span>

namespace fento::gui {

// An untitled group box of radio buttons added to layout, the first one checked; the buttons'
// ids in the group are their places in items, from 0.
inline QButtonGroup* AddRadioGroup(QWidget* parent, QVBoxLayout* layout,
                                   std::span<const char* const> items) {
    auto* box = new QGroupBox(parent);
    auto* column = new QVBoxLayout(box);
    auto* group = new QButtonGroup(parent);
    int id = 0;
    for (const char* item : items) {
        auto* button = new QRadioButton(QString::fromLatin1(item), box);
        group->addButton(button, id++);
        column->addWidget(button);
    }
    group->button(0)->setChecked(true);
    layout->addWidget(box);
    return group;
}

inline QButtonGroup* AddRadioGroup(QWidget* parent, QVBoxLayout* layout,
                                   std::initializer_list<const char*> items) {
    return AddRadioGroup(parent, layout, std::span<const char* const>(items.begin(), items.size()));
}

// The least width at which a window manager's title bar shows window's title whole: the title
// in a bold face of the window's font (title bars use a bold face about the size of the
// program's), and room for the frame's icon and its three buttons.
inline int TitleBarWidth(const QWidget& window) {
    constexpr int FrameIconAndButtons = 110;
    QFont bold = window.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(window.windowTitle()) + FrameIconAndButtons;
}

// Puts the caret at the end of text line `line` (from 1) and scrolls it into view; nothing
// happens for a line the text does not have.
inline void PutCaretAtLineEnd(QPlainTextEdit& editor, int line) {
    const QTextBlock block = editor.document()->findBlockByNumber(line - 1);
    if (!block.isValid()) return;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor.setTextCursor(cursor);
    editor.ensureCursorVisible();
}

}  // namespace fento::gui
