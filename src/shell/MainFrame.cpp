#include "shell/MainFrame.h"
#include "shell/ProblemFileNames.h"

#include <cstdint>
#include <filesystem>
#include <type_traits>
#include <utility>

namespace fento {

namespace {
template <class Array>
using ElementOf = std::remove_cvref_t<decltype(std::declval<Array&>()[std::size_t(0)])>;
template <class... Arrays>
constexpr std::size_t BytesOf() {
    return (sizeof(ElementOf<Arrays>) + ...);
}
}  // namespace

std::size_t CellArrayBytesPerCell() {
    // Every CellArray member of NumericalGrid, by its element type.
    using G = NumericalGrid;
    return BytesOf<decltype(G::CellKind), decltype(G::PostCellKind), decltype(G::CellTemp),
                   decltype(G::CondX), decltype(G::CondY), decltype(G::CondZ),
                   decltype(G::CellCap), decltype(G::CellFlow)>();
}

std::string MemoryEstimateText(int gridLimit) {
    const std::uint64_t cells = static_cast<std::uint64_t>(gridLimit + 2) * (gridLimit + 2) *
                                static_cast<std::uint64_t>(gridLimit + 2);
    const std::uint64_t bytes = cells * CellArrayBytesPerCell();
    const std::uint64_t megabytes = (bytes + (1u << 20) - 1) >> 20;
    return std::to_string(megabytes) + " MB";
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
    if (directory.empty() || directory.back() != '/') directory += '/';
    return directory;
}

void ApplyMainWindowDefaults(State& state, const std::string& currentDirectory) {
    state.Shell.StartupDirectory = currentDirectory;
    state.Files.StartDir = WithTrailingSeparator(currentDirectory);
    state.Shell.TemplateDirectory = WithTrailingSeparator(currentDirectory);
    state.Shell.MemoryEstimateText = MemoryEstimateText();

    static constexpr int Colors[MaxBCTypes] = {0xFFFFFF, 0x4565FA, 0xF19E4B, 0x00FFFF, 0x00FF00,
                                               0xFFFF00, 0x808000, 0x008080, 0x800080, 0xC0C0C0};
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

const std::vector<std::string>& StartupTips() {
    static const std::vector<std::string> tips = {
        "Tips to create and solve a problem:",
        "  1. Draw boxes using materials from the list",
        "  2. Draw boundary conditions boxes using \"BC\"",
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
