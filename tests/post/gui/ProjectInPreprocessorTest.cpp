// A project opened in the program as the pre-processor shows it: the project's own material
// file fills the pick list, so that a click applies the material clicked; the numerical-mesh
// dialog shows the project's choices and its OK keeps them; the cut-out box drawn and deleted
// in the drawing reaches the post-processors' cut-out box dialog.

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <algorithm>

#include "../../preproc/DrawingBuilder.h"
#include "PostTestSupport.h"
#include "core/gui/NumberField.h"
#include "post/view2d/gui/CutPlaneDialog.h"
#include "post/view2d/gui/Post2DWindow.h"
#include "post/view3d/gui/CutOutDialog.h"
#include "post/view3d/gui/LegendPanel.h"
#include "post/view3d/gui/Post3DWindow.h"
#include "preproc/materials/gui/MaterialEditorWindow.h"
#include "preproc/materials/MaterialFile.h"
#include "preproc/materials/MaterialList.h"
#include "preproc/materials/gui/MaterialPickListWindow.h"
#include "preproc/model/gui/NumericalMeshDialog.h"
#include "preproc/gui/PreprocessorWindow.h"
#include "preproc/drawing/gui/DrawingArea.h"
#include "post/view2d/gui/Post2DWindow.h"
#include "post/view2d/gui/SolidLegend2D.h"
#include "post/view2d/gui/ViewArea2D.h"

#include <set>

using namespace fento;
using namespace fento::gui;
using fento::gui::test::CanvasPixel;
using fento::gui::test::PreprocPostProgram;

namespace {

// The program with the pre-processor and the post-processors, started in a folder of the test's,
// whose file dialogs answer with the paths the test puts in.
struct ProjectProgram : PreprocPostProgram {
    QDir folder;

    explicit ProjectProgram(const QTemporaryDir& dir) : PreprocPostProgram(dir.path()), folder(dir.path()) {
        state.Files.StartDir = dir.path().toStdString();
    }
    std::string File(const char* name) const { return folder.filePath(QString::fromLatin1(name)).toStdString(); }
    void WriteMaterialFile(const char* name, const std::vector<std::string>& materials) {
        MaterialList list;
        for (const std::string& material : materials) list.Add(MakeMaterialRecord(material, "1", "1", "1", 0x808080));
        AddReservedEntries(list);
        platform::RecordingDiagnostics quiet;
        QVERIFY(SaveMaterialFile(File(name), list, quiet));
    }
    void UseMaterialFile(const char* name) {
        platform::RecordingDiagnostics quiet;
        QVERIFY(LoadMaterialFile(File(name), false, model.Materials(), state.Files, quiet));
        Preproc().MaterialListChanged();
    }
    PreprocessorWindow& Preproc() { return *registry.Get<PreprocessorWindow>("PreprocForm"); }
    MaterialPickListWindow& PickList() { return *registry.Get<MaterialPickListWindow>("MatListForm"); }
    QStringList PickListLines() {
        QStringList lines;
        for (int i = 0; i < PickList().ListBox1->count(); ++i) lines << PickList().ListBox1->item(i)->text();
        return lines;
    }
    QPoint At(double x, double y) { return CanvasPixel(Preproc(), x, y); }
};

}  // namespace

