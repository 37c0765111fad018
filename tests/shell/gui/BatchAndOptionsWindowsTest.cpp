// The batch window and the options window.

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "shell/OptionsFile.h"
#include "shell/ProblemFileNames.h"
#include "shell/gui/TBatchForm.h"
#include "shell/gui/Toptfileform.h"

using namespace fento;

class BatchAndOptionsWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void CancellingTheBatchJobAsksAndEndsBatchModeOnYes() {
        for (platform::Button answer : {platform::ButtonNo, platform::ButtonYes}) {
            State state;
            state.Flags.BatchMode = 1;
            platform::RecordingDiagnostics diagnostics;
            diagnostics.ScriptedAnswers = {answer};
            gui::TBatchForm form(state, diagnostics);
            QSignalSpy stopped(&form, &gui::TBatchForm::CountdownStopped);
            QSignalSpy restarted(&form, &gui::TBatchForm::CountdownRestarted);
            form.show();
            form.Button1->click();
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
        SetCurrentFileName(state.Files, "/work/plate.dat");
        state.Solver.MaxIterations = 777;
        gui::Toptfileform form(state);
        form.show();
        QCOMPARE(form.windowTitle(), QStringLiteral("Current options (PLATE.OPT)"));
        QCOMPARE(form.EditorOPT->toPlainText().toStdString(), OptionFileText(state));
        QVERIFY(form.EditorOPT->isReadOnly());
        QCOMPARE(form.EditorOPT->textCursor().position(), 0);
    }
};

QTEST_MAIN(BatchAndOptionsWindowsTest)
#include "BatchAndOptionsWindowsTest.moc"
