// The automatic-mesh window and the Guess window as a person uses them: the main window's F7
// and Guess items bring them up, "Start calc" refines the drawn sample wall level by level
// through the pre-processor's update and real steady runs, and the L3D calculation gives a
// coupling matrix that balances and is symmetric.

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include <algorithm>
#include <cmath>

#include "../../../shell/gui/ShellTestSupport.h"
#include "../../DrawingBuilder.h"
#include "../../SampleWall.h"
#include "core/Helpers.h"
#include "core/gui/SolveWindow.h"
#include "preproc/gui/PreprocWindows.h"
#include "preproc/model/gui/BCTypesWindow.h"
#include "core/solver/SolveLoop.h"
#include "preproc/automesh/gui/AutoMeshWindow.h"
#include "preproc/automesh/gui/AutoMeshWindows.h"
#include "preproc/automesh/gui/GuessWindow.h"
#include "preproc/gui/PreprocessorWindow.h"
#include "preproc/automesh/MeshExtrapolation.h"

using namespace fento;
using namespace fento::gui;

namespace {

// A started program with the sample wall drawn in the pre-processor, in a fresh folder.
struct WallProgram {
    QTemporaryDir folder;
    State state;
    QtDiagnostics diagnostics{state};
    WindowRegistry registry;
    PreprocModel model;
    std::unique_ptr<MainWindow> main;
    QStringList questions;

    explicit WallProgram(bool sampleWall = true) {
        QFile desktop(folder.filePath("FENTO.DES"));
        if (desktop.open(QIODevice::WriteOnly)) desktop.write("FENTO 6.03 \r\n3921\r\n0 (x)\r\n");
        desktop.close();
        diagnostics.SetAsker([this](platform::MessageKind, std::string_view text, unsigned,
                                    platform::Button answer) {
            questions << QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
            return answer;
        });
        const QString previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
        RegisterShellWindows(registry, state, diagnostics);
        RegisterPreprocWindows(registry, model, state, diagnostics);
        main = CreateWindows(state, diagnostics, registry, nullptr);
        QDir::setCurrent(previous);
        main->show();
        main->FirstActivation();
        if (sampleWall) fento::test::BuildSampleWall(state, model);
        state.Solver.FlowCriterion = 1e-5f;
    }
    ~WallProgram() {
        main.reset();
        diagnostics.SetMessageSink({});
        diagnostics.SetInfoLogSink({});
    }
    AutoMeshWindow& Form() { return *registry.Get<AutoMeshWindow>(QStringLiteral("CENForm")); }
    QStringList MemoLines() {
        QStringList lines;
        for (QTextBlock block = Form().Memo1->document()->begin(); block.isValid(); block = block.next())
            lines << block.text();
        return lines;
    }
};

// The flows of type k at each level, from the memo's lines "   k <Q> <d> <guess>".
std::vector<double> LevelFlows(const QStringList& lines, int k) {
    std::vector<double> flows;
    const QString start = QStringLiteral("   %1 ").arg(k);
    for (const QString& line : lines)
        if (line.startsWith(start)) flows.push_back(line.mid(start.size()).simplified().section(' ', 0, 0).toDouble());
    return flows;
}

}  // namespace

class AutoMeshWindowTest : public QObject {
    Q_OBJECT
private slots:
    void TheMainMenuShowsBothWindows() {
        WallProgram program;
        QAction* f7 = program.main->Action(QStringLiteral("StartsteadystateCEN1"));
        QAction* guess = program.main->Action(QStringLiteral("Guessheatflowtemperature1"));
        QVERIFY(f7 && guess);
        QVERIFY(f7->isVisible());
        QVERIFY(guess->isVisible());
        f7->trigger();
        AutoMeshWindow& form = program.Form();
        QVERIFY(form.isVisible());
        QCOMPARE(form.windowTitle(), QStringLiteral("Automatic mesh and L3D"));
        QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("1%"));
        QCOMPARE(form.ComboBox2->currentText(), QStringLiteral("1.5"));
        QCOMPARE(form.Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
        guess->trigger();
        QVERIFY(program.registry.Find(QStringLiteral("GuessForm"))->isVisible());
        form.GetBCTemperatures1->trigger();
        QCOMPARE(program.questions.value(program.questions.size() - 1), QStringLiteral("L3D has not been calculated!"));
    }

