#pragma once
// The sample grid that isotherms and heat-flow arrows share: the visible part of the cut on a
// fixed grid of 1023 × 1023 intervals, and the incremental tracking of the 2-D cell of a
// sample point along the cell edges. Coordinates are 2-D cut coordinates (m, Cut2D); grid
// row 0 is at the top (ScanYHi).

#include <vector>

#include "post/view2d/Cut2D.h"
#include "post/view2d/View2D.h"

namespace fento {

inline constexpr int ScanIntervals2D = 1023;

struct ScanArea2D {
    float ScanXLo = 0, ScanXHi = 0, ScanYLo = 0, ScanYHi = 0;
    bool Visible = false;  // the page shows some of the start rectangle
    float Dx() const { return (ScanXHi - ScanXLo) / ScanIntervals2D; }
    float Dy() const { return (ScanYHi - ScanYLo) / ScanIntervals2D; }
    float X(double c) const { return static_cast<float>(ScanXLo + c * Dx()); }
    float Y(double r) const { return static_cast<float>(ScanYHi - r * Dy()); }
};

// The page corners mapped back onto the cut, their bounding box intersected with the start
// rectangle: for isotherms x from 1e-5·TotXLen2d, y up to 0.99999·TotYLen2d; for arrows the
// whole cut. Not visible when the two do not overlap (touching edges overlap) or the view
// cannot be inverted.
ScanArea2D VisibleScanArea(const Cut2D& cut, View2D& view, bool isotherms);

// The upper edges along H and the lower edges along V of the cut's cells, sized to the cut.
class CutEdges2D {
public:
    void Build(const Cut2D& cut);  // BuildCutEdges
    // The cell of a point by a linear walk over the widths: the last cell whose lower face is
    // at or below the coordinate (1 when none); i0 := i.
    void Locate(const Cut2D& cut, float x, float y, int& i, int& j, int& i0) const;
    // Advances i along H to x; when y lies below cell j, moves j down and walks i again
    // from i0 (a scan runs row by row from the top, each row restarting at i0).
    void Step(int& i, int& j, int i0, float y, float x) const;

    std::vector<float> CutUpperEdgeH, CutLowerEdgeV;  // [1..D2Nx], [1..D2Ny]
    int D2Nx = 0, D2Ny = 0;
};

}  // namespace fento
