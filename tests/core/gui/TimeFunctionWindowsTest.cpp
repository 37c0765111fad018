/*
 * Qt Test cases cover the time-function dialog, the function step list window and the climate-file
 * layout dialog. They drive them through their widgets and through the Ask callbacks the step
 * window exposes, so file names and layouts are scripted instead of asked for. Each test builds
 * its own State. Files are written into a temporary folder, which initTestCase makes the current
 * directory, and climate inputs are read from the test data folder. RecordingDiagnostics captures
 * message boxes and hands back scripted answers in order, so save questions can be answered and
 * their texts compared.
 */
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include "core/files/ClimateImport.h"
#include "core/gui/NumberField.h"
#include "core/gui/ClimateImportDialog.h"
#include "core/gui/TimeFunctionDialog.h"
#include "core/gui/FunctionStepsWindow.h"

using namespace fento;
using namespace fento::gui;

namespace {

// Clears the field and types the text key by key, so the dialog reacts to each edit as it does for
// a person typing.
void Type(QLineEdit* field, const QString& text) {
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// Types text into the editor as keys: a tab and a line end as their keys.
void TypeList(QPlainTextEdit* editor, const QString& text) {
    // A tab and a line end are sent as key presses, so the editor handles them as keys instead of
    // receiving raw characters.
    for (const QChar c : text) {
        if (c == QLatin1Char('\t'))
            QTest::keyClick(editor, Qt::Key_Tab);
        else if (c == QLatin1Char('\n'))
            QTest::keyClick(editor, Qt::Key_Return);
        else
            QTest::keyClicks(editor, QString(c));
    }
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened yields "<missing>", so a compare with the expected bytes fails
    // and shows that value.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList EditorLines(const FunctionStepsWindow& form) {
    // The editor holds plain line feeds, while saved files use CRLF; splitting on '\n' compares
    // lines without either ending.
    return form.EditSteps->toPlainText().split(QLatin1Char('\n'));
}

int MarkedLine(const FunctionStepsWindow& form) {
    const auto marks = form.EditSteps->extraSelections();
    // Gives the 1-based line of the first extra selection. It is 0 when nothing is marked, so 0 in
    // the data means no line is marked.
    return marks.isEmpty() ? 0 : marks[0].cursor.blockNumber() + 1;
}

}  // namespace

// folder_ is a QTemporaryDir, which removes its folder when the test object is destroyed.
class TimeFunctionWindowsTest : public QObject {
    Q_OBJECT
    QTemporaryDir folder_;

private slots:
    // Runs once before all tests, so files written with relative names also land in the temporary
    // folder.
    void initTestCase() { QVERIFY(QDir::setCurrent(folder_.path())); }

    // The t0 and tp fields each follow their time string. "6h" gives 6 × 3600 = 21600, and 86400
    // shows as "1d".
    void SineParametersAreTypedAndStored() {
        State state;
        platform::RecordingDiagnostics diagnostics;
        // No step window is passed, so the dialog has no step list to lead to.
        TimeFunctionDialog form(state, diagnostics, nullptr);
        form.show();
        Type(form.L_f1, QStringLiteral("20"));
        Type(form.l_f2, QStringLiteral("5.5"));
        Type(form.l_t0Str, QStringLiteral("6h"));
        QCOMPARE(form.l_t0->text(), QStringLiteral("21600"));
        Type(form.l_tp, QStringLiteral("86400"));
        QCOMPARE(form.l_tpstr->text(), QStringLiteral("1d"));
        form.BitBtn1->click();
        QVERIFY(!form.isVisible());
        const TTimeFunction& function = state.Problem.TimeFunction;
        QCOMPARE(function.F1, 20.0f);
        QCOMPARE(function.F2, 5.5f);
        QCOMPARE(function.T0, 21600.0);
        QCOMPARE(function.Tp, 86400.0);
        // Only a change of function type marks the input changed; typing parameters does not.
        QCOMPARE(int(state.Flags.InputChanged), 0);  // showing and closing change no type
    }

