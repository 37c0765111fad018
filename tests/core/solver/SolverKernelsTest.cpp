#include <gtest/gtest.h>

#include <fstream>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>

#include "KernelRun.h"
#include "../ModelBuilder.h"

using namespace fento;
using namespace fento::test;

namespace {

// An L-shaped body of two materials on an uneven mesh: a re-entrant edge with internal-corner
// faces held at a temperature, a resistance plane, a heat source, a temperature face behind a
// surface resistance, a heat-flow face, a face that follows a sine (in a transient run), adiabatic faces elsewhere.
// The long mesh has 22 rows along y of 33 cells along z (or 128 with veryLong), enough for the
// kernels' vector lanes, skewed groups of rows and rows swept in parts, with the heat source
// starting inside a row (or, with veryLong, filling its rows).
struct LShapedProblem : KernelRun {
    LShapedProblem(bool steady, int kernelThreads, bool longRows = false, bool veryLong = false) {
        SetAxis(state, 1, {{3, 0.3f, 1.2f}, {4, 0.2f}});
        if (longRows) {
            SetAxis(state, 2, {{19, 0.5f, 0.97f}, {3, 0.1f}});
            if (veryLong) SetAxis(state, 3, {{90, 0.4f, 1.003f}, {38, 0.1f}});
            else SetAxis(state, 3, {{19, 0.4f, 1.03f}, {14, 0.1f}});
        } else {
            SetAxis(state, 2, {{5, 0.5f, 0.8f}, {3, 0.1f}});
            SetAxis(state, 3, {{4, 0.4f, 1.1f}, {2, 0.1f}});
        }
        AddBox(state, 0, 0, 0, 2, 1, 2, 1.5f, 1.2e6f, 10.0f);
        AddBox(state, 0, 1, 0, 1, 2, 2, 40.0f, 3.5e6f, 20.0f);
        SetType(state, 1, BCKindHeatFlow, 0);
        SetType(state, 2, BCKindTemperature, -5.0f, 0.13f);
        SetType(state, 3, BCKindHeatFlow, 20.0f);
        // A steady run takes no time function: there the face is held at 3 °C.
        SetType(state, 4, steady ? BCKindTemperature : BCKindTimeFunction, 3.0f, 0.04f);
        SetType(state, 5, BCKindTemperature, 40.0f);
        AddSurface(state, 0, 0, 0, 0, 2, 2, 2);  // x = 0
        AddSurface(state, 0, 0, 2, 2, 2, 2, 3);  // top
        AddSurface(state, 0, 0, 0, 2, 0, 2, 4);  // y = 0
        AddSurface(state, 1, 1, 0, 1, 2, 2, 5);  // the inner face of the upper leg
        AddOneSurfaceSets(state, 1, 4);
        // With veryLong, whole rows of cells with a heat source.
        AddHeatSource(state, 0, 0, veryLong ? 0 : 1, 1, 1, 2, 50);
        AddResistancePlane(state, 1, 0, 0, 1, 1, 2, 0.7f);
        SetSineTimeFunction(state);
        RunAs(steady, kernelThreads);
    }

    void Start() {
        Prepare();
        UseVectorKernels(state);
        state.Run.SorNewDiff = 1;
        state.Run.HeatBalanceError = 1;
        state.Run.SetFlowInterval = 5;
    }
};

// Notes a first call in which thread 0 went far slower than the others, so that the kernels cut
// their slabs unevenly from the first sweep or step on (the times of the calls move them on).
void SkewPaces(const State& state, int threads) {
    const SolverKernelData& data = *state.Grid.KernelData;
    const auto slow = [](int count) {
        std::vector<double> seconds(static_cast<std::size_t>(count), 1.0);
        seconds[0] = 50;
        return seconds;
    };
    // The sweep runs as many threads as it has bands of rows, fewer than threads on a small
    // grid: every count is skewed. It shares the bands by its own measure of work; the paces are
    // relative, so any measure notes the same skew.
    for (int count = 2; count <= std::min(threads, data.Ny); ++count)
        data.SweepPaces.Note({}, data.SweepPaces.Slabs({}, data.Ny, count), slow(count));
    const int count = std::min(threads, data.Nx);
    if (count >= 2) data.StepPaces.Note(data.StepWork, data.StepPaces.Slabs(data.StepWork, data.Nx, count), slow(count));
}

// Makes the steady sweep run at `threads` from the first sweep on, as if it had timed the counts
// and chosen that one (a small grid may sweep fastest with one thread, which never makes sweeps
// in a row).
void ChooseSweepThreads(const State& state, int threads) {
    const SolverKernelData& data = *state.Grid.KernelData;
    SolverKernelData::SweepTuning& tuning = data.Tuning;
    tuning = {};
    tuning.forCount = std::min(threads, data.Nx);
    tuning.counts = tuning.candidates = {tuning.forCount};
    tuning.probe = -1;
    tuning.chosen = tuning.forCount;
}

// Iterates as the solve loop does, with as many iterations in one step as it allows; returns the
// steps made.
int IterateInRows(LShapedProblem& problem, int iterations) {
    int calls = 0;
    while (problem.state.Run.IterationCount < iterations && !problem.state.Run.StopCalculation) {
        IterationStep(problem.state, problem.steps, problem.services, problem.diagnostics,
                      iterations - problem.state.Run.IterationCount);
        ++calls;
    }
    return calls;
}

}  // namespace

