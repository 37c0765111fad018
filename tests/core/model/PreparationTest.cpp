/*
 * Tests model preparation: building the cell mesh and conductances, the stable time step, the
 * check on time-function boundaries, rebuilding the cell map and the corner-face lists. Each test
 * builds a State with the ModelBuilder helpers and runs PrepareMeshAndConductances or one of its
 * stages against RecordingDiagnostics. It then checks State fields together with the info-log
 * lines, message boxes and windows the run produced. FakeSteps stands in for a step list so that
 * step reading can be driven case by case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/model/Conductances.h"
#include "core/model/FaceLists.h"
#include "core/solver/FunctionUse.h"
#include "core/model/Preparation.h"
#include "../ModelBuilder.h"

using namespace fento;

namespace {

// A step list held in memory.
class FakeSteps : public StepReader {
public:
    // Pairs of (time, value), handed out in order by ReadNextStep.
    std::vector<std::pair<float, float>> Steps;
    // When false, ValidateSteps fails even for a non-empty list; the "invalid" cases use this.
    bool Valid = true;
    // Counts RestartStepReading calls; a successful preparation is expected to restart exactly
    // once.
    int Restarts = 0;

    // An empty list never validates, which the "empty" case relies on.
    bool ValidateSteps(platform::Diagnostics&) override { return Valid && !Steps.empty(); }
    // The comma operator rewinds the cursor and counts the restart in one statement.
    void RestartStepReading() override { cursor_ = 0, ++Restarts; }
    bool ReadNextStep(float& time, float& value) override {
        // Past the end the outputs are left untouched. The one-step case relies on this to keep
        // the NextStepTime of -1 it was given.
        if (cursor_ >= Steps.size()) return false;
        time = Steps[cursor_].first, value = Steps[cursor_].second;
        ++cursor_;
        return true;
    }
    int StepCount() const override { return static_cast<int>(Steps.size()); }

private:
    // Index of the next pair ReadNextStep returns.
    std::size_t cursor_ = 0;
};

// True only for an exact whole-line match in InfoLogLines, not a substring.
bool Logged(const platform::RecordingDiagnostics& d, const std::string& line) {
    return std::find(d.InfoLogLines.begin(), d.InfoLogLines.end(), line) != d.InfoLogLines.end();
}

// A bar of two cells inside a 4 × 3 × 3 grid; its x-high end carries type 2.
void MakeBarWithEndType(State& state, int kind) {
    test::SetCellMesh(state, 4, 3, 3);
    test::AddBox(state, 1, 1, 1, 3, 2, 2, 2.0f);
    test::SetType(state, 2, kind, 20.0f, 0.1f);
    // The surface lies in plane x = 3, spanning the bar's cross-section from (1,1) to (2,2), so it
    // covers the bar's x-high end.
    test::AddSurface(state, 3, 1, 1, 3, 2, 2, 2);
}

// Expected box text, compared whole, when a steady run meets a time-function boundary.
const char* const SteadyFunctionText =
    "Only transient simulations can be made for boundary conditions that depend on time "
    "(function). Please choose transient simulation or remove function.";

}  // namespace

TEST(ComputeStableTimeStep, TakesTheSmallestCapacityOverConductanceSum) {
    State state;
    test::SetCellMesh(state, 1, 1, 1);
    test::AddBox(state, 0, 0, 0, 1, 1, 1, 1.0f, 1e6f);
    test::SetType(state, 1, BCKindTemperature, 0.0f, 0.0f);
    // Transient, so the cell keeps its real capacity of 1000 J/K (checked below). In a steady run
    // the capacities are replaced, as the next test shows.
    state.Solver.AnalysisIsSteady = 0;
    platform::RecordingDiagnostics diagnostics;
    PrepareMeshAndConductances(state, diagnostics, nullptr);
    // Six faces of A/(dx/2λ) = 0.2 W/K each, capacity 1000 J/K.
    EXPECT_FLOAT_EQ(state.Run.StableTimeStep, 1000 * 0.999001f / 1.2f);
    EXPECT_TRUE(Logged(diagnostics, "Stable time-step=832.5 s. (13m53s) (i,j,k)=(1,1,1)"));
    EXPECT_FLOAT_EQ(state.Grid.CellCap(1, 1, 1), 1000.0f);
}

// The default analysis is steady. Here the two halves differ 40-fold in λ and 3-fold in capacity,
// yet every cell must end with the same capacity-to-conductance ratio.
TEST(SetSteadyPseudoCapacity, MakesEveryCellsCapacityOverConductanceTheStableStep) {
    State state;
    test::SetCellMesh(state, 4, 3, 3);
    test::AddBox(state, 0, 0, 0, 2, 3, 3, 1.0f, 1e6f);
    test::AddBox(state, 2, 0, 0, 4, 3, 3, 40.0f, 3e6f);
    test::SetType(state, 1, BCKindTemperature, 0.0f, 0.1f);
    platform::RecordingDiagnostics diagnostics;
    PrepareMeshAndConductances(state, diagnostics, nullptr);
    const NumericalGrid& g = state.Grid;
    const float step = state.Run.StableTimeStep;
    ASSERT_GT(step, 0.0f);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 3; ++j)
            for (int k = 1; k <= 3; ++k)
                EXPECT_NEAR(g.CellCap(i, j, k) / CellConductanceSum(g, i, j, k), step, 1e-6 * step);
}

// Left at its default the analysis is steady, so the function both counts as used and makes
// preparation fail, with one box.
TEST(CheckFunctionUse, AllowsTheFunctionInTransientRunsOnly) {
    State state;
    MakeBarWithEndType(state, BCKindTimeFunction);
    platform::RecordingDiagnostics diagnostics;
    PrepareMeshAndConductances(state, diagnostics, nullptr);
    EXPECT_EQ(state.Run.TimeFunctionUsed, 1);
    EXPECT_TRUE(Logged(diagnostics, "Function is used"));
    EXPECT_EQ(state.Run.PreparationFailed, 1);
    ASSERT_EQ(diagnostics.Boxes.size(), 1u);
    EXPECT_EQ(diagnostics.Boxes[0].Text, SteadyFunctionText);

    State transient;
    MakeBarWithEndType(transient, BCKindTimeFunction);
    transient.Solver.AnalysisIsSteady = 0;
    platform::RecordingDiagnostics quiet;
    // The transient run passes without a step reader (nullptr), showing no box.
    PrepareMeshAndConductances(transient, quiet, nullptr);  // sinusoidal: no steps needed
    EXPECT_EQ(transient.Run.PreparationFailed, 0);
    EXPECT_TRUE(quiet.Boxes.empty());
}

// A field read into the cells before the run is chosen (a batch job's start field, read as
// its problem opens) prepares the model only: the steady-state refusal belongs to a run.
TEST(CheckFunctionUse, IsLeftToTheRunWhenAFieldIsTransferred) {
    State state;
    MakeBarWithEndType(state, BCKindTimeFunction);
    state.Solver.ScreenUpdateMode = 2;
    platform::RecordingDiagnostics diagnostics;
    PrepareMeshAndConductances(state, diagnostics, nullptr, PreparationPurpose::FieldTransfer);
    EXPECT_EQ(state.Run.PreparationFailed, 0);
    EXPECT_TRUE(diagnostics.Boxes.empty());
    EXPECT_EQ(state.Solver.ScreenUpdateMode, 2);
    EXPECT_EQ(state.Grid.ConductancesPrepared, 1);
}

TEST(CheckFunctionUse, FindsTheFunctionInCornerFacesToo) {
    State state;
    test::SetCellMesh(state, 2, 2, 2);
    // The grid sizes and cell arrays are set by hand, so that CheckFunctionUse can be called alone
    // on a face list holding one entry.
    state.Grid.Nx = state.Grid.Ny = state.Grid.Nz = 2;
    state.Grid.AllocateCellArrays(false);
    AppendFaceEntry(state.Grid, FaceSide::YMax, 1, 1, 1);
    // Face lists are 1-based: the entry just appended is at index 1.
    state.Grid.FacesYMax[1].Kind = BCKindTimeFunction;
    platform::RecordingDiagnostics diagnostics;
    CheckFunctionUse(state, diagnostics, nullptr);
    EXPECT_EQ(state.Run.TimeFunctionUsed, 1);
    EXPECT_EQ(state.Run.PreparationFailed, 1);
}

TEST(CheckFunctionUse, SwitchesASteadyRunFromSimulatedTimeToCpuTimeRefresh) {
    // Both interactive and batch runs switch mode 2 to 1 and clear ProjectSaved; only the
    // interactive run shows the window and the box.
    for (int batch : {0, 1}) {
        State state;
        MakeBarWithEndType(state, BCKindTemperature);
        state.Solver.ScreenUpdateMode = 2;
        state.Flags.BatchMode = static_cast<std::uint8_t>(batch);
        platform::RecordingDiagnostics diagnostics;
        PrepareMeshAndConductances(state, diagnostics, nullptr);
        EXPECT_EQ(state.Solver.ScreenUpdateMode, 1);
        EXPECT_EQ(state.Flags.ProjectSaved, 0);
        EXPECT_EQ(state.Run.PreparationFailed, 0);
        // The person sees the interval window that the warning speaks of.
        EXPECT_EQ(diagnostics.ShownWindows,
                  batch ? std::vector<std::string>{} : std::vector<std::string>{"ScreenUpdateForm"});
        if (batch) {
            EXPECT_TRUE(diagnostics.Boxes.empty());
        } else {
            ASSERT_EQ(diagnostics.Boxes.size(), 1u);
            EXPECT_EQ(diagnostics.Boxes[0].Text,
                      "Screen update cannot be of a transient type. \"CPU-time interval in "
                      "seconds\" will now be selected.");
        }
    }
}

TEST(CheckFunctionUse, ReadsTheFirstStepsOfAValidStepList) {
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> steps;
        bool valid, withReader, fails;
        // Defaults to false, so only the row that names it runs in batch mode.
        bool batch = false;
    } cases[] = {
        {"two steps", {{10, 1}, {20, 2}}, true, true, false},
        {"one step", {{10, 1}}, true, true, false},
        {"invalid", {{10, 1}, {20, 2}}, false, true, true},
        {"invalid, batch", {{10, 1}, {20, 2}}, false, true, true, true},
        {"empty", {}, true, true, true},
        {"no list", {}, true, false, true},
    };
    for (const Case& c : cases) {
        State state;
        // Batch mode is set before the model is built, so it holds throughout preparation.
        state.Flags.BatchMode = c.batch;
        MakeBarWithEndType(state, BCKindTimeFunction);
        state.Solver.AnalysisIsSteady = 0;
        state.Problem.TimeFunction.FunctionType = 3;
        // Preset to 9 so that the check for 0.0 below shows that preparation wrote the value.
        state.Problem.TimeFunction.Value = 9;
        // Preset to -1 so that the one-step case shows no second step was stored.
        state.Run.Steps.NextStepTime = -1;
        FakeSteps steps;
        steps.Steps = c.steps;
        steps.Valid = c.valid;
        platform::RecordingDiagnostics diagnostics;
        // The "no list" case passes no reader at all and must fail like an invalid list.
        PrepareMeshAndConductances(state, diagnostics, c.withReader ? &steps : nullptr);
        EXPECT_EQ(state.Run.PreparationFailed, c.fails) << c.name;
        EXPECT_EQ(Logged(diagnostics, "Invalid function steps."), c.fails) << c.name;
        // An invalid list shows the steps window to the person; a batch run shows nothing.
        EXPECT_EQ(diagnostics.ShownWindows, c.fails && !c.batch ? std::vector<std::string>{"StepsForm"}
                                                               : std::vector<std::string>{})
            << c.name;
        // Each failing case gives exactly one box and no step state is checked.
        if (c.fails) {
            ASSERT_EQ(diagnostics.Boxes.size(), 1u) << c.name;
            EXPECT_EQ(diagnostics.Boxes[0].Text, "Invalid function steps.") << c.name;
            continue;
        }
        const StepReadingState& s = state.Run.Steps;
        EXPECT_EQ(steps.Restarts, 1) << c.name;
        // After the first step is read, StepIndex is 1 and both First and Current hold the first
        // pair.
        EXPECT_EQ(s.StepIndex, 1) << c.name;
        EXPECT_EQ(state.Problem.TimeFunction.Value, 0.0f) << c.name;
        EXPECT_EQ(s.FirstStepTime, 10.0f) << c.name;
        EXPECT_EQ(s.FirstStepValue, 1.0f) << c.name;
        EXPECT_EQ(s.CurrentStepTime, 10.0f) << c.name;
        EXPECT_EQ(s.CurrentStepValue, 1.0f) << c.name;
        // The next step is filled only when a second pair exists.
        EXPECT_EQ(s.NextStepTime, c.steps.size() >= 2 ? 20.0f : -1.0f) << c.name;
    }
}

TEST(PrepareCellMap, KeepsConductancesOfTheInputTheyWereMadeFor) {
    // remade: the conductances of the changed input are made in place of the old ones (those of
    // a full preparation); otherwise the old ones stay.
    struct Case {
        const char* name;
        // From the rows, conductances are remade only for changed input with
        // AlwaysResetTemperatures set, and either KeepTemperatures clear or TemperaturesValid
        // cleared.
        bool changeInput, keepTemperatures, alwaysReset, startTemperatures, remade;
    } cases[] = {
        {"same input", false, false, true, false, false},
        {"same input, start temperatures", false, false, true, true, false},
        {"changed input", true, false, true, false, true},
        {"changed input, temperatures kept", true, true, true, false, false},
        {"changed input, no reset", true, false, false, false, false},
        {"changed input, temperatures kept, start temperatures", true, true, true, true, true},
    };
    for (const Case& c : cases) {
        State state;
        MakeBarWithEndType(state, BCKindTemperature);
        test::SetType(state, 1, BCKindTemperature, 5.0f, 0.2f);  // every ghost face has a resistance
        state.Solver.AnalysisIsSteady = 0;
        platform::RecordingDiagnostics diagnostics;
        PrepareMeshAndConductances(state, diagnostics, nullptr);
        // Snapshot of a full preparation of the unchanged input.
        const State prepared = state;
        state.Flags.KeepTemperatures = c.keepTemperatures;
        state.Flags.AlwaysResetTemperatures = c.alwaysReset;
        if (c.changeInput) state.Problem.Boxes[1].Conductivity = 3.0f;
        // Copied before TemperaturesValid is cleared, so the reference full preparation runs with
        // valid temperatures.
        State changed = state;
        PrepareMeshAndConductances(changed, diagnostics, nullptr);
        const State& expected = c.remade ? changed : prepared;
        // Cleared on the state under test only, after the reference copies are taken.
        if (c.startTemperatures) state.Flags.TemperaturesValid = 0;

        // Only the cell map is rebuilt here, not the full preparation.
        PrepareCellMap(state);

        EXPECT_EQ(state.Run.PreparationFailed, 0) << c.name;
        // Walks the flat cell arrays by index, comparing every cell including ghosts.
        for (std::size_t n = 0; n < state.Grid.CondX.Count(); ++n) {
            ASSERT_EQ(state.Grid.CellKind[n], prepared.Grid.CellKind[n]) << c.name;
            ASSERT_EQ(state.Grid.CondX[n], expected.Grid.CondX[n]) << c.name << " cell " << n;
            ASSERT_EQ(state.Grid.CondZ[n], expected.Grid.CondZ[n]) << c.name;
            ASSERT_EQ(state.Grid.CellCap[n], expected.Grid.CellCap[n]) << c.name;
        }
        // Only the two bar cells count as computational.
        EXPECT_EQ(state.Run.ComputationalCellCount, 2) << c.name;
        if (c.changeInput) EXPECT_NE(changed.Grid.CondX(2, 2, 2), prepared.Grid.CondX(2, 2, 2)) << c.name;
    }
}

TEST(FindInternalCorners, RefusesMoreCornerFacesThanTheListsHold) {
    // Rods along z, one cell thick with one-cell gaps: every gap cell is a corner with two faces.
    State state;
    test::SetCellMesh(state, 44, 44, 1);
    test::SetAxis(state, 3, {test::Segment{130, 1.3f}});
    for (int a = 0; a < 22; ++a)
        for (int b = 0; b < 22; ++b) test::AddBox(state, 2 * a, 2 * b, 0, 2 * a + 1, 2 * b + 1, 1);
    // 21 · 22 · 130 = 60060 entries per list, above the 50000 the log names as the maximum.
    const int perList = 21 * 22 * 130;  // more than one list holds
    ASSERT_GT(perList, MaxFaceEntries);

    // Copied before preparation, so PrepareCellMap later runs on an unprepared state.
    State light = state;
    platform::RecordingDiagnostics diagnostics;
    PrepareMeshAndConductances(state, diagnostics, nullptr);
    // The four lists together: 4 · 60060 = 240240.
    const std::string total = std::to_string(4 * perList);
    EXPECT_EQ(state.Run.PreparationFailed, 1);
    // The count is logged as found before the refusal follows.
    EXPECT_TRUE(Logged(diagnostics, "Found=" + total + "   OK"));
    EXPECT_TRUE(Logged(diagnostics, "Too many cells that meet in a corner: (" + total + ")"));
    EXPECT_TRUE(Logged(diagnostics, "Max=50000"));
    ASSERT_EQ(diagnostics.Boxes.size(), 1u);
    EXPECT_EQ(diagnostics.Boxes[0].Text, "Too many cells that meet in a corner: (" + total +
                                             "). Max=50000. Please reduce the number of "
                                             "numerical cells.");
    // The lists are filled up to MaxFaceEntries and then marked truncated.
    EXPECT_EQ(state.Grid.FaceCountXMin, MaxFaceEntries);
    EXPECT_EQ(state.Grid.FaceListsTruncated, 1);

    // PrepareCellMap alone does not fail on the overflow, but it still truncates and flags the
    // lists.
    PrepareCellMap(light);
    EXPECT_EQ(light.Run.PreparationFailed, 0);
    EXPECT_EQ(light.Grid.FaceCountYMax, MaxFaceEntries);
    EXPECT_EQ(light.Grid.FaceListsTruncated, 1);
}

TEST(PrepareMeshAndConductances, WritesTheInfoLog) {
    State state;
    // Along x: two cells of 0.1 m, then one of 0.3 m; y and z have one cell of 0.5 m each.
    test::SetAxis(state, 1, {test::Segment{2, 0.2f}, test::Segment{1, 0.3f}});
    test::SetAxis(state, 2, {test::Segment{1, 0.5f}});
    test::SetAxis(state, 3, {test::Segment{1, 0.5f}});
    test::AddBox(state, 0, 0, 0, 1, 1, 1, 1.5f, 2e6f, 10.0f);
    test::AddBox(state, 1, 0, 0, 2, 1, 1, 40.0f, 1e6f, 20.0f);
    test::SetType(state, 1, BCKindTemperature, 0.0f, 0.1f);
    platform::RecordingDiagnostics diagnostics;
    PrepareMeshAndConductances(state, diagnostics, nullptr);
    // The log is compared whole and in order, spacing included. Rows 2 and 3 of the cell table
    // show only dx, padded with 7 + 14 + 15 spaces where row 1 shows dy and dz.
    const std::vector<std::string> expected = {
        "Smallest cell width : dx[1]=    0.1 dy[1]=    0.5 dz[1]=    0.5",
        "Preparing mesh and conductances...",
        "Box      DX        DY        DZ       Lambda    Vol.cap     Temp ",
        "1        0.2       0.5        0.5         1.5     2E006        10",
        "2        0.3       0.5        0.5          40     1E006        20",
        "Min used i=0  j=0  k=0",
        "------- Computational cells -------",
        " m      dx[m]         dy[m]        dz[m]",
        " 1       0.1           0.5           0.5       ",
        " 2       0.1" + std::string(7 + 14 + 15, ' '),
        " 3       0.3" + std::string(7 + 14 + 15, ' '),
        "Sum=    0.5           0.5            0.5",
        "Seeking cells at internal corners...",
        "Found=0   OK",
        // Cell 2: 50000 J/K over 3.75 + 6.742 + 4 · 0.1875 W/K.
        "Stable time-step=4443.3 s. (1h14m3s) (i,j,k)=(2,1,1)",
    };
    EXPECT_EQ(diagnostics.InfoLogLines, expected);
}
