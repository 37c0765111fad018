/*
 * Precomputes, per grid, what the solver kernels read: boundary face terms and heat-source indices
 * grouped by (i, j) column in offset-indexed lists, and running work estimates per y row and per x
 * plane. KernelDataOf keeps the result on the grid and rebuilds it when Nx, Ny or Nz differ.
 * SlabStarts and ThreadPaces split the x planes among threads by estimated work and measured pace.
 * WaitFor blocks on a shared counter, and the prefetch helpers ask for rows ahead. RunChosenWay
 * times the alternative sweep ways and settles on the fastest; LimitKernelLanes fixes the vector
 * width.
 */
#include "core/solver/SolverKernels.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "core/solver/KernelSupport.h"
#include "core/State.h"

namespace fento {

std::size_t SolverKernelData::Bytes() const {
    return FaceRowStart.size() * sizeof(std::uint32_t) + FaceTerms.size() * sizeof(FaceTerm) +
           SourceRowStart.size() * sizeof(std::uint32_t) + SourceIndex.size() * sizeof(int) +
           (SweepRowWork.size() + StepWork.size()) * sizeof(double) + kernels::FlatWaveBytes(FlatWave.get());
}

namespace {

using kernels::IsMaterialCell;

struct Located {
    // Column index i·(Ny+2)+j of the cell the term belongs to, ghost rows included.
    std::size_t row;
    SolverKernelData::FaceTerm term;
};

// The face-list entries as the serial face-list pass visits them, each with its surface cell.
std::vector<Located> LocateFaceTerms(const State& state, bool& regular) {
    const NumericalGrid& grid = state.Grid;
    struct Side {
        const FaceList* list;
        int count, di, dj, dk;
    };
    // The offset is added to an entry's indices to reach the cell that receives its term. The face
    // lists are read from index 1.
    const Side sides[6] = {
        {&grid.FacesXMin, grid.FaceCountXMin, -1, 0, 0}, {&grid.FacesXMax, grid.FaceCountXMax, 1, 0, 0},
        {&grid.FacesYMin, grid.FaceCountYMin, 0, -1, 0}, {&grid.FacesYMax, grid.FaceCountYMax, 0, 1, 0},
        {&grid.FacesZMin, grid.FaceCountZMin, 0, 0, -1}, {&grid.FacesZMax, grid.FaceCountZMax, 0, 0, 1},
    };
    std::vector<Located> found;
    for (const Side& side : sides) {
        const int count = std::min(side.count, MaxFaceEntries);
        for (int n = 1; n <= count; ++n) {
            const TBCFaceEntry& entry = (*side.list)[n];
            // Only kinds 0, 1 and 3 give terms; other kinds are skipped without touching regular.
            if (entry.Kind != 0 && entry.Kind != 1 && entry.Kind != 3) continue;
            const int ci = entry.I + side.di, cj = entry.J + side.dj, ck = entry.K + side.dk;
            // A cell outside 1..N, or one not of material kind, drops the entry and clears
            // regular, so the caller can tell that some entries got no term.
            if (ci < 1 || ci > grid.Nx || cj < 1 || cj > grid.Ny || ck < 1 || ck > grid.Nz ||
                !IsMaterialCell(grid.CellKind(ci, cj, ck))) {
                regular = false;
                continue;
            }
            SolverKernelData::FaceTerm term{ck, entry.Kind, entry.Value, 0, 0};
            if (side.di != 0) {
                // The face conductance is stored at the lower of the two indices. On the x-min
                // side, an entry at I = 5 reaches cell 4 and reads CondX(4, j, k). The area is the
                // product of the other two cell widths.
                term.Conductance = grid.CondX(std::min(entry.I, ci), cj, ck);
                term.Area = grid.CellDY[cj] * grid.CellDZ[ck];
            } else if (side.dj != 0) {
                term.Conductance = grid.CondY(ci, std::min(entry.J, cj), ck);
                term.Area = grid.CellDX[ci] * grid.CellDZ[ck];
            } else {
                term.Conductance = grid.CondZ(ci, cj, std::min(entry.K, ck));
                term.Area = grid.CellDX[ci] * grid.CellDY[cj];
            }
            // With Ny = 10, cell (3, 4) lies in row 3·12 + 4 = 40.
            found.push_back({static_cast<std::size_t>(ci) * (grid.Ny + 2) + cj, term});
        }
    }
    return found;
}

}  // namespace

std::shared_ptr<const SolverKernelData> BuildSolverKernelData(const State& state) {
    const NumericalGrid& grid = state.Grid;
    auto data = std::make_shared<SolverKernelData>();
    data->Nx = grid.Nx, data->Ny = grid.Ny, data->Nz = grid.Nz;
    // Rows span i = 0..Nx+1 and j = 0..Ny+1, matching the source scan below.
    const std::size_t rows = static_cast<std::size_t>(grid.Nx + 2) * (grid.Ny + 2);

    // A stable sort keeps, within a cell, the order in which the face lists add their terms.
    std::vector<Located> located = LocateFaceTerms(state, data->Regular);
    std::stable_sort(located.begin(), located.end(), [](const Located& a, const Located& b) {
        return a.row != b.row ? a.row < b.row : a.term.K < b.term.K;
    });
    data->FaceRowStart.assign(rows + 1, 0);
    // Counts land one slot late and are summed in place. With 2, 0 and 1 terms in rows 0, 1 and 2,
    // the starts are 0, 2, 2, 3, so row r owns FaceTerms[start[r], start[r+1]).
    for (const Located& l : located) ++data->FaceRowStart[l.row + 1];
    for (std::size_t r = 0; r < rows; ++r) data->FaceRowStart[r + 1] += data->FaceRowStart[r];
    data->FaceTerms.reserve(located.size());
    for (const Located& l : located) data->FaceTerms.push_back(l.term);

    const ProblemTables& problem = state.Problem;
    data->SourceRowStart.assign(rows + 1, 0);
    for (int i = 0; i <= grid.Nx + 1; ++i)
        for (int j = 0; j <= grid.Ny + 1; ++j) {
            const std::size_t row = static_cast<std::size_t>(i) * (grid.Ny + 2) + j;
            for (int s = 1; s <= problem.HeatSourceCount; ++s) {
                const THeatSourceRecord& source = problem.HeatSources[s];
                if (i >= source.CellI1 && i <= source.CellI2 && j >= source.CellJ1 && j <= source.CellJ2 &&
                    source.CellK1 <= source.CellK2)
                    data->SourceIndex.push_back(s);
            }
            // Rows are visited in increasing index (i outer, j inner, as in i·(Ny+2)+j), so each
            // end offset follows the one before it.
            data->SourceRowStart[row + 1] = static_cast<std::uint32_t>(data->SourceIndex.size());
        }

    // Measured: in the steady sweep a cell of the full path costs about six of the vector path;
    // in the transient step a vector holding other than interior cells about 2.6 of one without.
    std::vector<double>& sweep = data->SweepRowWork;
    std::vector<double>& step = data->StepWork;
    // Slot 0 stays 0, so after the running sums slot j holds the work of rows 1..j.
    sweep.assign(static_cast<std::size_t>(grid.Ny) + 1, 0.0);
    step.assign(static_cast<std::size_t>(grid.Nx) + 1, 0.0);
    for (int i = 1; i <= grid.Nx; ++i)
        for (int j = 1; j <= grid.Ny; ++j) {
            const std::uint8_t* kind = &grid.CellKind(i, j, 0);
            for (int k = 1; k <= grid.Nz; ++k) {
                // In the sweep an interior cell weighs 1, a surface cell 6 and any other 0.25. In
                // the step any non-interior cell weighs 2.6.
                const double cellWork = kind[k] == CellInterior ? 1.0 : kind[k] == CellSurface ? 6.0 : 0.25;
                sweep[static_cast<std::size_t>(j)] += cellWork;
                step[static_cast<std::size_t>(i)] += kind[k] == CellInterior ? 1.0 : 2.6;
            }
        }
    const std::size_t rowsPerPlane = static_cast<std::size_t>(grid.Ny) + 2;
    for (const Located& l : located) {
        // Each face term adds 5 to its j row and its i plane. The remainder and the quotient of
        // the row index give j and i, clamped to the arrays' range.
        sweep[std::clamp<std::size_t>(l.row % rowsPerPlane, 1, sweep.size() - 1)] += 5.0;
        step[std::min(step.size() - 1, l.row / rowsPerPlane)] += 5.0;
    }
    // Running sums, so the last entry is the total and SlabStarts can split it by binary search.
    for (std::size_t j = 1; j < sweep.size(); ++j) sweep[j] += sweep[j - 1];
    for (std::size_t i = 1; i < step.size(); ++i) step[i] += step[i - 1];
    return data;
}

const SolverKernelData& KernelDataOf(State& state) {
    NumericalGrid& grid = state.Grid;
    const SolverKernelData* data = grid.KernelData.get();
    // The cached data is kept while Nx, Ny and Nz match. The returned reference lives on the
    // grid's shared pointer until the next rebuild.
    if (!data || data->Nx != grid.Nx || data->Ny != grid.Ny || data->Nz != grid.Nz)
        grid.KernelData = BuildSolverKernelData(state);
    return *grid.KernelData;
}

namespace kernels {

void ClearOuterFlows(const Arrays& a, int i0, int i1) {
    // The slab that ends at nx also takes plane nx+1. In the ghost plane and the ghost row, every
    // k from 1 to nz+1 is zeroed; elsewhere only k = nz+1.
    for (int i = i0; i <= i1 + (i1 == a.nx ? 1 : 0); ++i)
        for (int j = 1; j <= a.ny + 1; ++j) {
            float* row = a.flow + i * a.si + j * a.sj;
            if (i == a.nx + 1 || j == a.ny + 1)
                std::fill(row + 1, row + a.nz + 2, 0.0f);
            else
                row[a.nz + 1] = 0;
        }
}

void Merge(TemperatureWatch& into, const TemperatureWatch& part) {
    // The maxima and the minimum are combined; the result is finite only if both parts are.
    if (part.maxRel > into.maxRel) into.maxRel = part.maxRel;
    if (part.maxTemp > into.maxTemp) into.maxTemp = part.maxTemp;
    if (part.minTemp < into.minTemp) into.minTemp = part.minTemp;
    into.finite = into.finite && part.finite;
}

// Waits until counter reaches at least value: a spin of some tens of microseconds (the thread
// waited for is usually a few rows away, and a thread inside a yield answers late), then
// yielding, then short naps, so that a machine with fewer free cores than threads runs the
// thread that is waited for.
void WaitFor(const std::atomic<int>& counter, int value) {
    // Up to 2000 rounds of pause, then 5000 rounds of yield, then a 20 µs sleep each round.
    constexpr int Spins = 2000, Yields = 5000;
    for (int spins = 0; counter.load(std::memory_order_acquire) < value; ++spins) {
        if (spins >= Spins + Yields) {
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        } else if (spins >= Spins) {
            std::this_thread::yield();
        } else {
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();  // spinning, for the processor's sake
#endif
        }
    }
}

namespace {
// Asks for the cache lines of from[0..count−1].
template <int Write, class T>
inline void PrefetchSpan(const T* from, std::size_t count) {
    // Address of the last byte. Lines start at 64-byte boundaries, so 80 bytes from 0x1010 touch
    // the lines at 0x1000 and 0x1040.
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(from + count) - 1;
    for (std::uintptr_t line = reinterpret_cast<std::uintptr_t>(from) & ~std::uintptr_t{63}; line <= last; line += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(line), Write);
}
}  // namespace

void PrefetchRows(const Arrays& a, int i, int j1, int j2, int kFrom, int kTo) {
    if (i > a.nx) return;
    // The cells kFrom..kTo and their neighbours along z.
    const std::size_t count = static_cast<std::size_t>(kTo - kFrom) + 3;
    for (int j = j1; j <= j2; ++j) {
        const std::size_t at = i * a.si + j * a.sj + kFrom - 1;
        // Temperatures are asked for in plane i+1, the other arrays in plane i.
        PrefetchSpan<0>(a.temp + at + a.si, count);
        PrefetchSpan<1>(a.flow + at, count);
        PrefetchSpan<0>(a.condX + at, count);
        PrefetchSpan<0>(a.condY + at, count);
        PrefetchSpan<0>(a.condZ + at, count);
        PrefetchSpan<0>(a.cap + at, count);
        PrefetchSpan<0>(a.kind + at, count);
        PrefetchSpan<0>(a.kind + at + a.si, count);  // what a surface cell's +x neighbour is
    }
}

void PrefetchRowBefore(const Arrays& a, int i, int j, int kFrom, int kTo) {
    if (i > a.nx) return;
    // Only the row's own cells kFrom..kTo, with no neighbours along z.
    const std::size_t at = i * a.si + j * a.sj + kFrom;
    const std::size_t count = static_cast<std::size_t>(kTo - kFrom) + 1;
    PrefetchSpan<0>(a.temp + at, count);
    PrefetchSpan<0>(a.condY + at, count);
    PrefetchSpan<0>(a.kind + at, count);
}

double TimedWaitFor(const std::atomic<int>& counter, int value) {
    // No clock is read when the counter has already reached the value; otherwise the result is the
    // wall-clock seconds spent waiting.
    if (counter.load(std::memory_order_acquire) >= value) return 0;
    const auto start = std::chrono::steady_clock::now();
    WaitFor(counter, value);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// first[t] is the first x plane of slab t, and first[count] is nx+1. Cuts fall at equal shares of
// planes or, given work, of total work; measured speeds (one per slab) make the shares
// proportional. Example: nx = 10, two slabs, work[j] = j: the share 5 is found at index 5, giving
// slabs 1..5 and 6..10.
std::vector<int> SlabStarts(const std::vector<double>& work, int nx, int count, const std::vector<double>& speed) {
    std::vector<int> first(static_cast<std::size_t>(count) + 1);
    first[0] = 1, first[static_cast<std::size_t>(count)] = nx + 1;
    double totalSpeed = 0;
    for (const double s : speed) totalSpeed += s;
    const bool weighted = speed.size() == static_cast<std::size_t>(count) && totalSpeed > 0;
    double speedBefore = 0;
    for (int t = 1; t < count; ++t) {
        int after = nx * t / count;
        if (weighted) {
            speedBefore += speed[static_cast<std::size_t>(t) - 1];
            after = static_cast<int>(nx * (speedBefore / totalSpeed));
        }
        // work must be ascending with work[0] = 0. lower_bound finds the first plane whose running
        // total reaches the share.
        if (!work.empty()) {
            const double share = weighted ? work.back() * (speedBefore / totalSpeed) : work.back() * t / count;
            after = static_cast<int>(std::lower_bound(work.begin(), work.end(), share) - work.begin());
        }
        // At least one plane per slab, and room for one in each slab after.
        first[static_cast<std::size_t>(t)] =
            std::clamp(after + 1, first[static_cast<std::size_t>(t) - 1] + 1, nx + 1 - (count - t));
    }
    return first;
}

}  // namespace kernels

// Without paces noted for this thread count, the split is by work alone.
std::vector<int> ThreadPaces::Slabs(const std::vector<double>& work, int nx, int count) const {
    const auto found = speeds_.find(count);
    return kernels::SlabStarts(work, nx, count, found != speeds_.end() ? found->second : std::vector<double>{});
}

void ThreadPaces::Note(const std::vector<double>& work, const std::vector<int>& slabs,
                       const std::vector<double>& seconds) {
    const std::size_t count = seconds.size();
    if (count < 2 || slabs.size() != count + 1) return;
    // The work of planes 1..i (one per plane when there is no measure of work).
    const auto workTo = [&](int i) {
        if (work.empty()) return static_cast<double>(i);
        return work[static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(work.size()) - 1))];
    };
    std::vector<double> measured(count);
    for (std::size_t t = 0; t < count; ++t) {
        // Work through the slab's last plane minus work through the plane before its first.
        const double done = workTo(slabs[t + 1] - 1) - workTo(slabs[t] - 1);
        // A thread that was not timed leaves the shares as they are.
        if (!(done > 0) || !(seconds[t] > 0)) return;
        measured[t] = done / seconds[t];
    }
    // Example: a pace of 2 measured again as 4 becomes 3.
    std::vector<double>& speed = speeds_[static_cast<int>(count)];
    // Half the new pace and half the old, so that one disturbed call does not move the slabs far.
    if (speed.size() != count) speed = measured;
    else
        for (std::size_t t = 0; t < count; ++t) speed[t] = 0.5 * (speed[t] + measured[t]);
}

