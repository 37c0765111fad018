// Speed of the solver's hot loops against the machine's memory bandwidth. For box problems of
// 64³, 128³ and (in the 370 build) 256³ cells, and grids thin along one axis or small: the cell
// updates per second of the serial solver and of the parallel kernels, steady sweep (in rows of
// sweeps, as a run makes them) and transient step, the vector kernel at one thread and at all
// threads (FENTO_THREADS or the machine's count), the way each kernel chooses by itself at one
// thread and at all, the bytes each kernel moves per cell, and the ratio of the speed reached to
// the bandwidth limit (STREAM-triad bandwidth ÷ bytes per cell). The last line is that ratio for
// the largest cube at all threads.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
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

struct Shape {
    int nx, ny, nz;
    bool cube() const { return nx == ny && ny == nz; }
};

std::string NameOf(const Shape& shape) {
    return std::to_string(shape.nx) + "x" + std::to_string(shape.ny) + "x" + std::to_string(shape.nz);
}

// A box of nx × ny × nz cells of one material, held at 0 °C at x = 0 and 100 °C at x = end,
// adiabatic elsewhere, with a heat source throughout.
State BoxProblem(Shape shape, bool steady) {
    State state;
    InputMesh& mesh = state.Mesh;
    mesh.SegmentCountX = mesh.SegmentCountY = mesh.SegmentCountZ = 1;
    mesh.SegmentCellsX[1] = shape.nx, mesh.SegmentCellsY[1] = shape.ny, mesh.SegmentCellsZ[1] = shape.nz;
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
    double oneChosen;         // at one thread, the way chosen by the kernel (vector lanes or not)
    double chosen;            // at the way and thread count chosen by the kernel
    int chosenWay;            // 0: the one-thread kernel for thin and small grids, else threads
};

Figures Measure(State& state, ThreadPool& pool, int threads, bool steady) {
    RunObserver observer;
    const SolverKernelData& data = KernelDataOf(state);
    const double cells = static_cast<double>(state.Grid.Nx) * state.Grid.Ny * state.Grid.Nz;
    // As many as the triad takes, so that both figures of a ratio have had the same chances
    // of a quiet moment; the serial runs of the largest grid, the slowest, take fewer.
    // Small grids take more, so that each figure spans some tens of milliseconds.
    const int repeats = static_cast<int>(std::clamp(2e7 / cells, 10.0, 1000.0));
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
    // The program's own choice at `count` threads: the trial calls first, then the chosen way.
    const auto chosen = [&](int count) {
        const auto adaptive = [&, count] {
            if (steady) return sweeps({pool, count, true});
            ParallelTransientStep(state, data, {pool, count, true}, observer);
            return 1;
        };
        const SolverKernelData::SweepTuning& tuning = steady ? data.Tuning : data.StepTuning;
        for (int trial = 0; trial < 1000 && (trial < 2 || tuning.probe >= 0); ++trial) adaptive();
        return cells / BestSecondsEach(repeats, adaptive);
    };
    Figures f{};
    f.serial = cells / BestSeconds(serialRepeats, serial);
    f.one = cells / settled(parallel(1));
    f.all = threads > 1 ? cells / settled(parallel(threads)) : f.one;
    f.oneChosen = chosen(1);
    f.chosen = chosen(threads);
    f.chosenWay = (steady ? data.Tuning : data.StepTuning).chosen;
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

int main(int argc, char** argv) {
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

    // Cubes, then grids thin along one axis and small grids (the largest thin plane the grid
    // limit allows: 1000 × 1000 × 1 exceeds it).
    std::vector<Shape> shapes = {{64, 64, 64}, {128, 128, 128}};
    if (MaxCells >= 256) shapes.push_back({256, 256, 256});
    shapes.insert(shapes.end(), {{128, 128, 1}, {128, 1, 128}, {1, 128, 128}, {22, 30, 3}, {16, 16, 16}});
    if (MaxCells >= 370) shapes.push_back({370, 370, 1});
    // Grids named on the command line ("128x128x1 16x16x16"), if any, are timed alone.
    if (argc > 1) {
        std::vector<Shape> named;
        for (const Shape& shape : shapes)
            for (int a = 1; a < argc; ++a)
                if (NameOf(shape) == argv[a]) named.push_back(shape);
        shapes = named;
    }
    std::printf("Mcell/s; vector: the vector kernel at 1 and %d threads; chosen: the kernel's own choice at 1\n"
                "thread and at %d (narrow: the one-thread kernel for thin and small grids)\n",
                threads, threads);
    std::printf("%-12s %-9s %7s %8s %8s %15s %17s %6s\n", "grid", "kernel", "serial", "vec 1", "vec all",
                "chosen 1", "chosen all", "ratio");
    double lastSteady = 0, lastTransient = 0;
    int largestCube = 0;
    for (const Shape& shape : shapes) {
        for (bool steady : {true, false}) {
            State state = BoxProblem(shape, steady);
            const std::string name = NameOf(shape);
            if (state.Run.PreparationFailed) {
                std::printf("%s: the preparation failed\n", name.c_str());
                return 1;
            }
            const Figures f = Measure(state, pool, threads, steady);
            const double limit = bandwidth / kernelBytes;
            const double ratio = f.all / limit;
            char way[24];
            if (f.chosenWay == SolverKernelData::NarrowWay) std::snprintf(way, sizeof way, "narrow");
            else std::snprintf(way, sizeof way, "%d thr", f.chosenWay);
            std::printf("%-12s %-9s %7.0f %8.0f %8.0f %8.0f (x%4.1f) %8.0f %-8s %6.2f\n", name.c_str(),
                        steady ? "steady" : "transient", f.serial / 1e6, f.one / 1e6, f.all / 1e6, f.oneChosen / 1e6,
                        f.oneChosen / f.serial, f.chosen / 1e6, way, ratio);
            if (shape.cube() && shape.nx >= 64) {
                (steady ? lastSteady : lastTransient) = ratio;
                largestCube = shape.nx;
                if (!steady) std::printf("%-12s arrays %.1f B/cell\n", name.c_str(), ArrayBytesPerCell(state));
            }
        }
    }
    if (largestCube > 0)
        std::printf("largest grid %d^3, %d threads, speed / bandwidth limit: steady %.2f, transient %.2f\n",
                    largestCube, threads, lastSteady, lastTransient);
    return 0;
}
