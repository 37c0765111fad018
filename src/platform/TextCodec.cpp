/*
 * Converts text between UTF-8, the single-byte code page of the Cp1252 functions and UTF-16, and
 * capitalizes UTF-8 so that names can be compared without regard to case. DecodeUtf8 is the shared
 * reader: Utf8ToUpper, Utf8ToCp1252 and Utf8Length walk the text one sequence at a time with it,
 * and each takes a malformed byte as a single unit that is copied or counted alone.
 * DecodeTextBytes chooses a decoding from a leading byte-order mark and falls back to the code
 * page. The tables are constants and nothing is shared between calls.
 */
#include "platform/TextCodec.h"

#include <array>
#include <cstdint>
#include <utility>

namespace fento::platform {

namespace {

// Code points of the bytes 0x80..0x9F; undefined bytes map to themselves.
constexpr std::array<char32_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes below 0x80 and from 0xA0 up are their own code points; only the 32 bytes in between go
// through the table.
char32_t ByteToCodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return HighControls[byte - 0x80];
    return byte;
}

// Writes one to three bytes, so it holds only for code points below 0x10000: 0xE9 becomes C3 A9.
// Larger ones go through AppendCodePoint.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The reverse of ByteToCodePoint, or -1 when the code page has no byte for cp. The table search
// also finds the bytes that map to themselves, so 0x81 gives back 0x81.
int CodePointToByte(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (HighControls[i] == cp) return 0x80 + i;
    return -1;
}

// Decodes one UTF-8 sequence at text[pos]; returns its length, or 0 when malformed.
std::size_t DecodeUtf8(std::string_view text, std::size_t pos, char32_t& cp) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut short by the end of text counts as malformed, so nothing past the end is
    // read.
    if (pos + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (next & 0x3F);
    }
    // Overlong forms are refused, because a two-byte sequence must give at least 0x80, so C0 80 is
    // malformed. Values past 0x10FFFF are refused too.
    static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < Smallest[length] || cp > 0x10FFFF) return 0;
    return length;
}

// The capital of a small letter of the Latin alphabets (the code page's among them), Greek,
// Cyrillic or Armenian; other characters are their own. Letters whose capital is longer or
// another letter of a different script (ß, ı, ſ, µ) stay as they are.
char32_t CapitalLetter(char32_t cp) {
    if (cp >= 'a' && cp <= 'z') return cp - 0x20;
    // In this block each small letter stands 0x20 above its capital; 0xF7 is no letter and is left
    // alone.
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 0x20;  // à … þ
    if (cp == 0xFF) return 0x178;                                   // ÿ
    // Most capitals and small letters beyond stand side by side, the capital first; a run starts
    // with the capital on an even or on an odd code point.
    const auto pair = [cp](char32_t first, char32_t last, bool capitalEven) -> char32_t {
        if (cp < first || cp > last) return 0;
        // A result of 0 means cp lies outside the run. Runs start at 0x100 or higher, so a real
        // capital is never 0. Example: in the run 0x100..0x12F, with capitals even, 0x101 gives
        // 0x100, and 0x100 gives itself.
        return ((cp % 2 == 0) != capitalEven) ? cp - 1 : cp;
    };
    struct Run {
        char32_t First, Last;
        bool CapitalEven;
    };
    static constexpr Run Runs[] = {
        {0x100, 0x12F, true},   {0x132, 0x137, true},   {0x139, 0x148, false},  // Latin Extended-A
        {0x14A, 0x177, true},   {0x179, 0x17E, false},
        {0x1CD, 0x1DC, false},  {0x1DE, 0x1EF, true},   {0x1F4, 0x1F5, true},   // Latin Extended-B:
        {0x1F8, 0x21F, true},   {0x222, 0x233, true},   {0x246, 0x24F, true},   // ǎ, ș, ț …
        {0x3D8, 0x3EF, true},                                                   // Greek
        {0x460, 0x481, true},   {0x48A, 0x4BF, true},   {0x4C1, 0x4CE, false},  // Cyrillic: ґ, ӂ …
        {0x4D0, 0x52F, true},
        {0x1E00, 0x1E95, true}, {0x1EA0, 0x1EFF, true},                         // ḍ, ạ, ệ …
    };
    // The first run that holds cp decides the result, whether cp is small or capital.
    for (const Run& run : Runs)
        if (const char32_t capital = pair(run.First, run.Last, run.CapitalEven)) return capital;
    // Single small letters whose capital stands elsewhere.
    static constexpr std::pair<char32_t, char32_t> Singles[] = {
        {0x180, 0x243}, {0x183, 0x182}, {0x185, 0x184}, {0x188, 0x187}, {0x18C, 0x18B},
        {0x192, 0x191}, {0x199, 0x198}, {0x1A1, 0x1A0}, {0x1A3, 0x1A2}, {0x1A5, 0x1A4},
        {0x1A8, 0x1A7}, {0x1AD, 0x1AC}, {0x1B0, 0x1AF}, {0x1B4, 0x1B3}, {0x1B6, 0x1B5},
        {0x1B9, 0x1B8}, {0x1BD, 0x1BC}, {0x1C5, 0x1C4}, {0x1C6, 0x1C4}, {0x1C8, 0x1C7},
        {0x1C9, 0x1C7}, {0x1CB, 0x1CA}, {0x1CC, 0x1CA}, {0x1DD, 0x18E}, {0x1F2, 0x1F1},
        {0x1F3, 0x1F1}, {0x3AC, 0x386}, {0x3AD, 0x388}, {0x3AE, 0x389}, {0x3AF, 0x38A},
        {0x3C2, 0x3A3}, {0x3CC, 0x38C}, {0x3CD, 0x38E}, {0x3CE, 0x38F}, {0x4CF, 0x4C0},
    };
    // Several small letters can share one capital: 0x1C5 and 0x1C6 both give 0x1C4.
    for (const auto& [small, capital] : Singles)
        if (cp == small) return capital;
    // 0x3C2 is left out of the range because the Singles table above sends it to 0x3A3.
    if ((cp >= 0x3B1 && cp <= 0x3C1) || (cp >= 0x3C3 && cp <= 0x3CB)) return cp - 0x20;  // α … ϋ
    if (cp >= 0x430 && cp <= 0x44F) return cp - 0x20;                            // а … я
    // The capitals of these letters stand 0x50 lower, at 0x400..0x40F.
    if (cp >= 0x450 && cp <= 0x45F) return cp - 0x50;                            // ѐ … џ
    if (cp >= 0x561 && cp <= 0x586) return cp - 0x30;                            // ա … ֆ
    return cp;
}

}  // namespace

