#pragma once
// Writes a drawing as a stream: the 16-byte file header, the creator table, the object
// counters and the layers with one record per object. A project file follows it with the
// settings block; a MORVA drawing is the stream alone, with reduced object records.

#include <cstdint>
#include <filesystem>
#include <functional>

#include "core/ProgramVersion.h"
#include "platform/BinaryStream.h"
#include "platform/Diagnostics.h"
#include "preproc/drawing/DrawingContent.h"

namespace fento {

// The file header of a drawing stream.
struct DrawingFileHeader {
    int Version = 0;                 // V, stored negated in the first two bytes
    std::uint16_t FirstWord = 0;     // the first 16-bit word as stored
    std::uint32_t ApplicationId = 0;
    std::uint32_t ApplicationVersion = 0;  // major·2^24 + minor·2^16 + release·2^8 + build
    std::int32_t TextMarker = 0;
    bool Utf16Texts() const;
};

inline constexpr std::int32_t Utf16TextMarker = 150994944;  // 0x09000000
inline constexpr std::uint32_t ApplicationIdentifier = 0x46544E30;

// The bytes of the creator table as the program writes it (without its length).
std::string CreatorTableBytes();

// Appends the stream of content to writer. q6pMode writes the reduced records.
void WriteDrawingStream(const DrawingContent& content, bool q6pMode,
                        platform::BinaryWriter& writer);

// Writes the stream, then what appendAfter adds (the settings block), to path atomically.
// A failure is told through diagnostics and returns false; the old file stays.
bool SaveDrawingFile(const std::filesystem::path& path, const DrawingContent& content,
                     bool q6pMode, const std::function<void(platform::BinaryWriter&)>& appendAfter,
                     platform::Diagnostics& diagnostics);

}  // namespace fento
