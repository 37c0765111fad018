/*
 * Produces the drawing stream that the reader expects in its newest layout: the 16-byte header, a
 * length-prefixed creator table listing every generator's UTF-16 name and creator ID, the counters
 * with their count, and each layer as a terminated name and its stored objects' records closed by
 * an end mark. SaveDrawingFile builds the whole stream in memory, lets the caller append a
 * settings block, then writes the file in one atomic save.
 */
#include "preproc/drawing/DrawingStreamWriter.h"

#include <limits>
#include <stdexcept>

#include "platform/FileIO.h"
#include "preproc/drawing/Generators.h"
#include "preproc/drawing/StreamText.h"

namespace fento {

using platform::BinaryWriter;

// The writer always writes Utf16TextMarker, so its own files are read with UTF-16 texts.
bool DrawingFileHeader::Utf16Texts() const { return TextMarker >= Utf16TextMarker; }

std::string CreatorTableBytes() {
    BinaryWriter table;
    for (const Generator& generator : Generators()) {
        const std::u16string name = Utf8ToUtf16(generator.Name);
        // The length counts UTF-16 units and no terminator follows, unlike a layer name.
        table.WriteI32(static_cast<std::int32_t>(name.size()));
        WriteUtf16Chars(table, name);
        table.WriteI32(generator.CreatorId);
    }
    return table.TakeBytes();
}

namespace {

void WriteLayer(const DrawingLayer& layer, const StreamFormat& format, BinaryWriter& writer) {
    const std::u16string name = Utf8ToUtf16(layer.Name);
    writer.WriteI32(static_cast<std::int32_t>(name.size()));
    // An empty name is only its zero length; the reader then reads no terminator.
    if (!name.empty()) {
        WriteUtf16Chars(writer, name);
        writer.WriteU16(0);
    }
    for (const auto& object : layer.Objects)
        if (object->IsStored()) object->StreamObject(writer, format);
    writer.WriteI16(EndOfLayerMark);
}

}  // namespace

void WriteDrawingStream(const DrawingContent& content, bool q6pMode, BinaryWriter& writer) {
    // The count is stored as 16 bits, so more counters than that could hold are refused before any
    // byte is written.
    if (content.Counters.size() > std::numeric_limits<std::uint16_t>::max())
        throw std::length_error("too many object counters");
    // Stored negated; ReadDrawingHeader negates the signed first word back into the version.
    writer.WriteI16(-CurrentStreamVersion);
    writer.WriteU16(0);
    writer.WriteU32(ApplicationIdentifier);
    writer.WriteU32(ApplicationVersion);
    writer.WriteI32(Utf16TextMarker);

    const std::string table = CreatorTableBytes();
    // The reader skips the table by this length on its first attempt.
    writer.WriteI32(static_cast<std::int32_t>(table.size()));
    writer.WriteBytes(table);

    writer.WriteU16(static_cast<std::uint16_t>(content.Counters.size()));
    for (std::uint16_t counter : content.Counters) writer.WriteU16(counter);

    StreamFormat format;
    format.Q6PMode = q6pMode;
    writer.WriteI32(static_cast<std::int32_t>(content.Layers.size()));
    for (const DrawingLayer& layer : content.Layers) WriteLayer(layer, format, writer);
}

bool SaveDrawingFile(const std::filesystem::path& path, const DrawingContent& content,
                     bool q6pMode, const std::function<void(BinaryWriter&)>& appendAfter,
                     platform::Diagnostics& diagnostics) {
    BinaryWriter writer;
    WriteDrawingStream(content, q6pMode, writer);
    // Whatever appendAfter writes starts where the stream ends, which the reader reports as
    // SettingsOffset.
    if (appendAfter) appendAfter(writer);
    const platform::FileResult result = platform::SaveFileAtomically(path, writer.Bytes());
    if (!result) {
        diagnostics.Notify(platform::MessageKind::Error,
                           "The drawing was not saved to " + path.string() + ". " + result.Error);
        return false;
    }
    return true;
}

}  // namespace fento
