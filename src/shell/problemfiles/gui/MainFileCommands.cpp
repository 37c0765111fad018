/*
 * Binds the toolkit-independent file commands to the main window's Qt widgets, with
 * MainFileCommands acting as the host those commands call. Its menu slots forward to the fento::
 * functions with the shared State and diagnostics, and most of them then rebuild the recent-files
 * menu, since the command may have changed the list. Host methods reach the editor and actions
 * through MainWindow and other windows by name through the WindowRegistry, and most skip a window
 * that is not registered. Project commands need the project host project_: without it they do
 * nothing or refuse the file. FileCloseServices answers the close query's save questions through
 * these same commands.
 */
#include "shell/problemfiles/gui/MainFileCommands.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>

#include "core/model/Preparation.h"
#include "core/solver/ProblemReset.h"
#include "core/gui/FunctionStepsWindow.h"
#include "core/gui/SolveWindow.h"
#include "shell/run/gui/RecordWindowLink.h"
#include "shell/inputdata/InputTextFile.h"
#include "shell/run/OutputFileChoice.h"
#include "shell/problemfiles/ProblemFileNames.h"
#include "shell/inputdata/gui/EditorCloseServices.h"
#include "shell/problemfiles/gui/RecentFilesMenu.h"
#include "shell/batch/gui/BatchMinimiser.h"
#include "shell/batch/gui/BatchWindow.h"
#include "shell/gui/MainWindow.h"
#include "shell/messages/gui/ProjectNotesWindow.h"
#include "shell/gui/WindowRegistry.h"
#include "core/gui/GuiText.h"
#include "core/gui/WindowRoles.h"

