/*
 * Writes and reads the record of each program object: the base class record first, then the
 * object's own fields in a fixed order. Each reader mirrors its writer field for field, so
 * changing the order or a type on one side alone misreads every later object in the stream. With
 * Q6PMode most objects stop after the base record. The material name, the temperature-line number
 * and the expansion point's Reserved value are still written in that mode.
 */
#include "preproc/drawing/ProgramObjects.h"

namespace fento {

using platform::BinaryReader;
using platform::BinaryWriter;

namespace {

template <std::size_t Capacity>
void WriteShort(BinaryWriter& writer, const ShortString<Capacity>& text) {
    // All Capacity + 1 bytes are written, including those past the length, so a record that is
    // read and written again keeps its bytes.
    writer.WriteBytes(std::string_view(reinterpret_cast<const char*>(text.Bytes.data()),
                                       text.Bytes.size()));
}

template <std::size_t Capacity>
void ReadShort(BinaryReader& reader, ShortString<Capacity>& text) {
    // A length byte above the capacity fails the read with DrawingStreamError rather than being
    // cut, as Raw() would cut it.
    for (std::uint8_t& byte : text.Bytes) byte = reader.ReadU8();
    if (!text.IsValid()) throw DrawingStreamError("name longer than its field");
}

void WriteExtents(BinaryWriter& writer, std::int32_t y1, std::int32_t y2, std::int32_t z1,
                  std::int32_t z2) {
    // The order is y1, y2, z1, z2, and ReadExtents must match it.
    writer.WriteI32(y1);
    writer.WriteI32(y2);
    writer.WriteI32(z1);
    writer.WriteI32(z2);
}

void ReadExtents(BinaryReader& reader, std::int32_t& y1, std::int32_t& y2, std::int32_t& z1,
                 std::int32_t& z2) {
    y1 = reader.ReadI32();
    y2 = reader.ReadI32();
    z1 = reader.ReadI32();
    z2 = reader.ReadI32();
}

}  // namespace

void TPipeObj::StreamObject(BinaryWriter& writer, const StreamFormat& format) const {
    TLineObj::StreamObject(writer, format);
    WriteShort(writer, Name);
    if (format.Q6PMode) return;
    // The full record adds 80 bytes: the 51 bytes of the name, then 4 + 1 + 4 + 16 + 4.
    writer.WriteI32(MaterialIndex);
    writer.WriteU8(Hidden);
    writer.WriteF32(StartTemp);
    WriteExtents(writer, Y1, Y2, Z1, Z2);
    writer.WriteF32(HeatSource);
}

void TPipeObj::StreamObject(BinaryReader& reader, const StreamFormat& format) {
    TLineObj::StreamObject(reader, format);
    ReadShort(reader, Name);
    if (format.Q6PMode) return;
    MaterialIndex = reader.ReadI32();
    Hidden = reader.ReadU8();
    StartTemp = reader.ReadF32();
    ReadExtents(reader, Y1, Y2, Z1, Z2);
    HeatSource = reader.ReadF32();
}

void TBCObj::StreamObject(BinaryWriter& writer, const StreamFormat& format) const {
    TLineObj::StreamObject(writer, format);
    if (format.Q6PMode) return;
    // The full record adds 26 bytes: the type, six side bytes in the order of Sides, then the four
    // extents; I1..K2 are not written.
    writer.WriteI32(BCType);
    for (std::uint8_t side : Sides) writer.WriteU8(side);
    WriteExtents(writer, Y1, Y2, Z1, Z2);
}

void TBCObj::StreamObject(BinaryReader& reader, const StreamFormat& format) {
    TLineObj::StreamObject(reader, format);
    if (format.Q6PMode) return;
    BCType = reader.ReadI32();
    for (std::uint8_t& side : Sides) side = reader.ReadU8();
    ReadExtents(reader, Y1, Y2, Z1, Z2);
}

void TCutOutObj::StreamObject(BinaryWriter& writer, const StreamFormat& format) const {
    TLineObj::StreamObject(writer, format);
    if (!format.Q6PMode) WriteExtents(writer, Y1, Y2, Z1, Z2);
}

void TCutOutObj::StreamObject(BinaryReader& reader, const StreamFormat& format) {
    TLineObj::StreamObject(reader, format);
    if (!format.Q6PMode) ReadExtents(reader, Y1, Y2, Z1, Z2);
}

void TTempLineObj::StreamObject(BinaryWriter& writer, const StreamFormat& format) const {
    TLineObj::StreamObject(writer, format);
    // The line number is written in both forms, and it comes before the extents in the full one.
    writer.WriteI32(LineNumber);
    if (!format.Q6PMode) WriteExtents(writer, Y1, Y2, Z1, Z2);
}

void TTempLineObj::StreamObject(BinaryReader& reader, const StreamFormat& format) {
    TLineObj::StreamObject(reader, format);
    LineNumber = reader.ReadI32();
    if (!format.Q6PMode) ReadExtents(reader, Y1, Y2, Z1, Z2);
}

void TRefObj::StreamObject(BinaryWriter& writer, const StreamFormat& format) const {
    TLabelObj::StreamObject(writer, format);
    if (format.Q6PMode) return;
    writer.WriteI32(PointY);
    writer.WriteI32(PointZ);
}

void TRefObj::StreamObject(BinaryReader& reader, const StreamFormat& format) {
    TLabelObj::StreamObject(reader, format);
    if (format.Q6PMode) return;
    PointY = reader.ReadI32();
    PointZ = reader.ReadI32();
}

void TexpObj::StreamObject(BinaryWriter& writer, const StreamFormat& format) const {
    TLabelObj::StreamObject(writer, format);
    if (!format.Q6PMode) {
        writer.WriteI32(PointY);
        writer.WriteI32(PointZ);
    }
    // Reserved follows the point in the full record and stands alone in the reduced one.
    writer.WriteI32(Reserved);
}

void TexpObj::StreamObject(BinaryReader& reader, const StreamFormat& format) {
    TLabelObj::StreamObject(reader, format);
    if (!format.Q6PMode) {
        PointY = reader.ReadI32();
        PointZ = reader.ReadI32();
    }
    Reserved = reader.ReadI32();
}

// Both overloads are empty, so the writer and the reader stay in step with no bytes for a picture.
void TPicObj::StreamObject(BinaryWriter&, const StreamFormat&) const {}

void TPicObj::StreamObject(BinaryReader&, const StreamFormat&) {}

}  // namespace fento
