// Run control through the main window: F9 runs the sample wall to its stop criterion and writes
// the output file, F9 again continues the same run, Stop ends a run, F10 runs a transient to its
// end time, and the reset dialog resets a problem that has results.

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "core/gui/TimeFunctionDialog.h"
#include "core/gui/FunctionStepsWindow.h"
#include "core/gui/SolveWindow.h"
#include "shell/run/gui/ResetDialog.h"
#include "shell/messages/gui/WarningWindow.h"

using namespace fento;
using namespace fento::gui;
using fento::gui::test::SampleWallProgram;
using fento::gui::test::SampleWallText;
using fento::gui::test::ShownProgram;

namespace {

// The sample wall whose outside boundary follows the time function.
QString WallWithFunctionText() {
    QString text = SampleWallText();
    text.replace(QStringLiteral("1  -10 0.04 outside"), QStringLiteral("3  0.04 outside"));
    return text;
}

// Calls `see` once, at the first display refresh of a run.
struct AtFirstRefresh : RunRefreshListener {
    std::function<void()> see;
    int starts = 0;
    void RunStarting(State&) override { ++starts; }
    void RunRefresh(State&) override {
        if (!see) return;
        const auto once = std::move(see);
        see = {};
        once();
    }
};

QString FileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

// A program with the sample wall typed in, writing its output file into folder.
struct WallProgram : SampleWallProgram {
    explicit WallProgram(const QTemporaryDir& folder, const QString& text = SampleWallText())
        : SampleWallProgram(folder, {}, text) {
        state.Solver.WriteToFile = 1;
        state.Files.OutputFileName = folder.filePath("WALL.OUT").toStdString();
    }
    SolveWindow* Solve() { return registry.Get<SolveWindow>("solvefm"); }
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
            SolveWindow* solve;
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

