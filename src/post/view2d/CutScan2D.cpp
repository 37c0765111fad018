/*
 * Finds the part of the cut that the page shows and follows a sample point's 2-D cell as a scan
 * moves along. VisibleScanArea maps the page corners back onto the cut and clips their bounding
 * box to the start rectangle. CutEdges2D::Build must run before Step, which reads the cell edges
 * it stores. Locate finds the cell of the first sample by walking over the widths, and Step then
 * only moves i up and j down from there.
 */
#include "post/view2d/CutScan2D.h"

#include <algorithm>
#include <cmath>

namespace fento {

ScanArea2D VisibleScanArea(const Cut2D& cut, View2D& view, bool isotherms) {
    ScanArea2D area;
    // Isotherms start a relative 1e-5 inside the left and top faces; for TotXLen2d 2 m, xLo is
    // 2e-5 m.
    const float xLo = isotherms ? 1e-5f * cut.TotXLen2d : 0.0f;
    const float xHi = cut.TotXLen2d;
    const float yLo = 0.0f;
    const float yHi = isotherms ? 0.99999f * cut.TotYLen2d : cut.TotYLen2d;
    if (!view.PrepareInverse()) return area;
    // The bounding box is taken over the images of all four corners, so the result holds whatever
    // the view transform does to each corner.
    const double corners[4][2] = {{0, 0},
                                  {static_cast<double>(view.PageWidthPx), static_cast<double>(view.PageHeightPx)},
                                  {0, static_cast<double>(view.PageHeightPx)},
                                  {static_cast<double>(view.PageWidthPx), 0}};
    double uMin = 1e300, uMax = -1e300, vMin = 1e300, vMax = -1e300;
    for (const auto& corner : corners) {
        double u = 0, v = 0;
        view.InversePoint2D(corner[0], corner[1], u, v);
        if (!std::isfinite(u) || !std::isfinite(v)) return area;
        uMin = std::min(uMin, u);
        uMax = std::max(uMax, u);
        vMin = std::min(vMin, v);
        vMax = std::max(vMax, v);
    }
    // Strict comparisons, so an area that only touches the start rectangle still counts as
    // visible.
    if (uMax < xLo || uMin > xHi || vMax < yLo || vMin > yHi) return area;
    area.ScanXLo = static_cast<float>(std::max<double>(uMin, xLo));
    area.ScanXHi = static_cast<float>(std::min<double>(uMax, xHi));
    area.ScanYLo = static_cast<float>(std::max<double>(vMin, yLo));
    area.ScanYHi = static_cast<float>(std::min<double>(vMax, yHi));
    area.Visible = true;
    return area;
}

void CutEdges2D::Build(const Cut2D& cut) {
    D2Nx = cut.D2Nx;
    D2Ny = cut.D2Ny;
    // Sized N+2 so that indices 0 and N+1 can be read; those two entries stay 0.
    CutUpperEdgeH.assign(static_cast<std::size_t>(std::max(D2Nx, 0)) + 2, 0.0f);
    CutLowerEdgeV.assign(static_cast<std::size_t>(std::max(D2Ny, 0)) + 2, 0.0f);
    // Upper face = centre + half width; a centre of 0.15 m with a width of 0.1 m gives 0.2 m.
    for (int i = 1; i <= D2Nx; ++i) CutUpperEdgeH[i] = cut.CutCentreH[i] + cut.CutWidthH[i] / 2;
    for (int j = 1; j <= D2Ny; ++j) CutLowerEdgeV[j] = cut.CutCentreV[j] - cut.CutWidthV[j] / 2;
}

namespace {

// Widths 0.1 and 0.2 from a low face at 0 with c = 0.15: face 0 ≤ c gives 1, face 0.1 ≤ c gives 2,
// so the result is 2. A coordinate below every face, or a count of 0, gives 1.
int WalkAxis(float c, int count, const std::vector<float>& centre, const std::vector<float>& width) {
    int found = 1;
    float face = count >= 1 ? centre[1] - width[1] / 2 : 0.0f;
    for (int k = 1; k <= count; ++k) {
        if (face <= c) found = k;
        face += width[k];
    }
    return found;
}

}  // namespace

void CutEdges2D::Locate(const Cut2D& cut, float x, float y, int& i, int& j, int& i0) const {
    i = WalkAxis(x, cut.D2Nx, cut.CutCentreH, cut.CutWidthH);
    j = WalkAxis(y, cut.D2Ny, cut.CutCentreV, cut.CutWidthV);
    i0 = i;
}

// i stops at D2Nx and j stops at 1, so a point beyond the cut keeps the last cell along that axis.
void CutEdges2D::Step(int& i, int& j, int i0, float y, float x) const {
    while (i < D2Nx && CutUpperEdgeH[i] < x) ++i;
    while (j > 1 && CutLowerEdgeV[j] > y) {
        --j;
        i = i0;
        while (i < D2Nx && CutUpperEdgeH[i] < x) ++i;
    }
}

}  // namespace fento
