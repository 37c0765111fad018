// The pre-processor among the program's windows: it stays above the main window, the main
// menu's "Pre-processor" brings it to the front when it is covered and hides it (with its pick
// list) when it is in front; a pick-list click leaves the BC tool; a fresh start draws BC boxes
// of the types table's row 2, and a release on a type number arms the BC tool; every window's
// first place lies on the screen.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "PreprocTestSupport.h"
#include "preproc/model/gui/BCTypesWindow.h"
#include "preproc/materials/gui/MaterialPickListWindow.h"
#include "preproc/model/gui/NumericalMeshDialog.h"

using namespace fento;
using namespace fento::gui;
using fento::gui::test::CanvasPixel;
using fento::gui::test::Program;

namespace {

// A fresh start of the program with the pre-processor's windows; the pick list holds two
// materials.
struct FreshProgram {
    QTemporaryDir folder;
    PreprocModel model;
    std::unique_ptr<Program> program;

    FreshProgram() {
        // A desktop file that is not loaded: the start asks for no default material file.
        QFile desktop(folder.filePath("FENTO.DES"));
        if (desktop.open(QIODevice::WriteOnly)) desktop.write("FENTO 6.03 \r\n3921\r\n0 (x)\r\n");
        desktop.close();
        program = std::make_unique<Program>(folder.path(), [this](WindowRegistry& registry, State& state,
                                                                  QtDiagnostics& diagnostics) {
            RegisterPreprocWindows(registry, model, state, diagnostics);
        });
        fento::test::DrawingBuilder draw(model);
        draw.Material("Brick", "0.8", "1.5", 0x2040C0);
        draw.Material("Pine", "0.13", "0.8", 0x30A0E0);
        Preproc().MaterialListChanged();
    }
    PreprocessorWindow& Preproc() { return *program->registry.Get<PreprocessorWindow>("PreprocForm"); }
    BCTypesWindow& Types() { return *program->registry.Get<BCTypesWindow>("BCform"); }
    MaterialPickListWindow& PickList() { return *program->registry.Get<MaterialPickListWindow>("MatListForm"); }
    MainWindow& Main() { return *program->main; }
    // The start as a person sees it: the main window, the drawing with its pick list in front.
    void ShowBoth() {
        Main().show();
        Main().FirstActivation();
        QVERIFY(QTest::qWaitForWindowExposed(&Preproc()));
        Activate(Preproc());
        Preproc().cdDrawbox1->Viewport().SetCentre({0, 0});
        Preproc().cdDrawbox1->Redraw();
    }
    // The person clicks into a window: the window system makes it the active one.
    static void Activate(QWidget& window) {
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    QPoint At(double x, double y) { return CanvasPixel(Preproc(), x, y); }
    void Drag(QPoint from, QPoint to) {
        QWidget* canvas = Preproc().cdDrawbox1;
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        QTest::mouseMove(canvas, to);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    }
    void ClickCell(int row, int column) {
        QTableWidget* table = Types().OvcTable1;
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(row - 1, column)).center());
    }
    const auto& Layer(int layer) { return model.Document().Content().Layers[static_cast<std::size_t>(layer - 1)].Objects; }
};

}  // namespace

class PreprocBesideMainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void TheDrawingStaysInFrontAndTheMainMenuBringsItBack() {
        FreshProgram p;
        PreprocessorWindow& preproc = p.Preproc();
        // Owned by the main window (kept above it), not above every window of the desktop.
        QCOMPARE(preproc.parentWidget(), static_cast<QWidget*>(&p.Main()));
        QVERIFY(!(preproc.windowFlags() & Qt::WindowStaysOnTopHint));
        p.ShowBoth();
        QVERIFY(QTest::qWaitForWindowActive(&preproc));
        QVERIFY(p.PickList().isVisible());

