/*
 * Formats numbers into fixed-width or read-back text, converts durations to and from unit-letter
 * strings, and reads integer lists with ranges. FormatValue picks a significant-digit count by
 * magnitude and hands it to GeneralNotation; FormatStoredValue widens that text until it reads
 * back. The time functions share one unit table and its order.
 */
#include "core/Helpers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/NumberText.h"

namespace fento {

namespace {

constexpr int FieldWidth = 7;

std::string RightAlign(std::string text, bool trim) {
    // This only pads; text of seven or more characters is returned whole.
    if (!trim && text.size() < FieldWidth) text.insert(0, FieldWidth - text.size(), ' ');
    return text;
}

// General notation with d significant digits: fixed for −3 ≤ E ≤ d, else scientific with
// an exponent of at least three digits, where x = 0.d1d2… × 10^E after rounding.
std::string GeneralNotation(double x, int d) {
    if (x == 0) return "0";
    char buffer[64];
    // %.*e with d − 1 decimals rounds |x| to d significant digits, whose digits and decimal
    // exponent are then taken apart. Example: 1234.5 with d = 5 gives 1.2345e+03, digits 12345, E
    // = 4, written fixed as 1234.5.
    std::snprintf(buffer, sizeof buffer, "%.*e", d - 1, std::fabs(x));
    // buffer: D[.DDD]e±XX
    std::string digits;
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    const int exponent10 = std::atoi(p + 1);
    const int E = exponent10 + 1;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string text = x < 0 ? "-" : "";
    if (E >= -3 && E <= d) {
        // Example: 0.05 with d = 3 gives digits 5 and E = −1, written 0.05.
        if (E <= 0) {
            text += "0.";
            text.append(static_cast<std::size_t>(-E), '0');
            text += digits;
        } else if (static_cast<int>(digits.size()) <= E) {
            text += digits;
            text.append(static_cast<std::size_t>(E) - digits.size(), '0');
        } else {
            text += digits.substr(0, static_cast<std::size_t>(E));
            text += '.';
            text += digits.substr(static_cast<std::size_t>(E));
        }
    } else {
        // Example: 123456 with d = 3 gives digits 123 and E = 6 > d, so 1.23E005.
        text += digits[0];
        if (digits.size() > 1) {
            text += '.';
            text += digits.substr(1);
        }
        text += 'E';
        const int shown = E - 1;
        if (shown < 0) text += '-';
        char exponentText[16];
        std::snprintf(exponentText, sizeof exponentText, "%03d", std::abs(shown));
        text += exponentText;
    }
    return text;
}

// Real-number conversion of a time-string part; parts that do not convert count as 0.
double PartSeconds(std::string_view text) {
    double value = 0;
    return TryParseReal(text, value) ? value : 0.0;
}

void UpperCaseAsciiLetters(std::string& s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

struct TimeUnit {
    char Letter;
    double Seconds;
};
// Seconds per unit letter, largest first; SecondsToTimeStr splits in this order, and both readers
// look for the letters in it.
constexpr TimeUnit TimeUnits[] = {
    {'y', 3.1536e7}, {'q', 2.628e6}, {'d', 86400}, {'h', 3600}, {'m', 60}};
constexpr std::size_t MaxTimeStrLength = 14;

}  // namespace

std::string FormatValue(double x, bool trim) {
    if (std::isnan(x)) return RightAlign("NaN", trim);
    if (std::isinf(x)) return RightAlign(x > 0 ? "INF" : "-INF", trim);
    const double magnitude = std::fabs(x);
    // The range test below still uses the magnitude before zeroing, but a zeroed value lies far
    // below 1e-4, so it always reaches the one-digit case and prints 0.
    if (magnitude < 1e-6) x = 0;
    if (magnitude > 1e-4 && magnitude < 1e-3) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.4f", x);
        return RightAlign(buffer, trim);
    }
    // Example: 3.14159 gets 5 digits, 3.1416, and " 3.1416" in the field of seven.
    int digits;
    if (std::fabs(x) < 0.01) digits = 1;
    else if (magnitude < 0.1) digits = 3;
    else if (magnitude < 1) digits = 4;
    else if (magnitude < 100000) digits = 5;
    else digits = 3;
    return RightAlign(GeneralNotation(x, digits), trim);
}

std::string FormatStoredValue(double x) {
    std::string text = FormatValue(x, true);
    double back = 0;
    // Zero passes here, since a read-back 0 differs from it by nothing.
    if (!std::isfinite(x) || (TryParseReal(text, back) && std::fabs(back - x) <= 1e-4 * std::fabs(x)))
        return text;
    // to_chars, not printf: the text must not follow the person's locale.
    char buffer[40];
    // Tries more and more significant digits until the text reads back as the same float; if none
    // does, the 17-digit text is kept.
    for (int digits = 2; digits <= 17; ++digits) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, digits);
        text.assign(buffer, result.ptr);
        if (TryParseReal(text, back) && static_cast<float>(back) == static_cast<float>(x)) break;
    }
    return text;
}

void StripBrackets(std::string& s) {
    s = std::string(Trim(s));
    if (const auto open = s.find('['); open != std::string::npos) s.erase(open, 1);
    if (const auto close = s.find(']'); close != std::string::npos) s.erase(close, 1);
    s = std::string(Trim(s));
}

