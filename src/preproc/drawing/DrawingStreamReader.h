#pragma once
// Reads a drawing stream of any version from 4608 (no header) to the present one. The layers
// are read at most twice: when the first attempt fails, a mapper of creator IDs is built from
// the stream's creator table, or from a map file that the person chooses, and the layers are
// read once more. A drawing that cannot be read leaves the present drawing as it was, and the
// person is told.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Diagnostics.h"
#include "preproc/drawing/DrawingContent.h"
#include "preproc/drawing/DrawingDocument.h"
#include "preproc/drawing/DrawingStreamWriter.h"

namespace fento {

struct DrawingReadOptions {
    // Reduced object records of MORVA drawings.
    bool Q6PMode = false;
    // Shown in messages; may be empty.
    std::string FileName;
    // Called after the header (OnCheckFileVersion); returning true aborts the read.
    std::function<bool(const DrawingFileHeader&)> CheckFileVersion;
    // The "Load Map File" dialog (filter "Map files (*.map)|*.MAP"): the chosen file, or
    // nothing when cancelled.
    std::function<std::optional<std::filesystem::path>()> ChooseMapFile;
    // The open dialog offered when the file cannot be opened, with its title: another file,
    // or nothing when cancelled.
    std::function<std::optional<std::filesystem::path>(const std::string& title)> ChooseOtherFile;
};

enum class DrawingReadStatus {
    Loaded,     // Content holds the drawing; SettingsOffset is where a settings block begins
    Aborted,    // the version check stopped the read
    Failed,     // the stream is not a readable drawing (the person was told)
    NotOpened,  // the file could not be opened and no other was chosen
};

struct DrawingReadResult {
    DrawingReadStatus Status = DrawingReadStatus::Failed;
    DrawingFileHeader Header;
    std::optional<DrawingContent> Content;
    std::size_t SettingsOffset = 0;
};

// Reads the header at the start of bytes. Throws platform::BinaryReadError when too short.
DrawingFileHeader ReadDrawingHeader(platform::BinaryReader& reader);

// Reads a drawing from the bytes of a stream.
DrawingReadResult ReadDrawingStream(std::string_view bytes, const DrawingReadOptions& options,
                                    platform::Diagnostics& diagnostics);

// Reads the file at path (offering ChooseOtherFile while it cannot be opened) and, when the
// drawing was read, puts it in place of document's content. bytes receives the file's bytes
// so that the caller can read the settings block at SettingsOffset.
DrawingReadResult LoadDrawingFile(const std::filesystem::path& path, DrawingDocument& document,
                                  const DrawingReadOptions& options, std::string& bytes,
                                  platform::Diagnostics& diagnostics);

}  // namespace fento
