/*
 * Text-to-number helpers that accept a whole field or nothing. Trim strips control characters and
 * blanks. TryParseReal and TryParseInt skip leading blanks, check the syntax by hand, hand the
 * digits to std::from_chars, and write the output only on success. A trailing blank or any other
 * character after the number makes a parse fail.
 */
#include "core/NumberText.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace fento {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view SkipLeadingBlanks(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    return text.substr(pos);
}
}  // namespace

std::string_view Trim(std::string_view text) {
    std::size_t first = 0, last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
    return text.substr(first, last - first);
}

bool TryParseReal(std::string_view text, double& value) {
    const std::string_view body = SkipLeadingBlanks(text);
    std::size_t pos = 0;
    bool negative = false;
    // The sign is taken here and applied at the end, because std::from_chars accepts no leading
    // '+'.
    if (pos < body.size() && (body[pos] == '+' || body[pos] == '-')) negative = body[pos++] == '-';
    const std::size_t mantissaStart = pos;

    // Integer part, fraction, exponent; track where the first significant digit sits so that
    // an out-of-range result can be told apart as underflow (0) or overflow (refused).
    int digits = 0, integerDigits = 0, leadingFractionZeros = 0;
    bool significantSeen = false;
    while (pos < body.size() && IsDigit(body[pos])) {
        if (body[pos] != '0') significantSeen = true;
        if (significantSeen) ++integerDigits;
        ++digits, ++pos;
    }
    if (pos < body.size() && body[pos] == '.') {
        ++pos;
        while (pos < body.size() && IsDigit(body[pos])) {
            if (body[pos] != '0') significantSeen = true;
            if (!significantSeen) ++leadingFractionZeros;
            ++digits, ++pos;
        }
    }
    // At least one mantissa digit is required, so "." and "e5" fail.
    if (digits == 0) return false;
    long long exponent = 0;
    if (pos < body.size() && (body[pos] == 'E' || body[pos] == 'e')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < body.size() && (body[pos] == '+' || body[pos] == '-'))
            negativeExponent = body[pos++] == '-';
        const std::size_t exponentStart = pos;
        while (pos < body.size() && IsDigit(body[pos])) {
            // Digits past a value of 100000 are still consumed but no longer added, which keeps
            // the exponent from overflowing while it is already far beyond the double range.
            if (exponent < 100000) exponent = exponent * 10 + (body[pos] - '0');
            ++pos;
        }
        if (pos == exponentStart) return false;
        if (negativeExponent) exponent = -exponent;
    }
    if (pos != body.size()) return false;

    double parsed = 0;
    const std::string_view number = body.substr(mantissaStart);
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), parsed);
    if (ec == std::errc::result_out_of_range) {
        // This is the decimal order of the first significant digit. Example: "1e-400" gives −399
        // and reads as 0, while "1e400" gives 401 and is refused.
        const long long magnitude = exponent + (integerDigits > 0 ? integerDigits : -leadingFractionZeros);
        if (!significantSeen || magnitude < 0) parsed = 0;  // underflow
        else return false;                                  // overflow
    } else if (ec != std::errc() || end != number.data() + number.size()) {
        return false;
    }
    value = negative ? -parsed : parsed;
    return true;
}

bool TryParseInt(std::string_view text, int& value) {
    const std::string_view body = SkipLeadingBlanks(text);
    std::size_t pos = 0;
    bool negative = false;
    if (pos < body.size() && (body[pos] == '+' || body[pos] == '-')) negative = body[pos++] == '-';
    const std::string_view digits = body.substr(pos);
    if (digits.empty()) return false;
    for (char c : digits)
        if (!IsDigit(c)) return false;
    std::int64_t magnitude = 0;
    // A digit string too long for 64 bits fails here; the int range is checked next, so
    // "-2147483648" is accepted and "2147483648" is not.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (ec != std::errc() || end != digits.data() + digits.size()) return false;
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue < INT32_MIN || signedValue > INT32_MAX) return false;
    value = static_cast<int>(signedValue);
    return true;
}

}  // namespace fento
