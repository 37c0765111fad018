// The dialogs and message boxes of the 3-D window (kept above the main window), opened as a
// person opens them: each is the window's own, opens above it as the active window, and gives the
// focus back to it when it closes, also when the main window lies behind. The same for the record
// window's "List of BC surfaces".

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

#include <functional>

#include "../../Post3DTestSupport.h"
#include "../../../shell/gui/ShellTestSupport.h"
#include "post/view3d/gui/CutOutDialog.h"
#include "post/records/gui/SurfaceListDialog.h"
#include "post/view3d/gui/Post3DWindow.h"
#include "post/records/gui/RecordWindow.h"
#include "post/gui/ShortcutsWindow.h"
#include "post/view3d/gui/MaterialLegend3DDialog.h"
#include "post/view3d/gui/ColourScale3DDialog.h"
#include "shell/messages/gui/QtDiagnostics.h"

using namespace fento;
using namespace fento::gui;
using namespace fento::testing;

namespace {

// The solved wall in the 3-D window (kept above the main window) over a main window, with real
// message boxes.
// The dialogs are made with the main window as parent, as the program makes them; the 3-D
// window takes them over.
struct WallOverMain {
    SampleWall wall;
    QtDiagnostics diagnostics{wall.state};
    QMainWindow main;
    ColourScale3DDialog* scale = new ColourScale3DDialog(diagnostics, &main);
    MaterialLegend3DDialog* material = new MaterialLegend3DDialog(&main);
    CutOutDialog* box = new CutOutDialog(wall.state, diagnostics, &main);
    ShortcutsWindow* help = new ShortcutsWindow(&main);
    Post3DWindow* form = new Post3DWindow(wall.state, diagnostics, scale, material, &main);

    WallOverMain() {
        diagnostics.SetDialogParent(&main);
        wall.Solve();
        form->SetCutOutDialog(box);
        form->SetShortcutsWindow(help);
        main.resize(600, 400);
        main.show();
        form->resize(1000, 760);
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        QTest::qWait(50);
        form->Tool("Tempbtn")->click();
    }
};

// What was seen of a dialog while it was open.
struct Seen {
    QString title;
    bool active = false, ownedByOpener = false, aboveOpener = false;
};

// Runs open(); once a window other than `opener` is active, records it and closes it with
// close(window). Returns what was seen.
Seen OpenAndClose(QWidget* opener, const std::function<void()>& open,
                  const std::function<void(QWidget*)>& close = [](QWidget* window) { window->close(); }) {
    Seen seen;
    int waited = 0;
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
        QWidget* window = QApplication::activeModalWidget();
        if (!window) window = QApplication::activeWindow();
        if (!window || window == opener || !window->isVisible()) return;
        // The platform activates a shown window a moment later.
        if (QApplication::activeWindow() != window && ++waited < 50) return;
        poll->stop();
        seen.title = window->windowTitle();
        seen.active = QApplication::activeWindow() == window;
        seen.ownedByOpener = window->parentWidget() == opener;
        seen.aboveOpener = window->windowHandle() && window->windowHandle()->transientParent() == opener->windowHandle();
        close(window);
    });
    poll->start();
    open();
    // A dialog that never showed leaves everything of seen false.
    static_cast<void>(QTest::qWaitFor([&] { return !poll->isActive(); }, 2000));
    delete poll;
    return seen;
}

void RightClick(QWidget* widget) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, widget->rect().center(), widget->mapToGlobal(widget->rect().center()));
    QCoreApplication::sendEvent(widget, &event);
}

}  // namespace

