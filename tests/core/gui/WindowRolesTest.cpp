// The windows layer: the geometry that keeps a frame on the screen and off the main window's
// menu bar, the roles it gives, the parent of a modal dialog and the window shown in front.
// Stacking and frames exist only under a window manager; the desktop tests look at those.

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include "core/gui/WindowRoles.h"

using namespace fento::gui;

Q_DECLARE_METATYPE(QRect)

class WindowRolesTest : public QObject {
    Q_OBJECT
private slots:
    void AFrameIsKeptOnTheScreenAndOffTheMenuBar_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("expected");
        // A 1600 x 1000 screen; the main window's menu bar (title bar included) is y 0..49.
        QTest::newRow("inside stays") << QRect(100, 200, 400, 300) << QRect(100, 200, 400, 300);
        QTest::newRow("title bar above the screen") << QRect(300, -17, 400, 300) << QRect(300, 50, 400, 300);
        QTest::newRow("past the right edge") << QRect(1400, 200, 424, 300) << QRect(1176, 200, 424, 300);
        QTest::newRow("past the bottom") << QRect(100, 900, 400, 300) << QRect(100, 700, 400, 300);
        QTest::newRow("left of the screen") << QRect(-30, 200, 400, 300) << QRect(0, 200, 400, 300);
        QTest::newRow("over the menu bar") << QRect(2, 44, 880, 700) << QRect(2, 50, 880, 700);
        QTest::newRow("over the menu bar, too high for the room below")
            << QRect(2, 10, 400, 990) << QRect(2, 50, 400, 950);
        QTest::newRow("larger than the screen") << QRect(-5, -5, 2000, 1200) << QRect(0, 50, 1600, 950);
    }
    void AFrameIsKeptOnTheScreenAndOffTheMenuBar() {
        QFETCH(QRect, frame);
        QFETCH(QRect, expected);
        const QRect screen(0, 0, 1600, 1000), menuBar(0, 0, 1600, 50);
        const QRect placed = KeepFrameOnScreen(frame, screen, menuBar);
        QCOMPARE(placed, expected);
        // A place read back and given again stays where it is.
        QCOMPARE(KeepFrameOnScreen(placed, screen, menuBar), placed);
    }

    void AWindowPlacedTwiceIsWhereItWas() {
        QWidget window(nullptr, Qt::Window);
        const QRect available = window.screen()->availableGeometry();
        const QRect wanted(available.right() - 100, available.top() + 80, 300, 200);
        const QRect first = PlaceOnScreen(&window, wanted);
        QVERIFY(available.contains(first));
        const QRect again = PlaceOnScreen(&window, QRect(window.pos(), window.size()));
        QCOMPARE(again, first);
        // Shown, with the frame the window system gives it: placed again, it stays.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect shown = PlaceOnScreen(&window, QRect(window.pos(), window.size()));
        QCOMPARE(window.frameGeometry(), shown);
        QVERIFY(available.contains(shown));
        QCOMPARE(PlaceOnScreen(&window, QRect(window.pos(), window.size())), shown);
        QCOMPARE(window.frameGeometry(), shown);
    }

    void ASecondaryWindowIsOwnedByItsParentAndAboveNothingElse() {
        QMainWindow main;
        for (const Qt::WindowType kind : {Qt::Window, Qt::Tool, Qt::Dialog}) {
            QWidget window(&main, kind | Qt::WindowStaysOnTopHint);
            SetSecondaryWindowRole(&window, kind);
            QCOMPARE(window.windowType(), kind);
            QVERIFY(window.isWindow());
            QCOMPARE(window.parentWidget(), static_cast<QWidget*>(&main));
            QVERIFY(!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        }
    }

    // A window covered by another one: showing it again brings it to the front as the active
    // window; a minimised one comes back too.
    void ShowingAShownWindowBringsItToTheFront() {
        QWidget first(nullptr, Qt::Window), second(nullptr, Qt::Window);
        first.show();
        second.show();
        second.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&second));
        ShowInFront(&first);
        QVERIFY(QTest::qWaitForWindowActive(&first));
        first.showMinimized();
        ShowInFront(&first);
        QVERIFY(!first.isMinimized());
        QVERIFY(first.isVisible());
    }

    // The material editor asked from the pick list: while it is open the pick list owns it,
    // and afterwards the pick list is active again; the editor goes back to its owner.
    void AModalDialogOpensOverTheWindowThatAsks() {
        QMainWindow main;
        SetMainWindow(&main);
        main.show();
        QWidget pickList(&main, Qt::Tool);
        pickList.show();
        pickList.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&pickList));
        QDialog editor(&main);
        QWidget* ownerWhileOpen = nullptr;
        bool activeWhileOpen = false;
        QTimer::singleShot(0, &editor, [&] {
            ownerWhileOpen = editor.parentWidget();
            activeWhileOpen = QTest::qWaitForWindowActive(&editor);
            editor.accept();
        });
        QCOMPARE(ExecOver(&editor), int(QDialog::Accepted));
        QCOMPARE(ownerWhileOpen, &pickList);
        QVERIFY(activeWhileOpen);
        QCOMPARE(editor.parentWidget(), static_cast<QWidget*>(&main));
        QTRY_COMPARE(QApplication::activeWindow(), &pickList);
        // With a modal dialog open, a question belongs to that dialog.
        QTimer::singleShot(0, &editor, [&] {
            ownerWhileOpen = DialogParent(&main);
            editor.reject();
        });
        editor.exec();
        QCOMPARE(ownerWhileOpen, static_cast<QWidget*>(&editor));
    }
};

QTEST_MAIN(WindowRolesTest)
#include "WindowRolesTest.moc"
