#include "core/solver/ProblemReset.h"

#include "core/results/RunReport.h"
#include "core/State.h"

namespace fento {

void ResetIterationCounters(State& state) {
    state.Run.NetSetFlow = 0;
    state.Run.StopCriterionHits = 0;
    state.Run.StopCalculation = 0;
}

namespace {

void ResetDisplaySettings(DisplaySettings& display) {
    display.MatlabXMin = display.MatlabXMax = display.MatlabYMin = 0;
    display.MatlabYMax = display.MatlabZMin = display.MatlabZMax = 0;
    display.MatlabVolume = 1;
    display.CutOutXMin = display.CutOutXMax = display.CutOutYMin = 0;
    display.CutOutYMax = display.CutOutZMin = display.CutOutZMax = 0;
    display.CutOutMode = 1;
    display.PlaneNormal = 1;
    display.PlaneCut = 0;
    display.IsoPixelStep = 5;
    display.IsoLabelStep = 1;
    display.IsoLabelDigits = 4;
    display.IsoLabelConfig = 100;
}

void ResetRunState(State& state) {
    RunState& run = state.Run;
    SharedFlags& flags = state.Flags;
    flags.ErrorLineMarked = 0;
    flags.PostShownOnce = 0;
    run.LastAnalysisType = 0;
    run.CurrentTime = 0;
    run.AccumulatedFlow = 0;
    run.IterationCount = 0;
    flags.TemperaturesValid = 0;
    flags.TempScaleReady = 0;
    state.Problem.HeatSourceCount = 0;
    run.SetFlowsAvailable = 0;
    state.Mesh.MeshLineCountY = 0;
    flags.SetsFormSized = 0;
    run.SteadyInProgress = 0;
    run.TransientInProgress = 0;
    run.NetSetFlow = 0;
    run.StopCriterionHits = 0;
    run.StopCalculation = 0;
    // The cell count and the time steps are those of the model last prepared: the report of a
    // problem not yet run must not give the problem before's. A preparation of this problem
    // (a run, or the cell map of a view) sets them anew.
    run.ComputationalCellCount = 0;
    run.StableTimeStep = 0;
    run.TimeStep = 0;
}

void ResetSolverSettings(SolverSettings& solver) {
    solver.TempCriterion = 1e-4f;
    solver.FlowCriterion = 1e-4f;
    solver.InternalFlowSumCriterion = 0.001f;
    solver.StopTime = 3.1536e7;
    solver.RelaxationCoeff = 1.95f;
    solver.MaxIterations = 100000;
    solver.OutputStep = 100;
    solver.ScreenUpdateIterations = 10;
    solver.ScreenUpdateCpuSeconds = 5;
    solver.ScreenUpdateSimInterval = 3600;
}

}  // namespace

void ResetProblem(State& state, bool atStartup) {
    state.Flags.SavedStatusText.clear();
    state.Flags.ProjectSaved = 1;

    ProblemTables& problem = state.Problem;
    problem.RecordColumnCount = 1;
    for (TRecordColumn& column : problem.RecordColumns) column.Kind = RecordKindTempPoint;
    problem.ChartColumn = 1;
    for (TBoxRecord& box : problem.Boxes) box.Color = 255;
    state.Mesh.ExpansionX = state.Mesh.ExpansionY = state.Mesh.ExpansionZ = 1.1f;

    if (!atStartup) {
        // The problem tables stay those of the problem before until a text of this one is
        // read: nothing that describes the present problem takes them until then.
        state.Input.TextAheadOfTables = 1;
        NumericalGrid& grid = state.Grid;
        grid.CellTemp.Fill(0);
        grid.CondX.Fill(0);
        grid.CondY.Fill(0);
        grid.CondZ.Fill(0);
    }

    ResetDisplaySettings(state.Display);
    ResetRunState(state);
    ResetSolverSettings(state.Solver);

    FileNames& files = state.Files;
    files.CurrentFileName = "UNTITLED.DAT";
    files.AuxFileName = "UNTITLED.OU2";
    files.OutputFileName = "UNTITLED.OUT";
    files.TemperatureFileName = "UNTITLED.ijk";

    SetSteadyStateDefaults(state);
    SetDefaultBCTypeDefs(problem);
    state.Flags.L3DCalculated = 0;

    // "Optimize during calculation" is ticked again for every new problem.
    state.Solver.OptimizeRelaxation = 1;
    files.FunctionFileName.clear();
    files.RecordFileName.clear();
}

}  // namespace fento
