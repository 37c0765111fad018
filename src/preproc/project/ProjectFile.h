#pragma once
// Project files (.Q7P: the drawing stream and the settings block) and MORVA drawings (.Q6P: the
// drawing stream with reduced records, no settings), matched in any letter case. Loading reads
// the whole file into a new drawing and a copy of the settings first and replaces the present
// ones only when everything was read: a refused, damaged or foreign file changes nothing.
// Saving is atomic: a failed save leaves the old file and reports it.

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/State.h"
#include "platform/Diagnostics.h"
#include "preproc/drawing/DrawingStreamWriter.h"
#include "preproc/PreprocModel.h"
#include "preproc/project/ProjectSettings.h"

namespace fento {

// Settings of a project that windows keep (record window, notes, point probe, line curve).
struct ProjectWindowSettings {
    bool RecordingOn = false;
    std::string Notes;                   // UTF-8
    std::array<float, 3> ProbePoint{};   // m
    std::int32_t TempLineNumber = 1, TempLinePoints = 100;
    std::array<float, 6> TempLineEnds{}; // m
    bool operator==(const ProjectWindowSettings&) const = default;
};

// The two file dialogs a drawing load may offer: the open dialog titled "File <name> not found"
// when the file cannot be opened, and "Load Map File" when the drawing's creators cannot be
// mapped. Each returns the chosen file, or nothing when cancelled; without them nothing is asked.
struct DrawingFileDialogs {
    std::function<std::optional<std::filesystem::path>(const std::string& title)> ChooseOtherFile;
    std::function<std::optional<std::filesystem::path>()> ChooseMapFile;
};

// What a project load and save need of the windows. Without windows the settings are kept here
// so that a project read and saved again keeps them.
class ProjectSettingsHost {
public:
    virtual ~ProjectSettingsHost() = default;
    virtual ProjectWindowSettings WindowSettings() const { return windowSettings_; }
    virtual void ApplyWindowSettings(const ProjectWindowSettings& settings) {
        windowSettings_ = settings;
    }
    // Loads a function-steps file into the steps editor and names it the steps file.
    virtual void LoadStepsFile(const std::filesystem::path& path) { (void)path; }
    // The record columns were replaced: their surface lists are parsed again.
    virtual void RecordColumnsRead() {}
    // The material list was replaced from a file.
    virtual void MaterialsReloaded() {}
    // The project's material file is there but could not be read (reason says which and why):
    // the drawing's materials are missing.
    virtual void MaterialFileNotLoaded(const std::string& reason) { (void)reason; }
    // Settings of the state and the pre-processor changed: the dialogs and menus follow.
    virtual void SettingsApplied() {}
    // The file dialogs of a drawing load.
    virtual DrawingFileDialogs FileDialogs() { return {}; }

private:
    ProjectWindowSettings windowSettings_;
};

// The present settings as a project stores them.
ProjectSettings GatherProjectSettings(const State& state, const PreprocModel& model,
                                      const ProjectSettingsHost& host);

// Puts read settings into effect, with the messages reading shows (echo lines, cell counts
// above the grid limit, a missing steps or material file). The project's material file is
// taken from the start folder, else from projectFolder (the folder of the project file).
void ApplyProjectSettings(const ProjectSettings& settings, const std::vector<std::string>& echo,
                          State& state, PreprocModel& model, ProjectSettingsHost& host,
                          const std::filesystem::path& projectFolder,
                          platform::Diagnostics& diagnostics);

// True when path names a MORVA drawing (extension .Q6P in any case).
bool IsMorvaDrawing(const std::filesystem::path& path);

// A 32-bit version value as four numbers joined by ".": the top byte of |v|, then bits 16..23,
// 8..15 and 0..7 (|v| taken without overflow).
std::string VersionText(std::int32_t version);

// LayerModule1CheckFileVersion: the version questions of a load; true aborts it. Also writes
// the file information to the message window.
bool CheckProjectFileVersion(const DrawingFileHeader& header, bool q6pMode,
                             platform::Diagnostics& diagnostics);

enum class ProjectLoadResult { Loaded, Refused };

// LoadProjectFile: replaces the drawing (and, for a project, the settings) by the file's. When
// the whole file was read, beforeReplace runs first (the main window resets its problem then),
// with the path of the file read: another than the one asked for when the person chose it.
ProjectLoadResult LoadProjectFile(const std::filesystem::path& path, State& state,
                                  PreprocModel& model, ProjectSettingsHost& host,
                                  platform::Diagnostics& diagnostics,
                                  const std::function<void(const std::filesystem::path& read)>& beforeReplace = {});

// ImportAndAdd: adds the material boxes of a file to the drawing as one undo step and selects
// them; no settings are read.
ProjectLoadResult ImportAndAdd(const std::filesystem::path& path, State& state,
                               PreprocModel& model, platform::Diagnostics& diagnostics,
                               const DrawingFileDialogs& dialogs = {});

// The bytes of a saved project (settings block included unless q6pMode).
std::string ProjectFileBytes(const State& state, PreprocModel& model,
                             const ProjectSettingsHost& host, bool q6pMode);

// SaveProjectFile: writes the drawing (and, for .Q7P, the settings block) atomically. False,
// with the reason told, when the file could not be written.
bool SaveProjectFile(const std::filesystem::path& path, const State& state, PreprocModel& model,
                     const ProjectSettingsHost& host, platform::Diagnostics& diagnostics);

// ClearDrawing: empties the drawing (undo off), the project counts as saved, the geometry is
// out of date.
void ClearDrawing(State& state, PreprocModel& model);

// RebindMaterial for every material box: the index of its name in the material list (-1 when
// missing). Returns the number of boxes whose name is missing.
int RebindMaterials(PreprocModel& model);

}  // namespace fento
