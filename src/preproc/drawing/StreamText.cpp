/*
 * Converts text between the UTF-8 strings these functions return and the UTF-16 or Windows-1252
 * forms of the drawing stream. ReadStreamChars reads a counted text in either form. Utf8ToUtf16
 * and WriteUtf16Chars give the way back to UTF-16 bytes.
 */
#include "preproc/drawing/StreamText.h"

#include "platform/TextCodec.h"

namespace fento {

namespace {

// Picks 1 to 4 bytes by the range of the code: U+00E9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[pos]; returns its length, or 0 when malformed.
std::size_t DecodeUtf8(std::string_view text, std::size_t pos, char32_t& code) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    // The lead byte gives the length: 110xxxxx means two, 1110xxxx three and 11110xxx four. A
    // stray continuation byte or a lead of F8 or above gives 0.
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3
                                                                : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || pos + length > text.size()) return 0;
    // 0x7F >> length keeps the payload bits of the lead byte: five for two bytes, four for three
    // and three for four.
    code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(pos + i) & 0x3F);
    }
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms such as C0 80 for U+0000, values past U+10FFFF, and surrogate code
    // points.
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string units;
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t code = 0;
        std::size_t length = DecodeUtf8(text, pos, code);
        // Only the one bad byte is consumed, so valid text after it still decodes.
        if (length == 0) {
            // Take the byte as a Windows-1252 character of its own.
            const std::string single = platform::Cp1252ToUtf8(text.substr(pos, 1));
            DecodeUtf8(single, 0, code);
            length = 1;
        }
        // U+1F600 becomes D83D DE00: it is 0xF600 after the subtraction, which is split into its
        // high ten and low ten bits.
        if (code >= 0x10000) {
            code -= 0x10000;
            units += static_cast<char16_t>(0xD800 + (code >> 10));
            units += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            units += static_cast<char16_t>(code);
        }
        pos += length;
    }
    return units;
}

std::string Utf16ToUtf8(std::u16string_view units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t code = units[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        AppendUtf8(out, code);
    }
    return out;
}

std::string ReadStreamChars(platform::BinaryReader& reader, std::int64_t count, bool utf16) {
    if (count < 0) throw platform::BinaryReadError("negative text length");
    const std::size_t width = utf16 ? 2 : 1;
    // The count is checked before reserving, so a damaged count fails at once: 10 UTF-16
    // characters with 15 bytes left throw, as 15 / 2 is 7.
    if (static_cast<std::uint64_t>(count) > reader.Remaining() / width)
        throw platform::BinaryReadError("text longer than the bytes that remain");
    if (!utf16) return platform::Cp1252ToUtf8(reader.ReadBytes(static_cast<std::size_t>(count)));
    std::u16string units;
    units.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) units += static_cast<char16_t>(reader.ReadU16());
    return Utf16ToUtf8(units);
}

void WriteUtf16Chars(platform::BinaryWriter& writer, std::u16string_view units) {
    // Only the units are written; any length in front of them is for the caller to write.
    for (char16_t unit : units) writer.WriteU16(unit);
}

}  // namespace fento
