#pragma once
// printf's "%-<width>.<precision>g" in the C locale: general notation with precision
// significant digits, left-aligned and padded with blanks to width, '.' as decimal separator
// whatever the program's locale.

#include <string>

namespace fento {

std::string FormatGeneralPadded(double value, int precision, int width = 10);

}  // namespace fento
