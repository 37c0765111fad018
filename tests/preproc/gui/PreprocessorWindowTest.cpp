/*
 * Tests the pre-processor window built from a model alone: the canvas shows the boxes in their
 * material colours and follows the zoom slider and zoom undo, the unit button cycles the size
 * panels, Z twice leaves every box where it was, command keys go to a handler, and a simulation
 * locks the window. Other tests cover the scale-factor dialog, PDF printing and the printing
 * window with its Abort button. Each test builds its own model and window. BuildWall gives most of
 * them the same drawing, and PixelAtDrawing and BoxExtents read results back from the canvas image
 * and the boxes.
 */
#include <QAction>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "../DrawingBuilder.h"
#include "preproc/drawing/gui/QtDrawingPainter.h"
#include "preproc/gui/PreprocessorWindow.h"
#include "preproc/drawing/gui/ScaleFactorDialog.h"
#include "preproc/drawing/gui/DrawingArea.h"
#include "shell/report/gui/PrintProgressWindow.h"

using namespace fento;
using namespace fento::gui;
using fento::test::DrawingBuilder;

namespace {

// Material colours that the first test compares canvas pixels against, after DrawingColor converts
// them.
constexpr std::int32_t Brick = 0x2040C0;  // 0x00BBGGRR
constexpr std::int32_t Glass = 0xE0C040;

// A wall of two materials, and a boundary-condition strip on its outside.
void BuildWall(PreprocModel& model) {
    DrawingBuilder builder(model);
    builder.Material("Brick", "0.8", "1.5", Brick);
    builder.Material("Glass", "1", "2", Glass);
    builder.Box({0, 2400, 0, 3000, 0, 1000}, "Brick");
    // The glass box sits right of the brick and spans only z 200 to 800, so the two boxes differ
    // in the (x,z) view as well as in colour.
    builder.Box({2400, 3000, 0, 3000, 200, 800}, "Glass");
    // A strip left of the brick, x from -100 to 0, with boundary-condition type 2.
    builder.BC({-100, 0, 0, 3000, 0, 1000}, 2);
}

// Converts a drawing point to a canvas pixel through the viewport and reads the canvas's own image
// rather than a grab. It truncates to int where CanvasPixel rounds, and masks off the alpha byte
// so the result compares with rgb() & 0xFFFFFF.
QRgb PixelAtDrawing(PreprocessorWindow& form, double x, double y) {
    const PixelPoint at = form.cdDrawbox1->Viewport().ToPixels(x, y);
    return form.cdDrawbox1->Image().pixel(static_cast<int>(at.X), static_cast<int>(at.Y)) & 0xFFFFFF;
}

// Every box's extents from the reference point, as the panels show them.
std::vector<std::array<std::int32_t, 6>> BoxExtents(PreprocModel& model) {
    const PreprocSettings& s = model.Settings();
    std::vector<std::array<std::int32_t, 6>> extents;
    // Layer 1 is read as holding only boxes; the static_cast assumes each object there is a
    // TPipeObj.
    for (auto& object : model.Document().Content().Layers[1].Objects) {
        auto& box = static_cast<TPipeObj&>(*object);
        // Offsets from the reference mark: a view switch that moves boxes and the mark together
        // compares equal, while one that moves or rounds a single box does not.
        extents.push_back({box.X - s.RefMarkX, box.EndX - s.RefMarkX, box.Y1 - s.RefMarkY,
                           box.Y2 - s.RefMarkY, box.Z1 - s.RefMarkZ, box.Z2 - s.RefMarkZ});
    }
    return extents;
}

}  // namespace

class PreprocessorWindowTest : public QObject {
    Q_OBJECT
private slots:
    void ShowsTheDrawingInMaterialColoursAndFollowsTheZoom() {
        PreprocModel model;
        BuildWall(model);
        PreprocessorWindow form(model);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Fitinwindow1Click();
        const QString fitted = form.ScaleLab->text();
        QVERIFY(fitted.startsWith(QStringLiteral("1:")));
        // After Fit, the slider must sit where the viewport says, or a later slider move would
        // jump to a different scale.
        QCOMPARE(form.TrackBar1->value(), form.cdDrawbox1->Viewport().TrackBarPosition());
        auto& boxes = model.Document().Content().Layers[1].Objects;
        const auto& brick = static_cast<TPipeObj&>(*boxes[0]);
        const auto& glass = static_cast<TPipeObj&>(*boxes[1]);
        QCOMPARE(PixelAtDrawing(form, (brick.X + brick.EndX) / 2.0, (brick.Y + brick.EndY) / 2.0),
                 DrawingColor(Brick).rgb() & 0xFFFFFF);
        QCOMPARE(PixelAtDrawing(form, (glass.X + glass.EndX) / 2.0, (glass.Y + glass.EndY) / 2.0),
                 DrawingColor(Glass).rgb() & 0xFFFFFF);

        // The existing note gives the arithmetic: position 51 makes divisor 50, which is 50 / 10
        // times the scale factor 10.
        form.TrackBar1->setValue(51);  // divisor 50: 50 / 10 × scale factor 10
        QCOMPARE(form.ScaleLab->text(), QStringLiteral("1:50"));
        form.zoomundoClick();
        QCOMPARE(form.ScaleLab->text(), fitted);
    }