class ProjectInPreprocessorTest : public QObject {
    Q_OBJECT
private slots:
    void AProjectsMaterialFileAndMeshChoicesAreWhatThePersonMeets() {
        QTemporaryDir folder;
        ProjectProgram p(folder);
        p.WriteMaterialFile("FIRST.MTL", {"Brick", "Pine"});
        p.WriteMaterialFile("SECOND.MTL", {"Oak", "Glass", "Steel"});
        p.UseMaterialFile("FIRST.MTL");
        TPipeObj& box = fento::test::DrawingBuilder(p.model).Box({0, 1000, 0, 1000, 0, 1000}, "Brick");
        p.state.Flags.DrawingHasObjects = 1;
        PreprocSettings& mesh = p.model.Settings();
        mesh.UseMesh = 1, mesh.ExpGroup = 2;
        mesh.CellsInXDir = 126, mesh.CellsInYDir = 126, mesh.CellsInZDir = 126;
        p.state.Files.MaterialFileName = "SECOND.MTL";
        const std::string project = p.File("Case3.q7p");
        p.chosen.push_back(project);
        p.main->Action("SaveAs1")->trigger();
        QVERIFY(QFileInfo::exists(QString::fromStdString(project)));

        // The person worked with the first file and other mesh choices meanwhile.
        p.UseMaterialFile("FIRST.MTL");
        mesh.UseMesh = 0, mesh.ExpGroup = 0;
        auto* dialog = p.registry.Get<NumericalMeshDialog>("PreNumMeshForm");
        QTimer::singleShot(0, dialog, [dialog] { dialog->accept(); });
        dialog->exec();
        QCOMPARE(dialog->UseMesh->checkedId(), 0);

        p.state.Flags.ProjectSaved = 1;  // nothing to ask before the Open
        p.chosen.push_back(project);
        p.main->Action("Open1")->trigger();
        QCOMPARE(QFileInfo(QString::fromStdString(p.state.Files.MaterialFileName)).fileName(), QStringLiteral("SECOND.MTL"));
        const QStringList lines = p.PickListLines();
        QCOMPARE(lines.size(), p.model.Materials().Count());
        for (int i = 0; i < p.model.Materials().Count(); ++i)
            QCOMPARE(lines[i], QString::fromStdString(p.model.Materials()[i].Name.Text()));
        QVERIFY(lines.contains(QStringLiteral("Steel")));
        QVERIFY(!lines.contains(QStringLiteral("Pine")));
        // "Edit" shows the material file in force and its count.
        auto* editor = p.registry.Get<MaterialEditorWindow>("MatEditForm");
        QString caption, count;
        QTimer::singleShot(0, editor, [&] {
            caption = editor->windowTitle();
            count = editor->CountLabel->text();
            editor->reject();
        });
        p.Preproc().Editmaterials1Click();
        QCOMPARE(caption, QStringLiteral("Material list file SECOND.MTL"));
        QCOMPARE(count, QString::number(p.model.Materials().Count()));

        // A click on "Steel" gives the selected box steel.
        TPipeObj* opened = nullptr;
        p.model.Document().Content().ForEachObject([&](TcdObject& object) {
            if (object.Class() == ObjectClass::Pipe) opened = static_cast<TPipeObj*>(&object);
        });
        QVERIFY(opened && opened != &box);
        p.model.Document().Select(*opened);
        QListWidget* list = p.PickList().ListBox1;
        const int steel = static_cast<int>(lines.indexOf(QStringLiteral("Steel")));
        list->scrollToItem(list->item(steel));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(steel)).center());
        QCOMPARE(opened->Name.Text(), std::string("Steel"));

        // "Mesh" shows the project's choices, and OK keeps them and the counts.
        int shownMesh = -1, shownExpansion = -1;
        QTimer::singleShot(0, dialog, [&] {
            shownMesh = dialog->UseMesh->checkedId();
            shownExpansion = dialog->ExpGroup->checkedId();
            dialog->accept();
        });
        p.Preproc().Numericalgrid1Click();
        QCOMPARE(shownMesh, 1);
        QCOMPARE(shownExpansion, 2);
        QCOMPARE(mesh.UseMesh, 1);
        QCOMPARE(mesh.ExpGroup, 2);
        QCOMPARE((std::array{mesh.CellsInXDir, mesh.CellsInYDir, mesh.CellsInZDir}), (std::array{126, 126, 126}));
    }

    // The cut-out box drawn with its tool sets the post-processors' cut-out box, which the
    // cut-out box dialog shows; deleting it turns the cut-out off.
    // The sample wall typed while the pre-processor is open, whose material database holds the
    // wall's materials in colours the boxes are not drawn in: the 2-D material legend shows the
    // colours of the picture, not the database's.
    void TwoDMaterialLegendShowsThePicturesColours() {
        QTemporaryDir dir;
        ProjectProgram program(dir);
        program.Preproc().show();
        QVERIFY(QTest::qWaitForWindowExposed(&program.Preproc()));
        program.main->Editor1()->setPlainText(fento::gui::test::SampleWallText());
        const ProblemTables& problem = program.state.Problem;
        std::set<QRgb> database;
        for (int b = 1; b <= problem.BoxCount; ++b) {
            const Colour colour = 0x102030u + 0x000800u * static_cast<Colour>(b);
            program.model.Materials().Add(MakeMaterialRecord(problem.Boxes[b].MaterialName, "1", "1", "1", colour));
            database.insert(qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF) & 0xFFFFFF);
        }
        auto* view = program.registry.Get<Post2DWindow>("Q7post2dForm");
        view->resize(900, 700);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        if (!view->Button("Solidbtn")->isChecked()) view->Button("Solidbtn")->click();
        std::set<QRgb> pictureColours;
        const QImage picture = view->Area()->Image;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) pictureColours.insert(picture.pixel(x, y) & 0xFFFFFF);
        SolidLegend2D* legend = view->SolidLegend();
        QVERIFY(legend->isVisible());
        const QImage bars = legend->grab().toImage();
        const auto& entries = legend->Layout().Entries;
        QVERIFY(entries.size() >= 3);
        // The cut shows some of the materials: their bars have colours of the picture, and no
        // bar has a colour of the database that the picture does not use.
        int inPicture = 0;
        for (const MaterialLegendEntry2D& entry : entries) {
            const QRgb colour = bars.pixel(12, entry.BarTop + entry.BarHeight / 2) & 0xFFFFFF;
            inPicture += pictureColours.count(colour) > 0;
            QVERIFY2(!database.count(colour), entry.Label.c_str());
        }
        QVERIFY(inPicture >= 2);
    }

    // The same with the 3-D view's material legend, also after the text is edited and read
    // again: every bar has a colour of the picture and none a database colour it does not use.
    void ThreeDMaterialLegendShowsThePicturesColours() {
        QTemporaryDir dir;
        ProjectProgram program(dir);
        program.Preproc().show();
        QVERIFY(QTest::qWaitForWindowExposed(&program.Preproc()));
        QString text = fento::gui::test::SampleWallText();
        program.main->Editor1()->setPlainText(text);
        const ProblemTables& problem = program.state.Problem;
        std::set<QRgb> database;
        for (int b = 1; b <= problem.BoxCount; ++b) {
            const Colour colour = 0x102030u + 0x000800u * static_cast<Colour>(b);
            program.model.Materials().Add(MakeMaterialRecord(problem.Boxes[b].MaterialName, "1", "1", "1", colour));
            database.insert(qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF) & 0xFFFFFF);
        }
        auto* view = program.registry.Get<Post3DWindow>("Postform");
        view->resize(900, 700);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        if (!view->Tool("Solidbtn")->isChecked()) view->Tool("Solidbtn")->click();
        auto* legend = view->findChild<LegendPanel*>(QStringLiteral("SolidScalePanel"));
        const auto legendShowsThePicture = [&](const char* step) {
            std::set<QRgb> pictureColours;
            const QImage picture = view->Image();
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x) pictureColours.insert(picture.pixel(x, y) & 0xFFFFFF);
            QVERIFY2(legend->isVisible(), step);
            const QImage bars = legend->grab().toImage();
            const auto& shown = legend->Layout().Bars;
            QVERIFY2(shown.size() == 5, step);
            for (const LegendBar& bar : shown) {
                const QRgb colour = bars.pixel(bar.Left + bar.Width / 2, bar.Top + bar.Height / 2) & 0xFFFFFF;
                QVERIFY2(pictureColours.count(colour), (std::string(step) + ": " + bar.Label).c_str());
                QVERIFY2(!database.count(colour), (std::string(step) + ": " + bar.Label).c_str());
            }
        };
        legendShowsThePicture("typed");
        text.replace(QStringLiteral("0.035 5e4"), QStringLiteral("0.04 5e4"));
        program.main->Editor1()->setPlainText(text);
        view->Action("Redraw1")->trigger();
        legendShowsThePicture("edited and read again");
    }

    // With the cut-out dialog open, a material box raised in the drawing: the geometry update
    // measures the cut-out box from the new top of the model, and the dialog shows the limits
    // in force.
    void CutOutDialogShowsTheLimitsAfterAGeometryUpdate() {
        QTemporaryDir folder;
        ProjectProgram p(folder);
        fento::test::DrawingBuilder drawing(p.model);
        TPipeObj& brick = drawing.Box({0, 1000, 0, 1000, 0, 1000}, "Brick");
        drawing.Box({0, 1000, 1000, 2000, 0, 1000}, "Brick");
        PreprocessorWindow& preproc = p.Preproc();
        preproc.resize(800, 600);
        preproc.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preproc));
        preproc.TrackBar1->setValue(95);
        preproc.cdDrawbox1->Viewport().SetCentre({500, 1000});
        preproc.cdDrawbox1->Redraw();
        auto* boxForm = p.registry.Get<CutOutDialog>("BoxForm");
        boxForm->show();
        preproc.ActivateTool(ToolKind::CutOut);
        QWidget* canvas = preproc.cdDrawbox1;
        const QPoint from = p.At(brick.X, brick.Y), to = p.At(brick.X + 500, brick.EndY);
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        QTest::mouseMove(canvas, to);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
        const DisplaySettings& display = p.state.Display;
        QCOMPARE(display.CutOutCount, 1);
        const float before = display.CutOutYMin;

        // The other brick raised by 1000 drawing units, then "<Update>": the model's top moves
        // up, and the cut-out box lies further below it.
        TPipeObj* other = nullptr;
        p.model.Document().Content().ForEachObject([&](TcdObject& object) {
            if (object.Class() == ObjectClass::Pipe && &object != &brick) other = static_cast<TPipeObj*>(&object);
        });
        QVERIFY(other);
        other->Y += 1000, other->EndY += 1000;
        preproc.DrawingChanged();
        preproc.export1Click();
        QVERIFY(display.CutOutYMin != before);
        for (int axis = 0; axis < 3; ++axis) {
            const float lower[3] = {display.CutOutXMin, display.CutOutYMin, display.CutOutZMin};
            const float upper[3] = {display.CutOutXMax, display.CutOutYMax, display.CutOutZMax};
            QCOMPARE(boxForm->Lower(axis)->text(), FormatSingleFieldNumber(lower[axis], 6));
            QCOMPARE(boxForm->Upper(axis)->text(), FormatSingleFieldNumber(upper[axis], 6));
        }
    }

    // A box whose material the list does not hold: the geometry update sends the person to the
    // rectangle "marked with black", and the drawing shows it black.
    void ABoxOfAnUnknownMaterialIsPaintedBlack() {
        QTemporaryDir folder;
        ProjectProgram p(folder);
        fento::test::DrawingBuilder drawing(p.model);
        TPipeObj& known = drawing.Box({0, 1000, 0, 1000, 0, 1000}, "Brick");
        TPipeObj& unknown = drawing.Box({1000, 2000, 0, 1000, 0, 1000}, "Brick");
        unknown.Name.SetText("Unobtainium");
        PreprocessorWindow& preproc = p.Preproc();
        preproc.resize(800, 600);
        preproc.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preproc));
        preproc.DrawingChanged();
        preproc.export1Click();
        QVERIFY(std::any_of(p.boxes.begin(), p.boxes.end(), [](const fento::gui::test::AskedBox& box) {
            return box.Text.starts_with("One rectangle (marked with black) has an invalid material name.");
        }));
        // The notice sends the person to the message window, which comes to the front first.
        QWidget* messages = p.registry.Find(QStringLiteral("Debug"));
        QVERIFY(messages->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), messages);
        preproc.TrackBar1->setValue(95);
        preproc.cdDrawbox1->Viewport().SetCentre({(known.X + unknown.EndX) / 2.0, (known.Y + known.EndY) / 2.0});
        preproc.cdDrawbox1->Redraw();
        // The middle of a box (the window centred the drawing when it was shown).
        const auto colourOf = [&](const TPipeObj& box) {
            const QPoint middle = p.At((box.X + box.EndX) / 2.0, (box.Y + box.EndY) / 2.0);
            return preproc.cdDrawbox1->grab().toImage().pixel(middle) & 0xFFFFFF;
        };
        QCOMPARE(colourOf(unknown), 0x000000u);
        QVERIFY(colourOf(known) != 0x000000u);
        // The drawing's error shows on red in the main status bar.
        QCOMPARE(p.main->StatusText(), QStringLiteral(" Error: Did not find material! (Code 1)"));
        QVERIFY(p.main->StatusIsError());
    }

    void TheCutOutBoxReachesThePostProcessors() {
        QTemporaryDir folder;
        ProjectProgram p(folder);
        TPipeObj& brick = fento::test::DrawingBuilder(p.model).Box({0, 1000, 0, 1000, 0, 1000}, "Brick");
        PreprocessorWindow& preproc = p.Preproc();
        preproc.resize(800, 600);
        preproc.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preproc));
        preproc.TrackBar1->setValue(95);
        preproc.cdDrawbox1->Viewport().SetCentre({500, 500});
        preproc.cdDrawbox1->Redraw();
        auto* boxForm = p.registry.Get<CutOutDialog>("BoxForm");
        boxForm->show();

        preproc.ActivateTool(ToolKind::CutOut);
        QWidget* canvas = preproc.cdDrawbox1;
        // From the brick's left edge (the window centred the drawing when it was shown), half
        // its width across and its whole height down.
        const QPoint from = p.At(brick.X, brick.Y), to = p.At(brick.X + 500, brick.EndY);
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        QTest::mouseMove(canvas, to);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
        const DisplaySettings& display = p.state.Display;
        QCOMPARE(display.CutOutCount, 1);
        QCOMPARE(display.CutOutMode, 2);
        QCOMPARE(display.CutOutXMin, 0.0f);
        QCOMPARE(display.CutOutXMax, 500 * p.model.LengthFactor() / 10000);
        QCOMPARE(display.CutOutYMin, 0.0f);
        QCOMPARE(display.CutOutYMax, 1000 * p.model.LengthFactor() / 10000);
        QCOMPARE(boxForm->Upper(0)->Value(), static_cast<double>(display.CutOutXMax));
        QCOMPARE(boxForm->Upper(1)->Value(), static_cast<double>(display.CutOutYMax));

        preproc.ActivateTool(ToolKind::Select);
        preproc.Markall1Click();
        TcdObject* material = p.model.Document().Content().Layers[1].Objects.front().get();
        p.model.Document().Unselect(*material);
        preproc.Delete1Click();
        QCOMPARE(display.CutOutCount, 0);
        QCOMPARE(display.CutOutMode, 1);
    }

    // A brick drawn below the part of the drawing that was centred, then the (x,z) view: the
    // cut-out box drawn there over half the brick reaches through the whole brick along y, so
    // that the 2-D view's (x,z) plane at the box's lowest y cuts the brick. Deleting a cut-out
    // box whose plane misses the brick shows the brick again at once, without an update, with
    // the temperatures there are.
    void ACutOutBoxDrawnAfterAViewSwitchLiesInTheModel() {
        QTemporaryDir folder;
        ProjectProgram p(folder);
        PreprocessorWindow& preproc = p.Preproc();
        preproc.resize(800, 600);
        preproc.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preproc));
        // Drawn after the window was shown and fitted: nothing centres its y.
        TPipeObj& brick = fento::test::DrawingBuilder(p.model).Box({0, 1000, 2000, 3000, 0, 1000}, "Brick");
        preproc.DrawingChanged();
        preproc.export1Click();
        auto* view = p.registry.Get<Post2DWindow>("Q7post2dForm");
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        view->Button("Tempbtn")->click();
        view->CutDialog()->CutItemClick(2);  // the (x,z) plane at the lowest y
        const auto pixelsDrawn = [view] {
            const QRegularExpressionMatch match =
                QRegularExpression(QStringLiteral("(\\d+) pixels drawn")).match(view->windowTitle());
            return match.hasMatch() ? match.captured(1).toInt() : -1;
        };
        QVERIFY2(pixelsDrawn() > 0, qPrintable(view->windowTitle()));

        preproc.RectBtnxzClick();
        preproc.TrackBar1->setValue(95);
        preproc.cdDrawbox1->Viewport().SetCentre({500, 0});
        preproc.cdDrawbox1->Redraw();
        preproc.ActivateTool(ToolKind::CutOut);
        QWidget* canvas = preproc.cdDrawbox1;
        const QPoint from = p.At(brick.X, brick.Y), to = p.At(brick.X + 500, brick.EndY);
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        QTest::mouseMove(canvas, to);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
        const DisplaySettings& display = p.state.Display;
        QCOMPARE(display.CutOutCount, 1);
        QCOMPARE(display.CutOutYMin, 0.0f);
        QCOMPARE(display.CutOutYMax, 1000 * p.model.LengthFactor() / 10000);
        QVERIFY2(pixelsDrawn() > 0, qPrintable(view->windowTitle()));

        // The box moved beside the brick along y: its plane shows nothing.
        auto* cutOut = static_cast<TCutOutObj*>(p.model.Document().Content().Layers[5].Objects.front().get());
        cutOut->Y1 = 5000, cutOut->Y2 = 5100;
        preproc.Editor().RefreshCutOut(false);
        QCOMPARE(pixelsDrawn(), 0);

        p.state.Grid.CellTemp.Fill(12.5);  // the results of a run
        preproc.ActivateTool(ToolKind::Select);
        p.model.Document().ClearSelection();
        p.model.Document().Select(*cutOut);
        preproc.Delete1Click();
        QCOMPARE(display.CutOutCount, 0);
        QVERIFY2(pixelsDrawn() > 0, qPrintable(view->windowTitle()));
        const CellArray<double>& temperatures = p.state.Grid.CellTemp;
        QVERIFY(std::all_of(temperatures.Data(), temperatures.Data() + temperatures.Count(),
                            [](double t) { return t == 12.5; }));
    }
};

QTEST_MAIN(ProjectInPreprocessorTest)
#include "ProjectInPreprocessorTest.moc"
