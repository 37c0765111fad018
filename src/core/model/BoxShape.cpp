/*
 * Decides which cells of a box's range belong to its shape, using the centre and half extents that
 * SetBoxGeometry derives from the grid. CellInBoxShape computes the three axis terms on each call.
 * BoxShapeTest computes them once per index of the range and then only combines them.
 * SetBoxGeometry must therefore run before either test is used.
 */
#include "core/model/BoxShape.h"

#include <cassert>

namespace fento {

namespace {

// The squared distance from the centre, measured in half-widths: a centre at cx ± hx gives 1, and
// a centre at cx gives 0.
long double AxisTerm(float x, float centre, float half) {
    const long double d = static_cast<long double>(x) - centre;
    return d * d / half / half;
}

bool ShapeHolds(const TBoxRecord& box, long double x, long double y, long double z) {
    if (box.Sphere) return x + y + z <= 1;
    bool inside = true;
    // When several cylinder flags are set they act as an intersection: the cell must satisfy every
    // one of them.
    if (box.CylZ) inside = x + y <= 1;
    if (inside && box.CylY) inside = x + z <= 1;
    if (inside && box.CylX) inside = y + z <= 1;
    return inside;
}

bool HasShape(const TBoxRecord& box) { return box.Sphere || box.CylZ || box.CylY || box.CylX; }

// Example: two cells centred at 0.05 m and 0.15 m, each 0.1 m wide, give low 0, high 0.2, middle
// 0.1 and half 0.1.
void AxisGeometry(const CellLineArray& centre, const CellLineArray& width, int first, int last,
                  float& middle, float& half) {
    const float low = centre[first] - width[first] / 2;
    const float high = centre[last] + width[last] / 2;
    middle = (low + high) / 2;
    half = (high - low) / 2;
}

std::vector<long double> AxisTerms(const CellLineArray& centre, int first, int last,
                                   float middle, float half) {
    std::vector<long double> terms;
    for (int c = first; c <= last; ++c) terms.push_back(AxisTerm(centre[c], middle, half));
    return terms;
}

}  // namespace

void SetBoxGeometry(TBoxRecord& box, const NumericalGrid& grid) {
    AxisGeometry(grid.CellXC, grid.CellDX, box.CellI1, box.CellI2, box.CentreX, box.HalfX);
    AxisGeometry(grid.CellYC, grid.CellDY, box.CellJ1, box.CellJ2, box.CentreY, box.HalfY);
    AxisGeometry(grid.CellZC, grid.CellDZ, box.CellK1, box.CellK2, box.CentreZ, box.HalfZ);
}

bool CellInBoxShape(const TBoxRecord& box, const NumericalGrid& grid, int i, int j, int k) {
    if (!HasShape(box)) return true;
    return ShapeHolds(box, AxisTerm(grid.CellXC[i], box.CentreX, box.HalfX),
                      AxisTerm(grid.CellYC[j], box.CentreY, box.HalfY),
                      AxisTerm(grid.CellZC[k], box.CentreZ, box.HalfZ));
}

// box_ is held by reference, so the record must outlive the test. When the box has no shape, no
// terms are built.
BoxShapeTest::BoxShapeTest(const TBoxRecord& box, const NumericalGrid& grid)
    : box_(box), shaped_(HasShape(box)) {
    if (!shaped_) return;
    termX_ = AxisTerms(grid.CellXC, box.CellI1, box.CellI2, box.CentreX, box.HalfX);
    termY_ = AxisTerms(grid.CellYC, box.CellJ1, box.CellJ2, box.CentreY, box.HalfY);
    termZ_ = AxisTerms(grid.CellZC, box.CellK1, box.CellK2, box.CentreZ, box.HalfZ);
}

bool BoxShapeTest::Contains(int i, int j, int k) const {
    if (!shaped_) return true;
    assert(i >= box_.CellI1 && i <= box_.CellI2 && j >= box_.CellJ1 && j <= box_.CellJ2 &&
           k >= box_.CellK1 && k <= box_.CellK2);
    // The term vectors start at the range's first cell, hence the offsets by CellI1, CellJ1 and
    // CellK1.
    return ShapeHolds(box_, termX_[static_cast<std::size_t>(i - box_.CellI1)],
                      termY_[static_cast<std::size_t>(j - box_.CellJ1)],
                      termZ_[static_cast<std::size_t>(k - box_.CellK1)]);
}

}  // namespace fento
