#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "KernelRun.h"
#include "../ModelBuilder.h"

using namespace fento;
using namespace fento::test;

namespace {

// An L-shaped body of two materials on a grid of nx × ny × nz cells, one cell thick along an
// axis or small: the L lies in the first two axes of more than one cell (a and b), the body fills
// the third (c). A temperature face behind a surface resistance at a = 0, a heat-flow face on
// the body's top along b, a face held at 3 °C behind a resistance (a sine in a transient run) at
// b = 0, the inner face of the L at 40 °C, a resistance plane between the materials and two heat
// sources, one in part of the other.
struct ThinProblem : KernelRun {
    ThinProblem(const int (&n)[3], bool steady, int kernelThreads) {
        int seg[3], axes[3], found = 0;
        for (int axis = 0; axis < 3; ++axis) {
            if (n[axis] == 1) {
                SetAxis(state, axis + 1, {{1, 0.3f}});
            } else {
                SetAxis(state, axis + 1, {{n[axis] - n[axis] / 3, 0.6f, 1.1f}, {n[axis] / 3, 0.2f}});
                if (found < 2) axes[found++] = axis;
            }
            seg[axis] = n[axis] == 1 ? 1 : 2;
        }
        const int a = axes[0], b = axes[1], c = 3 - a - b;
        // Input-mesh lines: lo[axis]..hi[axis] on each axis.
        struct Range {
            int lo[3], hi[3];
        };
        const auto whole = [&] {
            Range r{};
            for (int axis = 0; axis < 3; ++axis) r.lo[axis] = 0, r.hi[axis] = seg[axis];
            return r;
        };
        const auto box = [&](Range r, float conductivity, float capacity, float start) {
            AddBox(state, r.lo[0], r.lo[1], r.lo[2], r.hi[0], r.hi[1], r.hi[2], conductivity, capacity, start);
        };
        const auto surface = [&](Range r, int type) {
            AddSurface(state, r.lo[0], r.lo[1], r.lo[2], r.hi[0], r.hi[1], r.hi[2], type);
        };
        Range first = whole();  // the first leg: the first segment along a
        first.hi[a] = 1;
        Range second = whole();  // the second leg: the second segment along a, the first along b
        second.lo[a] = 1, second.hi[b] = 1;
        box(first, 1.5f, 1.2e6f, 10.0f);
        box(second, 40.0f, 3.5e6f, 20.0f);
        SetType(state, 2, BCKindTemperature, -5.0f, 0.13f);
        SetType(state, 3, BCKindHeatFlow, 20.0f);
        SetType(state, 4, steady ? BCKindTemperature : BCKindTimeFunction, 3.0f, 0.04f);
        SetType(state, 5, BCKindTemperature, 40.0f);
        Range face = whole();
        face.hi[a] = 0;
        surface(face, 2);
        face = first, face.lo[b] = seg[b];
        surface(face, 3);
        face = whole(), face.hi[b] = 0;
        surface(face, 4);
        face = first, face.lo[a] = 1, face.lo[b] = 1;
        surface(face, 5);
        AddOneSurfaceSets(state, 1, 4);
        Range heated = first;
        heated.hi[b] = 1, heated.lo[c] = seg[c] - 1;
        AddHeatSource(state, heated.lo[0], heated.lo[1], heated.lo[2], heated.hi[0], heated.hi[1], heated.hi[2], 50);
        // A weaker one over the whole first leg: the rows where both lie add two.
        AddHeatSource(state, first.lo[0], first.lo[1], first.lo[2], first.hi[0], first.hi[1], first.hi[2], 7);
        Range between = second;
        between.hi[a] = 1;
        AddResistancePlane(state, between.lo[0], between.lo[1], between.lo[2], between.hi[0], between.hi[1],
                           between.hi[2], 0.7f);
        SetSineTimeFunction(state);
        RunAs(steady, kernelThreads);
    }

