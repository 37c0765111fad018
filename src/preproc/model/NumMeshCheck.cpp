/*
 * Checks the numerical-mesh dialog's four cell counts in order, x, y, z and then all directions,
 * and returns the first failure with its field number and message. No failure gives std::nullopt.
 */
#include "preproc/model/NumMeshCheck.h"

namespace fento {

std::optional<MeshCountFailure> CheckMeshCounts(long long x, long long y, long long z,
                                                long long all, int maxCells) {
    const std::string limit = std::to_string(maxCells);
    const char* axes[] = {"x", "y", "z"};
    const long long counts[] = {x, y, z};
    // Each axis is tested for zero and for the limit before the next axis, so a bad x hides a bad
    // y.
    for (int field = 0; field < 3; ++field) {
        const std::string axis = axes[field];
        if (counts[field] <= 0)
            return MeshCountFailure{field, "Number of cells in " + axis + "-dir must be greater than zero"};
        if (counts[field] > maxCells)
            return MeshCountFailure{field, "Number of cells in " + axis +
                                               "-dir must not be greater than " + limit};
    }
    if (all <= 0) return MeshCountFailure{3, "Number of cells must be greater than zero"};
    if (all > maxCells) return MeshCountFailure{3, "Number of cells must not be greater than " + limit + "."};
    return std::nullopt;
}

}  // namespace fento
