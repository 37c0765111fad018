// The 2-D view follows the model as a person changes it: with the view open, a changed mesh
// and F9 show the cut of the new model, never the old cut over the new temperatures, and a
// validated model puts the cut plane at the default coordinate of the new model.

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "../../gui/PostTestSupport.h"
#include "post/view2d/gui/CutPlaneDialog.h"
#include "post/view2d/gui/Post2DWindow.h"
#include "post/view2d/gui/ViewArea2D.h"

using namespace fento;
using namespace fento::gui;
using fento::gui::test::SampleWallText;
using fento::gui::test::ShownProgram;
using fento::gui::test::WithPostWindows;

namespace {

struct WallProgram : ShownProgram {
    explicit WallProgram(const QTemporaryDir& folder) : ShownProgram(folder, WithPostWindows) {}
    Post2DWindow* View2D() { return registry.Get<Post2DWindow>(QStringLiteral("Q7post2dForm")); }
    void Press(const char* item) { main->Action(item)->trigger(); }
    void Type(const QString& text) { main->Editor1()->setPlainText(text); }
};

// The view's picture once more from a cut built afresh: what the present model looks like.
QImage FreshPicture(State& state, Post2DWindow& view) {
    state.Flags.Post2DDataReady = 0;
    view.FormResize();
    return view.Area()->Image.copy();
}

}  // namespace

class Post2DFollowsTheModelTest : public QObject {
    Q_OBJECT
private slots:
    // The x mesh of the wall goes from 22 to 7 cells while the temperature field is shown; F9
    // runs the new model. With "Validate and update graphics on change" the text is validated
    // as it changes, without it only F9 reads it.
    void ChangedMeshAndF9ShowTheNewCut() {
        for (const bool validateOnChange : {true, false}) {
            QTemporaryDir folder;
            WallProgram program(folder);
            program.state.Input.ValidateAndUpdateGraphicsOnChange = validateOnChange;
            QString text = SampleWallText();
            program.Type(text);
            program.Press("Start1");
            program.Press("N2D1");
            Post2DWindow* view = program.View2D();
            QVERIFY(QTest::qWaitForWindowExposed(view));
            view->Button("Tempbtn")->click();
            QCOMPARE(view->View().Cut.D2Nx, 22);
            const QImage before = view->Area()->Image.copy();

            text.replace(QStringLiteral("2 12 6 2"), QStringLiteral("1 3 2 1"));
            program.Type(text);
            program.Press("Start1");
            QVERIFY(!program.state.Flags.CalculationRunning);
            const QImage shown = view->Area()->Image.copy();
            QCOMPARE(view->View().Cut.D2Nx, 7);
            QVERIFY(shown != before);
            QVERIFY2(shown == FreshPicture(program.state, *view), validateOnChange ? "validated on change" : "read by F9");
            QVERIFY(view->windowTitle().contains(QStringLiteral(" pixels drawn (")));
        }
    }

    // With both validate-on-change items unticked, a Redraw after the edit builds no cut from
    // the tables of the old text, and F9, which reads the text, shows the cut of the new model.
    void RedrawBeforeValidationLeavesNoStaleCut() {
        QTemporaryDir folder;
        WallProgram program(folder);
        program.state.Input.ValidateAndUpdateGraphicsOnChange = 0;
        program.state.Input.ValidateOnChange = 0;
        QString text = SampleWallText();
        program.Type(text);
        program.Press("Start1");
        program.Press("N2D1");
        Post2DWindow* view = program.View2D();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        view->Button("Tempbtn")->click();
        QCOMPARE(view->View().Cut.D2Nx, 22);

        text.replace(QStringLiteral("2 12 6 2"), QStringLiteral("2 4 6 2"));
        program.Type(text);
        view->Redraw1Click();
        QVERIFY(!program.state.Flags.Post2DDataReady);
        program.Press("Start1");
        QVERIFY(!program.state.Flags.CalculationRunning);
        QCOMPARE(view->View().Cut.D2Nx, 14);
        view->Redraw1Click();
        const QImage shown = view->Area()->Image.copy();
        QVERIFY(shown == FreshPicture(program.state, *view));
    }

    // "Validate on change" alone reads the changed text without redrawing the views: the 2-D
    // view shows the new cut when it comes to the front.
    void ActivationShowsTheCutOfAModelChangedMeanwhile() {
        QTemporaryDir folder;
        WallProgram program(folder);
        program.state.Input.ValidateAndUpdateGraphicsOnChange = 0;
        program.state.Input.ValidateOnChange = 1;
        QString text = SampleWallText();
        program.Type(text);
        program.Press("N2D1");
        Post2DWindow* view = program.View2D();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QCOMPARE(view->View().Cut.D2Nx, 22);
        program.main->activateWindow();
        QTRY_VERIFY(program.main->isActiveWindow());
        text.replace(QStringLiteral("2 12 6 2"), QStringLiteral("1 3 2 1"));
        program.Type(text);
        QCOMPARE(program.main->StatusText(), QStringLiteral(" Validation OK"));
        view->activateWindow();
        QTRY_VERIFY(view->isActiveWindow());
        QCOMPARE(view->View().Cut.D2Nx, 7);
        const QImage shown = view->Area()->Image.copy();
        QVERIFY(shown == FreshPicture(program.state, *view));
    }

