#pragma once
// The main window's file side: the input-data file commands, the recent-file list, the options
// file, the temperature-field commands, the output-file options and viewer, and the command
// line. The steps live in the model (ProblemFileCommands, TemperatureFieldCommands,
// CommandLineRun, OptionsFile); this class answers what they ask of the windows.

#include <QObject>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/State.h"
#include "shell/CloseQuery.h"
#include "shell/batch/CommandLineRun.h"
#include "shell/settings/OptionsFile.h"
#include "shell/problemfiles/ProblemFileCommands.h"
#include "shell/problemfiles/ProjectFileCommands.h"
#include "shell/problemfiles/RecentFileList.h"
#include "shell/problemfiles/TemperatureFieldCommands.h"
#include "shell/messages/gui/QtDiagnostics.h"

class QMenu;

namespace fento::gui {

class RecentFilesMenu;
class MainWindow;
class WindowRegistry;

class MainFileCommands : public QObject,
                         public ProblemFileHost,
                         public TemperatureFieldHost,
                         public CommandLineHost,
                         public OptionFileListener {
    Q_OBJECT
public:
    // store keeps the recent-file list; null keeps it in memory only.
    MainFileCommands(MainWindow& main, State& state, QtDiagnostics& diagnostics,
                     WindowRegistry& registry, SettingsStore* store);
    ~MainFileCommands() override;

    // Puts the recent-file entries below the last item of the File menu and loads the list.
    void AttachRecentFiles(QMenu& fileMenu);
    // Rebuilds the recent-file entries after the list may have changed.
    void RecentFilesChanged();

    // The pre-processor's side of the project commands; without it the program refuses
    // project files.
    void SetProjectFiles(ProjectFileHost* project) { project_ = project; }
    ProjectFileHost* ProjectFiles() const { return project_; }

    // Menu commands.
    void New1Click();
    void Open1Click();
    bool Save1Click();
    bool SaveAs1Click();
    void New2Click();
    void NewtemplateClick();
    void Open2Click();
    bool Save2Click();
    bool SaveAs2Click();
    void RecentFileClick(int position);
    void ReadTempijkClick();
    void WriteTempijkClick();
    void ResetTempClick();
    void WriteConductancesClick();
    void ShowoptionsfileClick();
    void OutputfileoptionsClick();
    void ViewoutputfileClick();

    // The close query's questions that belong to the files.
    std::unique_ptr<CloseQueryServices> MakeCloseQueryServices();
    // "Reset temperatures" of the reset commands.
    void ResetTemperatures();

    // The file dialogs; replaceable (tests). They return the chosen path or nothing.
    std::function<std::optional<std::string>(const FileDialogRequest&)> AskOpenFileName,
        AskSaveFileName;

    // ProblemFileHost (and the members TemperatureFieldHost shares with it).
    void CloseSecondaryWindows() override;
    void Close3DPostprocessor() override;
    void ResetProblem() override;
    void DisableResultExports() override;
    void ClearRecord() override;
    void ShowStartCaptions() override;
    void UpdateCaption() override;
    void SetBusy(bool busy) override;
    void MakeFolderCurrent(const std::filesystem::path& folder) override;
    std::filesystem::path TemplateDirectory() const override;
    bool CloseQuery() override;
    void SetEditorText(const std::string& text) override;
    std::string EditorText() const override;
    bool EditorModified() const override;
    void SetEditorModified(bool modified) override;
    int EditorLineCount() const override;
    void InsertFirstLine(const std::string& line) override;
    void ShowEditorPanel() override;
    void FocusEditor() override;
    void EditorChanged() override;
    bool CreateBackupFile() const override;
    void ClearDrawing() override;
    void ClearNotes() override;
    void LoadProjectIntoPreprocessor(const std::filesystem::path& path) override;
    void HidePreprocessor() override;
    void OpenProjectFile(const std::filesystem::path& path) override;
    OptionFileListener& OptionListener() override { return *this; }
    bool ValidateInput() override;
    bool ReadTemperatureFile(const std::filesystem::path& path) override;
    void BatchJobFailed(const std::string& reason) override;
    std::optional<std::string> ChooseFileToOpen(const FileDialogRequest& request) override;
    std::optional<std::string> ChooseFileToSave(const FileDialogRequest& request) override;
    TRecentFileList& RecentFiles() override { return recentList_; }

    // TemperatureFieldHost.
    void PrepareMeshAndConductances() override;
    void PrepareCellMap() override;
    void SetCaption(const std::string& caption) override;
    void LetEventsRun() override;
    void RefreshResultWindows() override;

    // CommandLineHost.
    void OpenInputDataFile(const std::string& path) override;
    void OpenProjectFile(const std::string& path) override;
    void ShowBatchJob(const std::string& argumentLine,
                      const std::vector<std::string>& memoLines) override;
    bool StartBatchRecord(const std::filesystem::path& recordFile) override;
    bool BatchJobHasFailed() const override;
    // A steady batch start with "aut" runs the automatic mesh through starter.
    void SetAutoMeshStarter(std::function<void()> starter) { autoMeshStarter_ = std::move(starter); }
    void StartSteadyRun() override;
    void StartTransientRun() override;

    // OptionFileListener.
    void LoadStepsFile(const std::filesystem::path& path) override;
    void ShowOptions() override;
    void OptionFileUnreadable(const std::string& reason) override;

private:
    void ShowWindow(const char* variable);
    // Batch keyword "min".
    void MinimiseApplication();

    MainWindow& main_;
    State& state_;
    QtDiagnostics& diagnostics_;
    WindowRegistry& registry_;
    TRecentFileList recentList_;
    RecentFilesMenu* recentMenu_ = nullptr;
    ProjectFileHost* project_ = nullptr;
    std::function<void()> autoMeshStarter_;
};

}  // namespace fento::gui
