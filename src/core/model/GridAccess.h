#pragma once
// Small read helpers over the prepared grid, shared by the result evaluation: cell-kind tests,
// widths and centres by axis, and the face list of an axis and side.

#include <cstdint>

#include "core/model/Grid.h"

namespace fento {

// Material cell: interior (1) or surface (2).
inline bool IsMaterialKind(std::uint8_t kind) { return kind == CellInterior || kind == CellSurface; }

// The outer side of a boundary face: a ghost (3, 4, 11) or an internal corner (100).
inline bool IsBoundarySideKind(std::uint8_t kind) {
    return kind == CellTempBoundary || kind == CellFluxBoundary || kind == CellFunctionBoundary ||
           kind == CellInternalCorner;
}

// Widths and centres of axis 1 x, 2 y, 3 z.
inline const CellLineArray& WidthsOf(const NumericalGrid& grid, int axis) {
    return axis == 1 ? grid.CellDX : axis == 2 ? grid.CellDY : grid.CellDZ;
}
inline const CellLineArray& CentresOf(const NumericalGrid& grid, int axis) {
    return axis == 1 ? grid.CellXC : axis == 2 ? grid.CellYC : grid.CellZC;
}
// Face conductances towards the + neighbour along axis.
inline const CellArray<float>& ConductancesOf(const NumericalGrid& grid, int axis) {
    return axis == 1 ? grid.CondX : axis == 2 ? grid.CondY : grid.CondZ;
}

// A face list with its count.
struct FaceListView {
    const FaceList& List;
    int Count;
};

// The list of axis whose surface cell lies on the low side of the entry cell (the Min list),
// or on its high side (the Max list).
inline FaceListView FaceListOf(const NumericalGrid& grid, int axis, bool maxList) {
    switch (axis) {
        case 1: return maxList ? FaceListView{grid.FacesXMax, grid.FaceCountXMax}
                               : FaceListView{grid.FacesXMin, grid.FaceCountXMin};
        case 2: return maxList ? FaceListView{grid.FacesYMax, grid.FaceCountYMax}
                               : FaceListView{grid.FacesYMin, grid.FaceCountYMin};
        default: return maxList ? FaceListView{grid.FacesZMax, grid.FaceCountZMax}
                                : FaceListView{grid.FacesZMin, grid.FaceCountZMin};
    }
}

// A cell index triple.
struct CellIndex {
    int I = 0, J = 0, K = 0;
    int operator[](int axis) const { return axis == 1 ? I : axis == 2 ? J : K; }
    bool operator==(const CellIndex&) const = default;
};

}  // namespace fento
