#pragma once
// The program's own number grammar, independent of the locale: leading blanks are skipped,
// then an optional sign, digits, an optional fraction after '.', and for reals an optional
// exponent E or e with optional sign. Nothing may follow, not even a blank; an empty text does
// not convert. "inf", "nan", hexadecimal and a decimal comma are refused.

#include <string_view>

namespace fento {

// Converts text as a real number; false when it does not convert or is out of range.
bool TryParseReal(std::string_view text, double& value);

// Converts text as an integer (no fraction, no exponent); false when it does not convert or
// lies outside the 32-bit integer range.
bool TryParseInt(std::string_view text, int& value);

// Trim: removes leading and trailing blanks and control characters (bytes ≤ 32).
std::string_view Trim(std::string_view text);

}  // namespace fento
