#pragma once
// The six faces of a cell in the order −x, +x, −y, +y, −z, +z, as the solvers visit them for a
// surface cell: the neighbour's index in the per-cell arrays, and the face's conductance (W/K)
// and area (m²).

#include <cstddef>
#include <cstdint>

#include "core/model/Grid.h"

namespace fento {

// Calls face(f, neighbour, conductance, area) for the faces f = 0..5 of cell (i, j, k), whose
// index in the per-cell arrays is c; the odd faces lie on the + side. The calls follow one another
// inlined, with no table of the faces in between: building one and reading it back cost the
// solvers' surface cells a good part of their time.
template <class Face>
inline __attribute__((always_inline)) void ForEachFace(const NumericalGrid& grid, int i, int j, int k, std::size_t c,
                                                       Face&& face) {
    const std::size_t si = grid.CellTemp.StrideI(), sj = grid.CellTemp.StrideJ();
    const float* condX = grid.CondX.Data();
    const float* condY = grid.CondY.Data();
    const float* condZ = grid.CondZ.Data();
    const float areaX = grid.CellDY[j] * grid.CellDZ[k];
    const float areaY = grid.CellDX[i] * grid.CellDZ[k];
    const float areaZ = grid.CellDX[i] * grid.CellDY[j];
    face(0, c - si, condX[c - si], areaX);
    face(1, c + si, condX[c], areaX);
    face(2, c - sj, condY[c - sj], areaY);
    face(3, c + sj, condY[c], areaY);
    face(4, c - 1, condZ[c - 1], areaZ);
    face(5, c + 1, condZ[c], areaZ);
}

// The steady sweep's flow into a surface cell (i, j, k) at index c, whose temperature is t: r
// with the terms of its six faces added in order, by the neighbours' kinds and their temperatures
// as the grid holds them now (void, function and internal-corner neighbours add nothing).
inline __attribute__((always_inline)) float AddSteadySurfaceFaces(const NumericalGrid& grid, int i, int j, int k,
                                                                  std::size_t c, double t, float r) {
    const std::uint8_t* kind = grid.CellKind.Data();
    const double* temp = grid.CellTemp.Data();
    ForEachFace(grid, i, j, k, c, [&](int, std::size_t n, float conductance, float area) {
        switch (kind[n]) {
        case CellInterior:
        case CellSurface:
        case CellTempBoundary: r = r + static_cast<float>((temp[n] - t) * conductance); break;
        case CellFluxBoundary: r = r + static_cast<float>(temp[n] * area); break;
        default: break;
        }
    });
    return r;
}

}  // namespace fento