    void BadSineEntriesKeepTheWindowOpen_data() {
        QTest::addColumn<QString>("t0Text");
        QTest::addColumn<QString>("tp");
        QTest::addColumn<QString>("message");
        QTest::newRow("period 0") << "6h" << "0" << "tp must be greater than zero";
        QTest::newRow("negative period") << "6h" << "-3600" << "tp must be greater than zero";
        // "6x" is not a valid time string, even though tp itself is valid in this row.
        QTest::newRow("bad time string") << "6x" << "86400"
                                         << "Not a valid time string. Example: '1y2q3d4h5m6s'";
    }
    void BadSineEntriesKeepTheWindowOpen() {
        QFETCH(QString, t0Text);
        QFETCH(QString, tp);
        QFETCH(QString, message);
        State state;
        // Tp is set beforehand, so finding it unchanged proves that nothing was stored.
        state.Problem.TimeFunction.Tp = 3600;
        platform::RecordingDiagnostics diagnostics;
        TimeFunctionDialog form(state, diagnostics, nullptr);
        form.show();
        Type(form.l_t0Str, t0Text);
        Type(form.l_tp, tp);
        form.BitBtn1->click();
        QVERIFY(form.isVisible());
        QCOMPARE(QString::fromStdString(diagnostics.Boxes.back().Text), message);
        QCOMPARE(state.Problem.TimeFunction.Tp, 3600.0);
    }

    // Escape and the title bar's close button close the window as OK does: the fields typed
    // are stored, and a field in error keeps the window open and says why. A period out of
    // range is refused, but its time string follows it.
    void EscapeAndTheCloseButtonStoreTheFields_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("close button") << false;
    }
    void EscapeAndTheCloseButtonStoreTheFields() {
        QFETCH(bool, escape);
        State state;
        // A known stored function to compare with after each refused and accepted attempt.
        state.Problem.TimeFunction.FunctionType = 1;
        state.Problem.TimeFunction.Letter = 'A';
        state.Problem.TimeFunction.F1 = 1;
        state.Problem.TimeFunction.Tp = 3600;
        platform::RecordingDiagnostics diagnostics;
        TimeFunctionDialog form(state, diagnostics, nullptr);
        const auto leave = [&] {
            if (escape) QTest::keyClick(&form, Qt::Key_Escape);
            else form.close();
        };
        form.show();
        Type(form.L_f1, QStringLiteral("abc"));
        leave();
        QVERIFY(form.isVisible());
        // "abc" is refused in the red refusal text, with the float range as the limits.
        QCOMPARE(form.Refusal->text(),
                 QStringLiteral("f1 (average): enter a number from -3.4e+38 to 3.4e+38."));
        Type(form.L_f1, QStringLiteral("5"));
        // A tp of 0 is refused through a message box, not the refusal text, although its time
        // string still follows to "0s".
        Type(form.l_tp, QStringLiteral("0"));
        QCOMPARE(form.l_tpstr->text(), QStringLiteral("0s"));
        leave();
        QVERIFY(form.isVisible());
        QCOMPARE(diagnostics.Boxes.back().Text, std::string("tp must be greater than zero"));
        QCOMPARE(state.Problem.TimeFunction.F1, 1.0f);  // nothing stored while refused
        QCOMPARE(state.Problem.TimeFunction.Tp, 3600.0);

        // Typing the time string "1d" sets tp to 86400 and puts it right.
        Type(form.l_tpstr, QStringLiteral("1d"));
        QCOMPARE(form.l_tp->text(), QStringLiteral("86400"));
        leave();
        QVERIFY(!form.isVisible());
        QCOMPARE(state.Problem.TimeFunction.F1, 5.0f);
        QCOMPARE(state.Problem.TimeFunction.Tp, 86400.0);
        // Shown again, the fields come from the values just stored.
        form.show();
        QCOMPARE(form.L_f1->text(), QStringLiteral("5"));
        QCOMPARE(form.l_tpstr->text(), QStringLiteral("1d"));
    }

