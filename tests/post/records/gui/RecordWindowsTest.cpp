// The windows that follow a run without drawing: the record window records the sample wall's
// steady run and reads it back (validation, chart), its file round-trips and Clear all marks
// the record, not the problem; the point probe agrees with the result evaluation and turns to
// "Nothing yet calculated!" on an input edit; F11 shows the sets text and copies it.

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QLineSeries>
#include <QMessageBox>
#include <QTimer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBlock>
#include <QTableWidget>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "../../../shell/gui/ShellTestSupport.h"
#include "core/gui/NumberField.h"
#include "core/gui/SolveWindow.h"
#include "core/results/PointEvaluation.h"
#include "post/records/RecordText.h"
#include "core/results/SetsText.h"
#include "post/probes/gui/PointProbeWindow.h"
#include "post/records/gui/RecordChartWindow.h"
#include "post/records/gui/SurfaceListDialog.h"
#include "post/records/gui/RecordWindow.h"
#include "post/probes/gui/SetsWindow.h"

using namespace fento;
using namespace fento::gui;
using fento::gui::test::SampleWallProgram;

namespace {

// Gives every test the same solver screen update settings before anything is pressed;
// RecordWindowFollowsTheNewLinesOfARun lowers ScreenUpdateIterations to 5 on its own program.
struct WallProgram : SampleWallProgram {
    explicit WallProgram(const QTemporaryDir& folder) : SampleWallProgram(folder) {
        state.Solver.ScreenUpdateMode = 0;
        state.Solver.ScreenUpdateIterations = 20;
    }
    // Fetches the record window from the registry by its object name, so each test works on the
    // same window the menu opens.
    RecordWindow* Record() { return registry.Get<RecordWindow>("RecordForm1"); }
    // Triggers the main window's action by its object name, so a test takes the same path as the
    // menu item or shortcut, including the questions it asks and the answers queued in
    // program.answers.
    void Press(const char* item) { main->Action(item)->trigger(); }
};

// Calls see at every display refresh of a run, after the windows that follow it.
struct FollowRefreshes : RunRefreshListener {
    std::function<void()> see;
    explicit FollowRefreshes(std::function<void()> f) : see(std::move(f)) {}
    // The State passed in is ignored; the test reads what it needs from the widgets captured by
    // the callback.
    void RunRefresh(State&) override { see(); }
};

// Counts the record's data lines: every line that IsRecordCommentLine rejects is one recorded
// step, and an empty vector gives 0. The tests compare this count with the validator's step count
// and the chart's point count.
int DataLines(const std::vector<std::string>& lines) {
    int count = 0;
    for (const std::string& line : lines) count += !IsRecordCommentLine(line);
    return count;
}

}  // namespace

class RecordWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // Four columns recorded into WALL.REC; then another text is opened from the editor menu
    // and run, and then the editor's New: each time the table, its count and the caption show
    // what the recorder writes, one column and no record file.
    void RecordTableShowsTheColumnsRecorded() {
        QTemporaryDir folder;
        WallProgram program(folder);
        RecordWindow* record = program.Record();
        program.Press("Record1");
        QVERIFY(record->isVisible());
        // Setting the column count spin box resizes the column table at once, to one row per
        // column.
        auto* count = record->findChild<QSpinBox*>("L_NumOfAreas");
        count->setValue(4);
        QCOMPARE(record->Table()->rowCount(), 4);
        record->SetRecordEnabled(true);
        program.Press("Start1");
        // Replaces the save dialog with a fixed path; the bool argument is ignored.
        record->AskFileName = [&](bool, const QString&) { return folder.filePath("WALL.REC"); };
        QVERIFY(record->SaveAs1Click());
        // The trailing spaces are part of the caption the window sets after a save.
        QCOMPARE(record->windowTitle(), QStringLiteral("Record - WALL.REC     "));

        QFile other(folder.filePath("WALLF.DAT"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        // Writes the sample wall text with CRLF line breaks, as Latin-1 bytes, so the editor's
        // open menu has a second input file to read.
        other.write(fento::gui::test::SampleWallText().replace('\n', QStringLiteral("\r\n")).toLatin1());
        other.close();
        std::deque<std::string> chosen{other.fileName().toStdString()};
        // The queued path answers the next file dialog of the main window in place of a person.
        fento::gui::test::AnswerFileDialogs(*program.main, chosen);
        // A failing QVERIFY2 only returns from this lambda, so the step text is what tells which
        // of the two calls failed.
        const auto showsOneColumn = [&](const char* step) {
            if (!record->isVisible()) program.Press("Record1");
            QVERIFY2(record->isVisible(), step);
            QVERIFY2(record->Table()->rowCount() == 1, step);
            QVERIFY2(count->value() == 1, step);
            QVERIFY2(record->windowTitle() == QStringLiteral("Record"), step);
        };
        program.answers = {platform::ButtonNo, platform::ButtonNo};  // save the text? clear the record?
        program.Press("OpentextfileDAT1");
        QVERIFY(program.state.Files.CurrentFileName.ends_with("WALLF.DAT"));
        program.Press("Start1");
        QVERIFY(program.state.Run.SteadyInProgress);
        // The text just opened records one column, so the four set earlier must be gone from the
        // problem, the table and the spin box.
        QCOMPARE(program.state.Problem.RecordColumnCount, 1);
        showsOneColumn("another text, F9");

        // The count is raised again first, so that New must bring it back to one rather than leave
        // it as it was.
        count->setValue(3);
        program.answers = {platform::ButtonNo, platform::ButtonNo};
        program.Press("New2");
        showsOneColumn("New");
    }

    void RecordWindowRecordsARunAndReadsItBack() {
        QTemporaryDir folder;
        WallProgram program(folder);
        RecordWindow* record = program.Record();
        // First placement, without a desktop entry: the lower two thirds at the left edge.
        const int client = program.main->height();
        // With a main window height of 600, for example, the window sits at (1, 200) and is 400
        // high.
        QCOMPARE(record->pos(), QPoint(1, client / 3));
        QCOMPARE(record->height(), client - client / 3);
        program.Press("Record1");
        QVERIFY(record->isVisible());
        // Record columns are indexed from 1: column 1 records the total flow, column 2 the
        // temperature at the point (0.1, 0.6, 0.5), and ChartColumn selects column 2 for the
        // default chart series.
        program.state.Problem.RecordColumnCount = 2;
        program.state.Problem.RecordColumns[1].Kind = RecordKindFlowAll;
        program.state.Problem.RecordColumns[2].Kind = RecordKindTempPoint;
        program.state.Problem.RecordColumns[2].PointX = 0.1f;
        program.state.Problem.RecordColumns[2].PointY = 0.6f;
        program.state.Problem.RecordColumns[2].PointZ = 0.5f;
        program.state.Problem.ChartColumn = 2;
        record->SetRecordEnabled(true);
        // isVisibleTo is measured against the main window, so the record toolbar counts as shown
        // even if the main window is not on screen.
        QVERIFY(program.main->findChild<QWidget*>("Recbar")->isVisibleTo(program.main.get()));
        program.Press("Start1");
        QVERIFY(program.state.Run.SteadyInProgress);

        const auto& lines = record->recorder().Text().Lines();
        QCOMPARE(lines[1], std::string("% FENTO 6.03, input file:UNTITLED.Q7P"));
        QCOMPARE(lines[2].substr(0, 6), std::string("% Iter"));
        // The editor must show exactly the recorder's text, so later edits in either one are
        // compared against the same string.
        QCOMPARE(record->Editor()->toPlainText().toStdString(), record->recorder().Text().Text());
        const int data = DataLines(lines);
        // More than three data lines make sure the run recorded several steps, not only its first
        // or last.
        QVERIFY(data > 3);
        QVERIFY(record->ValidateRecord());
        QCOMPARE(record->StatusText(), QStringLiteral(" Validation OK. Number of steps=%1").arg(data));

        // The chart plots every data line against the iterations, the last included.
        auto* chart = program.registry.Get<RecordChartWindow>("Chart1form");
        record->Graphics1Click();
        QVERIFY(chart->isVisible());
        QCOMPARE(chart->DefaultSeries()->count(), data);
        QCOMPARE(chart->BottomTitle(), QStringLiteral("Iterations"));
        QCOMPARE(chart->LeftTitle(), QString::fromUtf8("Temperature [\u00BAC]"));
        // The last point's x equals the run's iteration count, so the final step is plotted too.
        QCOMPARE(chart->DefaultSeries()->at(data - 1).x(), double(program.state.Run.IterationCount));
        program.state.Problem.ChartColumn = 1;
        // With ChartColumn now 1, adding all the column series should give three series in all,
        // the last named after column 2.
        chart->AddAllColumnSeries();
        QCOMPARE(chart->Chart()->series().size(), 3);
        QCOMPARE(chart->Chart()->series().last()->name(), QStringLiteral("Col 2"));

        // Saved and opened again: the same text, the same points.
        record->AskFileName = [&](bool, const QString&) { return folder.filePath("WALL.REC"); };
        QVERIFY(record->SaveAs1Click());
        // A successful save clears the modified mark, so the Clear all below is the only change to
        // the record.
        QVERIFY(!record->recorder().Text().Modified());
        QCOMPARE(record->windowTitle(), QStringLiteral("Record - WALL.REC     "));
        const std::string saved = record->recorder().Text().Text();
        program.answers = {platform::ButtonYes};
        // Clearing needs the Yes queued above; afterwards the record is empty and modified.
        record->Clearall1Click();
        QVERIFY(record->recorder().Text().Empty());
        QVERIFY(record->recorder().Text().Modified());
        QVERIFY(!program.state.Flags.InputChanged);  // the problem is not changed
        // The cleared record is modified, so Open first asks to save it; No discards it, and Open
        // then reads WALL.REC through the same AskFileName.
        program.answers = {platform::ButtonNo};
        record->Open1Click();
        QVERIFY(program.Asked("Save current data?"));
        // The saved text ends with a line break that reading does not keep as an empty line, hence
        // the last character is dropped from the comparison.
        QCOMPARE(record->recorder().Text().Text(), saved.substr(0, saved.size() - 1));  // no last empty line
        QVERIFY(record->ValidateRecord());
        QCOMPARE(record->StatusText(), QStringLiteral(" Validation OK. Number of steps=%1").arg(data));

        // A typed comment marks the record, and the status, not the problem.
        record->Editor()->appendPlainText(QStringLiteral("; checked"));
        // Any edit in the editor drops the validation status.
        QCOMPARE(record->StatusText(), QStringLiteral(" Not validated"));
        QVERIFY(record->recorder().Text().Modified());
        QVERIFY(!program.state.Flags.InputChanged);
    }

    // During a run the record shows the line just written, in a window too small for them all.
    void RecordWindowFollowsTheNewLinesOfARun() {
        QTemporaryDir folder;
        WallProgram program(folder);
        RecordWindow* record = program.Record();
        program.Press("Record1");
        // A 360 by 260 window holds far fewer lines than the run writes, so the editor has to
        // scroll to keep the newest line in view.
        record->resize(360, 260);
        QVERIFY(QTest::qWaitForWindowExposed(record));
        program.state.Problem.RecordColumnCount = 1;
        program.state.Problem.RecordColumns[1].Kind = RecordKindFlowAll;
        program.state.Solver.ScreenUpdateIterations = 5;
        record->SetRecordEnabled(true);
        QPlainTextEdit* editor = record->Editor();
        int refreshes = 0, scrolled = 0;
        QStringList unseen;
        // Each refresh counts itself, notes the newest line if it lies outside the viewport, and
        // counts the refreshes at which the editor has scrolled.
        FollowRefreshes watch([&] {
            ++refreshes;
            // The last line written (the text ends with its line break).
            QTextCursor last(editor->document()->lastBlock().previous());
            // The line is seen when the centre of its cursor rectangle lies inside the viewport.
            if (!editor->viewport()->rect().contains(editor->cursorRect(last).center()))
                unseen << last.block().text();
            scrolled += editor->verticalScrollBar()->value() > 0;
        });
        // The listener is added to the solve window, so it runs after the windows that follow the
        // run have updated.
        program.registry.Get<SolveWindow>("solvefm")->AddRefreshListener(&watch);
        program.Press("Start1");
        // More than 15 refreshes show that the run lasted long enough for the record to outgrow
        // the window.
        QVERIFY(refreshes > 15);
        QVERIFY(scrolled > 0);
        QCOMPARE(unseen, QStringList{});
    }

    // At File, Exit the record question takes Return as Yes, as the project's and the text's
    // questions do: Return saves the record.
    void ReturnOnTheRecordQuestionAtExitSavesTheRecord() {
        QTemporaryDir folder;
        WallProgram program(folder);
        RecordWindow* record = program.Record();
        program.Press("Record1");
        record->Editor()->moveCursor(QTextCursor::End);
        // Typing into the editor marks the record as modified, which is what makes Exit ask about
        // it.
        QTest::keyClicks(record->Editor(), QStringLiteral("; noted"));
        QVERIFY(record->recorder().Text().Modified());
        const QString path = folder.filePath(QStringLiteral("KEPT.REC"));
        record->AskFileName = [&](bool, const QString&) { return path; };

        // Real message boxes, answered as the person does: No to the others, Return to the
        // record's.
        const std::string recordQuestion = "Do you wish to save changes in the record step list ?";
        // With the test asker removed, the program shows real message boxes, which only the timer
        // below can answer.
        program.diagnostics.SetAsker({});
        std::vector<std::string> asked;
        // The record question asks over the record window, shown in front with it.
        QWidget* recordQuestionOver = nullptr;
        // The record window is hidden and the main window made active, so the record question must
        // bring the record window forward itself.
        record->hide();
        program.main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(program.main.get()));
        QTimer answerer;
        answerer.setInterval(10);
        // Exit runs the boxes modally; this timer keeps firing inside their event loops and
        // answers whichever box is active every 10 ms.
        connect(&answerer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            asked.push_back(box->text().toStdString());
            if (asked.back() == recordQuestion && box->parentWidget()) recordQuestionOver = box->parentWidget()->window();
            // Boxes without a No button are answered with Return as well.
            if (asked.back() != recordQuestion && box->button(QMessageBox::No)) box->button(QMessageBox::No)->click();
            else QTest::keyClick(box, Qt::Key_Return);
        });
        answerer.start();
        program.Press("Exit1");
        answerer.stop();
        QVERIFY(std::find(asked.begin(), asked.end(), recordQuestion) != asked.end());
        // The record question must have been parented to the record window.
        QCOMPARE(recordQuestionOver, static_cast<QWidget*>(record));
        // After the questions the main window is closed, and the Return answer must have written
        // the typed line to KEPT.REC.
        QVERIFY(!program.main->isVisible());
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().contains("; noted"));
    }

    void ColumnTableAndSurfaceList() {
        QTemporaryDir folder;
        WallProgram program(folder);
        RecordWindow* record = program.Record();
        // 30 exceeds the limit of 25, so the request is refused with a message and the column
        // count stays at one.
        record->SetColumnCount(30);
        QVERIFY(program.Asked("Max number of columns is 25"));
        QCOMPARE(program.state.Problem.RecordColumnCount, 1);
        record->SetColumnCount(3);
        QCOMPARE(record->Table()->rowCount(), 3);
        program.state.Problem.RecordColumns[2].Kind = RecordKindFlowList;
        auto* dialog = program.registry.Get<SurfaceListDialog>("GetRecForm1");
        dialog->SetColumn(2);
        dialog->Field()->setText(QStringLiteral("2 1-3 9"));
        QCOMPARE(dialog->CountText(), QStringLiteral("(2 valid)"));  // the wall has surfaces 1 and 2
        // The column's surface count follows the field as it is typed.
        QCOMPARE(program.state.Problem.RecordColumns[2].SurfaceCount, 2);
        // Surface 7 does not exist in the wall, so once recording is enabled column 2 is reported
        // as having no surfaces.
        program.state.Problem.RecordColumns[2].SurfaceText = "7";
        record->SetRecordEnabled(true);
        QCOMPARE(record->ColumnsWithoutSurfaces(), std::vector<int>{2});
    }

    void ProbeFollowsTheResultsOfThePresentInput() {
        QTemporaryDir folder;
        WallProgram program(folder);
        // The run comes first so that the probe has results of the present input to show.
        program.Press("Start1");
        program.Press("TempAt");
        auto* probe = program.registry.Get<PointProbeWindow>("AskTempForm");
        QVERIFY(probe->isVisible());
        probe->Field(2)->setText(QStringLiteral("0.1"));
        probe->Field(3)->setText(QStringLiteral("0.5"));
        // xChange makes the probe evaluate the point in the fields; the direct call below uses the
        // same coordinates, 0, 0.1 and 0.5.
        probe->xChange();
        QVERIFY(!program.state.Flags.ProjectSaved);
        bool found = false;
        float t = 0, qx = 0, qy = 0, qz = 0;
        TempAndFluxAtPoint(program.state, program.diagnostics, found, t, qx, qy, qz, 0, 0.1f, 0.5f);
        QVERIFY(found);
        const QString line = probe->ResultLine(0);
        QVERIFY2(line.startsWith(QStringLiteral("T = ")) && line.endsWith(QString::fromUtf8("  \u00B0C")),
                 qPrintable(line));
        // "T = " and "  °C" are four characters each, so mid(4, size - 8) leaves only the number,
        // which must agree with the direct evaluation to within 0.1.
        QVERIFY(std::fabs(line.mid(4, line.size() - 8).toDouble() - t) < 0.1);
        QVERIFY(program.registry.Get<PointProbeWindow>("AskTempForm")->ResultLine(1).startsWith("qx = "));

        // Editing the input text marks it changed, so the results no longer belong to the present
        // input and the probe must say so.
        program.main->Editor1()->appendPlainText(QStringLiteral("; edited"));
        QVERIFY(program.state.Flags.InputChanged);
        probe->ShowResults();
        QCOMPARE(probe->ResultLine(0), QStringLiteral("Nothing yet calculated!"));
        QCOMPARE(probe->ResultLine(2), QStringLiteral("must be made."));
    }

    void F11ShowsTheSetsTextAndCopiesIt() {
        QTemporaryDir folder;
        WallProgram program(folder);
        auto* sets = program.registry.Get<SetsWindow>("Setsform");
        program.Press("ViewSets1");
        QVERIFY(sets->isVisible());
        // Before any run the window has no sets to show.
        QCOMPARE(sets->Text(), QStringLiteral("Nothing yet calculated"));
        program.Press("Start1");
        sets->WriteSetsText();
        QString expected;
        // Joins the lines with single line breaks and no trailing one, the form the window's text
        // is expected to take.
        for (const std::string& line : WriteSetsText(program.state, false))
            expected += (expected.isEmpty() ? "" : "\n") + QString::fromStdString(line);
        QCOMPARE(sets->Text(), expected);
        QVERIFY(sets->Text().startsWith(QStringLiteral("Sum pos flows through sets: ")));
        // The details check box adds the per-set table, whose heading line is looked for below.
        sets->Details()->click();
        QVERIFY(sets->Text().contains(QStringLiteral("Set             (x, y, z)     (i, j, k)")));
        sets->Button1Click();
        QCOMPARE(QApplication::clipboard()->text(), sets->Text());
        // A second F11 hides the window again.
        program.Press("ViewSets1");
        QVERIFY(!sets->isVisible());
    }
};

// QTEST_MAIN creates the QApplication that the windows and the clipboard need, then runs every
// private slot as a test.
QTEST_MAIN(RecordWindowsTest)
#include "RecordWindowsTest.moc"