    void Start() {
        Prepare();
        state.Run.SorNewDiff = 1;
        state.Run.HeatBalanceError = 1;
        state.Run.SetFlowInterval = 5;
    }
};

// Makes the kernels of a run take `way` from the first call on, as if they had timed the ways and
// chosen it.
void ChooseWay(const State& state, int way) {
    const SolverKernelData& data = *state.Grid.KernelData;
    for (SolverKernelData::SweepTuning* tuning : {&data.Tuning, &data.StepTuning}) {
        *tuning = {};
        tuning->forCount = std::min(std::max(state.Run.KernelThreads, 1), data.Nx);
        tuning->counts = tuning->candidates = {way};
        tuning->probe = -1;
        tuning->chosen = way;
    }
}

// Odd counts along the lines' axis leave a line alone at the end of a plane or of the grid; on a
// grid one cell thick along z, 40 or 41 planes leave one or two planes for the last lines, and the
// wavefront's strips of 8 or 4 planes end with a part of a strip (9 planes: one plane alone; 3:
// a strip never full; 3 cells along y: strips shorter than they are wide).
const int Shapes[][3] = {{39, 40, 1}, {40, 39, 1}, {41, 3, 1}, {9, 13, 1}, {3, 20, 1}, {1, 39, 40},
                         {39, 1, 40}, {22, 30, 3}, {16, 16, 16}};

std::string NameOf(const int (&n)[3]) {
    return std::to_string(n[0]) + "x" + std::to_string(n[1]) + "x" + std::to_string(n[2]);
}

// Runs the serial solver and the kernels, each way (the one-thread kernel for thin grids and the
// vector kernel, each at every lane width, the latter at every thread count, and the way the
// kernels choose by timing), through the same iterations, as the solve loop makes them, and
// compares what they leave.
void ExpectEveryWayAsTheSerialRun(bool steady, int iterations) {
    for (const auto& n : Shapes) {
        const auto start = [&](ThinProblem& problem) {
            problem.state.Solver.OptimizeRelaxation = steady;
            problem.Start();
            const NumericalGrid& grid = problem.state.Grid;
            ASSERT_EQ(NameOf({grid.Nx, grid.Ny, grid.Nz}), NameOf(n));
        };
        ThinProblem serial(n, steady, -1);
        start(serial);
        serial.Iterate(iterations);
        const auto compare = [&](int threads, int way) {
            ThinProblem parallel(n, steady, threads);
            start(parallel);
            if (way >= 0) ChooseWay(parallel.state, way);
            while (parallel.state.Run.IterationCount < iterations && !parallel.state.Run.StopCalculation)
                IterationStep(parallel.state, parallel.steps, parallel.services, parallel.diagnostics,
                              iterations - parallel.state.Run.IterationCount);
            ExpectSameRun(serial.state, parallel.state);
        };
        SCOPED_TRACE(NameOf(n));
        {
            SCOPED_TRACE("narrow way");
            AtEveryLaneWidth([&] { compare(1, SolverKernelData::NarrowWay); });
        }
        {
            SCOPED_TRACE("chosen by timing");
            compare(SolverThreadCount(), -1);
        }
        for (int threads : ThreadCounts()) {
            SCOPED_TRACE("vector kernel, threads " + std::to_string(threads));
            AtEveryLaneWidth([&] { compare(threads, std::min(threads, n[0])); });
        }
    }
}

}  // namespace

TEST(ThinGridKernels, SteadySweepsEqualTheSerialSweepsBitForBit) { ExpectEveryWayAsTheSerialRun(true, 120); }

TEST(ThinGridKernels, TransientStepsEqualTheSerialStepsBitForBit) { ExpectEveryWayAsTheSerialRun(false, 40); }