std::string SecondsToTimeStr(double x) {
    if (!(x >= 0.5)) return "0s";  // also NaN
    if (std::isinf(x)) x = 1.7e308;
    // Rounded to whole seconds before the split, so that a rounding carries into the larger
    // units: 119.7 s is 2m, not 1m60s.
    x = std::nearbyint(x + 1e-7);
    std::string result;
    const auto append = [&result](double count, char letter) {
        // The buffer is large enough for a count from the clamped maximum, which has about 300
        // digits; the result is cut to 14 characters after each group.
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.0f%c", count, letter);
        result += buffer;
        if (result.size() > MaxTimeStrLength) result.resize(MaxTimeStrLength);
    };
    // Example: 90061 s splits as 1d, 1h, 1m and 1 left over, giving 1d1h1m1s; units with a zero
    // count are left out.
    for (const TimeUnit& unit : TimeUnits) {
        const double count = std::trunc(x / unit.Seconds);
        x -= count * unit.Seconds;
        if (count != 0) append(count, unit.Letter);
    }
    const double secondCount = x;
    if (secondCount != 0 || result.empty()) append(secondCount, 's');
    return result;
}

double TimeStrToSeconds(std::string s) {
    StripBrackets(s);
    UpperCaseAsciiLetters(s);
    double total = 0;
    // Each letter's part is the text still left before it, so groups must come in the order y q d
    // h m. Example: "[1h30m]" gives 3600 + 1800 = 5400.
    for (const TimeUnit& unit : TimeUnits) {
        const char letter = static_cast<char>(unit.Letter - 'a' + 'A');
        const auto pos = s.find(letter);
        if (pos == std::string::npos) continue;
        total += PartSeconds(std::string_view(s).substr(0, std::min(pos, MaxTimeStrLength))) * unit.Seconds;
        s.erase(0, pos + 1);
    }
    if (!s.empty()) {
        // A trailing S is dropped only when it is the first S in the rest, so "30s" reads as 30.
        if (s.find('S') == s.size() - 1) s.pop_back();
        total += PartSeconds(s);
    }
    return total;
}

int IsValidTimeStr(std::string s) {
    s = std::string(Trim(s));
    StripBrackets(s);
    if (s.empty()) return 0;
    bool valid = true;
    double value = 0;
    // Unlike TimeStrToSeconds, letters match in lower case only, and any part that fails to
    // convert makes the string invalid, so "1H" gives 0.
    for (const TimeUnit& unit : TimeUnits) {
        const auto pos = s.find(unit.Letter);
        if (pos == std::string::npos) continue;
        if (!TryParseReal(std::string_view(s).substr(0, pos), value)) valid = false;
        s.erase(0, pos + 1);
    }
    if (!s.empty()) {
        if (s.find('s') == s.size() - 1) s.pop_back();
        if (!TryParseReal(s, value)) valid = false;
    }
    return valid ? 1 : 0;
}

bool ParseIntegerList(std::string& text, IndexedArray<int, 1, MaxRecordSurfaces>& items, int& count) {
    constexpr std::size_t Far = 1000;
    // The added blank ends the last item, so every item is followed by a blank or a dash.
    text = std::string(Trim(text)) + ' ';
    int n = 0;
    bool lastConverted = false;
    const auto appendItem = [&](int value) {
        if (n < MaxRecordSurfaces) items[++n] = value;
    };
    while (!text.empty()) {
        // 1-based positions as the rule states them; 0 (absent) and a leading blank count as far.
        std::size_t blank = text.find(' ');
        blank = (blank == std::string::npos || blank == 0) ? Far : blank + 1;
        std::size_t dash = text.find('-');
        dash = dash == std::string::npos ? Far : dash + 1;
        if (blank >= Far && dash >= Far) {
            text.clear();
        } else if (blank < dash) {
            int value = 0;
            lastConverted = TryParseInt(std::string_view(text).substr(0, blank - 1), value);
            text.erase(0, blank);
            if (lastConverted && value > 0) appendItem(value);
        } else {
            int low = 0;
            lastConverted = TryParseInt(std::string_view(text).substr(0, dash - 1), low);
            text.erase(0, dash);
            if (lastConverted && low > 0) {
                const std::size_t next = text.find(' ');
                const std::size_t end = next == std::string::npos ? text.size() : next;
                int high = 0;
                lastConverted = TryParseInt(std::string_view(text).substr(0, end), high);
                text.erase(0, next == std::string::npos ? text.size() : next + 1);
                // The long long counter cannot overflow when high is the largest int; items past
                // MaxRecordSurfaces are dropped.
                if (lastConverted && high > 0 && high >= low)
                    for (long long value = low; value <= high && n < MaxRecordSurfaces; ++value)
                        appendItem(static_cast<int>(value));
            }
        }
        count = n;
    }
    count = n;
    return lastConverted;
}

int BCTypeColor(const ProblemTables& problem, int n) {
    return (n >= 1 && n <= MaxBCTypes) ? problem.BCTypes[n].Color : 255;
}

int RandomColor(std::mt19937& random) {
    std::uniform_int_distribution<int> channel(0, 254);
    const int red = channel(random);
    const int green = channel(random);
    const int blue = channel(random);
    // Red fills the low byte, green the next and blue the third.
    return red + green * 256 + blue * 65536;
}

}  // namespace fento
