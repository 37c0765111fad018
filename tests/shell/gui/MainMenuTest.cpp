// The main window's menu in the program: every visible item has its caption and key and does
// what it is for; the Editor menu's items follow the editor and the clipboard; find, replace
// and find next work on the editor text, asking at each replacement; Ctrl+V pastes into the
// focused text or, over the drawing, into the pre-processor; "Rec" toggles the record window;
// a record column without surfaces refuses a start.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QTableWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>

#include "ShellTestSupport.h"
#include "post/gui/PostWindows.h"
#include "post/gui/ProjectWindowLink.h"
#include "post/records/gui/RecordWindow.h"
#include "preproc/gui/PreprocWindows.h"
#include "preproc/gui/PreprocessorWindow.h"
#include "preproc/drawing/gui/DrawingArea.h"
#include "shell/inputdata/gui/MainEditorCommands.h"
#include "shell/inputdata/gui/FindDialog.h"
#include "shell/inputdata/gui/ReplaceDialog.h"
#include "shell/settings/DesktopFile.h"
#include "shell/settings/gui/DesktopLayout.h"
#include "core/gui/WindowRoles.h"
#include "core/gui/FunctionStepsWindow.h"
#include <QFileDialog>
#include <QMessageBox>

using namespace fento;
using namespace fento::gui;
using fento::gui::test::Program;
using fento::gui::test::WithQuietDesktopFile;

namespace {

// The whole program's windows, started as a person starts it.
struct FullProgram {
    PreprocModel model;
    QTemporaryDir folder;
    bool withReport = false;  // the report and the line curve too
    Program program{WithQuietDesktopFile(folder).path(), [this](WindowRegistry& registry, State& state,
                                                           QtDiagnostics& diagnostics) {
                        RegisterPreprocWindows(registry, model, state, diagnostics);
                        RegisterPostWindows(registry, state, diagnostics);
                        if (withReport) RegisterLineAndReportWindows(registry, state, model, diagnostics);
                    }};
    explicit FullProgram(bool report = false) : withReport(report) {
        program.main->show();
        program.main->FirstActivation();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != program.main.get()) window->hide();
    }
    MainWindow& Main() { return *program.main; }
    QWidget* Window(const char* name) { return program.registry.Find(QString::fromLatin1(name)); }
    QAction* Item(const char* name) { return Main().Action(QString::fromLatin1(name)); }
    MainEditorCommands& Editing() { return Main().editorCommands(); }
    QPlainTextEdit& Editor() { return *Main().Editor1(); }
};

// Closes every modal dialog that an item opens, so that the walk goes on.
struct ModalCloser {
    QTimer timer;
    ModalCloser() {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        timer.start();
    }
};

using Check = std::function<void(FullProgram&)>;

// An item that shows its window (and hides it again when toggle is set).
Check Shows(const char* window) {
    return [window](FullProgram& p) {
        QWidget* shown = p.Window(window);
        QVERIFY2(shown && shown->isVisible(), window);
    };
}

// A checked item whose check follows a flag of the program.
Check Flips(std::function<std::uint8_t&(State&)> flag, const char* item) {
    return [flag, item](FullProgram& p) {
        QCOMPARE(bool(flag(p.program.state)), p.Item(item)->isChecked());
        const bool before = p.Item(item)->isChecked();
        p.Item(item)->trigger();
        QCOMPARE(p.Item(item)->isChecked(), !before);
        QCOMPARE(bool(flag(p.program.state)), !before);
    };
}

Check Asks(const char* text) {
    return [text](FullProgram& p) { QVERIFY2(p.program.Asked(text), text); };
}

Check Nothing() {
    return [](FullProgram&) {};
}

struct Row {
    const char* Caption;
    QKeySequence Key;
    Check Effect;
};

// Items of other commands' own tests (the project files) and of the recent-file list.
bool OwnedElsewhere(const QString& name) {
    static const QStringList names = {"New1", "Open1", "Save1", "SaveAs1", "Recentfiles1"};
    return names.contains(name) || name.isEmpty();
}

void CollectItems(QMenu* menu, QList<QAction*>& items) {
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible()) continue;
        items.push_back(action);
        if (action->menu()) CollectItems(action->menu(), items);
    }
}

}  // namespace

