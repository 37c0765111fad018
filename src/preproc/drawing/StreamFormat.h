#pragma once
// What every object record of the drawing stream shares: the stream version and text form in
// force, object references, the flag bits, and the error that makes a read attempt fail.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/BinaryStream.h"

namespace fento {

class CreatorMapper;

// The stream version that the program writes.
inline constexpr int CurrentStreamVersion = 17969;
// Versions from which a feature of the stream is present.
inline constexpr int VersionEightBytePoints = 8192;
inline constexpr int VersionHeaderAndNames = 8196;
inline constexpr int VersionPolygonFrame = 8257;
inline constexpr int VersionShortIds = 8336;
inline constexpr int VersionCreatorTable = 12290;
inline constexpr int VersionCounterCount = 12352;
inline constexpr int VersionLongHeader = 17664;
// The version taken for files without any header.
inline constexpr int VersionHeaderless = 4608;

// The creator ID that ends a layer record.
inline constexpr std::int16_t EndOfLayerMark = -32767;

// Flag bits of a drawn object.
inline constexpr std::uint16_t FlagFirstPointMaster = 0x0010;
inline constexpr std::uint16_t FlagFirstPointSlave = 0x0020;
inline constexpr std::uint16_t FlagSecondPointAttached = 0x0040;
inline constexpr std::uint16_t FlagResolvePending = 0x0080;
inline constexpr std::uint16_t FlagMarkedForDeletion = 0x0004;
inline constexpr std::uint16_t FlagSelected = 0x0400;
// Bits that describe the editing state only and are cleared in the written bytes.
inline constexpr std::uint16_t FlagsNotStored = 0x0002 | 0x0004 | 0x0400 | 0x0800;

// A reference to a drawn object: its creator ID and object number (all zero: none).
struct ObjectRef {
    std::int16_t CreatorId = 0;
    std::int16_t Number = 0;
    bool IsNull() const { return CreatorId == 0 && Number == 0; }
    bool operator==(const ObjectRef&) const = default;
};

// How records are streamed: the version V, the text form, the reduced records of MORVA
// drawings, and (when reading with recovery) the mapper of creator IDs.
struct StreamFormat {
    int Version = CurrentStreamVersion;
    bool Utf16Texts = true;
    bool Q6PMode = false;
    const CreatorMapper* Mapper = nullptr;
};

// A stream that cannot be read as a drawing (a foreign object, a damaged count, an unresolved
// reference). Reading past the end throws platform::BinaryReadError instead; both fail a read
// attempt.
class DrawingStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Creator ID or object number: i16, or i32 in streams before VersionShortIds (checked to fit).
std::int16_t ReadStreamId(platform::BinaryReader& reader, const StreamFormat& format);
ObjectRef ReadObjectRef(platform::BinaryReader& reader);
void WriteObjectRef(platform::BinaryWriter& writer, ObjectRef ref);

}  // namespace fento
