/*
 * Lazy storage for the face lists, and the sizing of every per-cell array of the grid.
 */
#include "core/model/Grid.h"

#include <cassert>

namespace fento {

TBCFaceEntry& FaceList::operator[](int index) {
    assert(index >= 1 && index <= MaxFaceEntries);
    // The whole list is allocated at the first write, so index MaxFaceEntries is valid and entry
    // addresses never move afterwards.
    if (Entries.empty()) Entries.resize(MaxFaceEntries + 1);
    return Entries[static_cast<std::size_t>(index)];
}

const TBCFaceEntry& FaceList::operator[](int index) const {
    assert(index >= 1 && index <= MaxFaceEntries);
    static const TBCFaceEntry none{};
    // Reading a list that was never written returns a zero entry without allocating.
    if (Entries.empty()) return none;
    return Entries[static_cast<std::size_t>(index)];
}

void NumericalGrid::AllocateCellArrays(bool keepTemperatures) {
    assert(Nx >= 0 && Nx <= MaxCells && Ny >= 0 && Ny <= MaxCells && Nz >= 0 && Nz <= MaxCells);
    CellKind.Resize(Nx, Ny, Nz);
    PostCellKind.Resize(Nx, Ny, Nz);
    CellTemp.Resize(Nx, Ny, Nz, keepTemperatures);
    CondX.Resize(Nx, Ny, Nz);
    CondY.Resize(Nx, Ny, Nz);
    CondZ.Resize(Nx, Ny, Nz);
    CellCap.Resize(Nx, Ny, Nz);
    CellFlow.Resize(Nx, Ny, Nz);
    CellOwnerBox.Resize(Nx, Ny, Nz);
    // The kernel row lists were built for the old arrays, so they are dropped to be rebuilt.
    KernelData.reset();
}

int NumericalGrid::FaceCountTotal() const {
    return FaceCountXMin + FaceCountXMax + FaceCountYMin + FaceCountYMax + FaceCountZMin +
           FaceCountZMax;
}

}  // namespace fento
