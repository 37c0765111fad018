// The pre-processor's File, Layers and Settings menus as a person uses them in the started
// program: drawings exported and imported (alone and added, out of date until updated), MORVA
// drawings, refused files, New, the clipboard image, hidden layers, and the first placement of
// the windows around the pre-processor.

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QGroupBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QFileInfo>
#include <QtTest>

#include "../../shell/gui/ShellTestSupport.h"
#include "../DrawingBuilder.h"
#include "post/gui/ProjectWindowLink.h"
#include "preproc/drawing/DrawingRenderer.h"
#include "preproc/project/PreprocFileCommands.h"
#include "preproc/gui/PreprocWindows.h"
#include "preproc/materials/gui/MaterialPickListWindow.h"
#include "preproc/drawing/gui/ObjectPropertiesWindow.h"
#include "preproc/gui/PreprocessorWindow.h"
#include "preproc/materials/MaterialFile.h"
#include "preproc/materials/MaterialList.h"
#include "shell/messages/gui/MessageWindow.h"
#include "shell/messages/gui/ProjectNotesWindow.h"
#include "preproc/drawing/gui/DrawingArea.h"
#include "shell/problemfiles/gui/MainFileCommands.h"

using namespace fento;
using namespace fento::gui;
using fento::gui::test::AnswerFileDialogs;
using fento::test::DrawingBuilder;

namespace {

// The exact question text that New shows when the drawing has objects and the project counts as
// saved.
const std::string ClearQuestion = "Are you sure you want to clear the pre-processor?";
// The warning that an import into the (x,z) plane shows before it reads a Q6P file.
const std::string PlaneWarning = "Note that the current plane is (x,z). The Q6P file will be loaded in this plane.";

// The started program with the pre-processor; its file dialogs answer with the paths put in.
struct PreprocProgram {
    // chosen is a queue of paths that the file dialogs take from in order. dialogs counts every
    // file dialog that opens, so a test can prove that none appeared.
    PreprocModel model;
    fento::gui::test::Program program;
    std::deque<std::string> chosen;
    int dialogs = 0;

    // withAutoMesh: a window stands in for the automatic-mesh window at its place in the order.
    explicit PreprocProgram(const QString& folder, bool withAutoMesh = false)
        : program(folder, [this, withAutoMesh](WindowRegistry& registry, State& state, QtDiagnostics& diagnostics) {
              if (withAutoMesh)
                  registry.Register(4, QStringLiteral("CENForm"), [](QWidget* main) { return new QWidget(main, Qt::Window); });
              RegisterPreprocWindows(registry, model, state, diagnostics);
          }) {
        LinkProjectFiles(*program.main, model);
        // From here on, every file dialog of the main window answers from chosen instead of
        // waiting for a person.
        AnswerFileDialogs(*program.main, chosen, &dialogs);
    }
    PreprocessorWindow& Form() { return *program.registry.Get<PreprocessorWindow>(QStringLiteral("PreprocForm")); }
    State& GetState() { return program.state; }
    QAction* Item(const char* name) { return Form().findChild<QAction*>(QString::fromLatin1(name)); }
    // The path is queued only when it is given. Without one, nothing is queued for the dialog,
    // which is how a cancelled question is shown to open none.
    void Press(const char* name, const std::string& file = {}) {
        if (!file.empty()) chosen.push_back(file);
        Item(name)->trigger();
    }
    // ForEachObject walks every layer. The dynamic_cast keeps only TPipeObj, and the size checks
    // of 2 after DrawWall show that the BC box is not counted.
    std::vector<TPipeObj*> Boxes() {
        std::vector<TPipeObj*> boxes;
        model.Document().Content().ForEachObject([&](TcdObject& object) {
            if (auto* box = dynamic_cast<TPipeObj*>(&object)) boxes.push_back(box);
        });
        return boxes;
    }
    // Two boxes and a boundary-condition box; the project counts as saved.
    void DrawWall() {
        DrawingBuilder builder(model);
        builder.Material("Brick", "0.8", "1.5", 0x2040C0);
        builder.Box({0, 2000, 0, 1000, 0, 3000}, "Brick");
        builder.Box({2000, 2400, 0, 1000, 200, 800}, "Brick");
        builder.BC({-100, 0, 0, 1000, 0, 3000}, 1);
        // The flags make the later questions see a saved project that has objects, and
        // DrawingChanged lets the form pick up the new drawing.
        GetState().Flags.DrawingHasObjects = 1;
        GetState().Flags.ProjectSaved = 1;
        Form().DrawingChanged();
    }
    // Only boxes from index from onward are searched, so a question asked before the step under
    // test does not count.
    bool AskedSince(std::size_t from, const std::string& text) const {
        for (std::size_t i = from; i < program.boxes.size(); ++i)
            if (program.boxes[i].Text == text) return true;
        return false;
    }
};

// Separators are skipped, so the lists compare item texts only.
QStringList MenuTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) texts << action->text();
    return texts;
}

}  // namespace

