#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "KernelRun.h"
#include "../ModelBuilder.h"

using namespace fento;
using namespace fento::test;

namespace {

// A transient run of two boxes stacked along y, many rows deep (the kernel goes through the rows
// of a plane in blocks) and with rows of 33 cells along z: a temperature face, a heat-flow face,
// a face that follows a sine, a resistance plane and a heat source, adiabatic faces elsewhere.
struct DeepProblem : KernelRun {
    explicit DeepProblem(int kernelThreads) {
        SetAxis(state, 1, {{3, 0.3f, 1.2f}, {4, 0.2f}});
        SetAxis(state, 2, {{21, 0.5f, 1.05f}, {16, 0.3f}});
        SetAxis(state, 3, {{19, 0.4f, 1.03f}, {14, 0.1f}});
        AddBox(state, 0, 0, 0, 2, 1, 2, 1.5f, 1.2e6f, 10.0f);
        AddBox(state, 0, 1, 0, 1, 2, 2, 40.0f, 3.5e6f, 20.0f);
        SetType(state, 1, BCKindHeatFlow, 0);
        SetType(state, 2, BCKindTemperature, -5.0f);
        SetType(state, 3, BCKindHeatFlow, 20.0f);
        SetType(state, 4, BCKindTimeFunction, 3.0f, 0.04f);
        AddSurface(state, 0, 0, 0, 0, 2, 2, 2);  // x = 0
        AddSurface(state, 0, 0, 2, 2, 2, 2, 3);  // top
        AddSurface(state, 0, 0, 0, 2, 0, 2, 4);  // y = 0
        AddHeatSource(state, 1, 0, 1, 2, 2, 2, 50);
        AddResistancePlane(state, 1, 0, 0, 1, 1, 2, 0.7f);
        SetSineTimeFunction(state);
        RunAs(false, kernelThreads);
    }

    void Start() {
        Prepare();
        UseVectorKernels(state);
    }
};

void ExpectSameWatch(const RunState& a, const RunState& b) {
    EXPECT_EQ(a.IterationCount, b.IterationCount);
    EXPECT_EQ(a.StopCalculation, b.StopCalculation);
    EXPECT_EQ(a.CurrentTime, b.CurrentTime);
    EXPECT_EQ(a.MaxRelTempChange, b.MaxRelTempChange);
    EXPECT_EQ(a.MinCellTemp, b.MinCellTemp);
    EXPECT_EQ(a.MaxCellTemp, b.MaxCellTemp);
}

}  // namespace

TEST(TransientKernel, DeepPlanesStepAsTheSerialStepsBitForBit) {
    DeepProblem serial(-1);
    serial.Start();
    ASSERT_GT(serial.state.Grid.Ny, 32);
    serial.Iterate(40);
    for (int threads : ThreadCounts()) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        AtEveryLaneWidth([&] {
            DeepProblem parallel(threads);
            parallel.Start();
            parallel.Iterate(40);
            EXPECT_TRUE(SameBytes(serial.state.Grid.CellTemp, parallel.state.Grid.CellTemp));
            EXPECT_TRUE(SameBytes(serial.state.Grid.CellFlow, parallel.state.Grid.CellFlow));
            ExpectSameWatch(serial.state.Run, parallel.state.Run);
        });
    }
}

// A temperature that is not a number or infinite stops the run, and the extremes and the largest
// change of that step are the serial ones: a NaN change counts for nothing, an infinite one
// for infinity.
TEST(TransientKernel, NonFiniteTemperaturesGiveTheSerialWatch) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        double value;
        bool surface;  // seeded in a surface cell, else in the middle of a body's row
    } cases[] = {{"NaN inside", nan, false}, {"NaN on the surface", nan, true}, {"inf inside", inf, false},
                 {"-inf on the surface", -inf, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectStopAsTheSerialRun(
            [](int threads) { return DeepProblem(threads); },
            [&](DeepProblem& problem) {
                const NumericalGrid& grid = problem.state.Grid;
                const int i = grid.Nx / 2, j = 17, k = c.surface ? grid.Nz : grid.Nz / 2;
                ASSERT_EQ(grid.CellKind(i, j, k), c.surface ? CellSurface : CellInterior);
                problem.state.Grid.CellTemp(i, j, k) = c.value;
            },
            [](const State& serial, const State& parallel) {
                ExpectSameWatch(serial.Run, parallel.Run);
                const CellArray<double>& a = serial.Grid.CellTemp;
                const CellArray<double>& b = parallel.Grid.CellTemp;
                std::size_t differing = 0;
                for (std::size_t n = 0; n < a.Count(); ++n)
                    if (std::isnan(a.Data()[n]) != std::isnan(b.Data()[n]) ||
                        (!std::isnan(a.Data()[n]) && a.Data()[n] != b.Data()[n]))
                        ++differing;
                EXPECT_EQ(differing, 0u);
            });
    }
}