    void GuessGivesTheEstimatesOfTypedValues() {
        GuessWindow form;
        form.N1->setText(QStringLiteral("1000"));
        form.N2->setText(QStringLiteral("8000"));
        form.N3->setText(QStringLiteral("27000"));
        form.v1->setText(QStringLiteral("10"));
        form.v2->setText(QStringLiteral("11"));
        form.v3->setText(QStringLiteral("12"));
        form.BitBtn2->click();
        QCOMPARE(form.G1->text(), QStringLiteral("1+2: ") + QString::fromStdString(FormatValue(11.333333333, false)));
        float estimate = 0;
        std::string text;
        ExtrapolateTwoLevels(8000, 27000, 11, 12, estimate, text);
        QCOMPARE(form.G2->text(), QStringLiteral("2+3: ") + QString::fromStdString(text));
        // The flows move by the same step from a mesh eight times finer to one 3.4 times finer:
        // no exponent of the model fits them.
        QCOMPARE(form.G3->text(), QStringLiteral("1+2+3: Unable to solve"));
        form.N1->setText(QStringLiteral("0"));
        form.BitBtn2->click();
        QCOMPARE(form.G1->text(), QStringLiteral("1+2: Unable to solve (zero cells)"));
    }

    void StartCalcRefinesTheDrawnWallUntilItsFlowsSettle() {
        WallProgram program;
        program.main->Action(QStringLiteral("StartsteadystateCEN1"))->trigger();
        AutoMeshWindow& form = program.Form();
        form.AnalyzeBtn->click();
        QCOMPARE(static_cast<int>(form.LastEnd()), static_cast<int>(AutoMeshEnd::Finished));
        QVERIFY(form.AnalyzeBtn->isEnabled());
        QVERIFY(!program.state.Flags.AutoMeshRunning);
        // The mesh dialog's density option was asked for and taken.
        QCOMPARE(program.model.Settings().UseMesh, 0);
        const QStringList lines = program.MemoLines();
        QVERIFY2(lines.contains(QStringLiteral("Finished!")), qPrintable(lines.join('\n')));
        QVERIFY(lines.contains(QStringLiteral("Start number for max cells: [4]")));
        const QRegularExpression firstLevel(QStringLiteral("^Level 1: iter=[1-9]\\d*, N=[1-9]\\d* \\(\\d+,\\d+,\\d+\\) \\[4\\]$"));
        QCOMPARE(lines.filter(firstLevel).size(), 1);

        for (int k : {2, 3}) {
            const std::vector<double> flows = LevelFlows(lines, k);
            QVERIFY2(flows.size() >= 3, qPrintable(lines.join('\n')));
            const double previous = flows[flows.size() - 2], last = flows.back();
            QVERIFY(std::fabs(1 - previous / last) < 0.01);
            const double estimate = program.state.Problem.BCTypeDefs[k].QStar;
            // The estimate lies beyond the last level, in the direction in which the flows moved.
            QVERIFY2((estimate - last) * (last - previous) > 0,
                     qPrintable(QStringLiteral("%1 %2 %3").arg(previous).arg(last).arg(estimate)));
        }
        // The flows of the two sides balance.
        const double inside = program.state.Problem.BCTypeDefs[2].Q, outside = program.state.Problem.BCTypeDefs[3].Q;
        QVERIFY(std::fabs(inside + outside) < 1e-3 * std::fabs(inside));
    }

    void TheInternalFlowCriterionShowsItsProgressInTheWindow() {
        WallProgram program;
        program.state.Solver.StopOnFlows = 0;
        program.state.Solver.StopOnInternalFlowSum = 1;
        program.main->Action(QStringLiteral("StartsteadystateCEN1"))->trigger();
        AutoMeshWindow& form = program.Form();
        form.AnalyzeBtn->click();
        QVERIFY(EndedByCriterion(form.LastEnd()));
        QVERIFY2(form.CENRel->text().endsWith(QStringLiteral("%-")), qPrintable(form.CENRel->text()));
        // The advice on the criterion is given once per sequence.
        QCOMPARE(program.questions.filter(QStringLiteral("stop criterion")).size(), 1);
    }

