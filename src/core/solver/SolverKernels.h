#pragma once
// The solver's hot loops on all cores: the steady-state sweep as a pipeline of bands of rows
// through the i-planes, the transient step in gather form over slabs of i-planes. Both make
// the same float and double operations in the same order as the serial SorSweep and
// TransientFaceFlows/ExplicitUpdate, so temperatures, flows and every run value are identical
// bit for bit, for any thread count.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/solver/IterationServices.h"

namespace fento {

struct State;
class ThreadPool;
namespace kernels {
struct FlatWaveCells;
}

// The pace of each pool thread at one kernel, so that each thread's next slab of planes (or band
// of rows) is cut in proportion to it. The threads of a machine do not all go at one pace (other work on some
// cores, caches shared by some of them, cores of two kinds), and a kernel ends with its slowest
// thread, so equal slabs leave the faster threads waiting. It changes no result.
class ThreadPaces {
public:
    // The first plane of each of count slabs of planes 1..nx, and nx + 1 after the last, by the
    // work of planes 1..i in work[i]: in equal shares until the threads of a call at count have
    // been timed, then in shares in proportion to their speeds.
    std::vector<int> Slabs(const std::vector<double>& work, int nx, int count) const;
    // Notes the seconds that thread t of a call worked on the planes slabs[t]..slabs[t+1]−1
    // (time spent waiting for other threads left out).
    void Note(const std::vector<double>& work, const std::vector<int>& slabs, const std::vector<double>& seconds);

private:
    // By thread count: the work per second of each thread, smoothed over the calls.
    std::map<int, std::vector<double>> speeds_;
};

// What the kernels read besides the grid's per-cell arrays, built once per preparation. Rows are
// (i, j) pairs, numbered i·(Ny+2)+j; per row the face-list terms (in the order the face lists
// add them) and the heat sources whose cell ranges cover the row.
struct SolverKernelData {
    struct FaceTerm {
        int K;
        int Kind;           // 0 heat flow, 1 temperature, 3 time function
        float Value;        // q W/m² or T °C
        float Conductance;  // W/K
        float Area;         // m²
    };
    int Nx = 0, Ny = 0, Nz = 0;
    // False when a face-list entry's surface cell is not a material cell of the grid; the
    // serial solver is used then.
    bool Regular = true;
    std::vector<std::uint32_t> FaceRowStart;  // (Nx+2)(Ny+2)+1 offsets into FaceTerms
    std::vector<FaceTerm> FaceTerms;
    std::vector<std::uint32_t> SourceRowStart;  // offsets into SourceIndex
    std::vector<int> SourceIndex;                // heat-source numbers, in table order
    // Work of the steady sweep up to and including row j (over all planes), by j = 0..Ny, and
    // of the transient step up to and including plane i, by i = 0..Nx (a surface cell or one
    // with a face-list term weighs as several interior cells): threads share the rows and the
    // planes by them.
    std::vector<double> SweepRowWork, StepWork;

    // A kernel's choice of how to run, made by timing (see RunChosenWay); it changes no result. A
    // way is a thread count of the kernel, or NarrowWay: the one-thread kernel made for grids of
    // short rows and small grids.
    struct SweepTuning {
        int forCount = 0;             // the thread count it was made for
        std::vector<int> counts;      // the ways: NarrowWay, 1, 2, 4, ... and the full count
        std::vector<int> candidates;  // the ways still tried in the present round
        std::vector<double> best;     // best seconds per timed call of each
        int probe = 0;                // calls of the present trial round; -1 when chosen
        int turn = 0;                 // the candidate whose block of calls runs
        int passes = 0;               // passes through the candidates made in the round
        double roundSeconds = 0;      // the time the round's calls took
        int chosen = 1;
        int sinceProbe = 0;
    };
    static constexpr int NarrowWay = 0;
    mutable SweepTuning Tuning, StepTuning;
    mutable ThreadPaces SweepPaces, StepPaces;
    // What the steady sweep of a grid one cell thick along z reads besides the temperatures, laid
    // out for its vector lanes on its first sweep (FlatWaveSweep.cpp).
    mutable std::shared_ptr<kernels::FlatWaveCells> FlatWave;

