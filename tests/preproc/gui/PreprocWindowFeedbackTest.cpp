// What a person sees in the pre-processor window while drawing: a box shows as soon as the
// mouse is released, the status texts and captions fit, the length fields follow the selection
// and the unit, a boundary-condition box keeps its number in both views, the BC button looks
// disabled while Lock is down, and a box whose material has left the list is reported.

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QStatusBar>
#include <QToolButton>
#include <QtTest>

#include "PreprocTestSupport.h"

using namespace fento;
using namespace fento::gui;
using fento::gui::test::PreprocWindowAlone;
using fento::gui::test::ShowAtSize;
using fento::gui::test::TwoUnitsPerPixelAroundTheOrigin;

namespace {

constexpr std::int32_t BrickColour = 0x2040C0;  // 0x00BBGGRR

// The window at the width it takes on a screen 1280 pixels wide, over a drawing with one
// material, two drawing units per pixel and the reference point at the origin.
struct Window : PreprocWindowAlone {
    Window() {
        draw.Material("Brick", "0.8", "1.5", BrickColour);
        ShowAtSize(form, {704, 716});
        TwoUnitsPerPixelAroundTheOrigin(form);
        form.Editor().CurrentMaterial = model.Materials().IndexOfText("Brick");
    }
    QImage Picture() { return Canvas()->grab().toImage(); }
    static bool Fits(const QLabel* label) {
        return label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width();
    }
};

}  // namespace

class PreprocWindowFeedbackTest : public QObject {
    Q_OBJECT
private slots:
    // The box is there on the canvas at the release, without Fit, Redraw or Select all, with
    // the geometry update on and off.
    void ABoxJustDrawnShowsAtOnce() {
        for (const bool updateOnChanges : {true, false}) {
            Window w;
            w.model.SetUpdateOnChanges(updateOnChanges);
            w.Drag(w.At(-200, -100), w.At(0, 100));
            QCOMPARE(w.Picture().pixelColor(w.At(-100, 0)), QColor(0xC0, 0x40, 0x20));

            // A BC box is empty inside: its dotted outline and its number are what appear.
            w.form.BCBtn->click();
            const QImage before = w.Picture();
            w.Drag(w.At(100, -100), w.At(300, 100));
            const QImage after = w.Picture();
            int changed = 0;
            for (int x = w.At(100, 0).x() - 2; x <= w.At(300, 0).x() + 2; ++x)
                for (int y = w.At(0, -100).y() - 2; y <= w.At(0, 100).y() + 2; ++y)
                    changed += before.pixel(x, y) != after.pixel(x, y);
            QVERIFY2(changed > 100, qPrintable(QString::number(changed)));
        }
    }

