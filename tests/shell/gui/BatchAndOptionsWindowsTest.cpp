// The batch window and the options window.

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "shell/settings/OptionsFile.h"
#include "shell/problemfiles/ProblemFileNames.h"
#include "shell/batch/gui/BatchWindow.h"
#include "shell/settings/gui/CurrentOptionsWindow.h"

using namespace fento;

class BatchAndOptionsWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void CancellingTheBatchJobAsksAndEndsBatchModeOnYes() {
        // Runs once with No and once with Yes; the scripted answer is what the question box
        // returns.
        for (platform::Button answer : {platform::ButtonNo, platform::ButtonYes}) {
            State state;
            state.Flags.BatchMode = 1;
            platform::RecordingDiagnostics diagnostics;
            diagnostics.ScriptedAnswers = {answer};
            gui::BatchWindow form(state, diagnostics);
            QSignalSpy stopped(&form, &gui::BatchWindow::CountdownStopped);
            QSignalSpy restarted(&form, &gui::BatchWindow::CountdownRestarted);
            form.show();
            form.Button1->click();
            // The click stops the countdown before asking. With No the window stays, batch mode
            // stays 1 and the countdown restarts; with Yes the window closes and batch mode drops
            // to 0.
            QCOMPARE(stopped.count(), 1);
            QCOMPARE(diagnostics.Boxes.at(0).Text, std::string("Do you want to stop batch job?"));
            const bool yes = answer == platform::ButtonYes;
            QCOMPARE(form.isVisible(), !yes);
            QCOMPARE(state.Flags.BatchMode, yes ? 0 : 1);
            QCOMPARE(restarted.count(), yes ? 0 : 1);
        }
    }

    void OptionsWindowShowsThePresentOptionsOfTheProblem() {
        State state;
        // The title's name comes from the current data file with its extension changed:
        // /work/plate.dat gives PLATE.OPT.
        SetCurrentFileName(state.Files, "/work/plate.dat");
        state.Solver.MaxIterations = 777;
        gui::CurrentOptionsWindow form(state);
        form.show();
        QCOMPARE(form.windowTitle(), QStringLiteral("Current options (PLATE.OPT)"));
        // The editor holds exactly OptionFileText for this state, is read-only, and has its caret
        // at the start.
        QCOMPARE(form.EditorOPT->toPlainText().toStdString(), OptionFileText(state));
        QVERIFY(form.EditorOPT->isReadOnly());
        QCOMPARE(form.EditorOPT->textCursor().position(), 0);
    }
};

QTEST_MAIN(BatchAndOptionsWindowsTest)
#include "BatchAndOptionsWindowsTest.moc"