namespace fento::gui {

namespace {


// Runs a modal Qt file dialog; in open mode only an existing file can be picked. It returns the
// first selected path, or nothing when the dialog is cancelled or gives no file. The parent is
// held in a QPointer, which becomes null if that window is destroyed while the dialog runs.
std::optional<std::string> RunFileDialog(QWidget* parent, const FileDialogRequest& request,
                                         QFileDialog::AcceptMode mode) {
    // Over the window the command came from (the pre-processor's Export Q7P asks from there, not
    // from the main window); that window has the focus again when the dialog closes.
    QWidget* active = ActiveOrReturningWindow();
    QPointer<QWidget> asking = DialogParent(active ? active : parent);
    QFileDialog dialog(asking, Q(request.Title), QString(), Q(request.Filter));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    // The default suffix is added when the typed name has none, and the start name is preselected.
    if (!request.DefaultSuffix.empty()) dialog.setDefaultSuffix(Q(request.DefaultSuffix));
    if (!request.StartName.empty()) dialog.selectFile(Q(request.StartName));
    const int result = dialog.exec();
    HandFocusBack(asking);
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

// The close query's questions about the input-data text and the temperature field.
class FileCloseServices : public EditorCloseServices {
public:
    FileCloseServices(MainFileCommands& files, MainWindow& main, State& state,
                      QtDiagnostics& diagnostics, WindowRegistry& registry)
        : EditorCloseServices(main.Editor1(), registry),
          files_(files), main_(main), state_(state), diagnostics_(diagnostics) {}

    // A change of the options counts as a change of the text: they are saved together.
    bool InputTextModified() const override {
        return EditorCloseServices::InputTextModified() || OptionsChanged(state_);
    }
    std::optional<std::string> AskInputFileName() override {
        return files_.ChooseFileToSave({"Save FENTO data file", "FENTO input data file (*.dat *.DAT)",
                                        "dat", EditorFilePath(state_.Files).string()});
    }
    bool SaveInputTextAs(const std::string& path) override {
        // The version line goes in before the text is written, so the saved file carries it. A
        // failed write returns false with the editor still marked modified. After a write the path
        // becomes the current file. Only a .DAT name, compared upper-case so that x.dat counts,
        // also saves the option file and enters the recent list; the result then depends on the
        // option save, where any outcome but Failed counts as saved.
        if (NeedsVersionLine(state_.Files.CurrentFileName, files_.EditorText()))
            files_.InsertFirstLine(VersionLine);
        if (!fento::SaveInputText(path, files_.EditorText(), files_.CreateBackupFile(), diagnostics_))
            return false;
        files_.SetEditorModified(false);
        SetCurrentFileName(state_.Files, path);
        files_.UpdateCaption();
        if (UpperExtension(path) != ".DAT") return true;
        const bool optionsSaved = SaveOptionFile(state_, diagnostics_) != OptionSaveResult::Failed;
        files_.RecentFiles().AddRecentFile(path);
        files_.RecentFilesChanged();
        return optionsSaved;
    }
    // Saves through Save2Click, which also rebuilds the recent-files menu.
    bool SaveInputText() override { return files_.Save2Click(); }
    // A batch job whose record could not be saved has lost what it recorded.
    void RecordNotSaved(const std::string& reason) override { main_.BatchRunFailed(reason); }

    bool ProjectFilesAvailable() const override { return files_.ProjectFiles() != nullptr; }
    bool DrawingIsEmpty() const override {
        // Without a project host there is no drawing to lose, so the drawing counts as empty.
        return !files_.ProjectFiles() || files_.ProjectFiles()->DrawingEmpty();
    }
    std::optional<std::string> AskProjectFileName() override {
        // The start name is the problem's base name with .Q7P, with no folder.
        return files_.ChooseFileToSave({"Save FENTO project file", "FENTO project file (*.Q7P *.q7p)",
                                        "Q7P", ProblemBaseName(state_.Files.CurrentFileName) + ".Q7P"});
    }
    bool SaveProjectAs(const std::string& path) override {
        // The current file name, the working folder and the recent list all change before the
        // project is written, so they stay changed if the write then fails. SaveProject writes to
        // the new current name.
        SetCurrentFileName(state_.Files, path);
        files_.UpdateCaption();
        if (const auto folder = ProblemFolder(state_.Files); !folder.empty())
            files_.MakeFolderCurrent(folder);
        files_.RecentFiles().AddRecentFile(path);
        files_.RecentFilesChanged();
        return SaveProject();
    }
    bool SaveProject() override {
        if (!files_.ProjectFiles() || !files_.ProjectFiles()->SaveProject(state_.Files.CurrentFileName))
            return false;
        // ProjectSaved is raised only after a write that succeeded.
        state_.Flags.ProjectSaved = 1;
        return true;
    }
    bool QueryRewriteTemperatureFile() override {
        // The field a batch job was asked to write: a failed write fails the job.
        if (state_.Flags.BatchMode && !state_.Flags.BatchOutTemperatureFile.empty()) {
            const std::string path = state_.Flags.BatchOutTemperatureFile;
            if (!WriteTemperatureFieldFile(state_, diagnostics_, files_, path))
                main_.BatchRunFailed("The temperature field could not be written to " + path);
            // Returns true even after a failed write: the failure ends the batch job through
            // BatchRunFailed, and closing goes on.
            return true;
        }
        return fento::QueryRewriteTemperatureFile(state_, diagnostics_, files_);
    }

private:
    MainFileCommands& files_;
    MainWindow& main_;
    State& state_;
    QtDiagnostics& diagnostics_;
};

}  // namespace

MainFileCommands::MainFileCommands(MainWindow& main, State& state, QtDiagnostics& diagnostics,
                                   WindowRegistry& registry, SettingsStore* store)
    : QObject(nullptr),
      main_(main),
      state_(state),
      diagnostics_(diagnostics),
      registry_(registry),
      recentList_(store) {
    // The main window's recent list is kept under the key RecFile with up to ten entries, above
    // the list's default of five. ChooseFileToOpen and ChooseFileToSave call through the two
    // dialog members set below.
    recentList_.IniFileName = "RecFile";
    recentList_.MaxRecFiles = 10;
    AskOpenFileName = [this](const FileDialogRequest& request) {
        return RunFileDialog(&main_, request, QFileDialog::AcceptOpen);
    };
    AskSaveFileName = [this](const FileDialogRequest& request) {
        return RunFileDialog(&main_, request, QFileDialog::AcceptSave);
    };
}

MainFileCommands::~MainFileCommands() = default;

void MainFileCommands::AttachRecentFiles(QMenu& fileMenu) {
    // The stored list is read before the menu is built from it. The menu is a child of this
    // object; until this runs, recentMenu_ is null and RecentFilesChanged does nothing. A chosen
    // entry reaches RecentFileClick with its position.
    recentList_.Load();
    recentMenu_ = new RecentFilesMenu(fileMenu, recentList_, this);
    connect(recentMenu_, &RecentFilesMenu::EntryChosen, this, &MainFileCommands::RecentFileClick);
    recentMenu_->Rebuild();
}

void MainFileCommands::RecentFilesChanged() {
    if (recentMenu_) recentMenu_->Rebuild();
}

std::unique_ptr<CloseQueryServices> MainFileCommands::MakeCloseQueryServices() {
    // Each call makes a new set of services bound to this object and the main window.
    return std::make_unique<FileCloseServices>(*this, main_, state_, diagnostics_, registry_);
}

// ---- Menu commands -----------------------------------------------------------------------

void MainFileCommands::New1Click() {
    // Without a project host the project commands do nothing. New leaves the recent menu as it is,
    // while Open and the saves rebuild it.
    if (project_) fento::New1Click(state_, diagnostics_, *this, *project_);
}

void MainFileCommands::Open1Click() {
    if (!project_) return;
    fento::Open1Click(state_, diagnostics_, *this, *project_);
    RecentFilesChanged();
}

bool MainFileCommands::Save1Click() {
    if (!project_) return false;
    const bool saved = fento::Save1Click(state_, diagnostics_, *this, *project_);
    RecentFilesChanged();
    return saved;
}

bool MainFileCommands::SaveAs1Click() {
    if (!project_) return false;
    const bool saved = fento::SaveAs1Click(state_, diagnostics_, *this, *project_);
    RecentFilesChanged();
    return saved;
}

void MainFileCommands::New2Click() { fento::New2Click(state_, diagnostics_, *this); }

void MainFileCommands::NewtemplateClick() { fento::NewtemplateClick(state_, diagnostics_, *this); }

void MainFileCommands::Open2Click() {
    fento::Open2Click(state_, diagnostics_, *this);
    RecentFilesChanged();
}

bool MainFileCommands::Save2Click() {
    const bool saved = fento::Save2Click(state_, diagnostics_, *this);
    RecentFilesChanged();
    return saved;
}

bool MainFileCommands::SaveAs2Click() {
    const bool saved = fento::SaveAs2Click(state_, diagnostics_, *this);
    RecentFilesChanged();
    return saved;
}

void MainFileCommands::RecentFileClick(int position) {
    fento::RecentFileList1Click(state_, diagnostics_, *this, position);
    RecentFilesChanged();
}

void MainFileCommands::ReadTempijkClick() { fento::ReadTempijkClick(state_, diagnostics_, *this); }

void MainFileCommands::WriteTempijkClick() { fento::WriteTempijkClick(state_, diagnostics_, *this); }

void MainFileCommands::ResetTempClick() { fento::ResetTempClick(state_, diagnostics_, *this); }

void MainFileCommands::WriteConductancesClick() {
    fento::WriteConductancesClick(state_, diagnostics_, *this);
}

void MainFileCommands::ResetTemperatures() { fento::ResetTemperatures(state_, *this); }

void MainFileCommands::ShowoptionsfileClick() { ShowWindow("optfileform"); }

void MainFileCommands::OutputfileoptionsClick() { ShowWindow("SettForm"); }

void MainFileCommands::ViewoutputfileClick() {
    if (!OutputFileToView(state_, diagnostics_)) return;
    if (QWidget* viewer = registry_.Find(QStringLiteral("EditOutForm"))) {
        // Showing it again reloads the file.
        viewer->hide();
        ShowInFront(viewer);
    }
}

void MainFileCommands::ShowWindow(const char* variable) {
    ShowInFront(registry_.Find(QString::fromLatin1(variable)));
}

// ---- ProblemFileHost ---------------------------------------------------------------------

void MainFileCommands::CloseSecondaryWindows() {
    // DialogOpen is cleared first. The first group of windows is closed only when visible; the
    // second group is hidden whether shown or not.
    state_.Flags.DialogOpen = 0;
    for (const char* name : {"solvefm", "Postform", "Q7post2dForm", "Setsform", "AskTempForm"})
        if (QWidget* window = registry_.Find(QString::fromLatin1(name)); window && window->isVisible())
            window->close();
    for (const char* name : {"BCform", "FuncForm", "insertmeshform", "Optform", "Transoptform",
                             "ScreenUpdateForm", "RecordForm1", "Chart1form", "ObjEditor"})
        if (QWidget* window = registry_.Find(QString::fromLatin1(name))) window->hide();
}

void MainFileCommands::Close3DPostprocessor() {
    if (QWidget* window = registry_.Find(QStringLiteral("Postform")); window && window->isVisible())
        window->close();
}

void MainFileCommands::ResetProblem() {
    // The caption reads "Please wait..." while the problem state is reset. The record window is
    // told next, and ProblemReset is emitted last so that listeners see the reset state.
    main_.setWindowTitle(QStringLiteral("Please wait..."));
    fento::ResetProblem(state_, false);
    if (RecordWindowLink* record = FindRecordWindow(registry_)) record->ProblemReset();
    emit main_.ProblemReset();
}

void MainFileCommands::DisableResultExports() { main_.DisableResultExports(); }

// The record window comes with the records: until it is there, there is no record to keep.
void MainFileCommands::ClearRecord() {
    if (RecordWindowLink* record = FindRecordWindow(registry_)) record->ClearRecord(true);
}

void MainFileCommands::ShowStartCaptions() {
    main_.Action(QStringLiteral("Start1"))->setText(QStringLiteral("&Start steady-state calculation"));
    main_.Action(QStringLiteral("Starttransientanalysis1"))
        ->setText(QStringLiteral("&Start transient calculation"));
}

void MainFileCommands::UpdateCaption() { main_.UpdateCaption(); }

void MainFileCommands::SetBusy(bool busy) {
    // Each busy call pushes one wait cursor, but ending pops every override cursor. Unbalanced
    // calls therefore still end normal: two SetBusy(true) followed by one SetBusy(false) leave no
    // wait cursor.
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void MainFileCommands::MakeFolderCurrent(const std::filesystem::path& folder) {
    std::error_code error;
    // The non-throwing overload is used: a folder that cannot be entered is reported as a message
    // line, and the command goes on.
    std::filesystem::current_path(folder, error);
    if (error)
        diagnostics_.MessageLine("Could not change to folder " + folder.string() + ": " +
                                 error.message());
}

std::filesystem::path MainFileCommands::TemplateDirectory() const {
    return state_.Shell.TemplateDirectory;
}

bool MainFileCommands::CloseQuery() { return main_.FormCloseQuery(); }

void MainFileCommands::SetEditorText(const std::string& text) {
    // The commands run the change handling themselves once the text and its options are in.
    const QSignalBlocker blocker(main_.Editor1());
    main_.Editor1()->setPlainText(Q(text));
    // The loaded text counts as unmodified.
    main_.Editor1()->document()->setModified(false);
}

std::string MainFileCommands::EditorText() const {
    return main_.Editor1()->toPlainText().toStdString();
}

bool MainFileCommands::EditorModified() const { return main_.Editor1()->document()->isModified(); }

void MainFileCommands::SetEditorModified(bool modified) {
    main_.Editor1()->document()->setModified(modified);
}

int MainFileCommands::EditorLineCount() const { return main_.LineCount(); }

void MainFileCommands::InsertFirstLine(const std::string& line) {
    // The program writes this line while saving: it is no edit, so a finished run and its
    // results stay as they are.
    const QSignalBlocker blocker(main_.Editor1());
    QTextCursor cursor(main_.Editor1()->document());
    cursor.movePosition(QTextCursor::Start);
    cursor.insertText(Q(line) + QLatin1Char('\n'));
}

void MainFileCommands::ShowEditorPanel() { main_.ShowEditorPanel(); }

void MainFileCommands::FocusEditor() { main_.Editor1()->setFocus(); }

void MainFileCommands::EditorChanged() { main_.Editor1Change(); }

bool MainFileCommands::CreateBackupFile() const {
    const QAction* backup = main_.Action(QStringLiteral("createBackupFile1"));
    // False when the action is not found as well as when it is not ticked.
    return backup && backup->isChecked();
}

void MainFileCommands::ClearDrawing() {
    // Without a project host, only the flag that the drawing has objects is cleared.
    if (project_)
        project_->ClearDrawing();
    else
        state_.Flags.DrawingHasObjects = 0;
}

void MainFileCommands::ClearNotes() {
    if (auto* notes = registry_.Get<ProjectNotesWindow>(QStringLiteral("NotesForm")))
        notes->SetNotesText(QString());
}

void MainFileCommands::LoadProjectIntoPreprocessor(const std::filesystem::path& path) {
    if (!project_) {
        diagnostics_.MessageLine("Project file " + path.string() +
                                 " not loaded: this build has no pre-processor.");
        return;
    }
    // No beforeReplace step is given, and the pre-processor is shown only when the project was
    // loaded.
    if (project_->LoadProject(path, {})) project_->ShowPreprocessor();
}

void MainFileCommands::HidePreprocessor() {
    if (QWidget* window = registry_.Find(QStringLiteral("PreprocForm"))) window->hide();
}

void MainFileCommands::OpenProjectFile(const std::filesystem::path& path) {
    if (project_) {
        fento::OpenProjectFile(state_, diagnostics_, *this, *project_, path.string());
        return;
    }
    // Without a project host the file is refused: a batch job fails with the reason, and an
    // interactive session gets an error message.
    const std::string reason =
        "Could not open " + path.string() + ": this build opens input-data texts (.DAT) only.";
    if (state_.Flags.BatchMode) {
        main_.BatchRunFailed(reason);
        return;
    }
    diagnostics_.Notify(platform::MessageKind::Error, reason);
}

bool MainFileCommands::ValidateInput() { return main_.ValidateInput(); }

bool MainFileCommands::ReadTemperatureFile(const std::filesystem::path& path) {
    return ReadTemperatureFieldFile(state_, diagnostics_, *this, path);
}

void MainFileCommands::BatchJobFailed(const std::string& reason) { main_.BatchRunFailed(reason); }

std::optional<std::string> MainFileCommands::ChooseFileToOpen(const FileDialogRequest& request) {
    return AskOpenFileName(request);
}

std::optional<std::string> MainFileCommands::ChooseFileToSave(const FileDialogRequest& request) {
    return AskSaveFileName(request);
}

// ---- TemperatureFieldHost ----------------------------------------------------------------

void MainFileCommands::PrepareMeshAndConductances() {
    fento::PrepareMeshAndConductances(state_, diagnostics_, nullptr, PreparationPurpose::FieldTransfer);
}

void MainFileCommands::PrepareCellMap() { fento::PrepareCellMap(state_); }

void MainFileCommands::SetCaption(const std::string& caption) { main_.setWindowTitle(Q(caption)); }

// processEvents runs pending events, repaints and user input among them, which is why the callers
// hold the busy state around the long steps that call this.
void MainFileCommands::LetEventsRun() { QCoreApplication::processEvents(); }

void MainFileCommands::RefreshResultWindows() {
    // Visible result windows get a repaint request; ResultsReplaced is emitted whether or not any
    // of them was visible.
    for (const char* name : {"AskTempForm", "Postform", "Q7post2dForm", "GraphTForm"})
        if (QWidget* window = registry_.Find(QString::fromLatin1(name)); window && window->isVisible())
            window->update();
    emit main_.ResultsReplaced();
}

// ---- CommandLineHost ---------------------------------------------------------------------

void MainFileCommands::OpenInputDataFile(const std::string& path) {
    fento::OpenInputDataFile(state_, diagnostics_, *this, path);
}

void MainFileCommands::OpenProjectFile(const std::string& path) {
    OpenProjectFile(std::filesystem::path(path));
    // Success is judged by the current file name being exactly path afterwards, and only then is
    // the path put at the top of the recent list. Any other outcome fails a batch job. Without a
    // project host neither branch runs, since the call above has already reported the refusal.
    if (project_ && state_.Files.CurrentFileName == path) {
        recentList_.AddRecentFile(path);
        RecentFilesChanged();
    } else if (project_ && state_.Flags.BatchMode) {
        // A project that was not opened leaves the batch job without its problem.
        main_.BatchRunFailed("Could not open " + path + ".");
    }
}

void MainFileCommands::ShowBatchJob(const std::string& argumentLine,
                                    const std::vector<std::string>& memoLines) {
    // The batch window shows the trimmed argument line and the memo lines, replacing earlier ones.
    // The application is then minimised when BatchMinimize is set.
    main_.setWindowTitle(QStringLiteral("BATCH JOB STARTED"));
    if (auto* batch = registry_.Get<BatchWindow>(QStringLiteral("BatchForm"))) {
        batch->L1->setText(Q(argumentLine).trimmed());
        batch->Memo1->clear();
        for (const std::string& line : memoLines) batch->Memo1->appendPlainText(Q(line));
        batch->show();
        batch->raise();
    }
    if (state_.Flags.BatchMinimize) MinimiseApplication();
}

void MainFileCommands::MinimiseApplication() {
    // Every window of the program, and those the run shows or restores later (the solve
    // window, the 3-D view, the message window), stays minimised.
    BatchMinimiser::Start();
}

bool MainFileCommands::BatchJobHasFailed() const { return main_.BatchHasFailed(); }

bool MainFileCommands::StartBatchRecord(const std::filesystem::path& recordFile) {
    RecordWindowLink* record = FindRecordWindow(registry_);
    std::string reason;
    // Without a record window there is nothing to record and the job goes on. A record that cannot
    // start fails the job with the reason the window gave.
    if (!record || record->StartBatchRecord(recordFile, reason)) return true;
    main_.BatchRunFailed(reason);
    return false;
}

void MainFileCommands::StartSteadyRun() {
    // Nothing starts once the batch job has failed. The automatic-mesh starter runs only when
    // BatchAutoMesh is set and a starter is present; otherwise the plain steady-state start is
    // used.
    if (main_.BatchHasFailed()) return;
    if (state_.Flags.BatchAutoMesh && autoMeshStarter_)
        autoMeshStarter_();
    else
        main_.runControl().Start1Click();
}

void MainFileCommands::StartTransientRun() {
    // The automatic mesh is a steady-state sequence: beside "t" the keyword "aut" starts nothing,
    // and the transient job ends and closes as any other rather than wait for a sequence.
    state_.Flags.BatchAutoMesh = 0;
    if (!main_.BatchHasFailed()) main_.runControl().Starttransientanalysis1Click();
}

// ---- OptionFileListener ------------------------------------------------------------------

void MainFileCommands::LoadStepsFile(const std::filesystem::path& path) {
    // Loaded only when the steps window exists.
    if (auto* steps = registry_.Get<FunctionStepsWindow>(QStringLiteral("StepsForm")))
        steps->LoadSteps(path.string());
}

void MainFileCommands::OptionFileUnreadable(const std::string& reason) {
    // Only a batch job fails on an unreadable option file; otherwise nothing is done here.
    if (state_.Flags.BatchMode) main_.BatchRunFailed(reason);
}

void MainFileCommands::ShowOptions() {
    // The options window is not shown during a batch job.
    if (!state_.Flags.BatchMode) ShowWindow("optfileform");
}

}  // namespace fento::gui
