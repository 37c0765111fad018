#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "../ModelBuilder.h"
#include "core/results/SetFlows.h"
#include "core/solver/AnalysisStart.h"
#include "core/solver/FunctionSteps.h"
#include "core/solver/Iteration.h"
#include "core/solver/ModelIterationServices.h"
#include "core/solver/ProblemReset.h"
#include "core/State.h"
#include "../BatchLogs.h"

using namespace fento;
using namespace fento::test;

namespace {

constexpr float LambdaA = 1.5f, LambdaB = 0.8f;      // W/(m·K)
constexpr float InsideT = 20, InsideR = 0.13f;      // °C, m²·K/W
constexpr float OutsideT = -5, OutsideR = 0.04f;
constexpr float SourcePower = 2;                     // W
constexpr float Cell = 0.1f;                         // m, every cell a cube

// An L-shaped body seen along z, 0.8 m × 0.8 m with the quarter x, y > 0.4 m cut out, 0.2 m deep:
// box A (x 0..0.8, y 0..0.4, λ 1.5) and box B (x 0..0.4, y 0.4..0.8, λ 0.8), in cells of 0.1 m.
// The two faces of the cut-out, which meet in the re-entrant edge x = y = 0.4 m, are held at
// 20 °C behind 0.13 m²K/W (set 1); the face x = 0 at −5 °C behind 0.04 m²K/W (set 2); the rest
// is adiabatic. A source of 2 W fills the corner cell block x, y < 0.4 m.
struct LShapedBody {
    State state;
    FunctionSteps steps{state.Problem.FunctionStepLines, state.Run.Steps};
    platform::RecordingDiagnostics diagnostics;
    test::SilentBatchLog batchLog;
    ModelIterationServices services{batchLog, nullptr};

    LShapedBody() {
        SetAxis(state, 1, {{4, 0.4f}, {4, 0.4f}});
        SetAxis(state, 2, {{4, 0.4f}, {4, 0.4f}});
        SetAxis(state, 3, {{2, 0.2f}});
        AddBox(state, 0, 0, 0, 2, 1, 1, LambdaA);
        AddBox(state, 0, 1, 0, 1, 2, 1, LambdaB);
        SetType(state, 1, BCKindHeatFlow, 0);
        SetType(state, 2, BCKindTemperature, InsideT, InsideR);
        SetType(state, 3, BCKindTemperature, OutsideT, OutsideR);
        AddSurface(state, 1, 1, 0, 1, 2, 1, 2);  // x = 0.4 m, y 0.4..0.8 m
        AddSurface(state, 1, 1, 0, 2, 1, 1, 2);  // y = 0.4 m, x 0.4..0.8 m
        AddSurface(state, 0, 0, 0, 0, 2, 1, 3);  // x = 0
        AddSet({1, 2});
        AddSet({3});
        THeatSourceRecord& source = state.Problem.HeatSources[++state.Problem.HeatSourceCount];
        source = THeatSourceRecord{};
        source.I1 = 0, source.J1 = 0, source.K1 = 0, source.I2 = 1, source.J2 = 1, source.K2 = 1;
        source.Power = SourcePower;
        state.Solver.AnalysisIsSteady = 1;
        state.Solver.StopOnFlows = 0;
        state.Solver.StopOnIterations = 1;
        state.Solver.MaxIterations = 3000;
        state.Flags.TurboMode = 1;
    }

    void AddSet(const std::vector<int>& surfaces) {
        TSetRecord& set = state.Problem.Sets[++state.Problem.SetCount];
        for (int surface : surfaces) set.Surfaces[++set.SurfaceCount] = surface;
    }

    // A steady run as the run driver and the solve window make it, then the set flows.
    void Run(int kernelThreads) {
        state.Run.KernelThreads = kernelThreads;
        ResetIterationCounters(state);
        StartAnalysis(state, diagnostics, steps);
        ASSERT_FALSE(state.Run.PreparationFailed);
        state.Run.SorNewDiff = 1;
        state.Run.HeatBalanceError = 1;
        state.Run.SorGoingDown = 0;
        state.Run.TimeStep = state.Run.StableTimeStep;
        state.Run.SetFlowInterval = 100;
        while (!state.Run.StopCalculation) IterationStep(state, steps, services, diagnostics);
        CalcSetFlows(state, diagnostics, true, {});
    }

    // Flow into the body through the face of cell (i, j, k) towards a boundary of t °C behind r,
    // summed here from the cell's temperature, its material and the face alone.
    double FaceFlow(int i, int j, int k, float lambda, float t, float r) const {
        const double conductance = double(Cell) * Cell / (Cell / (2.0 * lambda) + r);
        return conductance * (t - state.Grid.CellTemp(i, j, k));
    }
};

}  // namespace

TEST(HeatBalance, LShapedBodyWithAReentrantEdgeBalancesAndMatchesAnIndependentSum) {
    for (int threads : {-1, 3}) {  // the serial solver, and the kernels on three threads
        LShapedBody body;
        body.Run(threads);
        const NumericalGrid& g = body.state.Grid;
        ASSERT_EQ(std::tuple(g.Nx, g.Ny, g.Nz), std::tuple(8, 8, 2));
        // The cells beside the re-entrant edge meet it through internal-corner faces: two per
        // cell layer along z, one on each face of the cut-out.
        ASSERT_EQ(g.FaceCountTotal(), 4) << threads;

        double inside = 0, outside = 0;
        for (int k = 1; k <= 2; ++k) {
            for (int n = 5; n <= 8; ++n) {
                inside += body.FaceFlow(4, n, k, LambdaB, InsideT, InsideR);  // +x face of box B
                inside += body.FaceFlow(n, 4, k, LambdaA, InsideT, InsideR);  // +y face of box A
            }
            for (int j = 1; j <= 8; ++j)
                outside += body.FaceFlow(1, j, k, j <= 4 ? LambdaA : LambdaB, OutsideT, OutsideR);
        }
        // Heat enters through the cut-out and the source and leaves through x = 0, in balance.
        EXPECT_GT(inside, 0) << threads;
        EXPECT_LT(outside, 0) << threads;
        EXPECT_NEAR(inside + outside + SourcePower, 0, 1e-4 * -outside) << threads;

        const ProblemTables& p = body.state.Problem;
        EXPECT_NEAR(p.Sets[1].Q, inside, 1e-5 * inside) << threads;
        EXPECT_NEAR(p.Sets[2].Q, outside, 1e-5 * -outside) << threads;
        EXPECT_NEAR(p.BCTypeDefs[2].Q, inside, 1e-5 * inside) << threads;
        EXPECT_NEAR(p.BCTypeDefs[3].Q, outside, 1e-5 * -outside) << threads;
        EXPECT_NEAR(body.state.Run.NetSetFlow, 0, 1e-4 * -outside) << threads;
        EXPECT_LT(body.state.Run.HeatBalanceError, 1e-4f) << threads;
    }
}