TEST(SolverKernels, TheProblemHasEveryCellKind) {
    LShapedProblem problem(false, -1);
    problem.Start();
    const CellArray<std::uint8_t>& kinds = problem.state.Grid.CellKind;
    const std::set<std::uint8_t> found(kinds.Data(), kinds.Data() + kinds.Count());
    EXPECT_EQ(found, (std::set<std::uint8_t>{CellVoid, CellInterior, CellSurface, CellTempBoundary,
                                             CellFluxBoundary, CellFunctionBoundary, CellInternalCorner}));
    EXPECT_TRUE(problem.state.Run.TimeFunctionUsed);
    EXPECT_TRUE(problem.state.Grid.KernelData && problem.state.Grid.KernelData->Regular);
}

TEST(SolverKernels, TransientStepsEqualTheSerialStepsBitForBit) {
    for (const bool longRows : {false, true}) {
        LShapedProblem serial(false, -1, longRows);
        serial.Start();
        serial.Iterate(60);
        for (int threads : ThreadCounts()) {
            SCOPED_TRACE("threads " + std::to_string(threads) + (longRows ? ", long rows" : ""));
            AtEveryLaneWidth([&] {
                LShapedProblem parallel(false, threads, longRows);
                parallel.Start();
                SkewPaces(parallel.state, threads);
                parallel.Iterate(60);
                ExpectSameRun(serial.state, parallel.state);
            });
        }
    }
}

TEST(SolverKernels, SteadySweepsEqualTheSerialSweepsBitForBit) {
    for (const bool optimize : {false, true}) {
        const bool longRows = optimize;
        LShapedProblem serial(true, -1, longRows);
        serial.state.Solver.OptimizeRelaxation = optimize;
        serial.state.Solver.StopOnInternalFlowSum = !optimize;
        serial.Start();
        serial.Iterate(150);
        for (int threads : ThreadCounts()) {
            SCOPED_TRACE("threads " + std::to_string(threads) + (optimize ? ", optimized, long rows" : ""));
            AtEveryLaneWidth([&] {
                LShapedProblem parallel(true, threads, longRows);
                parallel.state.Solver.OptimizeRelaxation = optimize;
                parallel.state.Solver.StopOnInternalFlowSum = !optimize;
                parallel.Start();
                SkewPaces(parallel.state, threads);
                parallel.Iterate(150);
                ExpectSameRun(serial.state, parallel.state);
            });
        }
    }
}

TEST(SolverKernels, SteadySweepsOfLongRowsInPartsEqualTheSerialSweeps) {
    LShapedProblem serial(true, -1, true, true);
    serial.Start();
    serial.Iterate(40);
    for (int threads : ThreadCounts()) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        AtEveryLaneWidth([&] {
            LShapedProblem parallel(true, threads, true, true);
            parallel.Start();
            parallel.Iterate(40);
            ExpectSameRun(serial.state, parallel.state);
        });
    }
}

// Sweeps made back to back, the next sweep begun before the last one ends, leave what the same
// iterations leave one by one: the rows end at set-flow evaluations (every 5 iterations, or
// every 200), relaxation steps and the stop tests.
TEST(SolverKernels, SteadySweepsInARowEqualTheSerialIterations) {
    const struct {
        const char* name;
        bool optimize, longRows;
        int flowInterval, iterations;
        bool stopOnTemps;
    } cases[] = {{"set flows every 5", false, false, 5, 150, false},
                 {"optimized relaxation, long rows", true, true, 5, 150, false},
                 {"set flows every 200, until the stop", false, true, 200, 20000, true}};
    for (const auto& c : cases) {
        const auto start = [&](LShapedProblem& problem) {
            problem.state.Solver.OptimizeRelaxation = c.optimize;
            problem.state.Solver.StopOnInternalFlowSum = !c.optimize && !c.stopOnTemps;
            problem.state.Solver.StopOnTemps = c.stopOnTemps;
            problem.state.Solver.TempCriterion = 1e-5f;
            problem.Start();
            problem.state.Run.SetFlowInterval = c.flowInterval;
        };
        LShapedProblem serial(true, -1, c.longRows);
        start(serial);
        serial.Iterate(c.iterations);
        for (int threads : ThreadCounts()) {
            SCOPED_TRACE(std::string(c.name) + ", threads " + std::to_string(threads));
            LShapedProblem parallel(true, threads, c.longRows);
            start(parallel);
            SkewPaces(parallel.state, threads);
            ChooseSweepThreads(parallel.state, threads);
            const int calls = IterateInRows(parallel, c.iterations);
            ExpectSameRun(serial.state, parallel.state);
            EXPECT_EQ(serial.state.Run.StopCriterionHits, parallel.state.Run.StopCriterionHits);
            if (threads > 1) {
                EXPECT_LT(calls, parallel.state.Run.IterationCount / 3);
            }
        }
    }
}