class PreprocFileMenuTest : public QObject {
    Q_OBJECT
private slots:
    void MenusHoldTheItemsOfTheWindow() {
        QTemporaryDir folder;
        PreprocProgram p(folder.path());
        QMenuBar* bar = p.Form().menuBar();
        QStringList menus;
        for (QAction* action : bar->actions()) menus << action->text();
        // Only the first six menus are compared; the bar may hold more after them.
        QCOMPARE(menus.mid(0, 6), (QStringList{"&File", "&Edit", "Layers", "&Materials", "&Settings", "Mesh"}));
        QCOMPARE(MenuTexts(p.Form().findChild<QMenu*>(QStringLiteral("File1"))),
                 (QStringList{"&New", "&Import geometry from Q7P", "Import geometry from Q7P and add", "Export Q7P",
                              "&Import geometry from Q6P (MORVA)", "Import geometry from Q6P (MORVA) and add",
                              "Cut image to clipboard", "P&rint setup...", "&Print to current printer", "E&xit"}));
        // The Edit menu's first items with the keys that reach them on the drawing.
        QCOMPARE(MenuTexts(bar->actions()[1]->menu()).mid(0, 4),
                 (QStringList{"&Undo/Redo\tCtrl+Z", "Delete   (Del)", "&Copy\tCtrl+C", "&Paste\tCtrl+V"}));
        QCOMPARE(MenuTexts(p.Form().Layers1),
                 (QStringList{"Images", "Materials", "Reference points", "BC:s", "Expansion points",
                              "Post-processor cut-out box", "Temp lines", "Temp lines circles"}));
        // Snap to grid and the material panel start ticked.
        QVERIFY(p.Item("Snaptogrid1")->isChecked());
        QVERIFY(p.Item("Showmaterialpanel1")->isChecked());
        QVERIFY(p.Form().findChild<QWidget*>(QStringLiteral("SpeedButton7")));
    }