        // Covered by another window made active over it: the item brings it to the front.
        BCTypesWindow& types = p.Types();
        types.move(preproc.pos());
        types.show();
        FreshProgram::Activate(types);
        p.Main().Action("Preprocessor1")->trigger();
        QVERIFY(preproc.isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&preproc));

        // In front, with the main window active: the item hides it, and its pick list.
        FreshProgram::Activate(p.Main());
        p.Main().Action("Preprocessor1")->trigger();
        QVERIFY(!preproc.isVisible());
        QVERIFY(!p.PickList().isVisible());
        p.Main().Action("Preprocessor1")->trigger();
        QVERIFY(preproc.isVisible());
        QVERIFY(p.PickList().isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&preproc));

        // "Mesh" → OK: the drawing, not the main window, is active again.
        auto* mesh = p.program->registry.Get<NumericalMeshDialog>("PreNumMeshForm");
        QTimer::singleShot(0, mesh, [mesh] { mesh->accept(); });
        preproc.Numericalgrid1Click();
        QVERIFY(!mesh->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&preproc));
    }

    // The BC tool is armed; a click on a material in the pick list makes the next box one of
    // that material.
    void APickListClickLeavesTheBCTool() {
        FreshProgram p;
        p.ShowBoth();
        QTest::mouseClick(p.Preproc().BCBtn, Qt::LeftButton);
        QCOMPARE(p.Preproc().Editor().ActiveTool(), ToolKind::BCBox);
        QListWidget* list = p.PickList().ListBox1;
        const int pine = p.model.Materials().IndexOfText("Pine");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(pine)).center());
        QCOMPARE(p.Preproc().Editor().ActiveTool(), ToolKind::MaterialBox);
        QVERIFY(p.Preproc().RectBtn->isChecked());
        QCOMPARE(p.Preproc().MatLab->text(), QStringLiteral("Pine"));
        p.Drag(p.At(0, 0), p.At(200, 200));
        QCOMPARE(p.Layer(2).size(), std::size_t{1});
        QVERIFY(p.Layer(4).empty());
        QCOMPARE(static_cast<TPipeObj&>(*p.Layer(2).front()).Name.Text(), std::string("Pine"));
    }

    // From a fresh start the BC button shows the types table and new boxes get type 2; a
    // release on a type number with nothing selected arms the BC tool for that type.
    void ANewBCBoxTakesTheTypesTablesActiveRow() {
        FreshProgram p;
        p.ShowBoth();
        QCOMPARE(p.Types().ActiveRow(), 2);
        QTest::mouseClick(p.Preproc().BCBtn, Qt::LeftButton);
        QVERIFY(p.Types().isVisible());
        QCOMPARE(p.Types().ActiveColumn(), 0);
        QCOMPARE(p.Preproc().Editor().ActiveTool(), ToolKind::BCBox);
        QVERIFY(p.Preproc().MatLab->text().startsWith(QStringLiteral(" Boundary condition type n=2")));
        p.Drag(p.At(0, 0), p.At(200, 100));
        QCOMPARE(p.Layer(4).size(), std::size_t{2});  // the box and its number
        QCOMPARE(static_cast<TBCObj&>(*p.Layer(4).front()).BCType, 2);
        QCOMPARE(static_cast<TLabelObj&>(*p.Layer(4).back()).Text, std::string("2"));

        QTest::mouseClick(p.Preproc().SelBtn, Qt::LeftButton);
        QVERIFY(p.model.Document().Selection().empty());
        p.ClickCell(3, 0);
        QCOMPARE(p.Types().ActiveRow(), 3);
        QCOMPARE(p.Preproc().Editor().ActiveTool(), ToolKind::BCBox);
        QVERIFY(p.Preproc().BCBtn->isChecked());
        QVERIFY(p.Preproc().MatLab->text().startsWith(QStringLiteral(" Boundary condition type n=3")));
        p.Drag(p.At(300, 0), p.At(500, 100));
        QCOMPARE(static_cast<TBCObj&>(*p.Layer(4)[2]).BCType, 3);
    }

    // On a screen too small for the windows beside the drawing, each first place still lies on
    // the screen, the automatic-mesh window's too.
    void EveryFirstPlaceLiesOnTheScreen() {
        FreshProgram p;
        for (const QRect screen : {QRect(0, 0, 1024, 768), QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)}) {
            PlacePreprocessorWindows(p.Preproc(), p.program->registry, screen, 50, 20);
            for (const char* name :
                 {"PreprocForm", "ObjEditor", "Debug", "BCEditor", "MatListForm", "BCform", "solvefm", "CENForm"}) {
                const QWidget* window = p.program->registry.Find(QString::fromLatin1(name));
                if (!window) continue;
                QVERIFY2(screen.contains(window->geometry()),
                         qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                        .arg(QString::fromLatin1(name))
                                        .arg(window->x())
                                        .arg(window->y())
                                        .arg(window->width())
                                        .arg(window->height())));
            }
        }
    }
};

QTEST_MAIN(PreprocBesideMainWindowTest)
#include "PreprocBesideMainWindowTest.moc"
