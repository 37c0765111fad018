// A problem drawn entirely with the mouse in the pre-processor (a wall of two layers, a
// boundary-condition box on each side, one set per surface) solves with F9 from the drawing
// and gives the set flows of the same problem typed as input-data text, and those of the
// one-dimensional wall: q = ΔT / (Rsi + d1/λ1 + d2/λ2 + Rse) per square metre; also when the
// view was switched to (x,z) and back between the boxes. F9 over a drawn box not yet updated
// asks for the update. A drawing changed after a run and not yet updated (another material,
// another mesh, a box drawn with the automatic update off) is run with a warning in the message
// window and the warning window, and the update brings the change into the next run.

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "PreprocTestSupport.h"
#include "preproc/materials/MaterialFile.h"
#include "preproc/materials/gui/MaterialEditorWindow.h"
#include "preproc/materials/gui/MaterialPickListWindow.h"
#include "preproc/model/gui/NumericalMeshDialog.h"
#include "shell/messages/gui/MessageWindow.h"
#include "shell/messages/gui/WarningWindow.h"

using namespace fento;
using namespace fento::gui;
using fento::gui::test::CanvasPixel;
using fento::gui::test::DragOver;
using fento::gui::test::ShowAtSize;
using fento::gui::test::ShownPreprocProgram;

namespace {

// The wall typed: 240 mm brick and 100 mm mineral wool, 1 m long, 0.1 m high; inside 20 C
// behind 0.13 m2K/W, outside -10 C behind 0.04 m2K/W.
const char* const TypedWall =
    "2\n8 8\n1 1\n0.24 0.1\n"
    "1\n4\n1\n1.0\n"
    "1\n1\n1\n0.1\n"
    "2 material boxes\n"
    "0 0 0   1 1 1   0.6 1.6e6   10  2 Brick\n"
    "1 0 0   2 1 1   0.035 5e4   10  3 Mineral wool\n"
    "0 empty boxes\n"
    "3 boundary conditions\n"
    "0  0        adiabatic\n"
    "1  20 0.13  inside\n"
    "1  -10 0.04 outside\n"
    "2 BC surfaces\n"
    "0 0 0   0 1 1   2\n"
    "2 0 0   2 1 1   3\n"
    "0 resistance planes\n"
    "2 sets\n"
    "1 1\n"
    "1 2\n"
    "0 heat sources\n";

// A started program with the pre-processor's windows.
struct DrawingProgram : ShownPreprocProgram {
    using ShownPreprocProgram::ShownPreprocProgram;
    PreprocessorWindow* Form() { return registry.Get<PreprocessorWindow>(QStringLiteral("PreprocForm")); }
    QAction* PreprocAction(const char* name) { return Form()->findChild<QAction*>(QString::fromLatin1(name)); }
    WarningWindow& Warning() { return *registry.Get<WarningWindow>(QStringLiteral("WarningForm")); }
    QString Messages() { return registry.Get<MessageWindow>(QStringLiteral("Debug"))->Text(); }
    void F9() {
        Form()->cdDrawbox1->setFocus();
        QTest::keyClick(Form()->cdDrawbox1, Qt::Key_F9);
    }
};

// The five lines that a run on a drawing not yet updated writes to the message window.
const QString OldModelWarning = QStringLiteral(
    "WARNING\n"
    "  The content in the pre-processor has changed.\n"
    "  Simulation is currently made using previous data.\n"
    "  Click <Update not made> in the pre-processor to\n"
    "  update the geometry before starting a simulation.");

struct Flows {
    float Inside = 0, Outside = 0;
};

Flows SetFlows(const State& state) { return {state.Problem.Sets[1].Q, state.Problem.Sets[2].Q}; }

// Draws the wall with the mouse (the brick first, then, after switches of the view, the mineral
// wool and the two boundary-condition boxes) and solves it with F9.
Flows DrawAndSolve(DrawingProgram& program, int switchesAfterTheBrick) {
    PreprocessorWindow& form = *program.Form();
    PreprocModel& model = program.model;
    model.Materials().Add(MakeMaterialRecord("Brick", "0.6", "0.6", "1.6", 0x2040C0));
    model.Materials().Add(MakeMaterialRecord("Mineral wool", "0.035", "0.035", "0.05", 0x40E0E0));
    TBCTypeDef& inside = program.state.Problem.BCTypeDefs[2];
    inside.KindLetter = 'B', inside.Value = 20, inside.SurfaceResistance = 0.13f;
    TBCTypeDef& outside = program.state.Problem.BCTypeDefs[3];
    outside.KindLetter = 'B', outside.Value = -10, outside.SurfaceResistance = 0.04f;
    form.resize(1000, 800);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) qWarning("window not exposed");
    QCoreApplication::processEvents();
    form.TrackBar1->setValue(97);  // 4 drawing units (mm) per pixel
    form.cdDrawbox1->Viewport().SetCentre({150, 0});
    form.cdDrawbox1->Redraw();
    QWidget* canvas = form.cdDrawbox1;
    const auto at = [&](double x, double y) { return CanvasPixel(form, x, y); };
    const auto drag = [&](QPoint from, QPoint to) {
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        QTest::mouseMove(canvas, to);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    };