class MainMenuTest : public QObject {
    Q_OBJECT
private slots:
    void EveryVisibleItemDoesWhatItsRowSays() {
        FullProgram p;
        ModalCloser closer;
        const std::map<QString, Row> rows = {
            {"File2", {"&File", {}, Nothing()}},
            {"ReadTempijk", {"Load temperature field", {}, Nothing()}},
            {"WriteTempijk", {"Save temperature field", {}, Nothing()}},
            {"Preprocessor1", {"Pre-processor", {}, Shows("PreprocForm")}},
            {"Edit1", {"&Editor", {}, Nothing()}},
            {"Showeditor", {"Show editor", {}, [](FullProgram& p) {
                 // Hiding asks nothing and disables the editor menu; showing asks first.
                 QVERIFY(!p.Main().EditorPanelVisible());
                 QVERIFY(!p.Item("Editormenu1")->isEnabled());
                 p.Item("Showeditor")->trigger();
                 QVERIFY(p.program.Asked("Text input data are normally generated automatically upon "
                                         "graphical changes in the pre-processor. Input data may however "
                                         "be given directly in text mode instead (e.g to specify a better "
                                         "numerical mesh).  Note that all given text will be over-written "
                                         "when the pre-processor content is updated.  Also note that "
                                         "changes in the text editor will not update the graphical input "
                                         "given in the pre-processor.  Do you want to open the text "
                                         "editor?"));
                 QVERIFY(p.Main().EditorPanelVisible());
                 QVERIFY(p.Item("Editormenu1")->isEnabled());
                 QVERIFY(p.model.Settings().WriteTextDuringDrag);
             }}},
            {"Editormenu1", {"Editor menu", {}, Nothing()}},
            {"New2", {"&New", {}, Nothing()}},
            {"NewtextfileDATwithtemplate1", {"New text file (DAT) with &template", {}, Nothing()}},
            {"OpentextfileDAT1", {"&Open text file (DAT)...", {}, Nothing()}},
            {"SavetextfileDAT1", {"&Save text file (DAT)", {}, Nothing()}},
            {"SavetextfileDATAs1", {"Save text file (DAT) &As...", {}, Nothing()}},
            {"undo1", {"&Undo          Ctrl+Z", {}, Nothing()}},
            {"redo1", {"&Redo          Shift+Ctrl+Z", {}, Nothing()}},
            {"cut1", {"Cu&t               Ctrl+X", {}, Nothing()}},
            {"copy1", {"&Copy          Ctrl+C", {}, Nothing()}},
            {"paste1", {"&Paste         Ctrl+V", {}, Nothing()}},
            {"delete1", {"&Delete        Del", {}, Nothing()}},
            {"SelectAll2", {"&Select All", {}, Nothing()}},
            {"Find1", {"&Find...", {}, Nothing()}},
            {"Replace1", {"&Replace...", {}, Nothing()}},
            {"Findnext1", {"Find &next", Qt::Key_F3, Nothing()}},
            {"Validateinputineditor1", {"Validate input in editor", {}, [](FullProgram& p) {
                 QVERIFY(!p.Main().StatusText().isEmpty());
             }}},
            {"Validateonchange1", {"Validate on change", {}, Flips([](State& s) -> std::uint8_t& {
                                       return s.Input.ValidateOnChange;
                                   }, "Validateonchange1")}},
            {"LinkQ7VIEW", {"Validate and update graphics on change", {}, Flips([](State& s) -> std::uint8_t& {
                                return s.Input.ValidateAndUpdateGraphicsOnChange;
                            }, "LinkQ7VIEW")}},
            {"Insertmeshcoordinate1", {"Insert mesh coordinate", {}, Asks("Input data file is not OK. Data must "
                                                                       "be valid before inserting mesh "
                                                                       "coordinate is possible.")}},
            {"Font1", {"&Font", {}, Nothing()}},
            {"createBackupFile1", {"Create &backup file", {}, [](FullProgram& p) {
                 QVERIFY(p.Item("createBackupFile1")->isCheckable());
             }}},
            {"Showoptionsfile1", {"Show options file", {}, Shows("optfileform")}},
            {"Solve1", {"&Solve", {}, Nothing()}},
            // "&New" before has put the start items' captions of a new problem.
            {"Start1", {"&Start steady-state calculation", Qt::Key_F9, Asks("Nothing to solve.")}},
            {"Optsteadystate", {"Options for steady-state", {}, Shows("Optform")}},
            {"Starttransientanalysis1", {"&Start transient calculation", Qt::Key_F10, Asks("Nothing to solve.")}},
            {"Optionstransient1", {"Options for transient", {}, Shows("Transoptform")}},
            {"Screenupdate1", {"Screen update", {}, Shows("ScreenUpdateForm")}},
            {"ResetAll", {"&Reset calculation and temperatures", Qt::Key_F8, Nothing()}},
            {"Reset1", {"Reset calculation", {}, Asks("Reset calculation?")}},
            {"ResetTemp", {"Reset temperatures", {}, Nothing()}},
            {"Alwaysresettemperatureswheninputchanges1",
             {"Always reset temperatures when input changes", {}, Flips([](State& s) -> std::uint8_t& {
                  return s.Flags.AlwaysResetTemperatures;
              }, "Alwaysresettemperatureswheninputchanges1")}},
            {"Funcfm", {"Function", {}, Shows("FuncForm")}},
            // An invalid text and no run: neither view opens.
            {"N2D1", {"Post-2D", {}, [](FullProgram& p) { QVERIFY(!p.Window("Q7post2dForm")->isVisible()); }}},
            {"Q7VIEW1", {"&Post-3D", {}, [](FullProgram& p) { QVERIFY(!p.Window("Postform")->isVisible()); }}},
            {"Output1", {"&Output", {}, Nothing()}},
            {"ViewSets1", {"View sets", Qt::Key_F11, [](FullProgram& p) {
                 QVERIFY(p.Window("Setsform")->isVisible());
                 QVERIFY(p.Window("solvefm")->findChild<QCheckBox*>("CheckBoxShowsets")->isChecked());
                 p.Item("ViewSets1")->trigger();
                 QVERIFY(!p.Window("Setsform")->isVisible());
                 QVERIFY(!p.Window("solvefm")->findChild<QCheckBox*>("CheckBoxShowsets")->isChecked());
             }}},
            {"TempAt", {"Temp at point", {}, Shows("AskTempForm")}},
            {"Record1", {"Recorder", {}, Shows("RecordForm1")}},
            {"Notes1", {"Project notes", {}, Shows("NotesForm")}},
            {"Viewlogform1", {"View info log", Qt::Key_F12, Shows("MemoLogForm1")}},
            {"Outputfileoptions1", {"Output file options", {}, Shows("SettForm")}},
            {"Viewoutputfile1", {"View output file", {}, Nothing()}},
            {"WriteConductances", {"Write cond && cap && T", {}, Nothing()}},
            {"Options", {"Options", {}, Nothing()}},
            {"Defaultmaterialfile1", {"Default material file", {}, Nothing()}},
            {"Loaddesktopfileatstartup1", {"Load desktop file \"FENTO.DES\" at start-up", {}, Nothing()}},
            {"Loaddesktop1", {"Load desktop file (FENTO.DES)", {}, Nothing()}},
            {"Savedesktop1", {"Save desktop file (FENTO.DES)", {}, Nothing()}},
            {"RestoreAfterCalc", {"Notify when solved", {}, [](FullProgram& p) {
                 QCOMPARE(p.Item("RestoreAfterCalc")->isChecked(), bool(p.program.state.Shell.NotifyWhenSolved));
             }}},
            {"Showdebugwindow1", {"Show message window", {}, Shows("Debug")}},
            {"Restoreapplication1", {"Restore windows", {}, Nothing()}},
            {"About1", {"&Info", {}, Nothing()}},
            {"About2", {"&About", {}, Shows("AboutBoxForm")}},
            // Not triggered here: it would ask the network (the update window's own test does).
            {"Checkforupdates1", {"Check for updates", {}, Nothing()}},
            {"Systeminfo1", {"&System info", {}, Shows("SysInfoForm")}},
            {"Exit1", {"E&xit", {}, Nothing()}},
            // Items of windows that other parts of the program make.
            {"StartsteadystateCEN1", {"Automatic mesh and L3D window", Qt::Key_F7, Shows("CENForm")}},
            {"Temperaturealongline1", {"Temperature along line", {}, Shows("GraphTForm")}},
            {"Reportoptions1", {"Report options", {}, Shows("ReportOptionsForm")}},
            {"WriteMatlab2D", {"Write temp plane", {}, Shows("Matlab2dForm")}},
            {"WriteMatlab", {"Write Matlab 3D", {}, Shows("Matlabform")}},
            {"Guessheatflowtemperature1", {"Guess heat flow/temperature", {}, Shows("GuessForm")}},
        };
        QList<QAction*> items;
        for (QAction* top : p.Main().menuBar()->actions()) {
            if (!top->isVisible()) continue;
            items.push_back(top);
            if (top->menu()) CollectItems(top->menu(), items);
        }
        // The editor starts shown; the walk hides it first, so that "Show editor" shows it again.
        p.program.boxes.clear();
        p.Item("Showeditor")->trigger();
        QVERIFY(!p.Main().EditorPanelVisible());
        QVERIFY(p.program.boxes.empty());
        QApplication::clipboard()->clear();
        QStringList walked, disabled;
        for (QAction* item : items) {
            const QString name = item->objectName();
            if (OwnedElsewhere(name) || !item->isVisible()) continue;
            const auto row = rows.find(name);
            QVERIFY2(row != rows.end(), qPrintable(QStringLiteral("no row for ") + name + " " + item->text()));
            QCOMPARE(item->text(), QString::fromUtf8(row->second.Caption));
            QCOMPARE(item->shortcut(), row->second.Key);
            walked.push_back(name);
            // Opening a menu sets its items' enabled state.
            if (item->menu()) emit item->menu()->aboutToShow();
            if (item->menu() || name == "Exit1" || name == "Checkforupdates1" || name == "Showeditor") {
                if (name == "Showeditor") row->second.Effect(p);
                continue;
            }
            if (!item->isEnabled()) {
                disabled.push_back(name);
                continue;
            }
            p.program.boxes.clear();
            item->trigger();
            row->second.Effect(p);
            if (QTest::currentTestFailed()) QFAIL(qPrintable(QStringLiteral("item ") + name));
            // A toggle hides its window on the second press.
            const QString window = item->property("fentoWindow").toString();
            if (!window.isEmpty() && (name == "Preprocessor1" || name == "Record1" || name == "Viewlogform1")) {
                item->trigger();
                QVERIFY2(!p.Window(window.toLatin1().constData())->isVisible(), qPrintable(name));
            }
        }
        // Items of windows that are not made in this build stay hidden, and the keys that no
        // item shows belong to the window.
        for (const char* item : {"StartsteadystateCEN1", "Temperaturealongline1", "Reportoptions1",
                                 "WriteMatlab2D", "WriteMatlab", "Guessheatflowtemperature1"})
            QCOMPARE(p.Item(item)->isVisible(),
                     p.Window(p.Item(item)->property("fentoWindow").toString().toLatin1().constData()) != nullptr);
        QVERIFY(p.Main().actions().contains(p.Item("paste3")));
        QVERIFY(p.Main().actions().contains(p.Item("BCform1")));
        QCOMPARE(p.Item("BCform1")->shortcut(), QKeySequence(Qt::Key_F6));
        QCOMPARE(p.Item("paste3")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
        QVERIFY(walked.contains("Preprocessor1") && walked.contains("Findnext1") && walked.contains("Exit1"));
        // With an empty editor and clipboard, the editing and search items are disabled.
        // The exports of results wait for a run.
        QStringList expectDisabled{"undo1", "redo1", "cut1", "copy1", "paste1", "SelectAll2", "Find1", "Replace1",
                                   "Findnext1"};
        for (const char* item : {"WriteMatlab2D", "WriteMatlab"})
            if (p.Item(item)->isVisible()) expectDisabled.push_back(item);
        QCOMPARE(disabled, expectDisabled);
        // The menus in their order.
        QStringList order;
        for (QAction* top : p.Main().menuBar()->actions())
            if (top->isVisible()) order.push_back(top->objectName());
        QCOMPARE(order, (QStringList{"File2", "Preprocessor1", "Edit1", "Solve1", "N2D1", "Q7VIEW1", "Output1",
                                     "Options", "About1"}));
        // Exit closes the program.
        p.Item("Exit1")->trigger();
        QVERIFY(!p.Main().isVisible());
    }

    void TheEditorMenuFollowsTheEditorAndTheClipboard() {
        FullProgram p;
        QApplication::clipboard()->clear();
        p.Editing().Edit1Click();
        for (const char* item : {"SelectAll2", "undo1", "redo1", "cut1", "copy1", "paste1", "Find1", "Replace1"})
            QVERIFY2(!p.Item(item)->isEnabled(), item);
        p.Editor().setPlainText(QStringLiteral("abc"));
        p.Editor().selectAll();
        QApplication::clipboard()->setText(QStringLiteral("x"));
        p.Editing().Edit1Click();
        for (const char* item : {"SelectAll2", "cut1", "copy1", "paste1", "Find1", "Replace1"})
            QVERIFY2(p.Item(item)->isEnabled(), item);
        p.Item("cut1")->trigger();
        p.Editing().Edit1Click();
        QVERIFY(p.Item("undo1")->isEnabled());
        p.Item("undo1")->trigger();
        QCOMPARE(p.Editor().toPlainText(), QStringLiteral("abc"));
        p.Editing().Edit1Click();
        QVERIFY(p.Item("redo1")->isEnabled());
        QVERIFY(!p.Item("cut1")->isEnabled() || p.Editor().textCursor().hasSelection());
        // An edit from the menu is an edit of the input.
        p.program.state.Flags.InputChanged = 0;
        p.Item("redo1")->trigger();
        QVERIFY(p.Editor().toPlainText().isEmpty());
        QCOMPARE(p.program.state.Flags.InputChanged, std::uint8_t(1));
        // A search text enables "Find next".
        p.Editor().setPlainText(QStringLiteral("abc"));
        p.Editing().SearchClick();
        QVERIFY(p.Item("Find1")->isEnabled() && !p.Item("Findnext1")->isEnabled());
        p.Editing().FindDlg->Edit1->setText(QStringLiteral("b"));
        p.Editing().SearchClick();
        QVERIFY(p.Item("Findnext1")->isEnabled());
    }

    // Edit, Font opens on the face the editor shows, whichever face the font system gave it,
    // and OK without a change keeps that face, upright: the editor's own font as started, and
    // a face that the dialog's monospaced list leaves out (what "Courier New" falls back to
    // where the only monospaced face installed is not marked as one).
    void FontDialogOpensOnTheEditorsFace_data() {
        QTest::addColumn<QString>("family");
        QTest::newRow("as started") << QString();
        QString unlisted;
        for (const QString& family : QFontDatabase::families())
            if (!QFontDatabase::isFixedPitch(family) && !QFontDatabase::isPrivateFamily(family) &&
                !family.contains(QLatin1Char('[')) &&
                QFontInfo(QFont(family, 8)).family() == family) {
                unlisted = family;
                break;
            }
        if (!unlisted.isEmpty()) QTest::newRow("left out of the monospaced list") << unlisted;
    }

    void FontDialogOpensOnTheEditorsFace() {
        QFETCH(QString, family);
        FullProgram p;
        if (!family.isEmpty()) p.Editor().setFont(QFont(family, 8));
        const QFontInfo shown(p.Editor().font());
        QVERIFY(!shown.italic());
        QFont preset;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            poll.stop();
            preset = dialog->currentFont();
            QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        poll.start(0);
        p.Item("Font1")->trigger();
        QCOMPARE(preset.family(), shown.family());
        QVERIFY(!preset.italic());
        const QFontInfo after(p.Editor().font());
        QCOMPARE(after.family(), shown.family());
        QCOMPARE(after.styleName(), shown.styleName());
        QVERIFY(!after.italic());
    }

    void FindReplaceAndFindNextWorkOnTheEditorText() {
        FullProgram p;
        // Plain text, not input data: no validation after each replacement.
        p.program.state.Input.ValidateOnChange = 0;
        p.program.state.Input.ValidateAndUpdateGraphicsOnChange = 0;
        p.Editor().setPlainText(QStringLiteral("x1 X1 x1 x12"));
        p.Editor().moveCursor(QTextCursor::End);
        FindDialog& find = *p.Editing().FindDlg;
        find.Edit1->setText(QStringLiteral("x1"));
        find.MatchCase->setChecked(true);
        // Global: from the start, whatever the caret.
        p.Editing().RunFind();
        QCOMPARE(p.Editor().textCursor().selectionStart(), 0);
        p.Editing().SearchClick();  // as after the dialog
        p.Item("Findnext1")->trigger();
        QCOMPARE(p.Editor().textCursor().selectionStart(), 6);
        p.Item("Findnext1")->trigger();
        QCOMPARE(p.Editor().textCursor().selectionStart(), 9);
        p.Item("Findnext1")->trigger();
        QVERIFY(p.program.Asked("Search string 'x1' not found"));
        QCOMPARE(p.Editor().textCursor().selectionStart(), 9);

        // Replace all asks at each whole-word occurrence: Yes, No, Yes, then the search runs out.
        p.Editor().setPlainText(QStringLiteral("x1 x1 x1 x12"));
        ReplaceDialog& replace = *p.Editing().ReplDlg;
        replace.FindText->setText(QStringLiteral("x1"));
        replace.ReplaceText->setText(QStringLiteral("x1y"));
        replace.WholeWord->setChecked(true);
        p.program.boxes.clear();
        p.program.answers = {platform::ButtonYes, platform::ButtonNo, platform::ButtonYes};
        p.Editing().RunReplace();
        QCOMPARE(p.Editor().toPlainText(), QStringLiteral("x1y x1 x1y x12"));
        QCOMPARE(std::count_if(p.program.boxes.begin(), p.program.boxes.end(),
                               [](const auto& box) { return box.Text == "Replace this occurrence?"; }),
                 3);
        QVERIFY(p.program.Asked("Search string 'x1' not found"));

        // Cancel ends the command without the not-found note.
        p.program.boxes.clear();
        p.program.answers = {platform::ButtonCancel};
        p.Editing().RunReplace();
        QCOMPARE(p.Editor().toPlainText(), QStringLiteral("x1y x1 x1y x12"));
        QVERIFY(!p.program.Asked("Search string 'x1' not found"));
    }

    // "&OK" in the replace dialog, as the person presses it: after a Yes the search goes on and
    // offers the next occurrence, and at the end says that there is none left.
    void ReplaceWithOkGoesOnAfterYes() {
        FullProgram p;
        p.program.state.Input.ValidateOnChange = 0;
        p.program.state.Input.ValidateAndUpdateGraphicsOnChange = 0;
        p.Editor().setPlainText(QStringLiteral("ab ab ab"));
        ReplaceDialog& replace = *p.Editing().ReplDlg;
        replace.FindText->setText(QStringLiteral("ab"));
        replace.ReplaceText->setText(QStringLiteral("cd"));
        p.program.boxes.clear();
        p.program.answers = {platform::ButtonYes, platform::ButtonNo, platform::ButtonYes};
        QTimer::singleShot(0, &replace, [&replace] {
            for (QPushButton* button : replace.findChildren<QPushButton*>())
                if (button->text() == QStringLiteral("&OK")) button->click();
        });
        p.Editing().SearchClick();
        QVERIFY(p.Item("Replace1")->isEnabled());
        p.Item("Replace1")->trigger();
        QCOMPARE(p.Editor().toPlainText(), QStringLiteral("cd ab cd"));
        QCOMPARE(std::count_if(p.program.boxes.begin(), p.program.boxes.end(),
                               [](const auto& box) { return box.Text == "Replace this occurrence?"; }),
                 3);
        QVERIFY(p.program.Asked("Search string 'ab' not found"));
    }

    void CtrlVPastesIntoTheFocusedTextOrOverTheDrawingIntoThePreprocessor() {
        FullProgram p;
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        p.Editor().clear();
        p.Editing().PasteRouter(&p.Editor(), nullptr);
        QCOMPARE(p.Editor().toPlainText(), QStringLiteral("pasted"));

        auto* notes = p.Window("NotesForm")->findChild<QPlainTextEdit*>();
        QVERIFY(notes);
        notes->clear();
        p.Editing().PasteRouter(notes, nullptr);
        QCOMPARE(notes->toPlainText(), QStringLiteral("pasted"));

        // Over the drawing, with no text control focused: the pre-processor's own paste.
        auto* preproc = qobject_cast<PreprocessorWindow*>(p.Window("PreprocForm"));
        preproc->show();
        int pastes = 0;
        auto* paste = new QAction(preproc);
        paste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
        preproc->addAction(paste);
        connect(paste, &QAction::triggered, [&] { ++pastes; });
        p.Editing().PasteRouter(nullptr, preproc->cdDrawbox1);
        QCOMPARE(pastes, 1);
        QCOMPARE(p.Editor().toPlainText(), QStringLiteral("pasted"));
        // Not over the drawing: nothing.
        p.Editing().PasteRouter(nullptr, preproc->TrackBar1);
        QCOMPARE(pastes, 1);
        // Without such a command the drawing gets the key.
        delete paste;
        int keys = 0;
        connect(preproc->cdDrawbox1, &DrawingArea::KeyDown, [&](QKeyEvent* event) {
            keys += event->key() == Qt::Key_V && (event->modifiers() & Qt::ControlModifier);
        });
        p.Editing().PasteRouter(nullptr, preproc->cdDrawbox1);
        QCOMPARE(keys, 1);
    }

    void TheRecBarTogglesTheRecordWindow() {
        FullProgram p;
        auto* bar = p.Main().findChild<QLabel*>("Recbar");
        QWidget* record = p.Window("RecordForm1");
        QVERIFY(!record->isVisible());
        bar->show();
        QTest::mouseClick(bar, Qt::LeftButton);
        QVERIFY(record->isVisible());
        QTest::mouseClick(bar, Qt::LeftButton);
        QVERIFY(!record->isVisible());
    }

    void ARecordColumnWithoutSurfacesRefusesAStart() {
        FullProgram p;
        QFile example(QStringLiteral(FENTO_TEST_DATA_DIR "/../../examples/wall-with-thermal-bridge.dat"));
        QVERIFY(example.open(QIODevice::ReadOnly));
        p.Editor().setPlainText(QString::fromLatin1(example.readAll()).remove('\r'));
        auto* record = qobject_cast<RecordWindow*>(p.Window("RecordForm1"));
        record->SetRecordEnabled(true);
        ProblemTables& problem = p.program.state.Problem;
        problem.RecordColumnCount = 1;
        problem.RecordColumns[1].Kind = RecordKindFlowList;
        problem.RecordColumns[1].SurfaceText = "";
        p.Item("Start1")->trigger();
        QVERIFY(p.program.Asked("There are no valid sets in the record list for column 1 !"));
        QCOMPARE(int(p.program.state.Run.LastAnalysisType), 0);
        QVERIFY(!p.Window("solvefm")->isVisible());
        // After the box the status bar says why nothing runs, not "Validation OK".
        QCOMPARE(p.Main().StatusText().trimmed(),
                 QStringLiteral("Calculation not started: no valid sets in the record list for column 1"));
    }

    // The 2-D view's cut dialog is one of the desktop file's windows: its place is written on
    // its line ("L T") and a file's place is taken.
    void TheCutDialogsPlaceGoesThroughTheDesktopFile() {
        FullProgram p;
        QWidget* dialog = p.Window("Box2DForm");
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("2D cut"));
        DesktopLayout layout(p.program.registry);
        dialog->move(310, 420);
        const DesktopContent content = layout.Capture("FENTO 6.03", true);
        QCOMPARE(content.Windows[DesktopPost2DCut].Left, 310);
        QCOMPARE(content.Windows[DesktopPost2DCut].Top, 420);
        QVERIFY(FormatDesktopFile(content).find("310 420 0  Post-2D coord") != std::string::npos);
        DesktopRead read;
        for (int n = 0; n < DesktopPost2DCut; ++n) read.Windows[n] = WindowPlacement{};
        read.Windows[DesktopPost2DCut] = WindowPlacement{250, 260, 0, 0, false};
        layout.Apply(read, 1600, 1000);
        QCOMPARE(FramePosition(dialog), QPoint(250, 260));
    }