    // Button2 is enabled only for the stepwise type. Choosing it stores type 3 with letter 'C' at
    // once, marks the input changed and disables the sine parameters; Button2 then swaps this
    // dialog for the step window.
    void StepwiseTypeLeadsToTheStepList() {
        State state;
        platform::RecordingDiagnostics diagnostics;
        SolveWindowLink solve;
        FunctionStepsWindow steps(state, diagnostics, solve);
        TimeFunctionDialog form(state, diagnostics, &steps);
        form.show();
        QVERIFY(!form.Button2->isEnabled());
        form.g1->button(2)->click();
        QCOMPARE(int(state.Problem.TimeFunction.FunctionType), 3);
        QCOMPARE(state.Problem.TimeFunction.Letter, 'C');
        QCOMPARE(int(state.Flags.InputChanged), 1);
        QVERIFY(!form.g2->isEnabled() && !form.l_tp->isEnabled());
        form.Button2->click();  // tp of 0 does not matter to a step list
        QVERIFY(!form.isVisible());
        QVERIFY(steps.isVisible());
    }

    // Comment lines (% and ;), a tab separator and trailing words are all accepted. Only the three
    // lines with a time and a value count as steps, and the list is saved exactly as typed with
    // CRLF line ends.
    void TypedListIsValidatedSavedAndReadBack() {
        State state;
        platform::RecordingDiagnostics diagnostics;
        SolveWindowLink solve;
        FunctionStepsWindow form(state, diagnostics, solve);
        form.show();
        TypeList(form.EditSteps, QStringLiteral("% outdoor air\n0 10\n1d\t5 more words\n  ; note\n2d 7"));
        // Any edit resets the status to not validated and marks the input changed.
        QCOMPARE(form.StatusBar1->text(), QStringLiteral(" Not validated"));
        QCOMPARE(int(state.Flags.InputChanged), 1);
        QVERIFY(form.ValidateSteps());
        QCOMPARE(form.StatusBar1->text(), QStringLiteral(" Validation OK. Number of steps=3"));

        const QString path = folder_.filePath(QStringLiteral("steps.fun"));
        form.AskSaveFileName = [&](const QString&) { return path; };
        QVERIFY(form.Save1Click());
        const QByteArray expected = "% outdoor air\r\n0 10\r\n1d\t5 more words\r\n  ; note\r\n2d 7\r\n";
        QCOMPARE(FileBytes(path), expected);
        // The title shows the file name in upper case, followed by trailing spaces.
        QCOMPARE(form.windowTitle(), QStringLiteral("Function 1 - STEPS.FUN     "));
        // Saving the step list does not mark the project as saved.
        QCOMPARE(int(state.Flags.ProjectSaved), 0);

        State other;
        FunctionStepsWindow reader(other, diagnostics, solve);
        reader.AskOpenFileName = [&](const QString&) { return path; };
        reader.Open1Click();
        QCOMPARE(reader.EditSteps->toPlainText(), form.EditSteps->toPlainText());
        // The reader has no save-name callback set and the file has been deleted, so saving must
        // write back to the file it opened. The path is also recorded in FunctionFileName.
        QVERIFY(reader.ValidateSteps());
        QVERIFY(QFile::remove(path));
        QVERIFY(reader.Save1Click());  // back to the file that was opened
        QCOMPARE(FileBytes(path), expected);
        QCOMPARE(other.Files.FunctionFileName, path.toStdString());
    }