class Post3DWindowDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void EachDialogOpensAboveTheWindowAndGivesTheFocusBack_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("title");
        QTest::newRow("right click on T") << "T right" << "Temp 3D";
        QTest::newRow("T and Q, Options for scale") << "Tempformshow" << "Temp 3D";
        QTest::newRow("right click on Mat") << "Mat right" << "Solid";
        QTest::newRow("Details, Options for scale") << "Solidformshow" << "Solid";
        QTest::newRow("Details, Cut-out box options") << "UseMatlabBox" << "Cut-out box ";
        QTest::newRow("Tools, Help shortcuts") << "Help1" << "Mouse and keyboard commands";
        QTest::newRow("Settings, Text font") << "Fontsize" << "";
        QTest::newRow("Y without a plane") << "Y" << "FENTO";
        QTest::newRow("File, Cut image to clipboard") << "CutThis" << "FENTO";
    }
    void EachDialogOpensAboveTheWindowAndGivesTheFocusBack() {
        QFETCH(QString, how);
        QFETCH(QString, title);
        WallOverMain shown;
        Post3DWindow* form = shown.form;
        const auto open = [&] {
            if (how == "T right") RightClick(form->Tool("Tempbtn"));
            else if (how == "Mat right") RightClick(form->Tool("Solidbtn"));
            else if (how == "Solidformshow") {
                form->Tool("Solidbtn")->click();
                form->Action("Solidformshow")->trigger();
            } else if (how == "Y") {
                shown.wall.state.Display.PlaneNormal = 0;
                QTest::keyClick(form, Qt::Key_Y);
            } else form->Action(how.toLatin1().constData())->trigger();
        };
        const Seen seen = OpenAndClose(form, open, [](QWidget* window) {
            if (auto* dialog = qobject_cast<QDialog*>(window)) dialog->reject();
            else window->close();
        });
        if (!title.isEmpty()) QCOMPARE(seen.title, title);
        QVERIFY(seen.active);
        QVERIFY(seen.ownedByOpener);
        QVERIFY(seen.aboveOpener);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(form));
    }

    // Save image as bitmap into a folder that is not there: the question, the save dialog and
    // the error box each open over the 3-D window, and the focus comes back to it.
    void AFailedSaveSaysSoOverTheWindow() {
        WallOverMain shown;
        Post3DWindow* form = shown.form;
        // A folder where no file can be made, not even by the superuser.
        const QString path = QStringLiteral("/proc/fento-picture.bmp");
        QStringList titles;
        bool allOwned = true, allActive = true;
        int waited = 0;
        auto* poll = new QTimer(form);
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [&] {
            QWidget* window = QApplication::activeModalWidget();
            if (!window || window->property("seen").toBool()) return;
            if (QApplication::activeWindow() != window && ++waited < 50) return;
            waited = 0;
            window->setProperty("seen", true);
            titles << window->windowTitle();
            allOwned = allOwned && window->parentWidget() == form;
            allActive = allActive && QApplication::activeWindow() == window;
            if (auto* box = qobject_cast<QMessageBox*>(window)) {
                QTimer::singleShot(0, box, [box] { box->done(box->standardButton(box->buttons().last())); });
            } else if (auto* dialog = qobject_cast<QFileDialog*>(window)) {
                QTimer::singleShot(0, dialog, [dialog, path] {
                    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    if (!name) return dialog->reject();
                    name->setText(path);
                    QTest::keyClick(name, Qt::Key_Return);
                });
            }
        });
        poll->start();
        form->Action("Saveimageasbitmap1")->trigger();
        QVERIFY(QTest::qWaitFor([&] { return titles.size() >= 3 && !QApplication::activeModalWidget(); }, 5000));
        poll->stop();
        QCOMPARE(titles, (QStringList{QStringLiteral("FENTO"), QStringLiteral("Save image as bitmap"), QStringLiteral("FENTO")}));
        QVERIFY(allOwned);
        QVERIFY(allActive);
        QVERIFY(!QFile::exists(path));
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(form));
    }

    // A click on the "Data" cell of a surface-list column opens "List of BC surfaces" over the
    // record window; closing it leaves the record window in front, not the main window.
    void SurfaceListClosesBackOntoTheRecordWindow() {
        QTemporaryDir folder;
        {
            // A desktop file, so that no first-start dialog comes up.
            QFile desktop(folder.filePath(QStringLiteral("FENTO.DES")));
            QVERIFY(desktop.open(QIODevice::WriteOnly));
            desktop.write("FENTO 6.03 \r\n3921\r\n0 (x)\r\n");
        }
        test::Program program(folder.path());
        program.main->show();
        program.main->FirstActivation();
        auto* record = program.registry.Get<RecordWindow>(QStringLiteral("RecordForm1"));
        program.state.Problem.RecordColumns[2].Kind = RecordKindFlowList;
        record->SetColumnCount(2);
        record->show();
        record->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(record));
        QTableWidget* table = record->Table();
        const Seen seen = OpenAndClose(record, [&] {
            const QRect cell = table->visualRect(table->model()->index(1, 2));
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::qWait(20);
        });
        QCOMPARE(seen.title, QStringLiteral("List of BC surfaces"));
        QVERIFY(seen.active);
        QVERIFY(seen.ownedByOpener);
        QVERIFY(seen.aboveOpener);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(record));
    }
};

QTEST_MAIN(Post3DWindowDialogsTest)
#include "Post3DWindowDialogsTest.moc"
