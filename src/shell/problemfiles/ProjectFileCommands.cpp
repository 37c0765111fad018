/*
 * Carries out the project-file commands on the same State and ProblemFileHost as the text
 * commands, with the steps that concern only projects going through ProjectFileHost. Opening hands
 * LoadProject a reset callback, so the current problem is reset, renamed and cleared only when the
 * loader calls it, with the path it actually read. ProjectSaved decides whether the save question
 * is asked, and it is set here only after a successful save to a .Q7P name. Save and Save As
 * refuse an empty drawing before any dialog opens.
 */
#include "shell/problemfiles/ProjectFileCommands.h"

#include "shell/inputdata/InputTextFile.h"
#include "shell/problemfiles/ProblemFileNames.h"

namespace fento {

namespace {

using platform::MessageKind;

const char* const ProjectFilter = "FENTO project file (*.Q7P *.q7p)";

bool RefuseEmptyDrawing(platform::Diagnostics& diagnostics, ProblemFileHost& files,
                        ProjectFileHost& project) {
    if (!project.DrawingEmpty()) return false;
    // The longer message, pointing to the editor menu, appears only when the editor holds more
    // than one line.
    diagnostics.Notify(MessageKind::Information,
                       files.EditorLineCount() > 1
                           ? "Pre-processor is empty - nothing to save. To save dat file please use "
                             "menu item \"Editor\"."
                           : "Pre-processor is empty - nothing to save.");
    project.SetCaption("Pre-processor is empty - nothing to save");
    return true;
}

}  // namespace

bool OfferToSaveProject(State& state, platform::Diagnostics& diagnostics, ProblemFileHost& files,
                        ProjectFileHost& project) {
    // A saved project is not asked about again.
    if (state.Flags.ProjectSaved) return true;
    switch (AskSaveCurrentData(diagnostics)) {
        // Save may open Save As; if that is cancelled or fails, the command stops.
        case SaveAnswer::Save: return Save1Click(state, diagnostics, files, project);
        case SaveAnswer::Discard: return true;
        case SaveAnswer::Cancel: return false;
    }
    return false;
}

void OpenProjectFile(State& state, platform::Diagnostics& diagnostics, ProblemFileHost& files,
                     ProjectFileHost& project, const std::string& path) {
    // The present problem is reset only once the whole project has been read.
    std::string read = path;
    // The callback writes the path the loader reports into read, which can differ from path and is
    // used afterwards for the message.
    const auto resetProblem = [&](const std::filesystem::path& readPath) {
        read = readPath.string();
        project.ReleaseLock();
        files.CloseSecondaryWindows();
        files.ResetProblem();
        files.DisableResultExports();
        // The name comes from the path read, so the caption, folder and companions belong to the
        // project actually loaded.
        SetCurrentFileName(state.Files, read);
        files.UpdateCaption();
        if (const auto folder = ProblemFolder(state.Files); !folder.empty())
            files.MakeFolderCurrent(folder);
        files.ClearRecord();
        ResetRunAndViews(state, files);
        state.Flags.InputChanged = 1;
        files.SetEditorText("");
        project.ClearDrawing();
        files.ClearNotes();
        project.HideEditorPanel();
    };
    // A false result ends the command here, with no messages, no pre-processor and no temperature
    // field.
    if (!project.LoadProject(path, resetProblem)) return;
    diagnostics.MessageLine("File read: " + std::string(FileNamePart(read)));
    std::error_code error;
    diagnostics.MessageLine("Current dir:" + std::filesystem::current_path(error).string());
    project.ShowPreprocessor();
    if (project.UpdateOnChanges()) project.UpdatePreprocessor();
    // The field is offered after the name has been set from the project read, so its B.IJK belongs
    // to that project.
    OfferTemperatureField(state, diagnostics, files);
}

void New1Click(State& state, platform::Diagnostics& diagnostics, ProblemFileHost& files,
               ProjectFileHost& project) {
    files.CloseSecondaryWindows();
    if (!OfferToSaveProject(state, diagnostics, files, project)) return;
    files.Close3DPostprocessor();
    files.ClearRecord();
    files.ResetProblem();
    files.DisableResultExports();
    project.ReleaseLock();
    files.SetEditorText("");
    // With the name UNTITLED.Q7P, the next Save1Click goes to Save As.
    SetCurrentFileName(state.Files, UntitledProjectName);
    files.UpdateCaption();
    ResetRunAndViews(state, files);
    diagnostics.StatusText(" New file");
    project.ClearDrawing();
    files.ClearNotes();
}

void Open1Click(State& state, platform::Diagnostics& diagnostics, ProblemFileHost& files,
                ProjectFileHost& project) {
    files.CloseSecondaryWindows();
    if (!OfferToSaveProject(state, diagnostics, files, project)) return;
    state.Flags.DialogOpen = 1;
    const auto chosen = files.ChooseFileToOpen({"Open FENTO project file", ProjectFilter, "", ""});
    state.Flags.DialogOpen = 0;
    if (!chosen) return;
    const std::string before = state.Files.CurrentFileName;
    OpenProjectFile(state, diagnostics, files, project, *chosen);
    // The file read, which may be another than the one chosen here.
    const std::string& read = state.Files.CurrentFileName;
    // Example: choosing "x.q7p" and reading it adds "x.q7p". A load that ends early leaves read
    // equal to before, so an entry is added only when before was the chosen name too.
    if ((read != before || read == *chosen) && UpperExtension(read) == ".Q7P")
        files.RecentFiles().AddRecentFile(read);
}

bool Save1Click(State& state, platform::Diagnostics& diagnostics, ProblemFileHost& files,
                ProjectFileHost& project) {
    if (RefuseEmptyDrawing(diagnostics, files, project)) return false;
    const std::string& current = state.Files.CurrentFileName;
    // Example: "UNTITLED.Q7P" or "p/a.dat" goes to Save As, while "p/a.Q7P" is saved in place.
    if (current.empty() || current == UntitledProjectName || UpperExtension(current) != ".Q7P")
        return SaveAs1Click(state, diagnostics, files, project);
    // A failed save leaves the project unsaved.
    if (!project.SaveProject(current)) return false;
    state.Flags.ProjectSaved = 1;
    return true;
}

bool SaveAs1Click(State& state, platform::Diagnostics& diagnostics, ProblemFileHost& files,
                  ProjectFileHost& project) {
    if (RefuseEmptyDrawing(diagnostics, files, project)) return false;
    state.Flags.DialogOpen = 1;
    const auto chosen = files.ChooseFileToSave(
        {"Save FENTO project file", ProjectFilter, "Q7P",
         ProblemBaseName(state.Files.CurrentFileName) + ".Q7P"});
    state.Flags.DialogOpen = 0;
    if (!chosen) return false;
    const std::string extension = UpperExtension(*chosen);
    // A .Q6P save keeps the current name and leaves ProjectSaved unchanged.
    if (extension == ".Q6P") return project.SaveProject(*chosen);  // a MORVA drawing: no settings
    SetCurrentFileName(state.Files, *chosen);
    files.UpdateCaption();
    if (extension != ".Q7P") return false;
    files.RecentFiles().AddRecentFile(*chosen);
    // The folder becomes current before writing, as in the text Save As.
    if (const auto folder = ProblemFolder(state.Files); !folder.empty())
        files.MakeFolderCurrent(folder);
    if (!project.SaveProject(*chosen)) return false;
    // The flag is set only after SaveProject reports success.
    state.Flags.ProjectSaved = 1;
    return true;
}

}  // namespace fento
