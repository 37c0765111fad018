#include "shell/gui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTextBlock>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <cstdio>
#include <filesystem>
#include <random>

#include "core/gui/TextEdit.h"
#include "core/solver/ProblemReset.h"
#include "core/results/RunReport.h"
#include "platform/FileIO.h"
#include "platform/TextCodec.h"
#include "shell/settings/DefaultMaterialList.h"
#include "shell/settings/DesktopFile.h"
#include "shell/inputdata/InputDataReader.h"
#include "shell/inputdata/InputErrorPlace.h"
#include "shell/MainFrame.h"
#include "shell/settings/OptionsFile.h"
#include "shell/problemfiles/ProblemFileNames.h"
#include "shell/system/UpdateCheck.h"
#include "core/gui/TimeFunctionDialog.h"
#include "core/gui/SolveWindow.h"
#include "shell/inputdata/gui/EditorCloseServices.h"
#include "shell/inputdata/gui/MainEditorCommands.h"
#include "shell/problemfiles/gui/MainFileCommands.h"
#include "shell/run/gui/MainRunWindows.h"
#include "shell/gui/FentoApplication.h"
#include "shell/messages/gui/MessageWindow.h"
#include "shell/settings/gui/DefaultMaterialDialog.h"
#include "shell/gui/SplashScreen.h"
#include "shell/system/gui/UpdateWindow.h"
#include "core/gui/GuiText.h"
#include "core/gui/WidgetHelpers.h"
#include "core/gui/WindowRoles.h"
#include "shell/gui/ActivationOrder.h"
#include "shell/gui/ApplicationSwitch.h"
#include "shell/gui/MainMenuKeys.h"

namespace fento::gui {

namespace {

const QColor ErrorRed(255, 0, 0);
}  // namespace

MainWindow::MainWindow(State& state, QtDiagnostics& diagnostics, WindowRegistry& registry)
    : state_(state), diagnostics_(diagnostics), registry_(registry), desktop_(registry) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("FENTO"));
    // The size of a first start; a desktop file's layout replaces it.
    resize(900, 650);
    CreateEditorAndStatusBars();
    fileCommands_ =
        std::make_unique<MainFileCommands>(*this, state_, diagnostics_, registry_, &settingsStore_);
    editorCommands_ = std::make_unique<MainEditorCommands>(*this, *editor_, state_, diagnostics_, registry_);
    CreateMenus();
    closeServices_ = fileCommands_->MakeCloseQueryServices();
    runWindows_ = std::make_unique<MainRunWindows>(*this, state_, diagnostics_, registry_);
    runControl_ = std::make_unique<RunControl>(state_, diagnostics_, diagnostics_, *runWindows_);
    CreateSolveMenu();
    CreateInfoMenu();
    // The main menu's function keys and its file keys work alike from every window of the
    // program (the message window after a start, the pick list, the record window, the views),
    // with the main window's questions; a window's own command on such a key comes first.
    MakeKeysProgramWide(*this, {"Start1", "Starttransientanalysis1", "ViewSets1", "Viewlogform1",
                                "StartsteadystateCEN1", "ResetAll", "Previewreport1", "BCform1",
                                "New1", "Open1", "Save1"});
    FormCreate();
}

MainWindow::~MainWindow() {
    if (auto* application = qobject_cast<FentoApplication*>(QCoreApplication::instance()))
        application->SetExceptionHandler({});
    diagnostics_.SetStatusSink({});
    diagnostics_.SetDialogParent(nullptr);
}