    // The pick list's clicks choose the materials, the boundary-condition table's the types.
    form.Editor().ApplyMaterialToSelection(model.Materials().IndexOfText("Brick"));
    drag(at(0, -500), at(240, 500));
    for (int n = 0; n < switchesAfterTheBrick; ++n) QTest::mouseClick(form.RectBtnxz, Qt::LeftButton);
    form.Editor().ApplyMaterialToSelection(model.Materials().IndexOfText("Mineral wool"));
    drag(at(240, -500), at(340, 500));
    form.Editor().SetSelectionBCType(2);
    form.BCBtn->click();
    drag(at(-40, -600), at(0, 600));
    form.Editor().SetSelectionBCType(3);
    drag(at(340, -600), at(380, 600));
    if (form.export1->text() != QStringLiteral("<Update OK>")) qWarning("the update failed");

    form.cdDrawbox1->setFocus();
    QTest::keyClick(canvas, Qt::Key_F9);
    return SetFlows(program.state);
}

Flows TypedFlows() {
    QTemporaryDir folder;
    DrawingProgram program(folder);
    program.main->Editor1()->setPlainText(QString::fromLatin1(TypedWall));
    if (!program.main->ValidateInput()) qWarning("the typed wall was refused");
    program.main->Action(QStringLiteral("Start1"))->trigger();
    return SetFlows(program.state);
}

}  // namespace

class DrawnProblemRunTest : public QObject {
    Q_OBJECT

    // The drawn wall's flows: those of the typed text, and those of the one-dimensional wall
    // (exact on any mesh).
    static void CompareWithTheTypedWall(const Flows& drawn) {
        const Flows typed = TypedFlows();
        const double q = 30 / (0.13 + 0.24 / 0.6 + 0.1 / 0.035 + 0.04) * 0.1;
        for (const auto& [drawnFlow, typedFlow] : {std::pair{drawn.Inside, typed.Inside}, {drawn.Outside, typed.Outside}}) {
            QVERIFY2(std::fabs(drawnFlow - typedFlow) <= 2e-3 * std::fabs(typedFlow),
                     qPrintable(QStringLiteral("%1 %2").arg(drawnFlow).arg(typedFlow)));
            QVERIFY2(std::fabs(std::fabs(drawnFlow) - q) <= 5e-3 * q, qPrintable(QString::number(drawnFlow)));
        }
    }

private slots:
    void ADrawingMadeWithTheMouseSolvesToTheFlowsOfTheTypedProblem() {
        QTemporaryDir folder;
        DrawingProgram program(folder);
        const Flows drawn = DrawAndSolve(program, 0);
        QVERIFY(program.state.Run.StopCriterionHits > 0);
        QCOMPARE(program.state.Problem.SetCount, 2);
        CompareWithTheTypedWall(drawn);
    }

