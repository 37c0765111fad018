// An exception thrown in an event handler never leaves the event loop: the application hands
// it to the main window's handler, which reports it in the message window and keeps the menus
// usable.

#include <QAction>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

#include "ShellTestSupport.h"
#include "shell/gui/FentoApplication.h"
#include "shell/gui/TDebug.h"

using namespace fento;
using namespace fento::gui;
using fento::gui::test::Program;

class ApplicationErrorTest : public QObject {
    Q_OBJECT
private slots:
    void AnExceptionInAHandlerGoesToTheMessageWindow() {
        QTemporaryDir folder;
        Program program(folder.path());
        QAction* file = program.main->findChild<QAction*>("File2");
        file->setEnabled(false);
        program.state.Run.StopCalculation = 0;

        QTimer::singleShot(0, [] { throw std::runtime_error("File not found"); });
        QTest::qWait(20);

        auto* debug = program.registry.Get<TDebug>("Debug");
        QVERIFY(debug->Text().contains("ERROR:\n  File not found"));
        QVERIFY(debug->isVisible());
        QVERIFY(file->isEnabled());
        QVERIFY(program.state.Run.StopCalculation);
        QCOMPARE(program.state.Shell.ExceptionCount, 1);
    }
};

int main(int argc, char** argv) {
    FentoApplication application(argc, argv);
    ApplicationErrorTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "ApplicationErrorTest.moc"
