/*
 * Tests the material windows as the program wires them: pick list, material editor, object
 * inspector and the pre-processor form. The Windows fixture writes a DEFAULT.MTL into a temporary
 * folder, loads it in the editor, connects the form to the other windows and counts every geometry
 * update the form reports. Tests drive widgets with QTest clicks and keys, answer dialogs through
 * scripted diagnostics, and check boxes, captions, labels and the file on disk.
 * Editmaterials1Click blocks while the editor runs, so editor work is queued with
 * QTimer::singleShot(0) to run inside that loop before the call returns.
 */
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <filesystem>
#include <functional>

#include "../../DrawingBuilder.h"
#include "preproc/materials/MaterialFile.h"
#include "preproc/materials/gui/MaterialEditorWindow.h"
#include "preproc/materials/gui/MaterialPickListWindow.h"
#include "preproc/drawing/gui/ObjectPropertiesWindow.h"
#include "preproc/gui/PreprocessorWindow.h"
#include "preproc/drawing/gui/DrawingArea.h"

using namespace fento;
using namespace fento::gui;
using fento::test::DrawingBuilder;
using platform::RecordingDiagnostics;

namespace {

// The pre-processor with its three material windows over a material file in a folder of its
// own, as the program builds them.
struct Windows {
    // Declared first, so it exists before the material file is written into it and is destroyed
    // only after every window.
    QTemporaryDir folder;
    State state;
    RecordingDiagnostics diagnostics;
    PreprocModel model;
    // The windows hold references to state, diagnostics and model, so those members must stay
    // declared above them.
    ObjectPropertiesWindow inspector{state, diagnostics};
    MaterialPickListWindow pickList{model, state, diagnostics};
    MaterialEditorWindow editor{model, state, diagnostics};
    PreprocessorWindow form{model, state, diagnostics};
    // Incremented by the update sink, so tests can count the geometry updates a command triggered.
    int updates = 0;

    // StartDir is set before the file is saved and loaded, so the editor reads the file from the
    // temporary folder. The form is wired only after the editor holds the list.
    explicit Windows(const std::vector<TMaterialRecord>& materials) {
        state.Files.StartDir = folder.path().toStdString();
        MaterialList list;
        for (const TMaterialRecord& record : materials) list.Add(record);
        // As the program saves its files: with the reserved entries.
        AddReservedEntries(list);
        SaveMaterialFile(File("DEFAULT.MTL"), list, diagnostics);
        editor.LoadInitialMaterialFile();
        form.SetMaterialWindows(&editor, &pickList, &inspector, state, diagnostics);
        // Every geometry update the window runs, from whichever command.
        form.SetUpdateSink([this](const GeometryUpdateResult&) { ++updates; });
    }
    // Joins the temporary folder and a file name into a native path string.
    std::string File(const char* name) const { return (std::filesystem::path(folder.path().toStdString()) / name).string(); }
    QStringList Lines() const {
        QStringList lines;
        // Reads the pick list lines in list order, so a line's position equals the material's
        // index.
        for (int i = 0; i < pickList.ListBox1->count(); ++i) lines << pickList.ListBox1->item(i)->text();
        return lines;
    }
    // Scrolls first because visualItemRect of an item out of view lies outside the viewport, and
    // the click would miss it.
    void Click(int line) {
        QListWidget* list = pickList.ListBox1;
        list->scrollToItem(list->item(line));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(line)).center());
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& box : diagnostics.Boxes) texts.push_back(box.Text);
        return texts;
    }
};

// Pine has differing Lx and Ly, to show the two-value line. "Aluminium" and "Cast aluminium" both
// contain "alu", for the search that wraps.
std::vector<TMaterialRecord> Sample() {
    return {MakeMaterialRecord("Aluminium", "160", "160", "2.4", 0xC0C0C0),
            MakeMaterialRecord("Concrete", "2.1", "2.1", "2", 0x808080),
            MakeMaterialRecord("Pine", "0.13", "0.2", "0.8", 0x4080C0),
            MakeMaterialRecord("Cast aluminium", "100", "100", "2.5", 0xA0A0A0)};
}

// Returns -1 for a name not in the list.
int IndexOf(const PreprocModel& model, const char* name) { return model.Materials().IndexOfText(name); }

}  // namespace

class MaterialWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // Checks the title and lines of the pick list and its search. Fourteen entries are the four
    // sample materials and ten reserved entries.
    void PickListShowsTheFileCountDataAndSearches() {
        Windows w(Sample());
        const int count = w.model.Materials().Count();  // the sample and the reserved entries
        QCOMPARE(count, 14);
        QCOMPARE(w.pickList.windowTitle(), QStringLiteral("DEFAULT.MTL  14 items"));
        QCOMPARE(w.Lines().front(), QStringLiteral("Aluminium"));
        // ShowTC appends the values: equal conductivities as one L, differing ones as Lx and Ly.
        QTest::mouseClick(w.pickList.ShowTC, Qt::LeftButton);
        QCOMPARE(w.Lines()[IndexOf(w.model, "Aluminium")], QStringLiteral("Aluminium    L=160 C=2.4"));
        QCOMPARE(w.Lines()[IndexOf(w.model, "Pine")], QStringLiteral("Pine    Lx=0.13, Ly=0.2 C=0.8"));

        // Typing selects the first name containing the text; "->" goes on and wraps round.
        QTest::keyClicks(w.pickList.Edit1, QStringLiteral("alu"));
        QCOMPARE(w.pickList.CurrentMaterial(), IndexOf(w.model, "Aluminium"));
        QTest::mouseClick(w.pickList.SpeedButton1, Qt::LeftButton);
        QCOMPARE(w.pickList.CurrentMaterial(), IndexOf(w.model, "Cast aluminium"));
        QTest::mouseClick(w.pickList.SpeedButton1, Qt::LeftButton);
        QCOMPARE(w.pickList.CurrentMaterial(), IndexOf(w.model, "Aluminium"));
        // A text beginning with a blank finds nothing and leaves the selection.
        w.pickList.Edit1->setText(QStringLiteral(" con"));
        QCOMPARE(w.pickList.CurrentMaterial(), IndexOf(w.model, "Aluminium"));
        QVERIFY(w.diagnostics.Boxes.empty());

        // "Pick list" shows and hides it.
        w.pickList.hide();
        // The menu action toggles the pick list's visibility on each trigger.
        QAction* pickList = w.form.findChild<QAction*>(QStringLiteral("Picklist1"));
        pickList->trigger();
        QVERIFY(w.pickList.isVisible());
        pickList->trigger();
        QVERIFY(!w.pickList.isVisible());
    }

    // Selects two of three Concrete boxes. A click on a pick-list line applies the material to
    // them, clears the saved flag, runs one geometry update and refreshes both the inspector and
    // the form's labels.
    void AClickAppliesToTheSelectedBoxesAndArrowKeysOnlyMove() {
        Windows w(Sample());
        DrawingBuilder draw(w.model);
        TPipeObj& a = draw.Box({0, 1000, 0, 1000, 0, 1000}, "Concrete");
        TPipeObj& b = draw.Box({1000, 2000, 0, 1000, 0, 1000}, "Concrete");
        TPipeObj& other = draw.Box({2000, 3000, 0, 1000, 0, 1000}, "Concrete");
        w.model.Document().Select(a);
        w.model.Document().Select(b);
        w.form.show();
        w.pickList.show();
        QTest::mouseClick(w.form.ObjBtn, Qt::LeftButton);
        QVERIFY(w.inspector.isVisible());
        QCOMPARE(w.inspector.MaterialPanel->title(), QStringLiteral("Materials (2 rectangles marked):"));

        // The arrow keys move the current line and apply nothing.
        w.pickList.ListBox1->setFocus();
        w.pickList.SetCurrentMaterial(0);
        QTest::keyClick(w.pickList.ListBox1, Qt::Key_Down);
        QCOMPARE(w.pickList.CurrentMaterial(), 1);
        QCOMPARE(a.Name.Text(), std::string("Concrete"));

        w.state.Flags.ProjectSaved = 1;
        w.Click(IndexOf(w.model, "Pine"));
        for (TPipeObj* box : {&a, &b}) {
            QCOMPARE(box->Name.Text(), std::string("Pine"));
            QCOMPARE(box->MaterialIndex, IndexOf(w.model, "Pine"));
        }
        QCOMPARE(other.Name.Text(), std::string("Concrete"));
        QCOMPARE(w.state.Flags.ProjectSaved, std::uint8_t(0));
        QCOMPARE(w.updates, 1);
        QCOMPARE(w.inspector.windowTitle(), QStringLiteral("Object inspector  (2 marked)"));
        QCOMPARE(w.inspector.MatLab->text(), QStringLiteral("\"Pine\""));
        QCOMPARE(w.inspector.MyLambX->text(), QStringLiteral("0.13 W/(m·K)"));
        QCOMPARE(w.inspector.MyCap->text(), QStringLiteral("0.8 MJ/(m³·K)"));
        QCOMPARE(w.form.MatLab->text(), QStringLiteral("Pine"));
        QCOMPARE(w.form.MyLambX->text(), QStringLiteral("TC=0.13"));
        // The form shows capacity in MJ with an E6 suffix, so 0.8 reads "C=0.8E6".
        QCOMPARE(w.form.MyCap->text(), QStringLiteral("C=0.8E6"));

        // A name the program does not use is refused by the click.
        w.model.Materials().Add(MakeMaterialRecord("Frame cavity", "1", "1", "1", 0));
        // Refreshes the windows after adding an entry directly to the list.
        w.form.MaterialListChanged();
        w.Click(IndexOf(w.model, "Frame cavity"));
        // The click only flags the entry in the title. The selected boxes keep Pine.
        QCOMPARE(w.pickList.windowTitle(), QStringLiteral("MATERIAL NOT IN USE !"));
        QCOMPARE(a.Name.Text(), std::string("Pine"));
        // Losing the focus on it says so and moves to the first line.
        w.pickList.FocusLost();
        QCOMPARE(w.Messages().back(), std::string("The material name \"Frame cavity\" is currently not used by "
                                                  "FENTO. Please pick another."));
        QCOMPARE(w.pickList.CurrentMaterial(), 0);

        // The inspector drops what the document deleted.
        w.model.Document().DeleteSelected();
        QCOMPARE(w.inspector.windowTitle(), QStringLiteral("Object inspector"));
        QVERIFY(!w.inspector.MaterialPanel->isVisibleTo(&w.inspector));
        QVERIFY(w.inspector.Label1->isVisibleTo(&w.inspector));
    }

    // A click on a box with the select tool makes the box's material the pick list's current
    // entry without applying anything; new boxes take the current entry, however it was chosen.
    void AClickOnABoxMakesItsMaterialCurrentForNewBoxes() {
        // Resizing and waiting for exposure give the drawing area real geometry before model
        // points are mapped to pixels. Fitinwindow1Click brings every box into view.
        Windows w(Sample());
        DrawingBuilder draw(w.model);
        TPipeObj& pine = draw.Box({0, 1000, 0, 1000, 0, 1000}, "Pine");
        TPipeObj& stray = draw.Box({1000, 2000, 0, 1000, 0, 1000}, "Pine");
        stray.Name.SetText("Balsa");  // a material the list does not hold
        stray.MaterialIndex = -1;
        w.form.resize(900, 700);
        w.form.show();
        w.pickList.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        w.form.Fitinwindow1Click();
        // Maps model coordinates to the nearest pixel of the drawing area's viewport.
        const auto at = [&](double x, double y) {
            const PixelPoint p = w.form.cdDrawbox1->Viewport().ToPixels(x, y);
            return QPoint(qRound(p.X), qRound(p.Y));
        };
        w.pickList.SetCurrentMaterial(IndexOf(w.model, "Aluminium"));
        w.form.ActivateTool(ToolKind::Select);
        // Clicking the left edge at mid height selects Pine with the select tool. It makes Pine
        // current, applies nothing and runs no update.
        QTest::mouseClick(w.form.cdDrawbox1, Qt::LeftButton, {}, at(pine.X, pine.Y + 500));  // its left edge
        QCOMPARE(w.pickList.CurrentMaterial(), IndexOf(w.model, "Pine"));
        QCOMPARE(w.form.MatLab->text(), QStringLiteral("Pine"));
        QCOMPARE(w.form.MyLambX->text(), QStringLiteral("TC=0.13"));
        QCOMPARE(w.updates, 0);
        QCOMPARE(stray.Name.Text(), std::string("Balsa"));

        // A box whose material is not in the list leaves the current entry where it is.
        QTest::mouseClick(w.form.cdDrawbox1, Qt::LeftButton, {}, at(stray.EndX, stray.Y + 500));
        QCOMPARE(w.pickList.CurrentMaterial(), IndexOf(w.model, "Pine"));
        QCOMPARE(w.form.MatLab->text(), QStringLiteral("Invalid: Balsa"));

        // Draws a 300 by 300 box with the material-box tool by press, move and release, then
        // returns the last object on layer 1, where the new box lands.
        const auto drawBox = [&](std::int32_t x) {
            w.form.ActivateTool(ToolKind::MaterialBox);
            QTest::mousePress(w.form.cdDrawbox1, Qt::LeftButton, {}, at(x, 0));
            QTest::mouseMove(w.form.cdDrawbox1, at(x + 300, 300));
            QTest::mouseRelease(w.form.cdDrawbox1, Qt::LeftButton, {}, at(x + 300, 300));
            return static_cast<TPipeObj*>(w.model.Document().Content().Layers[1].Objects.back().get());
        };
        QCOMPARE(drawBox(0)->Name.Text(), std::string("Pine"));
        // The search moves the current entry without a click.
        QTest::keyClicks(w.pickList.Edit1, QStringLiteral("conc"));
        QCOMPARE(w.pickList.CurrentMaterial(), IndexOf(w.model, "Concrete"));
        TPipeObj* concrete = drawBox(400);
        QCOMPARE(concrete->Name.Text(), std::string("Concrete"));
        QCOMPARE(concrete->MaterialIndex, IndexOf(w.model, "Concrete"));
    }

    // Selects three boxes, one hidden, and one heat source. Visibility, temperature and power each
    // apply as one change with one geometry update. A temperature change also calls the reset
    // callback, and a run lock disables every editing control.
    void InspectorAppliesTemperaturePowerAndVisibility() {
        Windows w(Sample());
        DrawingBuilder draw(w.model);
        TPipeObj& a = draw.Box({0, 1000, 0, 1000, 0, 1000}, "Concrete", 10);
        TPipeObj& b = draw.Box({1000, 2000, 0, 1000, 0, 1000}, "Concrete", 10);
        TPipeObj& c = draw.Box({2000, 3000, 0, 1000, 0, 1000}, "Pine", 10);
        c.Hidden = 1;
        TPipeObj& source = draw.HeatSource({0, 100, 0, 100, 0, 100}, 5);
        for (TPipeObj* box : {&a, &b, &c, &source}) w.model.Document().Select(*box);
        int resets = 0;
        w.form.SetResetTemperatures([&] { ++resets; });
        w.form.show();
        w.form.ObjBtnClick();
        QCOMPARE(w.inspector.MatLab->text(), QStringLiteral("Different materials"));
        QCOMPARE(w.inspector.NumStr->text(), QStringLiteral("(2 visible)"));
        QCOMPARE(w.inspector.VisBox->checkState(), Qt::PartiallyChecked);
        QVERIFY(w.inspector.HSPanel->isVisibleTo(&w.inspector));
        QCOMPARE(w.inspector.HSPanel->title(), QStringLiteral("Heat source"));

        // From the grayed state a click makes every selected box visible.
        QTest::mouseClick(w.inspector.VisBox, Qt::LeftButton);
        QCOMPARE(c.Hidden, std::uint8_t(0));
        QVERIFY(!w.inspector.NumStr->isVisibleTo(&w.inspector));

        w.diagnostics.ScriptedAnswers = {platform::ButtonYes};
        w.inspector._Ti->setText(QStringLiteral("-5.5"));
        QTest::mouseClick(w.inspector.TempBtn, Qt::LeftButton);
        // The question counts three rectangles: the heat source is not a material rectangle.
        QCOMPARE(w.Messages().back(), std::string("Are you sure you want to initialize the temperature field? This "
                                                  "will apply to the 3 currently selected material rectangles."));
        for (TPipeObj* box : {&a, &b, &c}) QCOMPARE(box->StartTemp, -5.5f);
        QCOMPARE(resets, 1);
        w.inspector._Q->setText(QStringLiteral("12.5"));
        // A single heat source applies without a question, as ConfirmHeatSource asks only from two
        // on.
        QTest::mouseClick(w.inspector.Qbtn, Qt::LeftButton);
        QCOMPARE(source.HeatSource, 12.5f);
        QCOMPARE(w.updates, 3);

        // During a run the controls that change the drawing are disabled, and so is the pick list.
        w.inspector.SetRunLock(true);
        w.pickList.SetRunLock(true);
        for (QWidget* control : std::initializer_list<QWidget*>{w.inspector.VisBox, w.inspector._Ti, w.inspector._Q,
                                                                w.inspector.TempBtn, w.inspector.Qbtn,
                                                                w.pickList.ListBox1, w.pickList.Edit1})
            QVERIFY(!control->isEnabled());
        w.inspector.SetRunLock(false);
        QVERIFY(w.inspector.TempBtn->isEnabled());
    }

    // The inspector is as high as the panels it shows: a heat source alone after a box.
    void TheInspectorFitsThePanelsItShows() {
        Windows w(Sample());
        DrawingBuilder draw(w.model);
        TPipeObj& box = draw.Box({0, 1000, 0, 1000, 0, 1000}, "Concrete", 10);
        TPipeObj& source = draw.HeatSource({0, 100, 0, 100, 0, 100}, 5);
        w.model.Document().Select(box);
        w.form.show();
        w.form.ObjBtnClick();
        QVERIFY(QTest::qWaitForWindowExposed(&w.inspector));
        QCOMPARE(w.inspector.height(), w.inspector.MaterialPanel->height() + 2);
        w.model.Document().ClearSelection();
        w.model.Document().Select(source);
        w.form.UpdateObjectInspector();
        QVERIFY(!w.inspector.MaterialPanel->isVisibleTo(&w.inspector));
        QCOMPARE(w.inspector.height(), w.inspector.HSPanel->height() + 2);
    }

    // Opening the editor, looking at its pages and closing it asks nothing and leaves the
    // material file as it was; a changed field asks.
    void TheEditorAsksToSaveOnlyAfterAChange() {
        Windows w(Sample());
        QFile file(QString::fromStdString(w.File("DEFAULT.MTL")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        w.form.show();
        w.diagnostics.ScriptedAnswers = {platform::ButtonYes};
        // Queued so it runs inside the editor's modal loop that Editmaterials1Click enters.
        QTimer::singleShot(0, [&] {
            w.editor.PageControl->setCurrentIndex(0);
            w.editor.PageControl->setCurrentIndex(1);
            w.editor.PageControl->setCurrentIndex(0);
            w.editor.reject();
        });
        w.form.Editmaterials1Click();
        QVERIFY(!w.editor.isVisible());
        QVERIFY(w.Messages().empty());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        file.close();

        w.diagnostics.ScriptedAnswers = {platform::ButtonNo};
        QTimer::singleShot(0, [&] {
            QTest::keyClicks(w.editor.CapacityEdit, QStringLiteral("5"));
            w.editor.reject();
        });
        w.form.Editmaterials1Click();
        QCOMPARE(w.Messages().size(), std::size_t(1));
        // 39 characters cover exactly "Do you want to save to file DEFAULT.MTL", so the rest of
        // the question is not compared.
        QCOMPARE(w.Messages().back().substr(0, 39), std::string("Do you want to save to file DEFAULT.MTL"));
    }

    // What leaves the list as it was asks nothing at the close, though the person worked in the
    // edit page: an insert dropped at "All fields have to be filled in.", a field typed and
    // typed back, a click on the fill the entry has. A new colour is a change and asks.
    void TheEditorAsksNothingAfterWorkThatChangedNothing() {
        const std::string save = "Do you want to save to file DEFAULT.MTL";
        const struct {
            const char* work;
            std::function<void(MaterialEditorWindow&)> act;
            std::vector<platform::Button> answers;
            std::vector<std::string> messages;  // their beginnings
        } cases[] = {
            {"insert dropped",
             [](MaterialEditorWindow& editor) {
                 // Switching to the list page with the new entry empty raises "All fields have to
                 // be filled in."; Cancel drops the insert.
                 editor.findChild<QAction*>(QStringLiteral("InsertBtn"))->trigger();
                 editor.PageControl->setCurrentIndex(0);
             },
             {platform::ButtonCancel},
             {"All fields have to be filled in."}},
            {"field typed back",
             [](MaterialEditorWindow& editor) {
                 QTest::keyClicks(editor.CapacityEdit, QStringLiteral("5"));
                 QTest::keyClick(editor.CapacityEdit, Qt::Key_Backspace);
             },
             {},
             {}},
            {"same fill",
             [](MaterialEditorWindow& editor) {
                 QTest::mouseClick(editor.findChild<QToolButton*>(QStringLiteral("Brush0")), Qt::LeftButton);
             },
             {},
             {}},
            {"new colour",
             [](MaterialEditorWindow& editor) {
                 QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("RandomizeBtn")), Qt::LeftButton);
             },
             {platform::ButtonNo},
             {save}},
        };
        for (const auto& c : cases) {
            Windows w(Sample());
            QFile file(QString::fromStdString(w.File("DEFAULT.MTL")));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray before = file.readAll();
            file.close();
            w.form.show();
            w.diagnostics.ScriptedAnswers.assign(c.answers.begin(), c.answers.end());
            // Captures c and w by reference; both outlive the modal call that runs it.
            QTimer::singleShot(0, [&] {
                c.act(w.editor);
                w.editor.reject();
            });
            w.form.Editmaterials1Click();
            QVERIFY2(!w.editor.isVisible(), c.work);
            const std::vector<std::string> messages = w.Messages();
            QVERIFY2(messages.size() == c.messages.size(), c.work);
            for (std::size_t i = 0; i < messages.size(); ++i)
                QVERIFY2(messages[i].starts_with(c.messages[i]), c.work);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(file.readAll() == before, c.work);
            file.close();
        }
    }

    // "All" and "Kind" change the selection without a click on the drawing: the open inspector
    // shows the new selection, and what it applies reaches every box of it.
    void AllAndKindShowTheNewSelectionInTheInspector() {
        Windows w(Sample());
        DrawingBuilder draw(w.model);
        std::vector<TPipeObj*> boxes;
        for (int i = 0; i < 9; ++i)
            boxes.push_back(&draw.Box({1000 * i, 1000 * i + 1000, 0, 1000, 0, 1000}, i % 3 ? "Concrete" : "Pine"));
        w.model.Document().Select(*boxes[1]);
        w.form.show();
        QTest::mouseClick(w.form.ObjBtn, Qt::LeftButton);
        QCOMPARE(w.inspector.windowTitle(), QStringLiteral("Object inspector  (1 marked)"));

        QTest::mouseClick(w.form.SpeedButton5, Qt::LeftButton);
        QCOMPARE(w.inspector.windowTitle(), QStringLiteral("Object inspector  (9 marked)"));
        QCOMPARE(w.inspector.MatLab->text(), QStringLiteral("Different materials"));

        w.model.Document().ClearSelection();
        w.model.Document().Select(*boxes[0]);
        QTest::mouseClick(w.form.SelectKind, Qt::LeftButton);
        QCOMPARE(w.inspector.windowTitle(), QStringLiteral("Object inspector  (3 marked)"));
        QCOMPARE(w.inspector.MatLab->text(), QStringLiteral("\"Pine\""));
        w.diagnostics.ScriptedAnswers = {platform::ButtonYes};
        w.inspector._Ti->setText(QStringLiteral("7"));
        QTest::mouseClick(w.inspector.TempBtn, Qt::LeftButton);
        QCOMPARE(w.Messages().back(), std::string("Are you sure you want to initialize the temperature field? This "
                                                  "will apply to the 3 currently selected material rectangles."));
        for (int i = 0; i < 9; ++i) QCOMPARE(boxes[static_cast<std::size_t>(i)]->StartTemp, i % 3 ? 0.0f : 7.0f);
    }

    // Inserts Brick and answers Yes at the close. The file grows by the new record, reloads with
    // its capacity, and the pick list, its title and the boxes follow the new list.
    void InsertingAMaterialAndClosingWithYesSavesTheFileAndTheListShowsIt() {
        Windows w(Sample());
        const auto path = std::filesystem::path(w.File("DEFAULT.MTL"));
        const auto sizeBefore = std::filesystem::file_size(path);
        DrawingBuilder draw(w.model);
        TPipeObj& box = draw.Box({0, 1000, 0, 1000, 0, 1000}, "Pine");
        w.form.show();
        w.diagnostics.ScriptedAnswers = {platform::ButtonYes};
        QTimer::singleShot(0, [&] {
            QVERIFY(w.editor.isVisible());
            QCOMPARE(w.editor.PageControl->currentIndex(), 1);
            w.editor.InsertRecord1Click();
            w.editor.NameEdit->setText(QStringLiteral("Brick"));
            w.editor.LambdaXEdit->setText(QStringLiteral("0.6"));
            w.editor.LambdaYEdit->setText(QStringLiteral("0.6"));
            w.editor.CapacityEdit->setText(QStringLiteral("1.4"));
            w.editor.reject();
        });
        w.form.Editmaterials1Click();
        QVERIFY(!w.editor.isVisible());
        QCOMPARE(w.Messages().back().substr(0, 39), std::string("Do you want to save to file DEFAULT.MTL"));
        // The exact growth pins the size the new record takes in the file.
        QCOMPARE(std::filesystem::file_size(path), sizeBefore + 89);
        MaterialList saved;
        FileNames names;
        QVERIFY(LoadMaterialFile(path, false, saved, names, w.diagnostics).has_value());
        QCOMPARE(saved[saved.IndexOfText("Brick")].Capacity.Text(), std::string("1.4"));
        // No temporary file is left beside it.
        int files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(path.parent_path())) ++files;
        QCOMPARE(files, 1);

        QVERIFY(w.Lines().contains(QStringLiteral("Brick")));
        QCOMPARE(w.pickList.windowTitle(), QStringLiteral("DEFAULT.MTL  15 items"));
        QCOMPARE(w.pickList.CurrentMaterial(), IndexOf(w.model, "Brick"));
        // The boxes are bound to their materials by name again.
        QCOMPARE(box.MaterialIndex, IndexOf(w.model, "Pine"));
    }

    // Renaming Pine to "concrete" is refused because the check ignores case. The editor stays on
    // the edit page, and both entries keep their values.
    void RenamingOntoAnotherNameIsRefusedAndKeepsBoth() {
        Windows w(Sample());
        w.editor.show();
        w.editor.SelectEntry(IndexOf(w.model, "Pine"));
        w.editor.ModifyRecord1Click();
        QCOMPARE(w.editor.EditMode(), MaterialEditMode::Modifying);
        w.editor.NameEdit->setText(QStringLiteral("concrete"));
        QVERIFY(!w.editor.ShowListPage());
        QCOMPARE(w.Messages().back(), std::string("concrete already exists. This will not be replaced."));
        QCOMPARE(w.editor.PageControl->currentIndex(), 1);
        QVERIFY(IndexOf(w.model, "Pine") >= 0);
        QCOMPARE(w.model.Materials()[IndexOf(w.model, "Concrete")].ConductivityX.Text(), std::string("2.1"));

        // A free name renames the entry.
        w.editor.NameEdit->setText(QStringLiteral("Spruce"));
        QVERIFY(w.editor.ShowListPage());
        QCOMPARE(IndexOf(w.model, "Pine"), -1);
        QCOMPARE(w.editor.SelectedEntry(), IndexOf(w.model, "Spruce"));

        // An empty field asks; OK stays on the edit page, Cancel drops the edit.
        w.editor.ModifyRecord1Click();
        w.editor.CapacityEdit->clear();
        // OK to the first "All fields" question keeps the edit page. Cancel to the second drops
        // the change, so capacity stays 0.8.
        w.diagnostics.ScriptedAnswers = {platform::ButtonOk, platform::ButtonCancel};
        QVERIFY(!w.editor.ShowListPage());
        QCOMPARE(w.Messages().back(), std::string("All fields have to be filled in."));
        QVERIFY(w.editor.ShowListPage());
        QCOMPARE(w.model.Materials()[IndexOf(w.model, "Spruce")].Capacity.Text(), std::string("0.8"));

        // "Insert Record" stores a change in progress before the new entry.
        w.editor.ModifyRecord1Click();
        w.editor.CapacityEdit->setText(QStringLiteral("0.9"));
        w.editor.InsertRecord1Click();
        QCOMPARE(w.model.Materials()[IndexOf(w.model, "Spruce")].Capacity.Text(), std::string("0.9"));
        QCOMPARE(w.editor.EditMode(), MaterialEditMode::Inserting);
        QCOMPARE(w.editor.NameEdit->text(), QString());
    }

    // A name that another entry has (any case) is refused once, and the name field then holds
    // the name as it was: the next Escape leaves the editor with the list whole. A renamed entry
    // keeps its name with the other values typed; a new entry is dropped at "All fields...".
    void ATakenNameIsRefusedOnceAndTheEditorCanBeLeft() {
        const std::string taken = "concrete already exists. This will not be replaced.";
        const struct {
            const char* work;
            bool insert;
            const char* nameAfterRefusal;
            std::vector<platform::Button> answers;
            std::vector<std::string> messages;  // their beginnings
        } cases[] = {
            {"rename", false, "Pine", {platform::ButtonOk, platform::ButtonNo},
             {taken, "Do you want to save to file DEFAULT.MTL"}},
            {"insert", true, "", {platform::ButtonOk, platform::ButtonCancel},
             {taken, "All fields have to be filled in."}},
        };
        for (const auto& c : cases) {
            Windows w(Sample());
            const int count = w.model.Materials().Count();
            w.pickList.SetCurrentMaterial(IndexOf(w.model, "Pine"));
            w.form.show();
            w.diagnostics.ScriptedAnswers.assign(c.answers.begin(), c.answers.end());
            QString nameAfterRefusal;
            bool stayedAfterRefusal = false, leftByEscape = false;
            QTimer::singleShot(0, [&] {
                MaterialEditorWindow& editor = w.editor;
                // Taking the current entry from the pick list makes the editor act on Pine.
                if (c.insert) editor.InsertRecord1Click();
                editor.NameEdit->selectAll();
                QTest::keyClicks(editor.NameEdit, QStringLiteral("concrete"));
                for (QLineEdit* value : {editor.LambdaXEdit, editor.LambdaYEdit, editor.CapacityEdit})
                    value->setText(QStringLiteral("0.9"));
                QTest::keyClick(editor.NameEdit, Qt::Key_Escape);
                stayedAfterRefusal = editor.isVisible() && editor.PageControl->currentIndex() == 1;
                nameAfterRefusal = editor.NameEdit->text();
                QTest::keyClick(editor.NameEdit, Qt::Key_Escape);
                leftByEscape = !editor.isVisible();
                // Ends the modal loop if the second Escape did not, so the test cannot hang. The
                // qualification bypasses any done override in MaterialEditorWindow.
                if (editor.isVisible()) editor.QDialog::done(QDialog::Rejected);
            });
            w.form.Editmaterials1Click();
            QVERIFY2(stayedAfterRefusal, c.work);
            QCOMPARE(nameAfterRefusal, QString::fromLatin1(c.nameAfterRefusal));
            QVERIFY2(leftByEscape, c.work);
            const std::vector<std::string> messages = w.Messages();
            QVERIFY2(messages.size() == c.messages.size(), c.work);
            for (std::size_t i = 0; i < messages.size(); ++i) QVERIFY2(messages[i].starts_with(c.messages[i]), c.work);
            QCOMPARE(w.model.Materials().Count(), count);
            QCOMPARE(w.model.Materials()[IndexOf(w.model, "Concrete")].Capacity.Text(), std::string("2"));
            QCOMPARE(w.model.Materials()[IndexOf(w.model, "Pine")].Capacity.Text(),
                     std::string(c.insert ? "0.8" : "0.9"));
        }
    }

    // Each press of C moves from the selected line to the next name beginning with C. An emptied
    // list refuses to close and says why.
    void TheEditorsListJumpsByLetterAndRefusesToCloseEmpty() {
        Windows w(Sample());
        w.editor.show();
        w.editor.ShowListPage();
        w.editor.SelectEntry(0);
        QTest::keyClick(w.editor.ListBox1, Qt::Key_C);
        QCOMPARE(w.editor.SelectedEntry(), IndexOf(w.model, "Cast aluminium"));
        QTest::keyClick(w.editor.ListBox1, Qt::Key_C);
        QCOMPARE(w.editor.SelectedEntry(), IndexOf(w.model, "Concrete"));

        w.editor.New1Click();
        QCOMPARE(w.editor.CountLabel->text(), QStringLiteral("zero"));
        w.editor.reject();
        QVERIFY(w.editor.isVisible());
        QCOMPARE(w.Messages().back(), std::string("There must be at least one defined material!"));
    }

    // The first entry names a keyword index whose text file does not exist yet, so loading reports
    // it and the pick list stays in plain mode.
    void AKeywordDatabaseShowsItsKeywordsAndJumps() {
        Windows w({MakeMaterialRecord("_Catalogue", "", "", "", 0), MakeMaterialRecord("Alu alloy", "120", "120", "2.4", 0),
                   MakeMaterialRecord("Aluminium", "160", "160", "2.4", 0),
                   MakeMaterialRecord("Brick red", "0.8", "0.8", "1.5", 0)});
        QCOMPARE(w.Messages().back().substr(0, 20), std::string("Database index file "));
        QVERIFY(!w.pickList.IndexMode);
        // Binary mode keeps the CRLF line ends as written on every platform.
        std::FILE* file = std::fopen(w.File("_Catalogue.txt").c_str(), "wb");
        std::fputs("Metals\r\nBricks\r\nAluminium\r\n", file);
        std::fclose(file);
        // A refresh finds the file and switches to index mode with three keywords.
        w.form.RefreshMaterialPickList();
        QVERIFY(w.pickList.IndexMode);
        QVERIFY(w.pickList.ListBox2->isVisibleTo(&w.pickList));
        QCOMPARE(w.pickList.ListBox2->count(), 3);
        QCOMPARE(w.pickList.CurrentMaterial(), 1);
        // The keyword under which line 1 ("Alu alloy", key "Alu ") lies.
        QCOMPARE(w.pickList.ListBox2->currentItem()->text(), QStringLiteral("Aluminium"));
        w.pickList.ListBox2->setCurrentRow(1);
        // Choosing "Bricks" jumps to the first material filed under it.
        w.pickList.ListBox2Click();
        QCOMPARE(w.pickList.CurrentMaterial(), IndexOf(w.model, "Brick red"));
        // The base entry is not a material: losing the focus on it moves to line 1.
        w.pickList.SetCurrentMaterial(0);
        w.pickList.FocusLost();
        QCOMPARE(w.pickList.CurrentMaterial(), 1);
    }
};

// QTEST_MAIN supplies main and the application object. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(MaterialWindowsTest)
#include "MaterialWindowsTest.moc"
