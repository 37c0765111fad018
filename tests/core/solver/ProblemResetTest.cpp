/*
 * Tests that ResetProblem brings a spoiled state back to the values of a default-constructed
 * State. It also checks the file names it sets, and that grid temperatures and conductances are
 * cleared except at startup. ResetIterationCounters is tested too: it clears the stop state but
 * keeps the iteration count. The numeric fields are listed as Field entries built by the FIELD
 * macro, spoiled together and compared one by one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/solver/ProblemReset.h"
#include "core/State.h"

using namespace fento;

namespace {

// A numeric field of the state, spoiled before the reset and compared with a new state after.
struct Field {
    const char* name;
    // The value is read as double, so flags, counts and floats compare in one EXPECT_EQ.
    std::function<double(const State&)> get;
    std::function<void(State&)> spoil;
};

// The expression is stringized as the field's name for failure messages, and 7 is written through
// the same expression.
#define FIELD(expr) \
    Field { #expr, [](const State& s) { return static_cast<double>(s.expr); }, [](State& s) { s.expr = 7; } }

}  // namespace

TEST(ResetProblem, RestoresEveryDefault) {
    const Field fields[] = {
        FIELD(Flags.ProjectSaved), FIELD(Problem.RecordColumnCount), FIELD(Problem.ChartColumn),
        FIELD(Problem.RecordColumns[3].Kind), FIELD(Problem.Boxes[500].Color),
        FIELD(Mesh.ExpansionY), FIELD(Display.MatlabZMax), FIELD(Display.MatlabVolume),
        FIELD(Display.CutOutXMin), FIELD(Display.CutOutMode), FIELD(Display.PlaneNormal),
        FIELD(Display.PlaneCut), FIELD(Flags.ErrorLineMarked), FIELD(Flags.PostShownOnce),
        FIELD(Run.LastAnalysisType), FIELD(Run.CurrentTime), FIELD(Run.AccumulatedFlow),
        FIELD(Run.IterationCount), FIELD(Flags.TemperaturesValid), FIELD(Flags.TempScaleReady),
        FIELD(Problem.HeatSourceCount), FIELD(Run.SetFlowsAvailable), FIELD(Mesh.MeshLineCountY),
        FIELD(Flags.SetsFormSized), FIELD(Run.SteadyInProgress), FIELD(Run.TransientInProgress),
        FIELD(Run.NetSetFlow), FIELD(Solver.TempCriterion), FIELD(Solver.FlowCriterion),
        FIELD(Solver.InternalFlowSumCriterion), FIELD(Solver.StopTime),
        FIELD(Run.StopCriterionHits), FIELD(Run.StopCalculation), FIELD(Solver.RelaxationCoeff),
        FIELD(Solver.MaxIterations), FIELD(Solver.OutputStep), FIELD(Solver.ScreenUpdateIterations),
        FIELD(Solver.ScreenUpdateCpuSeconds), FIELD(Solver.ScreenUpdateSimInterval),
        FIELD(Problem.BCTypeDefCount), FIELD(Problem.BCTypeDefs[2].Value),
        FIELD(Problem.BCTypeDefs[3].SurfaceResistance), FIELD(Problem.BCTypeDefs[1].FluxFlag),
        FIELD(Problem.BCTypeDefs[9].InUse), FIELD(Flags.L3DCalculated),
        FIELD(Display.IsoPixelStep), FIELD(Display.IsoLabelStep), FIELD(Display.IsoLabelDigits),
        FIELD(Display.IsoLabelConfig), FIELD(Solver.OptimizeRelaxation),
        FIELD(Solver.AnalysisIsSteady), FIELD(Solver.StopOnFlows), FIELD(Solver.StopOnTemps),
        FIELD(Solver.StopOnIterations), FIELD(Solver.StopOnInternalFlowSum),
    };
    // A fresh State is the reference, so the test follows the defaults wherever they are defined
    // instead of repeating them.
    const State fresh;
    State state;
    for (const Field& f : fields) f.spoil(state);
    // Strings lie outside the numeric Field table, so they are spoiled and checked separately.
    state.Flags.SavedStatusText = "old";
    state.Files.CurrentFileName = "/p/wall.dat";
    state.Files.OutputFileName = "/p/WALL.OUT";
    state.Files.FunctionFileName = "WALL.FUN";
    state.Files.RecordFileName = "WALL.REC";
    // false means not at startup, which is the path that also clears grid arrays, as the next test
    // shows.
    ResetProblem(state, false);
    for (const Field& f : fields) EXPECT_EQ(f.get(state), f.get(fresh)) << f.name;
    EXPECT_EQ(state.Problem.BCTypeDefs[2].KindLetter, 'B');
    EXPECT_EQ(state.Problem.BCTypeDefs[1].KindLetter, 'A');
    EXPECT_EQ(state.Flags.SavedStatusText, "");
    // Current, output, temperature and auxiliary names all take the UNTITLED stem with their own
    // extensions. Function and record names are emptied.
    EXPECT_EQ(state.Files.CurrentFileName, "UNTITLED.DAT");
    EXPECT_EQ(state.Files.OutputFileName, "UNTITLED.OUT");
    EXPECT_EQ(state.Files.TemperatureFileName, "UNTITLED.ijk");
    EXPECT_EQ(state.Files.AuxFileName, "UNTITLED.OU2");
    EXPECT_EQ(state.Files.FunctionFileName, "");
    EXPECT_EQ(state.Files.RecordFileName, "");
}

TEST(ResetProblem, ZeroesTemperaturesAndConductancesExceptAtStartup) {
    for (bool atStartup : {false, true}) {
        State state;
        // Two cells per axis; the writes below at index 0 and 3 use the layer around the interior
        // 1..2.
        state.Grid.Nx = state.Grid.Ny = state.Grid.Nz = 2;
        state.Grid.AllocateCellArrays(false);
        state.Grid.CellTemp(1, 2, 1) = 20;
        state.Grid.CellTemp(3, 3, 3) = 5;
        state.Grid.CondZ(2, 2, 0) = 1.5f;
        state.Grid.CellCap(1, 1, 1) = 4;
        ResetProblem(state, atStartup);
        // At startup the values written before the reset survive; otherwise they become 0.
        EXPECT_EQ(state.Grid.CellTemp(1, 2, 1), atStartup ? 20 : 0);
        EXPECT_EQ(state.Grid.CellTemp(3, 3, 3), atStartup ? 5 : 0);
        EXPECT_EQ(state.Grid.CondZ(2, 2, 0), atStartup ? 1.5f : 0);
        // CellCap keeps its value in both cases.
        EXPECT_EQ(state.Grid.CellCap(1, 1, 1), 4);
    }
}

TEST(ResetIterationCounters, ClearsTheStopState) {
    State state;
    state.Run.NetSetFlow = 3;
    state.Run.StopCriterionHits = 12;
    state.Run.StopCalculation = 1;
    state.Run.IterationCount = 40;
    ResetIterationCounters(state);
    EXPECT_EQ(state.Run.NetSetFlow, 0);
    EXPECT_EQ(state.Run.StopCriterionHits, 0);
    EXPECT_EQ(state.Run.StopCalculation, 0);
    // The iteration count is left at 40, so a run continued after this reset counts on from its
    // total.
    EXPECT_EQ(state.Run.IterationCount, 40);
}