    // An output file named as one of the program's own files would replace it: the start is
    // refused with a message naming both, nothing runs, and the file stays.
    void OutputFileThatIsTheDesktopFileIsRefused() {
        QTemporaryDir folder;
        WallProgram program(folder);
        const QString desktop = folder.filePath("FENTO.DES");
        const QString before = FileText(desktop);
        program.state.Files.OutputFileName = desktop.toStdString();
        program.Press("Start1");
        QCOMPARE(program.state.Run.IterationCount, 0);
        QVERIFY(!program.Solve()->isVisible());
        QCOMPARE(FileText(desktop), before);
        const std::string told = "The output file " + desktop.toStdString() + " is the desktop file ";
        QVERIFY(std::any_of(program.boxes.begin(), program.boxes.end(), [&](const auto& box) {
            return box.Kind == platform::MessageKind::Error && box.Text.starts_with(told) &&
                   box.Text.find("/FENTO.DES: ") != std::string::npos;
        }));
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
        auto* reset = program.registry.Get<ResetDialog>("ResetForm");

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

    // What the run lock disables, in a table; all of it comes back at the end of the run, and
    // the Solve menu stays enabled for F9 and F10.
    void TheRunLockDisablesWhatMustNotChangeDuringARun() {
        QTemporaryDir folder;
        WallProgram program(folder);
        auto* steps = program.registry.Get<FunctionStepsWindow>("StepsForm");
        auto* function = program.registry.Get<TimeFunctionDialog>("FuncForm");
        const QPlainTextEdit* editor = program.main->Editor1();
        struct Control {
            const char* name;
            std::function<bool()> enabled;
        };
        std::vector<Control> locked;
        for (const char* item : {"File2", "Edit1", "Reset1", "ResetTemp", "ResetAll"})
            locked.push_back({item, [&program, item] { return program.main->Action(item)->isEnabled(); }});
        locked.push_back({"editor", [editor] { return editor->isEnabled() && !editor->isReadOnly(); }});
        locked.push_back({"step list", [steps] { return steps->EditSteps->isEnabled(); }});
        locked.push_back({"function type", [function] { return function->TypeGroup->isEnabled(); }});
        locked.push_back({"transient options shown", [&program] { return program.registry.Find("Transoptform")->isVisible(); }});
        locked.push_back({"output-file options shown", [&program] { return program.registry.Find("SettForm")->isVisible(); }});
        program.registry.Find("Transoptform")->show();
        program.registry.Find("SettForm")->show();

        std::vector<std::string> enabledDuringRun;
        bool solveMenu = false;
        AtFirstRefresh watch;
        watch.see = [&] {
            for (const Control& control : locked)
                if (control.enabled()) enabledDuringRun.push_back(control.name);
            solveMenu = program.main->Action("Solve1")->isEnabled();
        };
        program.Solve()->AddRefreshListener(&watch);
        program.Press("Start1");
        QCOMPARE(enabledDuringRun, std::vector<std::string>{});
        QVERIFY(solveMenu);
        for (const Control& control : locked)
            if (std::string(control.name).find("shown") == std::string::npos) QVERIFY2(control.enabled(), control.name);
    }

    // F9 while a calculation runs brings the solve window forward and does nothing else.
    void F9DuringARunOnlyBringsTheSolveWindowForward() {
        QTemporaryDir folder;
        WallProgram program(folder);
        AtFirstRefresh watch;
        bool minimizedAfterF9 = true;
        watch.see = [&] {
            program.Solve()->showMinimized();
            program.Press("Start1");
            minimizedAfterF9 = program.Solve()->isMinimized();
        };
        program.Solve()->AddRefreshListener(&watch);
        program.Press("Start1");
        QVERIFY(!minimizedAfterF9);
        QCOMPARE(watch.starts, 1);
        QVERIFY(program.boxes.empty());
        QCOMPARE(program.state.Run.StopCriterionHits, 30);  // the one run went on to its end
    }

    // "Notify when solved": the main window, minimised during the run, comes back at the end in
    // the state it had before, a maximised window maximised.
    void NotifyWhenSolvedRestoresTheMainWindowAsItWas() {
        for (const bool maximised : {true, false}) {
            QTemporaryDir folder;
            WallProgram program(folder);
            program.state.Shell.NotifyWhenSolved = 1;
            if (maximised) program.main->showMaximized();
            AtFirstRefresh watch;
            watch.see = [&] { program.main->showMinimized(); };
            program.Solve()->AddRefreshListener(&watch);
            program.Press("Start1");
            QCOMPARE(watch.starts, 1);
            QVERIFY(!program.main->isMinimized());
            QCOMPARE(program.main->isMaximized(), maximised);
        }
    }

    // A failed preparation: the run does not start, the interface stays unlocked, no run is in
    // progress, and the next start asks no switch question and prepares again.
    void APreparationFailureStartsNothingAndTheNextStartPreparesAgain() {
        QTemporaryDir folder;
        WallProgram program(folder, WallWithFunctionText());
        const char* steadyFunction =
            "Only transient simulations can be made for boundary conditions that depend on time "
            "(function). Please choose transient simulation or remove function.";
        for (int attempt = 1; attempt <= 2; ++attempt) {
            program.Press("Start1");
            QCOMPARE(int(program.boxes.size()), attempt);
            QCOMPARE(program.boxes.back().Text, std::string(steadyFunction));
            QCOMPARE(program.main->StatusText(), QStringLiteral("Calculation could not be started..."));
            QCOMPARE(int(program.state.Run.LastAnalysisType), 0);
            QVERIFY(program.state.Flags.InputChanged);
            QVERIFY(!program.state.Run.SteadyInProgress && !program.state.Run.TransientInProgress);
            QVERIFY(!program.state.Run.PreparationFailed);
            QVERIFY(!program.Solve()->isVisible());
            QVERIFY(program.main->Editor1()->isEnabled() && program.main->Action("File2")->isEnabled());
            QCOMPARE(program.state.Run.IterationCount, 0);
        }
    }

    // The preparation shows the window its warning is about: the steps window after an invalid
    // step list, the update-interval window when a steady run leaves simulated-time updates.
    // Two surfaces on the inside plane share faces: the run goes on, and the warning waits in
    // the warning window and the message window instead of a box that holds the run up.
    void OverlappingSurfacesAreWarnedOfBesideTheRun() {
        QTemporaryDir folder;
        QString text = SampleWallText();
        text.replace(QStringLiteral("2 BC surfaces\n"), QStringLiteral("3 BC surfaces\n0 0 0   0 2 1   2\n"));
        WallProgram program(folder, text);
        QCOMPARE(program.main->StatusText(), QStringLiteral(" Validation OK"));
        program.state.Solver.StopOnFlows = 0;
        program.state.Solver.StopOnIterations = 1;
        program.state.Solver.MaxIterations = 40;
        program.Press("Start1");
        QVERIFY(program.state.Run.SteadyInProgress);
        QVERIFY(program.state.Run.IterationCount >= 40);
        for (const auto& box : program.boxes) QVERIFY2(box.Text.find("overlap") == std::string::npos, box.Text.c_str());
        auto* warning = program.registry.Get<WarningWindow>("WarningForm");
        QVERIFY(warning->isVisible());
        QVERIFY(warning->Text().contains(QStringLiteral("Warning - surface 1 and 2 overlap with ")));
        QVERIFY(program.registry.Find("Debug")->isVisible());
    }

    // A field loaded for a function boundary condition while the steady state is chosen is no
    // steady run: the load says nothing of "Only transient ...", and the transient start that
    // follows prepares afresh and runs, with no word of too many cells.
    void AFieldLoadsFailureDoesNotReachTheNextRun() {
        QTemporaryDir folder;
        WallProgram program(folder);
        std::deque<std::string> chosen;
        fento::gui::test::AnswerFileDialogs(*program.main, chosen);
        QAction* alwaysReset = program.main->Action("Alwaysresettemperatureswheninputchanges1");
        if (alwaysReset->isChecked()) alwaysReset->trigger();
        program.Press("Start1");
        QVERIFY(program.state.Run.SteadyInProgress);
        const std::string field = folder.filePath("WALL.IJK").toStdString();
        chosen.push_back(field);
        program.Press("WriteTempijk");
        QVERIFY(QFileInfo::exists(QString::fromStdString(field)));

        fento::gui::test::PasteOverEditor(*program.main, WallWithFunctionText());
        program.boxes.clear();
        chosen.push_back(field);
        program.Press("ReadTempijk");
        QVERIFY(!program.Asked("Only transient simulations can be made for boundary conditions that depend "
                               "on time (function). Please choose transient simulation or remove function."));

        program.state.Solver.StopTime = 3600.0;
        program.answers = {platform::ButtonYes};
        program.Press("Starttransientanalysis1");
        QVERIFY(program.Asked("Last simulation was for steady-state. Start transient now?"));
        QVERIFY(!program.Asked("ERROR: Too many cells for this version!"));
        QVERIFY(program.main->StatusText() != QStringLiteral("Calculation could not be started..."));
        QVERIFY(program.state.Run.TransientInProgress);
        QCOMPARE(program.state.Run.CurrentTime, 3600.0);
    }

    void PreparationShowsTheWindowItsWarningIsAbout() {
        QTemporaryDir folder;
        WallProgram program(folder, WallWithFunctionText());
        program.registry.Get<TimeFunctionDialog>("FuncForm")->g1->button(1)->click();  // step-wise, no steps
        program.Press("Starttransientanalysis1");
        QVERIFY(program.Asked("Invalid function steps."));
        QVERIFY(program.registry.Find("StepsForm")->isVisible());
        QVERIFY(!program.state.Run.TransientInProgress);

        WallProgram steady(folder);
        steady.state.Solver.ScreenUpdateMode = 2;
        steady.state.Solver.StopOnFlows = 0;
        steady.state.Solver.StopOnIterations = 1;
        steady.state.Solver.MaxIterations = 3;
        steady.Press("Start1");
        QVERIFY(steady.Asked("Screen update cannot be of a transient type. \"CPU-time interval in "
                             "seconds\" will now be selected."));
        QVERIFY(steady.registry.Find("ScreenUpdateForm")->isVisible());
        QCOMPARE(steady.state.Solver.ScreenUpdateMode, 1);
        QVERIFY(steady.state.Run.SteadyInProgress);
    }

    // F9 after a transient run asks first; Cancel leaves everything as it was, Yes prepares a
    // steady run afresh.
    void TheSwitchToSteadyStateIsAskedAndCancelKeepsTheTransientRun() {
        QTemporaryDir folder;
        WallProgram program(folder);
        program.state.Solver.StopTime = 3600.0;
        program.Press("Starttransientanalysis1");
        QVERIFY(program.state.Run.TransientInProgress);
        const int iterations = program.state.Run.IterationCount;
        program.Solve()->Button1()->click();  // CLOSE
        program.state.Flags.InputChanged = 0;

        const char* question = "Last simulation was transient. Start steady-state now?";
        program.answers = {platform::ButtonCancel};
        program.Press("Start1");
        QVERIFY(program.Asked(question));
        QVERIFY(program.state.Run.TransientInProgress && !program.state.Run.SteadyInProgress);
        QCOMPARE(int(program.state.Run.LastAnalysisType), 2);
        QCOMPARE(program.state.Run.IterationCount, iterations);
        QVERIFY(!program.state.Flags.InputChanged);
        QVERIFY(!program.Solve()->isVisible());

        program.answers = {platform::ButtonYes};
        program.Press("Start1");
        QVERIFY(program.state.Run.SteadyInProgress && !program.state.Run.TransientInProgress);
        QCOMPARE(int(program.state.Run.LastAnalysisType), 1);
        QCOMPARE(program.state.Run.StopCriterionHits, 30);
    }

    // A run stopped by the person and continued without a change is not prepared again; after a
    // change of the input it is (the output file then gets a new banner).
    void AChangedInputPreparesAPausedRunAgain() {
        QTemporaryDir folder;
        WallProgram program(folder);
        const QString output = folder.filePath("WALL.OUT");
        const QString banner = QStringLiteral("***  STEADY-STATE ANALYSIS   ***");
        AtFirstRefresh stop;
        program.Solve()->AddRefreshListener(&stop);
        stop.see = [&] { program.Solve()->Button1()->click(); };
        program.Press("Start1");
        QVERIFY(program.state.Shell.StopRequested && program.state.Run.SteadyInProgress);
        QVERIFY(FileText(output).contains(banner));
        QTRY_VERIFY(!program.Solve()->isVisible());

        stop.see = [&] { program.Solve()->Button1()->click(); };
        program.Press("Start1");  // continued: no preparation
        QVERIFY(!FileText(output).contains(banner));
        QTRY_VERIFY(!program.Solve()->isVisible());

        program.main->Editor1()->setPlainText(SampleWallText().replace("0.60 1.6e6", "0.65 1.6e6"));
        QVERIFY(program.state.Flags.InputChanged);
        program.Press("Start1");
        QVERIFY(FileText(output).contains(banner));
        QCOMPARE(program.state.Run.StopCriterionHits, 30);
    }

    // F10 after a changed input: where the preparation cannot keep the temperatures (another
    // grid, or the start temperatures asked for), the new run counts its time and iterations
    // from 0; where it keeps them, the run goes on from their time and count.
    void ATransientOnAFieldThatWasNotKeptStartsAtTimeZero() {
        struct Case {
            const char* what;
            QString from, to;
            bool alwaysReset, continued;
        } const cases[] = {
            {"a new grid", QStringLiteral("2 12 6 2\n"), QStringLiteral("2 12 6 3\n"), false, false},
            {"start temperatures asked for", QStringLiteral("0.60 1.6e6"), QStringLiteral("0.65 1.6e6"), true, false},
            {"temperatures kept", QStringLiteral("0.60 1.6e6"), QStringLiteral("0.65 1.6e6"), false, true},
        };
        for (const Case& c : cases) {
            QTemporaryDir folder;
            WallProgram program(folder);
            program.state.Flags.AlwaysResetTemperatures = c.alwaysReset;
            program.state.Solver.StopTime = 6 * 3600.0;
            program.Press("Starttransientanalysis1");
            QCOMPARE(program.state.Run.CurrentTime, 6 * 3600.0);
            const int iterations = program.state.Run.IterationCount;
            QVERIFY(iterations > 1);
            program.Solve()->Button1()->click();  // CLOSE

            QString text = SampleWallText();
            QVERIFY(text.contains(c.from));
            program.main->Editor1()->setPlainText(text.replace(c.from, c.to));
            QVERIFY(program.state.Flags.InputChanged);
            program.state.Solver.StopTime = 12 * 3600.0;
            int firstIteration = -1;
            double firstTime = -1;
            AtFirstRefresh first;
            first.see = [&] {
                firstIteration = program.state.Run.IterationCount;
                firstTime = program.state.Run.CurrentTime;
            };
            program.Solve()->AddRefreshListener(&first);
            program.Press("Starttransientanalysis1");
            const double step = program.state.Run.StableTimeStep;
            if (c.continued) {
                QVERIFY2(firstIteration == iterations + 1, c.what);
                QVERIFY2(firstTime > 6 * 3600.0 && firstTime <= 6 * 3600.0 + step, c.what);
            } else {
                QVERIFY2(firstIteration == 1, c.what);
                QVERIFY2(firstTime > 0 && firstTime <= step, c.what);
            }
            QCOMPARE(program.state.Run.CurrentTime, 12 * 3600.0);
            // The output file's last report gives the count of this run.
            const QString out = FileText(folder.filePath("WALL.OUT"));
            const qsizetype last = out.lastIndexOf(QStringLiteral("Iter="));
            QVERIFY2(last >= 0, c.what);
            const int reported = out.mid(last + 5, out.indexOf(QLatin1Char(' '), last) - last - 5).toInt();
            QVERIFY2(reported == program.state.Run.IterationCount, c.what);
        }
    }

    // A transient run steps from the present time to the stop time: with either of them NaN,
    // infinite or absurd it would never end (or end at once with nothing computed). Such a
    // start is refused and says why; the next start with usable times runs.
    void UnusableTimesStartNoTransientRun() {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        const struct {
            double current, stop;
        } cases[] = {{0, nan}, {0, inf}, {0, -inf}, {0, 1e30}, {nan, 3600}, {-inf, 3600}, {-1e30, 3600}};
        QTemporaryDir folder;
        WallProgram program(folder);
        for (const auto& c : cases) {
            program.boxes.clear();
            program.state.Run.CurrentTime = c.current;
            program.state.Solver.StopTime = c.stop;
            program.Press("Starttransientanalysis1");
            QVERIFY(!program.state.Run.TransientInProgress);
            QVERIFY(!program.state.Flags.CalculationRunning);
            QCOMPARE(program.state.Run.IterationCount, 0);
            QCOMPARE(program.boxes.size(), std::size_t(1));
            QVERIFY2(program.boxes[0].Text.find(") is not a usable time. The calculation was not started.") !=
                         std::string::npos,
                     program.boxes[0].Text.c_str());
        }
        program.state.Run.CurrentTime = 0;
        program.state.Solver.StopTime = 3600;
        program.Press("Starttransientanalysis1");
        QCOMPARE(program.state.Run.CurrentTime, 3600.0);
    }

    void NothingToSolveAndInvalidInputStartNothing() {
        QTemporaryDir folder;
        ShownProgram program(folder);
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
