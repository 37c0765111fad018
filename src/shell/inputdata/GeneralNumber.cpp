/*
 * std::to_chars ignores the locale; the text is then padded on the right with blanks up to width,
 * and text already wider is left uncut.
 */
#include "shell/inputdata/GeneralNumber.h"

#include <charconv>

namespace fento {

std::string FormatGeneralPadded(double value, int precision, int width) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    std::string text(buffer, result.ptr);
    if (static_cast<int>(text.size()) < width) text.append(width - text.size(), ' ');
    return text;
}

}  // namespace fento
