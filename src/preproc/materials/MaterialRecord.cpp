/*
 * Converts TMaterialRecord to and from its fixed 89-byte form through the platform binary stream.
 * The layout is four length-prefixed text fields, then the colour as a 32-bit integer, then the
 * brush byte, in that order.
 */
#include "preproc/materials/MaterialRecord.h"

#include <cassert>

#include "platform/BinaryStream.h"

namespace fento {

namespace {

// The length byte and the characters, then zeros to the end of the field, whatever the field
// held past its characters when it was read.
template <std::size_t Capacity>
void Put(platform::BinaryWriter& writer, const ShortString<Capacity>& text) {
    const std::string characters = text.Raw();
    writer.WriteU8(static_cast<std::uint8_t>(characters.size()));
    writer.WriteBytes(characters);
    // Each field takes Capacity + 1 bytes whatever its text, e.g. 51 for the name. Because of the
    // zero padding, equal records always encode to equal bytes.
    writer.WriteBytes(std::string(Capacity - characters.size(), '\0'));
}

template <std::size_t Capacity>
bool Take(platform::BinaryReader& reader, ShortString<Capacity>& text) {
    for (std::uint8_t& byte : text.Bytes) byte = reader.ReadU8();
    return text.IsValid();
}

}  // namespace

std::string TMaterialRecord::Encode() const {
    platform::BinaryWriter writer;
    Put(writer, Name);
    Put(writer, ConductivityX);
    Put(writer, ConductivityY);
    Put(writer, Capacity);
    writer.WriteI32(Color);
    writer.WriteU8(BrushStyle);
    // 51 + 11 + 11 + 11 bytes of text, 4 for the colour and 1 for the brush make the 89.
    assert(writer.Size() == ByteCount);
    return writer.TakeBytes();
}

std::optional<TMaterialRecord> TMaterialRecord::Decode(std::string_view bytes) {
    // Any other length, such as a trailing fragment of a file, is refused before anything is read.
    if (bytes.size() != ByteCount) return std::nullopt;
    platform::BinaryReader reader(bytes);
    TMaterialRecord record;
    // The first damaged text ends the chain, and the fields after it are not read.
    const bool valid = Take(reader, record.Name) && Take(reader, record.ConductivityX) &&
                       Take(reader, record.ConductivityY) && Take(reader, record.Capacity);
    if (!valid) return std::nullopt;
    record.Color = reader.ReadI32();
    record.BrushStyle = reader.ReadU8();
    return record;
}

TMaterialRecord MakeMaterialRecord(std::string_view name, std::string_view conductivityX,
                                   std::string_view conductivityY, std::string_view capacity,
                                   std::int32_t color, std::uint8_t brushStyle) {
    TMaterialRecord record;
    record.Name.SetText(name);
    record.ConductivityX.SetText(conductivityX);
    record.ConductivityY.SetText(conductivityY);
    record.Capacity.SetText(capacity);
    record.Color = color;
    record.BrushStyle = brushStyle;
    return record;
}

}  // namespace fento