void MainWindow::CreateEditorAndStatusBars() {
    editorPanel_ = new QWidget(this);
    editorPanel_->setObjectName(QStringLiteral("EditorPanel"));
    editor_ = new TextEdit(editorPanel_);
    editor_->setObjectName(QStringLiteral("Editor1"));
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Courier New"), 8);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    editor_->setFont(font);
    QPalette palette = editor_->palette();
    palette.setColor(QPalette::Text, QColor(0, 0, 128));
    editor_->setPalette(palette);
    editor_->setStyleSheet(QStringLiteral("QPlainTextEdit { padding-left: 15px; padding-right: 5px; }"));
    connect(editor_, &QPlainTextEdit::textChanged, this, &MainWindow::Editor1Change);
    auto* panelLayout = new QVBoxLayout(editorPanel_);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(editor_);

    auto* bars = new QWidget(this);
    auto* barLayout = new QHBoxLayout(bars);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(2);
    auto makeBar = [&](const char* name, const QString& text, int stretch) {
        auto* bar = new QLabel(text, bars);
        bar->setObjectName(QString::fromLatin1(name));
        bar->setFrameShape(QFrame::Panel);
        bar->setFrameShadow(QFrame::Sunken);
        bar->setAutoFillBackground(true);
        barLayout->addWidget(bar, stretch);
        return bar;
    };
    messBar_ = makeBar("MessBar", QStringLiteral(" New file"), 1);
    recBar_ = makeBar("Recbar", QStringLiteral("Rec"), 0);
    recBar_->hide();
    // A click on "Rec" toggles the record window, as "Recorder" does.
    recBar_->installEventFilter(this);
    timeBar_ = makeBar("TimeBar", QString(), 0);
    timeBar_->setMinimumWidth(90);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(editorPanel_, 1);
    layout->addStretch(0);
    layout->addWidget(bars);
    setCentralWidget(central);

    timer1_ = new QTimer(this);
    timer1_->setInterval(1000);
    connect(timer1_, &QTimer::timeout, this, &MainWindow::Timer1Timer);
    timer1_->start();
    Timer1Timer();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    const QWidget* solve = registry_.Find(QStringLiteral("solvefm"));
    if (!solve || !solve->isVisible()) {
        Action(QStringLiteral("Start1"))->setEnabled(true);
        Action(QStringLiteral("Starttransientanalysis1"))->setEnabled(true);
    }
}

void MainWindow::FormCreate() {
    std::error_code error;
    const std::string directory = std::filesystem::current_path(error).string();
    ApplyMainWindowDefaults(state_, directory);
    ShowStatus(QStringLiteral("Current dir: ") + Q(state_.Shell.StartupDirectory));
    timeBar_->setToolTip(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    editorPanel_->setVisible(Action(QStringLiteral("Showeditor"))->isChecked());
    if (auto* application = qobject_cast<FentoApplication*>(QCoreApplication::instance()))
        application->SetExceptionHandler([this](const std::string& message) {
            ApplicationException(message);
        });
    if (state_.Files.InitialMaterialFile.empty())
        state_.Files.InitialMaterialFile = ReadInitialMaterialFile(state_.Files.StartDir);
    state_.Flags.InputChanged = 1;
    ResetProblem(state_, true);
    DisableResultExports();
    SetSteadyStateDefaults(state_);
    SetCurrentFileName(state_.Files, UntitledProjectName);
    UpdateCaption();
    // The options in force at start are the ones "unchanged" is measured against.
    TakeOptionSnapshot(state_);
    timerCheckUpdates_ = new QTimer(this);
    timerCheckUpdates_->setSingleShot(true);
    timerCheckUpdates_->setInterval(1000);
    connect(timerCheckUpdates_, &QTimer::timeout, this, &MainWindow::TimerCheckUpdatesTimer);
    timerCheckUpdates_->start();
    // An error from a window or from model code comes as " Error: " and its text: on red.
    diagnostics_.SetStatusSink([this](std::string_view text) {
        ShowStatus(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), text.starts_with(" Error: "));
    });
    diagnostics_.SetDialogParent(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
        if (window) lastActiveWindow_ = QApplication::activeWindow();
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState applicationState) {
                if (applicationState == Qt::ApplicationInactive) ApplicationDeactivate();
            });
}

QAction* MainWindow::Action(const QString& itemName) const {
    return findChild<QAction*>(itemName);
}