    // The status panel has the room for its longest texts at the window's usual width; the
    // first "Zoom rect." moves nothing.
    void StatusTextsAndCaptionsFit() {
        Window w;
        w.state.Problem.BCTypeDefs[2] = {};
        w.state.Problem.BCTypeDefs[2].KindLetter = 'B';
        w.state.Problem.BCTypeDefs[2].Value = 20;
        w.state.Problem.BCTypeDefs[2].SurfaceResistance = 0.13f;
        w.form.Editor().ActiveBCRow = 2;
        QTest::mouseClick(w.form.RectBtn, Qt::LeftButton);
        QCOMPARE(w.form.MatLab->text(), QStringLiteral("Draw material rectangle"));
        QVERIFY(Window::Fits(w.form.MatLab));
        QTest::mouseClick(w.form.BCBtn, Qt::LeftButton);
        QVERIFY(w.form.MatLab->text().contains(QStringLiteral("T=20 °C")));
        QVERIFY(w.form.MatLab->text().endsWith(QStringLiteral("R=0.13 m²·K/W")));
        QVERIFY2(Window::Fits(w.form.MatLab), qPrintable(w.form.MatLab->text()));
        QTest::mouseClick(w.form.Lock, Qt::LeftButton);
        QCOMPARE(w.form.MatLab->text(), QStringLiteral("Pre-processor is locked"));
        QVERIFY(Window::Fits(w.form.MatLab));
        QTest::mouseClick(w.form.Lock, Qt::LeftButton);

        for (QLabel* label : w.form.Lpanel->findChildren<QLabel*>())
            QVERIFY2(label->fontMetrics().boundingRect(QRect(0, 0, 1000, 1000), 0, label->text()).width() <=
                             label->contentsRect().width() &&
                         label->fontMetrics().boundingRect(QRect(0, 0, 1000, 1000), 0, label->text()).height() <=
                             label->contentsRect().height(),
                     qPrintable(label->text()));
        for (QRadioButton* radio : {w.form.x1adjust, w.form.x2adjust})
            QVERIFY(radio->width() >= radio->sizeHint().width());

        const QPoint lock = w.form.Lock->mapTo(&w.form, QPoint(0, 0));
        const QSize canvas = w.Canvas()->size();
        QTest::mouseClick(w.form.Zoombutton, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(w.form.statusBar()->currentMessage(), QStringLiteral("Zoom"));
        QCOMPARE(w.form.Lock->mapTo(&w.form, QPoint(0, 0)), lock);
        QCOMPARE(w.Canvas()->size(), canvas);
    }

    // The length fields show the selected box in the unit shown, written with the unit's
    // mask, and nothing once the selection is gone.
    void LengthFieldsFollowTheSelectionAndTheUnit() {
        Window w;
        TPipeObj& box = w.draw.Box({0, 100, -50, 0, 0, 100}, "Brick");  // 0.1 m × 0.05 m
        w.form.ActivateTool(ToolKind::Select);
        QTest::mouseClick(w.Canvas(), Qt::LeftButton, {}, w.At(box.EndX, -25));  // its right edge
        QVERIFY(w.model.Document().IsSelected(box));
        QCOMPARE(w.form._dx->text(), QStringLiteral("0.1"));
        QCOMPARE(w.form._y2->text(), QStringLiteral("0.05"));
        const auto mask = [&] {
            return qobject_cast<const QRegularExpressionValidator*>(w.form._dx->validator())
                ->regularExpression()
                .pattern();
        };
        QVERIFY(mask().contains(QStringLiteral("{0,3}")));  // "###.###" at 1:10 in metres

        // The unit changes while the person is typing in a field: every field is in mm now.
        w.form._dx->setFocus();
        w.form._dx->setText(QStringLiteral("0.2"));
        w.form.ChooseUnit(LengthUnit::Millimetre);
        for (const auto& [field, text] : {std::pair{w.form._dx, "100"}, {w.form._x2, "100"}, {w.form._dy, "50"}})
            QCOMPARE(field->text(), QString::fromLatin1(text));
        QVERIFY(mask().contains(QStringLiteral("{0,1}")));  // "#####.#"
        QCOMPARE(w.form.unitbtn->text(), QStringLiteral("[mm]"));

        w.Canvas()->setFocus();
        QTest::mouseClick(w.Canvas(), Qt::LeftButton, {}, w.At(3000, 3000));  // nothing there
        QVERIFY(w.model.Document().Selection().empty());
        for (QLineEdit* field : {w.form._x1, w.form._x2, w.form._dx, w.form._y1, w.form._y2, w.form._dy})
            QVERIFY2(field->text().isEmpty(), qPrintable(field->objectName() + "=" + field->text()));
    }

    // The size panels and the length fields stand for the selected box and nothing else: not
    // for a rectangle given up by a right-click during its drag, not for the start point of a
    // click without a drag, not after a drawing was loaded; an edge on the reference line
    // reads "0".
    void LengthPanelsHoldNoValuesOfShapesGoneBy() {
        Window w;
        TPipeObj& box = w.draw.Box({0, 100, 0, 50, 0, 100}, "Brick");  // y from -0.05 to 0 as shown
        const auto select = [&] {
            QTest::mouseClick(w.Canvas(), Qt::LeftButton, {}, w.At(box.EndX, 25));  // its right edge
            QVERIFY(w.model.Document().IsSelected(box));
        };
        const auto fields = [&] {
            QStringList texts;
            for (QLineEdit* field : {w.form._x1, w.form._x2, w.form._dx, w.form._y1, w.form._y2, w.form._dy})
                texts << field->text();
            return texts;
        };
        const QStringList boxFields{"0", "0.1", "0.1", "-0.05", "0", "0.05"};
        const QStringList empty{"", "", "", "", "", ""};

        // Draw: a drag of 80 × 60 pixels on empty canvas, the right button clicked during it.
        QVERIFY(w.form.RectBtn->isChecked());
        const QPoint from = w.At(-600, -600);
        QTest::mousePress(w.Canvas(), Qt::LeftButton, {}, from);
        QTest::mouseMove(w.Canvas(), from + QPoint(40, 30));
        QTest::mouseMove(w.Canvas(), from + QPoint(80, 60));
        QCOMPARE(w.form.dx1->text(), QStringLiteral("dx=0.16"));
        QTest::mouseClick(w.Canvas(), Qt::RightButton, {}, from + QPoint(80, 60));
        QTest::mouseRelease(w.Canvas(), Qt::LeftButton, {}, from + QPoint(80, 60));
        QVERIFY(w.form.SelBtn->isChecked());
        select();
        QCOMPARE(w.form.dx1->text(), QStringLiteral("dx=0.1"));
        QCOMPARE(w.form.dy1->text(), QStringLiteral("dy=0.05"));
        QCOMPARE(fields(), boxFields);

        // A click with the BC tool and no drag.
        w.form.ActivateTool(ToolKind::Select);
        QTest::mouseClick(w.Canvas(), Qt::LeftButton, {}, w.At(3000, 3000));  // nothing there
        w.form.ActivateTool(ToolKind::BCBox);
        QTest::mouseClick(w.Canvas(), Qt::LeftButton, {}, w.At(400, -300));
        QCOMPARE(fields(), empty);

        // A drawing loaded while the draw tool is active and the fields show a box.
        w.form.ActivateTool(ToolKind::Select);
        select();
        w.form.ActivateTool(ToolKind::MaterialBox);
        QCOMPARE(fields(), boxFields);
        DrawingContent loaded = w.model.Document().Content();
        w.model.Document().Replace(std::move(loaded));
        QVERIFY(w.model.Document().Selection().empty());
        QCOMPARE(fields(), empty);
        QCOMPARE(w.form.dx1->text(), QString());
    }

    // After a cut-out box was drawn, the size panels show each box selected later, and name
    // the vertical axis of the view; a view switch rewrites the field being typed in.
    void SizePanelsAndFieldsFollowTheSelectionAndTheView() {
        Window w;
        TPipeObj& box = w.draw.Box({0, 100, -100, -50, 0, 100}, "Brick");  // 0.1 m × 0.05 m, z 0.1 m
        w.form.ActivateTool(ToolKind::CutOut);
        w.Drag(w.At(-200, -200), w.At(200, 200));
        QCOMPARE(w.state.Display.CutOutCount, 1);
        QCOMPARE(w.form.dx1->text(), QString());
        w.form.ActivateTool(ToolKind::Select);
        QTest::mouseClick(w.Canvas(), Qt::LeftButton, {}, w.At(box.EndX, -75));  // its right edge
        QVERIFY(w.model.Document().IsSelected(box));
        QCOMPARE(w.form.dx1->text(), QStringLiteral("dx=0.1"));
        QCOMPARE(w.form.dy1->text(), QStringLiteral("dy=0.05"));

        w.form._y1->setFocus();
        QCOMPARE(w.form._y1->text(), QStringLiteral("0.05"));
        QTest::mouseClick(w.form.RectBtnxz, Qt::LeftButton);
        QCOMPARE(w.form.dx1->text(), QStringLiteral("dx=0.1"));
        QCOMPARE(w.form.dy1->text(), QStringLiteral("dz=0.1"));
        QCOMPARE(w.form.L3->text(), QStringLiteral("z :  (-0.1 ,  0)"));
        QCOMPARE(w.form._y1->text(), QStringLiteral("-0.1"));
        QCOMPARE(w.form._dy->text(), QStringLiteral("0.1"));
    }

    // The status panels of a selected box hold their texts whole, side by side.
    void TheCoordinatePanelsHoldTheirTexts() {
        Window w;
        TPipeObj& box = w.draw.Box({-1234, 1234, -1234, 1000, 0, 100}, "Brick");
        w.form.ActivateTool(ToolKind::Select);
        w.model.Document().Select(box);
        w.form.DrawingChanged();
        QTest::mouseMove(w.Canvas(), w.At(-610, -470));
        QCOMPARE(w.form.L1->text(), QStringLiteral("x :  (-1.234 ,  1.234)"));
        QCOMPARE(w.form.xref->text(), QStringLiteral("x , y = ( -0.61 ,  0.47 )"));
        const std::vector<QLabel*> panels{w.form.xref, w.form.L1, w.form.L3, w.form.dx1, w.form.dy1};
        for (QLabel* label : panels)
            QVERIFY2(Window::Fits(label), qPrintable(label->objectName() + ": " + label->text() + " in " +
                                                     QString::number(label->contentsRect().width())));
        for (std::size_t n = 1; n < panels.size(); ++n)
            QVERIFY2(panels[n - 1]->geometry().right() < panels[n]->geometry().left(),
                     qPrintable(panels[n]->objectName() + QStringLiteral(" %1 %2 %3 %4 window %5 panel %6")
                                                              .arg(panels[n - 1]->geometry().left())
                                                              .arg(panels[n - 1]->geometry().right())
                                                              .arg(panels[n]->geometry().left())
                                                              .arg(panels[n]->geometry().right())
                                                              .arg(w.form.width())
                                                              .arg(w.form.Panel1->width())));
        QVERIFY(panels.back()->geometry().right() < w.form.Lock->geometry().left());
    }

    // A BC box resized through the length fields carries its type number along at once, with
    // no geometry update to move it.
    void ABCNumberFollowsItsBoxResizedByTheLengthFields() {
        Window w;
        w.model.SetUpdateOnChanges(false);
        w.form.ActivateTool(ToolKind::BCBox);
        w.Drag(w.At(0, 0), w.At(100, 100));
        auto* box = static_cast<TBCObj*>(w.model.Document().Content().Layers[3].Objects.front().get());
        TLabelObj* label = nullptr;
        for (auto& object : w.model.Document().Content().Layers[3].Objects)
            if (object->Class() == ObjectClass::Label) label = static_cast<TLabelObj*>(object.get());
        QVERIFY(label);
        w.form.ActivateTool(ToolKind::Select);
        QTest::mouseClick(w.Canvas(), Qt::LeftButton, {}, w.At(100, 50));  // its right edge
        QVERIFY(w.model.Document().IsSelected(*box));
        for (const auto& [field, text] : {std::pair{w.form._x1, "-0.1"}, {w.form._y2, "0.05"}}) {
            field->setFocus();
            field->setText(QString::fromLatin1(text));
            QTest::keyClick(field, Qt::Key_Return);
        }
        QCOMPARE(box->X, -100);
        QCOMPARE(label->X, box->X);
        QCOMPARE(label->Y, box->Y);
    }

    // The type number of a BC box sits on the box's first corner in the (x,z) view as in the
    // (x,y) view, also after the drawing was fitted.
    void BCNumbersStayOnTheirBoxesInBothViews() {
        Window w;
        w.draw.Box({0, 1000, 0, 1000, 0, 400}, "Brick");
        w.form.ActivateTool(ToolKind::BCBox);
        w.Drag(w.At(1000, 0), w.At(1100, 400));
        auto* box = static_cast<TBCObj*>(w.model.Document().Content().Layers[3].Objects.front().get());
        TLabelObj* label = nullptr;
        for (auto& object : w.model.Document().Content().Layers[3].Objects)
            if (object->Class() == ObjectClass::Label) label = static_cast<TLabelObj*>(object.get());
        QVERIFY(label);
        for (int view = 0; view < 3; ++view) {
            w.Canvas()->setFocus();
            QTest::keyClick(w.Canvas(), Qt::Key_Z);
            w.form.Fitinwindow1Click();
            QCOMPARE(label->X, box->X);
            QCOMPARE(label->Y, box->Y);
        }
        QCOMPARE(w.form.RectBtnxz->text(), QStringLiteral("(x,z)"));
    }

    // With Lock down the BC button is disabled and looks it, also after it was the red tool.
    void TheBCButtonLooksDisabledWhileLocked() {
        Window w;
        QTest::mouseClick(w.form.BCBtn, Qt::LeftButton);
        QTest::mouseClick(w.form.SelBtn, Qt::LeftButton);
        const QImage enabled = w.form.BCBtn->grab().toImage();
        QTest::mouseClick(w.form.Lock, Qt::LeftButton);
        QVERIFY(!w.form.BCBtn->isEnabled());
        QVERIFY(w.form.BCBtn->grab().toImage() != enabled);
        QCOMPARE(w.form.BCBtn->palette().color(QPalette::Disabled, QPalette::ButtonText),
                 QApplication::palette(w.form.BCBtn).color(QPalette::Disabled, QPalette::ButtonText));
        QCOMPARE(w.form.Lock->palette().color(QPalette::Active, QPalette::ButtonText), QColor(Qt::red));
    }

    // A box whose material is no longer in the list is told at the repaint, as an error.
    void ABoxWithoutItsMaterialIsReported() {
        Window w;
        TPipeObj& box = w.draw.Box({0, 1000, 0, 1000, 0, 100}, "Brick");
        w.form.cdDrawbox1->Redraw();
        QVERIFY(w.diagnostics.StatusTexts.empty());
        box.Name.SetText("Balsa");
        w.form.Redraw1Click();
        QCOMPARE(box.MaterialIndex, -1);
        QVERIFY(!w.diagnostics.StatusTexts.empty());
        QCOMPARE(w.diagnostics.StatusTexts.back(), std::string(" Error: Did not find material! (Code 1)"));
    }
};

QTEST_MAIN(PreprocWindowFeedbackTest)
#include "PreprocWindowFeedbackTest.moc"
