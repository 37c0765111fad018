/*
 * Classifies drawn boxes by their material name and answers lookups on one axis of the input mesh:
 * finding a line's index by its exact coordinate, and measuring the distance between two lines.
 */
#include "preproc/model/PreprocGeometry.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

namespace fento {

DrawnBoxKind BoxKindOfName(std::string_view rawName) {
    // The "MOD:" prefix is tested first, so a name starting with it is a modification box even if
    // the rest matches a reserved name. A name shorter than four characters is compared whole.
    if (rawName.substr(0, 4) == ModBoxPrefix) return DrawnBoxKind::Modification;
    if (rawName == EmptyBoxName) return DrawnBoxKind::Empty;
    if (rawName == HeatSourceName) return DrawnBoxKind::HeatSource;
    return DrawnBoxKind::Material;
}

int MeshAxis::IndexOf(double c) const {
    // Lines are sorted, ascending or descending; search in the matching order.
    const bool descending = Lines.size() > 1 && Lines.front() > Lines.back();
    // For descending lines, std::greater finds the first line not greater than c. For example,
    // with Lines {10, 5, 0}, c = 5 gives index 1, and c = 4 lands on 0 and gives -1 because the
    // match must be exact.
    auto it = descending ? std::lower_bound(Lines.begin(), Lines.end(), c, std::greater<double>())
                         : std::lower_bound(Lines.begin(), Lines.end(), c);
    if (it == Lines.end() || *it != c) return -1;
    return static_cast<int>(it - Lines.begin());
}

double MeshAxis::Distance(int a, int b) const {
    // Any index outside 0..D-1 gives 0 instead of failing. fabs makes the order of a and b
    // irrelevant, so the result is the same on the descending y and z axes.
    if (a < 0 || b < 0 || a >= LineCount() || b >= LineCount()) return 0;
    return std::fabs(Lines[static_cast<std::size_t>(b)] - Lines[static_cast<std::size_t>(a)]);
}

}  // namespace fento
