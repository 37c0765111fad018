#pragma once
// The main window: menus, the input-data editor Editor1 with the status bars MessBar, Recbar
// and TimeBar, the caption, the first activation (desktop file, default material, start-up
// tips), the application's error handling, and the close query with the desktop file.

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>

#include "core/State.h"
#include "shell/ApplicationErrorHandler.h"
#include "shell/CloseQuery.h"
#include "shell/inputdata/InputEditor.h"
#include "shell/run/RunControl.h"
#include "shell/settings/gui/DesktopLayout.h"
#include "shell/gui/PreprocessorLink.h"
#include "shell/messages/gui/QtDiagnostics.h"
#include "shell/settings/gui/QtSettingsStore.h"
#include "shell/gui/WindowRegistry.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QTimer;

namespace fento::gui {

class ActivationOrder;
class MainEditorCommands;
class MainFileCommands;
class MainRunWindows;
class SplashScreen;

class MainWindow : public QMainWindow, public InputEditor, private ApplicationErrorObserver {
    Q_OBJECT
public:
    MainWindow(State& state, QtDiagnostics& diagnostics, WindowRegistry& registry);
    ~MainWindow() override;

    State& state() { return state_; }
    QtDiagnostics& diagnostics() { return diagnostics_; }
    WindowRegistry& registry() { return registry_; }

    // Frame.
    void UpdateCaption();
    void DisableResultExports();
    // MessBar text; error shows it on red.
    void ShowStatus(const QString& text, bool error = false);
    QString StatusText() const;
    bool StatusIsError() const { return statusError_; }
    QPlainTextEdit* Editor1() const { return editor_; }
    QAction* Action(const QString& itemName) const;

    // The input-data text: validation (the reader) and what follows every change of the text.
    bool ValidateInput();
    void InputTextChanged();
    // What follows an edit of the text: results out of date, validation as the options say.
    void Editor1Change();

    // InputEditor: the editor as the input-data reader sees it.
    int LineCount() const override;
    std::string LineText(int line) const override;
    void SetMarker1(int line) override;
    void ClearMarker1() override { SetMarker1(0); }
    int Marker1Line() const { return marker1Line_; }
    int CaretLine() const override;
    void MoveCaretToLineEnd(int line) override;
    void AppendLineBreak() override;
    bool UserIsEditing() const override;
    bool EditorPanelVisible() const override;
    void ShowEditorPanel() override;
    void SetStatusText(std::string_view text) override;
    void SetStatusColor(StatusBarColor color) override;
    bool PreprocessorDrawingEmpty() const override;
    void ClosePostProcessors() override;
    void SetViewSetsCaption(std::string_view caption) override;

    // Puts an input-data text file (Windows-1252) into the editor and names it the current
    // file; false, with a message, when it cannot be read.
    bool OpenInputTextFile(const std::string& path);

    // The pre-processor's export: the whole input-data text regenerated in the editor, then
    // handled as any change of the text (lines joined with '\n').
    void WriteInputText(const std::string& text);
    // The pre-processor's windows as the main window reaches them; the link stays the main
    // window's child.
    void SetPreprocessorLink(PreprocessorLink* link) { preprocessor_ = link ? link : &noPreprocessor_; }
    PreprocessorLink& Preprocessor() { return *preprocessor_; }

    // The editor commands, find and replace, the font and the paste router.
    MainEditorCommands& editorCommands() { return *editorCommands_; }
    // Shows the menu items whose windows have been made and hides the others; runs once the
    // windows are there.
    void ShowItemsOfBuiltWindows();
    // "Show editor": showing the editor asks first; hiding it does not.
    void ShoweditorClick();
    void ToggleEditor();

    // Start-up work of the first activation; runs once.
    void FirstActivation();
    void SetSplash(SplashScreen* splash) { splash_ = splash; }
    // The command-line processing of the first activation.
    void SetCommandLineProcessor(std::function<void()> processor) {
        commandLine_ = std::move(processor);
    }

    // The application's error handler.
    void ApplicationException(const std::string& message);

