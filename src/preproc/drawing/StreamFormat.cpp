/*
 * Reads creator IDs and object numbers in the width that the stream version sets, and reads and
 * writes object references.
 */
#include "preproc/drawing/StreamFormat.h"

#include <limits>

namespace fento {

std::int16_t ReadStreamId(platform::BinaryReader& reader, const StreamFormat& format) {
    if (format.Version >= VersionShortIds) return reader.ReadI16();
    // Older streams hold i32 values here; a value such as 40000 does not fit an i16 and fails the
    // read instead of wrapping.
    const std::int32_t wide = reader.ReadI32();
    if (wide < std::numeric_limits<std::int16_t>::min() ||
        wide > std::numeric_limits<std::int16_t>::max())
        throw DrawingStreamError("creator ID or object number out of range");
    return static_cast<std::int16_t>(wide);
}

ObjectRef ReadObjectRef(platform::BinaryReader& reader) {
    ObjectRef ref;
    ref.CreatorId = reader.ReadI16();
    ref.Number = reader.ReadI16();
    return ref;
}

void WriteObjectRef(platform::BinaryWriter& writer, ObjectRef ref) {
    writer.WriteI16(ref.CreatorId);
    writer.WriteI16(ref.Number);
}

}  // namespace fento