    // The cut at the upper z face: a model of half the height is cut at its new upper face.
    void ValidatedModelPutsThePlaneAtItsDefaultCoordinate() {
        QTemporaryDir folder;
        WallProgram program(folder);
        QString text = SampleWallText();
        program.Type(text);
        program.Press("N2D1");
        Post2DWindow* view = program.View2D();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        view->CutDialog()->CutItemClick(1);
        QCOMPARE(view->CutDialog()->Field(3)->text(), QStringLiteral("1"));

        text.replace(QStringLiteral("1.0\n5 material boxes"), QStringLiteral("0.5\n5 material boxes"));
        program.Type(text);
        QCOMPARE(view->CutDialog()->Field(3)->text(), QStringLiteral("0.5"));
        QVERIFY(view->View().Cut.Refcell >= 0);
        // The material picture of the new model, not an empty page.
        const QImage shown = view->Area()->Image.copy();
        QVERIFY(shown == FreshPicture(program.state, *view));
        QVERIFY(view->windowTitle().contains(QStringLiteral(" polygons drawn")));
    }

    // F9 on the wall with 2 4 6 2 cells across; the mesh changed to 2 12 6 2 and validated from
    // the Editor menu with both validate-on-change items unticked; Redraw. The field of the old
    // grid is no field of the new one: the view shows the new grid's start temperatures at
    // once, without Redraw, and the readout along the wall shows the start temperature (10 °C)
    // and no flow in every cell until a run.
    void ValidatedNewMeshShowsNoFieldOfTheOldGrid() {
        QTemporaryDir folder;
        WallProgram program(folder);
        program.state.Input.ValidateAndUpdateGraphicsOnChange = 0;
        program.state.Input.ValidateOnChange = 0;
        QString text = SampleWallText();
        text.replace(QStringLiteral("2 12 6 2"), QStringLiteral("2 4 6 2"));
        program.Type(text);
        program.Press("Start1");
        QVERIFY(program.state.Run.IterationCount > 0);
        program.Press("N2D1");
        Post2DWindow* view = program.View2D();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        view->resize(1000, 760);
        if (!view->ToolPanel()->isVisible()) view->Button("HideTool")->click();
        QVERIFY(view->ToolPanel()->isVisible());
        view->Button("Tempbtn")->click();
        QCOMPARE(view->View().Cut.D2Nx, 14);
        const QImage solved = view->Area()->Image.copy();

        text.replace(QStringLiteral("2 4 6 2"), QStringLiteral("2 12 6 2"));
        program.Type(text);
        program.Press("Validateinputineditor1");
        QCOMPARE(program.main->StatusText(), QStringLiteral(" Validation OK"));
        QCOMPARE(view->View().Cut.D2Nx, 22);
        const QImage validated = view->Area()->Image.copy();
        QVERIFY(validated != solved);
        QVERIFY(validated == FreshPicture(program.state, *view));
        view->Redraw1Click();
        QCOMPARE(view->View().Cut.D2Nx, 22);
        const NumericalGrid& g = program.state.Grid;
        Post2DView& shown = view->View();
        for (int i = 2; i < g.Nx; ++i) {
            double x = 0, y = 0;
            shown.View.TransformPoint2D(g.CellXC[i], 0.25, x, y);
            const QPoint at(shown.View.PixelX(x), shown.View.PixelY(y));
            QMouseEvent move(QEvent::MouseMove, at, view->Area()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(view->Area(), &move);
            QVERIFY2(view->ReadoutLabel("Labeli")->text().startsWith(QStringLiteral("i=%1 ").arg(i)),
                     qPrintable(view->ReadoutLabel("Labeli")->text()));
            QCOMPARE(view->ReadoutLabel("labelT")->text(), QString::fromUtf8("T=10 \u00B0C"));
            QCOMPARE(view->ReadoutLabel("labelqx")->text(), QStringLiteral("qx=0"));
        }
    }

    // The wall's x extent, 0.015 + 0.24 + 0.10 + 0.01 m summed in singles, shows as a person
    // typed it in the cut dialog's field of the (y,z)-plane at upper x.
    void CutDialogShowsTheCoordinateWithSixDigits() {
        QTemporaryDir folder;
        WallProgram program(folder);
        program.Type(SampleWallText());
        program.Press("N2D1");
        Post2DWindow* view = program.View2D();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        view->CutDialog()->CutItemClick(5);
        QVERIFY(view->View().PlaneCoordinate() != 0.365f);  // the sum is not the single of 0.365
        QCOMPARE(view->CutDialog()->Field(1)->text(), QStringLiteral("0.365"));
    }
};

QTEST_MAIN(Post2DFollowsTheModelTest)
#include "Post2DFollowsTheModelTest.moc"
