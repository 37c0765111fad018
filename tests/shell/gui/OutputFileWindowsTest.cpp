// The output-file options dialog and the output-file viewer.

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "shell/problemfiles/ProblemFileNames.h"
#include "shell/run/gui/OutputFileViewer.h"
#include "shell/run/gui/OutputFileOptionsDialog.h"

using namespace fento;

// Each test builds the dialog or the viewer on a fresh State, then checks the widgets and the
// State fields they write.
class OutputFileWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // Write-to-file starts unchecked, so the iteration count, the file action and the change
    // button start disabled; clicking it writes 1 to Solver.WriteToFile and enables all three.
    void WriteToFileEnablesItsControlsAndFollowsTheState() {
        State state;
        gui::OutputFileOptionsDialog form(state);
        form.show();
        QVERIFY(form.L_updatetofile->isEnabled());
        QVERIFY(!form.L_updatetofile->isChecked());
        QVERIFY(!form.L_iterupdate->isEnabled() && !form.Fileact->isEnabled() &&
                !form.changebtn->isEnabled());
        // Closing and showing again while WriteToFile is still 0 checks that the change button is
        // still disabled after the window is shown again.
        form.close();
        form.show();
        QVERIFY(!form.changebtn->isEnabled());

        form.L_updatetofile->click();
        QCOMPARE(state.Solver.WriteToFile, 1);
        QVERIFY(form.L_iterupdate->isEnabled() && form.Fileact->isEnabled() &&
                form.changebtn->isEnabled());
        // Button id 1 of the file-action group writes OutputFileAction 1 at the click, before any
        // OK.
        form.FileactButtons->button(1)->click();
        QCOMPARE(state.Solver.OutputFileAction, 1);
        form.close();

        // Once a calculation runs, showing the dialog disables the write-to-file box itself.
        state.Flags.CalculationRunning = 1;
        form.show();
        QVERIFY(!form.L_updatetofile->isEnabled());
    }

    // 0 and 1000001 lie just outside 1..1000000 and the empty text is no number; after each,
    // clicking BitBtn1 leaves the window open.
    void IterationsOutsideTheirRangeKeepTheWindowOpen() {
        State state;
        gui::OutputFileOptionsDialog form(state);
        form.show();
        for (const char* bad : {"0", "1000001", ""}) {
            form.L_iterupdate->setText(QString::fromLatin1(bad));
            form.BitBtn1->click();
            QVERIFY2(form.isVisible(), bad);
        }
        // Only the refusal left by the last bad value, the empty text, is compared here.
        QCOMPARE(form.Refusal->text(),
                 QStringLiteral("Iterations between update: enter a whole number from 1 to 1000000."));
        form.L_iterupdate->setText(QStringLiteral("250"));
        form.BitBtn1->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(state.Solver.OutputStep, 250);
        // The close button always leaves the window; what it holds then is not stored.
        form.show();
        form.L_iterupdate->setText(QStringLiteral("0"));
        QVERIFY(form.close());
        QCOMPARE(state.Solver.OutputStep, 250);
    }

    // Return presses OK wherever the focus is in the window; a count put right takes its red
    // refusal away at once, before OK.
    void ReturnPressesOkAndACorrectedCountClearsItsRefusal() {
        State state;
        // WriteToFile is set first because the count field is disabled while it is 0, and typing
        // into it would then be ignored.
        state.Solver.WriteToFile = 1;
        gui::OutputFileOptionsDialog form(state);
        form.show();
        // Key clicks go to the focused widget of a shown window, so the test waits until the
        // window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.L_iterupdate->selectAll();
        QTest::keyClicks(form.L_iterupdate, QStringLiteral("0"));
        form.BitBtn1->click();
        QVERIFY(form.Refusal->isVisible());
        // selectAll followed by "0" left only "0"; Backspace empties the field, then "40" is
        // typed, and the refusal is gone before any OK.
        QTest::keyClick(form.L_iterupdate, Qt::Key_Backspace);
        QTest::keyClicks(form.L_iterupdate, QStringLiteral("40"));
        QVERIFY(!form.Refusal->isVisible());
        // Key_Enter, the keypad key, is tested here and Key_Return below; both act as OK.
        QTest::keyClick(form.L_iterupdate, Qt::Key_Enter);
        QVERIFY(!form.isVisible());
        QCOMPARE(state.Solver.OutputStep, 40);
        // A count still wrong: Return refuses it as OK does.
        form.show();
        form.L_iterupdate->selectAll();
        QTest::keyClicks(form.L_iterupdate, QStringLiteral("0"));
        QTest::keyClick(form.L_iterupdate, Qt::Key_Return);
        QVERIFY(form.isVisible());
        QVERIFY(form.Refusal->isVisible());

        form.show();
        // Focus sits on the checkbox, not on the count field, yet Return still takes the window's
        // OK and stores 25.
        form.L_updatetofile->setFocus();
        form.L_iterupdate->setText(QStringLiteral("25"));
        QTest::keyClick(form.L_updatetofile, Qt::Key_Return);
        QVERIFY(!form.isVisible());
        QCOMPARE(state.Solver.OutputStep, 25);
    }

    void ChosenOutputFileIsStoredWithoutItsFolder() {
        State state;
        state.Solver.WriteToFile = 1;
        gui::OutputFileOptionsDialog form(state);
        QString offered;
        int dialogOpen = 0;
        // The chooser is replaced, so no file dialog opens; it records the start name it was
        // offered and the DialogOpen flag during the call.
        form.ChooseFile = [&](const QString& start) -> std::optional<QString> {
            offered = start;
            dialogOpen = state.Flags.DialogOpen;
            return QStringLiteral("/elsewhere/Results.out");
        };
        form.show();
        form.changebtn->click();
        // No output file is named in the fresh State, and the name offered is UNTITLED.OUT.
        QCOMPARE(offered, QStringLiteral("UNTITLED.OUT"));
        QCOMPARE(dialogOpen, 1);
        // "/elsewhere/Results.out" is stored as "Results.out": the folder is dropped and the case
        // kept.
        QCOMPARE(state.Files.OutputFileName, std::string("Results.out"));
        QCOMPARE(form.Label2->text(), QStringLiteral("Output file=Results.out"));
        // DialogOpen was 1 during the choice and is 0 again once it returns.
        QCOMPARE(state.Flags.DialogOpen, 0);
    }

    void ViewerShowsTheOutputFile() {
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("WALL.OUT")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Iter=10\r\nQ=2.5 W\r\n");
        file.close();
        State state;
        // Only a problem file named wall.dat is set; the viewer reads WALL.OUT from the same
        // folder.
        SetCurrentFileName(state.Files, folder.filePath(QStringLiteral("wall.dat")).toStdString());
        gui::OutputFileViewer viewer(state);
        viewer.show();
        // With EditOutMode at 0 the viewer shows empty text, even though the output file exists.
        QCOMPARE(viewer.Editor1->toPlainText(), QString());
        viewer.close();
        state.Flags.EditOutMode = 1;
        viewer.show();
        QCOMPARE(viewer.windowTitle(), QStringLiteral("Output file WALL.OUT"));
        // The file's CR-LF line ends appear as plain newlines in the editor.
        QCOMPARE(viewer.Editor1->toPlainText(), QStringLiteral("Iter=10\nQ=2.5 W\n"));

        // A name in lower case, as an options file may give it, is shown upper-cased.
        QVERIFY(QFile::copy(folder.filePath(QStringLiteral("WALL.OUT")),
                            folder.filePath(QStringLiteral("run1.out"))));
        // A named OutputFileName is used in place of the name derived from the problem file;
        // run1.out is a copy, so its text is the same.
        state.Files.OutputFileName = "run1.out";
        // The window is closed and shown again so that it reads the file under the new name.
        viewer.close();
        viewer.show();
        QCOMPARE(viewer.windowTitle(), QStringLiteral("Output file RUN1.OUT"));
        QCOMPARE(viewer.Editor1->toPlainText(), QStringLiteral("Iter=10\nQ=2.5 W\n"));
    }
};

QTEST_MAIN(OutputFileWindowsTest)
#include "OutputFileWindowsTest.moc"
