/*
 * Carries out the input-data file commands against State and a ProblemFileHost. The commands set
 * the order of steps and questions, and every effect on a window is a host call. New, open and the
 * recent entries first offer to save. They then reset the problem, set the current file name,
 * which also derives the companion names, and clear the run and post-processor flags through
 * ResetRunAndViews. Saves put the version line at the top of a .DAT text before writing it, then
 * write the option file. DialogOpen is 1 only while a file dialog is up.
 */
#include "shell/problemfiles/ProblemFileCommands.h"

#include "platform/FileIO.h"
#include "shell/inputdata/InputTextFile.h"
#include "shell/problemfiles/ProblemFileNames.h"

namespace fento {

namespace {

using platform::MessageKind;

const char* const TextFileFilter =
    "FENTO input data file (*.DAT *.dat);;FENTO input data backup file (*.BAK *.bak);;"
    "FENTO option file (*.OPT *.opt);;All files (*)";

// The companion names are derived before the caption is refreshed, so the caption already reads
// the new name.
void SetFileName(State& state, ProblemFileHost& host, const std::string& name) {
    SetCurrentFileName(state.Files, name);
    host.UpdateCaption();
}

// The save question; false when the command is to stop.
bool OfferToSave(State& state, platform::Diagnostics& diagnostics, ProblemFileHost& host) {
    // When there is nothing to save, the command goes on without asking.
    if (!SomethingToSave(state, host.EditorModified(), host.EditorLineCount())) return true;
    switch (AskSaveCurrentData(diagnostics)) {
        // Save runs the ordinary save, which opens Save As for an unnamed or non-.DAT text; if
        // that save is cancelled or fails, the command stops.
        case SaveAnswer::Save: return Save2Click(state, diagnostics, host);
        case SaveAnswer::Discard: return true;
        case SaveAnswer::Cancel: return false;
    }
    // An answer outside the three values stops the command.
    return false;
}

void EnsureVersionLine(const State& state, ProblemFileHost& host) {
    // The line is inserted only when it is missing, so saving a text twice does not add it twice.
    if (NeedsVersionLine(state.Files.CurrentFileName, host.EditorText()))
        host.InsertFirstLine(VersionLine);
}

}  // namespace

// The steps of a problem reset that the open and new commands share after ResetProblem.
void ResetRunAndViews(State& state, ProblemFileHost& host) {
    state.Run.SteadyInProgress = 0;
    state.Run.TransientInProgress = 0;
    host.ShowStartCaptions();
    state.Flags.EditOutMode = 0;
    state.Flags.PostDataReady = state.Flags.Post2DDataReady = 0;
    state.Flags.PostViewReady = state.Flags.Post2DViewReady = 0;
    // The reader takes a box's name from the text only into an empty name: the names of the
    // problem before must not stay on the boxes of this one.
    for (TBoxRecord& box : state.Problem.Boxes) box.MaterialName.clear();
}

void OfferTemperatureField(State& state, platform::Diagnostics& diagnostics,
                           ProblemFileHost& host) {
    std::filesystem::path path;
    // In batch mode nothing is asked: only the field named on the command line is used, and an
    // empty name means no field.
    if (state.Flags.BatchMode) {
        if (state.Flags.BatchInTemperatureFile.empty()) return;
        path = state.Flags.BatchInTemperatureFile;
        if (!FileExists(path) || !host.ValidateInput()) return;
    } else {
        path = CompanionFile(state.Files, ".IJK");
        // ValidateInput runs only when the file is there; if validation fails, the default
        // temperatures stay.
        if (!FileExists(path) || !host.ValidateInput()) return;
        // Example: for "/data/wall.dat" the question names WALL.IJK, while path may be an existing
        // "wall.ijk" that CompanionFile found whatever its case.
        const std::string name = ProblemBaseName(state.Files.CurrentFileName) + ".IJK";
        if (diagnostics.MessageBox(MessageKind::Confirmation,
                                   "Do you want to open the temperature file (" + name + ") ?",
                                   platform::ButtonYes | platform::ButtonNo,
                                   platform::ButtonYes) != platform::ButtonYes)
            return;
    }
    // A batch job asked for this field: starting from the default temperatures instead would
    // compute another problem and report it as done.
    if (!host.ReadTemperatureFile(path) && state.Flags.BatchMode)
        host.BatchJobFailed("The temperature field " + path.string() + " could not be read.");
}

bool NeedsVersionLine(const std::string& currentFileName, std::string_view text) {
    // Example: "a/b.opt" never gets the line; for "a/b.dat" with a first line "% \version 6.03",
    // upper-casing finds "\VERSION " and no line is added.
    if (UpperExtension(currentFileName) != ".DAT") return false;
    return UpperCaseAscii(text).find("\\VERSION ") == std::string::npos;
}

void OpenInputDataFile(State& state, platform::Diagnostics& diagnostics, ProblemFileHost& host,
                       const std::string& path) {
    // A file that cannot be read changes nothing; a batch job has lost its problem.
    std::string text;
    // The text is read before anything is reset, so a file that cannot be read leaves the present
    // problem, editor and file name as they were.
    if (auto loaded = LoadInputText(path, text); !loaded) {
        diagnostics.Notify(MessageKind::Error, loaded.Error);
        if (state.Flags.BatchMode) host.BatchJobFailed(loaded.Error);
        return;
    }
    // No step between here and the end returns early, so the busy cursor set here is always
    // cleared.
    host.SetBusy(true);
    host.CloseSecondaryWindows();
    host.ResetProblem();
    host.DisableResultExports();
    // The name is set before the folder change and the companion look-ups below, because those
    // take the folder and B from CurrentFileName.
    SetFileName(state, host, path);
    // An empty folder means a bare name in the current directory, which then stays current.
    if (const auto folder = ProblemFolder(state.Files); !folder.empty())
        host.MakeFolderCurrent(folder);
    host.ClearRecord();
    ResetRunAndViews(state, host);

    host.SetEditorText(text);
    host.ShowEditorPanel();
    // Options are read only for a .DAT text; an opened .OPT or .BAK text is shown in the editor
    // without loading options.
    if (UpperExtension(path) == ".DAT") ReadOptionFile(state, host.OptionListener(), diagnostics);

    state.Flags.InputChanged = 1;
    // These flags are cleared again after the option file has been read, so they are 0 whatever
    // that reading did.
    state.Flags.PostDataReady = state.Flags.Post2DDataReady = 0;
    state.Flags.PostViewReady = state.Flags.Post2DViewReady = 0;
    host.ClearDrawing();
    host.ClearNotes();

    const std::filesystem::path project = CompanionFile(state.Files, ".Q7P");
    const std::string projectName = ProblemBaseName(state.Files.CurrentFileName) + ".Q7P";
    // Yes loads and shows B.Q7P; No, or no such file, hides the pre-processor.
    if (FileExists(project) &&
        diagnostics.MessageBox(MessageKind::Confirmation,
                               "Do you also want to load " + projectName + " in to the pre-processor?",
                               platform::ButtonYes | platform::ButtonNo,
                               platform::ButtonYes) == platform::ButtonYes)
        host.LoadProjectIntoPreprocessor(project);
    else
        host.HidePreprocessor();

    // The field is offered last, once the name, options and project of the new problem are in
    // place.
    OfferTemperatureField(state, diagnostics, host);
    host.FocusEditor();
    // The change handling runs once for the whole loaded text.
    host.EditorChanged();
    host.SetBusy(false);
}

void New2Click(State& state, platform::Diagnostics& diagnostics, ProblemFileHost& host) {
    // Secondary windows close before the save question, even when that question is then cancelled.
    host.CloseSecondaryWindows();
    if (!OfferToSave(state, diagnostics, host)) return;
    host.Close3DPostprocessor();
    host.ClearRecord();
    host.ResetProblem();
    host.DisableResultExports();
    host.SetEditorText("");
    // With the name UNTITLED.DAT, the next Save2Click goes to Save As and asks for a name.
    SetFileName(state, host, UntitledTextName);
    ResetRunAndViews(state, host);
    diagnostics.StatusText(" New file");
    host.ClearDrawing();
    host.ClearNotes();
}

void NewtemplateClick(State& state, platform::Diagnostics& diagnostics, ProblemFileHost& host) {
    // The save question comes before the template is looked for, so a missing template still
    // leaves a saved current text.
    if (!OfferToSave(state, diagnostics, host)) return;
    const std::filesystem::path folder = host.TemplateDirectory();
    const auto found = platform::FindFileCaseInsensitive(folder, "TEMPLATE.DAT");
    std::string text;
    // Starts as a failure, so a template that is not found takes the same error path as one that
    // cannot be read.
    platform::FileResult loaded = platform::FileResult::Failure("");
    if (found) loaded = LoadInputText(*found, text);
    if (!loaded) {
        diagnostics.Notify(MessageKind::Error,
                           "Could not find " + (folder / "TEMPLATE.DAT").string());
        return;
    }
    host.SetEditorText(text);
    host.Close3DPostprocessor();
    host.SetBusy(true);
    host.ResetProblem();
    host.SetBusy(false);
    host.DisableResultExports();
    // UNTITLED.DAT makes the first save ask for a name, so the template file is not written over
    // by Save.
    SetFileName(state, host, UntitledTextName);
    state.Flags.InputChanged = 1;
    ResetRunAndViews(state, host);
    TakeOptionSnapshot(state);
    host.EditorChanged();
}

void Open2Click(State& state, platform::Diagnostics& diagnostics, ProblemFileHost& host) {
    host.CloseSecondaryWindows();
    if (!OfferToSave(state, diagnostics, host)) return;
    state.Flags.DialogOpen = 1;
    const auto chosen = host.ChooseFileToOpen({"Open FENTO data file", TextFileFilter, "", ""});
    // Cleared before the cancel check, so a cancelled dialog does not leave the flag set.
    state.Flags.DialogOpen = 0;
    if (!chosen) return;
    OpenInputDataFile(state, diagnostics, host, *chosen);
    if (UpperExtension(state.Files.CurrentFileName) == ".DAT")
        host.RecentFiles().AddRecentFile(*chosen);
}

bool Save2Click(State& state, platform::Diagnostics& diagnostics, ProblemFileHost& host) {
    const std::string& current = state.Files.CurrentFileName;
    // Example: "UNTITLED.DAT" and "p/x.opt" both go to Save As, while "p/wall.Dat" is saved in
    // place.
    if (current.empty() || current == UntitledTextName || UpperExtension(current) != ".DAT")
        return SaveAs2Click(state, diagnostics, host);
    EnsureVersionLine(state, host);
    // If the write fails, the modified mark stays set, so the text still counts as unsaved.
    if (!SaveInputText(EditorFilePath(state.Files), host.EditorText(), host.CreateBackupFile(),
                       diagnostics))
        return false;
    host.SetEditorModified(false);
    // The text is already written when the options fail, yet the result is false, which stops a
    // command that asked to save first; any result other than Failed counts as saved.
    return SaveOptionFile(state, diagnostics) != OptionSaveResult::Failed;
}

bool SaveAs2Click(State& state, platform::Diagnostics& diagnostics, ProblemFileHost& host) {
    state.Flags.DialogOpen = 1;
    const auto chosen = host.ChooseFileToSave({"Save FENTO data file",
                                               "FENTO input data file (*.dat *.DAT)", "dat",
                                               EditorFilePath(state.Files).string()});
    state.Flags.DialogOpen = 0;
    if (!chosen) return false;
    EnsureVersionLine(state, host);
    if (!SaveInputText(*chosen, host.EditorText(), host.CreateBackupFile(), diagnostics))
        return false;
    host.SetEditorModified(false);
    // The name changes only after the write has succeeded.
    SetFileName(state, host, *chosen);
    // Companion files follow the text into its folder.
    if (const auto folder = ProblemFolder(state.Files); !folder.empty())
        host.MakeFolderCurrent(folder);
    // A text saved under another extension skips the options and the recent list; the result is
    // true because the text was written.
    if (UpperExtension(*chosen) != ".DAT") return true;
    const bool optionsSaved = SaveOptionFile(state, diagnostics) != OptionSaveResult::Failed;
    host.RecentFiles().AddRecentFile(*chosen);
    return optionsSaved;
}

void RecentFileList1Click(State& state, platform::Diagnostics& diagnostics,
                          ProblemFileHost& host, int position) {
    const auto& paths = host.RecentFiles().Paths();
    // A position outside the list does nothing.
    if (position < 0 || position >= static_cast<int>(paths.size())) return;
    // A copy, because AddRecentFile changes the list below while this path is still in use.
    const std::string path = paths[static_cast<std::size_t>(position)];
    // The close query, which may ask about saving, comes before the file is looked for.
    if (!host.CloseQuery()) return;
    if (!FileExists(path)) {
        diagnostics.Notify(MessageKind::Information, "Could not find " + path);
        return;
    }
    const std::string extension = UpperExtension(path);
    // Entries with any other extension do nothing.
    if (extension == ".DAT") {
        OpenInputDataFile(state, diagnostics, host, path);
        host.RecentFiles().AddRecentFile(path);
    } else if (extension == ".Q7P") {
        host.OpenProjectFile(path);
        host.RecentFiles().AddRecentFile(path);
    }
}

}  // namespace fento
