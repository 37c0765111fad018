#pragma once
// The project files as the windows take part in them: the main window's project commands reach
// the pre-processor's model through it, and the settings that windows keep (the record
// window's "Enabled" box and columns, the notes, the point probe, the function steps) are read
// from and put into those windows. Settings of a window that is not there are kept here, so
// that a project read and saved again keeps them.

#include <QObject>

#include "core/State.h"
#include "platform/Diagnostics.h"
#include "preproc/PreprocModel.h"
#include "preproc/project/ProjectFile.h"
#include "shell/problemfiles/ProjectFileCommands.h"

namespace fento::gui {

class MainWindow;
class WindowRegistry;

class ProjectWindowLink : public QObject, public ProjectFileHost, public ProjectSettingsHost {
    Q_OBJECT
public:
    ProjectWindowLink(MainWindow& main, WindowRegistry& registry, PreprocModel& model, State& state,
                      platform::Diagnostics& diagnostics);

    // ProjectFileHost.
    bool LoadProject(const std::filesystem::path& path,
                     const std::function<void(const std::filesystem::path& read)>& beforeReplace) override;
    bool SaveProject(const std::filesystem::path& path) override;
    bool DrawingEmpty() const override;
    void ClearDrawing() override;
    void ReleaseLock() override;
    void ShowPreprocessor() override;
    void HideEditorPanel() override;
    void SetCaption(const std::string& caption) override;
    bool UpdateOnChanges() const override;
    void UpdatePreprocessor() override;

    // ProjectSettingsHost.
    ProjectWindowSettings WindowSettings() const override;
    void ApplyWindowSettings(const ProjectWindowSettings& settings) override;
    void LoadStepsFile(const std::filesystem::path& path) override;
    void RecordColumnsRead() override;
    void MaterialsReloaded() override;
    // A batch job without its materials would compute nothing it was asked for: it fails.
    void MaterialFileNotLoaded(const std::string& reason) override;
    void SettingsApplied() override;
    DrawingFileDialogs FileDialogs() override;

private:
    void RedrawPreprocessor(bool fit);

    MainWindow& main_;
    WindowRegistry& registry_;
    PreprocModel& model_;
    State& state_;
    platform::Diagnostics& diagnostics_;
};

// Connects the project commands of the main window to the pre-processor's model.
ProjectWindowLink* LinkProjectFiles(MainWindow& main, PreprocModel& model);

}  // namespace fento::gui