    // The main menu's function keys reach the program from its other windows: a window shown
    // or a dialog opened (its title) by a key pressed in the message window or the record
    // window. A table that edits its cells on F2 keeps that key.
    void TheMainKeysWorkFromTheOtherWindows() {
        FullProgram p(true);
        QString modalTitle;
        QTimer closer;
        closer.setInterval(20);
        connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modalTitle = modal->windowTitle();
                modal->close();
            }
        });
        closer.start();
        const auto press = [](QWidget* window, Qt::Key key) {
            window->show();
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window));
            QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, key);
        };
        const struct {
            const char* from;
            Qt::Key key;
            const char* shown;   // a window of the program
            const char* dialog;  // or the title of a modal dialog
        } cases[] = {
            {"Debug", Qt::Key_F12, "MemoLogForm1", nullptr},
            {"RecordForm1", Qt::Key_F11, "Setsform", nullptr},
            {"Debug", Qt::Key_F7, "CENForm", nullptr},
            {"RecordForm1", Qt::Key_F6, "BCform", nullptr},
            {"Debug", Qt::Key_F8, nullptr, "Reset (F8)"},
            {"Debug", Qt::Key_F2, nullptr, "Report"},
        };
        for (const auto& c : cases) {
            const QByteArray what = QByteArray(c.from) + " " + QKeySequence(c.key).toString().toLatin1();
            modalTitle.clear();
            press(p.Window(c.from), c.key);
            if (c.shown) QVERIFY2(p.Window(c.shown)->isVisible(), what.constData());
            if (c.dialog) QTRY_COMPARE(modalTitle, QString::fromLatin1(c.dialog));
            if (c.shown) p.Window(c.shown)->hide();
        }
        // F2 in the boundary-condition table edits the current cell; no report comes up.
        QWidget* bc = p.Window("BCform");
        auto* table = bc->findChild<QTableWidget*>();
        QVERIFY(table);
        bc->show();
        bc->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(bc));
        table->setCurrentCell(0, 2);
        table->setFocus();
        modalTitle.clear();
        QTest::keyClick(table, Qt::Key_F2);
        QTest::qWait(100);
        QVERIFY(QApplication::focusWidget() && QApplication::focusWidget() != table &&
                table->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(modalTitle, QString());
        // A list of fixed items (the material pick list) has no use for F2: the report comes.
        QWidget* pickList = p.Window("MatListForm");
        auto* materials = pickList->findChild<QListWidget*>(QStringLiteral("ListBox1"));
        QVERIFY(materials && materials->count() > 0);
        pickList->show();
        pickList->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(pickList));
        materials->setCurrentRow(0);
        materials->setFocus();
        QTest::keyClick(materials, Qt::Key_F2);
        QTRY_COMPARE(modalTitle, QStringLiteral("Report"));
    }

    // Ctrl+N, Ctrl+O and Ctrl+S do from every window what the File menu does, with its
    // questions: "Save current data?" for an unsaved project (Cancel keeps it), the refusal of
    // an empty drawing. A window with an Open of its own (the step list) keeps its key.
    void TheFileKeysWorkFromEveryWindowWithTheMainQuestions() {
        FullProgram p;
        LinkProjectFiles(p.Main(), p.model);
        std::deque<std::string> noFiles;
        int mainDialogs = 0;
        fento::gui::test::AnswerFileDialogs(p.Main(), noFiles, &mainDialogs);
        auto* steps = static_cast<FunctionStepsWindow*>(p.Window("StepsForm"));
        int stepDialogs = 0;
        steps->AskOpenFileName = [&stepDialogs](const QString&) {
            ++stepDialogs;
            return QString();
        };
        const struct {
            const char* from;
            Qt::Key key;
            bool saved;          // the project as it was last saved
            const char* asked;   // by the main window, or nothing
            int stepDialogs;     // the step list's own open dialogs
        } cases[] = {
            {"Debug", Qt::Key_N, false, "Save current data?", 0},
            {"MatListForm", Qt::Key_N, false, "Save current data?", 0},
            {"RecordForm1", Qt::Key_N, false, "Save current data?", 0},
            {"PreprocForm", Qt::Key_O, false, "Save current data?", 0},
            {"Debug", Qt::Key_O, false, "Save current data?", 0},
            {"BCform", Qt::Key_S, true, "Pre-processor is empty - nothing to save.", 0},
            {"MatListForm", Qt::Key_S, true, "Pre-processor is empty - nothing to save.", 0},
            {"StepsForm", Qt::Key_O, false, nullptr, 1},
        };
        for (const auto& c : cases) {
            const QByteArray what = QByteArray(c.from) + " Ctrl+" + QKeySequence(c.key).toString().toLatin1();
            QWidget* window = p.Window(c.from);
            window->show();
            window->activateWindow();
            QVERIFY2(QTest::qWaitForWindowActive(window), what.constData());
            p.program.state.Flags.ProjectSaved = c.saved;
            p.program.boxes.clear();
            p.program.answers = {platform::ButtonCancel};
            stepDialogs = 0;
            QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, c.key, Qt::ControlModifier);
            QVERIFY2(p.program.boxes.size() == std::size_t(c.asked ? 1 : 0),
                     (what + " " + (p.program.boxes.empty() ? "" : p.program.boxes[0].Text.c_str())).constData());
            if (c.asked) QVERIFY2(p.program.Asked(c.asked), what.constData());
            QVERIFY2(stepDialogs == c.stepDialogs, what.constData());
            QVERIFY2(mainDialogs == 0, what.constData());
            // Cancel kept the problem.
            QCOMPARE(p.program.state.Flags.ProjectSaved, std::uint8_t(c.saved));
            window->hide();
        }
    }

    // Options, "Save desktop file" over an existing file: after the file dialog and its
    // overwrite question the window that was active before has the focus again.
    void SavingTheDesktopFileGivesTheFocusBack() {
        FullProgram p;
        QWidget* debug = p.Window("Debug");
        debug->show();
        debug->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(debug));
        bool replaced = false, accepted = false;
        QTimer answerer;
        answerer.setInterval(20);
        connect(&answerer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->isVisible()) {
                replaced = true;
                box->button(QMessageBox::Yes)->click();
            } else if (auto* files = qobject_cast<QFileDialog*>(modal); files && files->isVisible() && !accepted) {
                accepted = true;
                QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
            }
        });
        answerer.start();
        p.Item("Savedesktop1")->trigger();
        answerer.stop();
        QVERIFY(replaced);
        QTRY_COMPARE(QApplication::activeWindow(), debug);
    }

    void ThePreprocessorComesBackAfterItWasClosed() {
        FullProgram p;
        QWidget* preproc = p.Window("PreprocForm");
        preproc->show();
        preproc->close();
        QVERIFY(!preproc->isVisible());
        p.Item("Preprocessor1")->trigger();
        QVERIFY(preproc->isVisible());
    }
};

QTEST_MAIN(MainMenuTest)
#include "MainMenuTest.moc"
