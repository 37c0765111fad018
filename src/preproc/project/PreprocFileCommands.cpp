/*
 * Carries out the pre-processor's File commands. It asks questions through Diagnostics, chooses
 * files through ProblemFileHost, and loads or saves through ProjectFileHost or ImportAndAdd.
 * ImportGeometry and ExportProject hold a DialogOpenScope on the program State while a dialog may
 * be open. DrawingLoadDialogs turns the host's open dialog into the callbacks a drawing read uses
 * when a file is missing or a map file is needed.
 */
#include "preproc/project/PreprocFileCommands.h"

#include <filesystem>
#include <optional>

#include "core/DialogOpenScope.h"
#include "preproc/project/ProjectFile.h"

namespace fento {

namespace {

using platform::Button;
using platform::MessageKind;

// True only when the reply is the yes button; any other reply, including closing the box, counts
// as no.
bool Confirmed(platform::Diagnostics& diagnostics, MessageKind kind, const std::string& text,
               Button yes, Button no, Button defaultButton) {
    return diagnostics.MessageBox(kind, text, yes | no, defaultButton) == yes;
}

FileDialogRequest OpenRequest(GeometrySource source) {
    // Both letter cases are listed: a name is matched whatever the case of its extension.
    if (source == GeometrySource::Morva) return {"Import geometry from Q6P (MORVA)", "Q6P (*.Q6P *.q6p)", "", ""};
    return {"Import geometry from Q7P", "Q7P (*.Q7P *.q7p)", "q7p", ""};
}

}  // namespace

DrawingFileDialogs DrawingLoadDialogs(const State& state, ProblemFileHost& files) {
    // In batch mode both callbacks stay empty, so ReadWholeFile reports a missing file instead of
    // offering another one.
    if (state.Flags.BatchMode) return {};
    const auto open = [&files](const std::string& title,
                               const std::string& filter) -> std::optional<std::filesystem::path> {
        // An empty chosen name is treated the same as a cancelled dialog.
        const std::optional<std::string> chosen = files.ChooseFileToOpen({title, filter, "", ""});
        if (!chosen || chosen->empty()) return std::nullopt;
        return std::filesystem::path(*chosen);
    };
    DrawingFileDialogs dialogs;
    // The callbacks hold a reference to files through open, so the host must outlive the returned
    // dialogs.
    dialogs.ChooseOtherFile = [open](const std::string& title) {
        return open(title, "Drawing files (*.Q7P *.q7p *.Q6P *.q6p);;All files (*)");
    };
    dialogs.ChooseMapFile = [open] { return open("Load Map File", "Map files (*.map *.MAP)"); };
    return dialogs;
}

std::string ImportQuestionText() {
    return "Make sure that just material rectangles and no other objects are drawn in the import "
           "file!\n\rMake sure that the same material library is loaded that was used in the "
           "import file!\n\rDo you want to try reading this file?";
}

bool ClearPreprocessor(PreprocFileContext& context) {
    // An empty drawing is cleared without any question.
    if (!context.Project.DrawingEmpty()) {
        if (!context.ProgramState.Flags.ProjectSaved) {
            // When OfferToSaveProject returns false, the command stops and nothing is cleared.
            if (!OfferToSaveProject(context.ProgramState, context.Diagnostics, context.Files, context.Project))
                return false;
        } else if (!Confirmed(context.Diagnostics, MessageKind::Confirmation,
                              "Are you sure you want to clear the pre-processor?", platform::ButtonYes,
                              platform::ButtonCancel, platform::ButtonCancel)) {
            return false;
        }
    }
    context.Files.SetEditorText("");
    context.Project.ClearDrawing();
    return true;
}

bool ImportGeometry(PreprocFileContext& context, GeometrySource source, bool add) {
    State& state = context.ProgramState;
    // Held until the function returns, so DialogOpen stays set through the question, the open
    // dialog, the plane warning and the load, whichever way it ends.
    const DialogOpenScope dialogOpen(state);
    if (!Confirmed(context.Diagnostics, MessageKind::Confirmation, ImportQuestionText(), platform::ButtonYes,
                   platform::ButtonCancel, platform::ButtonYes))
        return false;
    const std::optional<std::string> chosen = context.Files.ChooseFileToOpen(OpenRequest(source));
    if (!chosen || chosen->empty()) return false;
    const std::filesystem::path path(*chosen);
    // The kind is taken from the chosen file's extension, not from source, so a .Q6P name picked
    // in the Q7P dialog is still read as a MORVA drawing.
    const bool morva = IsMorvaDrawing(path);
    if (morva && context.Model.Settings().View == DrawingView::XZ &&
        !Confirmed(context.Diagnostics, MessageKind::Warning,
                   "Note that the current plane is (x,z). The Q6P file will be loaded in this plane.",
                   platform::ButtonOk, platform::ButtonCancel, platform::ButtonOk))
        return false;
    // The imported boxes are a drawing the problem tables do not hold yet: a run before the
    // next update warns that it uses the previous model.
    if (add) {
        if (ImportAndAdd(path, state, context.Model, context.Diagnostics,
                         DrawingLoadDialogs(state, context.Files)) != ProjectLoadResult::Loaded)
            return false;
        context.Model.SetGeometryUpToDate(false);
        return true;
    }
    if (!context.Project.LoadProject(path, {})) return false;
    context.Model.SetGeometryUpToDate(false);
    // A MORVA drawing brings no settings and is no saved project: its boxes are new work.
    if (morva) state.Flags.ProjectSaved = 0;
    return true;
}

bool ExportProject(PreprocFileContext& context) {
    State& state = context.ProgramState;
    std::optional<std::string> chosen;
    {
        // The scope ends with the save dialog, so the save itself runs with DialogOpen cleared.
        const DialogOpenScope dialogOpen(state);
        chosen = context.Files.ChooseFileToSave({"Export Q7P", "Q7P (*.Q7P *.q7p)", "Q7P", ""});
    }
    if (!chosen || chosen->empty()) return false;
    return context.Project.SaveProject(*chosen);
}

}  // namespace fento
