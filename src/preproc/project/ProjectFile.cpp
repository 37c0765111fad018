/*
 * Reads and writes project (.Q7P) and MORVA (.Q6P) drawing files for the pre-processor. A load
 * reads the whole file and parses the drawing stream, and for a project the settings block, into
 * scratch objects. Only then does it replace the document and apply the settings, so a failed read
 * leaves the program unchanged. ImportAndAdd parses the same way but copies only the material
 * boxes into the present document, as one undo step. Saving writes the drawing stream and, unless
 * the name ends in .Q6P, the settings block. State's Q6PMode flag is set from the file's extension
 * for the length of each read.
 */
#include "preproc/project/ProjectFile.h"

#include <cstdlib>

#include "core/Helpers.h"
#include "platform/FileIO.h"
#include "preproc/drawing/DrawingStreamReader.h"
#include "preproc/drawing/Generators.h"
#include "preproc/materials/MaterialSelection.h"
#include "preproc/drawing/ProgramObjects.h"
#include "preproc/drawing/ViewSwitch.h"
#include "shell/problemfiles/ProblemFileNames.h"

namespace fento {

using platform::MessageKind;

namespace {

// Q6PMode is set for the duration of one load, import or save of a MORVA drawing.
class Q6PModeScope {
public:
    // The flag is set from q6pMode on entry and reset to 0 on exit, also during stack unwinding;
    // any earlier value is not restored.
    Q6PModeScope(State& state, bool q6pMode) : flag_(state.Flags.Q6PMode) { flag_ = q6pMode; }
    ~Q6PModeScope() { flag_ = 0; }
    Q6PModeScope(const Q6PModeScope&) = delete;
    Q6PModeScope& operator=(const Q6PModeScope&) = delete;

private:
    std::uint8_t& flag_;
};

// SetDefaultHiddenExtents: a material box without extent along an axis it does not show gets
// 0..50 there.
void SetDefaultHiddenExtents(DrawingContent& content) {
    // Only material boxes are touched, and only on Y or Z when that axis has zero extent. For
    // example, Y1 = Y2 = 10 becomes 0..50; X is never changed.
    content.ForEachObject([](TcdObject& object) {
        auto* box = dynamic_cast<TPipeObj*>(&object);
        if (!box) return;
        if (box->Y1 == box->Y2) box->Y1 = 0, box->Y2 = 50;
        if (box->Z1 == box->Z2) box->Z1 = 0, box->Z2 = 50;
    });
}

// The pointers belong to content, and the list follows ForEachObject's order, which ImportAndAdd
// relies on when it numbers boxes.
std::vector<TPipeObj*> MaterialBoxes(const DrawingContent& content) {
    std::vector<TPipeObj*> boxes;
    content.ForEachObject([&](TcdObject& object) {
        if (auto* box = dynamic_cast<TPipeObj*>(&object)) boxes.push_back(box);
    });
    return boxes;
}

// Reads the drawing stream of a file (and, for a project, its settings block into settings);
// nothing in the program changes. False when the file was refused (the person was told).
bool ReadProjectBytes(const std::filesystem::path& path, const std::string& bytes, bool q6pMode,
                      bool checkVersion, DrawingReadResult& drawing, ProjectSettings* settings,
                      std::vector<std::string>& echo, const DrawingFileDialogs& dialogs,
                      platform::Diagnostics& diagnostics) {
    // Without checkVersion no version question is asked; ImportAndAdd reads this way.
    DrawingReadOptions options;
    options.Q6PMode = q6pMode;
    options.ChooseMapFile = dialogs.ChooseMapFile;
    options.FileName = path.string();
    if (checkVersion)
        options.CheckFileVersion = [&](const DrawingFileHeader& header) {
            return CheckProjectFileVersion(header, q6pMode, diagnostics);
        };
    drawing = ReadDrawingStream(bytes, options, diagnostics);
    if (drawing.Status != DrawingReadStatus::Loaded) return false;
    // A MORVA read passes no settings, so only the drawing stream is read.
    if (!settings) return true;
    try {
        platform::BinaryReader reader(bytes);
        // The settings block starts at the offset where the drawing read stopped. A short or
        // damaged block throws runtime_error, which becomes the refusal below. settings may then
        // be half written, but both callers drop it on a false return.
        reader.Seek(drawing.SettingsOffset);
        ReadProjectSettings(reader, *settings, echo);
    } catch (const std::runtime_error& error) {
        diagnostics.Notify(MessageKind::Error,
                           "The project file " + path.string() +
                               " could not be read: its settings are damaged or cut short (" +
                               error.what() + "). Nothing was changed.");
        return false;
    }
    return true;
}

// Reads the whole file; while it cannot be opened the person may choose another one in its
// place (path then names the file read).
bool ReadWholeFile(std::filesystem::path& path, std::string& bytes, const DrawingFileDialogs& dialogs,
                   platform::Diagnostics& diagnostics) {
    // Loops until a file is read or the person gives up. Each pass may set path to the file the
    // person chose, and callers then use that path.
    for (;;) {
        const platform::FileResult read = platform::ReadFileBytes(path, bytes, 1u << 30);
        if (read) return true;
        std::error_code error;
        // exists with an error code returns false when it cannot tell, so such a path is also
        // treated as missing.
        const bool missing = !std::filesystem::exists(path, error);
        // Only a missing file offers the choice of another one. An existing file that cannot be
        // read, or a missing ChooseOtherFile callback (as in batch mode), ends with an error
        // message.
        if (!missing || !dialogs.ChooseOtherFile) {
            diagnostics.Notify(MessageKind::Error, "Could not open " + path.string() + ". " + read.Error);
            return false;
        }
        const std::optional<std::filesystem::path> other =
            dialogs.ChooseOtherFile("File " + path.string() + " not found");
        // A cancelled or empty choice gives up without a further message.
        if (!other || other->empty()) return false;
        path = *other;
    }
}

void ReportMissingMaterials(PreprocModel& model, platform::Diagnostics& diagnostics) {
    // A positive count from RebindMaterials is reported as one status-bar line, whatever the
    // count.
    if (RebindMaterials(model) > 0) diagnostics.StatusText("Could not find material (Setindex)");
}

}  // namespace

bool IsMorvaDrawing(const std::filesystem::path& path) {
    // UpperExtension makes the test case-insensitive, so name.q6p also counts as a MORVA drawing.
    return UpperExtension(path.string()) == ".Q6P";
}

std::string VersionText(std::int32_t version) {
    // Splits the magnitude into four bytes, high to low: 0x01020304 gives 1.2.3.4. A negative
    // version is shown by its absolute value; widening to long long first keeps llabs defined for
    // the minimum int32.
    const std::uint32_t magnitude = static_cast<std::uint32_t>(std::llabs(static_cast<long long>(version)));
    return std::to_string(magnitude >> 24) + "." + std::to_string((magnitude >> 16) & 0xFF) + "." +
           std::to_string((magnitude >> 8) & 0xFF) + "." + std::to_string(magnitude & 0xFF);
}

// Returns true when the read is to stop: a project saved by a newer major version (after a
// notice), or an older file the person declined to read. Otherwise the file's version, id and
// first word are written to the message lines and false is returned, including after a yes.
bool CheckProjectFileVersion(const DrawingFileHeader& header, bool q6pMode,
                             platform::Diagnostics& diagnostics) {
    const std::string fileVersion = VersionText(static_cast<std::int32_t>(header.ApplicationVersion));
    const std::string programVersion = VersionText(static_cast<std::int32_t>(ApplicationVersion));
    const unsigned fileMajor = header.ApplicationVersion >> 24;
    const unsigned programMajor = ApplicationVersion >> 24;
    // True when the reply is anything but yes, that is, when the person declined.
    const auto ask = [&](const std::string& text) {
        return diagnostics.MessageBox(MessageKind::Confirmation, text,
                                      platform::ButtonYes | platform::ButtonCancel,
                                      platform::ButtonYes) != platform::ButtonYes;
    };
    // Project files compare only the top byte, so an equal major version is read without a
    // question. MORVA files are asked about only below a fixed version.
    if (!q6pMode) {
        if (fileMajor > programMajor) {
            diagnostics.Notify(MessageKind::Information,
                               "This file is saved with a newer version of FENTO (" + fileVersion +
                                   ") compared to this version of FENTO (" + programVersion +
                                   ").\n\r(FENTO has backward compatibility but not forward "
                                   "compatibility.)");
            return true;
        }
        if (fileMajor < programMajor &&
            ask("This file is saved with an old version of FENTO (" + fileVersion +
                ") compared to this version of FENTO (" + programVersion +
                "). Do you want to read this file?"))
            return true;
    } else if (header.ApplicationVersion < 4098 &&
               ask("This file is saved with an old version (" + fileVersion +
                   ") compared to this version of FENTO (" + programVersion +
                   "). Do you want to try reading this file?")) {
        return true;
    }
    diagnostics.ClearMessages();
    diagnostics.MessageLine("FILE INFO");
    diagnostics.MessageLine("Saved with version " + fileVersion + " (current version " +
                            programVersion + "), ID=" + std::to_string(header.ApplicationId));
    // The first word is printed as four 4-bit fields, high to low: 0x1234 gives 1.2.3.4.
    const unsigned word = header.FirstWord;
    diagnostics.MessageLine("File CD=" + std::to_string((word >> 12) & 0xF) + "." +
                            std::to_string((word >> 8) & 0xF) + "." +
                            std::to_string((word >> 4) & 0xF) + "." + std::to_string(word & 0xF));
    return false;
}

int RebindMaterials(PreprocModel& model) {
    return RebindMaterials(model.Document().Content(), model.Materials());
}

ProjectLoadResult LoadProjectFile(const std::filesystem::path& asked, State& state,
                                  PreprocModel& model, ProjectSettingsHost& host,
                                  platform::Diagnostics& diagnostics,
                                  const std::function<void(const std::filesystem::path& read)>& beforeReplace) {
    model.SetGeometryUpToDate(model.GeometryUpToDate());
    const DrawingFileDialogs dialogs = host.FileDialogs();
    std::filesystem::path path = asked;
    std::string bytes;
    if (!ReadWholeFile(path, bytes, dialogs, diagnostics)) return ProjectLoadResult::Refused;
    // The kind follows the file actually read, which differs from asked when the person picked
    // another file.
    const bool q6pMode = IsMorvaDrawing(path);
    const Q6PModeScope scope(state, q6pMode);
    DrawingReadResult drawing;
    // The settings start from the present values; ReadProjectSettings then reads the file's block
    // into this same object.
    ProjectSettings settings = GatherProjectSettings(state, model, host);
    std::vector<std::string> echo;
    if (!ReadProjectBytes(path, bytes, q6pMode, true, drawing, q6pMode ? nullptr : &settings, echo,
                          dialogs, diagnostics))
        return ProjectLoadResult::Refused;

    // Everything was read: the present drawing and settings give way only now.
    if (beforeReplace) beforeReplace(path);
    // beforeReplace receives the path actually read. It runs only after every read has succeeded,
    // just before the document is replaced.
    model.Document().Replace(std::move(*drawing.Content));
    DrawingContent& content = model.Document().Content();
    if (!q6pMode) {
        ApplyProjectSettings(settings, echo, state, model, host, path.parent_path(), diagnostics);
        DrawFromAxis(content, VerticalAxis(model.Settings().View));
        // Only a project load marks the project as saved. A MORVA load leaves ProjectSaved as it
        // was, and ImportGeometry then clears it.
        state.Flags.ProjectSaved = 1;
    } else {
        // Boxes from a MORVA drawing get the 0..50 default on any hidden axis without extent.
        SetDefaultHiddenExtents(content);
    }
    state.Flags.DrawingHasObjects = content.HasObjects() ? 1 : 0;
    ReportMissingMaterials(model, diagnostics);
    return ProjectLoadResult::Loaded;
}

ProjectLoadResult ImportAndAdd(const std::filesystem::path& asked, State& state,
                               PreprocModel& model, platform::Diagnostics& diagnostics,
                               const DrawingFileDialogs& dialogs) {
    std::filesystem::path path = asked;
    std::string bytes;
    if (!ReadWholeFile(path, bytes, dialogs, diagnostics)) return ProjectLoadResult::Refused;
    const bool q6pMode = IsMorvaDrawing(path);
    const Q6PModeScope scope(state, q6pMode);
    DrawingReadResult scratch;
    std::vector<std::string> echo;
    // checkVersion is false, so an import-and-add never asks about the file's version. The scratch
    // drawing is used only as a source of boxes.
    if (!ReadProjectBytes(path, bytes, q6pMode, false, scratch, nullptr, echo, dialogs, diagnostics))
        return ProjectLoadResult::Refused;

    state.Flags.ProjectSaved = 0;
    model.SetGeometryUpToDate(model.GeometryUpToDate());
    DrawingDocument& document = model.Document();
    // The undo step is recorded before any box is added, so one undo removes the whole import.
    document.RecordUndo(UndoKind::Other);
    // existing counts the boxes already present. At the first box with no positive width or height
    // it becomes -10000 and counting stops, so every box is selected afterwards. The 64-bit
    // subtraction keeps EndX - X from overflowing.
    int existing = 0;
    for (const TPipeObj* box : MaterialBoxes(document.Content())) {
        if (existing < 0) break;
        const bool flat = std::int64_t{box->EndX} - box->X <= 0 || std::int64_t{box->EndY} - box->Y <= 0;
        existing = flat ? -10000 : existing + 1;
    }
    for (const TPipeObj* imported : MaterialBoxes(*scratch.Content)) {
        // The box is made as the material-box tool makes one, then takes over what the file
        // says of it.
        auto& box = document.AddNew<TPipeObj>(Creator::cdLines1);
        SetNewMaterialBoxDefaults(box);
        // The corners are ordered: a box with X 30 and EndX 10 is stored as X 10, EndX 30.
        box.X = std::min(imported->X, imported->EndX), box.Y = std::min(imported->Y, imported->EndY);
        box.EndX = std::max(imported->X, imported->EndX);
        box.EndY = std::max(imported->Y, imported->EndY);
        box.Name = imported->Name;
        box.MaterialIndex = imported->MaterialIndex;
        // Only a project file brings the hidden-axis extents. A MORVA box keeps the new-box
        // defaults until SetDefaultHiddenExtents.
        if (!q6pMode) box.Y1 = imported->Y1, box.Y2 = imported->Y2, box.Z1 = imported->Z1,
                      box.Z2 = imported->Z2;
    }
    DrawingContent& content = document.Content();
    // In the (x,z) view, the boxes are redrawn from the z axis only for a project file; a MORVA
    // drawing is taken into the present plane as it is.
    if (!q6pMode && model.Settings().View == DrawingView::XZ) DrawFromAxis(content, DrawingAxis::Z);
    SetDefaultHiddenExtents(content);
    document.ClearSelection();
    // Boxes are numbered from 1 in content order, and each one numbered above existing is
    // selected. For example, with 3 boxes before and 2 imported, boxes 4 and 5 are selected.
    int number = 0;
    for (TPipeObj* box : MaterialBoxes(content))
        if (++number > existing) document.Select(*box);
    state.Flags.DrawingHasObjects = content.HasObjects() ? 1 : 0;
    ReportMissingMaterials(model, diagnostics);
    return ProjectLoadResult::Loaded;
}

std::string ProjectFileBytes(const State& state, PreprocModel& model,
                             const ProjectSettingsHost& host, bool q6pMode) {
    // SynchroniseAxis runs on the document itself before any byte is written, so producing the
    // bytes also changes the model.
    SynchroniseAxis(model.Document().Content(), VerticalAxis(model.Settings().View));
    platform::BinaryWriter writer;
    WriteDrawingStream(model.Document().Content(), q6pMode, writer);
    // A MORVA file has no settings block. The settings are gathered afresh on every call.
    if (!q6pMode) WriteProjectSettings(GatherProjectSettings(state, model, host), writer);
    return writer.TakeBytes();
}

bool SaveProjectFile(const std::filesystem::path& path, const State& state, PreprocModel& model,
                     const ProjectSettingsHost& host, platform::Diagnostics& diagnostics) {
    const std::string bytes = ProjectFileBytes(state, model, host, IsMorvaDrawing(path));
    // On failure the error text is shown and false is returned; no status or message line is
    // written.
    if (const platform::FileResult saved = platform::SaveFileAtomically(path, bytes); !saved) {
        diagnostics.Notify(MessageKind::Error,
                           "The project was not saved to " + path.string() + ". " + saved.Error);
        return false;
    }
    // The status bar names the settings block's version as a read of it does; a MORVA drawing
    // has no block.
    if (!IsMorvaDrawing(path))
        diagnostics.StatusText(" File version=" + FormatValue(ProjectSettingsVersion, true));
    diagnostics.MessageLine("File saved: " + path.string());
    std::error_code error;
    // When current_path fails, its error-code form yields an empty path, so the line then ends
    // after the colon.
    diagnostics.MessageLine("Current dir:" + std::filesystem::current_path(error).string());
    return true;
}

void ClearDrawing(State& state, PreprocModel& model) {
    // A cleared drawing counts as a saved project, while the geometry counts as not up to date.
    state.Flags.ProjectSaved = 1;
    model.SetGeometryUpToDate(false);
    model.Document().Clear();
    model.Settings().ProgramTag = "FENTO";
    state.Flags.DrawingHasObjects = 0;
}

}  // namespace fento
