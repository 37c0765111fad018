/*
 * Carries out the temperature-field and conductance-list commands. Each menu handler refuses while
 * a calculation runs, checks the input, raises DialogOpen around the host's file dialog and passes
 * the chosen path to the read or write routine. Those routines wrap the core file functions in the
 * host's busy state and call LetEventsRun between steps and from the progress callbacks, so the
 * window keeps responding. The host builds the model and cell map and refreshes windows, while the
 * state holds the flags, grid and run counters that are read and changed.
 */
#include "shell/problemfiles/TemperatureFieldCommands.h"

#include "core/files/ConductanceList.h"
#include "core/files/TemperatureFieldFile.h"
#include "shell/problemfiles/ProblemFileNames.h"

namespace fento {

namespace {

using platform::MessageKind;

const char* const FieldFilter = "FENTO temperature field (*.ijk *.IJK)";

}  // namespace

std::filesystem::path DefaultFieldFile(const FileNames& files) {
    return CompanionFile(files, ".IJK");
}

// The field is laid over the model built from the present input, so loading is refused while a
// calculation runs, and with a message when the input does not validate.
void ReadTempijkClick(State& state, platform::Diagnostics& diagnostics, TemperatureFieldHost& host) {
    if (state.Flags.CalculationRunning) {
        diagnostics.Notify(MessageKind::Information, "Stop calculation to load temperature field");
        return;
    }
    if (!host.ValidateInput()) {
        diagnostics.Notify(MessageKind::Information,
                           "Input is not valid. You should load the corresponding input data "
                           "file first.");
        return;
    }
    // DialogOpen is raised only while the dialog is up; a cancelled dialog changes nothing.
    state.Flags.DialogOpen = 1;
    const auto chosen = host.ChooseFileToOpen(
        {"Open temperature file", FieldFilter, "ijk", DefaultFieldFile(state.Files).string()});
    state.Flags.DialogOpen = 0;
    if (chosen) ReadTemperatureFieldFile(state, diagnostics, host, *chosen);
}

bool ReadTemperatureFieldFile(State& state, platform::Diagnostics& diagnostics,
                              TemperatureFieldHost& host, const std::filesystem::path& path) {
    host.SetBusy(true);
    host.LetEventsRun();
    // The mesh and conductances are built from the present input before the file is read, so the
    // temperatures land on the grid the input describes. The progress callback ignores its count
    // and only keeps events running.
    host.PrepareMeshAndConductances();
    host.LetEventsRun();
    const bool read = ReadTemperatureFile(state, path, diagnostics, [&](int) { host.LetEventsRun(); });
    // The caption changes only after a successful read; the busy state ends and the result windows
    // refresh either way.
    if (read) host.UpdateCaption();
    host.SetBusy(false);
    host.RefreshResultWindows();
    return read;
}

void WriteTempijkClick(State& state, platform::Diagnostics& diagnostics, TemperatureFieldHost& host) {
    // Writing prepares the cell map, which a running calculation must not see change.
    if (state.Flags.CalculationRunning) {
        diagnostics.Notify(MessageKind::Information, "Stop calculation to save temperature field");
        return;
    }
    if (!host.ValidateInput()) return;
    state.Flags.DialogOpen = 1;
    const auto chosen = host.ChooseFileToSave(
        {"Save temperature file", FieldFilter, "ijk", DefaultFieldFile(state.Files).string()});
    state.Flags.DialogOpen = 0;
    if (chosen) WriteTemperatureFieldFile(state, diagnostics, host, *chosen);
}

bool WriteTemperatureFieldFile(State& state, platform::Diagnostics& diagnostics,
                               TemperatureFieldHost& host, const std::filesystem::path& path) {
    host.SetBusy(true);
    host.SetCaption("Writing temperatures to file");
    host.LetEventsRun();
    // A run in progress keeps its own cell map, so that it continues with unchanged results.
    if (!state.Run.SteadyInProgress && !state.Run.TransientInProgress) host.PrepareCellMap();
    host.LetEventsRun();
    const bool written =
        WriteTemperatureFile(state, path, diagnostics, [&](int) { host.LetEventsRun(); });
    // Field cells are reported against the run's computational cells: 800 field cells in a run of
    // 1000 cells give "800 of 1000 temperatures written".
    if (written)
        host.SetCaption(std::to_string(FieldCellCount(state.Grid)) + " of " +
                        std::to_string(state.Run.ComputationalCellCount) + " temperatures written");
    host.SetBusy(false);
    host.UpdateCaption();
    return written;
}

bool QueryRewriteTemperatureFile(State& state, platform::Diagnostics& diagnostics,
                                 TemperatureFieldHost& host) {
    // The cases are taken in order. A batch job with its own output field writes it and goes on
    // closing, whatever the write gives. With no field file beside the problem, or with an input
    // that does not validate, there is nothing to ask. A batch job without an output field
    // rewrites the problem's file without asking. Only then is the person asked, with No as the
    // default button.
    if (state.Flags.BatchMode && !state.Flags.BatchOutTemperatureFile.empty()) {
        WriteTemperatureFieldFile(state, diagnostics, host, state.Flags.BatchOutTemperatureFile);
        return true;
    }
    const std::filesystem::path path = DefaultFieldFile(state.Files);
    if (!FileExists(path) || !host.ValidateInput()) return true;
    if (state.Flags.BatchMode) {
        WriteTemperatureFieldFile(state, diagnostics, host, path);
        return true;
    }
    // The question names the base name with .IJK, while the write goes to the file that
    // DefaultFieldFile found.
    const std::string name = ProblemBaseName(state.Files.CurrentFileName) + ".IJK";
    switch (diagnostics.MessageBox(
        MessageKind::Confirmation,
        "Do you want to REWRITE the temperature file (" + name + ") with current temperatures?",
        platform::ButtonYes | platform::ButtonNo | platform::ButtonCancel, platform::ButtonNo)) {
        case platform::ButtonYes:
            // A field that could not be written keeps the program open.
            return WriteTemperatureFieldFile(state, diagnostics, host, path);
        case platform::ButtonCancel: return false;
        default: return true;
    }
}

void ResetTempClick(State& state, platform::Diagnostics& diagnostics, TemperatureFieldHost& host) {
    if (state.Flags.CalculationRunning) {
        diagnostics.Notify(MessageKind::Information, "Stop calculation to reset temperatures");
        return;
    }
    if (!host.ValidateInput()) return;
    if (diagnostics.MessageBox(MessageKind::Confirmation, "Reset temperatures to initial ones?",
                               platform::ButtonYes | platform::ButtonNo,
                               platform::ButtonNo) == platform::ButtonYes)
        ResetTemperatures(state, host);
}

void ResetTemperatures(State& state, TemperatureFieldHost& host) {
    // TemperaturesValid is cleared before the cell map is built, so PrepareCellMap places the
    // start temperatures into the zeroed field. It is set again only after the run flags are
    // cleared, so the reset field counts as valid with no run in progress and no flows available.
    state.Grid.CellTemp.Fill(0);
    state.Flags.TemperaturesValid = 0;
    // The cell map places the start temperatures and the held temperatures behind the faces,
    // and keeps (or makes) the conductances of the present input: the field shown until the
    // next run is the one that run starts from, a face held without surface resistance at its
    // held temperature. The flows of the field before are gone with it.
    host.PrepareCellMap();
    state.Run.SteadyInProgress = 0;
    state.Run.TransientInProgress = 0;
    state.Run.SetFlowsAvailable = 0;
    state.Flags.TemperaturesValid = 1;
    host.LetEventsRun();
    host.RefreshResultWindows();
}

void WriteConductancesClick(State& state, platform::Diagnostics& diagnostics,
                            TemperatureFieldHost& host) {
    if (!ConfirmConductanceList(state, diagnostics)) return;
    // The start name is the problem's base name with .con, in the problem's folder. DialogOpen
    // stays raised through the whole write, not only the dialog, and is cleared whether or not a
    // file was chosen.
    const std::filesystem::path start =
        ProblemFolder(state.Files) / (ProblemBaseName(state.Files.CurrentFileName) + ".con");
    state.Flags.DialogOpen = 1;
    const auto chosen =
        host.ChooseFileToSave({"Save conductances", "Conductances (*.con)", "con", start.string()});
    if (chosen) {
        host.SetBusy(true);
        host.SetCaption("Writing conductances to file");
        host.LetEventsRun();
        // Each progress call shows the count done against the run's computational cells, for
        // example "250 of 1000 capacities written", and then lets events run.
        WriteConductanceList(state, *chosen, diagnostics, [&](int done) {
            host.SetCaption(std::to_string(done) + " of " +
                            std::to_string(state.Run.ComputationalCellCount) +
                            " capacities written");
            host.LetEventsRun();
        });
        host.SetBusy(false);
        host.UpdateCaption();
    }
    state.Flags.DialogOpen = 0;
}

}  // namespace fento