// The one-thread sweep of a grid one cell thick along z keeps the flows of the heat sources from
// sweep to sweep: a source whose power changes between two sweeps counts with its new power from
// the next sweep on, as in the serial run.
TEST(ThinGridKernels, AHeatSourceChangedBetweenSweepsCountsFromTheNextSweep) {
    const int shape[3] = {39, 40, 1};
    ThinProblem serial(shape, true, -1), narrow(shape, true, 1);
    for (ThinProblem* run : {&serial, &narrow}) {
        run->Start();
        if (run == &narrow) ChooseWay(run->state, SolverKernelData::NarrowWay);
        run->Iterate(15);
        // The weak source: the only one of most of its rows.
        THeatSourceRecord& source = run->state.Problem.HeatSources[2];
        source.Power *= 3;
        source.PowerDensity *= 3;
        run->Iterate(15);
    }
    ExpectSameRun(serial.state, narrow.state);
}

// The kernels time each way in turns and keep the fastest: the one-thread kernel for thin grids
// is one of the ways, no way uses more threads than allowed, and a way that is slow only at its
// first call after another way (its threads asleep, its data out of the caches) is judged by the
// calls after that one, as a run makes them.
TEST(ThinGridKernels, TheFastestWayIsChosen) {
    const struct {
        int count, fastest;
        bool slowFirstCall;
    } cases[] = {{1, SolverKernelData::NarrowWay, false}, {1, 1, false}, {6, SolverKernelData::NarrowWay, false},
                 {6, 4, false}, {6, 6, false}, {6, 6, true}, {1, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count) + ", fastest " + std::to_string(c.fastest) +
                     (c.slowFirstCall ? ", slow first call" : ""));
        SolverKernelData::SweepTuning tuning;
        std::vector<int> tried;
        const auto run = [&](int way) {
            const bool first = tried.empty() || tried.back() != way;
            tried.push_back(way);
            if (way != c.fastest) std::this_thread::sleep_for(std::chrono::milliseconds(3));
            else if (c.slowFirstCall && first) std::this_thread::sleep_for(std::chrono::milliseconds(9));
            return true;
        };
        for (int call = 0; call < 40; ++call) EXPECT_TRUE(RunChosenWay(tuning, c.count, run));
        const std::vector<int> ways = c.count == 1 ? std::vector<int>{0, 1} : std::vector<int>{0, 1, 2, 4, 6};
        EXPECT_EQ(tuning.counts, ways);
        EXPECT_EQ(tuning.chosen, c.fastest);
        // Each way in a block of calls in turn; the far slower ones drop out after that pass, and
        // then the chosen way runs alone.
        const std::size_t trial = static_cast<std::size_t>(TrialBlockCalls) * ways.size();
        for (std::size_t call = 0; call < tried.size(); ++call)
            EXPECT_EQ(tried[call], call < trial ? ways[call / TrialBlockCalls] : c.fastest) << call;
    }
}

// A temperature that is not a number or infinite stops the run on the one-thread way for thin
// grids as it stops the serial run, with the same extremes and largest change.
TEST(ThinGridKernels, NonFiniteTemperaturesStopTheNarrowWayAsTheSerialRun) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        bool steady;
        double value;
    } cases[] = {{"steady, NaN", true, nan}, {"steady, -inf", true, -inf}, {"transient, NaN", false, nan},
                 {"transient, inf", false, inf}};
    const int shape[3] = {39, 40, 1};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectStopAsTheSerialRun(
            [&](int threads) { return ThinProblem(shape, c.steady, threads); },
            [&](ThinProblem& problem) {
                if (problem.state.Run.KernelThreads > 0) ChooseWay(problem.state, SolverKernelData::NarrowWay);
                problem.state.Grid.CellTemp(20, 7, 1) = c.value;
            },
            [](const State& serial, const State& parallel) {
                const RunState& x = serial.Run;
                const RunState& y = parallel.Run;
                EXPECT_EQ(x.IterationCount, y.IterationCount);
                EXPECT_EQ(x.MinCellTemp, y.MinCellTemp);
                EXPECT_EQ(x.MaxCellTemp, y.MaxCellTemp);
                EXPECT_EQ(std::isnan(x.MaxRelTempChange), std::isnan(y.MaxRelTempChange));
                if (!std::isnan(x.MaxRelTempChange)) {
                    EXPECT_EQ(x.MaxRelTempChange, y.MaxRelTempChange);
                }
            });
    }
}
