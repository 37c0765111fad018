#pragma once
// The checks of the numerical-mesh dialog's cell counts, in the order the dialog runs them:
// x, y, z and then the count for all directions, each greater than zero and at most the grid
// limit. All four must pass, whichever way of meshing is chosen.

#include <optional>
#include <string>

namespace fento {

struct MeshCountFailure {
    int Field;            // 0 x, 1 y, 2 z, 3 all directions
    std::string Message;  // as the dialog shows it
};

std::optional<MeshCountFailure> CheckMeshCounts(long long x, long long y, long long z,
                                                long long all, int maxCells);

}  // namespace fento