    // With the iteration criterion every level's run makes its own iterations up to the limit:
    // the count of one level does not carry over into the next, where it would end the run
    // before it has converged.
    void EachLevelRunsUpToTheIterationLimitFromItsOwnStart() {
        WallProgram program;
        program.state.Solver.StopOnFlows = 0;
        program.state.Solver.StopOnIterations = 1;
        program.state.Solver.MaxIterations = 600;  // one level converges well within it
        std::vector<int> iterations;
        auto* solve = program.registry.Get<SolveWindow>(QStringLiteral("solvefm"));
        QVERIFY(solve);
        connect(solve, &SolveWindow::CalculationEnded, this,
                [&] { iterations.push_back(program.state.Run.RunIterations); });
        program.main->Action(QStringLiteral("StartsteadystateCEN1"))->trigger();
        AutoMeshWindow& form = program.Form();
        form.AnalyzeBtn->click();
        QCOMPARE(static_cast<int>(form.LastEnd()), static_cast<int>(AutoMeshEnd::Finished));
        QVERIFY(program.state.Solver.StopOnIterations);  // the advice was declined
        const QStringList lines = program.MemoLines();
        const QStringList levels = lines.filter(QRegularExpression(QStringLiteral("^Level \\d+: iter=600, ")));
        QVERIFY2(levels.size() >= 3, qPrintable(lines.join('\n')));
        QCOMPARE(iterations, std::vector<int>(static_cast<std::size_t>(levels.size()), 600));
        const double inside = program.state.Problem.BCTypeDefs[2].Q, outside = program.state.Problem.BCTypeDefs[3].Q;
        QVERIFY(std::fabs(inside + outside) < 1e-3 * std::fabs(inside));
    }

    // A batch job's stop signal that comes while the next level's model is being prepared (the
    // preparation lets events in, and with them the signal): that level does not start, and the
    // sequence ends as stopped with the levels done, through the program's own run control.
    void ASignalDuringALevelsPreparationStartsNoFurtherLevel() {
        WallProgram program;
        program.state.Flags.BatchMode = 1;
        program.state.Flags.BatchAutoMesh = 1;
        QStringList log;
        program.diagnostics.SetBatchLogSink([&](std::string_view line) {
            log << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
        });
        int preparations = 0;
        program.diagnostics.SetInfoLogSink([&](std::string_view line) {
            // The first line of each level's preparation; the signal comes in the third.
            if (line.starts_with("Successive over-relaxation coefficient=") && ++preparations == 3)
                StopBySignal(program.state, "Batch job stopped by SIGTERM.");
        });
        std::string reason;
        QVERIFY(!RunBatchAutoMesh(program.registry, program.model, program.state, program.diagnostics,
                                  program.diagnostics, *program.main, reason));
        QCOMPARE(reason, std::string("The automatic mesh was stopped."));
        QCOMPARE(preparations, 3);
        QCOMPARE(log.filter(QRegularExpression(QStringLiteral("^    Calculation started at "))).size(), 2);
        QCOMPARE(log.filter(QRegularExpression(QStringLiteral("^    Calculation stopped at "))).size(), 2);
        QCOMPARE(log.filter(QRegularExpression(QStringLiteral("^     Level \\d+: iter="))).size(), 2);
        QVERIFY(!program.state.Flags.AutoMeshRunning);
        QVERIFY(!program.state.Flags.CalculationRunning);
        program.diagnostics.SetInfoLogSink({});
        program.diagnostics.SetBatchLogSink({});
    }

