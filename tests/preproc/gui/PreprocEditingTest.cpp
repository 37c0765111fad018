// Drawing and editing in the pre-processor window with the mouse and the keys: boxes drawn with
// the box tool, a drag, Ctrl+Z, "<Update>" and the exported text; the right button's tool
// switch; paste at the cursor; the length-input panel.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "../../shell/inputdata/FakeInputEditor.h"
#include "PreprocTestSupport.h"
#include "shell/inputdata/InputDataReader.h"

using namespace fento;
using namespace fento::gui;
using fento::gui::test::PreprocWindowAlone;
using fento::gui::test::ShowAtSize;
using fento::gui::test::TwoUnitsPerPixelAroundTheOrigin;

namespace {

// A window over a drawing with two materials, two drawing units per pixel, the reference point
// at the origin in the middle of the canvas.
struct Window : PreprocWindowAlone {
    // Brick and Wood are made before the form is shown, and Brick is applied by its index in the
    // material list before any box is drawn. processEvents lets the show and the 1000 by 800 size
    // take effect before the scale is set, because the scale is placed around the middle of the
    // canvas.
    Window() {
        draw.Material("Brick", "0.8", "1.5", 0x2040C0);
        draw.Material("Wood", "0.13", "0.7", 0x30A0E0);
        ShowAtSize(form, {1000, 800});
        QCoreApplication::processEvents();
        TwoUnitsPerPixelAroundTheOrigin(form);
        form.Editor().ApplyMaterialToSelection(model.Materials().IndexOfText("Brick"));
    }
    // The press and the release land on the same pixel with no move in between, so the canvas gets
    // a click and not a drag. The modifiers go on both events, so a Shift click still holds Shift
    // when the button is released.
    void Click(QPoint at, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mousePress(Canvas(), Qt::LeftButton, modifiers, at);
        QTest::mouseRelease(Canvas(), Qt::LeftButton, modifiers, at);
    }
    // Reads only Layers[1], which Layer(2) elsewhere calls layer 2, and casts every object there
    // to TPipeObj without a check. The list is in drawing order, so index 0 is the first box
    // drawn.
    std::vector<TPipeObj*> Boxes() {
        std::vector<TPipeObj*> boxes;
        for (auto& object : model.Document().Content().Layers[1].Objects)
            boxes.push_back(static_cast<TPipeObj*>(object.get()));
        return boxes;
    }
    // Sorts each pair of ends, so a box drawn from either corner compares the same; X=210 with
    // EndX=10 gives {10, …, 210, …}.
    static std::array<std::int32_t, 4> Corners(const TLineObj& line) {
        return {std::min(line.X, line.EndX), std::min(line.Y, line.EndY), std::max(line.X, line.EndX),
                std::max(line.Y, line.EndY)};
    }
};

}  // namespace

