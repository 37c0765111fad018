#include "platform/TextCodec.h"

#include <array>
#include <cstdint>

namespace fento::platform {

namespace {

// Code points of the bytes 0x80..0x9F; undefined bytes map to themselves.
constexpr std::array<char32_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t ByteToCodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return HighControls[byte - 0x80];
    return byte;
}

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
    if (pos + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (next & 0x3F);
    }
    static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < Smallest[length] || cp > 0x10FFFF) return 0;
    return length;
}

// The capital of a small letter of the Latin alphabets (the code page's among them), Greek or
// Cyrillic; other characters are their own. Letters whose capital is longer or another letter
// of a different script (ß, ı, ſ, µ) stay as they are.
char32_t CapitalLetter(char32_t cp) {
    if (cp >= 'a' && cp <= 'z') return cp - 0x20;
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 0x20;  // à … þ
    if (cp == 0xFF) return 0x178;                                   // ÿ
    // Latin Extended-A: capital and small letter side by side, the capital first; three runs
    // start on an even and one on an odd code point.
    const auto pair = [cp](char32_t first, char32_t last, bool capitalEven) -> char32_t {
        if (cp < first || cp > last) return 0;
        return ((cp % 2 == 0) != capitalEven) ? cp - 1 : cp;
    };
    if (cp != 0x131)
        if (const char32_t capital = pair(0x100, 0x137, true)) return capital;
    if (const char32_t capital = pair(0x139, 0x148, false)) return capital;
    if (const char32_t capital = pair(0x14A, 0x177, true)) return capital;
    if (const char32_t capital = pair(0x179, 0x17E, false)) return capital;
    if (cp == 0x3C2) return 0x3A3;                                                // final sigma
    if ((cp >= 0x3B1 && cp <= 0x3C1) || (cp >= 0x3C3 && cp <= 0x3CB)) return cp - 0x20;  // α … ϋ
    if (cp >= 0x430 && cp <= 0x44F) return cp - 0x20;                            // а … я
    if (cp >= 0x450 && cp <= 0x45F) return cp - 0x50;                            // ѐ … џ
    return cp;
}

}  // namespace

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
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes) AppendUtf8(out, ByteToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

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
        pos += length == 0 ? 1 : length;
        ++count;
    }
    return count;
}

}  // namespace fento::platform
