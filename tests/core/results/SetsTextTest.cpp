/*
 * Checks the text report of set results and the wording of boundary-condition types, with no
 * solver run behind them. ThreeSetResults fills a State by hand with the values a finished run
 * would leave: set flows and areas, per-type flows, the problem's own type table, a tiny grid and
 * one heat source. WriteSetsText turns that State into report lines. Its second argument adds a
 * block of extreme-point lines at the end. FormatBCTypeText describes one numbered type from the
 * problem's own BCTypes table.
 */
#include <gtest/gtest.h>

#include "core/results/SetsText.h"
#include "core/results/BCTypeText.h"

using namespace fento;

namespace {
// Results of a run over a 2×1×1 grid with three sets, set 2 without area, and one heat source
// whose box lies half outside the material.
State ThreeSetResults() {
    State state;
    // A non-zero value lets the report print results; the last test clears it and gets only
    // "Nothing yet calculated".
    state.Run.SetFlowsAvailable = 1;
    state.Run.PositiveSetFlow = 12.5f;
    state.Run.NetSetFlow = 0.0f;
    state.Problem.SetCount = 3;
    TSetRecord& first = state.Problem.Sets[1];
    // The q column is Q over Area: 12.5 / 2 = 6.25 W/m² here, and -12.5 / 0.5 = -25 W/m² for set
    // 3.
    first.Area = 2;
    first.Q = 12.5f;
    first.TMin = 1.5f;
    first.TMax = 20;
    first.TMinX = 0.25f;
    first.TMinI = 1, first.TMinJ = 1, first.TMinK = 1;
    first.TMaxI = 2, first.TMaxJ = 1, first.TMaxK = 1;
    // With zero area, set 2 is left out of the table and listed in the "Area is zero" line
    // instead.
    state.Problem.Sets[2].Area = 0;
    TSetRecord& third = state.Problem.Sets[3];
    third.Area = 0.5f;
    third.Q = -12.5f;
    third.TMin = -5;
    third.TMax = 0;
    state.Problem.BCTypeDefs[2].Q = 12.5f;
    state.Problem.BCTypeDefs[3].Q = -12.5f;
    // The problem's own types, as an input text gives them ("1 20 0.2", "1 -5 0.04"); the
    // pre-processor's type definitions keep their defaults (1 °C behind 0.13 m²K/W, ...).
    state.Problem.BCTypeCount = 3;
    // These problem types, not BCTypeDefs, give the "T=20°C, R=0.2 m²·K/W" text after each type's
    // flow.
    state.Problem.BCTypes[2] = {BCKindTemperature, 20.0f, 0.2f, 0, 0};
    state.Problem.BCTypes[3] = {BCKindTemperature, -5.0f, 0.04f, 0, 0};

    state.Grid.Nx = 2, state.Grid.Ny = 1, state.Grid.Nz = 1;
    state.Grid.AllocateCellArrays(false);
    state.Grid.CellKind(1, 1, 1) = CellSurface;
    state.Grid.CellTemp(1, 1, 1) = 7;
    state.Grid.CellKind(2, 1, 1) = CellVoid;
    state.Grid.CellTemp(2, 1, 1) = 99;  // void: not part of the source's range
    state.Problem.HeatSourceCount = 1;
    THeatSourceRecord& source = state.Problem.HeatSources[1];
    // The box spans cells i = 1..2, but only cell 1 is material, so both Tmin and Tmax come out as
    // 7.
    source.CellI1 = 1, source.CellI2 = 2, source.CellJ1 = 1, source.CellJ2 = 1, source.CellK1 = 1, source.CellK2 = 1;
    source.Power = 10;
    // MaterialVolume / BoxVolume = 1 / 2 gives the "50% of box" line, and the reported Q is 10 ·
    // 0.5 = 5 W.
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
        " 2:    12.5 W   2: T=20°C, R=0.2 m²·K/W",
        " 3:   -12.5 W   3: T=-5°C, R=0.04 m²·K/W",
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
    // The detail block is the last six lines: a blank line, a header, then two lines for each set
    // with area (1 and 3). Set 3's positions were never filled, so they print as zeros.
    const std::vector<std::string> details(lines.end() - 6, lines.end());
    EXPECT_EQ(details, (std::vector<std::string>{
                           "",
                           "Set             (x, y, z)     (i, j, k)",
                           " 1 Tmin=1.5 (0.25,0,0) (1,1,1)",
                           "   Tmax=20 (0,0,0) (2,1,1)",
                           " 3 Tmin=-5 (0,0,0) (0,0,0)",
                           "   Tmax=0 (0,0,0) (0,0,0)",
                       }));

    // With no sets or heat sources the report shrinks to six lines. StopOnInternalFlowSum adds the
    // "Sum int Q" line before "No sets defined...".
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

TEST(BCTypeText, DescribesTheProblemsOwnTypes) {
    ProblemTables problem;
    SetDefaultBCTypeDefs(problem);  // the pre-processor's definitions play no part
    problem.BCTypeCount = 4;
    problem.BCTypes[1] = {BCKindHeatFlow, 0.0f, 0.0f, 0, 0};
    problem.BCTypes[2] = {BCKindTemperature, 20.0f, 0.2f, 0, 0};
    problem.BCTypes[3] = {BCKindHeatFlow, -40.0f, 0.0f, 0, 0};
    problem.BCTypes[4] = {BCKindTimeFunction, 0.0f, 0.04f, 1, 0};
    problem.BCTypes[5] = {BCKindTemperature, 7.0f, 0.1f, 0, 0};  // beyond the count
    // F1 is the mean and F2 the amplitude of the sine; T0 = 3600 s and Tp = 86400 s print as 1h
    // and 1d.
    problem.TimeFunction.F1 = 20;
    problem.TimeFunction.F2 = 5;
    problem.TimeFunction.T0 = 3600;
    problem.TimeFunction.Tp = 86400;

    struct Case {
        int n;
        std::int16_t functionType;
        const char* text;
    } const cases[] = {
        {1, 1, "1: q=0 W/m²"},
        {2, 1, "2: T=20°C, R=0.2 m²·K/W"},
        {3, 1, "3: q=-40 W/m²"},
        {4, 1, "4: T(t)=20+5*sin(2PI((t-1h)/1d), R=0.04"},
        {4, 2, "4: Stepwise const temp, R=0.04"},
        {4, 3, "4: Stepwise linear temp, R=0.04"},
        {4, 7, "4: "},
        {5, 1, "5: "},
        {0, 1, "0: "},
    };
    // An unknown function type (7), a number past BCTypeCount (5) and type 0 each yield only the
    // number and colon.
    for (const Case& c : cases) {
        problem.TimeFunction.FunctionType = c.functionType;
        EXPECT_EQ(FormatBCTypeText(problem, c.n), c.text) << c.n << " " << c.functionType;
    }
}
