#pragma once
// A short text of fixed capacity as the program's binary records hold it: one length byte, then
// Capacity bytes of 8-bit (Windows-1252) characters. The bytes past the length are kept as they
// were read, so that a drawing-stream record read and written again stays byte for byte the
// same; the material file writes zeros there (TMaterialRecord::Encode).

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/TextCodec.h"

namespace fento {

template <std::size_t Capacity>
struct ShortString {
    static_assert(Capacity <= 255);
    static constexpr std::size_t ByteCount = Capacity + 1;

    std::array<std::uint8_t, ByteCount> Bytes{};

    std::size_t Length() const { return Bytes[0]; }
    // False when the length byte exceeds the capacity (a damaged record).
    bool IsValid() const { return Bytes[0] <= Capacity; }

    // The characters as Windows-1252 bytes (cut to the capacity when the length byte is damaged).
    std::string Raw() const {
        const std::size_t length = std::min<std::size_t>(Bytes[0], Capacity);
        return std::string(reinterpret_cast<const char*>(Bytes.data() + 1), length);
    }
    // The characters as UTF-8.
    std::string Text() const { return platform::Cp1252ToUtf8(Raw()); }

    // Sets the characters from Windows-1252 bytes, cut to the capacity; the rest is zeroed.
    void SetRaw(std::string_view bytes) {
        Bytes.fill(0);
        const std::size_t length = std::min(bytes.size(), Capacity);
        Bytes[0] = static_cast<std::uint8_t>(length);
        std::copy_n(bytes.begin(), length, Bytes.begin() + 1);
    }
    // Sets the characters from UTF-8 text.
    void SetText(std::string_view text) { SetRaw(platform::Utf8ToCp1252(text)); }

    bool operator==(const ShortString&) const = default;
};

}  // namespace fento
