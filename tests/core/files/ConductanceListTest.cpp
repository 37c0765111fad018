/*
 * Checks the text layout written by WriteConductanceList and the refusals and questions of
 * ConfirmConductanceList. TwoCellModel sets two cells with known capacities, face conductances and
 * temperatures, so the expected file shows which value lands in each column.
 */
#include "core/files/ConductanceList.h"

#include "../../ScratchFolder.h"

namespace fento {
namespace {

// Two interior cells along x, one void cell behind them.
State TwoCellModel() {
    State state;
    NumericalGrid& g = state.Grid;
    g.Nx = 3, g.Ny = 1, g.Nz = 1;
    g.AllocateCellArrays(false);
    g.CellKind(1, 1, 1) = CellSurface;
    g.CellKind(2, 1, 1) = CellInterior;
    // CondX(i, j, k) is the face between cells i and i+1: the expected rows show 0.5 as K(i-1/2)
    // of cell 1, and 2 as both K(i+1/2) of cell 1 and K(i-1/2) of cell 2.
    g.CondX(0, 1, 1) = 0.5f;  // boundary face of cell 1
    g.CondX(1, 1, 1) = 2;
    g.CondY(1, 0, 1) = 0.25f;
    g.CondZ(2, 1, 1) = 1e-3f;
    g.CellCap(1, 1, 1) = 1500;
    g.CellCap(2, 1, 1) = 1500;
    g.CellTemp(1, 1, 1) = 20;
    g.CellTemp(2, 1, 1) = -3.5;
    // The head line reports this count, 2, not the grid size of three.
    state.Run.ComputationalCellCount = 2;
    state.Flags.ResultsAvailable = 1;
    state.Run.LastAnalysisType = 2;
    return state;
}

using ConductanceList = testing::ScratchFolder;

TEST_F(ConductanceList, HeadLinesAndOneLinePerCell) {
    const State state = TwoCellModel();
    platform::RecordingDiagnostics diagnostics;
    ASSERT_TRUE(WriteConductanceList(state, folder / "M.con", diagnostics));
    // Rows cover only the two set cells, and cell 3 gives none; every line ends in CR LF.
    EXPECT_EQ(Read(folder / "M.con"),
              "3 =Nx\r\n1 =Ny\r\n1 =Nz\r\n2 =Number of computational cells\r\n"
              "i j k   C(i,j,k)   K(i-1/2,j,k) K(i+1/2,j,k) K(i,j-1/2,k) K(i,j+1/2,k) "
              "K(i,j,k-1/2) K(i,j,k+1/2) T(i,j,k)\r\n"
              "1 1 1 1500 0.5 2 0.25 0 0 0 20\r\n"
              "2 1 1 1500 2 0 0 0 0 0.001 -3.5\r\n");
}

TEST(ConductanceListQuestions, RefuseOrAskAsTheSituationCallsFor) {
    struct Case {
        const char* name;
        void (*setup)(State&);
        platform::Button answer;
        bool writes;
        const char* firstText;  // start of the first box's text
    } cases[] = {
        {"running", [](State& s) { s.Flags.CalculationRunning = 1; }, platform::ButtonYes, false,
         "Stop calculation"},
        {"no results", [](State& s) { s.Flags.ResultsAvailable = 0; }, platform::ButtonYes, false,
         "This option should be selected directly after simulation."},
        {"steady, cancel", [](State& s) { s.Run.LastAnalysisType = 1; }, platform::ButtonCancel,
         false, "Last simulation was not transient."},
        {"big, yes", [](State& s) { s.Run.ComputationalCellCount = 20000; }, platform::ButtonYes,
         true, "The file will be rather big (about 1124 kB). Continue?"},
        {"transient", [](State&) {}, platform::ButtonYes, true, nullptr},
    };
    for (const Case& c : cases) {
        State state = TwoCellModel();
        c.setup(state);
        platform::RecordingDiagnostics diagnostics;
        diagnostics.ScriptedAnswers = {c.answer};
        // With Yes scripted, "running" and "no results" still give false. Cancel on the steady
        // question gives false, and Yes on the size question gives true.
        EXPECT_EQ(ConfirmConductanceList(state, diagnostics), c.writes) << c.name;
        if (c.firstText == nullptr) {
            EXPECT_TRUE(diagnostics.Boxes.empty()) << c.name;
        } else {
            ASSERT_FALSE(diagnostics.Boxes.empty()) << c.name;
            // rfind from position 0 tests that the box text starts with firstText.
            EXPECT_EQ(diagnostics.Boxes[0].Text.rfind(c.firstText, 0), 0u) << c.name;
        }
    }
}

}  // namespace
}  // namespace fento
