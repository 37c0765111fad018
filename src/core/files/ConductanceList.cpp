#include "core/files/ConductanceList.h"

#include <cmath>

#include "core/Helpers.h"
#include "platform/FileIO.h"
#include "platform/TextCodec.h"

namespace fento {

namespace {

constexpr int ProgressInterval = 10000;
constexpr int BigListCells = 10000;

std::string Value(double x) { return FormatValue(x, true); }

}  // namespace

std::string ConductanceListText(const NumericalGrid& grid, int computationalCellCount,
                                const ProgressPause& pause) {
    std::string text = std::to_string(grid.Nx) + " =Nx\n" + std::to_string(grid.Ny) + " =Ny\n" +
                       std::to_string(grid.Nz) + " =Nz\n" + std::to_string(computationalCellCount) +
                       " =Number of computational cells\n"
                       "i j k   C(i,j,k)   K(i-1/2,j,k) K(i+1/2,j,k) K(i,j-1/2,k) K(i,j+1/2,k) "
                       "K(i,j,k-1/2) K(i,j,k+1/2) T(i,j,k)\n";
    if (grid.CellKind.Empty()) return text;
    int written = 0;
    for (int i = 1; i <= grid.Nx; ++i)
        for (int j = 1; j <= grid.Ny; ++j)
            for (int k = 1; k <= grid.Nz; ++k) {
                const std::uint8_t kind = grid.CellKind(i, j, k);
                if (kind != CellInterior && kind != CellSurface) continue;
                text += std::to_string(i) + ' ' + std::to_string(j) + ' ' + std::to_string(k) +
                        ' ' + Value(grid.CellCap(i, j, k)) + ' ' + Value(grid.CondX(i - 1, j, k)) +
                        ' ' + Value(grid.CondX(i, j, k)) + ' ' + Value(grid.CondY(i, j - 1, k)) +
                        ' ' + Value(grid.CondY(i, j, k)) + ' ' + Value(grid.CondZ(i, j, k - 1)) +
                        ' ' + Value(grid.CondZ(i, j, k)) + ' ' + Value(grid.CellTemp(i, j, k)) +
                        '\n';
                if (++written % ProgressInterval == 0 && pause) pause(written);
            }
    return text;
}

bool ConfirmConductanceList(const State& state, platform::Diagnostics& diagnostics) {
    using platform::MessageKind;
    if (state.Flags.CalculationRunning) {
        diagnostics.Notify(MessageKind::Information, "Stop calculation to write conductances");
        return false;
    }
    if (!state.Flags.ResultsAvailable) {
        diagnostics.Notify(MessageKind::Information,
                           "This option should be selected directly after simulation.");
        return false;
    }
    const unsigned yesCancel = platform::ButtonYes | platform::ButtonCancel;
    if (state.Run.LastAnalysisType == 1 &&
        diagnostics.MessageBox(MessageKind::Confirmation,
                               "Last simulation was not transient. This will give wrong "
                               "capacities. If you want proper capacities you should start a "
                               "transient simulation. Do you want to continue to write the file "
                               "anyway?",
                               yesCancel, platform::ButtonYes) != platform::ButtonYes)
        return false;
    const int count = state.Run.ComputationalCellCount;
    if (count > BigListCells) {
        const long long kilobytes = static_cast<long long>(std::trunc(count * 56.2 / 1000));
        if (diagnostics.MessageBox(MessageKind::Confirmation,
                                   "The file will be rather big (about " +
                                       std::to_string(kilobytes) + " kB). Continue?",
                                   yesCancel, platform::ButtonYes) != platform::ButtonYes)
            return false;
    }
    return true;
}

bool WriteConductanceList(const State& state, const std::filesystem::path& path,
                          platform::Diagnostics& diagnostics, const ProgressPause& pause) {
    std::string bytes;
    for (char c : ConductanceListText(state.Grid, state.Run.ComputationalCellCount, pause)) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    if (auto result = platform::SaveFileAtomically(path, bytes); !result) {
        diagnostics.Notify(platform::MessageKind::Error,
                           "Could not write conductances to " + path.string() + ": " + result.Error);
        return false;
    }
    return true;
}

}  // namespace fento
