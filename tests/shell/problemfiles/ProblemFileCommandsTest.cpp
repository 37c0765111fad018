/*
 * Tests the problem-text and project commands (open, save, new, template, recent list) against two
 * fakes: FakeHost stands in for the windows and editor, and FakeProject for the pre-processor,
 * which writes into the host's log. Each test places files in the scratch folder with Put, runs
 * one command on a fresh State, and answers its questions from
 * RecordingDiagnostics.ScriptedAnswers, which are used in order. It then checks the state, the
 * editor text, the files on disk, the recorded message Boxes and the logged host calls. Only some
 * overrides log, so an empty log means none of those calls happened.
 */
#include "shell/problemfiles/ProblemFileCommands.h"
#include "shell/problemfiles/ProjectFileCommands.h"

#include "../../ScratchFolder.h"
#include "shell/problemfiles/ProblemFileNames.h"

namespace fento {
namespace {

using Events = std::vector<std::string>;

// The windows as the commands see them: an editor text and a log of what was asked of them.
class FakeHost : public ProblemFileHost {
public:
    // Each logging override appends one event string here; Did searches it, and some tests compare
    // it whole or check its last entry.
    Events Log;
    // Starts non-empty so that a test can tell whether a command replaced or cleared the editor
    // text.
    std::string Text = "old text\n";
    bool Modified = false;
    bool Valid = true;
    // ReadTemperatureFile logs the read and then returns this, so false lets a test reach the
    // unreadable-field path after the read was attempted.
    bool FieldReadable = true;
    std::filesystem::path Templates;
    // Returned as the answer of the open and save dialogs; std::nullopt stands for a cancelled
    // dialog, which is the default.
    std::optional<std::string> OpenChoice, SaveChoice;
    // Holds the last save request so that tests can check the start name the dialog was offered,
    // such as "UNTITLED.DAT".
    FileDialogRequest LastSaveRequest;
    MemorySettingsStore Store;
    // Built on the in-memory Store, so that recent-file entries stay within the test.
    TRecentFileList Recent{&Store};
    OptionFileListener Listener;

    void CloseSecondaryWindows() override { Log.push_back("close windows"); }
    void Close3DPostprocessor() override { Log.push_back("close 3-D"); }
    void ResetProblem() override { Log.push_back("reset problem"); }
    void DisableResultExports() override {}
    void ClearRecord() override { Log.push_back("clear record"); }
    void ShowStartCaptions() override {}
    void UpdateCaption() override {}
    void SetBusy(bool) override {}
    void MakeFolderCurrent(const std::filesystem::path& folder) override {
        Log.push_back("current " + folder.string());
    }
    std::filesystem::path TemplateDirectory() const override { return Templates; }
    bool CloseQuery() override { return true; }
    // The comma operator runs both assignments: setting the text also marks the editor unmodified.
    void SetEditorText(const std::string& text) override { Text = text, Modified = false; }
    std::string EditorText() const override { return Text; }
    bool EditorModified() const override { return Modified; }
    void SetEditorModified(bool modified) override { Modified = modified; }
    // Counts newlines plus one, so "old text\n" counts as 2 lines because the trailing newline
    // starts an empty one.
    int EditorLineCount() const override {
        return 1 + static_cast<int>(std::count(Text.begin(), Text.end(), '\n'));
    }
    void InsertFirstLine(const std::string& line) override { Text = line + "\n" + Text; }
    void ShowEditorPanel() override {}
    void FocusEditor() override {}
    void EditorChanged() override { Log.push_back("editor changed"); }
    bool CreateBackupFile() const override { return true; }
    void ClearDrawing() override {}
    void ClearNotes() override {}
    void LoadProjectIntoPreprocessor(const std::filesystem::path& path) override {
        Log.push_back("load project " + path.filename().string());
    }
    void HidePreprocessor() override { Log.push_back("hide pre-processor"); }
    void OpenProjectFile(const std::filesystem::path& path) override {
        Log.push_back("open project " + path.filename().string());
    }
    OptionFileListener& OptionListener() override { return Listener; }
    bool ValidateInput() override { return Valid; }
    // Logs only the file name, so expectations such as "read field Plate.ijk" hold whatever the
    // scratch folder's path is.
    bool ReadTemperatureFile(const std::filesystem::path& path) override {
        Log.push_back("read field " + path.filename().string());
        return FieldReadable;
    }
    void BatchJobFailed(const std::string& reason) override { Log.push_back("failed: " + reason); }
    std::optional<std::string> ChooseFileToOpen(const FileDialogRequest&) override {
        return OpenChoice;
    }
    std::optional<std::string> ChooseFileToSave(const FileDialogRequest& request) override {
        LastSaveRequest = request;
        return SaveChoice;
    }
    TRecentFileList& RecentFiles() override { return Recent; }