    void L3DOfThreeTemperatureTypesBalancesAndIsSymmetric() {
        // A wall 0.1 m high of brick and mineral wool, inside at x = 0, outside at x = 0.34 m and
        // a third temperature type on its end at y = 0.
        WallProgram program(false);
        fento::test::DrawingBuilder drawing(program.model);
        drawing.Material("Brick", "0.60", "1.6");
        drawing.Material("Mineral wool", "0.035", "0.05");
        drawing.Box({0, 240, 0, 1200, 0, 100}, "Brick", 10);
        drawing.Box({240, 340, 0, 1200, 0, 100}, "Mineral wool", 10);
        drawing.BC({0, 340, 0, 1200, 0, 100}, 2, {1, 0, 0, 0, 0, 0});
        drawing.BC({0, 340, 0, 1200, 0, 100}, 3, {0, 1, 0, 0, 0, 0});
        drawing.BC({0, 340, 0, 1200, 0, 100}, 4, {0, 0, 1, 0, 0, 0});
        const double values[] = {20, -10, 5};
        const float resistances[] = {0.13f, 0.04f, 0.13f};
        for (int k = 2; k <= 4; ++k) {
            TBCTypeDef& type = program.state.Problem.BCTypeDefs[k];
            type.KindLetter = 'B', type.FluxFlag = 0, type.ConstantFlag = 1;
            type.Value = values[k - 2], type.SurfaceResistance = resistances[k - 2];
        }
        program.state.Problem.BCTypeDefCount = 4;
        // The drawing in the text, as the pre-processor keeps it after each edit.
        program.registry.Get<PreprocessorWindow>(QStringLiteral("PreprocForm"))->export1Click();
        program.main->Action(QStringLiteral("StartsteadystateCEN1"))->trigger();
        AutoMeshWindow& form = program.Form();
        form.ComboBox1->setCurrentIndex(0);  // 2 %
        form.ComboBox2->setCurrentIndex(4);  // factor 2
        form.CalculateL3D1->setChecked(true);
        const int density = program.model.Settings().CellsInAllDir;
        form.AnalyzeBtn->click();
        QCOMPARE(static_cast<int>(form.LastEnd()), static_cast<int>(AutoMeshEnd::Finished));
        // The calculation runs unattended: the lock of each run is released without a question.
        for (const QString& question : program.questions)
            QVERIFY2(!question.startsWith(QStringLiteral("Pre-processor is locked")), qPrintable(question));
        const AutoMesh& sequence = form.Sequence();
        QCOMPARE(sequence.L3DUsed(), (std::vector<int>{2, 3, 4}));
        for (int i = 0; i < 3; ++i) {
            double sum = 0, largest = 0;
            for (int j = 0; j < 3; ++j) {
                sum += sequence.L3D(i, j);
                largest = std::max(largest, std::fabs(double(sequence.L3D(i, j))));
                const double a = sequence.L3D(i, j), b = sequence.L3D(j, i);
                QVERIFY2(std::fabs(a - b) <= 0.01 * std::max(std::fabs(a), std::fabs(b)),
                         qPrintable(QStringLiteral("L3D[%1][%2] %3, L3D[%2][%1] %4").arg(i).arg(j).arg(a).arg(b)));
            }
            QVERIFY2(std::fabs(sum) <= 1e-3 * largest, qPrintable(QStringLiteral("row %1 sums to %2").arg(i).arg(sum)));
        }
        // The values and the density are back; the report is written and the types window
        // offers the flows.
        QCOMPARE(program.state.Problem.BCTypeDefs[2].Value, 20.0);
        QCOMPARE(program.state.Problem.BCTypeDefs[3].Value, -10.0);
        QCOMPARE(program.state.Problem.BCTypeDefs[4].Value, 5.0);
        QCOMPARE(program.model.Settings().CellsInAllDir, density);
        QVERIFY(program.state.Flags.L3DCalculated);
        QVERIFY(form.AnalyzeBtn->isEnabled());
        QStringList lines = program.MemoLines();
        QVERIFY(lines.contains(QStringLiteral("Thermal coupling matrix L3D [W/K]:")));
        // The types window offers the flows at its temperatures: a second report.
        form.GetBCTemperatures1->trigger();
        auto* types = program.registry.Get<BCTypesWindow>(QStringLiteral("BCform"));
        QVERIFY(types->isVisible());
        QVERIFY(types->GetL3Dbtn->isVisible());
        form.Memo1->clear();
        types->GetL3Dbtn->click();
        lines = program.MemoLines();
        QCOMPARE(lines.count(QStringLiteral("Thermal coupling matrix L3D [W/K]:")), 1);
        QVERIFY(lines.contains(QStringLiteral("  Q[4]=T[2]*L3D[4,2]+T[3]*L3D[4,3]+T[4]*L3D[4,4]")));
        QVERIFY(lines.contains(QStringLiteral("   4:") + QString::fromStdString(FormatValue(5, false)) +
                               QStringLiteral(" \u00B0C")));
    }
};

QTEST_MAIN(AutoMeshWindowTest)
#include "AutoMeshWindowTest.moc"
