#pragma once
// The six faces of a cell in the order −x, +x, −y, +y, −z, +z, as the solvers visit them for a
// surface cell: the neighbour's index in the per-cell arrays, and the face's conductance (W/K)
// and area (m²).

#include <cstddef>

#include "core/Grid.h"

namespace fento {

struct CellFaces {
    std::size_t neighbour[6];
    float conductance[6];
    float area[6];
};

// The faces of cell (i, j, k), whose index in the per-cell arrays is c.
inline CellFaces FacesOf(const NumericalGrid& grid, int i, int j, int k, std::size_t c) {
    const std::size_t si = grid.CellTemp.StrideI(), sj = grid.CellTemp.StrideJ();
    const float* condX = grid.CondX.Data();
    const float* condY = grid.CondY.Data();
    const float* condZ = grid.CondZ.Data();
    const float areaX = grid.CellDY[j] * grid.CellDZ[k];
    const float areaY = grid.CellDX[i] * grid.CellDZ[k];
    const float areaZ = grid.CellDX[i] * grid.CellDY[j];
    return {{c - si, c + si, c - sj, c + sj, c - 1, c + 1},
            {condX[c - si], condX[c], condY[c - sj], condY[c], condZ[c - 1], condZ[c]},
            {areaX, areaX, areaY, areaY, areaZ, areaZ}};
}

}  // namespace fento
