/*
 * Maps a save-dialog choice to the bare output-file name kept in state. It also decides whether
 * that file can be opened for viewing, reporting each refusal through Diagnostics rather than
 * failing.
 */
#include "shell/run/OutputFileChoice.h"

#include "shell/problemfiles/ProblemFileNames.h"

namespace fento {

std::string OutputFileNameFromChoice(std::string_view chosenPath) {
    return std::string(FileNamePart(chosenPath));
}

std::optional<std::filesystem::path> OutputFileToView(State& state,
                                                      platform::Diagnostics& diagnostics) {
    if (state.Flags.CalculationRunning) {
        diagnostics.Notify(platform::MessageKind::Information,
                           "Stop calculation to view output file");
        return std::nullopt;
    }
    const std::filesystem::path path =
        ResolveInProblemFolder(state.Files, state.Files.OutputFileName);
    std::error_code error;
    // The error_code overload keeps a missing or inaccessible path from throwing. A folder or
    // other non-regular file counts as not found.
    if (state.Files.OutputFileName.empty() || !std::filesystem::is_regular_file(path, error)) {
        diagnostics.Notify(platform::MessageKind::Information,
                           "Output file " + state.Files.OutputFileName + " not found.");
        return std::nullopt;
    }
    state.Flags.EditOutMode = 1;
    return path;
}

}  // namespace fento