// Sequences that do not change are copied byte for byte, and only changed letters are encoded
// again, so malformed bytes and unchanged characters keep their exact bytes.
std::string Utf8ToUpper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = 0;
        const std::size_t length = DecodeUtf8(text, pos, cp);
        if (length == 0) {  // a byte that is no UTF-8 stays as it is
            out += text[pos++];
            continue;
        }
        const char32_t capital = CapitalLetter(cp);
        if (capital == cp)
            out.append(text.substr(pos, length));
        else
            AppendUtf8(out, capital);
        pos += length;
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    // The reserve allows for bytes from 0x80 up, each of which takes two or three UTF-8 bytes.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes) AppendUtf8(out, ByteToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

// Each character becomes one byte, or replacement when the code page has none for it. Malformed
// bytes are copied as they are, so bytes that are no UTF-8 at all pass through unchanged.
std::string Utf8ToCp1252(std::string_view text, char replacement) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = 0;
        const std::size_t length = DecodeUtf8(text, pos, cp);
        if (length == 0) {
            out += text[pos];
            ++pos;
            continue;
        }
        const int byte = CodePointToByte(cp);
        out += byte >= 0 ? static_cast<char>(byte) : replacement;
        pos += length;
    }
    return out;
}

std::size_t Utf8Length(std::string_view text) {
    std::size_t count = 0, pos = 0;
    while (pos < text.size()) {
        char32_t cp = 0;
        const std::size_t length = DecodeUtf8(text, pos, cp);
        // Each well-formed sequence and each malformed byte counts as one character, and pos
        // always moves on by at least one.
        pos += length == 0 ? 1 : length;
        ++count;
    }
    return count;
}

namespace {

// Adds the four-byte form for code points from 0x10000 up, which AppendUtf8 does not write.
void AppendCodePoint(std::string& out, char32_t cp) {
    if (cp < 0x10000) {
        AppendUtf8(out, cp);
        return;
    }
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
}

// Reads 16-bit units in the given byte order. A high surrogate followed by a low one joins into
// one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A lone surrogate
// becomes U+FFFD, and a trailing odd byte adds one more U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    constexpr char32_t Replacement = 0xFFFD;
    const auto unit = [&](std::size_t at) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return bigEndian ? (first << 8 | second) : (second << 8 | first);
    };
    std::string text;
    text.reserve(bytes.size() / 2);
    std::size_t at = 0;
    for (; at + 1 < bytes.size(); at += 2) {
        const char32_t code = unit(at);
        // at + 3 < size makes sure the next unit is whole before it is read.
        if (code >= 0xD800 && code <= 0xDBFF && at + 3 < bytes.size()) {
            const char32_t low = unit(at + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendCodePoint(text, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
                at += 2;
                continue;
            }
        }
        AppendCodePoint(text, code >= 0xD800 && code <= 0xDFFF ? Replacement : code);
    }
    if (at < bytes.size()) AppendCodePoint(text, Replacement);
    return text;
}

}  // namespace

// After a UTF-8 mark the rest is returned unchecked; FF FE selects little-endian and FE FF
// big-endian UTF-16. Any other bytes are read as the code page, so plain ASCII comes back
// unchanged.
std::string DecodeTextBytes(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return std::string(bytes.substr(3));
    if (bytes.starts_with("\xFF\xFE")) return Utf16ToUtf8(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF")) return Utf16ToUtf8(bytes.substr(2), true);
    return Cp1252ToUtf8(bytes);
}

}  // namespace fento::platform
