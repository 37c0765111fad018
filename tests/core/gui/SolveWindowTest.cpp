// The solve window's own controls: the relaxation field and spinner stay within 1.0 .. 2.0 and
// make the project unsaved; "Show flows" opens and closes the sets window; closing is refused
// while a run goes on.

#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

#include <map>
#include <string_view>

#include "core/gui/SolveWindow.h"
#include "core/gui/WindowDirectory.h"

using namespace fento;
using namespace fento::gui;

namespace {
// The other windows of the program, by name; none unless a test adds them.
struct Windows : WindowDirectory {
    std::map<QString, QWidget*> byName;
    QWidget* Find(const QString& variable) const override {
        const auto found = byName.find(variable);
        return found == byName.end() ? nullptr : found->second;
    }
};
}  // namespace

class SolveWindowTest : public QObject {
    Q_OBJECT
private slots:
    // A value typed into the relaxation field in any form is clamped to 1.0 .. 2.0, rewritten
    // with four decimals and used; a text that is no number is refused in words and the value
    // in force stays; the spinner steps from it and stays within the range.
    void RelaxationStaysBetweenOneAndTwo() {
        State state;
        platform::RecordingDiagnostics diagnostics;
        Windows registry;
        SolveWindow solve(state, diagnostics, registry);
        solve.show();
        auto* field = solve.findChild<QLineEdit*>(QStringLiteral("L_w"));
        QVERIFY(field);
        struct Case {
            const char* typed;
            float stored;
            const char* shown;
        };
        for (const Case& c : {Case{"1.6", 1.6f, "1.6000"}, Case{"2.5", 2.0f, "2.0000"},
                              Case{"0.5", 1.0f, "1.0000"}, Case{"1.5650", 1.565f, "1.5650"},
                              Case{"abc", 1.565f, "1.5650"}, Case{"1.7", 1.7f, "1.7000"}}) {
            state.Flags.ProjectSaved = 1;
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, QString::fromLatin1(c.typed));
            QTest::keyClick(field, Qt::Key_Return);
            QCOMPARE(state.Solver.RelaxationCoeff, c.stored);
            QCOMPARE(field->text(), QString::fromLatin1(c.shown));
            QVERIFY(!state.Flags.ProjectSaved);
            const bool refused = std::string_view(c.typed) == "abc";
            QCOMPARE(diagnostics.Boxes.size(), std::size_t{refused ? 1u : 0u});
            if (refused) QCOMPARE(diagnostics.Boxes[0].Text, std::string("Relaxation: enter a number from 1 to 2."));
            diagnostics.Boxes.clear();
        }
        const QList<QToolButton*> arrows = solve.findChildren<QToolButton*>();
        QToolButton* up = nullptr;
        QToolButton* down = nullptr;
        for (QToolButton* arrow : arrows) {
            if (arrow->arrowType() == Qt::UpArrow) up = arrow;
            if (arrow->arrowType() == Qt::DownArrow) down = arrow;
        }
        QVERIFY(up && down);
        QTest::mouseClick(up, Qt::LeftButton);
        QCOMPARE(field->text(), QStringLiteral("1.7100"));
        state.Solver.RelaxationCoeff = 1.995f;
        QTest::mouseClick(up, Qt::LeftButton);
        QCOMPARE(state.Solver.RelaxationCoeff, 2.0f);
        QTest::mouseClick(up, Qt::LeftButton);
        QCOMPARE(state.Solver.RelaxationCoeff, 2.0f);
        state.Solver.RelaxationCoeff = 1.0f;
        QTest::mouseClick(down, Qt::LeftButton);
        QCOMPARE(state.Solver.RelaxationCoeff, 1.0f);
    }

    // "Show flows" opens and closes the sets window on a click and on Space, and shows whether
    // the window is open however it was opened or closed.
    void ShowFlowsOpensAndClosesTheSetsWindow() {
        State state;
        platform::RecordingDiagnostics diagnostics;
        Windows registry;
        QWidget sets(nullptr, Qt::Window);
        registry.byName[QStringLiteral("Setsform")] = &sets;
        SolveWindow solve(state, diagnostics, registry);
        solve.show();
        QVERIFY(QTest::qWaitForWindowExposed(&solve));
        auto* box = solve.findChild<QCheckBox*>(QStringLiteral("CheckBoxShowsets"));
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("Show flows"));
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QVERIFY(sets.isVisible());
        QVERIFY(box->isChecked());
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
        QVERIFY(!sets.isVisible());
        QVERIFY(!box->isChecked());
        sets.show();  // F11
        QVERIFY(box->isChecked());
        sets.close();  // its own close button
        QVERIFY(!box->isChecked());
    }

    // An option window's "Apply" repaints the solve window: the criterion, the transient stop
    // time and progress, and the relaxation on show are those in force.
    void RepaintShowsTheSettingsInForce_data() {
        QTest::addColumn<bool>("steady");
        QTest::addColumn<int>("criterion");  // 0 flows, 1 temperatures, 2 iterations, 3 internal
        QTest::addColumn<double>("currentTime");
        QTest::addColumn<QString>("stopText");
        QTest::addColumn<QString>("percent");
        QTest::newRow("flows") << true << 0 << 0.0 << "Error Q < 0.02%" << "";
        QTest::newRow("temperatures") << true << 1 << 0.0 << "Error T < 0.5%" << "";
        QTest::newRow("iterations") << true << 2 << 0.0 << "Iter = 777" << "";
        QTest::newRow("internal flows") << true << 3 << 0.0 << "Sum int Q < 0.25 W" << "";
        QTest::newRow("transient, at the start") << false << 0 << 0.0 << " t = 1d" << "<0.01%";
        QTest::newRow("transient, at the end") << false << 0 << 86400.0 << " t = 1d" << " 100%";
    }
    void RepaintShowsTheSettingsInForce() {
        QFETCH(bool, steady);
        QFETCH(int, criterion);
        QFETCH(double, currentTime);
        QFETCH(QString, stopText);
        QFETCH(QString, percent);
        State state;
        platform::RecordingDiagnostics diagnostics;
        Windows windows;
        SolveWindow solve(state, diagnostics, windows);
        solve.show();
        SolverSettings& solver = state.Solver;
        solver.AnalysisIsSteady = steady;
        solver.StopOnFlows = criterion == 0;
        solver.StopOnTemps = criterion == 1;
        solver.StopOnIterations = criterion == 2;
        solver.StopOnInternalFlowSum = criterion == 3;
        solver.FlowCriterion = 2e-4f;
        solver.TempCriterion = 5e-3f;
        solver.MaxIterations = 777;
        solver.InternalFlowSumCriterion = 0.25f;
        solver.StopTime = 86400;
        solver.RelaxationCoeff = 1.5f;
        state.Run.CurrentTime = currentTime;
        solve.RepaintIfVisible();
        QCOMPARE(solve.LabelText("L_strstopcrit"), stopText);
        if (!steady) QCOMPARE(solve.LabelText("LabelPercent"), percent);
        QCOMPARE(solve.RelaxationShown(), 1.5f);
    }

    void ClosingIsRefusedWhileARunGoesOn() {
        State state;
        platform::RecordingDiagnostics diagnostics;
        Windows registry;
        SolveWindow solve(state, diagnostics, registry);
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
