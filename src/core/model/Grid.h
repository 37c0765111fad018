#pragma once
// The input mesh, the numerical grid and the per-cell arrays of the finite-difference model.
// Lengths in metres; conductances W/K (during preparation: face resistance m²·K/W);
// capacities J/K; flows W; temperatures °C.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CellArray.h"
#include "core/IndexedArray.h"

#ifndef FENTO_MAX_CELLS
#define FENTO_MAX_CELLS 130
#endif

namespace fento {

struct SolverKernelData;

// The grid limit N: numerical cells per axis in this build (130 or 370).
inline constexpr int MaxCells = FENTO_MAX_CELLS;
static_assert(MaxCells >= 10, "grid limit too small");

// Input-mesh segments per axis, the same in both builds.
inline constexpr int MaxSegments = 130;

// Capacity of the six boundary face lists together.
inline constexpr int MaxFaceEntries = 50000;

// Cell kinds of CellKind and PostCellKind.
inline constexpr std::uint8_t CellVoid = 0;
inline constexpr std::uint8_t CellInterior = 1;
inline constexpr std::uint8_t CellSurface = 2;
inline constexpr std::uint8_t CellTempBoundary = 3;
inline constexpr std::uint8_t CellFluxBoundary = 4;
inline constexpr std::uint8_t CellFunctionBoundary = 11;
inline constexpr std::uint8_t CellInternalCorner = 100;

// A cell of material: inside the object or on its surface.
inline constexpr bool IsMaterial(std::uint8_t kind) { return kind == CellInterior || kind == CellSurface; }

using SegmentInts = IndexedArray<int, 1, MaxSegments>;
using SegmentFloats = IndexedArray<float, 1, MaxSegments>;
using MeshMapArray = IndexedArray<int, 0, MaxSegments>;
using CellLineArray = IndexedArray<float, 0, MaxCells + 1>;

// The input mesh: per axis, segments with their cell counts, lengths and expansion factors.
struct InputMesh {
    int SegmentCountX = 0, SegmentCountY = 0, SegmentCountZ = 0;  // 1..130 once read
    SegmentInts SegmentCellsX{}, SegmentCellsY{}, SegmentCellsZ{};  // sum ≤ N
    SegmentFloats SegmentLengthX{}, SegmentLengthY{}, SegmentLengthZ{};  // m
    SegmentFloats SegmentExpansionX{}, SegmentExpansionY{}, SegmentExpansionZ{};  // 0.5..2
    // MeshMapX[0] = 0, MeshMapX[s] = last cell of segment s.
    MeshMapArray MeshMapX{}, MeshMapY{}, MeshMapZ{};
    // The pre-processor's mesh, copied from and into the segment arrays.
    SegmentInts IntervalCellsX{}, IntervalCellsY{}, IntervalCellsZ{};
    SegmentFloats IntervalLengthX{}, IntervalLengthY{}, IntervalLengthZ{};
    float ExpansionX = 1.1f, ExpansionY = 1.1f, ExpansionZ = 1.1f;  // 0.5..2
    int MeshLineCountY = 0;
};

// One boundary face of an internal-corner cell.
struct TBCFaceEntry {
    int I = 0, J = 0, K = 0;  // the internal-corner cell
    int Kind = 0;             // 0 heat flow, 1 temperature, 3 time function
    int BCSurface = 0;        // surface that set it; 0 for the default type
    float Value = 0;          // q W/m², T °C, or the function value when assigned
};

// A face list, indexed 1..MaxFaceEntries. FacesXMin holds faces whose surface cell lies at
// (I−1, J, K), FacesXMax at (I+1, J, K), and so on. Storage is allocated on first use.
struct FaceList {
    std::vector<TBCFaceEntry> Entries;  // index 0 unused
    TBCFaceEntry& operator[](int index);
    const TBCFaceEntry& operator[](int index) const;
};

// The numerical grid and its per-cell arrays.
struct NumericalGrid {
    int Nx = 0, Ny = 0, Nz = 0;  // cells per axis, ≤ MaxCells
    CellLineArray CellDX{}, CellDY{}, CellDZ{};  // widths; index 0 and N+1 hold 0
    CellLineArray CellXC{}, CellYC{}, CellZC{};  // centres from the low face of cell 1
    float TotalLengthX = 0, TotalLengthY = 0, TotalLengthZ = 0;
    float UsedLengthX = 0, UsedLengthY = 0, UsedLengthZ = 0;
    float ModelExtentX = 0, ModelExtentY = 0, ModelExtentZ = 0;
    float RefPointX = 0, RefPointY = 0, RefPointZ = 0;
    int MinUsedI = 10000, MinUsedJ = 10000, MinUsedK = 10000;
    int MaxUsedI = 0, MaxUsedJ = 0, MaxUsedK = 0;
    float ModelLengthX = 0, ModelLengthY = 0, ModelLengthZ = 0;

    CellArray<std::uint8_t> CellKind;      // solver cell kinds
    CellArray<std::uint8_t> PostCellKind;  // the post-processors' cell map
    CellArray<double> CellTemp;            // °C; in boundary ghosts the boundary value
    CellArray<float> CondX, CondY, CondZ;  // face to the +x/+y/+z neighbour, [0..N]³
    CellArray<float> CellCap;              // J/K, [1..N]³
    CellArray<float> CellFlow;             // W, [1..N+1]³

    FaceList FacesXMin, FacesXMax, FacesYMin, FacesYMax, FacesZMin, FacesZMax;
    int FaceCountXMin = 0, FaceCountXMax = 0, FaceCountYMin = 0, FaceCountYMax = 0,
        FaceCountZMin = 0, FaceCountZMax = 0;

    // The box whose material a cell has: the last box in table order whose shape contains the
    // cell, 0 for none. Written with CellKind by the model preparation; read through
    // CellConductivity and for the cell capacities.
    CellArray<std::uint16_t> CellOwnerBox;
    // Set by a preparation that found more boundary faces than a face list holds; the
    // entries beyond the capacity were not stored.
    std::uint8_t FaceListsTruncated = 0;
    // The conductances were built by a full preparation of the input whose key is kept here;
    // the light preparation keeps them while the input still has that key.
    std::uint8_t ConductancesPrepared = 0;
    std::uint64_t ConductanceInputKey = 0;
    // The grid (cell counts and widths) the temperatures were placed on, 0 before the first
    // placement. A field carried over by (i, j, k) onto another grid is no result of it: the
    // next placement gives every box cell its start temperature instead.
    std::uint64_t TemperatureGridKey = 0;
    // The solver kernels' row lists of face-list terms and heat sources, built once per
    // preparation (see core/solver/SolverKernels.h); empty when the grid changed since.
    std::shared_ptr<const SolverKernelData> KernelData;

    // Sizes every per-cell array to Nx × Ny × Nz. With keepTemperatures the temperatures are
    // carried over by (i, j, k); all other arrays start at zero.
    void AllocateCellArrays(bool keepTemperatures);
    int FaceCountTotal() const;
};

}  // namespace fento
