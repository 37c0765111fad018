// Speed of the solver's hot loops against the machine's memory bandwidth. For box problems of
// 64³, 128³ and (in the 370 build) 256³ cells: the cell updates per second of the serial solver
// and of the parallel kernels, steady sweep (in rows of sweeps, as a run makes them) and
// transient step, at one thread and at all threads (FENTO_THREADS or the machine's count), the
// bytes each kernel moves per cell, and the ratio of the speed reached to the bandwidth limit
// (STREAM-triad bandwidth ÷ bytes per cell). The last line is that ratio for the largest grid at
// all threads.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/solver/CellFlows.h"
#include "core/model/Preparation.h"
#include "core/solver/SolverKernels.h"
#include "core/solver/SolverThreads.h"
#include "core/State.h"
#include "core/solver/SteadySweep.h"
#include "core/solver/TransientStep.h"

namespace {

using namespace fento;
using Clock = std::chrono::steady_clock;

// Best time in seconds of `repeats` calls of work.
double BestSeconds(int repeats, const std::function<void()>& work) {
    double best = 1e30;
    for (int r = 0; r < repeats; ++r) {
        const Clock::time_point start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

// Best time in seconds per iteration of `repeats` calls of work, each making the iterations it
// returns.
double BestSecondsEach(int repeats, const std::function<int()>& work) {
    double best = 1e30;
    for (int r = 0; r < repeats; ++r) {
        const Clock::time_point start = Clock::now();
        const int made = work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count() / std::max(made, 1));
    }
    return best;
}

// A steady run makes its sweeps in rows, each up to the next adjustment of the relaxation (every
// 5 iterations by default), the next sweep begun while the last bands finish the one before; the
// kernels' steady sweeps are timed in such rows.
constexpr int SweepsInARow = 5;

// STREAM triad a = b + s·c over arrays far larger than the caches, on all threads; bytes/s
// counted as three 8-byte accesses per element.
double TriadBandwidth(ThreadPool& pool, int threads) {
    const std::size_t n = std::size_t{1} << 26;  // 512 MB per array
    std::vector<double> a(n), b(n, 1.0), c(n, 2.0);
    const double scalar = 3.0;
    const auto triad = [&] {
        pool.Run(threads, [&](int t) {
            const std::size_t first = n * t / threads, last = n * (t + 1) / threads;
            for (std::size_t i = first; i < last; ++i) a[i] = b[i] + scalar * c[i];
        });
    };
    triad();  // first touch
    return 3.0 * sizeof(double) * n / BestSeconds(10, triad);
}

// A cube of n³ cells of one material, held at 0 °C at x = 0 and 100 °C at x = end, adiabatic
// elsewhere, with a heat source throughout.
State BoxProblem(int n, bool steady) {
    State state;
    InputMesh& mesh = state.Mesh;
    mesh.SegmentCountX = mesh.SegmentCountY = mesh.SegmentCountZ = 1;
    mesh.SegmentCellsX[1] = mesh.SegmentCellsY[1] = mesh.SegmentCellsZ[1] = n;
    mesh.SegmentLengthX[1] = mesh.SegmentLengthY[1] = mesh.SegmentLengthZ[1] = 1.0f;
    mesh.SegmentExpansionX[1] = mesh.SegmentExpansionY[1] = mesh.SegmentExpansionZ[1] = 1.0f;
    ProblemTables& p = state.Problem;
    TBoxRecord& box = p.Boxes[++p.BoxCount];
    box.I2 = box.J2 = box.K2 = 1;
    box.Conductivity = 1.5f, box.Capacity = 1.5e6f, box.StartTemp = 20, box.ColorIndex = 1;
    p.BCTypeCount = 3;
    p.BCTypes[2] = TBCTypeRecord{BCKindTemperature, 0.0f, 0.04f, 0, 0};
    p.BCTypes[3] = TBCTypeRecord{BCKindTemperature, 100.0f, 0.13f, 0, 0};
    for (int side : {0, 1}) {
        TBCSurfaceRecord& s = p.BCSurfaces[++p.BCSurfaceCount];
        s.I1 = s.I2 = side, s.J2 = 1, s.K2 = 1, s.BCType = 2 + side;
    }
    THeatSourceRecord& source = p.HeatSources[++p.HeatSourceCount];
    source.I2 = source.J2 = source.K2 = 1;
    source.Power = 10;
    state.Grid.MinUsedI = state.Grid.MinUsedJ = state.Grid.MinUsedK = 0;
    state.Grid.MaxUsedI = state.Grid.MaxUsedJ = state.Grid.MaxUsedK = 1;
    state.Solver.AnalysisIsSteady = steady;
    state.Flags.TurboMode = 1;
    platform::Diagnostics silent;
    PrepareMeshAndConductances(state, silent, nullptr);
    state.Run.TimeStep = state.Run.StableTimeStep;
    return state;
}

struct Figures {
    double serial, one, all;  // cell updates per second
    double chosen;            // steady sweep at the thread count it chooses itself
    int chosenCount;
};

Figures Measure(State& state, ThreadPool& pool, int threads, bool steady) {
    RunObserver observer;
    const SolverKernelData& data = KernelDataOf(state);
    const double cells = static_cast<double>(state.Grid.Nx) * state.Grid.Ny * state.Grid.Nz;
    // As many as the triad takes, so that both figures of a ratio have had the same chances
    // of a quiet moment; the serial runs of the largest grid, the slowest, take fewer.
    const int repeats = 10;
    const int serialRepeats = cells > 1e7 ? 4 : repeats;
    const auto serial = [&] {
        ClearCellFlows(state, observer);
        AddFaceListFlows(state);
        if (steady) {
            SorSweep(state, observer);
        } else {
            TransientFaceFlows(state, observer);
            ExplicitUpdate(state, observer);
        }
    };
    bool finite = true;
    const auto sweeps = [&](KernelThreads threads) {
        return ParallelSorSweeps(state, data, threads, observer, SweepsInARow, [] {}, finite);
    };
    const auto parallel = [&](int count) {
        return [&, count] {
            if (steady) return sweeps({pool, count, false});
            ParallelTransientStep(state, data, {pool, count, false}, observer);
            return 1;
        };
    };
    // The kernels share the work among their threads by each thread's measured pace, which
    // settles within a few calls; a run makes thousands, so a few go untimed first.
    const int settling = 5;
    const auto settled = [&](const std::function<int()>& work) {
        for (int r = 0; r < settling; ++r) work();
        return BestSecondsEach(repeats, work);
    };
    Figures f{};
    f.serial = cells / BestSeconds(serialRepeats, serial);
    f.one = cells / settled(parallel(1));
    f.all = cells / settled(parallel(threads));
    if (steady) {
        const auto adaptive = [&] { return sweeps({pool, threads, true}); };
        for (int trial = 0; trial < 24; ++trial) adaptive();  // the trial sweeps
        f.chosen = cells / BestSecondsEach(repeats, adaptive);
        f.chosenCount = data.Tuning.chosen;
    }
    return f;
}

// Bytes the arrays of a run hold per cell: the grid's per-cell arrays and the kernels' lists.
double ArrayBytesPerCell(const State& state) {
    const NumericalGrid& g = state.Grid;
    const double count = static_cast<double>(g.CellKind.Count());
    const double perCell = sizeof(std::uint8_t) * 2 + sizeof(double) + sizeof(float) * 5 + sizeof(std::uint16_t);
    return perCell + static_cast<double>(g.KernelData ? g.KernelData->Bytes() : 0) / count;
}

}  // namespace

int main() {
    // Memory traffic per cell (bytes), counted from what each loop reads and writes from memory:
    // temperature 8 read + 8 written, cell kind 1, three conductances 12, capacity 4, flow 4.
    // The serial solver makes further passes: the clearing pass writes the flows (4) and its
    // sweep reads them back (4); its transient step reads kinds, temperatures, conductances and
    // flows in the face pass and again in the update pass.
    constexpr double kernelBytes = 8 + 8 + 1 + 12 + 4 + 4;
    constexpr double serialSteadyBytes = 4 + (kernelBytes + 4);
    constexpr double serialTransientBytes = 4 + (1 + 8 + 12 + 4 + 4) + (1 + 8 + 8 + 4 + 4 + 4);

    ThreadPool& pool = ThreadPool::Shared();
    const int threads = SolverThreadCount();
    const double bandwidth = TriadBandwidth(pool, threads);
    std::printf("threads %d, STREAM triad %.1f GB/s\n", threads, bandwidth / 1e9);
    std::printf("bytes per cell: kernels %.0f, serial steady %.0f, serial transient %.0f\n", kernelBytes,
                serialSteadyBytes, serialTransientBytes);

    std::vector<int> sizes = {64, 128};
    if (MaxCells >= 256) sizes.push_back(256);
    double lastSteady = 0, lastTransient = 0;
    for (int n : sizes) {
        for (bool steady : {true, false}) {
            State state = BoxProblem(n, steady);
            if (state.Run.PreparationFailed) {
                std::printf("%d^3: the preparation failed\n", n);
                return 1;
            }
            const Figures f = Measure(state, pool, threads, steady);
            const double limit = bandwidth / kernelBytes;
            const double ratio = f.all / limit;
            std::printf("%d^3 %-9s Mcell/s: serial %.0f, kernel 1 thread %.0f, %d threads %.0f (x%.1f serial);"
                        " limit %.0f, ratio %.2f; arrays %.1f B/cell\n",
                        n, steady ? "steady" : "transient", f.serial / 1e6, f.one / 1e6, threads, f.all / 1e6,
                        f.all / f.serial, limit / 1e6, ratio, ArrayBytesPerCell(state));
            if (steady && threads > 1)
                std::printf("%d^3 steady    chosen %d threads: %.0f Mcell/s (x%.1f serial), ratio %.2f\n", n,
                            f.chosenCount, f.chosen / 1e6, f.chosen / f.serial, f.chosen / limit);
            (steady ? lastSteady : lastTransient) = ratio;
        }
    }
    std::printf("largest grid %d^3, %d threads, speed / bandwidth limit: steady %.2f, transient %.2f\n",
                sizes.back(), threads, lastSteady, lastTransient);
    return 0;
}