class PreprocEditingTest : public QObject {
    Q_OBJECT
private slots:
    void DrawnBoxesAreDraggedUndoneAndExportedOnUpdate() {
        Window w;
        // The item starts ticked and this click unticks it, so later edits only mark the export
        // "<CLICK TO UPDATE>".
        w.form.Updateonchanges1->trigger();  // edits only mark the model out of date
        QVERIFY(!w.model.Settings().UpdateOnChanges);
        // At takes drawing units, at two per pixel; these two boxes touch at x=0 and span -200..0
        // and 0..200, both with y from -100 to 100.
        w.Drag(w.At(-200, -100), w.At(0, 100));
        w.Drag(w.At(0, -100), w.At(200, 100));
        QCOMPARE(w.Boxes().size(), std::size_t{2});
        QCOMPARE(w.form.export1->text(), QStringLiteral("<CLICK TO UPDATE>"));

        // A right click on empty space swaps the box tool for the select tool.
        QTest::mouseClick(w.Canvas(), Qt::RightButton, {}, w.At(300, 200));
        QVERIFY(w.form.SelBtn->isChecked());
        // A drag that starts on an edge moves the whole box by 10 units, so x 0..200 becomes
        // 10..210 and y is unchanged.
        w.Drag(w.At(200, 0), w.At(210, 0));  // 1 cm to the right, by the right edge
        QCOMPARE(Window::Corners(*w.Boxes()[1]), (std::array<std::int32_t, 4>{10, -100, 210, 100}));

        QVERIFY(w.form.Undo2->text().startsWith(QStringLiteral("Undo movement")));
        // Ctrl+Z undoes the move, which puts the box back at 0..200. The Undo item then offers
        // Redo, and the export stays out of date.
        QTest::keyClick(w.Canvas(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(w.form.Undo2->text().startsWith(QStringLiteral("Redo")));
        QCOMPARE(Window::Corners(*w.Boxes()[1]), (std::array<std::int32_t, 4>{0, -100, 200, 100}));
        QCOMPARE(Window::Corners(*w.Boxes()[0]), (std::array<std::int32_t, 4>{-200, -100, 0, 100}));
        QCOMPARE(w.form.export1->text(), QStringLiteral("<CLICK TO UPDATE>"));
        // x=200 is the second box's right edge, so it is selected. Its 200 units appear as 0.2 in
        // the x field and in the status line.
        w.Click(w.At(200, 0));
        QCOMPARE(w.form.L1->text(), QStringLiteral("x :  (0 ,  0.2)"));
        QCOMPARE(w.form._dx->text(), QStringLiteral("0.2"));

        // Writing the text is checked by reading it back through the input reader, as if it had
        // been typed in the input editor.
        w.form.export1->trigger();
        QCOMPARE(w.form.export1->text(), QStringLiteral("<Update OK>"));
        QVERIFY(w.form.LastUpdate().TextWritten);
        State read;
        FakeInputEditor editor;
        editor.SetText(w.form.LastUpdate().Text + "\n");
        platform::RecordingDiagnostics readDiagnostics;
        QVERIFY2(ValidateInput(read, editor, readDiagnostics), editor.StatusText.c_str());
        // The edges at -200, 0 and 200 give two x segments of 0.2 each, and the edges at -100 and
        // 100 give one y segment of 0.2. Box 2 spans from mesh index 1 to 2.
        QCOMPARE(read.Problem.BoxCount, 2);
        QCOMPARE(read.Mesh.SegmentCountX, 2);
        QCOMPARE(read.Mesh.SegmentLengthX[1], 0.2f);
        QCOMPARE(read.Mesh.SegmentLengthX[2], 0.2f);
        QCOMPARE(read.Mesh.SegmentCountY, 1);
        QCOMPARE(read.Mesh.SegmentLengthY[1], 0.2f);
        QCOMPARE((std::array{read.Problem.Boxes[2].I1, read.Problem.Boxes[2].I2}), (std::array{1, 2}));
    }

    // Two right clicks switch from the box tool to the select tool and back again.
    void RightButtonTogglesAndWaitsForTheReleaseDuringARubberBand() {
        Window w;
        QVERIFY(w.form.RectBtn->isChecked());
        QTest::mouseClick(w.Canvas(), Qt::RightButton, {}, w.At(0, 0));
        QVERIFY(w.form.SelBtn->isChecked());
        QTest::mouseClick(w.Canvas(), Qt::RightButton, {}, w.At(0, 0));
        QVERIFY(w.form.RectBtn->isChecked());

        // While the left button is still drawing a rubber band, a right press does not change the
        // tool; the change waits for the right release. After that the left release draws no box.
        QTest::mousePress(w.Canvas(), Qt::LeftButton, {}, w.At(0, 0));
        QTest::mouseMove(w.Canvas(), w.At(100, 100));
        QTest::mousePress(w.Canvas(), Qt::RightButton, {}, w.At(100, 100));
        QVERIFY(w.form.RectBtn->isChecked());
        QTest::mouseRelease(w.Canvas(), Qt::RightButton, {}, w.At(100, 100));
        QVERIFY(w.form.SelBtn->isChecked());
        QTest::mouseRelease(w.Canvas(), Qt::LeftButton, {}, w.At(100, 100));
        QVERIFY(w.Boxes().empty());
    }

    // The multi-select tool draws a selection rectangle even from inside a box, and moves nothing;
    // it is not offered while Lock is down.
    void MultiSelectSelectsByRectangleFromAnywhere() {
        // Three boxes: -200..0 and 0..200, both from y -100 to 100, and 300..400 from y -50 to 50.
        Window w;
        w.Drag(w.At(-200, -100), w.At(0, 100));
        w.Drag(w.At(0, -100), w.At(200, 100));
        w.Drag(w.At(300, -50), w.At(400, 50));
        w.form.Selectfew->click();
        QVERIFY(w.form.Selectfew->isChecked());
        // The band covers x 150..450 and y -60..90. Only the third box lies fully inside it; the
        // second box, where the drag starts, is neither selected nor moved.
        w.Drag(w.At(150, 90), w.At(450, -60));  // from inside the second box: only the third lies within
        QCOMPARE(w.model.Document().Selection().size(), std::size_t{1});
        QCOMPARE(w.model.Document().Selection().front(), static_cast<TcdObject*>(w.Boxes()[2]));
        QCOMPARE(Window::Corners(*w.Boxes()[1]), (std::array<std::int32_t, 4>{0, -100, 200, 100}));
        // A band without Shift replaces the selection with the two boxes it encloses.
        w.Drag(w.At(-250, -150), w.At(250, 150));
        QCOMPARE(w.model.Document().Selection().size(), std::size_t{2});
        w.Drag(w.At(250, -150), w.At(450, 150), Qt::ShiftModifier);  // Shift adds
        QCOMPARE(w.model.Document().Selection().size(), std::size_t{3});
        QVERIFY(w.form.Selectfew->isChecked());
        // Pressing Lock disables the multi-select button and falls back to the plain select tool.
        w.form.Lock->click();
        QVERIFY(!w.form.Selectfew->isEnabled());
        QVERIFY(w.form.SelBtn->isChecked());
    }

    void PasteCopiesTheSelectionToTheCursor() {
        Window w;
        // The first box runs from 0 to 100 in x and y. The second runs from 100 to 200 in x and
        // from 30 to 100 in y.
        w.draw.Box({0, 100, 0, 100, 0, 100}, "Brick");
        w.draw.Box({100, 200, 30, 100, 0, 100}, "Wood");
        w.form.ActivateTool(ToolKind::Select);
        w.Click(w.At(0, 50));
        // The clicks land on the first box's left edge and the second box's right edge; Shift adds
        // the second to the selection.
        w.Click(w.At(200, 50), Qt::ShiftModifier);
        QCOMPARE(w.model.Document().Selection().size(), std::size_t{2});
        QTest::mouseMove(w.Canvas(), w.At(-300, -200));
        QTest::keyClick(w.Canvas(), Qt::Key_V, Qt::ControlModifier);
        const auto boxes = w.Boxes();
        QCOMPARE(boxes.size(), std::size_t{4});
        // The selection's lower-left corner (0,0) goes to the cursor at (-300,-200) and the
        // offsets are kept. The second box's (100,30) therefore becomes (-200,-170).
        QCOMPARE(Window::Corners(*boxes[2]), (std::array<std::int32_t, 4>{-300, -200, -200, -100}));
        QCOMPARE(Window::Corners(*boxes[3]), (std::array<std::int32_t, 4>{-200, -170, -100, -100}));
        // The pasted copies become the selection. Update on changes is still on, so the export is
        // up to date at once.
        QCOMPARE(w.model.Document().Selection(), (std::vector<TcdObject*>{boxes[2], boxes[3]}));
        QCOMPARE(w.form.export1->text(), QStringLiteral("<Update OK>"));
    }

    void LengthPanelAsksBeforeItSetsTheWidthOfThreeBoxes() {
        Window w;
        // Three Brick boxes, each 100 wide, at x -300, -100 and 100.
        for (int i = 0; i < 3; ++i) w.draw.Box({i * 200 - 300, i * 200 - 200, 0, 100, 0, 100}, "Brick");
        w.form.SpeedButton5->click();
        QCOMPARE(w.model.Document().Selection().size(), std::size_t{3});
        w.form._dx->setFocus();
        w.form._dx->setText(QStringLiteral("0.5"));
        QTest::keyClick(w.form._dx, Qt::Key_Return);
        // Return in the width field asks the question shown below before it acts. After that, each
        // width is 0.5 × 1000 = 500 units.
        QVERIFY(!w.diagnostics.Boxes.empty());
        QCOMPARE(w.diagnostics.Boxes.back().Text, std::string("Apply same width to all 3 marked objects?"));
        for (TPipeObj* box : w.Boxes()) QCOMPARE(box->EndX - box->X, 500);
    }

    // The "^" button at the end of the status panel hides and shows the length-input panel, and
    // the Settings item's tick follows it; the item works the other way round.
    void CaretButtonTogglesTheLengthPanelWithTheSettingsItem() {
        Window w;
        QVERIFY(w.form.Lpanel->isVisible());
        // The caret is looked up by its name inside Panel1, the status panel.
        auto* caret = w.form.Panel1->findChild<QToolButton*>(QStringLiteral("SpeedButton1"));
        QVERIFY(caret && caret->isVisible());
        QCOMPARE(caret->text(), QStringLiteral("^"));
        auto* item = w.form.findChild<QAction*>(QStringLiteral("Showlengthinputpanel1"));
        QVERIFY(item && item->isChecked());
        QTest::mouseClick(caret, Qt::LeftButton);
        QVERIFY(!w.form.Lpanel->isVisible());
        QVERIFY(!item->isChecked());
        QVERIFY(!w.model.Settings().ShowLengthInputPanel);
        QTest::mouseClick(caret, Qt::LeftButton);
        QVERIFY(w.form.Lpanel->isVisible());
        QVERIFY(item->isChecked());
        // The Settings item also hides the panel, and the caret brings it back, so both controls
        // change the same state.
        item->trigger();
        QVERIFY(!w.form.Lpanel->isVisible());
        QTest::mouseClick(caret, Qt::LeftButton);
        QVERIFY(w.form.Lpanel->isVisible());
    }

    // "Use sticky objects" holds a pressed box for 300 ms: a slip of the mouse right after the
    // press moves nothing and still selects; a drag after the delay moves.
    void StickyObjectsHoldAPressedBoxForAMoment() {
        Window w;
        TPipeObj& box = w.draw.Box({0, 200, 0, 100, 0, 100}, "Brick");
        w.form.ActivateTool(ToolKind::Select);
        auto* sticky = w.form.findChild<QAction*>(QStringLiteral("Markwithshortdelay1"));
        QVERIFY(sticky && !sticky->isChecked());
        // The scripted Yes answers the information box that turning the setting on shows.
        w.diagnostics.ScriptedAnswers = {platform::ButtonYes};
        sticky->trigger();
        QVERIFY(sticky->isChecked());
        QVERIFY(w.model.Settings().StickyObjects);
        QVERIFY(w.diagnostics.Boxes.back().Text.starts_with("To avoid unintentional movement of graphic objects"));

        // By the box's left edge, 50 then 100 units to the right.
        const auto drag = [&](int heldMs) {
            // The left edge is read again on each call, so each drag starts on the box as it
            // stands at that moment.
            const std::int32_t edge = box.X;
            QTest::mousePress(w.Canvas(), Qt::LeftButton, {}, w.At(edge, 50));
            QTest::mouseMove(w.Canvas(), w.At(edge + 50, 50), heldMs);
            QTest::mouseRelease(w.Canvas(), Qt::LeftButton, {}, w.At(edge + 100, 50), 10);
        };
        // The move comes 100 ms after the press, which is within the 300 ms hold. The box stays at
        // 0..200 but is still selected, and its material shows.
        drag(100);
        QCOMPARE(Window::Corners(box), (std::array<std::int32_t, 4>{0, 0, 200, 100}));
        QCOMPARE(w.model.Document().Selection(), (std::vector<TcdObject*>{&box}));
        QCOMPARE(w.form.MatLab->text(), QStringLiteral("Brick"));
        // After a 400 ms hold the drag counts. The box moves by the full 100 units to the release
        // point, not just the 50 of the move.
        drag(400);
        QCOMPARE(Window::Corners(box), (std::array<std::int32_t, 4>{100, 0, 300, 100}));

        // No unticks it, and the box follows the mouse at once.
        w.diagnostics.ScriptedAnswers = {platform::ButtonNo};
        sticky->trigger();
        QVERIFY(!sticky->isChecked());
        QVERIFY(!w.model.Settings().StickyObjects);
        // The box is unselected first, so the next press at x=100, now its left edge, picks it
        // again. With the hold off, a move 1 ms later already shifts it by 50.
        w.form.Unselect1Click();
        QTest::mousePress(w.Canvas(), Qt::LeftButton, {}, w.At(100, 50));
        QTest::mouseMove(w.Canvas(), w.At(150, 50), 1);
        QTest::mouseRelease(w.Canvas(), Qt::LeftButton, {}, w.At(150, 50), 1);
        QCOMPARE(Window::Corners(box), (std::array<std::int32_t, 4>{150, 0, 350, 100}));
    }

    void PictureIsAskedForFirstAndPlacedAtItsPixelSize() {
        Window w;
        // An empty path stands for a cancelled dialog. It returns false, and the select tool stays
        // on.
        QVERIFY(!w.form.ImportPicture(QString()));  // a cancelled dialog
        QVERIFY(w.form.SelBtn->isChecked());
        QTemporaryDir folder;
        const QString metafile = folder.filePath(QStringLiteral("plan.wmf"));
        // The .wmf path is refused with exactly one message box, even though no such file exists.
        QVERIFY(!w.form.ImportPicture(metafile));
        QCOMPARE(w.diagnostics.Boxes.size(), std::size_t{1});

        const QString file = folder.filePath(QStringLiteral("plan.png"));
        // A 40 by 30 picture placed at the next click, (100,100), takes 40 by 30 drawing units on
        // layer 0. The check at (120,115) finds the picture's red there, with the alpha byte
        // masked off.
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(file));
        QVERIFY(w.form.ImportPicture(file));
        w.Click(w.At(100, 100));
        const auto& pictures = w.model.Document().Content().Layers[0].Objects;
        QCOMPARE(pictures.size(), std::size_t{1});
        QCOMPARE(Window::Corners(static_cast<TLineObj&>(*pictures[0])), (std::array<std::int32_t, 4>{100, 100, 140, 130}));
        QVERIFY(w.form.SelBtn->isChecked());
        const QImage shown = w.form.cdDrawbox1->Image();
        const QPoint inside = w.At(120, 115);
        QCOMPARE(shown.pixel(inside) & 0xFFFFFF, QColor(Qt::red).rgb() & 0xFFFFFF);
    }
};

QTEST_MAIN(PreprocEditingTest)
#include "PreprocEditingTest.moc"