    void ExportedDrawingIsImportedAloneAndAdded() {
        QTemporaryDir folder;
        PreprocProgram p(folder.path());
        p.DrawWall();
        // The current file name is set beforehand, so the check after the export shows it was not
        // taken over.
        p.GetState().Files.CurrentFileName = "Own.Q7P";
        const std::string path = folder.filePath(QStringLiteral("Wall.Q7P")).toStdString();
        p.Press("SaveAs1", path);
        QVERIFY(QFile::exists(QString::fromStdString(path)));
        QCOMPARE(p.GetState().Files.CurrentFileName, std::string("Own.Q7P"));  // an export, not a save as

        // Import: the question, then the drawing of the file replaces the present one.
        p.Boxes().front()->X = 500;
        // The number of boxes asked so far, so that only the import's own question is looked for.
        std::size_t asked = p.program.boxes.size();
        p.Press("Open1", path);
        QVERIFY(p.AskedSince(asked, ImportQuestionText()));
        QCOMPARE(p.Boxes().size(), std::size_t{2});
        QCOMPARE(p.GetState().Flags.ProjectSaved, std::uint8_t{1});
        QCOMPARE(p.GetState().Flags.DialogOpen, std::uint8_t{0});
        // The leftmost box edge, measured from the reference mark, starts at 1 << 30 and is
        // lowered box by box. 0 means that the file's wall, whose left edge is 0, replaced the box
        // moved to X=500.
        std::int32_t left = 1 << 30;
        for (TPipeObj* box : p.Boxes()) left = std::min(left, std::min(box->X, box->EndX) - p.model.Settings().RefMarkX);
        QCOMPARE(left, 0);

        // Import and add: the material boxes of the file come in selected, as one undo step.
        p.Press("Importandadd1", path);
        // Adding doubles the wall to four boxes, and only the two from the file are selected. The
        // project becomes unsaved, and one Undo removes both added boxes.
        QCOMPARE(p.Boxes().size(), std::size_t{4});
        QCOMPARE(p.model.Document().Selection().size(), std::size_t{2});
        QCOMPARE(p.GetState().Flags.ProjectSaved, std::uint8_t{0});
        QVERIFY(p.Form().Undo2->isEnabled());
        p.Form().Undo2Click();
        QCOMPARE(p.Boxes().size(), std::size_t{2});

        // Cancelling the question shows no dialog and changes nothing.
        p.program.answers.push_back(platform::ButtonCancel);
        const int dialogs = p.dialogs;
        p.Press("Importandadd1");
        QCOMPARE(p.dialogs, dialogs);
        QCOMPARE(p.Boxes().size(), std::size_t{2});
        QCOMPARE(p.GetState().Flags.DialogOpen, std::uint8_t{0});
    }

    // An imported drawing, alone or added, is not yet in the problem tables: the model is out
    // of date after the import even when it was up to date before, so that a run warns.
    void AnImportedDrawingIsOutOfDateUntilUpdated() {
        QTemporaryDir folder;
        PreprocProgram p(folder.path());
        p.DrawWall();
        const std::string path = folder.filePath(QStringLiteral("Wall.Q7P")).toStdString();
        p.Press("SaveAs1", path);
        for (const char* item : {"Open1", "Importandadd1"}) {
            // An update first makes the model up to date, so each import is seen to make it out of
            // date again.
            p.Form().export1->trigger();
            QCOMPARE(p.Form().export1->text(), QStringLiteral("<Update OK>"));
            p.Press(item, path);
            QVERIFY2(!p.model.GeometryUpToDate(), item);
            QCOMPARE(p.GetState().Flags.GeometryUpToDate, std::uint8_t{0});
            QCOMPARE(p.Form().export1->text(), QStringLiteral("<CLICK TO UPDATE>"));
        }
    }

