/*
 * Turns the bytes of a drawing stream into layers of objects, with a file header in one of three
 * layouts chosen by the negated first word. ReadDrawingStream reads the header, skips the creator
 * table and tries the layers once. On a failed attempt it builds a creator-ID mapper, from the
 * table or from a map file the person picks, seeks back to where the layers began and tries once
 * more. Each layer is read object by object until its end mark. References are checked only after
 * every layer is in, so they may name objects in any layer. LoadDrawingFile adds the file dialogs
 * and hands a loaded drawing to the document.
 */
#include "preproc/drawing/DrawingStreamReader.h"

#include "platform/FileIO.h"
#include "platform/TextCodec.h"
#include "preproc/drawing/CreatorMapper.h"
#include "preproc/drawing/Generators.h"
#include "preproc/drawing/StreamText.h"

namespace fento {

using platform::BinaryReader;
using platform::Diagnostics;
using platform::MessageKind;

namespace {

// The 8-byte header packs a 32-bit value into four 4-bit parts; part k goes to byte k.
std::uint32_t SpreadNibbles(std::uint16_t packed) {
    // Example: packed 0x1234 gives 0x01020304, the lowest nibble landing in the lowest byte.
    std::uint32_t value = 0;
    for (int part = 0; part < 4; ++part)
        value |= static_cast<std::uint32_t>((packed >> (4 * part)) & 0xF) << (8 * part);
    return value;
}

void ReadCounters(BinaryReader& reader, const StreamFormat& format, DrawingContent& content) {
    // Streams older than VersionCounterCount store no count and always hold six counters.
    const std::size_t count = format.Version >= VersionCounterCount ? reader.ReadU16() : 6;
    // Require comes before assign, so the counters' byte size is put to the reader before a vector
    // of that size is allocated.
    reader.Require(count * 2);
    content.Counters.assign(count, 0);
    for (std::uint16_t& counter : content.Counters) counter = reader.ReadU16();
}

std::string ReadLayerName(BinaryReader& reader, const StreamFormat& format) {
    const std::int32_t length = reader.ReadI32();
    if (length == 0) return {};
    // A zero length reads no characters and no terminator, matching the writer, which writes a
    // terminator only after a non-empty name.
    std::string name = ReadStreamChars(reader, length, format.Utf16Texts);
    // The terminator is one unit wide (two bytes for UTF-16 texts, one otherwise) and is
    // discarded.
    if (format.Utf16Texts) reader.ReadU16();
    else reader.ReadU8();
    return name;
}

void ReadLayer(BinaryReader& reader, const StreamFormat& format, DrawingLayer& layer) {
    if (format.Version >= VersionHeaderAndNames) layer.Name = ReadLayerName(reader, format);
    for (std::int16_t id = ReadStreamId(reader, format); id != EndOfLayerMark;
         id = ReadStreamId(reader, format)) {
        // The stored ID is mapped before the generator lookup, so on the second attempt old IDs
        // find today's generators.
        if (format.Mapper) id = format.Mapper->Map(id);
        const Generator* generator = FindGenerator(id);
        if (!generator) throw DrawingStreamError("no generator with creator ID " + std::to_string(id));
        std::unique_ptr<TcdObject> object = MakeObjectOfClass(generator->MakesClass);
        object->CreatorId = id;
        object->StreamObject(reader, format);
        std::vector<ObjectRef*> refs;
        object->CollectReferences(refs);
        // Objects holding references are marked here and checked by ResolveAttachments once all
        // layers are read.
        if (!refs.empty()) object->Flags |= FlagResolvePending;
        layer.Objects.push_back(std::move(object));
    }
}

// Replaces every stored reference by the object it names (mapped when there is a mapper);
// a reference to no object fails the attempt.
void ResolveAttachments(DrawingContent& content, const CreatorMapper* mapper) {
    // The index covers the whole content, so a reference may name an object in a later layer.
    const ObjectIndex index(content);
    content.ForEachObject([&](TcdObject& object) {
        if (!(object.Flags & FlagResolvePending)) return;
        std::vector<ObjectRef*> refs;
        object.CollectReferences(refs);
        for (ObjectRef* ref : refs) {
            if (mapper) ref->CreatorId = mapper->Map(ref->CreatorId);
            if (!index.Find(*ref)) throw DrawingStreamError("an attachment names no object");
        }
        // The mark is cleared only after every reference of the object was found; a missing one
        // throws first and fails the whole attempt.
        object.Flags &= static_cast<std::uint16_t>(~FlagResolvePending);
    });
    FollowAttachments(content);
}

DrawingContent ReadLayerModule(BinaryReader& reader, const StreamFormat& format) {
    DrawingContent content;
    ReadCounters(reader, format, content);
    const std::int32_t layerCount = reader.ReadI32();
    // Every layer takes at least its end mark, and a name length from VersionHeaderAndNames on.
    const std::size_t smallestLayer = (format.Version >= VersionShortIds ? 2 : 4) +
                                      (format.Version >= VersionHeaderAndNames ? 4 : 0);
    // The count is checked before resize, so a corrupt count fails the attempt instead of
    // allocating a huge layer vector.
    if (layerCount < 0 || static_cast<std::size_t>(layerCount) > reader.Remaining() / smallestLayer)
        throw DrawingStreamError("layer count does not fit the stream");
    content.Layers.resize(static_cast<std::size_t>(layerCount));
    for (DrawingLayer& layer : content.Layers) ReadLayer(reader, format, layer);
    ResolveAttachments(content, format.Mapper);
    return content;
}

std::optional<DrawingContent> TryReadLayers(BinaryReader& reader, const StreamFormat& format) {
    try {
        return ReadLayerModule(reader, format);
    } catch (const platform::BinaryReadError&) {
    } catch (const DrawingStreamError&) {
    }
    return std::nullopt;
}

std::optional<CreatorMapper> MapperFromMapFile(const DrawingReadOptions& options,
                                               Diagnostics& diagnostics) {
    // Cancel is the default button, and any answer other than Yes gives no mapper.
    if (diagnostics.MessageBox(MessageKind::Error, "wrong file version - load map file?",
                               platform::ButtonYes | platform::ButtonCancel,
                               platform::ButtonCancel) != platform::ButtonYes)
        return std::nullopt;
    if (!options.ChooseMapFile) return std::nullopt;
    const std::optional<std::filesystem::path> path = options.ChooseMapFile();
    if (!path) return std::nullopt;
    std::string bytes;
    if (const platform::FileResult read = platform::ReadFileBytes(*path, bytes, 1 << 20); !read) {
        diagnostics.Notify(MessageKind::Error, read.Error);
        return std::nullopt;
    }
    std::string error;
    std::optional<CreatorMapper> mapper =
        MapperFromMapText(platform::Cp1252ToUtf8(bytes), error);
    if (!mapper) diagnostics.Notify(MessageKind::Error, error);
    return mapper;
}

DrawingReadResult Failure(const DrawingReadOptions& options, Diagnostics& diagnostics,
                          DrawingReadResult result) {
    const std::string where = options.FileName.empty() ? "" : " in " + options.FileName;
    diagnostics.Notify(MessageKind::Error, "The drawing" + where +
                                               " could not be read. The drawing was not changed.");
    result.Status = DrawingReadStatus::Failed;
    // The header stays in the result, while any partly read content is dropped.
    result.Content.reset();
    return result;
}

}  // namespace

DrawingFileHeader ReadDrawingHeader(BinaryReader& reader) {
    DrawingFileHeader header;
    reader.Seek(0);
    header.FirstWord = reader.ReadU16();
    // Example: a first word of 0xFFF6 is -10 as a signed 16-bit value, so Version is 10.
    header.Version = -static_cast<int>(static_cast<std::int16_t>(header.FirstWord));
    if (header.Version >= VersionLongHeader) {
        // The long layout is 16 bytes: the version word, two skipped bytes, then three 32-bit
        // fields, as WriteDrawingStream writes them.
        reader.Skip(2);
        header.ApplicationId = reader.ReadU32();
        header.ApplicationVersion = reader.ReadU32();
        header.TextMarker = reader.ReadI32();
    } else if (header.Version >= VersionHeaderAndNames) {
        header.ApplicationId = reader.ReadU16();
        // The 8-byte layout packs version and text marker into 16 bits each; SpreadNibbles widens
        // them to the long layout's form.
        header.ApplicationVersion = SpreadNibbles(reader.ReadU16());
        header.TextMarker = static_cast<std::int32_t>(SpreadNibbles(reader.ReadU16()));
    } else {
        // A headerless stream begins with its layer data, so the reader returns to byte 0 and the
        // header is cleared, FirstWord included.
        reader.Seek(0);
        header = DrawingFileHeader{};
        header.Version = VersionHeaderless;
    }
    return header;
}

DrawingReadResult ReadDrawingStream(std::string_view bytes, const DrawingReadOptions& options,
                                    Diagnostics& diagnostics) {
    DrawingReadResult result;
    BinaryReader reader(bytes);
    StreamFormat format;
    format.Q6PMode = options.Q6PMode;
    try {
        result.Header = ReadDrawingHeader(reader);
        format.Version = result.Header.Version;
        format.Utf16Texts = result.Header.Utf16Texts();
        // An aborted read still reports the header it read.
        if (options.CheckFileVersion && options.CheckFileVersion(result.Header)) {
            result.Status = DrawingReadStatus::Aborted;
            return result;
        }
        if (format.Version >= VersionCreatorTable) {
            const std::int32_t tableLength = reader.ReadI32();
            if (tableLength < 0) throw DrawingStreamError("negative creator table length");
            // The table is skipped on the first attempt and parsed only if the layers cannot be
            // read without a mapper.
            reader.Skip(static_cast<std::size_t>(tableLength));
        }
    } catch (const std::runtime_error&) {
        return Failure(options, diagnostics, result);
    }
    // Saved so that a second attempt starts at the same byte as the first.
    const std::size_t layersStart = reader.Position();

    std::optional<DrawingContent> content = TryReadLayers(reader, format);
    if (!content) {
        std::optional<CreatorMapper> mapper;
        if (format.Version >= VersionCreatorTable) {
            // A fresh reader over the same bytes, moved past the header, so that it stands at the
            // table's length field.
            BinaryReader tableReader(bytes);
            ReadDrawingHeader(tableReader);
            mapper = MapperFromCreatorTable(tableReader, format.Utf16Texts);
        }
        // A stream without a usable creator table falls back to the map file dialog.
        if (!mapper) mapper = MapperFromMapFile(options, diagnostics);
        if (!mapper) return Failure(options, diagnostics, result);
        reader.Seek(layersStart);
        // The pointer is to the local mapper, which lives until this function returns and so
        // outlasts the second attempt.
        format.Mapper = &*mapper;
        content = TryReadLayers(reader, format);
        if (!content) return Failure(options, diagnostics, result);
    }
    result.Status = DrawingReadStatus::Loaded;
    result.Content = std::move(content);
    // The layers end where a following settings block would begin.
    result.SettingsOffset = reader.Position();
    return result;
}

DrawingReadResult LoadDrawingFile(const std::filesystem::path& path, DrawingDocument& document,
                                  const DrawingReadOptions& options, std::string& bytes,
                                  Diagnostics& diagnostics) {
    std::filesystem::path current = path;
    // Each failed read offers another file; the loop ends when one can be read or none is chosen.
    while (!platform::ReadFileBytes(current, bytes)) {
        std::optional<std::filesystem::path> other;
        if (options.ChooseOtherFile)
            other = options.ChooseOtherFile("File " + current.string() + " not found");
        if (!other) {
            DrawingReadResult result;
            result.Status = DrawingReadStatus::NotOpened;
            return result;
        }
        current = *other;
    }
    DrawingReadOptions named = options;
    // Messages then name the file actually opened, unless the caller gave a name.
    if (named.FileName.empty()) named.FileName = current.string();
    DrawingReadResult result = ReadDrawingStream(bytes, named, diagnostics);
    // Only a loaded drawing replaces the document, so Aborted and Failed reads leave it as it was.
    if (result.Status == DrawingReadStatus::Loaded) document.Replace(*result.Content);
    return result;
}

}  // namespace fento
