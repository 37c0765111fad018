// The main window's menus: the items built so far, with their captions, keys and handlers.

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "shell/inputdata/gui/MainEditorCommands.h"
#include "shell/problemfiles/gui/MainFileCommands.h"
#include "shell/gui/MainWindow.h"
#include "core/gui/WindowRoles.h"
#include "shell/gui/ActivationOrder.h"
#include "shell/system/gui/UpdateWindow.h"

namespace fento::gui {

namespace {

// The property that binds a menu item to the window it shows: the item is shown only when
// that window has been made.
constexpr const char* WindowProperty = "fentoWindow";

// Tags the item with the name of the window it opens. ShowItemsOfBuiltWindows later reads this tag
// and shows the item only if the registry holds that window. The same action is returned so the
// call can wrap add() or key() in place.
QAction* BindToWindow(QAction* action, const char* variable) {
    action->setProperty(WindowProperty, QString::fromLatin1(variable));
    return action;
}

// Whether a shown window is in front: not minimised and not covered by another window made
// active after it. A command that shows a window closes it only then.
bool InFront(const QWidget* window, const ActivationOrder& activations, const QWidget* main) {
    // All three tests must pass. For example, a window that is visible and not minimised but was
    // covered by another window made active after it counts as not in front. The toggles then
    // raise it instead of hiding it.
    return window->isVisible() && !window->isMinimized() && !activations.Covered(window, main);
}

// Hides a window that is in front; a window that is hidden, minimised or covered by another
// window made active after it comes to the front instead.
void ToggleInFront(QWidget* window, ActivationOrder& activations, const QWidget* main) {
    // The registry may not hold the window; then the command does nothing.
    if (!window) return;
    if (InFront(window, activations, main)) {
        window->hide();
        return;
    }
    // The raise is recorded in the activation order, so a second press of the same command finds
    // the window in front and hides it.
    ShowInFront(window);
    activations.BroughtToFront(window);
}

}  // namespace

// Builds the File, Pre-processor, Editor, Solve (menu only), Post-2D, Post-3D, Output and Options
// items. fileCommands_ and editorCommands_ are used as receivers at build time, so both must
// already exist. runControl_ and activations_ are reached only when an item fires.
void MainWindow::CreateMenus() {
    // Each item gets an object name, so later code can reach it by name through Action, as
    // ToggleEditor does with Showeditor and Editormenu1. An empty key sequence means the item has
    // no shortcut.
    auto add = [this](QMenu* menu, const char* name, const QString& caption,
                      const QKeySequence& key = {}) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) action->setShortcut(key);
        return action;
    };
    MainFileCommands* files = fileCommands_.get();
    file2_ = menuBar()->addMenu(QStringLiteral("&File"));
    // The object name goes on the menu's own action, the one the menu bar shows, not on the QMenu.
    file2_->menuAction()->setObjectName(QStringLiteral("File2"));
    // Project files (.Q7P).
    connect(add(file2_, "New1", QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QAction::triggered, files, &MainFileCommands::New1Click);
    connect(add(file2_, "Open1", QStringLiteral("&Open project (Q7P)..."), QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, files, &MainFileCommands::Open1Click);
    connect(add(file2_, "Save1", QStringLiteral("&Save project (Q7P)"), QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, files, &MainFileCommands::Save1Click);
    connect(add(file2_, "SaveAs1", QStringLiteral("Save project (Q7P) &As...")), &QAction::triggered,
            files, &MainFileCommands::SaveAs1Click);
    file2_->addSeparator();
    connect(add(file2_, "ReadTempijk", QStringLiteral("Load temperature field")),
            &QAction::triggered, files, &MainFileCommands::ReadTempijkClick);
    connect(add(file2_, "WriteTempijk", QStringLiteral("Save temperature field")),
            &QAction::triggered, files, &MainFileCommands::WriteTempijkClick);
    // The secondary windows are closed before close(). close() then goes through closeEvent, which
    // runs the close query and writes the desktop file.
    connect(add(file2_, "Exit1", QStringLiteral("E&xit")), &QAction::triggered, this, [this] {
        fileCommands_->CloseSecondaryWindows();
        close();
    });
    files->AttachRecentFiles(*file2_);

    // "Pre-processor": hides the drawing when it is in front; a drawing that is hidden,
    // minimised or covered by another window comes to the front.
    QAction* preprocessor = menuBar()->addAction(QStringLiteral("Pre-processor"));
    preprocessor->setObjectName(QStringLiteral("Preprocessor1"));
    BindToWindow(preprocessor, "PreprocForm");
    // The activation order is parented to the main window and deleted with it. It must exist
    // before any toggle below fires, since they all dereference it.
    activations_ = new ActivationOrder(this);
    // The registry is searched each time the item fires, so a drawing window made after the menus
    // were built is still found.
    connect(preprocessor, &QAction::triggered, this, [this] {
        ToggleInFront(registry_.Find(QStringLiteral("PreprocForm")), *activations_, this);
    });

    edit1_ = menuBar()->addMenu(QStringLiteral("&Editor"));
    edit1_->menuAction()->setObjectName(QStringLiteral("Edit1"));
    // The item is checkable, and its check tracks whether the editor panel is visible.
    QAction* showEditor = add(edit1_, "Showeditor", QStringLiteral("Show editor"));
    showEditor->setCheckable(true);
    // With no drawing tools in this build, the editor is where a problem is entered.
    showEditor->setChecked(true);
    connect(showEditor, &QAction::triggered, this, &MainWindow::ShoweditorClick);

    QMenu* editorMenu = edit1_->addMenu(QStringLiteral("Editor menu"));
    editorMenu->menuAction()->setObjectName(QStringLiteral("Editormenu1"));
    connect(add(editorMenu, "New2", QStringLiteral("&New")), &QAction::triggered, files,
            &MainFileCommands::New2Click);
    connect(add(editorMenu, "NewtextfileDATwithtemplate1",
                QStringLiteral("New text file (DAT) with &template")),
            &QAction::triggered, files, &MainFileCommands::NewtemplateClick);
    connect(add(editorMenu, "OpentextfileDAT1", QStringLiteral("&Open text file (DAT)...")),
            &QAction::triggered, files, &MainFileCommands::Open2Click);
    connect(add(editorMenu, "SavetextfileDAT1", QStringLiteral("&Save text file (DAT)")),
            &QAction::triggered, files, &MainFileCommands::Save2Click);
    connect(add(editorMenu, "SavetextfileDATAs1", QStringLiteral("Save text file (DAT) &As...")),
            &QAction::triggered, files, &MainFileCommands::SaveAs2Click);
    editorCommands_->AddEditingItems(*editorMenu);
    // The editor submenu starts enabled or disabled to match the check. From then on the toggled
    // signal keeps it in step whenever the check changes, including when ToggleEditor sets it.
    editorMenu->menuAction()->setEnabled(showEditor->isChecked());
    connect(showEditor, &QAction::toggled, editorMenu->menuAction(), &QAction::setEnabled);
    // Both the top menu and the submenu refresh their editing items through Edit1Click just before
    // they open.
    connect(edit1_, &QMenu::aboutToShow, editorCommands_.get(), &MainEditorCommands::Edit1Click);
    connect(editorMenu, &QMenu::aboutToShow, editorCommands_.get(), &MainEditorCommands::Edit1Click);
    connect(add(edit1_, "Validateinputineditor1", QStringLiteral("Validate input in editor")),
            &QAction::triggered, this, [this] {
                // A changed text read here may bring another mesh, on which the cells take their
                // start temperatures: the cell map is made at once, so that no window (the open
                // result views, the sets window, the point probe) shows the field or the flows
                // of the grid before, not even until its next redraw.
                const bool changedText = state_.Input.TextAheadOfTables;
                // The cell map is rebuilt only when all three hold: validation passes, the text
                // had changed, and a temperature grid exists (key not zero). A text that was
                // already in step, or a problem with no grid, stops here.
                if (!ValidateInput() || !changedText || state_.Grid.TemperatureGridKey == 0) return;
                fileCommands().PrepareCellMap();
                // Windows listening for ResultsReplaced redraw from the new cell map.
                emit ResultsReplaced();
            });
    // Adds a checkable item bound to a byte in state_.Input. The handler keeps a reference to that
    // byte, which lives as long as State does, stores 1 or 0 from the new check, and reruns
    // Editor1Change so the new option takes effect at once.
    auto addOption = [&](const char* name, const QString& caption, std::uint8_t& option) {
        QAction* action = add(edit1_, name, caption);
        action->setCheckable(true);
        action->setChecked(option);
        connect(action, &QAction::triggered, this, [this, &option](bool checked) {
            option = checked ? 1 : 0;
            Editor1Change();
        });
    };
    addOption("Validateonchange1", QStringLiteral("Validate on change"), state_.Input.ValidateOnChange);
    addOption("LinkQ7VIEW", QStringLiteral("Validate and update graphics on change"),
              state_.Input.ValidateAndUpdateGraphicsOnChange);
    // The insertion works on a valid text only; during a run the editor menu is locked.
    connect(add(edit1_, "Insertmeshcoordinate1", QStringLiteral("Insert mesh coordinate")),
            &QAction::triggered, this, [this] {
                // During a run the item silently does nothing.
                if (state_.Flags.CalculationRunning) return;
                // The insert window opens without toggling, and only for a text the reader
                // accepts; otherwise a warning explains why.
                if (ValidateInput()) ShowWindow(QStringLiteral("insertmeshform"), false);
                else
                    diagnostics_.Notify(platform::MessageKind::Warning,
                                        "Input data file is not OK. Data must be valid before "
                                        "inserting mesh coordinate is possible.");
            });
    connect(add(edit1_, "Font1", QStringLiteral("&Font")), &QAction::triggered, editorCommands_.get(),
            &MainEditorCommands::Font1Click);
    QAction* backup = add(edit1_, "createBackupFile1", QStringLiteral("Create &backup file"));
    backup->setCheckable(true);
    backup->setChecked(true);
    connect(add(edit1_, "Showoptionsfile1", QStringLiteral("Show options file")),
            &QAction::triggered, files, &MainFileCommands::ShowoptionsfileClick);

    // The Solve menu gets its items in CreateSolveMenu; only the menu and its names are made here.
    solve1_ = menuBar()->addMenu(QStringLiteral("&Solve"));
    solve1_->menuAction()->setObjectName(QStringLiteral("Solve1"));
    solve1_->setObjectName(QStringLiteral("Solve1Menu"));

    // "Post-2D": closes the 2-D view when it is in front, else shows it with its cut dialog for
    // a valid input or a run; a view that is shown but minimised or covered comes to the front.
    QAction* post2d = menuBar()->addAction(QStringLiteral("Post-2D"));
    post2d->setObjectName(QStringLiteral("N2D1"));
    BindToWindow(post2d, "Q7post2dForm");
    // Post-2D reaches the view's own methods by name through invokeMethod. If the view has no such
    // method, the call does nothing.
    connect(post2d, &QAction::triggered, this, [this] {
        QWidget* window = registry_.Find(QStringLiteral("Q7post2dForm"));
        if (!window) return;
        // A shown view that is minimised or covered is raised, never closed. Only a view already
        // in front reaches ToggleFromMainWindow while visible.
        if (window->isVisible() && !InFront(window, *activations_, this)) {
            // The view with its cut dialog, whichever of them was minimised.
            QMetaObject::invokeMethod(window, "BringToFront");
            activations_->BroughtToFront(window);
            return;
        }
        // A hidden view opens only during a run or for a valid text. For example, hidden, no run
        // and an invalid text returns here. Hidden during a run opens without validating, because
        // the test stops before ValidateInput.
        if (!window->isVisible() && !state_.Flags.CalculationRunning && !ValidateInput()) return;
        QMetaObject::invokeMethod(window, "ToggleFromMainWindow");
    });

    // "Post-3D": closes the 3-D view when it is in front, else shows it for a valid input or a
    // run; a view that is shown but minimised or covered comes to the front.
    QAction* post3d = menuBar()->addAction(QStringLiteral("&Post-3D"));
    post3d->setObjectName(QStringLiteral("Q7VIEW1"));
    BindToWindow(post3d, "Postform");
    connect(post3d, &QAction::triggered, this, [this] {
        QWidget* view = registry_.Find(QStringLiteral("Postform"));
        if (!view) return;
        // A view in front is closed. Any other view is raised when it is already shown, a run is
        // going, or the text validates. Because of short-circuit evaluation, ValidateInput runs
        // only for a hidden view outside a run.
        if (InFront(view, *activations_, this)) {
            view->close();
            return;
        }
        if (view->isVisible() || state_.Flags.CalculationRunning || ValidateInput()) {
            ShowInFront(view);
            activations_->BroughtToFront(view);
        }
    });

    QMenu* output = menuBar()->addMenu(QStringLiteral("&Output"));
    output->menuAction()->setObjectName(QStringLiteral("Output1"));
    // Adds an item bound to its window that calls ShowWindow with the window name and toggle flag.
    // The name is copied into a QString held by the handler, so nothing depends on the caller's
    // string after the build.
    auto show = [&](QMenu* menu, const char* name, const QString& caption, const char* variable,
                    bool toggle = false, const QKeySequence& key = {}) {
        QAction* action = BindToWindow(add(menu, name, caption, key), variable);
        const QString window = QString::fromLatin1(variable);
        connect(action, &QAction::triggered, this, [this, window, toggle] { ShowWindow(window, toggle); });
        return action;
    };
    // View sets is bound like the other items but has its own handler, since it must also update
    // the solve window's check box.
    BindToWindow(add(output, "ViewSets1", QStringLiteral("View sets"), Qt::Key_F11), "Setsform");
    connect(Action(QStringLiteral("ViewSets1")), &QAction::triggered, this, &MainWindow::ViewSets1Click);
    show(output, "TempAt", QStringLiteral("Temp at point"), "AskTempForm");
    show(output, "Temperaturealongline1", QStringLiteral("Temperature along line"), "GraphTForm");
    // The Recorder toggles in front like the Pre-processor, instead of going through ShowWindow.
    BindToWindow(add(output, "Record1", QStringLiteral("Recorder")), "RecordForm1");
    connect(Action(QStringLiteral("Record1")), &QAction::triggered, this, &MainWindow::Record1Click);
    output->addSeparator();
    // The report is reached by name, without the post-processor's headers.
    BindToWindow(add(output, "Previewreport1", QStringLiteral("Report preview"), Qt::Key_F2), "QRForm");
    // The report window is optional: if the registry does not hold it, F2 does nothing.
    connect(Action(QStringLiteral("Previewreport1")), &QAction::triggered, this, [this] {
        if (QWidget* report = registry_.Find(QStringLiteral("QRForm")))
            QMetaObject::invokeMethod(report, "Previewreport1Click");
    });
    show(output, "Reportoptions1", QStringLiteral("Report options"), "ReportOptionsForm");
    show(output, "Notes1", QStringLiteral("Project notes"), "NotesForm");
    // The info log is the only Output item that toggles: F12 shows it and a second F12 hides it.
    show(output, "Viewlogform1", QStringLiteral("View info log"), "MemoLogForm1", true, Qt::Key_F12);
    output->addSeparator();
    connect(add(output, "Outputfileoptions1", QStringLiteral("Output file options")),
            &QAction::triggered, files, &MainFileCommands::OutputfileoptionsClick);
    connect(add(output, "Viewoutputfile1", QStringLiteral("View output file")),
            &QAction::triggered, files, &MainFileCommands::ViewoutputfileClick);
    output->addSeparator();
    show(output, "WriteMatlab2D", QStringLiteral("Write temp plane"), "Matlab2dForm");
    show(output, "WriteMatlab", QStringLiteral("Write Matlab 3D"), "Matlabform");
    connect(add(output, "WriteConductances", QStringLiteral("Write cond && cap && T")),
            &QAction::triggered, files, &MainFileCommands::WriteConductancesClick);
    show(output, "Guessheatflowtemperature1", QStringLiteral("Guess heat flow/temperature"), "GuessForm");

    QMenu* options = menuBar()->addMenu(QStringLiteral("Options"));
    options->menuAction()->setObjectName(QStringLiteral("Options"));
    connect(add(options, "Defaultmaterialfile1", QStringLiteral("Default material file")),
            &QAction::triggered, this, &MainWindow::Defaultmaterialfile1Click);
    QAction* loadAtStartup = add(options, "Loaddesktopfileatstartup1",
                                 QStringLiteral("Load desktop file \"FENTO.DES\" at start-up"));
    loadAtStartup->setCheckable(true);
    // The check starts from the stored setting; Loaddesktopfileatstartup1Click handles the change.
    loadAtStartup->setChecked(state_.Shell.LoadDesktopAtStartup);
    connect(loadAtStartup, &QAction::triggered, this, &MainWindow::Loaddesktopfileatstartup1Click);
    connect(add(options, "Loaddesktop1", QStringLiteral("Load desktop file (FENTO.DES)")),
            &QAction::triggered, this, &MainWindow::Loaddesktop1Click);
    connect(add(options, "Savedesktop1", QStringLiteral("Save desktop file (FENTO.DES)")),
            &QAction::triggered, this, &MainWindow::Savedesktop1Click);
    QAction* notify = add(options, "RestoreAfterCalc", QStringLiteral("Notify when solved"));
    notify->setCheckable(true);
    notify->setChecked(state_.Shell.NotifyWhenSolved);
    // After the command runs, the check is set again from state_.Shell.NotifyWhenSolved. The item
    // therefore shows the stored setting, not just the flip Qt made on the click.
    connect(notify, &QAction::triggered, this, [this, notify] {
        runControl_->RestoreAfterCalcClick();
        notify->setChecked(state_.Shell.NotifyWhenSolved);
    });
    connect(add(options, "Showdebugwindow1", QStringLiteral("Show message window")),
            &QAction::triggered, this, &MainWindow::ShowMessageWindow);
    connect(add(options, "Restoreapplication1", QStringLiteral("Restore windows")),
            &QAction::triggered, this, &MainWindow::Restoreapplication1Click);

    // Keys without a visible item: they belong to the window itself, so that they work
    // while no menu shows them.
    auto key = [this](const char* name, const QKeySequence& sequence) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(sequence);
        addAction(action);
        return action;
    };
    connect(key("paste3", QKeySequence(Qt::CTRL | Qt::Key_V)), &QAction::triggered, editorCommands_.get(),
            &MainEditorCommands::paste3Click);
    // F6 is bound to BCform like a menu item, so ShowItemsOfBuiltWindows sets its visibility too.
    // Pressing it toggles that window.
    connect(BindToWindow(key("BCform1", Qt::Key_F6), "BCform"), &QAction::triggered, this,
            [this] { ShowWindow(QStringLiteral("BCform"), true); });
}

// findChildren searches recursively, so it reaches the items of every menu as well as the window's
// own key actions. Items with no window tag are left alone. For example, if the registry holds
// PreprocForm but not Q7post2dForm, Pre-processor shows and Post-2D is hidden.
void MainWindow::ShowItemsOfBuiltWindows() {
    for (QAction* action : findChildren<QAction*>()) {
        const QString window = action->property(WindowProperty).toString();
        if (!window.isEmpty()) action->setVisible(registry_.Find(window) != nullptr);
    }
}

void MainWindow::ViewSets1Click() {
    // The sets window toggles on each F11 press.
    ShowWindow(QStringLiteral("Setsform"), true);
    // The solve window's "Show flows" says whether the sets window is shown.
    if (QWidget* solve = registry_.Find(QStringLiteral("solvefm")))
        if (auto* showFlows = solve->findChild<QAbstractButton*>(QStringLiteral("CheckBoxShowsets"))) {
            // The blocker stops the check box from emitting while its check is set. Without it,
            // its own handler would run and could act on the sets window again.
            const QSignalBlocker blocker(showFlows);
            showFlows->setChecked(registry_.IsShowing(QStringLiteral("Setsform")));
        }
}

// The same front-or-hide rule as the Pre-processor item, so a covered recorder is raised rather
// than hidden.
void MainWindow::Record1Click() { ToggleInFront(registry_.Find(QStringLiteral("RecordForm1")), *activations_, this); }

void MainWindow::ShoweditorClick() {
    // The confirmation appears only when the panel is about to be shown. Hiding a visible panel
    // skips the question.
    if (!editorPanel_->isVisible() &&
        diagnostics_.MessageBox(
            platform::MessageKind::Confirmation,
            "Text input data are normally generated automatically upon graphical changes in the "
            "pre-processor. Input data may however be given directly in text mode instead (e.g to "
            "specify a better numerical mesh).  Note that all given text will be over-written when "
            "the pre-processor content is updated.  Also note that changes in the text editor will "
            "not update the graphical input given in the pre-processor.  Do you want to open the "
            "text editor?",
            platform::ButtonOk | platform::ButtonCancel, platform::ButtonOk) != platform::ButtonOk) {
        // Qt already turned the check on when the item was clicked. Any answer other than OK turns
        // it back off, so it matches the panel that stays hidden.
        Action(QStringLiteral("Showeditor"))->setChecked(false);
        return;
    }
    // The item's own check has already turned; the toggle below sets it from the panel.
    ToggleEditor();
}

void MainWindow::ToggleEditor() {
    // The new state comes from the panel's visibility, not from the item's check. Callers other
    // than the menu item can therefore use this toggle too.
    const bool shown = !editorPanel_->isVisible();
    // Setting the check emits toggled, which also enables or disables the editor submenu through
    // the connection made in CreateMenus.
    Action(QStringLiteral("Showeditor"))->setChecked(shown);
    editorPanel_->setVisible(shown);
    if (QAction* menu = Action(QStringLiteral("Editormenu1"))) menu->setEnabled(shown);
    // The pre-processor link is told whether the editor is shown.
    preprocessor_->SetWriteTextDuringDrag(shown);
}

// Fills the Solve menu made in CreateMenus, so it must run after it. Run commands are stored as
// member pointers of RunControl and called through runControl_ only when an item fires.
void MainWindow::CreateSolveMenu() {
    auto add = [this](const char* name, const QString& caption, const QKeySequence& key,
                      void (RunControl::*command)()) {
        QAction* action = solve1_->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) action->setShortcut(key);
        // runControl_ is dereferenced when the item fires, so it must be set by then, though not
        // at build time.
        connect(action, &QAction::triggered, this, [this, command] { ((*runControl_).*command)(); });
        return action;
    };
    // Solve-menu windows always open through ShowWindow without toggling.
    auto show = [this](const char* name, const QString& caption, const char* variable,
                       const QKeySequence& key = {}) {
        QAction* action = BindToWindow(solve1_->addAction(caption), variable);
        action->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) action->setShortcut(key);
        const QString window = QString::fromLatin1(variable);
        connect(action, &QAction::triggered, this, [this, window] { ShowWindow(window, false); });
    };
    show("StartsteadystateCEN1", QStringLiteral("Automatic mesh and L3D window"), "CENForm", Qt::Key_F7);
    solve1_->addSeparator();
    add("Start1", QStringLiteral("Start steady-state calculation"), Qt::Key_F9, &RunControl::Start1Click);
    show("Optsteadystate", QStringLiteral("Options for steady-state"), "Optform");
    add("Starttransientanalysis1", QStringLiteral("Start transient calculation"), Qt::Key_F10,
        &RunControl::Starttransientanalysis1Click);
    show("Optionstransient1", QStringLiteral("Options for transient"), "Transoptform");
    show("Screenupdate1", QStringLiteral("Screen update"), "ScreenUpdateForm");
    solve1_->addSeparator();
    add("ResetAll", QStringLiteral("&Reset calculation and temperatures"), Qt::Key_F8,
        &RunControl::ResetAllClick);
    // An empty key sequence leaves Reset calculation without a shortcut, unlike ResetAll on F8.
    add("Reset1", QStringLiteral("Reset calculation"), {}, &RunControl::Reset1Click);
    QAction* resetTemp = solve1_->addAction(QStringLiteral("Reset temperatures"));
    resetTemp->setObjectName(QStringLiteral("ResetTemp"));
    // Resetting the temperatures alone goes to the file commands, not to RunControl.
    connect(resetTemp, &QAction::triggered, fileCommands_.get(), &MainFileCommands::ResetTempClick);
    QAction* always = solve1_->addAction(QStringLiteral("Always reset temperatures when input changes"));
    always->setObjectName(QStringLiteral("Alwaysresettemperatureswheninputchanges1"));
    always->setCheckable(true);
    always->setChecked(state_.Flags.AlwaysResetTemperatures);
    connect(always, &QAction::triggered, this,
            [this](bool checked) { state_.Flags.AlwaysResetTemperatures = checked ? 1 : 0; });
    solve1_->addSeparator();
    show("Funcfm", QStringLiteral("Function"), "FuncForm");
}

