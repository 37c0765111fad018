// What a person sees of a run while it goes on and after it: the solve window's flows and
// error at each refresh of a transient run (the same as the record line written then), its
// progress in its own caption while every other window keeps its own, the record columns
// locked for the run, and F8 offering to clear a record that holds lines.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <set>
#include <sstream>
#include <utility>

#include "PostTestSupport.h"
#include "core/gui/NumberField.h"
#include "core/gui/SolveWindow.h"
#include "post/records/RecordText.h"
#include "post/view3d/gui/Post3DWindow.h"
#include "post/view2d/gui/Post2DWindow.h"
#include "post/view2d/gui/ViewArea2D.h"
#include "post/records/gui/RecordWindow.h"
#include "core/results/SetFlows.h"
#include "core/results/SetsText.h"
#include "post/probes/PointProbe.h"
#include "post/probes/gui/LineCurveWindow.h"
#include "post/probes/gui/PointProbeWindow.h"
#include "post/probes/gui/SetsWindow.h"
#include "shell/MainFrame.h"
#include "shell/run/gui/ResetDialog.h"

using namespace fento;
using namespace fento::gui;
using fento::gui::test::SampleWallProgram;
using fento::gui::test::WithPostWindows;

namespace {

// The sample wall (every box at 10 °C at the start) with the post-processors, refreshing every
// 20 iterations, recording the net flow through all sets in one column.
struct WallProgram : SampleWallProgram {
    explicit WallProgram(const QTemporaryDir& folder, const QString& text = fento::gui::test::SampleWallText())
        : SampleWallProgram(folder, WithPostWindows, text) {
        state.Solver.ScreenUpdateMode = 0;
        state.Solver.ScreenUpdateIterations = 20;
        state.Problem.RecordColumnCount = 1;
        state.Problem.RecordColumns[1].Kind = RecordKindFlowAll;
    }
    SolveWindow* Solve() { return registry.Get<SolveWindow>("solvefm"); }
    RecordWindow* Record() { return registry.Get<RecordWindow>("RecordForm1"); }
    void Press(const char* item) { main->Action(item)->trigger(); }
    // A transient run of stopTime seconds; after a steady run, the switch is confirmed.
    void RunTransient(double stopTime) {
        state.Solver.StopTime = stopTime;
        answers = {platform::ButtonYes};
        Press("Starttransientanalysis1");
    }
};

// The sample wall with the curve along a line besides the post-processors.
struct WallWithCurveProgram : fento::gui::test::PreprocModelFirst, SampleWallProgram {
    explicit WallWithCurveProgram(const QTemporaryDir& folder)
        : SampleWallProgram(folder, [this](WindowRegistry& registry, State& state, QtDiagnostics& diagnostics) {
              RegisterPostWindows(registry, state, diagnostics);
              RegisterLineAndReportWindows(registry, state, model, diagnostics);
          }) {}
    LineCurveWindow* Curve() { return registry.Get<LineCurveWindow>("GraphTForm"); }
    SolveWindow* Solve() { return registry.Get<SolveWindow>("solvefm"); }
};

// Calls see at every display refresh of a run, after the windows that follow it.
struct AtEachRefresh : RunRefreshListener {
    std::function<void()> see;
    void RunRefresh(State&) override {
        if (see) see();
    }
};

// The values of the last data line of a record.
std::vector<std::string> LastDataValues(const std::vector<std::string>& lines) {
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (IsRecordCommentLine(*line)) continue;
        std::istringstream words(*line);
        std::vector<std::string> values;
        for (std::string word; words >> word;) values.push_back(word);
        values.erase(values.begin());  // the time
        return values;
    }
    return {};
}

}  // namespace

class RunDisplaysTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QGuiApplication::setApplicationName(QStringLiteral("fento-test")); }

    // At every refresh of a transient run the solve window shows the flows of that moment (the
    // record line written at the same refresh holds the same net flow), and its caption names
    // the progress.
    void TransientRunShowsTheFlowsOfEachRefresh() {
        QTemporaryDir folder;
        WallProgram program(folder);
        program.Record()->SetRecordEnabled(true);
        SolveWindow* solve = program.Solve();
        std::set<QString> netFlows, positiveFlows, errors;
        QStringList mismatches, captions;
        AtEachRefresh watch;
        watch.see = [&] {
            if (program.state.Solver.AnalysisIsSteady) return;
            const QString net = solve->LabelText("L_sumQ");
            const std::vector<std::string> recorded = LastDataValues(program.Record()->recorder().Text().Lines());
            if (recorded.size() != 1 || net != QString::fromStdString(recorded[0]) + QStringLiteral(" W"))
                mismatches << net;
            netFlows.insert(net);
            positiveFlows.insert(solve->LabelText("L_sumposQ"));
            errors.insert(solve->LabelText("L_Crit"));
            captions << solve->windowTitle();
            const QString percent = solve->LabelText("LabelPercent").trimmed();
            if (solve->windowTitle() != QStringLiteral("Transient calculation - ") + percent)
                mismatches << solve->windowTitle() + QStringLiteral(" / ") + percent;
        };
        solve->AddRefreshListener(&watch);
        program.state.Solver.ScreenUpdateIterations = 40;
        program.RunTransient(30 * 86400.0);
        QVERIFY(program.state.Run.TransientInProgress);
        QCOMPARE(mismatches, QStringList{});
        QVERIFY2(captions.size() > 5, qPrintable(captions.join(' ')));
        // The wall goes from 10 °C towards its steady state: the flows move.
        QVERIFY(netFlows.size() > 3);
        QVERIFY(positiveFlows.size() > 3);
        QVERIFY(errors.size() > 3);
        QVERIFY(captions.contains(QStringLiteral("Transient calculation - 100%")));
        QCOMPARE(solve->windowTitle(), QStringLiteral("Calculation stopped"));
    }

    // The progress stays in the solve window: the main window and the post-processors keep
    // their own captions during and after a run, with nothing of the run added by the program.
    void OtherWindowsKeepTheirOwnCaptions() {
        QTemporaryDir folder;
        WallProgram program(folder);
        program.Press("Start1");
        auto* post3d = program.registry.Get<Post3DWindow>("Postform");
        post3d->resize(700, 500);
        post3d->show();
        QVERIFY(QTest::qWaitForWindowExposed(post3d));
        post3d->Tool("Tempbtn")->click();
        auto* post2d = program.registry.Get<Post2DWindow>("Q7post2dForm");
        post2d->show();
        QVERIFY(QTest::qWaitForWindowExposed(post2d));
        QVERIFY(post3d->windowTitle().startsWith(QStringLiteral("Post-3D")));
        QVERIFY(post2d->windowTitle().startsWith(QStringLiteral("Post-2D")));

        QStringList during;
        AtEachRefresh watch;
        watch.see = [&] { during << QGuiApplication::applicationDisplayName() << post3d->windowTitle(); };
        program.Solve()->AddRefreshListener(&watch);
        const int iterations = program.state.Run.IterationCount;
        program.Press("Start1");  // the steady run goes on
        QVERIFY(program.state.Run.IterationCount > iterations);
        QVERIFY(!during.isEmpty());
        QVERIFY(program.Solve()->windowTitle().startsWith(QStringLiteral("Steady-state calculation - ")) ||
                program.Solve()->windowTitle() == QStringLiteral("Calculation stopped"));
        for (const QString& seen : during) QVERIFY2(!seen.contains(QLatin1Char('%')), qPrintable(seen));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QGuiApplication::applicationName());
        QCOMPARE(program.main->windowTitle().toStdString(), CaptionText(program.state.Files.CurrentFileName));
        for (const QString& title : {post3d->windowTitle(), post2d->windowTitle()})
            QVERIFY2(title.startsWith(QStringLiteral("Post-")) && !title.contains(QLatin1Char('%')), qPrintable(title));
    }

    // A transient run stopped with the solve window's button gets no final refresh: the 2-D
    // view's caption still loses its solving text when the run ends.
    void StoppedRunLeavesNoSolvingTextInThe2DCaption() {
        QTemporaryDir folder;
        WallProgram program(folder);
        auto* post2d = program.registry.Get<Post2DWindow>("Q7post2dForm");
        post2d->show();
        QVERIFY(QTest::qWaitForWindowExposed(post2d));
        post2d->Button("Tempbtn")->click();
        QString during;
        AtEachRefresh watch;
        watch.see = [&] {
            if (program.state.Solver.AnalysisIsSteady || !during.isEmpty()) return;
            post2d->DrawView(Post2DWindow::RedrawCode);
            during = post2d->windowTitle();
            QTest::mouseClick(program.Solve()->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        };
        program.Solve()->AddRefreshListener(&watch);
        program.RunTransient(30 * 86400.0);
        QVERIFY(program.state.Shell.StopRequested);
        QVERIFY(program.state.Run.CurrentTime < 30 * 86400.0);
        QVERIFY2(during.endsWith(QStringLiteral(" -T -Solving -Updating")), qPrintable(during));
        QVERIFY2(post2d->windowTitle().endsWith(QStringLiteral(" -T")), qPrintable(post2d->windowTitle()));
    }

    // A transient run stopped with the solve window's button: the sets window (and with it the
    // report, which prints its text) shows the flows and extreme surface temperatures of the
    // field that is left, with recording off, also for the same run continued and stopped later.
    void StoppedRunShowsTheSetsOfTheFieldLeft() {
        QTemporaryDir folder;
        WallProgram program(folder);
        program.Press("ViewSets1");
        auto* sets = program.registry.Get<SetsWindow>("Setsform");
        QVERIFY(sets->isVisible());
        int refreshes = 0;
        AtEachRefresh watch;
        watch.see = [&] {
            if (++refreshes == 3) QTest::mouseClick(program.Solve()->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        };
        program.Solve()->AddRefreshListener(&watch);
        program.state.Solver.ScreenUpdateIterations = 10;
        for (const int stopAt : {3, 6}) {
            refreshes = 3 - stopAt;
            program.RunTransient(30 * 86400.0);
            QVERIFY(program.state.Shell.StopRequested);
            QVERIFY(program.state.Run.IterationCount >= 20);
            State fresh = program.state;
            platform::RecordingDiagnostics silent;
            CalcSetFlows(fresh, silent, true);
            QStringList expected;
            for (const std::string& line : WriteSetsText(fresh, false)) expected << QString::fromStdString(line);
            // The text the report prints, written afresh from the sets.
            sets->WriteSetsText();
            QCOMPARE(sets->Text(), expected.join(QLatin1Char('\n')));
            QVERIFY2(!sets->Text().contains(QStringLiteral("E015")), qPrintable(sets->Text()));
            for (int s = 1; s <= 2; ++s) {
                const TSetRecord& set = program.state.Problem.Sets[s];
                QVERIFY(set.TMin >= -10 && set.TMax <= 20 && set.TMin <= set.TMax);
            }
        }
    }

    // The 3-D view's caption drops the run's text when the run is stopped, as when it ends by
    // itself (a stopped run gets no final refresh).
    void ThreeDCaptionLosesSolvingWhenTheRunIsStopped() {
        QTemporaryDir folder;
        WallProgram program(folder);
        auto* post3d = program.registry.Get<Post3DWindow>("Postform");
        post3d->resize(700, 500);
        post3d->show();
        QVERIFY(QTest::qWaitForWindowExposed(post3d));
        post3d->Tool("Tempbtn")->click();
        QString during;
        AtEachRefresh watch;
        watch.see = [&] {
            if (program.state.Solver.AnalysisIsSteady || !during.isEmpty()) return;
            during = post3d->windowTitle();
            QTest::mouseClick(program.Solve()->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        };
        program.Solve()->AddRefreshListener(&watch);
        program.RunTransient(30 * 86400.0);
        QVERIFY(program.state.Shell.StopRequested);
        QVERIFY2(during.endsWith(QStringLiteral(" -T -Solving -Updating")), qPrintable(during));
        QVERIFY2(post3d->windowTitle().endsWith(QStringLiteral(" -T")), qPrintable(post3d->windowTitle()));
    }

    // A transient run stopped between two refreshes (the person's click comes while the
    // iterations go on) gets no final refresh: the curve along a line, the point probe and the
    // 2-D and 3-D views that follow the run show the field the run left, the same as each
    // draws it afresh, not the field of the last refresh.
    void StoppedRunShowsTheFieldLeftInEveryView() {
        QTemporaryDir folder;
        WallWithCurveProgram program(folder);
        program.state.Solver.ScreenUpdateMode = 0;
        program.state.Solver.ScreenUpdateIterations = 1000;
        program.state.LineCurve.TempLineNumber = 0;
        const float ends[6] = {0, 0.1f, 0.5f, 0.365f, 0.1f, 0.5f};
        for (int n = 0; n < 6; ++n) program.state.LineCurve.ManualEnds[n] = ends[n];
        LineCurveWindow* curve = program.Curve();
        curve->show();
        QVERIFY(QTest::qWaitForWindowExposed(curve));
        auto* post3d = program.registry.Get<Post3DWindow>("Postform");
        post3d->resize(700, 500);
        post3d->show();
        QVERIFY(QTest::qWaitForWindowExposed(post3d));
        post3d->Tool("Tempbtn")->click();
        auto* post2d = program.registry.Get<Post2DWindow>("Q7post2dForm");
        post2d->show();
        QVERIFY(QTest::qWaitForWindowExposed(post2d));
        post2d->Button("Tempbtn")->click();
        program.main->Action("TempAt")->trigger();
        auto* point = program.registry.Get<PointProbeWindow>("AskTempForm");
        QVERIFY(point->isVisible());
        point->Field(1)->setText(QStringLiteral("0.01"));
        point->Field(2)->setText(QStringLiteral("0.1"));
        point->Field(3)->setText(QStringLiteral("0.5"));

        // At the run's first refresh a timer starts that presses Stop some iterations later.
        QList<QPointF> refreshed;
        int passes = 0;
        QTimer stopper;
        stopper.setInterval(0);
        QObject::connect(&stopper, &QTimer::timeout, [&] {
            if (++passes < 40) return;
            stopper.stop();
            QTest::mouseClick(program.Solve()->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        });
        AtEachRefresh watch;
        watch.see = [&] {
            if (program.state.Solver.AnalysisIsSteady || !refreshed.isEmpty()) return;
            refreshed = curve->Series1()->points();
            stopper.start();
        };
        program.Solve()->AddRefreshListener(&watch);
        program.state.Solver.StopTime = 30 * 86400.0;
        program.answers = {platform::ButtonYes};
        program.main->Action("Starttransientanalysis1")->trigger();
        QVERIFY(program.state.Shell.StopRequested);
        QVERIFY2(program.state.Run.IterationCount >= 30, qPrintable(QString::number(program.state.Run.IterationCount)));

        // The curve: that of the field left, which differs from the refresh's.
        const LineCurve left = SampleLineCurve(program.state, curve->PostLineEnds(), 0, 50, LineCurveDisplay::Temperature);
        QList<QPointF> expected;
        for (const LineCurvePoint& p : left.Points) expected.append(QPointF(p.Distance, p.Value));
        QCOMPARE(expected.size(), 51);
        QVERIFY(refreshed.size() == 51 && refreshed != expected);
        QCOMPARE(curve->Series1()->points(), expected);
        // The probe.
        const auto probe = PointProbeLines(program.state, 0.01f, 0.1f, 0.5f);
        QTRY_COMPARE(point->ResultLine(0), QString::fromStdString(probe[0]));
        // The two views: the picture shown is the one drawn afresh.
        const QImage shown2D = post2d->Area()->Image.copy(), shown3D = post3d->Image().copy();
        post2d->Redraw1Click();
        QVERIFY(shown2D == post2d->Area()->Image);
        post3d->FormResize();
        QVERIFY(shown3D == post3d->Image());
        QVERIFY2(post3d->windowTitle().endsWith(QStringLiteral(" -T")), qPrintable(post3d->windowTitle()));
        QVERIFY2(post2d->windowTitle().endsWith(QStringLiteral(" -T")), qPrintable(post2d->windowTitle()));
    }

    // The curve along a line goes with its problem: after New, and after another text is
    // opened, the window keeps no curve and no figures of the problem before.
    void CurveOfTheProblemBeforeGoesOnNewAndOpen() {
        QTemporaryDir folder;
        WallWithCurveProgram program(folder);
        const QString other = folder.filePath("other.dat");
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fento::gui::test::SampleWallText().replace(QStringLiteral("0.60 1.6e6"), QStringLiteral("0.7 1.6e6")).toLatin1());
        file.close();
        LineCurveWindow* curve = program.Curve();
        for (const char* how : {"New", "Open"}) {
            program.main->Editor1()->setPlainText(fento::gui::test::SampleWallText());
            program.main->Action("Start1")->trigger();
            program.state.LineCurve.TempLineNumber = 0;
            const float ends[6] = {0, 0.1f, 0.5f, 0.365f, 0.1f, 0.5f};
            for (int n = 0; n < 6; ++n) program.state.LineCurve.ManualEnds[n] = ends[n];
            curve->show();
            QVERIFY(QTest::qWaitForWindowExposed(curve));
            QCOMPARE(curve->Series1()->count(), 51);
            QCOMPARE(curve->TitleLines().size(), std::size_t(2));

            program.answers = {platform::ButtonNo};  // not saved
            if (how == std::string("New")) program.main->Action("New2")->trigger();
            else program.main->fileCommands().OpenInputDataFile(other.toStdString());
            QVERIFY2(curve->Series1()->count() == 0, how);
            QCOMPARE(curve->TitleLines(), std::vector<QString>{QString::fromUtf8("TEMPERATURE ALONG LINE T0 [°C]")});
            curve->hide();
        }
    }

    // The columns of the header stay the columns of every line: what was being typed into the
    // table is taken at the start, and the person can change nothing until the run ends.
    void RecordColumnsAreLockedDuringARun() {
        QTemporaryDir folder;
        WallProgram program(folder);
        RecordWindow* record = program.Record();
        program.Press("Record1");
        QVERIFY(QTest::qWaitForWindowExposed(record));
        program.state.Problem.RecordColumns[1].Kind = RecordKindTempPoint;
        record->SetColumnCount(1);
        record->SetRecordEnabled(true);
        QTableWidget* table = record->Table();
        auto* count = record->findChild<QSpinBox*>("L_NumOfAreas");
        // x of the point typed, not yet confirmed, when F9 is pressed.
        record->activateWindow();
        table->setCurrentCell(0, 3);
        table->editItem(table->item(0, 3));
        auto* cellEditor = table->viewport()->findChild<QLineEdit*>();
        QVERIFY(cellEditor);
        cellEditor->selectAll();
        QTest::keyClicks(cellEditor, QStringLiteral("0.05"));

        bool lockedDuringRun = false, tried = false;
        AtEachRefresh watch;
        watch.see = [&] {
            if (std::exchange(tried, true)) return;
            lockedDuringRun = !table->isEnabled() && !count->isEnabled();
            // The person tries all the same: three columns, and another kind for the first.
            QTest::keyClick(count, Qt::Key_Up);
            count->selectAll();
            QTest::keyClicks(count, QStringLiteral("3"));
            QTest::keyClick(count, Qt::Key_Return);
            auto* kind = qobject_cast<QComboBox*>(table->cellWidget(0, 1));
            QTest::keyClick(kind, Qt::Key_Down);
        };
        program.Solve()->AddRefreshListener(&watch);
        program.Press("Start1");
        QVERIFY(program.state.Run.SteadyInProgress);
        QVERIFY(lockedDuringRun);
        QCOMPARE(program.state.Problem.RecordColumns[1].PointX, 0.05f);
        QCOMPARE(program.state.Problem.RecordColumnCount, 1);
        QCOMPARE(program.state.Problem.RecordColumns[1].Kind, RecordKindTempPoint);
        int dataLines = 0;
        for (const std::string& line : record->recorder().Text().Lines()) {
            if (IsRecordCommentLine(line)) continue;
            ++dataLines;
            std::istringstream words(line);
            int fields = 0;
            for (std::string word; words >> word;) ++fields;
            QCOMPARE(fields, 2);  // the iteration and one value
        }
        QVERIFY(dataLines > 2);
        // Unlocked again after the run.
        QVERIFY(table->isEnabled());
        QVERIFY(count->isEnabled());
    }

    // The 3-D view's caption says "-Solving" only while a run goes on: a picture without a field
    // to refresh, drawn during the run (the window resized), kept it after the run.
    void ThreeDCaptionLosesSolvingWhenTheRunEnds() {
        QTemporaryDir folder;
        WallProgram program(folder);
        auto* post3d = program.registry.Get<Post3DWindow>("Postform");
        post3d->resize(700, 500);
        post3d->show();
        QVERIFY(QTest::qWaitForWindowExposed(post3d));
        QString during;
        AtEachRefresh watch;
        watch.see = [&] {
            if (!during.isEmpty()) return;
            post3d->resize(720, 500);
            QTRY_VERIFY(post3d->windowTitle().contains(QStringLiteral("-Solving")));
            during = post3d->windowTitle();
        };
        program.Solve()->AddRefreshListener(&watch);
        program.Press("Start1");
        QVERIFY2(during.contains(QStringLiteral("-Solving")), qPrintable(during));
        QCOMPARE(post3d->windowTitle(), QStringLiteral("Post-3D Nx=22 Ny=30 Nz=3"));
    }

    // F8 offers "Clear recorder list", ticked, while recording is on and the record holds lines;
    // otherwise the box is hidden and the record stays.
    void ResetDialogOffersToClearARecordThatHoldsLines_data() {
        QTest::addColumn<bool>("recording");
        QTest::newRow("recording on") << true;
        QTest::newRow("recording off") << false;
    }
    void ResetDialogOffersToClearARecordThatHoldsLines() {
        QFETCH(bool, recording);
        QTemporaryDir folder;
        WallProgram program(folder);
        RecordWindow* record = program.Record();
        record->SetRecordEnabled(true);
        program.Press("Start1");
        QVERIFY(!record->recorder().Text().Empty());
        record->SetRecordEnabled(recording);

        auto* reset = program.registry.Get<ResetDialog>("ResetForm");
        bool offered = false, ticked = false;
        QTimer::singleShot(0, reset, [&] {
            auto* box = reset->findChild<QCheckBox*>("ResetRecorder");
            offered = box->isVisible();
            ticked = box->isChecked();
            reset->accept();
        });
        program.Press("ResetAll");
        QCOMPARE(offered, recording);
        QCOMPARE(ticked, recording);
        QCOMPARE(record->recorder().Text().Empty(), recording);
        QCOMPARE(program.state.Run.IterationCount, 0);
    }

    // After a steady run shown in both views, the sets window and the point probe, the
    // temperatures are replaced without a run: the 2-D and 3-D pictures show the new ones at
    // once, the same as a picture drawn afresh; the sets window says that nothing is calculated,
    // as before the first run (its flows were those of the field replaced), and the solve
    // window with the run's flows closes; the probe on the inside face, held at 20 °C without
    // surface resistance, reads 20 °C as during the run (the cells beside it are at 10 °C), or
    // after another mesh that nothing is calculated.
    void ViewsShowTemperaturesReplacedWithoutARun_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("probe");
        const QString held = QString::fromUtf8("T = 20  \u00B0C");
        QTest::newRow("Reset temperatures") << QStringLiteral("ResetTemp") << held;
        QTest::newRow("F8, both ticks") << QStringLiteral("ResetAll") << held;
        QTest::newRow("Load temperature field") << QStringLiteral("ReadTempijk") << held;
        QTest::newRow("Validate input in editor, another mesh")
            << QStringLiteral("Validateinputineditor1") << QStringLiteral("Nothing yet calculated!");
    }
    void ViewsShowTemperaturesReplacedWithoutARun() {
        QFETCH(QString, path);
        QFETCH(QString, probe);
        QTemporaryDir folder;
        QString text = fento::gui::test::SampleWallText();
        text.replace(QStringLiteral("1  20 0.13  inside"), QStringLiteral("1  20 0  inside"));
        WallProgram program(folder, text);
        QCOMPARE(program.state.Problem.BCTypes[2].SurfaceResistance, 0.0f);
        std::deque<std::string> chosen;
        fento::gui::test::AnswerFileDialogs(*program.main, chosen);
        // The start temperatures, saved as a field before the run.
        program.answers = {platform::ButtonYes};
        program.Press("ResetTemp");
        chosen = {folder.filePath("START.IJK").toStdString()};
        program.Press("WriteTempijk");
        QVERIFY(QFile::exists(folder.filePath("START.IJK")));
        program.Press("Start1");
        QVERIFY(program.state.Run.IterationCount > 0);

        auto* post3d = program.registry.Get<Post3DWindow>("Postform");
        post3d->resize(700, 500);
        post3d->show();
        QVERIFY(QTest::qWaitForWindowExposed(post3d));
        post3d->Tool("Tempbtn")->click();
        auto* post2d = program.registry.Get<Post2DWindow>("Q7post2dForm");
        post2d->show();
        QVERIFY(QTest::qWaitForWindowExposed(post2d));
        post2d->Button("Tempbtn")->click();
        const QImage solved2D = post2d->Area()->Image.copy(), solved3D = post3d->Image().copy();
        program.Press("ViewSets1");
        auto* sets = program.registry.Get<SetsWindow>("Setsform");
        QVERIFY(sets->isVisible());
        QVERIFY2(sets->Text().startsWith(QStringLiteral("Sum pos flows through sets: ")), qPrintable(sets->Text()));
        program.Press("TempAt");
        auto* point = program.registry.Get<PointProbeWindow>("AskTempForm");
        QVERIFY(point->isVisible());
        point->Field(1)->setText(QStringLiteral("0"));
        point->Field(2)->setText(QStringLiteral("0.3"));
        point->Field(3)->setText(QStringLiteral("0.5"));
        point->xChange();
        const QString held = QString::fromUtf8("T = 20  \u00B0C");
        QCOMPARE(point->ResultLine(0), held);
        QVERIFY(program.Solve()->isVisible());

        if (path == QStringLiteral("ResetTemp")) {
            program.answers = {platform::ButtonYes};
        } else if (path == QStringLiteral("ResetAll")) {
            auto* reset = program.registry.Get<ResetDialog>("ResetForm");
            QTimer::singleShot(0, reset, [reset] {
                QVERIFY(reset->findChild<QCheckBox*>("ResetCalc")->isChecked());
                QVERIFY(reset->findChild<QCheckBox*>("ResetTemp")->isChecked());
                reset->accept();
            });
        } else if (path == QStringLiteral("ReadTempijk")) {
            chosen = {folder.filePath("START.IJK").toStdString()};
        } else {
            program.state.Input.ValidateAndUpdateGraphicsOnChange = 0;
            program.state.Input.ValidateOnChange = 0;
            text.replace(QStringLiteral("2 12 6 2"), QStringLiteral("2 6 6 2"));
            program.main->Editor1()->setPlainText(text);
        }
        program.Press(path.toLatin1().constData());
        QCOMPARE(program.state.Grid.CellTemp(6, 6, 1), 10.0);

        const QImage shown2D = post2d->Area()->Image.copy(), shown3D = post3d->Image().copy();
        QVERIFY(shown2D != solved2D);
        QVERIFY(shown3D != solved3D);
        QCOMPARE(sets->Text(), QStringLiteral("Nothing yet calculated"));
        QCOMPARE(point->ResultLine(0), probe);
        QVERIFY(!program.Solve()->isVisible());
        program.state.Flags.Post2DDataReady = 0;
        post2d->FormResize();
        QVERIFY(shown2D == post2d->Area()->Image);
        // The 3-D view draws the solid of the field (the 2-D view's preparation shares the
        // display map), and a redraw with nothing changed draws the same picture.
        const auto solidDrawn = [post3d] {
            return !post3d->windowTitle().startsWith(QStringLiteral("Post-3D 0 polygons"));
        };
        QVERIFY2(solidDrawn(), qPrintable(post3d->windowTitle()));
        post3d->FormResize();
        QVERIFY2(solidDrawn(), qPrintable(post3d->windowTitle()));
        QVERIFY(shown3D == post3d->Image());
    }
};

QTEST_MAIN(RunDisplaysTest)
#include "RunDisplaysTest.moc"
