/*
 * Reads and writes the binary records of the general drawn objects, and lists the references each
 * one holds to other objects. Each class's StreamObject first calls its base class's, so a record
 * is the base part followed by the class's own fields, and the read side must consume fields in
 * the same order the write side emits them. Writers always produce the newest layout. Readers
 * check format.Version to skip, default or estimate the fields that older streams lay out
 * differently or lack.
 */
#include "preproc/drawing/KitObjects.h"

#include "preproc/drawing/CreatorMapper.h"
#include "preproc/drawing/StreamText.h"

namespace fento {

using platform::BinaryReader;
using platform::BinaryWriter;

namespace {

// A point: 8 bytes, or a reference and the y when the point is attached to another object.
// Streams before VersionEightBytePoints follow every point with 4 more bytes.
void ReadPoint(BinaryReader& reader, const StreamFormat& format, bool attached, std::int32_t& x,
               std::int32_t& y, ObjectRef& attachment) {
    // An attached point has no x in the stream: the reference takes its place and x is left at 0.
    if (attached) {
        attachment = ReadObjectRef(reader);
        x = 0;
    } else {
        x = reader.ReadI32();
    }
    y = reader.ReadI32();
    // Written points never carry these 4 bytes, so a stream read in an old layout is written back
    // in the new one.
    if (format.Version < VersionEightBytePoints) reader.Skip(4);
}

void WritePoint(BinaryWriter& writer, bool attached, std::int32_t x, std::int32_t y,
                ObjectRef attachment) {
    if (attached) WriteObjectRef(writer, attachment);
    else writer.WriteI32(x);
    writer.WriteI32(y);
}

// A text: i32 n, then n characters and a terminating zero (n = 0: nothing more).
std::string ReadText(BinaryReader& reader, const StreamFormat& format) {
    const std::int32_t count = reader.ReadI32();
    if (count == 0) return {};
    std::string text = ReadStreamChars(reader, count, format.Utf16Texts);
    // The terminator is one character wide: 2 bytes for UTF-16 texts, 1 byte otherwise.
    if (format.Utf16Texts) reader.ReadU16();
    else reader.ReadU8();
    return text;
}

void WriteText(BinaryWriter& writer, const std::string& text) {
    // The count is in UTF-16 code units, and texts are always written as UTF-16 whatever format
    // was read; for example "Aé" gives 2, then 4 bytes of characters and a 2-byte zero.
    const std::u16string units = Utf8ToUtf16(text);
    writer.WriteI32(static_cast<std::int32_t>(units.size()));
    if (units.empty()) return;
    WriteUtf16Chars(writer, units);
    writer.WriteU16(0);
}

void ReadFrame(BinaryReader& reader, LabelFrame& frame) {
    for (std::int32_t& value : frame) value = reader.ReadI32();
}

void WriteFrame(BinaryWriter& writer, const LabelFrame& frame) {
    for (std::int32_t value : frame) writer.WriteI32(value);
}

}  // namespace

LabelFrame EstimatedLabelFrame(const std::string& text) {
    // A character cell of 8 by 16 units stands in for the font the label was drawn with.
    const std::int64_t width = 8 * static_cast<std::int64_t>(Utf8ToUtf16(text).size());
    return {16, static_cast<std::int32_t>(std::min<std::int64_t>(width, INT32_MAX)), 0, 0};
}

void TcdObject::StreamObject(BinaryWriter& writer, const StreamFormat&) const {
    writer.WriteI16(CreatorId);
    writer.WriteI16(Number);
    writer.WriteU16(static_cast<std::uint16_t>(Flags & ~FlagsNotStored));
    WritePoint(writer, FirstPointAttached(), X, Y, FirstAttachment);
}

void TcdObject::StreamObject(BinaryReader& reader, const StreamFormat& format) {
    // CreatorId is not read here because the caller has already consumed it, while the writer
    // emits it itself.
    Number = ReadStreamId(reader, format);
    Flags = reader.ReadU16();
    // Cleared first so that a reference from an earlier read does not survive when the new flags
    // say the point is free.
    FirstAttachment = {};
    ReadPoint(reader, format, FirstPointAttached(), X, Y, FirstAttachment);
}

void TcdObject::CollectReferences(std::vector<ObjectRef*>& refs) {
    if (FirstPointAttached()) refs.push_back(&FirstAttachment);
}

void TPointObj::StreamObject(BinaryWriter& writer, const StreamFormat& format) const {
    TcdObject::StreamObject(writer, format);
    writer.WriteI16(Rotation);
}

void TPointObj::StreamObject(BinaryReader& reader, const StreamFormat& format) {
    TcdObject::StreamObject(reader, format);
    // Streams before VersionHeaderAndNames have no rotation; the writer always emits it.
    Rotation = format.Version >= VersionHeaderAndNames ? reader.ReadI16() : 0;
}

void TLineObj::StreamObject(BinaryWriter& writer, const StreamFormat& format) const {
    TPointObj::StreamObject(writer, format);
    WritePoint(writer, SecondPointAttached(), EndX, EndY, SecondAttachment);
}

void TLineObj::StreamObject(BinaryReader& reader, const StreamFormat& format) {
    TPointObj::StreamObject(reader, format);
    SecondAttachment = {};
    // SecondPointAttached tests Flags, which the base read has just filled, so this call must come
    // after it.
    ReadPoint(reader, format, SecondPointAttached(), EndX, EndY, SecondAttachment);
}

void TLineObj::CollectReferences(std::vector<ObjectRef*>& refs) {
    TPointObj::CollectReferences(refs);
    if (SecondPointAttached()) refs.push_back(&SecondAttachment);
}

void TLabelObj::StreamObject(BinaryWriter& writer, const StreamFormat& format) const {
    TPointObj::StreamObject(writer, format);
    WriteText(writer, Text);
    WriteFrame(writer, Frame);
}

void TLabelObj::StreamObject(BinaryReader& reader, const StreamFormat& format) {
    TPointObj::StreamObject(reader, format);
    Text = ReadText(reader, format);
    if (format.Version >= VersionHeaderAndNames) ReadFrame(reader, Frame);
    else Frame = EstimatedLabelFrame(Text);
}

void TTextObj::StreamObject(BinaryWriter& writer, const StreamFormat& format) const {
    TPointObj::StreamObject(writer, format);
    WriteText(writer, Text);
    for (std::uint8_t byte : Extra) writer.WriteU8(byte);
}

void TTextObj::StreamObject(BinaryReader& reader, const StreamFormat& format) {
    TPointObj::StreamObject(reader, format);
    Text = ReadText(reader, format);
    for (std::uint8_t& byte : Extra) byte = reader.ReadU8();
}

void TTextWbrkObj::StreamObject(BinaryWriter& writer, const StreamFormat& format) const {
    TTextObj::StreamObject(writer, format);
    writer.WriteI32(HasBreaks);
    if (HasBreaks == 0) return;
    writer.WriteU16(Breaks.RecordSize);
    writer.WriteI32(Breaks.Count);
    if (Breaks.Count > 0) {
        writer.WriteI32(Breaks.Capacity);
        writer.WriteBytes(Breaks.Records);
    }
    writer.WriteU16(Trailer);
}

void TTextWbrkObj::StreamObject(BinaryReader& reader, const StreamFormat& format) {
    TTextObj::StreamObject(reader, format);
    HasBreaks = reader.ReadI32();
    // Reset before the early return so that an object read again keeps no breaks or trailer from
    // its previous record.
    Breaks = {};
    Trailer = 0;
    if (HasBreaks == 0) return;
    Breaks.RecordSize = reader.ReadU16();
    Breaks.Count = reader.ReadI32();
    if (Breaks.Count < 0) throw DrawingStreamError("negative break count");
    if (Breaks.Count > 0) {
        Breaks.Capacity = reader.ReadI32();
        if (Breaks.Capacity < Breaks.Count) throw DrawingStreamError("break list over capacity");
        // The product is formed in 64 bits, so even 65535 × 2147483647 cannot wrap before Require
        // sees it.
        const std::uint64_t bytes = std::uint64_t(Breaks.RecordSize) * std::uint64_t(Breaks.Count);
        reader.Require(bytes);
        Breaks.Records = reader.ReadBytes(static_cast<std::size_t>(bytes));
    }
    Trailer = reader.ReadU16();
}

void TTxtLabObj::StreamObject(BinaryWriter& writer, const StreamFormat& format) const {
    TPointObj::StreamObject(writer, format);
    TextPart.StreamObject(writer, format);
}

void TTxtLabObj::StreamObject(BinaryReader& reader, const StreamFormat& format) {
    TPointObj::StreamObject(reader, format);
    // The embedded text record begins with its own creator ID. It is read here because TextPart's
    // reader expects CreatorId to be set already, and it is passed through the mapper when one is
    // present.
    std::int16_t creator = ReadStreamId(reader, format);
    if (format.Mapper) creator = format.Mapper->Map(creator);
    TextPart = TTextWbrkObj();
    TextPart.CreatorId = creator;
    TextPart.StreamObject(reader, format);
}

void TDimLineObj::StreamObject(BinaryWriter& writer, const StreamFormat& format) const {
    TLineObj::StreamObject(writer, format);
    writer.WriteI32(DimensionData);
    // Owner is written even when null; CollectReferences skips a null owner.
    WriteObjectRef(writer, Owner);
}

void TDimLineObj::StreamObject(BinaryReader& reader, const StreamFormat& format) {
    TLineObj::StreamObject(reader, format);
    DimensionData = reader.ReadI32();
    Owner = ReadObjectRef(reader);
}

void TDimLineObj::CollectReferences(std::vector<ObjectRef*>& refs) {
    TLineObj::CollectReferences(refs);
    if (!Owner.IsNull()) refs.push_back(&Owner);
}

void TPolygonObj::StreamObject(BinaryWriter& writer, const StreamFormat& format) const {
    TcdObject::StreamObject(writer, format);
    writer.WriteI32(static_cast<std::int32_t>(Corners.size()));
    for (ObjectRef corner : Corners) WriteObjectRef(writer, corner);
    WriteFrame(writer, Frame);
}

void TPolygonObj::StreamObject(BinaryReader& reader, const StreamFormat& format) {
    TcdObject::StreamObject(reader, format);
    const std::int32_t count = reader.ReadI32();
    if (count < 0) throw DrawingStreamError("negative polygon size");
    // The count is checked with Require at 4 bytes per corner before Corners is sized from it.
    reader.Require(std::size_t(count) * 4);
    Corners.assign(static_cast<std::size_t>(count), ObjectRef{});
    for (ObjectRef& corner : Corners) corner = ReadObjectRef(reader);
    Frame = {};
    // Unlike a label, a polygon from an older stream gets an all-zero frame rather than an
    // estimate.
    if (format.Version >= VersionPolygonFrame) ReadFrame(reader, Frame);
}

void TPolygonObj::CollectReferences(std::vector<ObjectRef*>& refs) {
    TcdObject::CollectReferences(refs);
    for (ObjectRef& corner : Corners)
        if (!corner.IsNull()) refs.push_back(&corner);
}

}  // namespace fento
