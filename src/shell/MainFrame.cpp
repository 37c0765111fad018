/*
 * Builds the main window's texts and defaults from plain values: the caption and the memory
 * estimate come from the grid limit and the file name, and ApplyMainWindowDefaults writes the
 * start-up directories, the boundary-condition types and the time function into the shared state.
 */
#include "shell/MainFrame.h"
#include "shell/problemfiles/ProblemFileNames.h"

#include <cmath>
#include <cstdint>
#include <filesystem>

namespace fento {

std::string MemoryEstimateText(int gridLimit) {
    // For N = 130, 0.0169·130·32 = 70.304; adding 16.66 gives 86.964, which truncates to 86, and
    // the added one makes 87 MB.
    const double megabytes = 0.0169 * gridLimit * 32 + 6 + 1.7 + 8.96;
    return std::to_string(static_cast<long long>(std::trunc(megabytes)) + 1) + " MB";
}

std::string CaptionText(const std::string& currentFileName, int gridLimit) {
    const std::string n = std::to_string(gridLimit);
    return "FENTO " + std::string(ProgramVersion) + " (" + n + "x" + n + "x" + n + ")     " +
           UpperFileName(currentFileName) + "     ";
}

std::string SolvingCaptionText(const std::string& currentFileName) {
    return "FENTO - solving " + UpperFileName(currentFileName) + " ";
}

std::string WithTrailingSeparator(std::string directory) {
    // Only a missing final '/' is added, so an empty directory becomes "/" and a root "/" keeps
    // its single one.
    if (directory.empty() || directory.back() != '/') directory += '/';
    return directory;
}

void ApplyMainWindowDefaults(State& state, const std::string& currentDirectory) {
    // StartupDirectory keeps the directory as given; StartDir and TemplateDirectory get the
    // trailing separator.
    state.Shell.StartupDirectory = currentDirectory;
    state.Files.StartDir = WithTrailingSeparator(currentDirectory);
    state.Shell.TemplateDirectory = WithTrailingSeparator(currentDirectory);
    state.Shell.MemoryEstimateText = MemoryEstimateText();

    static constexpr int Colors[MaxBCTypes] = {0xFFFFFF, 0x4565FA, 0xF19E4B, 0x00FFFF, 0x00FF00,
                                               0xFFFF00, 0x808000, 0x008080, 0x800080, 0xC0C0C0};
    // BCTypes is indexed from 1, so type n takes colour n - 1 from the table.
    for (int n = 1; n <= MaxBCTypes; ++n) {
        TBCTypeRecord& type = state.Problem.BCTypes[n];
        type.Kind = BCKindTemperature;
        type.Value = 0;
        type.SurfaceResistance = 0;
        type.FunctionFlag = 0;
        type.Color = Colors[n - 1];
    }

    state.Files.FunctionFileName.clear();
    TTimeFunction& function = state.Problem.TimeFunction;
    function.F1 = 1.0f;
    function.F2 = 1.0f;
    function.T0 = 0;
    function.Tp = 3600;
    function.FunctionType = 1;
    function.Letter = 'A';
    state.Flags.InputChanged = 1;
}

// The list is built once, on the first call, and later calls return the same vector.
const std::vector<std::string>& StartupTips() {
    static const std::vector<std::string> tips = {
        "Tips to create and solve a problem:",
        "  1. Draw boxes using materials from the list",
        "  2. Draw boundary conditions boxes using \"BC\" in the air,",
        "     touching the face that gets the condition",
        "  3. Press F9 to start steady-state simulation",
        "  4. Press <T> to view temperatures in the post-processor",
        "  5. Press F11 to view heat flows",
        "",
        "  Use \"Empty boxes\" in the material list to cut out material",
        "  Heat sources are available as \"HEAT SOURCE (FENTO)\"",
    };
    return tips;
}

}  // namespace fento
