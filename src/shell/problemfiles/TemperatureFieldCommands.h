#pragma once
// The commands around temperature-field files and the conductance list: load, save and reset
// the temperatures, the rewrite question at closing, and "Write cond & cap & T". The steps and
// questions are here; the model preparation, dialogs, menus and window refreshes come through
// TemperatureFieldHost, which the main window implements.

#include <filesystem>
#include <optional>
#include <string>

#include "core/State.h"
#include "platform/Diagnostics.h"
#include "shell/problemfiles/ProblemFileCommands.h"

namespace fento {

class TemperatureFieldHost {
public:
    virtual ~TemperatureFieldHost() = default;
    virtual bool ValidateInput() = 0;
    // Builds the model of the present input: grid, cell kinds and conductances.
    virtual void PrepareMeshAndConductances() = 0;
    // Builds the cell map of the present input (start temperatures while they are not valid).
    virtual void PrepareCellMap() = 0;
    virtual std::optional<std::string> ChooseFileToOpen(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> ChooseFileToSave(const FileDialogRequest& request) = 0;
    // The Solve and File menus and the busy cursor, for the duration of a file operation.
    virtual void SetBusy(bool busy) = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void UpdateCaption() = 0;
    virtual void LetEventsRun() = 0;
    // The point probe, the 3-D and 2-D post-processors and the line curve, when visible.
    virtual void RefreshResultWindows() = 0;
};

// The field name a problem's field commands start with: B.IJK in the problem's folder, found
// whatever the case of its name.
std::filesystem::path DefaultFieldFile(const FileNames& files);

// "Load temperature field" and the reading that opening a problem also uses.
void ReadTempijkClick(State& state, platform::Diagnostics& diagnostics, TemperatureFieldHost& host);
// False when the file could not be used.
bool ReadTemperatureFieldFile(State& state, platform::Diagnostics& diagnostics,
                              TemperatureFieldHost& host, const std::filesystem::path& path);

// "Save temperature field" (refused while a calculation runs) and the writing.
void WriteTempijkClick(State& state, platform::Diagnostics& diagnostics, TemperatureFieldHost& host);
bool WriteTemperatureFieldFile(State& state, platform::Diagnostics& diagnostics,
                               TemperatureFieldHost& host, const std::filesystem::path& path);

// At closing: writes the batch's output field, or offers to rewrite the problem's field file.
// False when the person cancels closing.
bool QueryRewriteTemperatureFile(State& state, platform::Diagnostics& diagnostics,
                                 TemperatureFieldHost& host);

// "Reset temperatures" and the reset itself.
void ResetTempClick(State& state, platform::Diagnostics& diagnostics, TemperatureFieldHost& host);
void ResetTemperatures(State& state, TemperatureFieldHost& host);

// "Write cond && cap && T".
void WriteConductancesClick(State& state, platform::Diagnostics& diagnostics,
                            TemperatureFieldHost& host);

}  // namespace fento