    // Boxes drawn after the view was switched to (x,z) and back reach through the wall's depth
    // as the first box does: the flows are those of the typed wall, the model keeps one segment
    // of input mesh along z, and shown in (x,z) every box spans the same z.
    void BoxesDrawnAfterAViewSwitchLieInTheWallsDepth() {
        QTemporaryDir folder;
        DrawingProgram program(folder);
        const Flows drawn = DrawAndSolve(program, 2);
        QVERIFY(program.state.Run.StopCriterionHits > 0);
        CompareWithTheTypedWall(drawn);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(program.state.Mesh.SegmentCountZ, 1);

        PreprocessorWindow& form = *program.Form();
        QTest::mouseClick(form.RectBtnxz, Qt::LeftButton);
        QCOMPARE(form.RectBtnxz->text(), QStringLiteral("(x,z)"));
        std::vector<std::pair<std::int32_t, std::int32_t>> depths;
        program.model.Document().Content().ForEachObject([&](TcdObject& object) {
            if (object.Class() != ObjectClass::Pipe && object.Class() != ObjectClass::BoundaryCondition) return;
            const auto& box = static_cast<const TLineObj&>(object);
            depths.emplace_back(std::min(box.Y, box.EndY), std::max(box.Y, box.EndY));
        });
        QCOMPARE(depths.size(), std::size_t{4});
        for (const auto& depth : depths) QCOMPARE(depth, depths.front());
        QCOMPARE(depths.front().second - depths.front().first, 100);
    }

    // F9 with an empty text: "Nothing to solve." over an empty drawing; over a box drawn and
    // not yet updated (the automatic update is off), the person is told to update.
    void AnEmptyTextOverADrawnBoxAsksForTheUpdate() {
        QTemporaryDir folder;
        DrawingProgram program(folder);
        PreprocessorWindow& form = *program.Form();
        program.model.Materials().Add(MakeMaterialRecord("Brick", "0.6", "0.6", "1.6", 0x2040C0));
        ShowAtSize(form, {1000, 800});
        program.F9();
        QVERIFY(program.Asked("Nothing to solve."));

        program.PreprocAction("Updateonchanges1")->trigger();
        form.Editor().ApplyMaterialToSelection(program.model.Materials().IndexOfText("Brick"));
        form.RectBtn->click();
        DragOver(form.cdDrawbox1, CanvasPixel(form, 0, -200), CanvasPixel(form, 240, 200));
        QVERIFY(program.model.Document().Content().HasObjects());
        QCOMPARE(form.export1->text(), QStringLiteral("<CLICK TO UPDATE>"));
        QVERIFY(program.main->LineCount() < 2);
        program.boxes.clear();
        program.F9();
        QVERIFY(program.Asked("Nothing to solve. Press <update> in the pre-processor."));
        QVERIFY(!program.state.Run.SteadyInProgress);
    }

