// The temperature lines of the pre-processor's drawing and the curve along a line, as the
// program connects them: a line drawn over a measured drawing opens the curve window on it, a
// double-click on a line shows the hidden window with that line, a click makes a line the one
// shown, and a moved line takes the curve with it. Before the first update nothing is handed
// over.

#include <QAction>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

#include "../../../preproc/gui/PreprocTestSupport.h"
#include "post/gui/PostWindows.h"
#include "post/probes/gui/LineCurveWindow.h"

using namespace fento;
using namespace fento::gui;
using fento::gui::test::CanvasPixel;
using fento::gui::test::DragOver;
using fento::gui::test::Program;
using fento::gui::test::ShowAtSize;
using fento::gui::test::TwoUnitsPerPixelAroundTheOrigin;
using fento::test::DrawingBuilder;

namespace {

// The program with a wall of brick 2000 x 1000 drawing units in the pre-processor, two drawing
// units per pixel with the origin in the middle of the canvas.
struct DrawnWall {
    QTemporaryDir folder;
    PreprocModel model;
    std::unique_ptr<Program> program;
    PreprocessorWindow* form = nullptr;
    LineCurveWindow* curve = nullptr;

    DrawnWall() {
        DrawingBuilder builder(model);
        builder.Material("Brick", "0.8", "1.5", 0x2040C0);
        builder.Box({-1000, 1000, -500, 500, 0, 1000}, "Brick");
        program = std::make_unique<Program>(folder.path(), [this](WindowRegistry& registry, State& state,
                                                                  QtDiagnostics& diagnostics) {
            RegisterPreprocWindows(registry, model, state, diagnostics);
            RegisterPostWindows(registry, state, diagnostics);
            RegisterLineAndReportWindows(registry, state, model, diagnostics);
        });
        form = program->registry.Get<PreprocessorWindow>(QStringLiteral("PreprocForm"));
        curve = program->registry.Get<LineCurveWindow>(QStringLiteral("GraphTForm"));
        ShowAtSize(*form, {1000, 800});
        QCoreApplication::processEvents();
        TwoUnitsPerPixelAroundTheOrigin(*form);
    }
    QWidget* Canvas() { return form->cdDrawbox1; }
    QPoint At(double x, double y) { return CanvasPixel(*form, x, y); }
    void Drag(QPoint from, QPoint to) { DragOver(Canvas(), from, to); }
    void DrawLine(std::int32_t y) {
        form->ActivateTool(ToolKind::TempLine);
        Drag(At(-800, y), At(800, y));
        form->ActivateTool(ToolKind::Select);
    }
    int Shown() const { return program->state.LineCurve.TempLineNumber; }
};

}  // namespace

class TempLineCurveLinkTest : public QObject {
    Q_OBJECT
private slots:
    void DrawnLinesReachTheCurveByDrawingClickDoubleClickAndMove() {
        DrawnWall w;
        QVERIFY(w.form && w.curve);
        // Not measured yet: a line has no model coordinates and nothing is handed over.
        w.DrawLine(-200);
        QVERIFY(!w.curve->isVisible());
        QCOMPARE(w.Shown(), 1);  // the number the window starts with

        w.form->export1->trigger();
        QCOMPARE(w.form->export1->text(), QStringLiteral("<Update OK>"));
        w.DrawLine(200);  // line T2
        QVERIFY(w.curve->isVisible());
        QCOMPARE(w.Shown(), 2);
        QCOMPARE(w.curve->LineLabelText(), QStringLiteral("Line T2"));

        // A double-click on line T1 shows the hidden window with it.
        w.curve->hide();
        QTest::mouseDClick(w.Canvas(), Qt::LeftButton, {}, w.At(0, -200));
        QVERIFY(w.curve->isVisible());
        QCOMPARE(w.Shown(), 1);
        QCOMPARE(w.curve->LineLabelText(), QStringLiteral("Line T1"));
        const LineEnds first = w.curve->PostLineEnds();
        QCOMPARE(first[1], first[4]);  // a horizontal line: y1 = y2

        // A click on T2 makes it the line shown.
        QTest::mouseClick(w.Canvas(), Qt::LeftButton, {}, w.At(0, 200));
        QCOMPARE(w.Shown(), 2);
        const float before = w.curve->PostLineEnds()[1];

        // Moving T2 by 100 drawing units (0.1 m) takes the curve with it.
        w.Drag(w.At(0, 200), w.At(0, 300));
        QCOMPARE(w.Shown(), 2);
        for (const int end : {1, 4}) QVERIFY(qAbs(qAbs(w.curve->PostLineEnds()[end] - before) - 0.1f) < 1e-5f);
    }
};

QTEST_MAIN(TempLineCurveLinkTest)
#include "TempLineCurveLinkTest.moc"