    // Run control (F9, F10, F8, "Reset calculation", "Notify when solved").
    RunControl& runControl() { return *runControl_; }
    void LockUserInterface();
    void UnlockUserInterface();
    // A batch run that cannot start or fails: the reason goes to the batch log and to standard
    // error, and the program ends with a non-zero exit status.
    void BatchRunFailed(const std::string& reason);
    bool BatchHasFailed() const { return batchFailed_; }
    void SetBatchFailureHandler(std::function<void(const std::string&)> handler) {
        batchFailure_ = std::move(handler);
    }

    // The file commands, the options file, the temperature fields and the command line.
    MainFileCommands& fileCommands() { return *fileCommands_; }

    // Desktop file.
    void WriteDesktopFile(const std::string& path);
    void ReadDesktopFile(const std::string& path);
    void Savedesktop1Click();
    void Loaddesktop1Click();
    void Loaddesktopfileatstartup1Click();
    std::string DesktopFilePath() const;

    // The file commands and later windows that answer the close query.
    void SetCloseQueryServices(std::unique_ptr<CloseQueryServices> services);
    // The close query alone (closing the window runs it and then writes the desktop file).
    bool FormCloseQuery();

    void Restoreapplication1Click();
    void ShowMessageWindow() override;

signals:
    // The interface was locked for a run (true) or unlocked after it (false): the windows that
    // must not change during a run follow it.
    void UserInterfaceLocked(bool locked);
    // The input-data text changed and was validated without error: the post-processors rebuild.
    void InputValidated();
    // The temperatures were replaced without a run (reset, read from a field file, or set to
    // the start temperatures by a validation that changed the mesh): the post-processors show
    // the new ones.
    void ResultsReplaced();
    // A new problem was begun or another opened (the problem settings are back at their
    // defaults): the windows that keep results of the problem before let them go.
    void ProblemReset();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void CreateMenus();
    void CreateEditorAndStatusBars();
    void Timer1Timer();
    void TimerCheckUpdatesTimer();
    void ShowWindow(const QString& variable, bool toggle);
    void CreateWindowMenus();
    void ViewSets1Click();
    void Record1Click();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Defaultmaterialfile1Click();
    void ApplicationDeactivate();
    void CreateSolveMenu();
    void CreateInfoMenu();
    void changeEvent(QEvent* event) override;

    // ApplicationErrorObserver.
    void RestoreMenusAndCursor() override;
    void EndVisibleRun() override;
    void EnableAutoMeshStart() override;
    bool UpdateOnChangesChecked() const override { return preprocessor_->UpdateOnChanges(); }
    void UncheckUpdateOnChanges() override { preprocessor_->SetUpdateOnChanges(false); }

    State& state_;
    QtDiagnostics& diagnostics_;
    WindowRegistry& registry_;
    DesktopLayout desktop_;
    std::unique_ptr<CloseQueryServices> closeServices_;
    std::function<void()> commandLine_;
    std::function<void(const std::string&)> batchFailure_;
    QtSettingsStore settingsStore_;
    std::unique_ptr<MainFileCommands> fileCommands_;
    std::unique_ptr<MainRunWindows> runWindows_;
    std::unique_ptr<RunControl> runControl_;
    std::unique_ptr<MainEditorCommands> editorCommands_;
    PreprocessorLink noPreprocessor_;
    PreprocessorLink* preprocessor_ = &noPreprocessor_;
    SplashScreen* splash_ = nullptr;
    bool firstActivationDone_ = false;
    bool batchFailed_ = false;

    QPlainTextEdit* editor_ = nullptr;
    QWidget* editorPanel_ = nullptr;
    QLabel *messBar_ = nullptr, *recBar_ = nullptr, *timeBar_ = nullptr;
    QTimer* timer1_ = nullptr;
    QTimer* timerCheckUpdates_ = nullptr;
    bool statusError_ = false;
    int marker1Line_ = 0;
    QMenu *file2_ = nullptr, *edit1_ = nullptr, *solve1_ = nullptr;
    QWidget* lastActiveWindow_ = nullptr;
    ActivationOrder* activations_ = nullptr;  // tells a window in front from a covered one
};

}  // namespace fento::gui