    // Memory of this data in bytes.
    std::size_t Bytes() const;
};

// Builds the data for the grid, face lists and heat sources of state.
std::shared_ptr<const SolverKernelData> BuildSolverKernelData(const State& state);

// The data of state's grid, built when missing or made for other grid sizes.
const SolverKernelData& KernelDataOf(State& state);

// Runs one call of a kernel by run(way), the way chosen by timing among NarrowWay, 1, 2, 4, ...
// and count threads; returns what run returned. In a trial round the ways take turns in blocks of
// TrialBlockCalls calls in a row, of which the first is not timed (it wakes the pool's threads,
// which sleep while another way runs, and brings that way's data into the caches: a run calls
// the chosen way over and over, with its threads awake). After each pass through the ways, those
// slower than TrialSlowerBy times the fastest drop out; the round ends when one is left, or once
// it has made TrialMinPasses passes and taken TrialRoundSeconds, or after TrialMaxPasses passes,
// with the fastest. A way that is not close is thus timed little, while close ones are timed
// over several passes (small grids, whose calls are short, over many). Every CallsBetweenTrials
// calls a round tries again the chosen way and the ways next to it.
bool RunChosenWay(SolverKernelData::SweepTuning& tuning, int count, const std::function<bool(int)>& run);
constexpr int TrialBlockCalls = 3;
constexpr int TrialMinPasses = 2, TrialMaxPasses = 8;
constexpr double TrialRoundSeconds = 0.05;
constexpr double TrialSlowerBy = 1.5;
constexpr int CallsBetweenTrials = 300;

// Where the kernels run: a pool and the number of threads (≥ 1). With Adaptive set the steady
// sweep may use fewer threads, whichever count sweeps fastest on the machine as it is loaded.
struct KernelThreads {
    ThreadPool& Pool;
    int Count;
    bool Adaptive = true;
};

// Makes the kernels use vector lanes of at most `lanes` doubles (8, 4, or 1 for none), as far as
// the processor has them, and returns the width now in use; the widest the processor has is the
// default. Results are the same at every width. Not to be called while a kernel runs.
int LimitKernelLanes(int lanes);

// The fused sweep: the face-list flows, the sweep and the flow clearing of one steady iteration
// (ClearCellFlows, AddFaceListFlows and SorSweep of the serial solver). Pending events run on the
// calling thread every eighth plane it sweeps (once per block of rows or group of planes when it
// sweeps alone) while TurboMode is off.
// Returns false when a temperature is no longer a finite number. The pipeline needs every thread
// on a core at once, so on a busy machine fewer threads (or one) can be faster, and on a grid of
// short rows (a model one or a few cells thick) or a small grid the vector lanes gain nothing:
// when threads.Adaptive is set, it times the ways (the one-thread sweep made for such grids, and
// 1, 2, 4, ... and threads.Count threads) and sweeps the fastest, as RunChosenWay says. Without
// Adaptive it runs the vector kernel at threads.Count threads.
bool ParallelSorSweep(State& state, const SolverKernelData& data, KernelThreads threads,
                      RunObserver& observer);

// Up to `sweeps` fused sweeps in a row, as many calls of ParallelSorSweep with nothing between
// them would make, bit for bit; the caller makes sure that nothing needs the temperatures or
// flows between them and that none of them but the last can end the run. Consecutive sweeps
// overlap: the first bands begin the next sweep while the last ones finish (the pipeline of
// bands does not empty and fill again at each sweep). The run values of each sweep are set in
// turn once all are done, and between() runs after each but the last (where the caller counts
// its iteration). Returns the number of sweeps whose run values were set: one while the thread
// count is being timed or with one thread. finite is false when the last of them left a
// temperature that is not a finite number; the run values are then those of that sweep (later
// sweeps of the row may have moved the temperatures further).
int ParallelSorSweeps(State& state, const SolverKernelData& data, KernelThreads threads, RunObserver& observer,
                      int sweeps, const std::function<void()>& between, bool& finite);

// The fused time step: the face-list flows, the face flows, the heat sources and the explicit
// update of one transient iteration (the function cells are set before). Returns false when a
// temperature is no longer a finite number. When threads.Adaptive is set, it chooses its way as
// the steady sweep does (a small grid gains nothing from threads whose waking costs more than
// the step).
bool ParallelTransientStep(State& state, const SolverKernelData& data, KernelThreads threads,
                           RunObserver& observer);

}  // namespace fento
