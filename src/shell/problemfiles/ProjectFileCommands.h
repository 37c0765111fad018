#pragma once
// The project commands of the main window's File menu: New, Open project, Save project, Save
// project as, and the opening of a project (also from the command line and the recent-file
// list). What they need of the pre-processor comes through ProjectFileHost; the editor, dialogs
// and other windows through ProblemFileHost.
//
// Opening reads the whole project before anything is reset: a project that is refused leaves
// the present problem, drawing and text as they were.

#include <filesystem>
#include <functional>
#include <string>

#include "core/State.h"
#include "platform/Diagnostics.h"
#include "shell/problemfiles/ProblemFileCommands.h"

namespace fento {

class ProjectFileHost {
public:
    virtual ~ProjectFileHost() = default;
    // Reads the project (or MORVA drawing) at path; when the whole file was read, runs
    // beforeReplace with the path of the file read (the person may have chosen another) and then
    // puts the drawing and the settings in place. False when the file
    // was refused (the person was told) or a question stopped the load.
    virtual bool LoadProject(const std::filesystem::path& path,
                             const std::function<void(const std::filesystem::path& read)>& beforeReplace) = 0;
    // Saves the drawing and the settings; false (told) when the file could not be written.
    virtual bool SaveProject(const std::filesystem::path& path) = 0;
    virtual bool DrawingEmpty() const = 0;
    virtual void ClearDrawing() = 0;
    // Releases the pre-processor's Lock when it is down.
    virtual void ReleaseLock() = 0;
    virtual void ShowPreprocessor() = 0;
    virtual void HideEditorPanel() = 0;
    virtual void SetCaption(const std::string& caption) = 0;  // the main window's caption
    // "Update text editor upon changes" is ticked.
    virtual bool UpdateOnChanges() const = 0;
    // The pre-processor's "<Update>": geometry update, model export and input-data text.
    virtual void UpdatePreprocessor() = 0;
};

// The save question of the project commands ("Save current data?") when the project is not
// saved: Yes saves it as Save does, No goes on without saving. False when the command is to
// stop (Cancel, or a save that was cancelled or failed).
bool OfferToSaveProject(State& state, platform::Diagnostics& diagnostics, ProblemFileHost& files,
                        ProjectFileHost& project);

// MainWindow.OpenProjectFile: the problem becomes the project at path.
void OpenProjectFile(State& state, platform::Diagnostics& diagnostics, ProblemFileHost& files,
                     ProjectFileHost& project, const std::string& path);

// The File menu. A command that would drop an unsaved project first asks "Save current data?";
// Cancel, or a save that is cancelled or fails, stops it with nothing changed. The saves
// return true when the project was written.
void New1Click(State& state, platform::Diagnostics& diagnostics, ProblemFileHost& files,
               ProjectFileHost& project);
void Open1Click(State& state, platform::Diagnostics& diagnostics, ProblemFileHost& files,
                ProjectFileHost& project);
bool Save1Click(State& state, platform::Diagnostics& diagnostics, ProblemFileHost& files,
                ProjectFileHost& project);
bool SaveAs1Click(State& state, platform::Diagnostics& diagnostics, ProblemFileHost& files,
                  ProjectFileHost& project);

}  // namespace fento
