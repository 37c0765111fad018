#pragma once
// The input-data file commands of the main window: open a text, new, new from the template,
// open, save, save as, and the recent-file entries. The steps and questions are here; what
// they need of the windows (editor, pre-processor, dialogs, other windows) comes through
// ProblemFileHost, which the main window implements.

#include <filesystem>
#include <optional>
#include <string>

#include "core/State.h"
#include "platform/Diagnostics.h"
#include "shell/settings/OptionsFile.h"
#include "shell/problemfiles/RecentFileList.h"

namespace fento {

// A file dialog as the commands ask for it.
struct FileDialogRequest {
    std::string Title;
    std::string Filter;         // "Description (*.ext)" entries separated by ";;"
    std::string DefaultSuffix;  // without dot; empty: none
    std::string StartName;      // the name the dialog starts with
};

class ProblemFileHost {
public:
    virtual ~ProblemFileHost() = default;

    // Other windows and the problem.
    virtual void CloseSecondaryWindows() = 0;
    virtual void Close3DPostprocessor() = 0;
    virtual void ResetProblem() = 0;
    virtual void DisableResultExports() = 0;
    virtual void ClearRecord() = 0;         // asks whether to save a record first
    virtual void ShowStartCaptions() = 0;   // "&Start steady-state calculation" and the transient one
    virtual void UpdateCaption() = 0;
    virtual void SetBusy(bool busy) = 0;    // the busy cursor
    virtual void MakeFolderCurrent(const std::filesystem::path& folder) = 0;
    // The folder of TEMPLATE.DAT: the current directory at start-up.
    virtual std::filesystem::path TemplateDirectory() const = 0;
    // The main window's close query, which asks about saving; false when it refuses.
    virtual bool CloseQuery() = 0;

    // The input-data editor.
    virtual void SetEditorText(const std::string& text) = 0;  // also clears the undo history
    virtual std::string EditorText() const = 0;
    virtual bool EditorModified() const = 0;
    virtual void SetEditorModified(bool modified) = 0;
    virtual int EditorLineCount() const = 0;
    // Puts a line at the top; the caret stays on its text. Written by the program, it does not
    // reach the change handling.
    virtual void InsertFirstLine(const std::string& line) = 0;
    virtual void ShowEditorPanel() = 0;
    virtual void FocusEditor() = 0;
    virtual void EditorChanged() = 0;       // the editor's change handling
    virtual bool CreateBackupFile() const = 0;  // "Create backup file" is ticked

    // The pre-processor and the notes.
    virtual void ClearDrawing() = 0;
    virtual void ClearNotes() = 0;
    virtual void LoadProjectIntoPreprocessor(const std::filesystem::path& path) = 0;  // and show it
    virtual void HidePreprocessor() = 0;
    virtual void OpenProjectFile(const std::filesystem::path& path) = 0;

    // Reading options and temperature fields.
    virtual OptionFileListener& OptionListener() = 0;
    virtual bool ValidateInput() = 0;
    // False when the field could not be used (the person was told why).
    virtual bool ReadTemperatureFile(const std::filesystem::path& path) = 0;
    // A batch job cannot do what it was asked: it fails with the reason.
    virtual void BatchJobFailed(const std::string& reason) { (void)reason; }

    // Dialogs: the chosen path, or nothing when cancelled.
    virtual std::optional<std::string> ChooseFileToOpen(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> ChooseFileToSave(const FileDialogRequest& request) = 0;

    virtual TRecentFileList& RecentFiles() = 0;
};

// The version line that a saved input-data text starts with.
inline constexpr const char* VersionLine = "% \\VERSION 6.03 (internal info)";

// True when the current file is a .DAT text and the text holds no "\VERSION " in any case.
bool NeedsVersionLine(const std::string& currentFileName, std::string_view text);

// The steps of a problem reset that the open and new commands share after ResetProblem: no
// run in progress, start captions, no post-processor data, no box names of the problem before.
void ResetRunAndViews(State& state, ProblemFileHost& host);

// The temperature field that goes with a newly opened problem: in a batch run the field named
// on the command line (when any), otherwise B.IJK after asking.
void OfferTemperatureField(State& state, platform::Diagnostics& diagnostics, ProblemFileHost& host);

// Loads an input-data text (and its options, companion project and temperature field).
void OpenInputDataFile(State& state, platform::Diagnostics& diagnostics, ProblemFileHost& host,
                       const std::string& path);

// The editor menu. Each offers first to save when there is something to save; Cancel, or a
// save that is cancelled or fails, stops the command. The saves return true when saved.
void New2Click(State& state, platform::Diagnostics& diagnostics, ProblemFileHost& host);
void NewtemplateClick(State& state, platform::Diagnostics& diagnostics, ProblemFileHost& host);
void Open2Click(State& state, platform::Diagnostics& diagnostics, ProblemFileHost& host);
bool Save2Click(State& state, platform::Diagnostics& diagnostics, ProblemFileHost& host);
bool SaveAs2Click(State& state, platform::Diagnostics& diagnostics, ProblemFileHost& host);

// A recent-file entry (position in the list from 0).
void RecentFileList1Click(State& state, platform::Diagnostics& diagnostics,
                          ProblemFileHost& host, int position);

}  // namespace fento