    // Exact match against any entry, in any position.
    bool Did(const std::string& event) const {
        return std::find(Log.begin(), Log.end(), event) != Log.end();
    }
};

using FileCommands = testing::ScratchFolder;

// Opening Plate.dat finds its options, project and field under other letter cases: plate.opt,
// PLATE.Q7P and Plate.ijk.
TEST_F(FileCommands, OpeningATextBringsItsOptionsProjectAndFieldAlong) {
    Put("Plate.dat", "% plate\r\n1\r\n");
    Put("plate.opt", "\\STOPCRIT_ITER=321");
    Put("PLATE.Q7P");
    Put("Plate.ijk");
    State state;
    // Set to 1 so that the test can check that opening resets it to 0.
    state.Run.SteadyInProgress = 1;
    // A name left from the problem before, which must not survive the open.
    state.Problem.Boxes[1].MaterialName = "Brick of the problem before";
    platform::RecordingDiagnostics diagnostics;
    // Used in order: No to loading PLATE.Q7P, then Yes to opening the temperature file, which
    // leads to "read field Plate.ijk".
    diagnostics.ScriptedAnswers = {platform::ButtonNo, platform::ButtonYes};
    FakeHost host;
    OpenInputDataFile(state, diagnostics, host, (folder / "Plate.dat").string());
    EXPECT_EQ(state.Problem.Boxes[1].MaterialName, "");  // the reader names it from the text

    // The CRLF line ends of the file reach the editor as LF.
    EXPECT_EQ(host.Text, "% plate\n1\n");
    EXPECT_EQ(state.Files.CurrentFileName, (folder / "Plate.dat").string());
    // The output name is the upper-cased stem plus ".OUT", with no folder.
    EXPECT_EQ(state.Files.OutputFileName, "PLATE.OUT");
    EXPECT_EQ(state.Solver.MaxIterations, 321);
    EXPECT_EQ(state.Run.SteadyInProgress, 0);
    EXPECT_EQ(state.Flags.InputChanged, 1);
    ASSERT_EQ(diagnostics.Boxes.size(), 2u);
    EXPECT_EQ(diagnostics.Boxes[0].Text, "Do you also want to load PLATE.Q7P in to the pre-processor?");
    EXPECT_EQ(diagnostics.Boxes[1].Text, "Do you want to open the temperature file (PLATE.IJK) ?");
    EXPECT_TRUE(host.Did("current " + folder.string()));
    EXPECT_TRUE(host.Did("hide pre-processor"));
    EXPECT_TRUE(host.Did("read field Plate.ijk"));
    EXPECT_EQ(host.Log.back(), "editor changed");
}

// In a batch job the field named in BatchInTemperatureFile is read without a question, even though
// WALL.IJK lies beside the text.
TEST_F(FileCommands, BatchRunReadsTheNamedFieldWithoutAsking) {
    Put("wall.dat", "1\r\n");
    Put("WALL.OPT", "\\VERSION=6.03");
    const auto field = Put("start.ijk");
    Put("WALL.IJK");
    State state;
    state.Flags.BatchMode = 1;
    state.Flags.BatchInTemperatureFile = field.string();
    platform::RecordingDiagnostics diagnostics;
    FakeHost host;
    OpenInputDataFile(state, diagnostics, host, (folder / "wall.dat").string());
    EXPECT_TRUE(diagnostics.Boxes.empty());
    EXPECT_TRUE(host.Did("read field start.ijk"));
    EXPECT_FALSE(host.Did("read field WALL.IJK"));
}

// A field that a batch job names and that cannot be used fails the job; outside a batch job
// the person has been told and goes on.
TEST_F(FileCommands, UnreadableBatchFieldFailsTheJob) {
    Put("wall.dat", "1\r\n");
    Put("WALL.OPT", "\\VERSION=6.03");
    const auto field = Put("start.ijk");
    // The same unreadable field is tried with and without batch mode; only the batch run may log
    // the failure, and with exactly this text.
    for (const bool batch : {true, false}) {
        State state;
        state.Flags.BatchMode = batch;
        state.Flags.BatchInTemperatureFile = field.string();
        platform::RecordingDiagnostics diagnostics;
        FakeHost host;
        host.FieldReadable = false;
        // Outside a batch job a WALL.IJK is placed as well, beside the text.
        if (!batch) Put("WALL.IJK");
        OpenInputDataFile(state, diagnostics, host, (folder / "wall.dat").string());
        EXPECT_EQ(host.Did("failed: The temperature field " + field.string() + " could not be read."), batch);
    }
}

// none.dat is never placed, so the read fails: one message, the untitled name kept, and no host
// call logged.
TEST_F(FileCommands, UnreadableTextChangesNothing) {
    State state;
    platform::RecordingDiagnostics diagnostics;
    FakeHost host;
    OpenInputDataFile(state, diagnostics, host, (folder / "none.dat").string());
    EXPECT_EQ(state.Files.CurrentFileName, UntitledTextName);
    EXPECT_EQ(host.Text, "old text\n");
    EXPECT_TRUE(host.Log.empty());
    ASSERT_EQ(diagnostics.Boxes.size(), 1u);
}

// A batch job whose text cannot be read has no problem: it fails naming the file and why,
// rather than later with "Nothing to solve." (a folder cannot be read, whoever runs the test).
TEST_F(FileCommands, UnreadableTextFailsABatchJobNamingTheFileAndWhy) {
    // A folder named like the text cannot be read by any user, so the failure does not depend on
    // who runs the test.
    std::filesystem::create_directory(folder / "wall.dat");
    const std::string reason = (folder / "wall.dat").string() + ": cannot be read (Is a directory)";
    for (const bool batch : {true, false}) {
        State state;
        state.Flags.BatchMode = batch;
        platform::RecordingDiagnostics diagnostics;
        FakeHost host;
        OpenInputDataFile(state, diagnostics, host, (folder / "wall.dat").string());
        EXPECT_EQ(state.Files.CurrentFileName, UntitledTextName);
        ASSERT_EQ(diagnostics.Boxes.size(), 1u);
        EXPECT_EQ(diagnostics.Boxes[0].Text, reason);
        // The batch job logs the same reason that the message box shows; outside a batch job
        // nothing is logged.
        EXPECT_EQ(host.Log, batch ? Events{"failed: " + reason} : Events{});
    }
}

// Saving a named text writes CRLF lines behind an added version line, keeps the old contents in
// wall.BAK and writes WALL.OPT.
TEST_F(FileCommands, SavingANamedTextWritesItsOwnFileBackupAndOptions) {
    Put("wall.dat", "before\r\n");
    State state;
    SetCurrentFileName(state.Files, (folder / "wall.dat").string());
    platform::RecordingDiagnostics diagnostics;
    FakeHost host;
    host.Text = "% wall\n1\n";
    host.Modified = true;
    ASSERT_TRUE(Save2Click(state, diagnostics, host));
    EXPECT_EQ(Read(folder / "wall.dat"), "% \\VERSION 6.03 (internal info)\r\n% wall\r\n1\r\n");
    EXPECT_EQ(Read(folder / "wall.BAK"), "before\r\n");
    EXPECT_TRUE(std::filesystem::exists(folder / "WALL.OPT"));
    // The text keeps its own name's case; no upper-case twin is written.
    EXPECT_FALSE(std::filesystem::exists(folder / "WALL.DAT"));
    EXPECT_FALSE(host.Modified);

    // A text whose first line is already a version line, in any letter case, gets no second
    // version line.
    host.Text = "% \\version 6.02\n";  // a version line in any case stays alone
    ASSERT_TRUE(Save2Click(state, diagnostics, host));
    EXPECT_EQ(Read(folder / "wall.dat"), "% \\version 6.02\r\n");
}

// With no name, saving goes through the save dialog, which is offered UNTITLED.DAT as its start
// name.
TEST_F(FileCommands, UntitledTextIsSavedThroughSaveAs) {
    State state;
    platform::RecordingDiagnostics diagnostics;
    FakeHost host;
    host.Text = "1\n";
    // SaveChoice is still nullopt here, so the dialog counts as cancelled and the scratch folder
    // stays empty.
    EXPECT_FALSE(Save2Click(state, diagnostics, host));  // dialog cancelled
    EXPECT_EQ(host.LastSaveRequest.StartName, "UNTITLED.DAT");
    EXPECT_TRUE(std::filesystem::is_empty(folder));

    // Now the dialog returns a path: the text takes that name, SLAB.OPT is written, and the path
    // becomes the only recent entry.
    host.SaveChoice = (folder / "Slab.dat").string();
    ASSERT_TRUE(Save2Click(state, diagnostics, host));
    EXPECT_EQ(state.Files.CurrentFileName, *host.SaveChoice);
    EXPECT_TRUE(std::filesystem::exists(folder / "SLAB.OPT"));
    EXPECT_EQ(host.Recent.Paths(), std::vector<std::string>{*host.SaveChoice});
    EXPECT_EQ(Read(folder / "Slab.dat"), "% \\VERSION 6.03 (internal info)\r\n1\r\n");
}

// New on a modified text, answered Yes to "Save current data?": a cancelled or failed save stops
// the command before it resets anything.
TEST_F(FileCommands, YesToSaveThenCancelledOrFailedSaveStopsTheCommand) {
    struct Case {
        const char* name;
        std::optional<std::string> saveChoice;
    } cases[] = {{"cancelled", std::nullopt}, {"failed", "/nonexistent-folder/x.dat"}};
    for (const Case& c : cases) {
        State state;
        platform::RecordingDiagnostics diagnostics;
        diagnostics.ScriptedAnswers = {platform::ButtonYes};
        FakeHost host;
        host.Modified = true;
        host.SaveChoice = c.saveChoice;
        New2Click(state, diagnostics, host);
        EXPECT_EQ(diagnostics.Boxes.at(0).Text, "Save current data?") << c.name;
        EXPECT_NE(host.Text, "") << c.name;
        EXPECT_EQ(state.Files.CurrentFileName, UntitledTextName) << c.name;
        EXPECT_FALSE(host.Did("reset problem")) << c.name;
    }
}

// The template is looked up in TemplateDirectory as TEMPLATE.DAT; the first try finds nothing and
// must leave the editor text as it was.
TEST_F(FileCommands, TemplateIsLoadedFromTheStartFolderOrReportedMissing) {
    State state;
    // The snapshot taken here lets the last check show that loading a template changes no options.
    TakeOptionSnapshot(state);
    platform::RecordingDiagnostics diagnostics;
    FakeHost host;
    host.Templates = folder;
    NewtemplateClick(state, diagnostics, host);
    ASSERT_EQ(diagnostics.Boxes.size(), 1u);
    EXPECT_EQ(diagnostics.Boxes[0].Text, "Could not find " + (folder / "TEMPLATE.DAT").string());
    EXPECT_EQ(host.Text, "old text\n");

    // Placed as Template.dat, which is still found under the upper-case name used in the message.
    Put("Template.dat", "% template\r\n");
    NewtemplateClick(state, diagnostics, host);
    EXPECT_EQ(host.Text, "% template\n");
    EXPECT_EQ(state.Files.CurrentFileName, UntitledTextName);
    EXPECT_FALSE(OptionsChanged(state));
}

// Two entries are added; index 0 is gone.dat, the one added last.
TEST_F(FileCommands, RecentEntryOpensItsTextOrReportsItGone) {
    Put("a.dat", "1\r\n");
    Put("A.OPT", "");
    State state;
    platform::RecordingDiagnostics diagnostics;
    FakeHost host;
    host.Recent.MaxRecFiles = 10;
    host.Recent.AddRecentFile((folder / "a.dat").string());
    host.Recent.AddRecentFile((folder / "gone.dat").string());
    // A missing entry is reported, and the list still holds both entries afterwards.
    RecentFileList1Click(state, diagnostics, host, 0);
    ASSERT_EQ(diagnostics.Boxes.size(), 1u);
    EXPECT_EQ(diagnostics.Boxes[0].Text, "Could not find " + (folder / "gone.dat").string());
    EXPECT_EQ(host.Recent.Paths().size(), 2u);
    // Opening a.dat through the list makes it the current text and moves it to the front of the
    // list.
    RecentFileList1Click(state, diagnostics, host, 1);
    EXPECT_EQ(state.Files.CurrentFileName, (folder / "a.dat").string());
    EXPECT_EQ(host.Recent.Paths().front(), (folder / "a.dat").string());
}

// The pre-processor as the project commands see it: a drawing that a load replaces.
class FakeProject : public ProjectFileHost {
public:
    // A reference to the host's log, so that the calls of both fakes interleave in one ordered
    // list.
    Events& Log;
    std::string Drawing = "present drawing";
    bool Readable = true, Writable = true, UpdateTicked = true;
    explicit FakeProject(Events& log) : Log(log) {}

