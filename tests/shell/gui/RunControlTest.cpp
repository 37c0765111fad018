// Run control through the main window: F9 runs the sample wall to its stop criterion and writes
// the output file, F9 again continues the same run, Stop ends a run, F10 runs a transient to its
// end time, and the reset dialog resets a problem that has results.

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "ShellTestSupport.h"
#include "core/gui/Tsolvefm.h"
#include "shell/gui/TResetForm.h"

using namespace fento;
using namespace fento::gui;
using fento::gui::test::Program;

namespace {

QString ExampleText() {
    QFile file(QStringLiteral(FENTO_TEST_DATA_DIR "/../../examples/wall-with-thermal-bridge.dat"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(file.readAll()).remove('\r');
}

// A desktop file that is not applied: the first start asks nothing.
const QTemporaryDir& WithDesktopFile(const QTemporaryDir& folder) {
    QFile file(folder.filePath("FENTO.DES"));
    if (file.open(QIODevice::WriteOnly)) file.write("FENTO 6.03 \r\n3921\r\n0 (x)\r\n");
    return folder;
}

// A program with the sample wall typed in, writing its output file into folder.
struct WallProgram : Program {
    explicit WallProgram(const QTemporaryDir& folder) : Program(WithDesktopFile(folder).path()) {
        main->show();
        main->FirstActivation();
        main->Editor1()->setPlainText(ExampleText());
        state.Solver.WriteToFile = 1;
        state.Files.OutputFileName = folder.filePath("WALL.OUT").toStdString();
    }
    Tsolvefm* Solve() { return registry.Get<Tsolvefm>("solvefm"); }
    void Press(const char* item) { main->Action(item)->trigger(); }
};

}  // namespace

class RunControlTest : public QObject {
    Q_OBJECT
private slots:
    void SteadyRunReachesItsCriterionAndContinuesOnTheNextStart() {
        QTemporaryDir folder;
        WallProgram program(folder);
        QCOMPARE(program.main->StatusText(), QStringLiteral(" Validation OK"));
        program.Press("Start1");
        QVERIFY(program.state.Run.SteadyInProgress);
        QVERIFY(!program.state.Flags.CalculationRunning);
        QCOMPARE(program.state.Run.StopCriterionHits, 30);
        const int iterations = program.state.Run.IterationCount;
        QVERIFY(iterations > 30);
        QVERIFY(program.Solve()->isVisible());
        QCOMPARE(program.Solve()->Button1()->text(), QStringLiteral("CLOSE"));
        QCOMPARE(program.Solve()->LabelText("L_iter"), QString::number(iterations));
        QVERIFY(program.main->StatusText().contains(" and stopped "));
        QVERIFY(QFileInfo(folder.filePath("WALL.OUT")).size() > 0);
        QVERIFY(program.main->Editor1()->isEnabled());

        // F9 again: the finished window closes and the same run goes on from where it stopped.
        program.Press("Start1");
        QVERIFY(program.state.Run.IterationCount > iterations);
        QCOMPARE(program.state.Run.StopCriterionHits, 30);
    }

    void StopEndsARunAndClosesTheSolveWindow() {
        QTemporaryDir folder;
        WallProgram program(folder);
        // The person presses Stop when the first values show.
        struct PressStop : RunRefreshListener {
            Tsolvefm* solve;
            void RunRefresh(State&) override { solve->Button1()->click(); }
        } pressStop;
        pressStop.solve = program.Solve();
        program.Solve()->AddRefreshListener(&pressStop);
        program.Press("Start1");
        QVERIFY(program.state.Shell.StopRequested);
        QCOMPARE(program.state.Run.IterationCount, 1);
        QVERIFY(!program.Solve()->findChild<QLabel*>("Donestr")->isVisibleTo(program.Solve()));
        QTRY_VERIFY(!program.Solve()->isVisible());
        QVERIFY(program.state.Run.SteadyInProgress);  // can be continued
    }

    void TransientRunGoesToItsEndTimeAfterTheSwitchQuestion() {
        QTemporaryDir folder;
        WallProgram program(folder);
        program.Press("Start1");
        program.state.Solver.StopTime = 6 * 3600.0;
        program.answers = {platform::ButtonYes};
        program.Press("Starttransientanalysis1");
        QVERIFY(program.Asked("Last simulation was for steady-state. Start transient now?"));
        QVERIFY(program.state.Run.TransientInProgress);
        QVERIFY(!program.state.Run.SteadyInProgress);
        QCOMPARE(program.state.Run.CurrentTime, 6 * 3600.0);
        QCOMPARE(program.Solve()->LabelText("LabelPercent"), QStringLiteral(" 100%"));
    }

    void TheResetDialogResetsTheCalculation() {
        QTemporaryDir folder;
        WallProgram program(folder);
        program.Press("Start1");
        QVERIFY(program.state.Run.IterationCount > 0);
        auto* reset = program.registry.Get<TResetForm>("ResetForm");

        QTimer::singleShot(0, reset, &QDialog::reject);
        program.Press("ResetAll");
        QVERIFY(program.state.Run.IterationCount > 0);

        QTimer::singleShot(0, reset, &QDialog::accept);
        program.Press("ResetAll");
        QCOMPARE(program.state.Run.IterationCount, 0);
        QVERIFY(!program.state.Run.SteadyInProgress);
        QVERIFY(!program.Solve()->isVisible());
        QCOMPARE(program.main->Action("Start1")->text(), QStringLiteral("&Start steady-state calculation"));
    }

    void NothingToSolveAndInvalidInputStartNothing() {
        QTemporaryDir folder;
        Program program(WithDesktopFile(folder).path());
        program.main->show();
        program.main->FirstActivation();
        program.main->Action("Start1")->trigger();
        QVERIFY(program.Asked("Nothing to solve."));
        program.main->Editor1()->setPlainText("3\n1 1\n");
        program.main->Action("Start1")->trigger();
        QVERIFY(program.main->StatusIsError());
        QVERIFY(!program.state.Run.SteadyInProgress);
        QCOMPARE(program.state.Run.IterationCount, 0);
    }
};

QTEST_MAIN(RunControlTest)
#include "RunControlTest.moc"
