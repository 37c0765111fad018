// An exception thrown in an event handler never leaves the event loop: the application hands
// it to the main window's handler, which reports it in the message window and keeps the menus
// usable.

#include <QAction>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

#include "ShellTestSupport.h"
#include "preproc/PreprocModel.h"
#include "preproc/gui/PreprocWindows.h"
#include "shell/gui/FentoApplication.h"
#include "core/gui/SolveWindow.h"
#include "shell/messages/gui/MessageWindow.h"
#include <QFile>
#include <QPlainTextEdit>

using namespace fento;
using namespace fento::gui;
using fento::gui::test::Program;

// Each slot builds its own Program in a temporary folder, so the exception count and the message
// window start empty every time.
class ApplicationErrorTest : public QObject {
    Q_OBJECT
private slots:
    void AnExceptionInAHandlerGoesToTheMessageWindow() {
        QTemporaryDir folder;
        Program program(folder.path());
        QAction* file = program.main->findChild<QAction*>("File2");
        // File2 is disabled and the stop flag cleared beforehand, so the checks below show that
        // the handler re-enabled the menu and set the flag.
        file->setEnabled(false);
        program.state.Run.StopCalculation = 0;

        // The zero-delay timer makes the throw happen inside the event loop, not in the test body;
        // qWait gives the loop time to deliver it.
        QTimer::singleShot(0, [] { throw std::runtime_error("File not found"); });
        QTest::qWait(20);

        auto* debug = program.registry.Get<MessageWindow>("Debug");
        QVERIFY(debug->Text().contains("ERROR:\n  File not found"));
        QVERIFY(debug->isVisible());
        QVERIFY(file->isEnabled());
        QVERIFY(program.state.Run.StopCalculation);
        QCOMPARE(program.state.Shell.ExceptionCount, 1);
    }

    void TheSecondErrorSwitchesOffThePreprocessorsTextUpdate() {
        QTemporaryDir folder;
        PreprocModel model;
        // The pre-processor windows are registered against a local model, so the test can read the
        // model's settings afterwards.
        Program program(folder.path(), [&model](WindowRegistry& registry, State& state, QtDiagnostics& diagnostics) {
            RegisterPreprocWindows(registry, model, state, diagnostics);
        });
        // The pre-processor's Settings item, as the person sees it ticked.
        auto* item = program.registry.Find("PreprocForm")->findChild<QAction*>("Updateonchanges1");
        QVERIFY(item && item->isChecked());
        const std::string notice = "The Item \"Settings/Update on changes\" in the pre-processor will be disabled.";

        QTimer::singleShot(0, [] { throw std::runtime_error("first"); });
        // QTRY_COMPARE waits until the handler has counted the exception, because the handler runs
        // from the event loop.
        QTRY_COMPARE(program.state.Shell.ExceptionCount, 1);
        // After the first error the item is still ticked and no notice has come up; only the
        // second error unticks it.
        QVERIFY(item->isChecked());
        QVERIFY(!program.Asked(notice));

        QTimer::singleShot(0, [] { throw std::runtime_error("second"); });
        QTRY_COMPARE(program.state.Shell.ExceptionCount, 2);
        QVERIFY(program.Asked(notice));
        QVERIFY(!item->isChecked());
        QVERIFY(!model.Settings().UpdateOnChanges);

        // Once unticked, later errors say nothing more about it.
        program.boxes.clear();
        QTimer::singleShot(0, [] { throw std::runtime_error("third"); });
        QTRY_COMPARE(program.state.Shell.ExceptionCount, 3);
        QVERIFY(!program.Asked(notice));
    }

    void AnErrorDuringARunEndsItAndUnlocksTheWindows() {
        QTemporaryDir folder;
        QFile desktop(folder.filePath("FENTO.DES"));
        QVERIFY(desktop.open(QIODevice::WriteOnly));
        // The folder gets a desktop file before the Program is built, so the program starts with
        // one present.
        desktop.write("FENTO 6.03 \r\n3921\r\n0 (x)\r\n");
        desktop.close();
        Program program(folder.path());
        program.main->show();
        program.main->FirstActivation();
        QFile example(QStringLiteral(FENTO_TEST_DATA_DIR "/../../examples/wall-with-thermal-bridge.dat"));
        QVERIFY(example.open(QIODevice::ReadOnly));
        // An example problem gives Start1 something to solve, so the run really starts.
        program.main->Editor1()->setPlainText(QString::fromLatin1(example.readAll()).remove('\r'));

        // A refresh listener that throws turns the running calculation into the error path.
        struct Failing : RunRefreshListener {
            void RunRefresh(State&) override { throw std::runtime_error("Out of memory"); }
        } failing;
        auto* solve = program.registry.Get<SolveWindow>("solvefm");
        solve->AddRefreshListener(&failing);
        // Triggered from the event loop, so the exception raised during the run goes through the
        // application's handler.
        QTimer::singleShot(0, [&program] { program.main->Action("Start1")->trigger(); });
        auto* debug = program.registry.Get<MessageWindow>("Debug");
        QTRY_VERIFY(debug->Text().contains("ERROR:\n  Out of memory"));
        // The handler ends the run: the running flag is cleared, the stop flag is set, the editor
        // and File menu are usable again, and the status text says the run stopped.
        QVERIFY(!program.state.Flags.CalculationRunning);
        QVERIFY(program.state.Run.StopCalculation);
        QVERIFY(program.main->Editor1()->isEnabled());
        QVERIFY(program.main->findChild<QAction*>("File2")->isEnabled());
        QVERIFY(program.main->StatusText().contains(" and stopped "));
    }

    void ABatchRunThatCannotStartSaysWhyAndFails() {
        QTemporaryDir folder;
        Program program(folder.path());
        std::string failure;
        // In batch mode the reason goes to this handler instead of a message box, which is why
        // boxes must stay empty.
        program.main->SetBatchFailureHandler([&failure](const std::string& reason) { failure = reason; });
        program.state.Flags.BatchMode = 1;
        // An invalid text makes the first start fail on validation, so its reason begins with "
        // Error: ".
        program.main->Editor1()->setPlainText("3\n1 1\n");
        program.main->Action("Start1")->trigger();
        QVERIFY(QString::fromStdString(failure).startsWith(" Error: "));
        QVERIFY(program.boxes.empty());
        // With the editor empty, the second start finds nothing to solve.
        program.main->Editor1()->clear();
        program.main->Action("Start1")->trigger();
        // The notice stands in the log; the job's failure names the cause (here the new
        // problem's empty drawing).
        QCOMPARE(QString::fromStdString(program.batchLog.back()), QStringLiteral("Nothing to solve."));
        QCOMPARE(QString::fromStdString(failure),
                 QStringLiteral("Nothing to solve: the drawing of UNTITLED.Q7P holds no objects."));
    }
};

int main(int argc, char** argv) {
    // The application is built here rather than by QTEST_MAIN, so the slots run under the
    // program's own application object.
    FentoApplication application(argc, argv);
    ApplicationErrorTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "ApplicationErrorTest.moc"
