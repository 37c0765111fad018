// The 3-D window on the solved sample wall: the temperature solid and its caption, the legend,
// the wireframe while dragging, keys, nested commands during a drawing, the zoom limit, the
// scale dialog's refusal and the saved image.

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QPushButton>
#include <QTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <set>
#include <vector>

#include "../../Post3DTestSupport.h"
#include "post/ColourScale.h"
#include "post/view3d/gui/LegendPanel.h"
#include "post/view3d/gui/QtCanvas3D.h"
#include "post/view3d/gui/CutOutDialog.h"
#include "post/view3d/gui/Post3DWindow.h"
#include "post/gui/ShortcutsWindow.h"
#include "post/view3d/gui/MaterialLegend3DDialog.h"
#include "post/view3d/gui/ColourScale3DDialog.h"
#include "core/gui/NumberField.h"

using namespace fento;
using namespace fento::gui;
using namespace fento::testing;

namespace {

struct ShownWall {
    SampleWall wall;
    // The window takes its dialogs over and deletes them.
    ColourScale3DDialog* scale = new ColourScale3DDialog(wall.diagnostics);
    MaterialLegend3DDialog* material = new MaterialLegend3DDialog;
    Post3DWindow form{wall.state, wall.diagnostics, scale, material};

    ShownWall() {
        wall.Solve();
        form.resize(1300, 950);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::qWait(50);
        form.Tool("Tempbtn")->click();
        QTest::qWait(50);  // the queued resize of the first showing is done
    }

    // Distinct colours in the view's image.
    int Colours() const {
        const QImage& image = form.Image();
        std::set<QRgb> colours;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
        return static_cast<int>(colours.size());
    }
};

void SendKey(QWidget* widget, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = {}, bool repeat = false) {
    QKeyEvent event(type, key, modifiers, QString(), repeat);
    QCoreApplication::sendEvent(widget, &event);
}

}  // namespace

class Post3DWindowTest : public QObject {
    Q_OBJECT
private slots:
    void TemperatureSolidShowsEveryOuterFaceWithItsLegend() {
        ShownWall shown;
        QCOMPARE(shown.form.windowTitle(), QStringLiteral("Post-3D 1632 polygons  -T"));
        QVERIFY(shown.Colours() > 50);
        LegendPanel* legend = shown.form.TempScalePanel();
        QVERIFY(legend->isVisible());
        QCOMPARE(legend->Title()->text(), QString::fromUtf8("Temp [°C]"));
        QCOMPARE(static_cast<int>(legend->Layout().Bars.size()), 21);
        QCOMPARE(legend->Layout().Bars.front().Label, std::string("-10"));
        QCOMPARE(legend->Layout().Bars.back().Label, std::string("20"));
        // A right click on a bar switches every band off: nothing of the solid is painted.
        const LegendBar& bar = legend->Layout().Bars.front();
        QTest::mousePress(legend, Qt::RightButton, {}, QPoint(bar.Left + 5, bar.Top + 2));
        QTest::mouseRelease(legend, Qt::RightButton, {}, QPoint(bar.Left + 5, bar.Top + 2));
        QVERIFY(!shown.form.View().Bands.AllBandsOn);
        QCOMPARE(shown.form.View().Solid.Polygons().size(), std::size_t(0));
    }