    void ValidationShowsAndMarksTheFirstError_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("line");
        // The second line repeats the first time and is marked, although the third repeats it as
        // well: only the first error counts.
        QTest::newRow("equal times") << "0 10\n0 12\n0 14"
                                     << " Error: Time should be greater than previous step time" << 2;
        QTest::newRow("not a time") << "0 10\n5x 3" << " Error: time and value expected" << 2;
        // A list of comments and blank lines has no steps, so no line is marked.
        QTest::newRow("comments only") << "; a\n\n% b" << " Error: At least one step must be given" << 0;
    }
    void ValidationShowsAndMarksTheFirstError() {
        QFETCH(QString, list);
        QFETCH(QString, status);
        QFETCH(int, line);
        State state;
        platform::RecordingDiagnostics diagnostics;
        SolveWindowLink solve;
        FunctionStepsWindow form(state, diagnostics, solve);
        form.show();
        TypeList(form.EditSteps, list);
        // The cursor is moved to the start, so the later check proves that validation moves it to
        // the end of the bad line.
        form.EditSteps->moveCursor(QTextCursor::Start);
        QVERIFY(!form.ValidateSteps());
        QCOMPARE(form.StatusBar1->text(), status);
        QCOMPARE(MarkedLine(form), line);
        // The cursor and ErrorLineMarked checks apply only to rows that mark a line.
        if (line > 0) {
            QCOMPARE(form.EditSteps->textCursor().blockNumber() + 1, line);
            QVERIFY(form.EditSteps->textCursor().atBlockEnd());
            QCOMPARE(int(state.Flags.ErrorLineMarked), 1);
        }
    }

    void LockingForARunMakesTheListReadOnly() {
        State state;
        platform::RecordingDiagnostics diagnostics;
        SolveWindowLink solve;
        FunctionStepsWindow form(state, diagnostics, solve);
        form.show();
        TypeList(form.EditSteps, QStringLiteral("0 1"));
        // The flag is cleared after typing, so the later check sees only the change made while
        // locked.
        state.Flags.InputChanged = 0;
        form.LockStepEditing();
        QVERIFY(form.EditSteps->isReadOnly());
        QVERIFY(!form.File1->isEnabled() && !form.Validate1->isEnabled());
        // setPlainText is used because the read-only editor takes no typing.
        form.EditSteps->setPlainText(QStringLiteral("0 2"));  // a change while locked
        QCOMPARE(int(state.Flags.InputChanged), 0);
        form.UnlockStepEditing();
        QVERIFY(!form.EditSteps->isReadOnly() && form.File1->isEnabled() && form.Validate1->isEnabled());
    }

    // QuerySaveSteps returns false only when the person cancels. An unmodified list asks nothing,
    // No returns true without saving, and Yes saves before returning true.
    void ClosingAsksToSaveAModifiedList() {
        State state;
        platform::RecordingDiagnostics diagnostics;
        SolveWindowLink solve;
        FunctionStepsWindow form(state, diagnostics, solve);
        QVERIFY(form.QuerySaveSteps());  // unmodified: no question
        QVERIFY(diagnostics.Boxes.empty());
        form.show();
        TypeList(form.EditSteps, QStringLiteral("0 1"));
        const QString path = folder_.filePath(QStringLiteral("query.fun"));
        form.AskSaveFileName = [&](const QString&) { return path; };
        // The three answers are used in order by the next three questions.
        diagnostics.ScriptedAnswers = {platform::ButtonCancel, platform::ButtonNo, platform::ButtonYes};
        QVERIFY(!form.QuerySaveSteps());
        QVERIFY(form.QuerySaveSteps());
        // After No, no file was written.
        QVERIFY(!QFile::exists(path));
        QVERIFY(form.QuerySaveSteps());
        QCOMPARE(FileBytes(path), QByteArray("0 1\r\n"));
        QCOMPARE(diagnostics.Boxes.back().Text,
                 std::string("Do you wish to save the changes in the function step list ?"));
        // Once saved, the list counts as unmodified, so the total stays at three boxes.
        QVERIFY(form.QuerySaveSteps());  // saved: no further question
        QCOMPARE(diagnostics.Boxes.size(), std::size_t(3));
    }

    // An imported list is a change like a typed one: File, Open and closing offer to save it.
    void AnImportedListIsOfferedForSaving() {
        State state;
        platform::RecordingDiagnostics diagnostics;
        SolveWindowLink solve;
        FunctionStepsWindow form(state, diagnostics, solve);
        form.show();
        // Layout 4 is the TMY2 row of the layout data below.
        form.AskClimateLayout = [] { return 4; };
        form.AskClimateFileName = [](const QString&) {
            return QStringLiteral(FENTO_TEST_DATA_DIR "/climate/tmy2.dat");
        };
        form.ImportClimate1->trigger();
        QCOMPARE(EditorLines(form), (QStringList{"5h\t-12.3", "60d0h\t21.5"}));

        int opened = 0;
        form.AskOpenFileName = [&](const QString&) {
            ++opened;
            return QString();
        };
        // Cancel to "Save current data?" stops Open before any file name is asked for.
        diagnostics.ScriptedAnswers = {platform::ButtonCancel};
        form.Open1->trigger();
        QCOMPARE(diagnostics.Boxes.size(), std::size_t(1));
        QCOMPARE(diagnostics.Boxes.back().Text, std::string("Save current data?"));
        QCOMPARE(opened, 0);

        const QString path = folder_.filePath(QStringLiteral("imported.fun"));
        form.AskSaveFileName = [&](const QString&) { return path; };
        diagnostics.ScriptedAnswers = {platform::ButtonYes};
        QVERIFY(form.QuerySaveSteps());
        QCOMPARE(diagnostics.Boxes.back().Text,
                 std::string("Do you wish to save the changes in the function step list ?"));
        // Yes saves the imported lines with CRLF ends, as for a typed list.
        QCOMPARE(FileBytes(path), QByteArray("5h\t-12.3\r\n60d0h\t21.5\r\n"));
    }

    void ClimateFilesOfEachLayoutAreImported_data() {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("lines");
        // Each row pairs a layout index, in the order the layout dialog lists them, with a sample
        // file and the first and last lines the import should produce.
        QTest::newRow("TRNSYS") << 0 << "trnsys.dat" << QStringList{"5h\t-3.5", "60d0h\t12.25"};
        QTest::newRow("METEONORM") << 1 << "meteonorm.dat" << QStringList{"4h\t10.5", "5h\t11"};
        QTest::newRow("HELIOS") << 2 << "helios.dat" << QStringList{"7d3h\t-2.5", "8d1h\t4"};
        QTest::newRow("DOE") << 3 << "doe.dat" << QStringList{"0d7h\t100", "60d12h\t0"};
        QTest::newRow("TMY2") << 4 << "tmy2.dat" << QStringList{"5h\t-12.3", "60d0h\t21.5"};
        QTest::newRow("SUNCODE") << 5 << "suncode.dat" << QStringList{"1h\t21.5", "2h\t-0.5"};
        QTest::newRow("MATCH") << 6 << "match.dat" << QStringList{"1h\t21.5", "5h\t22"};
    }
    void ClimateFilesOfEachLayoutAreImported() {
        QFETCH(int, layout);
        QFETCH(QString, file);
        QFETCH(QStringList, lines);
        State state;
        platform::RecordingDiagnostics diagnostics;
        SolveWindowLink solve;
        FunctionStepsWindow form(state, diagnostics, solve);
        form.show();
        // A prior list that the import must replace, not extend.
        form.EditSteps->setPlainText(QStringLiteral("0 99"));
        form.AskClimateLayout = [&] { return layout; };
        form.AskClimateFileName = [&](const QString&) {
            return QStringLiteral(FENTO_TEST_DATA_DIR "/climate/") + file;
        };
        form.ImportClimate1Click();
        QCOMPARE(EditorLines(form), lines);
        QVERIFY(diagnostics.Boxes.empty());
        // After the import the progress panel is hidden again and DialogOpen is back to 0.
        QVERIFY(form.ProgressPanel->isHidden());
        QCOMPARE(int(state.Flags.DialogOpen), 0);
        // Every imported list is also a valid step list.
        QVERIFY(form.ValidateSteps());
    }

    void ClimateImportStopsAtABadFieldAndNeverShowsMoreThanAYear() {
        State state;
        platform::RecordingDiagnostics diagnostics;
        SolveWindowLink solve;
        FunctionStepsWindow form(state, diagnostics, solve);
        form.show();
        form.AskClimateLayout = [] { return 6; };
        form.AskClimateFileName = [](const QString&) {
            return QStringLiteral(FENTO_TEST_DATA_DIR "/climate/match-bad.dat");
        };
        form.ImportClimate1Click();
        // The import stops at the bad record, keeping only the lines before it, and reports the
        // error.
        QCOMPARE(EditorLines(form), QStringList{"1h\t21.5"});
        QCOMPARE(diagnostics.Boxes.back().Text, std::string("Error in file!"));

        const QString longFile = folder_.filePath(QStringLiteral("year.dat"));
        QFile out(longFile);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // 9000 identical records with CRLF ends, written into the temporary folder.
        for (int record = 0; record < 9000; ++record) out.write("12345678 215\r\n");
        out.close();
        form.AskClimateLayout = [] { return 5; };
        form.AskClimateFileName = [&](const QString&) { return longFile; };
        form.ImportClimate1Click();
        // The progress label ends at "100 %" and the last record comes out as "9000h\t21.5".
        QCOMPARE(form.ProgressLabel->text(), QStringLiteral("100 %"));
        QCOMPARE(EditorLines(form).last(), QStringLiteral("9000h\t21.5"));
    }

    // Three ways an import ends early: the layout dialog returns -1, the file name is empty, or
    // the file cannot be read. In each case the list is left as it was, and an unreadable file is
    // reported with its path.
    void CancelledImportLeavesTheListAlone() {
        State state;
        platform::RecordingDiagnostics diagnostics;
        SolveWindowLink solve;
        FunctionStepsWindow form(state, diagnostics, solve);
        form.EditSteps->setPlainText(QStringLiteral("0 1"));
        form.AskClimateLayout = [] { return -1; };
        form.ImportClimate1Click();
        form.AskClimateLayout = [] { return 0; };
        form.AskClimateFileName = [](const QString&) { return QString(); };
        form.ImportClimate1Click();
        form.AskClimateFileName = [&](const QString&) { return folder_.filePath("none.dat"); };
        form.ImportClimate1Click();
        QCOMPARE(form.EditSteps->toPlainText(), QStringLiteral("0 1"));
        QCOMPARE(diagnostics.Boxes.back().Text,
                 "Error reading file " + folder_.filePath("none.dat").toStdString());
    }

    // The layout dialog lists every climate-file layout, the first one chosen; the layout
    // clicked is the one the import gets after OK.
    void TheLayoutDialogOffersEveryLayoutAndReturnsTheOneClicked() {
        ClimateImportDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The buttons are compared by position with ClimateLayoutNames, so the order of the
        // dialog's children must match the order of the names.
        const QList<QRadioButton*> buttons = dialog.findChildren<QRadioButton*>();
        QCOMPARE(buttons.size(), static_cast<qsizetype>(ClimateLayoutNames.size()));
        for (std::size_t n = 0; n < ClimateLayoutNames.size(); ++n) {
            QRadioButton* button = buttons[static_cast<qsizetype>(n)];
            QCOMPARE(button->text(), QString::fromLatin1(ClimateLayoutNames[n]));
            // Each button is visible and at least as wide as its size hint, so its name is not
            // clipped. The failure message names the layout.
            QVERIFY2(button->isVisible() && button->width() >= button->sizeHint().width(),
                     ClimateLayoutNames[n]);
            QCOMPARE(button->isChecked(), n == 0);
        }
        QCOMPARE(dialog.ItemIndex(), 0);
        // The click lands 8 pixels from the left edge at mid-height, where the indicator is,
        // inside the button whatever its width.
        QTest::mouseClick(buttons[4], Qt::LeftButton, {}, QPoint(8, buttons[4]->height() / 2));
        QCOMPARE(dialog.ItemIndex(), 4);
        QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        QCOMPARE(dialog.result(), static_cast<int>(QDialog::Accepted));
    }
};

// Creates the application object and runs each private slot as a test.
QTEST_MAIN(TimeFunctionWindowsTest)
#include "TimeFunctionWindowsTest.moc"