    // After a run the Lock stays down, so an edit only marks the drawing out of date. F9 then
    // runs the model of the last update with the warning (five lines in the message window,
    // the warning window's notice); "<CLICK TO UPDATE>" (with Yes to releasing the Lock)
    // hides the warning, and the next F9 runs the drawing as it is now.
    void ARunOnADrawingChangedSinceItsUpdateWarnsAndTheUpdateBringsTheChange() {
        struct Path {
            const char* what;
            std::function<void(DrawingProgram&)> edit;
            std::function<double(const State&)> figure;  // what the edit changes
            double updated = 0;  // the figure's size after the update when known, else 0
        };
        const auto cells = [](const State& state) { return double(state.Grid.Nx) * state.Grid.Ny * state.Grid.Nz; };
        const std::vector<Path> paths = {
            {"the brick picked as mineral wool in the pick list",
             [](DrawingProgram& program) {
                 TPipeObj* brick = nullptr;
                 program.model.Document().Content().ForEachObject([&](TcdObject& object) {
                     auto* box = dynamic_cast<TPipeObj*>(&object);
                     if (box && box->Name.Text() == "Brick") brick = box;
                 });
                 QVERIFY(brick);
                 program.model.Document().Select(*brick);
                 auto& pickList = *program.registry.Get<MaterialPickListWindow>(QStringLiteral("MatListForm"));
                 QListWidget* list = pickList.ListBox1;
                 const int wool = program.model.Materials().IndexOfText("Mineral wool");
                 list->scrollToItem(list->item(wool));
                 QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(wool)).center());
                 QCOMPARE(brick->Name.Text(), std::string("Mineral wool"));
             },
             [](const State& state) { return double(state.Problem.Sets[1].Q); },
             // a 340 mm mineral-wool wall
             30 / (0.13 + 0.34 / 0.035 + 0.04) * 0.1},
            // The mineral wool's conductivity ten times larger: the 100 mm layer then holds
            // a tenth of its resistance.
            {"the mineral wool's lambda 0.035 to 0.35 in the material editor, Update, close, No",
             [](DrawingProgram& program) {
                 auto* editor = program.registry.Get<MaterialEditorWindow>(QStringLiteral("MatEditForm"));
                 program.answers = {platform::ButtonNo};  // not saved to the material file
                 QTimer::singleShot(0, editor, [&program, editor] {
                     editor->SelectEntry(program.model.Materials().IndexOfText("Mineral wool"));
                     editor->ModifyRecord1Click();
                     for (QLineEdit* field : {editor->LambdaXEdit, editor->LambdaYEdit}) {
                         field->selectAll();
                         QTest::keyClicks(field, QStringLiteral("0.35"));
                     }
                     QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("UpdateBtn")), Qt::LeftButton);
                     editor->reject();
                 });
                 program.PreprocAction("Editmaterials1")->trigger();
                 const TMaterialRecord& wool = program.model.Materials()[program.model.Materials().IndexOfText("Mineral wool")];
                 QCOMPARE(wool.ConductivityX.Text(), std::string("0.35"));
             },
             [](const State& state) { return double(state.Problem.Sets[1].Q); },
             30 / (0.13 + 0.24 / 0.6 + 0.1 / 0.35 + 0.04) * 0.1},
            {"File > Open in the material editor of a list whose mineral wool has lambda 0.35",
             [](DrawingProgram& program) {
                 MaterialList other;
                 other.Add(MakeMaterialRecord("Brick", "0.6", "0.6", "1.6", 0x2040C0));
                 other.Add(MakeMaterialRecord("Mineral wool", "0.35", "0.35", "0.05", 0x40E0E0));
                 const QTemporaryDir files;
                 const std::string path = files.filePath(QStringLiteral("OTHER.MTL")).toStdString();
                 QVERIFY(SaveMaterialFile(path, other, program.diagnostics));
                 auto* editor = program.registry.Get<MaterialEditorWindow>(QStringLiteral("MatEditForm"));
                 editor->SetFileChooser([path](const QString&, const QString&, bool, const QString&) {
                     return QString::fromStdString(path);
                 });
                 QTimer::singleShot(0, editor, [editor] {
                     editor->findChild<QAction*>(QStringLiteral("Open1"))->trigger();
                     editor->reject();
                 });
                 program.PreprocAction("Editmaterials1")->trigger();
                 const TMaterialRecord& wool = program.model.Materials()[program.model.Materials().IndexOfText("Mineral wool")];
                 QCOMPARE(wool.ConductivityX.Text(), std::string("0.35"));
             },
             [](const State& state) { return double(state.Problem.Sets[1].Q); },
             30 / (0.13 + 0.24 / 0.6 + 0.1 / 0.35 + 0.04) * 0.1},
            {"Mesh, 100, OK",
             [](DrawingProgram& program) {
                 auto* dialog = program.registry.Get<NumericalMeshDialog>(QStringLiteral("PreNumMeshForm"));
                 QTimer::singleShot(0, dialog, [dialog] {
                     QTest::mouseClick(dialog->Button7, Qt::LeftButton);
                     QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
                 });
                 program.PreprocAction("Numericalgrid1")->trigger();
                 QCOMPARE(program.model.Settings().CellsInAllDir, 100);
             },
             cells},
            {"a box drawn with the automatic update off",
             [](DrawingProgram& program) {
                 PreprocessorWindow& form = *program.Form();
                 QTest::mouseClick(form.Lock, Qt::LeftButton);
                 QVERIFY(!program.model.Locked());
                 program.PreprocAction("Updateonchanges1")->trigger();
                 QVERIFY(!program.model.Settings().UpdateOnChanges);
                 form.RectBtn->click();
                 DragOver(form.cdDrawbox1, CanvasPixel(form, 380, -500), CanvasPixel(form, 480, 500));
             },
             [](const State& state) { return double(state.Problem.BoxCount); }},
        };
        for (const Path& path : paths) {
            QTemporaryDir folder;
            DrawingProgram program(folder);
            DrawAndSolve(program, 0);
            const double before = path.figure(program.state);
            const double cellsBefore = cells(program.state);
            QVERIFY(program.model.Locked());
            QVERIFY(!program.Messages().contains(QStringLiteral("WARNING")));

            path.edit(program);
            if (QTest::currentTestFailed()) return;
            PreprocessorWindow& form = *program.Form();
            QCOMPARE(form.export1->text(), QStringLiteral("<CLICK TO UPDATE>"));
            program.F9();
            QVERIFY2(program.Messages().contains(OldModelWarning), path.what);
            QVERIFY2(program.Warning().isVisible(), path.what);
            QVERIFY(program.Warning().Text().startsWith(QStringLiteral(
                "The content in the pre-processor has changed. Simulation is currently made using previous data.")));
            // The run (a continued one) was of the last update's model.
            QVERIFY2(std::fabs(path.figure(program.state) - before) <= 1e-3 * std::fabs(before), path.what);
            QCOMPARE(cells(program.state), cellsBefore);

            program.registry.Get<MessageWindow>(QStringLiteral("Debug"))->ClearMessages();
            form.export1->trigger();
            QCOMPARE(form.export1->text(), QStringLiteral("<Update OK>"));
            QVERIFY2(!program.Warning().isVisible(), path.what);
            program.F9();
            QVERIFY2(!program.Messages().contains(QStringLiteral("WARNING")), path.what);
            QVERIFY2(std::fabs(path.figure(program.state) - before) > 1e-2 * std::fabs(before), path.what);
            if (path.updated != 0)
                QVERIFY2(std::fabs(std::fabs(path.figure(program.state)) - path.updated) <= 5e-3 * path.updated,
                         qPrintable(QString::number(path.figure(program.state))));
        }
    }

    // The warning window says only what is true of the run it stands beside. A run on a drawing
    // changed since its update is warned of; after "<CLICK TO UPDATE>" the next run, whose
    // boundary-condition surfaces overlap, shows the overlap and nothing of previous data.
    // Another problem opened takes the window of the problem before away.
    void TheWarningWindowSpeaksOnlyOfTheRunBesideIt() {
        QTemporaryDir folder;
        DrawingProgram program(folder);
        DrawAndSolve(program, 0);
        PreprocessorWindow& form = *program.Form();
        QTest::mouseClick(form.Lock, Qt::LeftButton);
        QVERIFY(!program.model.Locked());
        program.PreprocAction("Updateonchanges1")->trigger();
        // An outside box over the lower half of the inside one.
        form.Editor().SetSelectionBCType(3);
        form.BCBtn->click();
        DragOver(form.cdDrawbox1, CanvasPixel(form, -40, -600), CanvasPixel(form, 0, 0));
        QCOMPARE(form.export1->text(), QStringLiteral("<CLICK TO UPDATE>"));
        program.F9();
        const QString previousData = QStringLiteral("Simulation is currently made using previous data.");
        QVERIFY(program.Warning().isVisible());
        QVERIFY2(program.Warning().Text().contains(previousData), qPrintable(program.Warning().Text()));

        form.export1->trigger();
        QCOMPARE(form.export1->text(), QStringLiteral("<Update OK>"));
        QVERIFY(!program.Warning().isVisible());
        // The flows of overlapping surfaces meet no heat-flow criterion: a count of iterations ends the run.
        SolverSettings& solver = program.state.Solver;
        solver.StopOnFlows = solver.StopOnTemps = solver.StopOnInternalFlowSum = 0;
        solver.StopOnIterations = 1;
        solver.MaxIterations = 200;
        program.F9();
        QVERIFY(program.state.Run.IterationCount > 0);
        QVERIFY(program.Warning().isVisible());
        QVERIFY2(program.Warning().Text().contains(QStringLiteral(" overlap with ")), qPrintable(program.Warning().Text()));
        QVERIFY2(!program.Warning().Text().contains(previousData), qPrintable(program.Warning().Text()));

        const QString typed = folder.filePath(QStringLiteral("typed.dat"));
        QFile file(typed);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(TypedWall);
        file.close();
        program.main->fileCommands().OpenInputDataFile(typed.toStdString());
        QVERIFY(!program.Warning().isVisible());
    }
};

QTEST_MAIN(DrawnProblemRunTest)
#include "DrawnProblemRunTest.moc"
