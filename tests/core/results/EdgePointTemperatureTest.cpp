#include <gtest/gtest.h>

#include <algorithm>

#include "../BatchLogs.h"
#include "../ModelBuilder.h"
#include "core/results/FaceEvaluation.h"
#include "core/results/PointEvaluation.h"
#include "core/solver/AnalysisStart.h"
#include "core/solver/FunctionSteps.h"
#include "core/solver/Iteration.h"
#include "core/solver/ModelIterationServices.h"
#include "core/solver/ProblemReset.h"
#include "core/State.h"

using namespace fento;
using namespace fento::test;

namespace {

// A block 0.3 m × 0.3 m × 0.2 m in cubes of 0.1 m, λ = 1, started at 0 °C. The faces x = 0 and
// y = 0, which meet in the outer edge x = y = 0, are outside (behind 0.04 m²K/W); the faces
// x = 0.3 m and y = 0.3 m inside (behind 0.13 m²K/W); the z faces are adiabatic.
struct ExternalCornerBlock {
    State state;
    FunctionSteps steps{state.Problem.FunctionStepLines, state.Run.Steps};
    platform::RecordingDiagnostics diagnostics;
    SilentBatchLog batchLog;
    ModelIterationServices services{batchLog, nullptr};

    ExternalCornerBlock(float outside, float inside) {
        SetCellMesh(state, 3, 3, 2, 0.1f);
        AddBox(state, 0, 0, 0, 3, 3, 2, 1.0f);
        SetType(state, 1, BCKindHeatFlow, 0);
        SetType(state, 2, BCKindTemperature, outside, 0.04f);
        SetType(state, 3, BCKindTemperature, inside, 0.13f);
        AddSurface(state, 0, 0, 0, 0, 3, 2, 2);
        AddSurface(state, 0, 0, 0, 3, 0, 2, 2);
        AddSurface(state, 3, 0, 0, 3, 3, 2, 3);
        AddSurface(state, 0, 3, 0, 3, 3, 2, 3);
        state.Solver.AnalysisIsSteady = 1;
        state.Solver.StopOnFlows = 0;
        state.Solver.StopOnIterations = 1;
        state.Solver.MaxIterations = 3000;
        state.Flags.TurboMode = 1;
        ResetIterationCounters(state);
        StartAnalysis(state, diagnostics, steps);
    }

    void RunToSteadyState() {
        state.Run.SorNewDiff = 1;
        state.Run.HeatBalanceError = 1;
        state.Run.SorGoingDown = 0;
        state.Run.TimeStep = state.Run.StableTimeStep;
        state.Run.SetFlowInterval = 100;
        while (!state.Run.StopCalculation) IterationStep(state, steps, services, diagnostics);
    }

    float At(float x, float y, float z) {
        bool found = false;
        float t = -999, qx, qy, qz;
        TempAndFluxAtPoint(state, diagnostics, found, t, qx, qy, qz, x, y, z);
        EXPECT_TRUE(found) << x << " " << y << " " << z;
        return t;
    }
};

struct BoundaryPair {
    float outside, inside;
};

}  // namespace

TEST(PointTemperature, AtTheOuterEdgeLiesBetweenTheBoundaryAndTheCellsBesideIt) {
    for (const BoundaryPair b : {BoundaryPair{-10, 20}, BoundaryPair{0, 1}}) {
        ExternalCornerBlock block(b.outside, b.inside);
        ASSERT_FALSE(block.state.Run.PreparationFailed);
        const NumericalGrid& g = block.state.Grid;
        // At the start every cell is at 0 °C: the outer edge and the outer corner of the block
        // read between the outside and 0 °C, not one face drop below the outside per face.
        for (const float z : {0.0f, 0.05f, 0.1f, 0.2f}) {
            const float t = block.At(0, 0, z);
            EXPECT_GE(t, b.outside) << z;
            EXPECT_LE(t, 0.0f) << z;
        }

        block.RunToSteadyState();
        const double corner = std::min(g.CellTemp(1, 1, 1), g.CellTemp(1, 1, 2));
        EXPECT_LT(corner, b.inside);
        for (const float z : {0.0f, 0.05f, 0.1f, 0.2f}) {
            const float t = block.At(0, 0, z);
            EXPECT_GE(t, b.outside) << z;
            EXPECT_LE(t, corner) << z;
        }
        // Every point of the block, its faces, edges and corners included, between the two
        // boundary temperatures.
        for (int i = 0; i <= 12; ++i)
            for (int j = 0; j <= 12; ++j)
                for (int k = 0; k <= 8; ++k) {
                    const float t = block.At(0.025f * i, 0.025f * j, 0.025f * k);
                    ASSERT_GE(t, b.outside) << i << " " << j << " " << k;
                    ASSERT_LE(t, b.inside) << i << " " << j << " " << k;
                }
    }
}

TEST(PointTemperature, AwayFromEdgesKeepsTheCellsLinearField) {
    ExternalCornerBlock block(-10, 20);
    block.RunToSteadyState();
    const NumericalGrid& g = block.state.Grid;
    // The middle of an outer face that meets no other held face reads the face temperature.
    float factor = 0;
    bool noValue = false;
    const float face = FaceTemperature(block.state, block.diagnostics, 1, 2, 1, 0, 2, 1, factor, noValue);
    EXPECT_NEAR(block.At(0, 0.15f, 0.05f), face, 1e-4);
    // Towards the adiabatic bottom the corner cell keeps the sum of its axis corrections: the
    // value on the x face at the bottom edge is that of the face middle above it.
    EXPECT_NEAR(block.At(0, 0.15f, 0.0f), face, 1e-4);
    // A point on the line from the corner cell's centre to the outer edge, a quarter of the way,
    // lies between the cell and the edge.
    const float quarter = block.At(0.0375f, 0.0375f, 0.05f);
    EXPECT_LT(quarter, g.CellTemp(1, 1, 1));
    EXPECT_GT(quarter, block.At(0, 0, 0.05f));
}