// A temperature that is no longer finite in a sweep of a row stops the run at that iteration,
// with that sweep's extremes, as one iteration at a time does: a NaN met in the first sweep of a
// row, or temperatures that grow without bound under a relaxation far beyond 2 until they
// overflow within a row.
TEST(SolverKernels, NonFiniteTemperatureInARowOfSweepsStopsAtItsIteration) {
    for (const bool unstable : {false, true}) {
        const auto start = [&](LShapedProblem& problem) {
            problem.state.Solver.OptimizeRelaxation = !unstable;
            problem.Start();
            problem.state.Run.SetFlowInterval = 200;
            problem.Iterate(3);
            if (unstable) problem.state.Solver.RelaxationCoeff = 2.5f;
            else problem.state.Grid.CellTemp(2, 9, 10) = std::numeric_limits<double>::quiet_NaN();
        };
        LShapedProblem serial(true, -1, true);
        start(serial);
        EXPECT_THROW(serial.Iterate(1000), SolverError);
        ASSERT_TRUE(!unstable || serial.state.Run.IterationCount > 5) << "the sweeps grow for some time";
        for (int threads : ThreadCounts()) {
            SCOPED_TRACE(std::string(unstable ? "unstable" : "NaN") + ", threads " + std::to_string(threads));
            LShapedProblem parallel(true, threads, true);
            start(parallel);
            ChooseSweepThreads(parallel.state, threads);
            EXPECT_THROW(IterateInRows(parallel, 1000), SolverError);
            const RunState& a = serial.state.Run;
            const RunState& b = parallel.state.Run;
            EXPECT_TRUE(b.StopCalculation);
            EXPECT_EQ(a.IterationCount, b.IterationCount);
            EXPECT_EQ(a.MinCellTemp, b.MinCellTemp);
            EXPECT_EQ(a.MaxCellTemp, b.MaxCellTemp);
        }
    }
}

TEST(SolverKernels, SteadyRunStopsAfterTheSameIterations) {
    const auto run = [](int threads) {
        LShapedProblem problem(true, threads);
        problem.state.Solver.StopOnTemps = 1;
        problem.state.Solver.TempCriterion = 1e-5f;
        problem.Start();
        problem.Iterate(20000);
        EXPECT_TRUE(problem.state.Run.StopCalculation);
        return problem.state.Run.IterationCount;
    };
    const int serial = run(-1);
    for (int threads : ThreadCounts()) EXPECT_EQ(run(threads), serial) << threads << " threads";
}

// A temperature that is not a number or infinite stops the steady run as it stops the serial
// one, with the same extremes and largest change, whether the sweep meets it in a vector block,
// in a block at the start of a row or in the full path of a surface cell.
TEST(SolverKernels, NonFiniteTemperaturesStopTheSweepAsTheSerialSweep) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        double value;
        int j, k;  // k = 0: the middle of the row, −1: the row's last cell
        std::uint8_t kind;
    } cases[] = {{"NaN inside", nan, 9, 0, CellInterior},
                 {"inf near the start of a group's first row", inf, 2, 3, CellInterior},
                 {"-inf on the surface", -inf, 9, -1, CellSurface}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectStopAsTheSerialRun(
            [](int threads) { return LShapedProblem(true, threads, true); },
            [&](LShapedProblem& problem) {
                const NumericalGrid& grid = problem.state.Grid;
                const int i = 2, j = c.j, k = c.k == 0 ? grid.Nz / 2 : c.k < 0 ? grid.Nz : c.k;
                ASSERT_EQ(grid.CellKind(i, j, k), c.kind);
                problem.state.Grid.CellTemp(i, j, k) = c.value;
            },
            [](const State& serial, const State& parallel) {
                const RunState& a = serial.Run;
                const RunState& b = parallel.Run;
                EXPECT_EQ(a.StopCalculation, b.StopCalculation);
                EXPECT_EQ(a.IterationCount, b.IterationCount);
                EXPECT_EQ(a.MinCellTemp, b.MinCellTemp);
                EXPECT_EQ(a.MaxCellTemp, b.MaxCellTemp);
                EXPECT_EQ(std::isnan(a.MaxRelTempChange), std::isnan(b.MaxRelTempChange));
                if (!std::isnan(a.MaxRelTempChange)) {
                    EXPECT_EQ(a.MaxRelTempChange, b.MaxRelTempChange);
                }
            });
    }
}

