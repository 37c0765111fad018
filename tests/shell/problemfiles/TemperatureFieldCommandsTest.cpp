/*
 * Drives the temperature field commands against a fake host and recording diagnostics. The tests
 * cover writing a field or conductance list, the close query that rewrites or keeps a field file,
 * refusal to save during a run, loading a field and the reset. Each builds an eight-cell problem
 * in a scratch folder, runs one command and checks captions, the host's call log, boxes, files and
 * state flags.
 */
#include "shell/problemfiles/TemperatureFieldCommands.h"

#include "../../ScratchFolder.h"
#include "shell/problemfiles/ProblemFileNames.h"

namespace fento {
namespace {

// Logs busy, idle and each prepare call in order, and keeps every caption. It answers validation
// with Valid and both file dialogs with Choice, and notes in Dialogs whether any dialog was
// opened.
class FakeFieldHost : public TemperatureFieldHost {
public:
    std::vector<std::string> Log;
    std::vector<std::string> Captions;
    bool Valid = true;
    std::optional<std::string> Choice;
    bool Dialogs = false;

    bool ValidateInput() override { return Valid; }
    void PrepareMeshAndConductances() override { Log.push_back("prepare model"); }
    void PrepareCellMap() override { Log.push_back("prepare cell map"); }
    std::optional<std::string> ChooseFileToOpen(const FileDialogRequest&) override {
        Dialogs = true;
        return Choice;
    }
    std::optional<std::string> ChooseFileToSave(const FileDialogRequest&) override {
        Dialogs = true;
        return Choice;
    }
    void SetBusy(bool busy) override { Log.push_back(busy ? "busy" : "idle"); }
    void SetCaption(const std::string& caption) override { Captions.push_back(caption); }
    void UpdateCaption() override {}
    void LetEventsRun() override {}
    void RefreshResultWindows() override {}
};

// A problem of eight material cells in folder.
State EightCellProblem(const std::filesystem::path& folder) {
    State state;
    // Naming the problem wall.dat makes WALL.IJK its temperature companion, the file the close
    // query asks about.
    SetCurrentFileName(state.Files, (folder / "wall.dat").string());
    NumericalGrid& grid = state.Grid;
    // The sizes are set before AllocateCellArrays, which sizes the arrays from Nx, Ny and Nz; 2 by
    // 2 by 2 gives the eight cells.
    grid.Nx = grid.Ny = grid.Nz = 2;
    grid.AllocateCellArrays(false);
    grid.CellKind.Fill(CellInterior);
    // Every cell starts at 21.5, so a loaded or kept field can be told from a zeroed or reset one.
    grid.CellTemp.Fill(21.5);
    // A CondX of 3 lets the reset test check that the conductances outlive a reset.
    grid.CondX.Fill(3);
    state.Run.ComputationalCellCount = 8;
    return state;
}

using FieldCommands = testing::ScratchFolder;

// The main window's caption counts the cells of the field and of the conductance list as
// they are written.
TEST_F(FieldCommands, CaptionShowsHowManyValuesAreWritten) {
    State state = EightCellProblem(folder);
    NumericalGrid& grid = state.Grid;
    grid.Nx = grid.Ny = grid.Nz = 22;  // 10648 cells: one progress step of 10000
    grid.AllocateCellArrays(false);
    grid.CellKind.Fill(CellInterior);
    state.Run.ComputationalCellCount = 10648;
    state.Flags.ResultsAvailable = 1;
    platform::RecordingDiagnostics diagnostics;
    FakeFieldHost host;
    ASSERT_TRUE(WriteTemperatureFieldFile(state, diagnostics, host, folder / "WALL.IJK"));
    EXPECT_EQ(host.Captions, (std::vector<std::string>{"Writing temperatures to file",
                                                        "10648 of 10648 temperatures written"}));
    host.Captions.clear();
    host.Choice = (folder / "wall.con").string();
    // The conductance writer takes its path from the save dialog's Choice and updates its caption
    // only at whole steps of 10000, so its last caption stops at 10000 while the field writer ends
    // on the full 10648.
    WriteConductancesClick(state, diagnostics, host);
    EXPECT_EQ(host.Captions, (std::vector<std::string>{"Writing conductances to file",
                                                        "10000 of 10648 capacities written"}));
}

TEST_F(FieldCommands, ClosingWritesOrAsksAboutTheField) {
    // Batch cases write without asking: to BatchOutTemperatureFile when it is set, otherwise to
    // WALL.IJK, even if none existed. Interactively the question comes only when WALL.IJK exists;
    // Yes rewrites it, No keeps it, and only Cancel stops the close.
    struct Case {
        const char* name;
        bool batch;
        const char* batchOut;
        bool fieldExists;
        platform::Button answer;
        bool mayClose;
        const char* written;  // file written, or null
        bool asked;
    } cases[] = {
        {"batch y", true, "out.ijk", false, platform::ButtonNone, true, "out.ijk", false},
        {"batch", true, "", true, platform::ButtonNone, true, "WALL.IJK", false},
        {"no field", false, "", false, platform::ButtonNone, true, nullptr, false},
        {"yes", false, "", true, platform::ButtonYes, true, "WALL.IJK", true},
        {"no", false, "", true, platform::ButtonNo, true, nullptr, true},
        {"cancel", false, "", true, platform::ButtonCancel, false, nullptr, true},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh folder, so a field file left by an earlier case cannot count as
        // existing.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        if (c.fieldExists) Put("WALL.IJK", "old");
        State state = EightCellProblem(folder);
        state.Flags.BatchMode = c.batch;
        // An empty batchOut leaves the batch output path unset.
        if (*c.batchOut) state.Flags.BatchOutTemperatureFile = (folder / c.batchOut).string();
        platform::RecordingDiagnostics diagnostics;
        diagnostics.ScriptedAnswers = {c.answer};
        FakeFieldHost host;
        EXPECT_EQ(QueryRewriteTemperatureFile(state, diagnostics, host), c.mayClose) << c.name;
        EXPECT_EQ(diagnostics.Boxes.size(), c.asked ? 1u : 0u) << c.name;
        if (c.asked) {
            EXPECT_EQ(diagnostics.Boxes[0].Text,
                      "Do you want to REWRITE the temperature file (WALL.IJK) with current "
                      "temperatures?");
        }
        if (c.written) {
            // Every file written has the same expected size, whichever case wrote it.
            EXPECT_EQ(Read(folder / c.written).size(), 4u * 12) << c.name;
        } else if (c.fieldExists) {
            // Where nothing was written, an existing field keeps its old content.
            EXPECT_EQ(Read(folder / "WALL.IJK"), "old") << c.name;
        }
    }
}

TEST_F(FieldCommands, SavingIsRefusedDuringARunAndKeepsAStoppedRunAsItWas) {
    State state = EightCellProblem(folder);
    // While a calculation runs, the click shows a box before any file dialog, so nothing is
    // written.
    state.Flags.CalculationRunning = 1;
    platform::RecordingDiagnostics diagnostics;
    FakeFieldHost host;
    host.Choice = (folder / "f.ijk").string();
    WriteTempijkClick(state, diagnostics, host);
    EXPECT_FALSE(host.Dialogs);
    ASSERT_EQ(diagnostics.Boxes.size(), 1u);
    EXPECT_EQ(diagnostics.Boxes[0].Text, "Stop calculation to save temperature field");

    state.Flags.CalculationRunning = 0;
    state.Run.SteadyInProgress = 1;
    // Once stopped, the save writes the chosen file between busy and idle, while the steady-run
    // flag and the cell temperatures stay as they were.
    WriteTempijkClick(state, diagnostics, host);
    EXPECT_TRUE(std::filesystem::exists(folder / "f.ijk"));
    EXPECT_EQ(host.Log, (std::vector<std::string>{"busy", "idle"}));
    EXPECT_EQ(state.Run.SteadyInProgress, 1);
    EXPECT_EQ(state.Grid.CellTemp(1, 1, 1), 21.5);
}

TEST_F(FieldCommands, LoadingNeedsValidInputAndReadsIntoThePreparedModel) {
    State state = EightCellProblem(folder);
    platform::RecordingDiagnostics diagnostics;
    FakeFieldHost host;
    // This file, written from the 21.5 temperatures, is the one read back later.
    ASSERT_TRUE(WriteTemperatureFieldFile(state, diagnostics, host, folder / "WALL.IJK"));
    state.Run.SetFlowsAvailable = 1;
    host.Valid = false;
    // With invalid input the load is refused with a box and leaves SetFlowsAvailable as it was.
    ReadTempijkClick(state, diagnostics, host);
    ASSERT_EQ(diagnostics.Boxes.size(), 1u);
    EXPECT_EQ(diagnostics.Boxes[0].Text,
              "Input is not valid. You should load the corresponding input data file first.");
    EXPECT_EQ(state.Run.SetFlowsAvailable, 1);

    host.Valid = true;
    host.Log.clear();
    host.Choice = (folder / "WALL.IJK").string();
    // Zeroing the cells shows that the 21.5 values after the load come from the file.
    state.Grid.CellTemp.Fill(0);
    ReadTempijkClick(state, diagnostics, host);
    // The load prepares the model between busy and idle and does not call PrepareCellMap.
    EXPECT_EQ(host.Log, (std::vector<std::string>{"busy", "prepare model", "idle"}));
    EXPECT_EQ(state.Grid.CellTemp(2, 2, 2), 21.5);
    EXPECT_EQ(state.Flags.TemperaturesFromFile, 1);
    // The flows were those of the field replaced.
    EXPECT_EQ(state.Run.SetFlowsAvailable, 0);
}

// The reset starts the next run afresh and drops the set flows of the field before; the
// conductances are the cell map's to keep or make (for the held faces of the start field).
TEST_F(FieldCommands, ResetStartsTheNextRunAfresh) {
    State state = EightCellProblem(folder);
    state.Run.TransientInProgress = 1;
    state.Run.SetFlowsAvailable = 1;
    platform::RecordingDiagnostics diagnostics;
    diagnostics.ScriptedAnswers = {platform::ButtonYes};
    FakeFieldHost host;
    // Once confirmed with Yes, the reset zeroes the cell temperatures, keeps CondX at 3, clears
    // the transient and set-flow flags and marks the temperatures valid. It asks the host only to
    // prepare the cell map.
    ResetTempClick(state, diagnostics, host);
    EXPECT_EQ(diagnostics.Boxes.at(0).Text, "Reset temperatures to initial ones?");
    EXPECT_EQ(state.Grid.CellTemp(1, 2, 1), 0);
    EXPECT_EQ(state.Grid.CondX(1, 1, 1), 3);
    EXPECT_EQ(state.Run.SetFlowsAvailable, 0);
    EXPECT_EQ(state.Run.TransientInProgress, 0);
    EXPECT_EQ(state.Flags.TemperaturesValid, 1);
    EXPECT_EQ(host.Log, std::vector<std::string>{"prepare cell map"});
}

}  // namespace
}  // namespace fento
