// Message boxes and questions: a box stays above every window of the program, those kept above
// the main window included; Enter gives the default answer and Escape the cancelling one. In a
// batch run a question takes its default answer unasked, except one the person asked for by
// pressing a button; both go to the batch log. Windows are shown on request outside batch runs
// only.

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <string>
#include <vector>

#include "shell/messages/gui/QtDiagnostics.h"

using namespace fento;
using namespace fento::gui;
using platform::Button;

// Each slot builds its own State and QtDiagnostics, so no answer, hook or batch flag carries over
// from one test to the next.
class MessageBoxesTest : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs the key pressed in the box with the button MessageBox must return: Return
    // gives Yes, the default passed in the call below, and Escape gives Cancel, which is among the
    // offered buttons.
    void ABoxOpensActiveOverTheAskingDialogAndAnswersEnterAndEscape_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("answer");
        // The key is stored as an int because the column is typed int; the test casts it back to
        // Qt::Key before clicking it.
        QTest::newRow("Enter saves") << int(Qt::Key_Return) << int(platform::ButtonYes);
        QTest::newRow("Escape cancels") << int(Qt::Key_Escape) << int(platform::ButtonCancel);
    }
    // MessageBox blocks in the box's own event loop, so the zero-delay timer fires while the box
    // is open: it finds the box as the active modal widget, records what it sees, then closes it
    // with the key.
    void ABoxOpensActiveOverTheAskingDialogAndAnswersEnterAndEscape() {
        QFETCH(int, key);
        QFETCH(int, answer);
        State state;
        QtDiagnostics diagnostics(state);
        // The options dialog is the window that is active when the question is asked; the box is
        // expected to become its child.
        QDialog options(nullptr, Qt::Dialog);
        options.show();
        options.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&options));
        // The defaults are the failing values, so a timer that finds no modal box makes the checks
        // below fail instead of passing.
        bool active = false, aboveEverything = true;
        QWidget* over = nullptr;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            active = QTest::qWaitForWindowActive(box);
            // Expected false: the box does not set the stays-on-top hint; it stays above the
            // asking window through its parent, checked by the value recorded in over.
            aboveEverything = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            over = box->parentWidget();
            QTest::keyClick(box, Qt::Key(key));
        });
        const Button given = diagnostics.MessageBox(
            platform::MessageKind::Information, "Do you wish to save the changes in text file WALL.DAT?",
            platform::ButtonYes | platform::ButtonNo | platform::ButtonCancel, platform::ButtonYes);
        QCOMPARE(int(given), answer);
        QVERIFY(active);
        QVERIFY(!aboveEverything);
        QCOMPARE(over, static_cast<QWidget*>(&options));
        // Activation returns to the dialog asynchronously once the box closes, so the check polls
        // with QTRY_COMPARE instead of testing once.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&options));
    }

    // Each loop pass swaps in recording lambdas for the asker, the batch log and the window
    // shower, so both modes are compared by what was recorded and nothing is put on screen.
    void ABatchRunAsksOnlyWhatThePersonAskedForAndShowsNoWindows() {
        for (const bool batch : {true, false}) {
            State state;
            state.Flags.BatchMode = batch;
            QtDiagnostics diagnostics(state);
            std::vector<std::string> log, asked, shown;
            diagnostics.SetBatchLogSink([&](std::string_view line) { log.emplace_back(line); });
            // The asker answers Yes every time, so a Yes result means the question was really
            // asked; a No can only come from the default.
            diagnostics.SetAsker([&](platform::MessageKind, std::string_view text, unsigned, Button) {
                asked.emplace_back(text);
                return platform::ButtonYes;
            });
            diagnostics.SetWindowShower([&](std::string_view variable) { shown.emplace_back(variable); });
            const unsigned yesNo = platform::ButtonYes | platform::ButtonNo;
            // The default here is No: in batch mode MessageBox returns No without calling the
            // asker and logs the line with "answered by the batch job".
            const Button unasked =
                diagnostics.MessageBox(platform::MessageKind::Confirmation, "Reset calculation?", yesNo,
                                       platform::ButtonNo);
            // AskPerson reaches the asker in both modes; in batch mode its Yes is also logged,
            // without the batch-job note.
            const Button pressed = diagnostics.AskPerson(
                platform::MessageKind::Confirmation, "Do you want to stop batch job?", yesNo, platform::ButtonNo);
            diagnostics.ShowWindow("StepsForm");
            QCOMPARE(unasked, batch ? platform::ButtonNo : platform::ButtonYes);
            QCOMPARE(pressed, platform::ButtonYes);
            const std::vector<std::string> expectAsked =
                batch ? std::vector<std::string>{"Do you want to stop batch job?"}
                      : std::vector<std::string>{"Reset calculation?", "Do you want to stop batch job?"};
            const std::vector<std::string> expectLog =
                batch ? std::vector<std::string>{"Reset calculation? -> No (answered by the batch job)", "Do you want to stop batch job? -> Yes"}
                      : std::vector<std::string>{};
            const std::vector<std::string> expectShown =
                batch ? std::vector<std::string>{} : std::vector<std::string>{"StepsForm"};
            QCOMPARE(asked, expectAsked);
            QCOMPARE(log, expectLog);
            QCOMPARE(shown, expectShown);
        }
    }
};

QTEST_MAIN(MessageBoxesTest)
#include "MessageBoxesTest.moc"
