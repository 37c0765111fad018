#include <gtest/gtest.h>

#include "core/results/SetsText.h"
#include "core/results/BCTypeText.h"

using namespace fento;

namespace {
// Results of a run over a 2×1×1 grid with three sets, set 2 without area, and one heat source
// whose box lies half outside the material.
State ThreeSetResults() {
    State state;
    state.Run.SetFlowsAvailable = 1;
    state.Run.PositiveSetFlow = 12.5f;
    state.Run.NetSetFlow = 0.0f;
    state.Problem.SetCount = 3;
    TSetRecord& first = state.Problem.Sets[1];
    first.Area = 2;
    first.Q = 12.5f;
    first.TMin = 1.5f;
    first.TMax = 20;
    first.TMinX = 0.25f;
    first.TMinI = 1, first.TMinJ = 1, first.TMinK = 1;
    first.TMaxI = 2, first.TMaxJ = 1, first.TMaxK = 1;
    state.Problem.Sets[2].Area = 0;
    TSetRecord& third = state.Problem.Sets[3];
    third.Area = 0.5f;
    third.Q = -12.5f;
    third.TMin = -5;
    third.TMax = 0;
    state.Problem.BCTypeDefs[2].Q = 12.5f;
    state.Problem.BCTypeDefs[3].Q = -12.5f;

    state.Grid.Nx = 2, state.Grid.Ny = 1, state.Grid.Nz = 1;
    state.Grid.AllocateCellArrays(false);
    state.Grid.CellKind(1, 1, 1) = CellSurface;
    state.Grid.CellTemp(1, 1, 1) = 7;
    state.Grid.CellKind(2, 1, 1) = CellVoid;
    state.Grid.CellTemp(2, 1, 1) = 99;  // void: not part of the source's range
    state.Problem.HeatSourceCount = 1;
    THeatSourceRecord& source = state.Problem.HeatSources[1];
    source.CellI1 = 1, source.CellI2 = 2, source.CellJ1 = 1, source.CellJ2 = 1, source.CellK1 = 1, source.CellK2 = 1;
    source.Power = 10;
    source.BoxVolume = 2;
    source.MaterialVolume = 1;
    return state;
}
}  // namespace

TEST(SetsText, ListsSetsTypesZeroAreaSetsAndHeatSources) {
    const State state = ThreeSetResults();
    const std::vector<std::string> expected = {
        "Sum pos flows through sets:    12.5 W",
        "Net heat flow through sets: 0 W",
        "",
        "Set    Q[W]  q[W/m²]     Tmin    Tmax",
        " 1      12.5    6.25      1.5      20",
        " 3     -12.5     -25       -5       0",
        "",
        "Heat flow through surfaces of BC type:",
        " 2:    12.5 W   2: T=1°C, R=0.13 m²·K/W",
        " 3:   -12.5 W   3: T=0°C, R=0.04 m²·K/W",
        "Area is zero for the following surfaces: 2",
        "Box with heat source:",
        "1  Tmin=7 Tmax=7  Q=5 W",
        "     (50% of box (Q=10) belongs to computational volume)",
    };
    EXPECT_EQ(WriteSetsText(state, false), expected);
}

TEST(SetsText, DetailsNothingCalculatedAndNoSets) {
    State state = ThreeSetResults();
    const std::vector<std::string> lines = WriteSetsText(state, true);
    const std::vector<std::string> details(lines.end() - 6, lines.end());
    EXPECT_EQ(details, (std::vector<std::string>{
                           "",
                           "Set             (x, y, z)     (i, j, k)",
                           " 1 Tmin=1.5 (0.25,0,0) (1,1,1)",
                           "   Tmax=20 (0,0,0) (2,1,1)",
                           " 3 Tmin=-5 (0,0,0) (0,0,0)",
                           "   Tmax=0 (0,0,0) (0,0,0)",
                       }));

    state.Problem.SetCount = 0;
    state.Problem.HeatSourceCount = 0;
    state.Solver.StopOnInternalFlowSum = 1;
    state.Run.SumInternalFlow = 0.002f;
    const std::vector<std::string> noSets = WriteSetsText(state, false);
    ASSERT_EQ(noSets.size(), 6u);
    EXPECT_EQ(noSets[4], "Sum int Q=0.002 W");
    EXPECT_EQ(noSets[5], "No sets defined...");

    state.Run.SetFlowsAvailable = 0;
    EXPECT_EQ(WriteSetsText(state, false), std::vector<std::string>{"Nothing yet calculated"});
}

TEST(BCTypeText, ConstantAndFunctionTypes) {
    ProblemTables problem;
    SetDefaultBCTypeDefs(problem);
    problem.TimeFunction.F1 = 20;
    problem.TimeFunction.F2 = 5;
    problem.TimeFunction.T0 = 0;
    problem.TimeFunction.Tp = 86400;
    problem.BCTypeDefs[4].ConstantFlag = 0;
    problem.BCTypeDefs[4].SurfaceResistance = 0.04f;
    problem.BCTypeDefs[5].ConstantFlag = 0;
    problem.BCTypeDefs[5].FluxFlag = 1;
    problem.BCTypeDefs[6].FluxFlag = 1;
    problem.BCTypeDefs[6].Value = -40;

    EXPECT_EQ(FormatBCTypeText(problem, 1), "1: q=0 W/m");
    EXPECT_EQ(FormatBCTypeText(problem, 6), "6: q=-40 W/m");
    EXPECT_EQ(FormatBCTypeText(problem, 2), "2: T=1°C, R=0.13 m²·K/W");
    problem.TimeFunction.FunctionType = 1;
    EXPECT_EQ(FormatBCTypeText(problem, 4), "4: T(t)=20+5*sin(2PI((t-0)/86400), R=0.04");
    EXPECT_EQ(FormatBCTypeText(problem, 5), "5: q(t)=20+5*sin(2PI((t-0)/86400)");
    problem.TimeFunction.FunctionType = 2;
    EXPECT_EQ(FormatBCTypeText(problem, 4), "4: Stepwise const temp, R=0.04");
    EXPECT_EQ(FormatBCTypeText(problem, 5), "5: Stepwise const flow");
    problem.TimeFunction.FunctionType = 3;
    EXPECT_EQ(FormatBCTypeText(problem, 4), "4: Stepwise linear temp, R=0.04");
    EXPECT_EQ(FormatBCTypeText(problem, 5), "5: Stepwise linear flow");
}
