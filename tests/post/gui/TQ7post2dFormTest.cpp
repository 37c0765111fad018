// The 2-D post-processor window on the solved sample wall.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include "../Post3DTestSupport.h"
#include "post/gui/TBox2DForm.h"
#include "post/gui/TQ7post2dForm.h"
#include "post/gui/TempLegend2D.h"
#include "post/gui/ViewArea2D.h"

using namespace fento;

// The wall is solved once in initTestCase and shared by every test, while each test builds its own
// window through ShowCut and cleanup destroys it afterwards, so only the wall state carries over
// from one test to the next.
class TQ7post2dFormTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::SampleWall> wall_;
    std::unique_ptr<gui::TQ7post2dForm> form_;

    // The window shown with the cut (x,y) at z = 0.5 and the display chosen.
    void ShowCut(const char* displayButton) {
        form_ = std::make_unique<gui::TQ7post2dForm>(wall_->state, wall_->diagnostics);
        // The ready flags live in the shared wall state, so they are zeroed here rather than left
        // as the previous test set them.
        wall_->state.Flags.Post2DDataReady = 0;
        wall_->state.Flags.Post2DViewReady = 0;
        form_->resize(1000, 760);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        gui::TBox2DForm* dialog = form_->CutDialog();
        dialog->show();
        // The cut is applied at z = 0.5; the readout test later expects that height reported as
        // layer k=2.
        dialog->Field(3)->setText(QStringLiteral("0.5"));
        dialog->Upbtn()->click();
        // Clicked only when not already checked, so a display button that is already selected is
        // left as it is.
        if (!form_->Button(displayButton)->isChecked()) form_->Button(displayButton)->click();
    }

private slots:
    void initTestCase() {
        wall_ = std::make_unique<testing::SampleWall>();
        wall_->Solve();
    }

    void CellByCellTemperatureFieldIsCaptionedAndPainted() {
        ShowCut("Tempbtn");
        form_->View().Method = DrawMethod2D::CellByCell;
        form_->DrawView(27);
        // 660 polygons is one per cell of a 22 by 30 (x,y) cut.
        QCOMPARE(form_->windowTitle(), QStringLiteral("Post-2D (x,y) 660 polygons drawn -T"));
        QVERIFY(form_->Legend()->isVisible());
        QCOMPARE(form_->Legend()->BarCount(), 21);
        QCOMPARE(form_->Legend()->Header(), QStringLiteral("Temp [\u00B0C]"));
        // The middle of the cut is coloured, not background.
        const QImage& image = form_->Area()->Image;
        QVERIFY(!image.isNull());
        double x, y;
        // The middle of the cut, in model lengths, is mapped to view coordinates and then to a
        // pixel; white is taken as background.
        form_->View().View.TransformPoint2D(form_->View().Cut.TotXLen2d / 2, form_->View().Cut.TotYLen2d / 2, x, y);
        const QRgb centre = image.pixel(form_->View().View.PixelX(x), form_->View().View.PixelY(y));
        QVERIFY(centre != qRgb(255, 255, 255));
    }

    void ReadoutFollowsTheMouseOverTheCut() {
        ShowCut("Tempbtn");
        form_->Button("HideTool")->click();
        QVERIFY(form_->ToolPanel()->isVisible());
        double x, y;
        Post2DView& view = form_->View();
        // The model point x = 0.3, y = 0.1 of the cut is mapped to the pixel the mouse is moved
        // to.
        view.View.TransformPoint2D(0.3, 0.1, x, y);
        const QPoint at(view.View.PixelX(x), view.View.PixelY(y));
        QTest::mouseMove(form_->Area(), at);
        QTRY_VERIFY(form_->ReadoutLabel("labelT")->text().startsWith(QStringLiteral("T=")));
        QVERIFY(form_->ReadoutLabel("labelT")->text().endsWith(QStringLiteral("\u00B0C")));
        const QString shown = form_->ReadoutLabel("labelx")->text();
        QVERIFY(shown.startsWith(QStringLiteral(" x=")) && shown.endsWith(QStringLiteral(" m")));
        // mid(3, size - 5) drops the 3-character " x=" and the 2-character " m", so " x=0.300 m"
        // gives 0.300; the 0.005 tolerance allows for the pixel rounding of the position.
        QVERIFY(std::fabs(shown.mid(3, shown.size() - 5).toDouble() - 0.3) < 0.005);
        QCOMPARE(form_->ReadoutLabel("Labeli3d")->text(), QStringLiteral("(z=0.5 m  k=2)"));
        // Off the model the values are cleared.
        QTest::mouseMove(form_->Area(), QPoint(3, 3));
        QTRY_COMPARE(form_->ReadoutLabel("labelT")->text(), QStringLiteral("T="));
    }

    void KeysMoveTheViewAndAnUnknownKeyLeavesTheWindowDrawing() {
        ShowCut("Solidbtn");
        Post2DView& view = form_->View();
        QCOMPARE(form_->windowTitle(), QStringLiteral("Post-2D (x,y) 660 polygons drawn -Materials"));
        const double before = view.View.ViewMatrix2D[2][0];
        QTest::keyClick(form_.get(), Qt::Key_Right);
        QVERIFY(std::fabs(view.View.ViewMatrix2D[2][0] - before - 0.1) < 1e-9);
        // F7 sits between the two moves: if it stopped key handling, Left would not undo Right's
        // 0.1 shift.
        QTest::keyClick(form_.get(), Qt::Key_F7);
        QTest::keyClick(form_.get(), Qt::Key_Left);
        QVERIFY(std::fabs(view.View.ViewMatrix2D[2][0] - before) < 1e-9);
        QCOMPARE(form_->windowTitle(), QStringLiteral("Post-2D (x,y) 660 polygons drawn -Materials"));
    }

    void CutDialogSwitchesThePlane() {
        ShowCut("Solidbtn");
        gui::TBox2DForm* dialog = form_->CutDialog();
        dialog->CutItemClick(4);
        QVERIFY(!dialog->Field(3)->isEnabled());
        QVERIFY(dialog->Field(1)->isEnabled());
        QVERIFY(form_->windowTitle().startsWith(QStringLiteral("Post-2D (y,z) ")));
        // In the (y,z) plane the cut's counts are the 30 cells along y and the 3 along z.
        QCOMPARE(form_->View().Cut.D2Nx, 30);
        QCOMPARE(form_->View().Cut.D2Ny, 3);
    }

    void cleanup() { form_.reset(); }
};

QTEST_MAIN(TQ7post2dFormTest)
#include "TQ7post2dFormTest.moc"