// The Info menu is built here; its items open their windows without toggling.
void MainWindow::CreateInfoMenu() {
    QMenu* info = menuBar()->addMenu(QStringLiteral("&Info"));
    info->menuAction()->setObjectName(QStringLiteral("About1"));
    auto show = [this, info](const char* name, const QString& caption, const char* variable) {
        QAction* action = BindToWindow(info->addAction(caption), variable);
        action->setObjectName(QString::fromLatin1(name));
        const QString window = QString::fromLatin1(variable);
        connect(action, &QAction::triggered, this, [this, window] { ShowWindow(window, false); });
        return action;
    };
    show("About2", QStringLiteral("&About"), "AboutBoxForm");
    QAction* check = info->addAction(QStringLiteral("Check for updates"));
    check->setObjectName(QStringLiteral("Checkforupdates1"));
    connect(check, &QAction::triggered, this, [this] {
        // The update window is looked up by type and name. If the registry has none, the item does
        // nothing; otherwise the window is shown before the check starts.
        if (auto* update = registry_.Get<UpdateWindow>(QStringLiteral("UpdateForm"))) {
            update->show();
            update->CheckForUpdates();
        }
    });
    show("Systeminfo1", QStringLiteral("&System info"), "SysInfoForm");
}

}  // namespace fento::gui
