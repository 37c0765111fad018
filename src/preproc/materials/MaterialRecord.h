#pragma once
// TMaterialRecord: one material as the material file stores it, 89 bytes. The numbers are
// decimal texts with '.'; conductivities in W/(m·K), volumetric heat capacity in MJ/(m³·K);
// the colour is 0x00BBGGRR.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "preproc/drawing/ShortString.h"

namespace fento {

struct TMaterialRecord {
    static constexpr std::size_t ByteCount = 89;

    ShortString<50> Name;
    ShortString<10> ConductivityX;
    ShortString<10> ConductivityY;
    ShortString<10> Capacity;
    std::int32_t Color = 0;
    std::uint8_t BrushStyle = 0;  // 0 solid, 1 clear, 2..7 hatches

    // The 89 bytes of the record; the bytes after the characters of each text are zero.
    std::string Encode() const;
    // The record in 89 bytes; nothing when a length byte exceeds its field (a damaged record).
    static std::optional<TMaterialRecord> Decode(std::string_view bytes);

    bool operator==(const TMaterialRecord&) const = default;
};

// A record from UTF-8 texts, each cut to its field.
TMaterialRecord MakeMaterialRecord(std::string_view name, std::string_view conductivityX,
                                   std::string_view conductivityY, std::string_view capacity,
                                   std::int32_t color, std::uint8_t brushStyle = 0);

}  // namespace fento
