// The solve window's own controls: the relaxation field and spinner stay within 1.0 .. 2.0 and
// make the project unsaved; closing is refused while a run goes on.

#include <QtTest>

#include "core/gui/Tsolvefm.h"
#include "shell/gui/WindowRegistry.h"

using namespace fento;
using namespace fento::gui;

class SolveWindowTest : public QObject {
    Q_OBJECT
private slots:
    void RelaxationStaysBetweenOneAndTwo() {
        State state;
        platform::RecordingDiagnostics diagnostics;
        WindowRegistry registry;
        Tsolvefm solve(state, diagnostics, registry);
        struct Case {
            const char* typed;
            float stored;
        };
        for (const Case& c : {Case{"2.5", 2.0f}, Case{"0.5", 1.0f}, Case{"1.7", 1.7f}}) {
            state.Flags.ProjectSaved = 1;
            solve.SetRelaxationText(QString::fromLatin1(c.typed));
            QCOMPARE(state.Solver.RelaxationCoeff, c.stored);
            QCOMPARE(solve.RelaxationShown(), c.stored);
            QVERIFY(!state.Flags.ProjectSaved);
        }
        state.Solver.RelaxationCoeff = 1.995f;
        solve.StepRelaxation(true);
        QCOMPARE(state.Solver.RelaxationCoeff, 2.0f);
        solve.StepRelaxation(true);
        QCOMPARE(state.Solver.RelaxationCoeff, 2.0f);
        state.Solver.RelaxationCoeff = 1.0f;
        solve.StepRelaxation(false);
        QCOMPARE(state.Solver.RelaxationCoeff, 1.0f);
    }

    void ClosingIsRefusedWhileARunGoesOn() {
        State state;
        platform::RecordingDiagnostics diagnostics;
        WindowRegistry registry;
        Tsolvefm solve(state, diagnostics, registry);
        solve.show();
        state.Flags.CalculationRunning = 1;
        QVERIFY(!solve.close());
        QCOMPARE(diagnostics.Boxes.back().Text, std::string("Stop calculation before closing!"));
        state.Run.StopCalculation = 1;  // stopping, but the iteration is not done yet
        QVERIFY(!solve.close());
        QVERIFY(solve.findChild<QWidget*>("waitpanel")->isVisible());
        state.Flags.CalculationRunning = 0;
        QVERIFY(solve.close());
    }
};

QTEST_MAIN(SolveWindowTest)
#include "SolveWindowTest.moc"
