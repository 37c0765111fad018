#pragma once
// The shape of a material box: the whole box, an elliptic cylinder along z, y or x, or an
// ellipsoid (which wins over the cylinder flags). A cell belongs to the shape when its centre
// does; a centre exactly on the surface counts as inside. With the axis terms
// X = (x − cx)²/hx², Y = (y − cy)²/hy², Z = (z − cz)²/hz² (extended precision):
//   sphere: X + Y + Z ≤ 1; otherwise each cylinder flag in turn: z X + Y ≤ 1, y X + Z ≤ 1,
//   x Y + Z ≤ 1.

#include <vector>

#include "core/model/Grid.h"
#include "core/ProblemTables.h"

namespace fento {

// Sets CentreX/Y/Z and HalfX/Y/Z (m) of a box from its cell range: the faces are the low face
// of its first cell and the high face of its last cell, each rounded to single.
void SetBoxGeometry(TBoxRecord& box, const NumericalGrid& grid);

// The shape test for one cell (box geometry set).
bool CellInBoxShape(const TBoxRecord& box, const NumericalGrid& grid, int i, int j, int k);

// The same test over the cells of the box's range, with the axis terms computed once per
// index: the loops over a box range ask it for every cell.
class BoxShapeTest {
public:
    BoxShapeTest(const TBoxRecord& box, const NumericalGrid& grid);
    // (i, j, k) must lie in the box's cell range.
    bool Contains(int i, int j, int k) const;

private:
    const TBoxRecord& box_;
    bool shaped_;
    std::vector<long double> termX_, termY_, termZ_;
};

}  // namespace fento