void MainWindow::UpdateCaption() {
    if (state_.Files.CurrentFileName.empty())
        setWindowTitle(QStringLiteral("FENTO (no current filename)"));
    else
        setWindowTitle(Q(CaptionText(state_.Files.CurrentFileName)));
}

void MainWindow::TimerCheckUpdatesTimer() {
    auto* update = registry_.Get<UpdateWindow>(QStringLiteral("UpdateForm"));
    if (!update || !OfferUpdateCheckAtStartup(update->Address(), state_.Flags)) return;
    // Offered at one start in five.
    if (std::uniform_int_distribution<int>(0, 99)(state_.Random) >= 20) return;
    if (diagnostics_.MessageBox(platform::MessageKind::Confirmation, "Check for updates?",
                                platform::ButtonYes | platform::ButtonNo,
                                platform::ButtonYes) != platform::ButtonYes)
        return;
    update->show();
    update->CheckForUpdates();
}

void MainWindow::DisableResultExports() {
    for (const char* name : {"WriteMatlab", "WriteMatlab2D"})
        if (QAction* action = Action(QString::fromLatin1(name))) action->setEnabled(false);
    state_.Flags.ResultsAvailable = 0;
}

void MainWindow::ShowStatus(const QString& text, bool error) {
    messBar_->setText(text);
    statusError_ = error;
    QPalette palette = messBar_->palette();
    palette.setColor(QPalette::Window, error ? ErrorRed : QApplication::palette().color(QPalette::Button));
    messBar_->setPalette(palette);
}

QString MainWindow::StatusText() const { return messBar_->text(); }

void MainWindow::Timer1Timer() {
    timeBar_->setText(QLocale().toString(QTime::currentTime(), QLocale::LongFormat));
}

// ---- The input-data editor ---------------------------------------------------------------

int MainWindow::LineCount() const { return editor_->document()->blockCount(); }

std::string MainWindow::LineText(int line) const {
    return editor_->document()->findBlockByNumber(line - 1).text().toStdString();
}

void MainWindow::SetMarker1(int line) {
    marker1Line_ = line;
    QList<QTextEdit::ExtraSelection> selections;
    const QTextBlock block = editor_->document()->findBlockByNumber(line - 1);
    if (line > 0 && block.isValid()) {
        QTextEdit::ExtraSelection selection;
        selection.format.setBackground(QColor(255, 200, 200));
        selection.format.setProperty(QTextFormat::FullWidthSelection, true);
        selection.cursor = QTextCursor(block);
        selections.push_back(selection);
    }
    editor_->setExtraSelections(selections);
}

int MainWindow::CaretLine() const { return editor_->textCursor().blockNumber() + 1; }

void MainWindow::MoveCaretToLineEnd(int line) {
    PutCaretAtLineEnd(*editor_, line);
}

