#pragma once
// Test-side builder of binary fixtures: bytes from hex text, zero runs and little-endian
// fields, so that expected layouts are written out independently of the writers under test.

#include <cstdint>
#include <string>
#include <string_view>

namespace fento::testing {

// "CF B9 00 00" → the four bytes (blanks ignored).
inline std::string Hex(std::string_view text) {
    std::string bytes;
    int high = -1;
    for (char c : text) {
        const int digit = c >= '0' && c <= '9' ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) continue;
        if (high < 0) {
            high = digit;
        } else {
            bytes += static_cast<char>(high * 16 + digit);
            high = -1;
        }
    }
    return bytes;
}

inline std::string Zeros(std::size_t count) { return std::string(count, '\0'); }

struct Bytes {
    std::string Data;
    Bytes& Raw(std::string_view bytes) { Data.append(bytes); return *this; }
    Bytes& Le(std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i) Data += static_cast<char>((value >> (8 * i)) & 0xFF);
        return *this;
    }
    Bytes& I16(std::int64_t value) { return Le(static_cast<std::uint64_t>(value), 2); }
    Bytes& I32(std::int64_t value) { return Le(static_cast<std::uint64_t>(value), 4); }
    Bytes& U8(std::uint8_t value) { return Le(value, 1); }
    // ASCII text as UTF-16 units or as 8-bit characters.
    Bytes& Chars(std::string_view ascii, bool utf16) {
        for (char c : ascii) Le(static_cast<unsigned char>(c), utf16 ? 2 : 1);
        return *this;
    }
};

}  // namespace fento::testing