    // A project drawn in mm with its material file beside it, opened while the drawing is in
    // metres with another material file: the unit button and the length fields are in mm, and
    // the message window holds this file's report alone, in the order of reading.
    void AProjectOpensInItsUnitAndReportsItsReading() {
        QTemporaryDir folder;
        PreprocProgram p(folder.path());
        p.DrawWall();
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("wall")));
        const QString projectFolder = folder.filePath(QStringLiteral("wall"));
        MaterialList materials;
        // The project's own material file, saved next to it, holds Brick and the reserved entries.
        materials.Add(MakeMaterialRecord("Brick", "0.8", "0.8", "1.5", 0x2040C0));
        AddReservedEntries(materials);
        platform::RecordingDiagnostics quiet;
        const std::string materialFile = QDir(projectFolder).filePath(QStringLiteral("WALL.MTL")).toStdString();
        QVERIFY(SaveMaterialFile(materialFile, materials, quiet));
        p.GetState().Files.MaterialFileName = "WALL.MTL";
        // The drawing is saved in mm, and then the form is switched back to metres with another
        // material file, so the open must restore both.
        p.Form().ChooseUnit(LengthUnit::Millimetre);
        const std::string path = QDir(projectFolder).filePath(QStringLiteral("Wall.Q7P")).toStdString();
        p.Press("SaveAs1", path);

        p.Form().ChooseUnit(LengthUnit::Metre);
        p.GetState().Files.MaterialFileName = "DEFAULT.MTL";
        auto* messages = p.program.registry.Get<MessageWindow>(QStringLiteral("Debug"));
        // An earlier line is added, so that a report starting with "FILE INFO" shows the window
        // was cleared for this file.
        messages->AddLine("An earlier line");
        p.Press("Open1", path);
        QCOMPARE(p.Form().unitbtn->text(), QStringLiteral("[mm]"));
        p.model.Document().Select(*p.Boxes().front());
        p.Form().DrawingChanged();
        // After the open, the first box is selected and the form is told, so the width field shows
        // its 2000 units in mm.
        QCOMPARE(p.Form()._dx->text(), QStringLiteral("2000"));

        const QStringList lines = messages->Text().split(QLatin1Char('\n'));
        QCOMPARE(lines.front(), QStringLiteral("FILE INFO"));
        // Gives the index of the first line with the given start, or -1 when none has it.
        const auto at = [&lines](const QString& start) {
            for (qsizetype n = 0; n < lines.size(); ++n)
                if (lines[n].startsWith(start)) return n;
            return qsizetype{-1};
        };
        QCOMPARE(lines[at(QStringLiteral("Loading material file:"))],
                 QStringLiteral("Loading material file:") + QString::fromStdString(materialFile));
        QVERIFY(at(QStringLiteral("Material file=")) < at(QStringLiteral("Loading material file:")));
        QVERIFY(at(QStringLiteral("Material file loaded: ")) < at(QStringLiteral("Done reading file.")));
        QCOMPARE(lines.back(), QStringLiteral("Done reading file."));
    }

    void MorvaDrawingGoesIntoThePlaneShown() {
        QTemporaryDir folder;
        PreprocProgram p(folder.path());
        p.DrawWall();
        const std::string path = folder.filePath(QStringLiteral("plate.q6p")).toStdString();
        // Written again as a .Q7P, which keeps the settings block; the next lines compare the two
        // file sizes.
        p.Press("SaveAs1", path);  // lower-case extension: still the reduced MORVA form
        const std::string project = folder.filePath(QStringLiteral("plate.Q7P")).toStdString();
        p.Press("SaveAs1", project);
        const qint64 morvaSize = QFileInfo(QString::fromStdString(path)).size();
        QVERIFY(morvaSize > 0);
        QVERIFY(morvaSize < QFileInfo(QString::fromStdString(project)).size());  // no settings block

        // Switches the drawing to the (x,z) plane, which the Q6P import then warns about.
        p.Form().RectBtnxzClick();  // (x,z)
        const std::int32_t y1 = p.Boxes().front()->Y1, y2 = p.Boxes().front()->Y2;
        // Yes answers the import question, and Cancel answers the plane warning. The drawn wall
        // stays as it was, with DialogOpen back to 0.
        p.program.answers = {platform::ButtonYes, platform::ButtonCancel};
        p.Press("ImportQ6P1", path);
        QVERIFY(p.AskedSince(0, PlaneWarning));
        QCOMPARE(p.Boxes().size(), std::size_t{2});
        QCOMPARE(p.Boxes().front()->Y1, y1);  // unchanged: still the drawn wall
        QCOMPARE(p.Boxes().front()->Y2, y2);
        QCOMPARE(p.GetState().Flags.DialogOpen, std::uint8_t{0});

        // The second import gets no Cancel and replaces the wall. Both boxes take y from 0 to 50.
        p.Press("ImportQ6P1", path);
        QCOMPARE(p.Boxes().size(), std::size_t{2});
        for (TPipeObj* box : p.Boxes()) {
            QCOMPARE(box->Y1, 0);  // the hidden axis of a MORVA drawing: 0..50
            QCOMPARE(box->Y2, 50);
        }
        QCOMPARE(p.GetState().Flags.ProjectSaved, std::uint8_t{0});
    }

    void RefusedFilesChangeNothing() {
        QTemporaryDir folder;
        PreprocProgram p(folder.path());
        p.DrawWall();
        const QString text = folder.filePath(QStringLiteral("notes.Q7P"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("This is a text file, not a drawing.\r\n");
        file.close();
        const QString empty = folder.filePath(QStringLiteral("empty.Q6P"));
        // An empty Q6P file, made only by opening it for writing.
        QFile(empty).open(QIODevice::WriteOnly);
        struct Case {
            const char* Item;
            QString File;
        };
        const Case cases[] = {{"Open1", text},          {"Importandadd1", text},
                              {"ImportQ6P1", empty},    {"ImportQ6Pandadd1", empty},
                              {"Open1", folder.filePath(QStringLiteral("missing.Q7P"))}};
        for (const Case& c : cases) {
            const std::size_t asked = p.program.boxes.size();
            const int dialogs = p.dialogs;
            // Missing is worked out before the press, from the path itself.
            const bool missing = !QFileInfo::exists(c.File);
            p.Press(c.Item, c.File.toStdString());
            if (missing) {
                // The file that is gone offers "File ... not found"; cancelled, nothing is read.
                QCOMPARE(p.dialogs, dialogs + 2);
                QCOMPARE(p.program.boxes.size(), asked + 1);  // the question alone
            } else {
                // There is at least the question and the refusal, and the last box shown is an
                // error.
                QVERIFY2(p.program.boxes.size() > asked + 1, c.Item);  // the question, then the refusal
                QCOMPARE(p.program.boxes.back().Kind, platform::MessageKind::Error);
            }
            // Across all cases the wall keeps two boxes, the first with Z2 3000, and the project
            // stays saved.
            QCOMPARE(p.Boxes().size(), std::size_t{2});
            QCOMPARE(p.Boxes().front()->Z2, 3000);
            QCOMPARE(p.GetState().Flags.ProjectSaved, std::uint8_t{1});
            QCOMPARE(p.GetState().Flags.DialogOpen, std::uint8_t{0});
        }
    }

    // Notes typed in lines are saved with CR LF line ends, and a project opened and saved
    // again keeps them byte for byte.
    void ProjectNotesKeepTheirLineEnds() {
        QTemporaryDir folder;
        PreprocProgram p(folder.path());
        p.DrawWall();
        auto* notes = p.program.registry.Get<ProjectNotesWindow>(QStringLiteral("NotesForm"));
        QVERIFY(notes);
        QTest::keyClicks(notes->Memo1(), QStringLiteral("line1"));
        QTest::keyClick(notes->Memo1(), Qt::Key_Return);
        QTest::keyClicks(notes->Memo1(), QStringLiteral("line2"));
        const QString text = QStringLiteral("line1\r\nline2");
        // The notes as the file must hold them: the raw UTF-16 bytes of "line1\r\nline2", two
        // bytes per character in the machine's byte order.
        const QByteArray stored(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        const auto fileBytes = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QString first = folder.filePath(QStringLiteral("Notes.Q7P"));
        p.chosen.push_back(first.toStdString());
        // Saving goes through the main window's Save as, not through the pre-processor's export.
        p.program.main->Action(QStringLiteral("SaveAs1"))->trigger();
        QVERIFY(fileBytes(first).contains(stored));

        // The notes are cleared and the project is marked saved, so the open asks no save question
        // and must restore the notes itself.
        notes->SetNotesText(QString());
        p.GetState().Flags.ProjectSaved = 1;
        p.chosen.push_back(first.toStdString());
        p.program.main->Action(QStringLiteral("Open1"))->trigger();
        // The editor shows plain "\n" line ends after reading, while the file keeps CR LF.
        QCOMPARE(notes->Memo1()->toPlainText(), QStringLiteral("line1\nline2"));
        const QString second = folder.filePath(QStringLiteral("Again.Q7P"));
        p.chosen.push_back(second.toStdString());
        p.program.main->Action(QStringLiteral("SaveAs1"))->trigger();
        QVERIFY(fileBytes(second).contains(stored));
    }

    void NewAsksBeforeClearingTheDrawing() {
        QTemporaryDir folder;
        PreprocProgram p(folder.path());
        p.DrawWall();
        // Input text is written, so that clearing it with New can be seen.
        p.program.main->WriteInputText("Wall text\n");

        // The drawing has objects and the project is saved, so the clear question is shown. Cancel
        // keeps both boxes.
        p.program.answers.push_back(platform::ButtonCancel);
        p.Press("New1");
        QCOMPARE(p.program.boxes.back().Text, ClearQuestion);
        QCOMPARE(p.Boxes().size(), std::size_t{2});

        // An unsaved project gets the main window's save question instead.
        p.GetState().Flags.ProjectSaved = 0;
        p.program.answers.push_back(platform::ButtonCancel);
        p.Press("New1");
        QCOMPARE(p.program.boxes.back().Text, std::string("Save current data?"));
        QCOMPARE(p.Boxes().size(), std::size_t{2});

        // Saved again, so Yes to the clear question empties the drawing and the input text, and
        // leaves nothing to undo.
        p.GetState().Flags.ProjectSaved = 1;
        p.program.answers.push_back(platform::ButtonYes);
        p.Press("New1");
        QVERIFY(p.Boxes().empty());
        QVERIFY(p.program.main->Editor1()->toPlainText().isEmpty());
        QVERIFY(!p.Form().Undo2->isEnabled());

        const std::size_t asked = p.program.boxes.size();
        p.Press("New1");  // an empty drawing is cleared without a question
        QCOMPARE(p.program.boxes.size(), asked);
    }

    void ClipboardImageAndHiddenLayersShowWhatIsVisible() {
        QTemporaryDir folder;
        PreprocProgram p(folder.path());
        PreprocessorWindow& form = p.Form();
        form.resize(900, 700);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        p.DrawWall();
        // Fitting the drawing to the window makes the pixel points below fall on the canvas.
        form.Fitinwindow1Click();
        TPipeObj& box = *p.Boxes().front();
        const DrawingViewport& viewport = form.cdDrawbox1->Viewport();
        // One pixel at the first box's centre and one on its lower edge, at y = box.Y.
        const PixelPoint inside = viewport.ToPixels((box.X + box.EndX) / 2.0, (box.Y + box.EndY) / 2.0);
        const PixelPoint edge = viewport.ToPixels((box.X + box.EndX) / 2.0, box.Y);

        p.Press("Cutimagetoclipboard1");
        QImage image = QGuiApplication::clipboard()->image();
        QCOMPARE(image.size(), form.cdDrawbox1->size());
        // The clipboard image has the canvas size, and the box's centre is not white.
        QVERIFY((image.pixel(int(inside.X), int(inside.Y)) & 0xFFFFFF) != 0xFFFFFF);

        p.model.Document().Select(box);
        // The Layers menu builds its items only when it is about to show, so the signal is sent
        // before Layer2 is looked for.
        emit form.Layers1->aboutToShow();  // the menu is filled when it opens
        QAction* materials = form.findChild<QAction*>(QStringLiteral("Layer2"));
        QVERIFY(materials && materials->isChecked());
        materials->trigger();
        // Hiding layer 2, the material boxes, leaves layer 4, the BC boxes, visible. It clears the
        // selection, and the hidden box can no longer be hit on its edge.
        QVERIFY(!form.LayerVisible(2));
        QVERIFY(form.LayerVisible(4));
        QVERIFY(p.model.Document().Selection().empty());
        QCOMPARE(HitTest(p.model, viewport, edge, form.cdDrawbox1->Options()), nullptr);
        p.Press("Cutimagetoclipboard1");
        image = QGuiApplication::clipboard()->image();
        // With the layer hidden, the clipboard image is white at the box centre.
        QCOMPARE(image.pixel(int(inside.X), int(inside.Y)) & 0xFFFFFF, 0xFFFFFFu);

        form.SetLayerVisible(2, true);
        // Showing the layer again makes the box hit on its edge once more.
        QCOMPARE(HitTest(p.model, viewport, edge, form.cdDrawbox1->Options()), &box);
    }

    void SnapToGridAsksBeforeTurningOff() {
        QTemporaryDir folder;
        PreprocProgram p(folder.path());
        QAction* snap = p.Item("Snaptogrid1");
        // Cancel on the question leaves snap ticked; Yes turns it off in both the item and the
        // settings.
        p.program.answers.push_back(platform::ButtonCancel);
        snap->trigger();
        QVERIFY(snap->isChecked());
        QVERIFY(p.model.Settings().SnapToGrid);
        p.program.answers.push_back(platform::ButtonYes);
        snap->trigger();
        QVERIFY(!snap->isChecked());
        QVERIFY(!p.model.Settings().SnapToGrid);

        // Panel4 is the panel that the material-panel item hides.
        QWidget* panel = p.Form().findChild<QWidget*>(QStringLiteral("Panel4"));
        p.Item("Showmaterialpanel1")->trigger();
        QVERIFY(!panel->isVisibleTo(&p.Form()));
        QVERIFY(!p.model.Settings().ShowMaterialPanel);
    }

    void WindowsArePlacedAroundThePreprocessor() {
        QTemporaryDir folder;
        PreprocProgram p(folder.path(), true);
        const WindowRegistry& registry = p.program.registry;
        auto* pickList = registry.Get<MaterialPickListWindow>(QStringLiteral("MatListForm"));
        pickList->ListBox2->show();  // the list of keywords, shown when the material file has them
        pickList->show();
        QVERIFY(QTest::qWaitForWindowExposed(pickList));
        // The screen is 1400 by 1000, with 50 and 20 passed as further arguments.
        PlacePreprocessorWindows(p.Form(), registry, QRect(0, 0, 1400, 1000), 50, 20);
        QCOMPARE(p.Form().pos(), QPoint(2, 44));
        // 55 % and 70 % of the screen, unless the controls need more.
        const QSize least = p.Form().minimumSizeHint();
        // 55 % of 1400 is 770 and 70 % of 1000 is 700. The minimum size hint wins when it is
        // larger.
        QCOMPARE(p.Form().size(), QSize(std::max(770, least.width()), std::max(700, least.height())));
        const int right = 2 + p.Form().width(), below = 44 + p.Form().height();
        QVERIFY(right < 1200);
        auto* inspector = registry.Get<ObjectPropertiesWindow>(QStringLiteral("ObjEditor"));
        QCOMPARE(inspector->pos(), QPoint(2, below));
        QCOMPARE(inspector->height(), inspector->MaterialPanel->minimumHeight() + 2);
        QWidget* messages = registry.Find(QStringLiteral("Debug"));
        QCOMPARE(messages->pos(), QPoint(2, below + inspector->height()));
        // The message window's bottom, plus 1, is 1000 - 35 - 20 = 945.
        QCOMPARE(messages->geometry().bottom() + 1, 1000 - 35 - 20);
        QCOMPARE(registry.Find(QStringLiteral("BCEditor"))->pos(), QPoint(2 + inspector->width(), below));
        // The pick list (shown, with its frame) reaches the screen's right edge, frame included.
        QCOMPARE(pickList->pos(), QPoint(right, 44));
        // 1399 is the last pixel column of a screen 1400 wide.
        QCOMPARE(pickList->frameGeometry().right(), 1399);
        // The first splitter part is half the pick list's width less 5.
        QCOMPARE(pickList->Splitter1->sizes().front(), pickList->width() / 2 - 5);
        QCOMPARE(registry.Find(QStringLiteral("BCform"))->pos(), QPoint(right, 44));
        QCOMPARE(registry.Find(QStringLiteral("solvefm"))->pos(), QPoint(22, 34));
        // The automatic-mesh window sits 20 pixels right of the pre-processor's right edge, at the
        // same top, 44.
        QCOMPARE(registry.Find(QStringLiteral("CENForm"))->pos(), QPoint(right + 20, 44));
    }
};

QTEST_MAIN(PreprocFileMenuTest)
#include "PreprocFileMenuTest.moc"