void MainWindow::AppendLineBreak() {
    QTextCursor cursor(editor_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    MoveCaretToLineEnd(editor_->document()->blockCount() - 1);
}

bool MainWindow::UserIsEditing() const { return editorPanel_->isVisible() && editor_->hasFocus(); }

bool MainWindow::EditorPanelVisible() const { return editorPanel_->isVisible(); }

void MainWindow::ShowEditorPanel() {
    if (!editorPanel_->isVisible()) ToggleEditor();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == recBar_ && event->type() == QEvent::MouseButtonRelease) {
        Record1Click();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::SetStatusText(std::string_view text) {
    messBar_->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void MainWindow::SetStatusColor(StatusBarColor color) {
    ShowStatus(messBar_->text(), color == StatusBarColor::Red);
}

bool MainWindow::PreprocessorDrawingEmpty() const { return preprocessor_->DrawingEmpty(); }

void MainWindow::ClosePostProcessors() {
    for (const char* name : {"Postform", "Q7post2dForm"})
        if (QWidget* window = registry_.Find(QString::fromLatin1(name))) window->close();
}

void MainWindow::SetViewSetsCaption(std::string_view caption) {
    if (QAction* action = Action(QStringLiteral("ViewSets1")))
        action->setText(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

bool MainWindow::ValidateInput() {
    const bool valid = fento::ValidateInput(state_, *this, diagnostics_);
    // A batch job names the place of the first error; what follows from it is not reported again.
    if (!valid && state_.Flags.BatchMode && state_.Input.InputErrorCount > 0)
        BatchRunFailed(InputErrorPlaceText(state_.Files.CurrentFileName, marker1Line_,
                                           StatusText().toStdString()));
    return valid;
}

void MainWindow::Editor1Change() {
    if (state_.Input.WritingInputText) return;
    DisableResultExports();
    ShowStatus(QStringLiteral(" Press 'validate' to check input"));
    ClearMarker1();
    InputTextChanged();
    editor_->unsetCursor();
}

void MainWindow::InputTextChanged() {
    state_.Input.TextAheadOfTables = 1;
    state_.Flags.InputChanged = 1;
    state_.Flags.PostDataReady = 0;
    state_.Flags.Post2DDataReady = 0;
    if (state_.Input.ValidateAndUpdateGraphicsOnChange) {
        if (!ValidateInput()) return;
        if (!state_.Flags.TemperaturesFromFile && state_.Flags.AlwaysResetTemperatures &&
            !state_.Flags.KeepTemperatures)
            state_.Flags.TemperaturesValid = 0;
        state_.Flags.TemperaturesFromFile = 0;
        emit InputValidated();
    } else if (state_.Input.ValidateOnChange) {
        ValidateInput();
    }
}

void MainWindow::WriteInputText(const std::string& text) {
    state_.Input.WritingInputText = 1;
    editor_->setUpdatesEnabled(false);
    // A new text, without the undo history of the old one.
    editor_->setPlainText(Q(text));
    editor_->setUpdatesEnabled(true);
    state_.Input.WritingInputText = 0;
    state_.Flags.InputChanged = 1;
    state_.Flags.PostDataReady = 0;
    state_.Flags.Post2DDataReady = 0;
    Editor1Change();
}

bool MainWindow::OpenInputTextFile(const std::string& path) {
    std::string bytes;
    if (const platform::FileResult result = platform::ReadFileBytes(path, bytes, 1 << 26); !result) {
        diagnostics_.Notify(platform::MessageKind::Error, "Could not read " + path + ": " + result.Error);
        return false;
    }
    std::string text = platform::Cp1252ToUtf8(bytes);
    std::erase(text, '\r');
    state_.Files.CurrentFileName = path;
    UpdateCaption();
    diagnostics_.MessageLine("File read: " + path);
    editor_->setPlainText(QString::fromStdString(text));
    editor_->document()->setModified(false);
    return true;
}

// ---- Windows -----------------------------------------------------------------------------

void MainWindow::ShowWindow(const QString& variable, bool toggle) {
    QWidget* window = registry_.Find(variable);
    if (!window) return;
    if (toggle && window->isVisible()) {
        window->hide();
        return;
    }
    ShowInFront(window);
    if (activations_) activations_->BroughtToFront(window);
}

void MainWindow::ShowMessageWindow() { ShowWindow(QStringLiteral("Debug"), false); }

void MainWindow::Restoreapplication1Click() {
    // Raised from the back to the front in the order they were last active, so that the windows
    // come back as the person left them, the one last active in front.
    QList<QWidget*> shown;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) shown.append(window);
    if (activations_) shown = activations_->BackToFront(shown);
    const QList<QPointer<QWidget>> windows(shown.begin(), shown.end());
    for (int pass = 0; pass < 2; ++pass) {
        for (QWidget* window : windows) {
            if (!window) continue;  // closed while the events ran
            if (window->isMinimized()) window->showNormal();
            window->raise();
        }
        if (pass == 0) QCoreApplication::processEvents();
    }
}

void MainWindow::Defaultmaterialfile1Click() {
    if (auto* dialog = registry_.Get<DefaultMaterialDialog>(QStringLiteral("Defaultmtlform"))) ExecOver(dialog, this);
}

void MainWindow::ApplicationDeactivate() {
    // Another application became active: get out of its way, unless a dialog of ours is open.
    // While the window manager moves one of our windows by its title bar it holds the keyboard
    // and the program looks inactive, yet the window being moved is still the active one.
    if (!lastActiveWindow_ || state_.Flags.DialogOpen || QApplication::activeModalWidget()) return;
    // The window manager names the newly active window only after ours have lost the focus (and
    // passes through "no window" while one of ours closes or another opens): the switch is
    // judged a moment later, when the program is still inactive.
    QTimer::singleShot(250, this, [this] {
        if (QGuiApplication::applicationState() == Qt::ApplicationActive) return;
        if (state_.Flags.DialogOpen || QApplication::activeModalWidget()) return;
        // As a taskbar minimises: a maximised main window comes back maximised.
        if (AnotherApplicationIsActive()) MinimiseProgram(this);
    });
}

// ---- Start-up ----------------------------------------------------------------------------

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!firstActivationDone_) QTimer::singleShot(0, this, &MainWindow::FirstActivation);
}

void MainWindow::FirstActivation() {
    if (firstActivationDone_) return;
    firstActivationDone_ = true;
    const int errorsBefore = state_.Shell.ExceptionCount;
    if (splash_) {
        splash_->close();
        splash_->deleteLater();
        splash_ = nullptr;
    }
    const auto desktopFile = platform::FindFileCaseInsensitive(state_.Files.StartDir, DesktopFileName);
    std::string bytes;
    platform::FileResult read;
    if (desktopFile) read = platform::ReadFileBytes(*desktopFile, bytes, 1 << 20);
    // "there is none", or why the one that is there cannot be read (a FIFO, a folder, a loop of
    // links, no read permission).
    const std::string unreadable = desktopFile ? read.Error : platform::UnreadableEntry(state_.Files.StartDir, DesktopFileName);
    const std::string desktopState = unreadable.empty() ? std::string("Desktop file FENTO.DES not found")
                                                        : "Desktop file " + unreadable;
    if (desktopFile && read) {
        const DesktopStartup check = CheckDesktopFileAtStartup(platform::Cp1252ToUtf8(bytes));
        if (check == DesktopStartup::NotOk) {
            diagnostics_.Notify(platform::MessageKind::Information, "Desktop file FENTO.DES not OK.");
        } else {
            state_.Shell.LoadDesktopAtStartup = check == DesktopStartup::Load;
            Action(QStringLiteral("Loaddesktopfileatstartup1"))->setChecked(state_.Shell.LoadDesktopAtStartup);
            if (state_.Shell.LoadDesktopAtStartup) ReadDesktopFile(desktopFile->string());
        }
    } else {
        ShowStatus(QString::fromStdString(desktopState + ". Will be created..."));
        // A batch job shows no window to choose in: its log says what it goes on with.
        if (state_.Flags.BatchMode) {
            const std::string& materials = state_.Files.InitialMaterialFile;
            const bool found = platform::FindFileCaseInsensitive(state_.Files.StartDir, materials).has_value();
            const std::string materialsUnreadable = found ? std::string() : platform::UnreadableEntry(state_.Files.StartDir, materials);
            diagnostics_.Notify(platform::MessageKind::Information,
                                desktopState + ": the default material file is not chosen in a batch job. " +
                                    (found ? materials + " is used."
                                     : materialsUnreadable.empty()
                                         ? materials + " was not found either: the program's sample materials are used."
                                         : materialsUnreadable + "; the program's sample materials are used."));
        } else {
            diagnostics_.Notify(platform::MessageKind::Information,
                                "Please select the default material file for FENTO in the next window. "
                                "You can choose from English and German files.\n\n If you do not wish "
                                "to choose now the following will be used: " +
                                    state_.Files.InitialMaterialFile + ".");
            Defaultmaterialfile1Click();
        }
    }
    ShowWindow(QStringLiteral("PreprocForm"), false);
    ShowWindow(QStringLiteral("MatListForm"), false);
    ShowMessageWindow();
    for (const std::string& line : StartupTips()) diagnostics_.MessageLine(line);
    if (commandLine_) commandLine_();
    // An error of the start (a damaged desktop file) is reported before the tips; in a low
    // message window the tips would scroll it out of sight.
    if (state_.Shell.ExceptionCount != errorsBefore)
        if (auto* messages = registry_.Get<MessageWindow>(QStringLiteral("Debug"))) messages->ShowLastError();
}

// ---- Errors ------------------------------------------------------------------------------

void MainWindow::ApplicationException(const std::string& message) {
    // Also on standard error, as without a main window, so that a program started from a
    // terminal or watched by the desktop monkey shows that an exception reached the event loop;
    // a batch run reports its failure there itself.
    if (!state_.Flags.BatchMode) std::fprintf(stderr, "ERROR: %s\n", message.c_str());
    HandleApplicationException(state_, diagnostics_, message, *this);
    if (state_.Flags.BatchMode) BatchRunFailed(message);
}

void MainWindow::EndVisibleRun() {
    auto* solve = registry_.Get<SolveWindow>(QStringLiteral("solvefm"));
    if (solve && solve->isVisible()) solve->CalculationDone();
}

void MainWindow::EnableAutoMeshStart() {
    if (QWidget* autoMesh = registry_.Find(QStringLiteral("CENForm")))
        QMetaObject::invokeMethod(autoMesh, "EnableStart");
}

void MainWindow::BatchRunFailed(const std::string& reason) {
    const bool first = !batchFailed_;
    batchFailed_ = true;
    if (batchFailure_) {
        batchFailure_(reason);
        return;
    }
    // The first reason is the one that counts; what follows from it is not reported again.
    if (!first) return;
    diagnostics_.BatchLogLine(reason);
    std::fprintf(stderr, "FENTO: %s\n", reason.c_str());
    QTimer::singleShot(0, [] { QCoreApplication::exit(1); });
}

// ---- Run lock ----------------------------------------------------------------------------

void MainWindow::LockUserInterface() {
    for (const char* name : {"Transoptform", "SettForm", "insertmeshform"})
        if (QWidget* window = registry_.Find(QString::fromLatin1(name))) window->hide();
    for (const char* name : {"WriteMatlab", "WriteMatlab2D"})
        if (QAction* action = Action(QString::fromLatin1(name))) action->setEnabled(true);
    file2_->menuAction()->setEnabled(false);
    edit1_->menuAction()->setEnabled(false);
    for (const char* name : {"Find1", "Replace1", "Findnext1", "Reset1", "ResetTemp", "ResetAll"})
        if (QAction* action = Action(QString::fromLatin1(name))) action->setEnabled(false);
    editor_->setReadOnly(true);
    editor_->setEnabled(false);
    if (auto* function = registry_.Get<TimeFunctionDialog>(QStringLiteral("FuncForm"))) function->LockTypeChoice(true);
    // The Solve menu stays enabled, so that F9 and F10 reach the running solve window.
    emit UserInterfaceLocked(true);
}

void MainWindow::UnlockUserInterface() {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    UpdateCaption();
    file2_->menuAction()->setEnabled(true);
    solve1_->menuAction()->setEnabled(true);
    edit1_->menuAction()->setEnabled(true);
    for (const char* name : {"Find1", "Replace1", "Findnext1", "Reset1", "ResetTemp", "ResetAll"})
        if (QAction* action = Action(QString::fromLatin1(name))) action->setEnabled(true);
    editor_->setReadOnly(false);
    editor_->setEnabled(true);
    if (auto* function = registry_.Get<TimeFunctionDialog>(QStringLiteral("FuncForm"))) function->LockTypeChoice(false);
    emit UserInterfaceLocked(false);
}

void MainWindow::RestoreMenusAndCursor() {
    solve1_->menuAction()->setEnabled(true);
    file2_->menuAction()->setEnabled(true);
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    editor_->unsetCursor();
}

// ---- Desktop file ------------------------------------------------------------------------

std::string MainWindow::DesktopFilePath() const { return state_.Files.StartDir + DesktopFileName; }

void MainWindow::WriteDesktopFile(const std::string& path) {
    const DesktopContent content =
        desktop_.Capture(state_.Shell.ProgramTag, state_.Shell.LoadDesktopAtStartup);
    if (!fento::WriteDesktopFile(path, content))
        diagnostics_.Notify(platform::MessageKind::Information,
                            "Could not save file FENTO.DES. Make sure it is not write-protected!");
}

void MainWindow::ReadDesktopFile(const std::string& path) {
    const DesktopRead read = fento::ReadDesktopFile(path);
    if (read.HeaderRead) {
        state_.Shell.LoadDesktopAtStartup = read.LoadAtStartup;
        Action(QStringLiteral("Loaddesktopfileatstartup1"))->setChecked(read.LoadAtStartup);
    }
    QSize screen(800, 600);
    if (const QScreen* primary = QGuiApplication::primaryScreen()) screen = primary->size();
    desktop_.Apply(read, screen.width(), screen.height());
    if (!read.Complete()) {
        // A damaged layout is reported in the message window and the program goes on; a batch
        // job does not fail because of it, and its normal close writes the file anew.
        HandleApplicationException(state_, diagnostics_, read.Error, *this);
        return;
    }
    state_.Flags.DesktopLoaded = 1;
}

void MainWindow::Savedesktop1Click() {
    // When the file dialog and its overwrite question have closed, the window manager gives the
    // focus to a window of its choice: the window the person was in gets it back.
    const QPointer<QWidget> before = ActiveOrReturningWindow() ? ActiveOrReturningWindow()->window() : this;
    state_.Flags.DialogOpen = 1;
    QFileDialog dialog(this, QStringLiteral("Save FENTO desktop file"), QString(),
                       QStringLiteral("FENTO desktop file (*.DES)"));
    dialog.setObjectName(QStringLiteral("SaveDialogDSK"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("DES"));
    dialog.selectFile(Q(DesktopFilePath()));
    const bool chosen = ExecOver(&dialog, before) == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    state_.Flags.DialogOpen = 0;
    if (chosen) WriteDesktopFile(dialog.selectedFiles().front().toStdString());
    if (before && before->isVisible()) before->activateWindow();
}

void MainWindow::Loaddesktop1Click() {
    state_.Flags.DialogOpen = 1;
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Open FENTO desktop file"), Q(DesktopFilePath()),
        QStringLiteral("FENTO desktop file (*.DES)"));
    state_.Flags.DialogOpen = 0;
    if (!path.isEmpty()) ReadDesktopFile(path.toStdString());
}

void MainWindow::Loaddesktopfileatstartup1Click() {
    state_.Shell.LoadDesktopAtStartup = state_.Shell.LoadDesktopAtStartup ? 0 : 1;
    Action(QStringLiteral("Loaddesktopfileatstartup1"))->setChecked(state_.Shell.LoadDesktopAtStartup);
}

// ---- Close -------------------------------------------------------------------------------

void MainWindow::SetCloseQueryServices(std::unique_ptr<CloseQueryServices> services) {
    closeServices_ = std::move(services);
}

bool MainWindow::FormCloseQuery() { return QueryClose(state_, diagnostics_, *closeServices_); }

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // The desktop file keeps where a person had the windows. A batch job whose windows were on
    // no screen (the offscreen platform) has no such layout: it leaves the file as it was.
    if (!state_.Flags.BatchMode || QGuiApplication::platformName() != QLatin1String("offscreen"))
        WriteDesktopFile(DesktopFilePath());
    event->accept();
}

}  // namespace fento::gui
