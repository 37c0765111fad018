#pragma once
// The output file of a run as the output-file options and the viewer see it: a bare file name
// (OutputFileName) in the problem's folder.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/State.h"
#include "platform/Diagnostics.h"

namespace fento {

// Iterations between two set reports that the options accept.
inline constexpr int MinOutputStep = 1;
inline constexpr int MaxOutputStep = 1000000;

// The output-file name for a file chosen in a save dialog: its file name without folder, as
// the person wrote it.
std::string OutputFileNameFromChoice(std::string_view chosenPath);

// "View output file": refused while a calculation runs; when the output file exists, sets
// EditOutMode to 1 and returns its path; otherwise says that it was not found.
std::optional<std::filesystem::path> OutputFileToView(State& state,
                                                      platform::Diagnostics& diagnostics);

}  // namespace fento