    void CyclesTheUnitWithThePanelsFollowing() {
        PreprocModel model;
        BuildWall(model);
        PreprocessorWindow form(model);
        form.show();
        // Selects the glass box, 600 units wide (x from 2400 to 3000), so its width reads 60 in cm
        // and 600 in mm.
        model.Document().Select(*model.Document().Content().Layers[1].Objects[1]);
        const std::pair<const char*, const char*> steps[] = {
            {"[cm]", "dx=60"}, {"[mm]", "dx=600"}, {"[inch]", "dx=600"}};
        for (const auto& [caption, width] : steps) {
            form.unitbtn->click();
            QCOMPARE(form.unitbtn->text(), QString::fromLatin1(caption));
            QCOMPARE(form.dx1->text(), QString::fromLatin1(width));
            // Only the step to inches leaves the geometry out of date; the cm and mm steps keep it
            // current.
            QCOMPARE(model.GeometryUpToDate(), std::string_view(caption) != "[inch]");
        }
        QVERIFY(form.L1->text().startsWith(QStringLiteral("x :  (")));
    }

    void ZTwiceKeepsEveryBoxExactly() {
        PreprocModel model;
        BuildWall(model);
        PreprocessorWindow form(model);
        form.show();
        form.Fitinwindow1Click();
        const auto before = BoxExtents(model);
        form.cdDrawbox1->setFocus();
        // Switches (x,y) to (x,z) and back; the box extents must match exactly, so the round trip
        // may not lose or round any coordinate.
        QTest::keyClick(form.cdDrawbox1, Qt::Key_Z);
        QCOMPARE(form.RectBtnxz->text(), QStringLiteral("(x,z)"));
        QTest::keyClick(form.cdDrawbox1, Qt::Key_Z);
        QCOMPARE(form.RectBtnxz->text(), QStringLiteral("(x,y)"));
        QCOMPARE(BoxExtents(model), before);
    }

    void CommandKeysReachTheApplicationAndARunLocksTheWindow() {
        PreprocModel model;
        BuildWall(model);
        PreprocessorWindow form(model);
        QList<int> keys;
        form.SetCommandKeyHandler([&](int key) { keys.append(key); });
        form.show();
        form.activateWindow();
        // Waits until the window is active, so that the key clicks reach the canvas.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.cdDrawbox1->setFocus();
        // Tab would normally move focus; here Tab and F9 must reach the handler, and the canvas
        // must keep focus.
        QTest::keyClick(form.cdDrawbox1, Qt::Key_Tab);
        QTest::keyClick(form.cdDrawbox1, Qt::Key_F9);
        QCOMPARE(keys, (QList<int>{Qt::Key_Tab, Qt::Key_F9}));
        QVERIFY(form.cdDrawbox1->hasFocus());

        form.UpdateSimulationLock(true);
        QCOMPARE(form.windowTitle(), QStringLiteral("Pre-processor is disabled during simulation..."));
        QVERIFY(model.Locked());
        QVERIFY(!form.Lock->isEnabled());
        for (QAction* menu : form.menuBar()->actions()) QVERIFY(!menu->isEnabled());
        QCOMPARE(form.MatLab->text(), QStringLiteral("Pre-processor is locked"));
        form.UpdateSimulationLock(false);
        QCOMPARE(form.windowTitle(), QStringLiteral("Pre-processor"));
        QVERIFY(form.Lock->isEnabled());
        QVERIFY(form.Lock->isChecked());  // the lock stays pressed after a run
        // Clicking the still-pressed Lock releases it and unlocks the model.
        form.Lock->click();
        QVERIFY(!model.Locked());
        QCOMPARE(form.MatLab->text(), QStringLiteral("Pre-processor is un-locked"));
    }

