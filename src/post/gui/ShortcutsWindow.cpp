/*
 * A non-modal help dialog that lists the mouse and key commands of the 3-D and 2-D views in a
 * read-only, fixed-pitch text. The text comes from CommandText and is set once in the constructor.
 * ShowSection scrolls it so that a given heading line stands at the top. This relies on the text
 * being unwrapped, so that one line is one block and one scroll step.
 */
#include "post/gui/ShortcutsWindow.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include "core/gui/TextEdit.h"

namespace fento::gui {

// The section headings "3-D view" and "2-D view" stand alone on their lines; ShowSection matches
// whole lines against them. The columns line up only in a fixed-pitch font.
QString ShortcutsWindow::CommandText() {
    return QStringLiteral(
        "3-D view\n"
        "\n"
        "Mouse (in the view):\n"
        "  Left button + drag sideways     rotate about y (Shift: about x, Ctrl: about z; x,y,z view only)\n"
        "  Left button + drag up/down      zoom\n"
        "  Right button + drag             move\n"
        "\n"
        "Keys:\n"
        "  Arrow keys    move the picture\n"
        "  Z / Shift+Z   zoom in / zoom out\n"
        "  E / Shift+E   rotate about z (x,y,z view)\n"
        "  Q / Shift+Q   rotate about x (x,y,z view)\n"
        "  W / Shift+W   rotate about y (x,y,z view)\n"
        "  0             view x,y,z\n"
        "  1             view y,z\n"
        "  2             view x,z\n"
        "  3             view x,y\n"
        "  4             white background on/off\n"
        "  5             maximize: each axis to its own length\n"
        "  B             next background colour\n"
        "  C             text font\n"
        "  G             label BC surfaces with their type values\n"
        "  H             numerical mesh on/off\n"
        "  I             input-mesh coordinates on/off\n"
        "  J             label BC surfaces with their type numbers\n"
        "  K             next mesh colour (mesh on)\n"
        "  L             heat sources on/off\n"
        "  P             boxes on/off\n"
        "  R             restore the view\n"
        "  T             rotation centre on/off\n"
        "  X             next axis colour\n"
        "  Y             temperature plane on/off\n"
        "  Esc           redraw\n"
        "\n"
        "2-D view\n"
        "\n"
        "Mouse (in the view):\n"
        "  Left button + drag up/down      zoom\n"
        "  Ctrl or Shift + left button + drag sideways   rotate\n"
        "  Right button + drag             move\n"
        "  Click a legend bar              its band off/on (right click: all bands)\n"
        "\n"
        "Keys:\n"
        "  Arrow keys    move the picture\n"
        "  Z / Shift+Z   zoom in / zoom out\n"
        "  E             rotate 90 degrees anticlockwise\n"
        "  Q / Shift+Q   rotate 5 degrees anticlockwise / clockwise\n"
        "  W / Shift+W   rotate 5 degrees clockwise / anticlockwise\n"
        "  3             view moved to the lower left and enlarged\n"
        "  4             white background on/off\n"
        "  5             maximize: each axis to its own length\n"
        "  B             next background colour\n"
        "  C             text font\n"
        "  H, V          numerical mesh on/off\n"
        "  I             input-mesh coordinates at the edges on/off\n"
        "  K             next mesh colour (mesh on)\n"
        "  R             restore the view\n"
        "  X             next axis colour\n"
        "  Esc           redraw\n");
}

// Non-modal, so the views keep taking mouse and keys while the list stays open.
ShortcutsWindow::ShortcutsWindow(QWidget* parent) : QDialog(parent, Qt::Dialog) {
    setObjectName(QStringLiteral("Shortcutsform"));
    setWindowTitle(QStringLiteral("Mouse and keyboard commands"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    Memo = new TextEdit(this, TextEdit::Pastes::Nothing);
    Memo->setObjectName(QStringLiteral("Memo1"));
    Memo->setReadOnly(true);
    // The TypeWriter hint makes Qt choose a fixed-pitch face when no font of that name exists,
    // which keeps the columns aligned.
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    Memo->setFont(fixed);
    // Lines are not wrapped, so that the scroll position counts lines; the last section can
    // still be scrolled to the top.
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Centre-on-scroll allows scrolling past the last line, so the 2-D section's heading can reach
    // the top although fewer lines follow it.
    Memo->setCenterOnScroll(true);
    Memo->setPlainText(CommandText());
    layout->addWidget(Memo);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(close);
    // The width leaves room for the longest unwrapped lines.
    resize(760, 600);
}

// Only a line equal to heading in full matches; the first match is used, and with none the view
// does not move.
void ShortcutsWindow::ShowSection(const QString& heading) {
    for (QTextBlock block = Memo->document()->begin(); block.isValid(); block = block.next())
        if (block.text() == heading) {
            // The cursor goes to the heading. With wrapping off the scroll bar counts blocks, so
            // setting it to the block's number puts the heading at the top.
            Memo->setTextCursor(QTextCursor(block));
            Memo->verticalScrollBar()->setValue(block.blockNumber());
            return;
        }
}

}  // namespace fento::gui
