// Pasting into the program's texts when the clipboard holds no data of any format (as under X11
// after a login, or once the program that copied has ended): the Qt of Debian 12 ended the
// program there. Every multi-line text takes the paste keys, its Paste command and a drop of
// empty or foreign data without a change; text still pastes where text may be typed, and the
// message window, which only shows messages, takes no paste at all.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include "PostTestSupport.h"

using namespace fento;
using namespace fento::gui;
using fento::gui::test::PreprocPostProgram;

namespace {

// What the clipboard holds: no format at all, an image only, or text.
QMimeData* NoData() { return new QMimeData; }
QMimeData* ImageOnly() {
    auto* data = new QMimeData;
    data->setImageData(QImage(4, 4, QImage::Format_RGB32));
    return data;
}
QMimeData* Text(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
    return data;
}

// The ways a person pastes into a text with the focus: the two paste keys, the Paste command
// (of the context menu and the editor menus), and the main window's Ctrl+V, which hands the
// paste to the text that has the focus.
void PasteEveryWay(QPlainTextEdit& text, MainWindow& main) {
    QTest::keyClick(&text, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&text, Qt::Key_Insert, Qt::ShiftModifier);
    text.paste();
    if (QAction* router = main.Action(QStringLiteral("paste3"))) router->trigger();
}

// A drop of data on the text.
void Drop(QPlainTextEdit& text, QMimeData* data) {
    const QPointF at(10, 10);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(text.viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(text.viewport(), &drop);
    delete data;
}

}  // namespace

class EmptyClipboardPasteTest : public QObject {
    Q_OBJECT
private slots:
    void NoDataOrForeignDataPastesNothingAndTextPastesWhereItMay() {
        QTemporaryDir folder;
        PreprocPostProgram program(folder.path());
        const auto textOf = [&](const char* window) {
            QWidget* owner = program.registry.Find(QString::fromLatin1(window));
            return owner ? owner->findChild<QPlainTextEdit*>() : nullptr;
        };
        const struct {
            const char* Name;
            std::function<QPlainTextEdit*()> Text;
            bool TakesText;
        } texts[] = {
            {"input-data editor", [&] { return program.main->Editor1(); }, true},
            {"function steps", [&] { return textOf("StepsForm"); }, true},
            {"project notes", [&] { return textOf("NotesForm"); }, true},
            {"record", [&] { return textOf("RecordForm1"); }, true},
            {"message window", [&] { return textOf("Debug"); }, false},
        };
        program.main->show();
        for (const auto& entry : texts) {
            QPlainTextEdit* text = entry.Text();
            QVERIFY2(text, entry.Name);
            text->window()->show();
            text->window()->activateWindow();
            text->setPlainText(QStringLiteral("kept"));
            text->setFocus();
            text->moveCursor(QTextCursor::End);
            for (QMimeData* (*data)() : {NoData, ImageOnly}) {
                QApplication::clipboard()->setMimeData(data());
                PasteEveryWay(*text, *program.main);
                QCOMPARE(text->toPlainText(), QStringLiteral("kept"));
                Drop(*text, data());
                QCOMPARE(text->toPlainText(), QStringLiteral("kept"));
            }
            QApplication::clipboard()->setMimeData(Text(QStringLiteral("+")));
            text->paste();
            QCOMPARE(text->toPlainText(), entry.TakesText ? QStringLiteral("kept+") : QStringLiteral("kept"));
            text->window()->hide();
        }
    }
};

QTEST_MAIN(EmptyClipboardPasteTest)
#include "EmptyClipboardPasteTest.moc"