namespace kernels {

int ProcessorLanes() {
    // Eight lanes need all four AVX-512 subsets and four need AVX2; otherwise one.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
        __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512bw"))
        return 8;
    return __builtin_cpu_supports("avx2") ? 4 : 1;
}


}  // namespace kernels

bool RunChosenWay(SolverKernelData::SweepTuning& tuning, int count, const std::function<bool(int)>& run) {
    // A new count restarts tuning. Its ways are NarrowWay, the powers of two below count, and
    // count itself, so count 6 gives NarrowWay, 1, 2, 4, 6.
    if (tuning.forCount != count) {
        tuning = {};
        tuning.forCount = count;
        tuning.counts.push_back(SolverKernelData::NarrowWay);
        for (int c = 1; c < count; c *= 2) tuning.counts.push_back(c);
        tuning.counts.push_back(count);
        tuning.candidates = tuning.counts;
    }
    // probe < 0 means a way is chosen; it runs alone until CallsBetweenTrials calls have passed.
    if (tuning.probe < 0) {
        if (++tuning.sinceProbe < CallsBetweenTrials) return run(tuning.chosen);
        // Later rounds try the chosen way and its neighbours only: a way far from the best costs
        // much to time (one thread sweeps several times slower than eight), and when the
        // machine's load changes the choice walks there round by round.
        const auto at = std::find(tuning.counts.begin(), tuning.counts.end(), tuning.chosen) - tuning.counts.begin();
        const auto from = std::max<std::ptrdiff_t>(0, at - 1);
        const auto to = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(tuning.counts.size()), at + 2);
        tuning.candidates.assign(tuning.counts.begin() + from, tuning.counts.begin() + to);
        tuning.probe = 0;
    }
    if (tuning.probe == 0) {
        // Every candidate starts at a time larger than any that can be measured.
        tuning.best.assign(tuning.candidates.size(), 1e300);
        tuning.turn = tuning.passes = 0;
        tuning.roundSeconds = 0;
    }
    const std::size_t turn = static_cast<std::size_t>(tuning.turn);
    const auto start = std::chrono::steady_clock::now();
    const bool result = run(tuning.candidates[turn]);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    tuning.roundSeconds += seconds;
    // Each candidate runs TrialBlockCalls calls in a row. The first call of a block counts toward
    // the round's total but not toward the candidate's best time.
    const int inBlock = tuning.probe % TrialBlockCalls;
    if (inBlock > 0) tuning.best[turn] = std::min(tuning.best[turn], seconds);
    ++tuning.probe;
    if (inBlock + 1 < TrialBlockCalls) return result;
    if (++tuning.turn < static_cast<int>(tuning.candidates.size())) return result;
    // A pass through the candidates is made: the ways far slower than the fastest drop out.
    tuning.turn = 0;
    ++tuning.passes;
    // A candidate stays while its best time is within TrialSlowerBy times the fastest; the kept
    // ones move to the front in their order.
    const double fastest = *std::min_element(tuning.best.begin(), tuning.best.end());
    std::size_t kept = 0;
    for (std::size_t w = 0; w < tuning.candidates.size(); ++w)
        if (tuning.best[w] <= TrialSlowerBy * fastest) {
            tuning.candidates[kept] = tuning.candidates[w];
            tuning.best[kept++] = tuning.best[w];
        }
    tuning.candidates.resize(kept);
    tuning.best.resize(kept);
    // The choice is made when one way is left, after TrialMaxPasses passes, or after
    // TrialMinPasses passes once the round has taken TrialRoundSeconds.
    if (kept == 1 || tuning.passes >= TrialMaxPasses ||
        (tuning.passes >= TrialMinPasses && tuning.roundSeconds >= TrialRoundSeconds)) {
        const auto best = std::min_element(tuning.best.begin(), tuning.best.end()) - tuning.best.begin();
        tuning.chosen = tuning.candidates[static_cast<std::size_t>(best)];
        tuning.probe = -1;
        tuning.sinceProbe = 0;
    }
    return result;
}

int LimitKernelLanes(int lanes) {
    // The request is kept between 1 and the processor's lanes, then rounded down to 8, 4 or 1: a
    // request of 6 on an AVX-512 machine gives 4, and 2 gives 1. The step and sweep kernels get
    // the same width.
    const int used = std::min(std::max(lanes, 1), kernels::ProcessorLanes());
    const int chosen = used >= 8 ? 8 : used >= 4 ? 4 : 1;
    kernels::UseStepLanes(chosen);
    kernels::UseSweepLanes(chosen);
    return chosen;
}

}  // namespace fento