TEST(SolverThreads, CountFollowsTheEnvironment) {
    const int machine = SolverThreadCount();
    const struct {
        const char* value;
        int expected;
    } cases[] = {{"3", 3}, {" 5 ", 5}, {"0", machine}, {"-2", machine}, {"many", machine}, {"", machine}};
    const char* before = std::getenv("FENTO_THREADS");
    const std::string saved = before ? before : "";
    for (const auto& c : cases) {
        setenv("FENTO_THREADS", c.value, 1);
        EXPECT_EQ(SolverThreadCount(), c.expected) << '"' << c.value << '"';
    }
    if (before) setenv("FENTO_THREADS", saved.c_str(), 1);
    else unsetenv("FENTO_THREADS");
}

// The machine's count is read from a system file; the solver asks for the count at every
// iteration, so the file is read once, not once per iteration. Counted by the read calls the
// process makes (the system's own tally of this process).
TEST(SolverThreads, TheMachineCountIsReadOnce) {
    const auto readCalls = []() -> long long {
        std::ifstream io("/proc/self/io");
        std::string key;
        long long value = -1;
        while (io >> key >> value)
            if (key == "syscr:") return value;
        return -1;
    };
    if (readCalls() < 0) GTEST_SKIP() << "this system keeps no tally of read calls";
    const char* before = std::getenv("FENTO_THREADS");
    const std::string saved = before ? before : "";
    unsetenv("FENTO_THREADS");
    const int machine = SolverThreadCount();
    const long long start = readCalls();
    for (int n = 0; n < 1000; ++n) EXPECT_EQ(SolverThreadCount(), machine);
    const long long reads = readCalls() - start;
    if (before) setenv("FENTO_THREADS", saved.c_str(), 1);
    EXPECT_LT(reads, 20) << "read calls for 1000 thread counts";
}

TEST(ThreadPaces, SlabsFollowTheSpeedOfEachThread) {
    // Twelve planes of equal work.
    std::vector<double> work(13);
    for (int i = 0; i <= 12; ++i) work[static_cast<std::size_t>(i)] = i;
    ThreadPaces paces;
    const std::vector<int> equal{1, 5, 9, 13};
    EXPECT_EQ(paces.Slabs(work, 12, 3), equal);
    // Untimed threads, or one thread only, leave the cut as it is.
    paces.Note(work, equal, {1.0, 0.0, 1.0});
    paces.Note(work, {1, 13}, {5.0});
    EXPECT_EQ(paces.Slabs(work, 12, 3), equal);
    // Thread 2 took twice as long for its four planes: speeds 4, 4 and 2 planes a second.
    paces.Note(work, equal, {1.0, 1.0, 2.0});
    const std::vector<int> proportional{1, 6, 11, 13};
    EXPECT_EQ(paces.Slabs(work, 12, 3), proportional);
    EXPECT_EQ(paces.Slabs(work, 12, 2), (std::vector<int>{1, 7, 13})) << "other counts are timed apart";
    // The same speeds measured on the new slabs keep them.
    paces.Note(work, proportional, {1.25, 1.25, 1.0});
    EXPECT_EQ(paces.Slabs(work, 12, 3), proportional);
    // A very slow thread keeps one plane, and the others share the rest.
    paces.Note(work, proportional, {1.0, 1.0, 1e6});
    paces.Note(work, proportional, {1.0, 1.0, 1e6});
    const std::vector<int> slabs = paces.Slabs(work, 12, 3);
    EXPECT_EQ(slabs.front(), 1);
    EXPECT_EQ(slabs.back(), 13);
    EXPECT_EQ(slabs[2], 12);
}

TEST(ThreadPaces, WeightedPlanesAreSharedByWork) {
    // Plane 1 weighs as much as the eight after it together.
    std::vector<double> work{0, 8};
    for (int i = 2; i <= 9; ++i) work.push_back(work.back() + 1);
    ThreadPaces paces;
    EXPECT_EQ(paces.Slabs(work, 9, 2), (std::vector<int>{1, 2, 10}));
    // Thread 0 went three times as fast per unit of work: it takes 3/4 of the work.
    paces.Note(work, {1, 2, 10}, {1.0, 3.0});
    EXPECT_EQ(paces.Slabs(work, 9, 2), (std::vector<int>{1, 6, 10}));
}