    void ScaleFactorCommandMovesTheScaleLabel() {
        PreprocModel model;
        PreprocessorWindow form(model);
        ScaleFactorDialog dialog(model.Settings());
        std::uint8_t projectSaved = 1;
        form.SetMeshDialog(nullptr, &projectSaved);
        form.SetScaleDialog(&dialog);
        form.show();
        // Position 91 reads 1:10 at the starting scale factor; the factor change below should turn
        // it into 1:100 without moving the slider.
        form.TrackBar1->setValue(91);
        QCOMPARE(form.ScaleLab->text(), QStringLiteral("1:10"));
        // Runs once ScalefactorbtnClick enters the dialog's event loop: it sets the factor to 100
        // and confirms. Without it the dialog would block the test.
        QTimer::singleShot(0, &dialog, [&] {
            dialog.L_scalefactor->setValue(100);
            dialog.BitBtn1->click();
        });
        form.ScalefactorbtnClick();
        QCOMPARE(form.ScaleLab->text(), QStringLiteral("1:100"));
        // Changing the scale factor clears the saved flag passed through SetMeshDialog and marks
        // the geometry out of date.
        QCOMPARE(projectSaved, std::uint8_t{0});
        QVERIFY(!model.GeometryUpToDate());
    }

    void PrintsTheDrawingToAPdfPage() {
        QTemporaryDir folder;
        // Each print gets a fresh window over the given model. A missing file yields an empty
        // array, so the %PDF check fails instead of reading nothing.
        const auto print = [&](PreprocModel& model, const QString& name) {
            PreprocessorWindow form(model);
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(folder.filePath(name));
            form.PrintDrawing(printer);
            QFile file(folder.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) return QByteArray();
            return file.readAll();
        };
        PreprocModel empty;
        PreprocModel wall;
        DrawingBuilder builder(wall);
        for (int i = 0; i < 100; ++i) {
            const std::string name = "M" + std::to_string(i);
            // Colours step by 0x010203, so i = 0 is black and each box gets its own colour. The
            // boxes are 90 wide at a pitch of 100, with heights 1000 + 10·i.
            builder.Material(name, "1", "1", 0x010203 * i);
            builder.Box({i * 100, i * 100 + 90, 0, 1000 + i * 10, 0, 100}, name);
        }
        const QByteArray blank = print(empty, QStringLiteral("empty.pdf"));
        const QByteArray drawn = print(wall, QStringLiteral("wall.pdf"));
        QVERIFY(drawn.startsWith("%PDF"));
        // The page holds a hundred boxes in their colours: far more than a white page.
        QVERIFY2(drawn.size() > blank.size() + 1000,
                 qPrintable(QStringLiteral("%1 vs %2").arg(drawn.size()).arg(blank.size())));
    }

    // The printing window is shown while the drawing goes to the printer and goes a moment
    // after; "Abort" pressed meanwhile stops the printout, and no half page is left in the file.
    void PrintingShowsItsWindowAndCanBeAborted() {
        QTemporaryDir folder;
        State state;
        PreprocModel model;
        BuildWall(model);
        platform::RecordingDiagnostics diagnostics;
        PreprocessorWindow form(model, state, diagnostics);
        PrintProgressWindow printing(state);
        form.SetPrintProgressWindow(&printing);
        form.show();
        // First a normal printout, then one that is aborted. The same window is reused, so it must
        // hide again after each run.
        for (const bool abort : {false, true}) {
            const QString file = folder.filePath(abort ? QStringLiteral("aborted.pdf") : QStringLiteral("printed.pdf"));
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            bool shownWhilePrinting = false;
            // The zero-delay timer fires at the first event processing, which the test requires to
            // happen inside PrintDrawing while the printing window is up.
            QTimer::singleShot(0, &printing, [&] {
                shownWhilePrinting = printing.isVisible() && printing.windowTitle() == QStringLiteral("Printing");
                if (abort) QTest::mouseClick(printing.findChild<QPushButton*>(QStringLiteral("AbortBtn")), Qt::LeftButton);
            });
            QCOMPARE(form.PrintDrawing(printer), !abort);
            QVERIFY(shownWhilePrinting);
            QCOMPARE(QFile::exists(file), !abort);
            // The window is still visible right after PrintDrawing returns, and hides within five
            // seconds.
            QVERIFY(printing.isVisible());
            QTRY_VERIFY_WITH_TIMEOUT(!printing.isVisible(), 5000);
        }
    }
};

// QTEST_MAIN supplies the application object the widgets need. The moc include is there because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(PreprocessorWindowTest)
#include "PreprocessorWindowTest.moc"