    // When readable, calls beforeReplace with the path before the drawing changes; when not,
    // returns false without calling it, and the drawing stays.
    bool LoadProject(const std::filesystem::path& path,
                     const std::function<void(const std::filesystem::path& read)>& beforeReplace) override {
        if (!Readable) return false;
        beforeReplace(path);
        Drawing = "drawing of " + path.filename().string();
        return true;
    }
    bool SaveProject(const std::filesystem::path& path) override {
        Log.push_back("save project " + path.filename().string());
        return Writable;
    }
    // Driven by the Drawing string, so clearing it makes the pre-processor count as empty.
    bool DrawingEmpty() const override { return Drawing.empty(); }
    void ClearDrawing() override { Drawing.clear(); }
    void ReleaseLock() override {}
    void ShowPreprocessor() override { Log.push_back("show pre-processor"); }
    void HideEditorPanel() override {}
    void SetCaption(const std::string& caption) override { Log.push_back(caption); }
    bool UpdateOnChanges() const override { return UpdateTicked; }
    void UpdatePreprocessor() override { Log.push_back("update"); }
};

TEST_F(FileCommands, OpeningAProjectMakesItTheProblem) {
    const auto path = Put("plate.q7p");
    Put("PLATE.IJK");
    State state;
    platform::RecordingDiagnostics diagnostics;
    FakeHost host;
    FakeProject project(host.Log);
    OpenProjectFile(state, diagnostics, host, project, path.string());
    EXPECT_EQ(project.Drawing, "drawing of plate.q7p");
    EXPECT_EQ(state.Files.CurrentFileName, path.string());
    EXPECT_EQ(state.Files.OutputFileName, "PLATE.OUT");
    EXPECT_EQ(state.Files.TemperatureFileName, "PLATE.IJK");
    EXPECT_EQ(host.Text, "");
    EXPECT_TRUE(host.Did("current " + folder.string()));
    EXPECT_TRUE(host.Did("show pre-processor"));
    EXPECT_TRUE(host.Did("update"));
    EXPECT_TRUE(host.Did("read field PLATE.IJK"));
}

// A project that cannot be read leaves the problem, its text and its drawing as they were.
TEST_F(FileCommands, RefusedProjectResetsNothing) {
    // An empty log after the command shows that no logged host call was made, so the folder was
    // not changed and the pre-processor was neither shown nor updated.
    State state;
    state.Files.CurrentFileName = "old.q7p";
    platform::RecordingDiagnostics diagnostics;
    FakeHost host;
    FakeProject project(host.Log);
    project.Readable = false;
    OpenProjectFile(state, diagnostics, host, project, Put("bad.q7p").string());
    EXPECT_EQ(project.Drawing, "present drawing");
    EXPECT_EQ(host.Text, "old text\n");
    EXPECT_EQ(state.Files.CurrentFileName, "old.q7p");
    EXPECT_TRUE(host.Log.empty());
}

// Open after an edit asks "Save current data?": Cancel, or Yes with a save that does not
// happen, keeps everything; No opens the other project.
TEST_F(FileCommands, OpenAfterAnEditAsksTheSaveQuestion) {
    const struct {
        platform::Button answer;
        bool opened;
    } cases[] = {{platform::ButtonCancel, false}, {platform::ButtonYes, false}, {platform::ButtonNo, true}};
    for (const auto& c : cases) {
        State state;
        state.Flags.ProjectSaved = 0;
        platform::RecordingDiagnostics diagnostics;
        diagnostics.ScriptedAnswers = {c.answer};
        FakeHost host;
        // OpenChoice is the project to open; SaveChoice stays nullopt, so after Yes the save
        // dialog counts as cancelled.
        host.OpenChoice = Put("other.q7p").string();  // the save dialog (Yes) is cancelled
        FakeProject project(host.Log);
        Open1Click(state, diagnostics, host, project);
        ASSERT_FALSE(diagnostics.Boxes.empty());
        EXPECT_EQ(diagnostics.Boxes[0].Text, "Save current data?");
        EXPECT_EQ(project.Drawing, c.opened ? "drawing of other.q7p" : "present drawing") << c.answer;
        EXPECT_EQ(host.Text, c.opened ? "" : "old text\n");
        // Only an open that happened adds a recent entry.
        EXPECT_EQ(host.Recent.Paths().size(), c.opened ? 1u : 0u);
    }
}

// Three saves in turn: an untitled project through Save As, a project whose save fails, and an
// empty drawing.
TEST_F(FileCommands, ProjectSavesGoThroughSaveAsAndFailedSavesStayUnsaved) {
    State state;
    state.Flags.ProjectSaved = 0;
    platform::RecordingDiagnostics diagnostics;
    FakeHost host;
    FakeProject project(host.Log);
    host.SaveChoice = (folder / "Wall.Q7P").string();
    // The untitled project goes through the save dialog, started as UNTITLED.Q7P, and takes the
    // chosen name once saved.
    EXPECT_TRUE(Save1Click(state, diagnostics, host, project));  // UNTITLED: Save As
    EXPECT_EQ(host.LastSaveRequest.StartName, "UNTITLED.Q7P");
    EXPECT_TRUE(host.Did("save project Wall.Q7P"));
    EXPECT_EQ(state.Files.CurrentFileName, host.SaveChoice);
    EXPECT_EQ(state.Flags.ProjectSaved, 1);

    state.Flags.ProjectSaved = 0;
    // With SaveProject returning false, Save1Click returns false and ProjectSaved stays 0.
    project.Writable = false;
    EXPECT_FALSE(Save1Click(state, diagnostics, host, project));
    EXPECT_EQ(state.Flags.ProjectSaved, 0);

    // An empty drawing is refused before any save, with a message and a caption.
    project.Drawing.clear();
    EXPECT_FALSE(Save1Click(state, diagnostics, host, project));
    EXPECT_EQ(diagnostics.Boxes.back().Text,
              "Pre-processor is empty - nothing to save. To save dat file please use menu item \"Editor\".");
    // SetCaption logs the caption text, so the last log entry is the caption set by the refusal.
    EXPECT_EQ(host.Log.back(), "Pre-processor is empty - nothing to save");
}

}  // namespace
}  // namespace fento