    void LeftDragShowsTheWireframeAndReleaseTheSolid() {
        ShownWall shown;
        QWidget* area = shown.form.ViewArea();
        const QPoint centre = area->rect().center();
        QTest::mousePress(area, Qt::LeftButton, {}, centre);
        QMouseEvent move(QEvent::MouseMove, QPointF(centre + QPoint(30, 0)), area->mapToGlobal(QPointF(centre + QPoint(30, 0))),
                         Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(area, &move);
        QVERIFY(shown.Colours() < 20);
        QTest::mouseRelease(area, Qt::LeftButton, {}, centre + QPoint(30, 0));
        QVERIFY(shown.Colours() > 50);
        QCOMPARE(shown.form.windowTitle(), QStringLiteral("Post-3D 1632 polygons  -T"));
    }

    void KeysRunTheirCommandsAndRepeatReleasesAreIgnored() {
        ShownWall shown;
        const Matrix4 before = shown.form.View().View.ViewMatrix;
        SendKey(&shown.form, QEvent::KeyPress, Qt::Key_Z);
        SendKey(&shown.form, QEvent::KeyRelease, Qt::Key_Z);
        QCOMPARE(shown.form.View().View.ViewMatrix[0][0], before[0][0] * 1.1);
        // While Z is held its repeats zoom, and the releases between them draw nothing more.
        const int drawings = shown.form.DrawingCount();
        SendKey(&shown.form, QEvent::KeyRelease, Qt::Key_Z, {}, true);
        QCOMPARE(shown.form.DrawingCount(), drawings);
        QCOMPARE(Post3DWindow::CommandOfKey(Qt::Key_Escape), 27);
        QCOMPARE(Post3DWindow::CommandOfKey(Qt::Key_Left), 37);
        QCOMPARE(Post3DWindow::CommandOfKey(Qt::Key_0), 48);
        QCOMPARE(Post3DWindow::CommandOfKey(Qt::Key_Z), 90);
        QCOMPARE(Post3DWindow::CommandOfKey(Qt::Key_Space), 0);
    }

    // A key that arrives while the solid is painted only applies its command; the outermost
    // drawing then draws again, as the wireframe while the key is held.
    void CommandDuringADrawingIsAppliedAndTheDrawingRepeats() {
        ShownWall shown;
        const Matrix4 before = shown.form.View().View.ViewMatrix;
        const int drawings = shown.form.DrawingCount();
        QCoreApplication::postEvent(&shown.form, new QKeyEvent(QEvent::KeyPress, Qt::Key_Z, {}));
        shown.form.RunCommand(27);
        QCOMPARE(shown.form.DrawingCount(), drawings + 2);
        QCOMPARE(shown.form.View().View.ViewMatrix[0][0], before[0][0] * 1.1);
        QVERIFY(shown.form.View().KeyDownFlag);
        QVERIFY(shown.Colours() < 20);
        SendKey(&shown.form, QEvent::KeyRelease, Qt::Key_Z);
        QVERIFY(shown.Colours() > 50);
    }

    // C opens the font dialog on the face the labels are drawn with; OK by mouse without a
    // change and Escape alike keep the labels and are followed by the whole solid. The key's
    // release goes to the dialog.
    void FontKeyOpensTheViewsFontAndRedrawsTheWholeSolid() {
        ShownWall shown;
        shown.form.RunCommand(27);
        const QImage before = shown.form.Image().copy();
        QFont labels(QStringLiteral("Times New Roman"));
        labels.setPixelSize(15);
        labels.setItalic(true);
        const QFontInfo drawn(labels);
        for (const bool ok : {true, false}) {
            QString presetFamily;
            bool presetItalic = false;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
                if (!dialog || !dialog->isVisible()) return;
                poll.stop();
                presetFamily = dialog->currentFont().family();
                presetItalic = dialog->currentFont().italic();
                if (ok)
                    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                                      Qt::LeftButton);
                else
                    QTest::keyClick(dialog, Qt::Key_Escape);
            });
            poll.start(0);
            QTest::keyPress(&shown.form, Qt::Key_C);
            QCOMPARE(presetFamily, drawn.family());
            QVERIFY(presetItalic);
            QVERIFY2(shown.Colours() > 50, ok ? "OK" : "Escape");
            QVERIFY2(shown.form.Image() == before, ok ? "OK" : "Escape");
        }
    }

    void ZoomingFarShowsTheZoomLimit() {
        ShownWall shown;
        bool limit = false;
        for (int n = 0; n < 150 && !limit; ++n) {
            SendKey(&shown.form, QEvent::KeyPress, Qt::Key_Z);
            limit = shown.form.windowTitle() == QStringLiteral(" --- ZOOM LIMIT REACHED! ---");
            SendKey(&shown.form, QEvent::KeyRelease, Qt::Key_Z);
        }
        QVERIFY(limit);
    }

    void ScaleDialogRefusesMinNotBelowMax() {
        ShownWall shown;
        ColourScale3DDialog& dialog = *shown.scale;
        dialog.Load(shown.form.View());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Temp 3D"));
        dialog.Temp_Min->setText(QStringLiteral("5"));
        dialog.Temp_Max->setText(QStringLiteral("5"));
        dialog.show();
        dialog.done(QDialog::Accepted);
        QVERIFY(dialog.isVisible());
        QCOMPARE(shown.wall.diagnostics.Boxes.back().Text, std::string("Max must be larger than min!"));
        dialog.Temp_Max->setText(QStringLiteral("6"));
        dialog.done(QDialog::Accepted);
        QVERIFY(!dialog.isVisible());
        dialog.Store(shown.form.View());
        QCOMPARE(shown.form.View().Scale.TScaleMin, 5.0f);
        QCOMPARE(shown.form.View().Scale.TScaleMax, 6.0f);
    }

    // The saved bitmap is the window's content: the view and the legend beside it.
    void SavedImageHoldsTheViewAndTheLegend() {
        ShownWall shown;
        const QString path = QDir::temp().filePath(QStringLiteral("fento-post3d-test.bmp"));
        QVERIFY(shown.form.SaveImage(path));
        QImage saved(path);
        QFile::remove(path);
        QCOMPARE(saved.size(), shown.form.centralWidget()->size());
        const LegendPanel* legend = shown.form.TempScalePanel();
        const LegendBar& bar = legend->Layout().Bars.back();
        const QPoint inBar = legend->mapTo(shown.form.centralWidget(), QPoint(bar.Left + bar.Width / 2, bar.Top + bar.Height / 2));
        QCOMPARE(saved.pixelColor(inBar), ColourOf(bar.Color));
        const QPoint inView = shown.form.ViewArea()->mapTo(shown.form.centralWidget(), QPoint(5, 5));
        QCOMPARE(saved.pixel(inView), shown.form.Image().pixel(5, 5));
    }

    // The BC solid and its legend show the problem's own types.
    void BCSolidLegendShowsTheProblemsTypes() {
        ShownWall shown;
        shown.form.Tool("BCBtn")->click();
        QCOMPARE(shown.form.windowTitle(), QStringLiteral("Post-3D 1632 polygons  -BC:s"));
        auto* legend = shown.form.findChild<LegendPanel*>(QStringLiteral("BCScalePanel"));
        QVERIFY(legend->isVisible());
        const auto& bars = legend->Layout().Bars;
        QCOMPARE(static_cast<int>(bars.size()), 3);
        QCOMPARE(bars[0].Label, std::string("q=0"));
        QCOMPARE(bars[1].Label + "/" + bars[1].Label2, std::string("T=20/R=0.13"));
        QCOMPARE(bars[2].Label + "/" + bars[2].Label2, std::string("T=-10/R=0.04"));
    }

    // The menu items and the mesh button drive their overlays; the shortcuts window opens.
    void OverlayItemsAndHelpWindow() {
        ShownWall shown;
        shown.form.Action("ShowSurface")->trigger();
        QVERIFY(shown.form.Action("ShowSurface")->isChecked());
        QVERIFY(!shown.form.Action("ShowBCtypes")->isChecked());
        QVERIFY(shown.form.View().Labels == SurfaceLabels::Surfaces);
        SendKey(&shown.form, QEvent::KeyPress, Qt::Key_H);
        SendKey(&shown.form, QEvent::KeyRelease, Qt::Key_H);
        QVERIFY(shown.form.Tool("meshbtn")->isChecked());
        shown.form.Tool("meshbtn")->click();
        QVERIFY(!shown.form.View().MeshButton);
        ShortcutsWindow help;
        shown.form.SetShortcutsWindow(&help);
        // Left at the 2-D section by that window: the 3-D view's own section comes first.
        help.show();
        help.ShowSection(QStringLiteral("2-D view"));
        shown.form.Action("Help1")->trigger();
        QVERIFY(help.isVisible());
        QCOMPARE(help.Memo->cursorForPosition(QPoint(4, 4)).block().text(), QStringLiteral("3-D view"));
        QCOMPARE(help.windowTitle(), QStringLiteral("Mouse and keyboard commands"));
        QVERIFY(help.Memo->toPlainText().contains(QStringLiteral("zoom in / zoom out")));
        // "Update graphics" of the plane dialog checks the item and says so once.
        shown.wall.state.Display.PlaneNormal = 3;
        shown.form.ShowExportOverlay(2);
        QVERIFY(shown.form.View().ShowTempPlane);
        QVERIFY(shown.form.Action("tempplane")->isChecked());
        const std::size_t boxes = shown.wall.diagnostics.Boxes.size();
        shown.form.ShowExportOverlay(2);
        QCOMPARE(shown.wall.diagnostics.Boxes.size(), boxes);
    }

    // The cut-out box dialog: a lower limit above the upper one is reset in the field only;
    // "Get full range" spans the model and redraws.
    void CutOutBoxDialog() {
        ShownWall shown;
        CutOutDialog box(shown.wall.state, shown.wall.diagnostics);
        shown.form.SetCutOutDialog(&box);
        shown.form.Action("UseMatlabBox")->trigger();
        QVERIFY(box.isVisible());
        DisplaySettings& d = shown.wall.state.Display;
        box.Upper(1)->setText(QStringLiteral("0.4"));
        box.UpperFieldExit(1);
        QCOMPARE(d.CutOutYMax, 0.4f);
        box.Lower(1)->setText(QStringLiteral("0.1"));
        box.LowerFieldExit(1);
        QCOMPARE(d.CutOutYMin, 0.1f);
        box.Lower(1)->setText(QStringLiteral("0.5"));
        box.LowerFieldExit(1);
        QCOMPARE(box.Lower(1)->text(), QStringLiteral("0"));
        QCOMPARE(d.CutOutYMin, 0.1f);
        QCOMPARE(shown.wall.diagnostics.Boxes.back().Text, std::string("Lower y must be less than upper y"));
        const int drawings = shown.form.DrawingCount();
        box.findChild<QPushButton*>(QStringLiteral("Rangebtn"))->click();
        QCOMPARE(d.CutOutYMax, shown.wall.state.Grid.ModelExtentY);
        QCOMPARE(d.CutOutXMin, 0.0f);
        QVERIFY(shown.form.DrawingCount() > drawings);
        box.ShowCutOutBox->click();
        QVERIFY(!shown.form.View().ShowCutOutBox);
    }

    // Restore by the R key, by Tools, Restore and by the button: the rotated temperature solid
    // gives way to the start view's wireframe, the legend goes and the caption says so; a
    // redraw afterwards changes nothing.
    void RestoreShowsTheRestoredView_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("R key") << "R";
        QTest::newRow("Tools, Restore") << "Restore";
        QTest::newRow("Restore button") << "Restorebtn";
    }
    void RestoreShowsTheRestoredView() {
        QFETCH(QString, how);
        ShownWall shown;
        SendKey(&shown.form, QEvent::KeyPress, Qt::Key_E);
        SendKey(&shown.form, QEvent::KeyRelease, Qt::Key_E);
        QVERIFY(shown.Colours() > 50);
        if (how == "R") {
            SendKey(&shown.form, QEvent::KeyPress, Qt::Key_R);
            SendKey(&shown.form, QEvent::KeyRelease, Qt::Key_R);
        } else if (how == "Restore") {
            shown.form.Action("Restore")->trigger();
        } else {
            shown.form.Tool("Restorebtn")->click();
        }
        QCOMPARE(shown.form.windowTitle(), QStringLiteral("Post-3D Nx=22 Ny=30 Nz=3"));
        QVERIFY(!shown.form.TempScalePanel()->isVisible());
        QVERIFY(shown.Colours() < 20);
        const QImage restored = shown.form.ViewArea()->grab().toImage();
        shown.form.Action("Redraw1")->trigger();
        QCOMPARE(shown.form.ViewArea()->grab().toImage(), restored);
    }

    // A click on an arrow of a scroll bar in the upper tool panel turns the view a step and
    // draws the solid again once the button is released.
    void ScrollBarArrowTurnsTheSolid() {
        ShownWall shown;
        shown.form.Tool("HideTool")->click();
        auto* bar = shown.form.findChild<QScrollBar*>(QStringLiteral("ScrollBar2"));
        QVERIFY(bar->isVisible());
        const QImage before = shown.form.Image();
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 4, bar->height() / 2));
        QCOMPARE(bar->value(), 1);
        QTRY_VERIFY(shown.Colours() > 50);
        QVERIFY(shown.form.Image() != before);
        QCOMPARE(shown.form.windowTitle(), QStringLiteral("Post-3D 1632 polygons  -T"));
    }

    // Switching the fill mode swaps the legends beside the view: the picture is drawn for the
    // view's new width at once (a redraw changes nothing), and so after the material legend
    // was made wider or narrower by its buttons, which lie inside the window.
    void FillModeAndLegendWidthDrawForTheNewViewWidth() {
        ShownWall shown;
        QWidget* area = shown.form.ViewArea();
        const int width = area->width();
        const auto drawnForTheView = [&] {
            const QImage now = area->grab().toImage();
            shown.form.Action("Redraw1")->trigger();
            return shown.form.Image().size() == area->size() && area->grab().toImage() == now;
        };
        shown.form.Tool("Solidbtn")->click();
        QVERIFY(area->width() != width);
        QVERIFY(drawnForTheView());
        auto* legend = shown.form.findChild<LegendPanel*>(QStringLiteral("SolidScalePanel"));
        const int legendWidth = legend->width();
        const struct {
            const char* button;
            int change;
        } steps[] = {{"larger", 10}, {"smaller", -10}, {"smaller", -10}};
        int expected = legendWidth;
        for (const auto& step : steps) {
            auto* button = shown.form.findChild<QToolButton*>(QString::fromLatin1(step.button));
            QVERIFY2(button->isVisible(), step.button);
            QVERIFY2(shown.form.rect().contains(QRect(button->mapTo(&shown.form, QPoint(0, 0)), button->size())),
                     step.button);
            button->click();
            expected += step.change;
            QCOMPARE(legend->width(), expected);
            QVERIFY2(drawnForTheView(), step.button);
        }
        shown.form.Tool("Tempbtn")->click();
        QVERIFY(drawnForTheView());
    }

    // The range buttons under the temperature legend lie inside the window and show their
    // whole text.
    void RangeButtonsFitUnderTheLegend() {
        ShownWall shown;
        for (const char* name : {"Increasebtn", "Decreasebtn", "ScaleupBtn", "Scaledownbtn"}) {
            auto* button = shown.form.findChild<QToolButton*>(QString::fromLatin1(name));
            QVERIFY2(button->isVisible(), name);
            const QRect inWindow(button->mapTo(&shown.form, QPoint(0, 0)), button->size());
            QVERIFY2(shown.form.rect().contains(inWindow), name);
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) < button->width(), name);
        }
    }

    // A model drawn in the pre-processor gives its boxes their materials' colours: the
    // material legend shows exactly the colours of the picture.
    void MaterialLegendShowsThePicturesColours() {
        ShownWall shown;
        const Colour own[] = {0x606060, 0x707070, 0x808080, 0x909090, 0xA0A0A0};
        for (int b = 1; b <= 5; ++b) shown.wall.state.Problem.Boxes[b].Color = static_cast<int>(own[b - 1]);
        shown.form.Tool("Solidbtn")->click();
        const QImage picture = shown.form.ViewArea()->grab().toImage();
        std::set<QRgb> pictureColours;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) pictureColours.insert(picture.pixel(x, y) & 0xFFFFFF);
        auto* legend = shown.form.findChild<LegendPanel*>(QStringLiteral("SolidScalePanel"));
        QVERIFY(legend->isVisible());
        const QImage shownLegend = legend->grab().toImage();
        QCOMPARE(static_cast<int>(legend->Layout().Bars.size()), 5);
        for (const LegendBar& bar : legend->Layout().Bars) {
            const QRgb colour = shownLegend.pixel(bar.Left + bar.Width / 2, bar.Top + bar.Height / 2) & 0xFFFFFF;
            QVERIFY2(pictureColours.count(colour), bar.Label.c_str());
        }
        // Colours the boxes have not: the standard colours of their colour indices.
        QVERIFY(!pictureColours.count(ColourOf(BoxIndexColor[2]).rgb() & 0xFFFFFF));
    }

    // The model grows tenfold after its first picture, as when boxes are added in the
    // pre-processor: the next picture shows the new model whole, at the size the first showed
    // the old one, clear of the view's edges.
    void ChangedModelIsSeenWholeInItsNextPicture() {
        ShownWall shown;
        shown.form.Tool("Solidbtn")->click();
        const auto drawn = [&shown] {
            const QImage& image = shown.form.Image();
            QRect ink;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if ((image.pixel(x, y) & 0xFFFFFF) != 0) ink |= QRect(x, y, 1, 1);
            return ink;
        };
        const QRect first = drawn();
        QVERIFY(shown.form.Image().rect().adjusted(2, 2, -2, -2).contains(first));
        QFile wallFile(QStringLiteral(FENTO_TEST_DATA_DIR "/../../examples/wall-with-thermal-bridge.dat"));
        QVERIFY(wallFile.open(QIODevice::ReadOnly));
        QString grown = QString::fromLatin1(wallFile.readAll()).remove(QLatin1Char('\r'));
        grown.replace(QStringLiteral("0.015 0.24 0.10 0.01"), QStringLiteral("0.15 2.4 1.0 0.1"))
            .replace(QStringLiteral("0.5 0.2 0.5"), QStringLiteral("5 2 5"))
            .replace(QStringLiteral("\n1.0\n"), QStringLiteral("\n10\n"));
        FakeInputEditor editor;
        editor.SetText(grown.toStdString());
        QVERIFY(ValidateInput(shown.wall.state, editor, shown.wall.diagnostics));
        shown.wall.state.Flags.InputChanged = 1;  // as every change of the input does
        shown.wall.state.Flags.PostDataReady = shown.wall.state.Flags.Post2DDataReady = 0;
        shown.form.InputValidated();
        QVERIFY(std::fabs(shown.wall.state.Grid.TotalLengthX - 3.65f) < 1e-4f);
        const QRect next = drawn();
        QVERIFY(shown.form.Image().rect().adjusted(2, 2, -2, -2).contains(next));
        QVERIFY2(std::abs(next.width() - first.width()) < first.width() / 10 &&
                     std::abs(next.height() - first.height()) < first.height() / 10,
                 qPrintable(QStringLiteral("%1x%2 after %3x%4").arg(next.width()).arg(next.height()).arg(first.width()).arg(first.height())));
    }

    // The material legend shows the colours the solid is drawn in. A drawn model's boxes have
    // their materials' colours; a text read while the person edits it (a run started from the
    // editor) gives them the colours of their colour indices, and the next picture (a key, a
    // resize) draws them so: the legend follows, also without a change of the text.
    void MaterialLegendKeepsToThePictureColours() {
        ShownWall shown;
        State& state = shown.wall.state;
        SetStandardColors(state.Display);
        for (int b = 1; b <= state.Problem.BoxCount; ++b)  // the drawing's colours
            state.Problem.Boxes[b].Color = b % 2 ? 0xD8E4E8 : 0x504646;
        state.Flags.PostDataReady = 0;
        shown.form.Tool("Solidbtn")->click();
        shown.form.FormResize();
        auto* legend = shown.form.findChild<LegendPanel*>(QStringLiteral("SolidScalePanel"));
        const auto legendColours = [&] {
            std::set<QRgb> colours;
            for (const LegendBar& bar : legend->Layout().Bars) colours.insert(ColourOf(bar.Color).rgb());
            return colours;
        };
        const auto check = [&](const char* when) {
            const QImage& image = shown.form.Image();
            std::set<QRgb> drawn;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) drawn.insert(image.pixel(x, y));
            for (const QRgb colour : legendColours())
                QVERIFY2(drawn.count(colour), qPrintable(QStringLiteral("%1: legend colour %2 is nowhere in the picture")
                                                             .arg(QLatin1String(when)).arg(colour & 0xFFFFFF, 6, 16)));
        };
        const std::set<QRgb> drawing = legendColours();
        QCOMPARE(drawing.size(), std::size_t{2});
        check("drawn colours");
        if (QTest::currentTestFailed()) return;

        QFile wallFile(QStringLiteral(FENTO_TEST_DATA_DIR "/../../examples/wall-with-thermal-bridge.dat"));
        QVERIFY(wallFile.open(QIODevice::ReadOnly));
        FakeInputEditor editor;
        editor.Editing = true;
        editor.SetText(QString::fromLatin1(wallFile.readAll()).remove(QLatin1Char('\r')).toStdString());
        QVERIFY(ValidateInput(state, editor, shown.wall.diagnostics));
        for (const char* path : {"key", "resize"}) {
            if (std::string_view(path) == "key") shown.form.FormResize();
            else {
                shown.form.resize(1200, 900);
                QTest::qWait(50);
            }
            QVERIFY(legendColours() != drawing);
            check(path);
            if (QTest::currentTestFailed()) return;
        }
    }

    // A long material name is read whole beside its bar until the person sizes the legend.
    void MaterialLegendFitsItsLongestName() {
        ShownWall shown;
        shown.wall.state.Problem.Boxes[5].MaterialName = "Aerated concrete 500, rendered both sides";
        shown.form.Tool("Solidbtn")->click();
        auto* legend = shown.form.findChild<LegendPanel*>(QStringLiteral("SolidScalePanel"));
        QVERIFY(legend->isVisible());
        bool longNameShown = false;
        for (const LegendBar& bar : legend->Layout().Bars) {
            const QString label = QString::fromStdString(bar.Label);
            longNameShown = longNameShown || label.contains(QStringLiteral("rendered both sides"));
            QVERIFY2(LegendPanel::LabelLeft + legend->fontMetrics().horizontalAdvance(label) < legend->width(), bar.Label.c_str());
        }
        QVERIFY(longNameShown);
        QVERIFY(shown.form.rect().contains(QRect(legend->mapTo(&shown.form, QPoint(0, 0)), legend->size())));
    }

    // A cut-out box beside the model leaves no cell to draw: the caption says so, and the
    // drawing's cut-out box is shown plain.
    void CutOutBoxOutsideTheModelIsNamedInTheCaption() {
        ShownWall shown;
        std::vector<bool> highlights;
        shown.form.SetCutOutHighlighter([&](bool on) { highlights.push_back(on); });
        DisplaySettings& d = shown.wall.state.Display;
        d.CutOutMode = 2;
        d.CutOutXMin = 5, d.CutOutXMax = 6;
        d.CutOutYMin = 0, d.CutOutYMax = 1;
        d.CutOutZMin = 0, d.CutOutZMax = 1;
        shown.form.Tool("Solidbtn")->click();
        QCOMPARE(shown.form.windowTitle(), QStringLiteral("Post-3D  Cut-out box is outside region... -Mat"));
        QVERIFY(!highlights.empty());
        QVERIFY(std::all_of(highlights.begin(), highlights.end(), [](bool on) { return !on; }));
        d.CutOutXMin = 0, d.CutOutXMax = 0.2f;
        shown.form.Action("Redraw1")->trigger();
        QVERIFY(shown.form.windowTitle().startsWith(QStringLiteral("Post-3D ")));
        QVERIFY(!shown.form.windowTitle().contains(QStringLiteral("outside")));
    }

    // A press on the BC legend, on a bar or beside the bars, shows the boundary-condition types.
    void PressOnTheBCLegendShowsTheBCTypes() {
        ShownWall shown;
        int shows = 0;
        shown.form.SetBCTypesShower([&] { ++shows; });
        shown.form.Tool("BCBtn")->click();
        auto* legend = shown.form.findChild<LegendPanel*>(QStringLiteral("BCScalePanel"));
        const LegendBar& bar = legend->Layout().Bars.front();
        QTest::mouseClick(legend, Qt::LeftButton, {}, QPoint(bar.Left + 5, bar.Top + 2));
        QCOMPARE(shows, 1);
        QTest::mouseClick(legend, Qt::LeftButton, {}, QPoint(legend->width() - 5, legend->height() - 5));
        QCOMPARE(shows, 2);
    }

    // The first place: right of the pre-processor, below the pick list, above the message bar;
    // never smaller than 400 × 300 nor off the screen.
    void FirstPlacementBesideThePreprocessor() {
        const QRect screen(0, 0, 1400, 1000);
        QCOMPARE(Post3DWindow::FirstPlacement(screen, QRect(0, 0, 600, 900), QRect(0, 0, 300, 200), 20),
                 QRect(600, 201, 800, 1000 - 201 - 20 - 35));
        QCOMPARE(Post3DWindow::FirstPlacement(screen, QRect(0, 0, 1390, 900), QRect(), 20),
                 QRect(1000, 0, 400, 1000 - 20 - 35));
        QCOMPARE(Post3DWindow::FirstPlacement(screen, QRect(), QRect(0, 0, 300, 950), 20), QRect(0, 700, 1400, 300));
    }
};

QTEST_MAIN(Post3DWindowTest)
#include "Post3DWindowTest.moc"
