// The steady sweep on all cores: a pipelined wavefront over i-planes and blocks of j.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "core/KernelSupport.h"
#include "core/SolverThreads.h"
#include "core/SteadySweep.h"

namespace fento {
namespace kernels {
namespace {

// One row of the steady sweep: where its face-list terms and heat sources are, and where its
// |r| go.
struct SweepCursor {
    RowSources sources;
    const SolverKernelData::FaceTerm* term;
    const SolverKernelData::FaceTerm* termEnd;
    std::size_t base;  // cell index of k = 0
    float* rowAbs;
    int i, j;
};

SweepCursor CursorOf(const State& state, const SolverKernelData& data, const Arrays& a, int i, int j,
                     float* rowAbs) {
    const std::size_t row = static_cast<std::size_t>(i) * (data.Ny + 2) + j;
    return {SourcesOf(state, data, i, j), data.FaceTerms.data() + data.FaceRowStart[row],
            data.FaceTerms.data() + data.FaceRowStart[row + 1], i * a.si + j * a.sj, rowAbs, i, j};
}

// One cell of the steady sweep in full, as the serial sweep makes it, in place.
void SweepCell(const NumericalGrid& grid, const Arrays& a, SweepCursor& row, int k, double relaxedStep,
               float functionValue, TemperatureWatch& watch) {
    const std::size_t si = a.si, sj = a.sj;
    const std::size_t c = row.base + k;
    double* temp = a.temp;
    const std::uint8_t cellKind = a.kind[c];
    if (cellKind != CellInterior && cellKind != CellSurface) {
        a.flow[c] = 0;
        return;
    }
    const double t = temp[c];
    float r = 0;
    for (; row.term != row.termEnd && row.term->K == k; ++row.term) {
        const SolverKernelData::FaceTerm* term = row.term;
        float q = 0;
        switch (term->Kind) {
        case 0: q = term->Value * term->Area; break;
        case 1: q = static_cast<float>((term->Value - t) * term->Conductance); break;
        default: q = static_cast<float>((functionValue - t) * term->Conductance); break;
        }
        r = r + q;
    }
    if (cellKind == CellInterior) {
        r = r - static_cast<float>((t - temp[c + si]) * a.condX[c]);
        r = r - static_cast<float>((t - temp[c + sj]) * a.condY[c]);
        r = r - static_cast<float>((t - temp[c + 1]) * a.condZ[c]);
        r = r - static_cast<float>((t - temp[c - si]) * a.condX[c - si]);
        r = r - static_cast<float>((t - temp[c - sj]) * a.condY[c - sj]);
        r = r - static_cast<float>((t - temp[c - 1]) * a.condZ[c - 1]);
    } else {
        const int i = row.i, j = row.j;
        const float areaX = grid.CellDY[j] * grid.CellDZ[k];
        const float areaY = grid.CellDX[i] * grid.CellDZ[k];
        const float areaZ = grid.CellDX[i] * grid.CellDY[j];
        const std::size_t neighbour[6] = {c - si, c + si, c - sj, c + sj, c - 1, c + 1};
        const float conductance[6] = {a.condX[c - si], a.condX[c],     a.condY[c - sj],
                                      a.condY[c],      a.condZ[c - 1], a.condZ[c]};
        const float area[6] = {areaX, areaX, areaY, areaY, areaZ, areaZ};
        for (int f = 0; f < 6; ++f) {
            const std::size_t n = neighbour[f];
            switch (a.kind[n]) {
            case CellInterior:
            case CellSurface:
            case CellTempBoundary: r = r + static_cast<float>((temp[n] - t) * conductance[f]); break;
            case CellFluxBoundary: r = r + static_cast<float>(temp[n] * area[f]); break;
            default: break;
            }
        }
    }
    r = row.sources.Add(r, k);
    a.flow[c] = r;
    row.rowAbs[k] = std::fabs(r);
    const double updated = t + relaxedStep / a.cap[c] * r;
    temp[c] = updated;
    watch.Note(t, updated);
}

// What the steady sweep works out for a row before any of its cells moves: an interior cell's
// first four face terms (+x, +y, +z and −x; the −x plane is already swept) and the factor
// RelaxationCoeff·TimeStep/CellCap. Only the −y and −z terms wait for new temperatures.
struct PreparedRow {
    const double* temp;  // row at k = 0
    const float *condX, *condY, *condZ, *cap;
    std::size_t si, sj;
    double relaxedStep;
    float* partial;
    double* factor;
    const float* dz;      // cell widths along z, by k
    double powerXY;       // of the row's heat source, 0 when it has none
    float* sourceFlow;    // (float)(powerXY·dz), by k
};

template <class VD, class VF, int W>
__attribute__((always_inline)) inline int PrepareLanes(const PreparedRow& p, int nz) {
    int k = 1;
    for (; k + W - 1 <= nz; k += W) {
        VD t, xPlus, yPlus, zPlus, xMinus;
        VF cx, cy, cz, cxLow, cap;
        std::memcpy(&t, p.temp + k, sizeof t);
        std::memcpy(&xPlus, p.temp + k + p.si, sizeof t);
        std::memcpy(&yPlus, p.temp + k + p.sj, sizeof t);
        std::memcpy(&zPlus, p.temp + k + 1, sizeof t);
        std::memcpy(&xMinus, p.temp + k - p.si, sizeof t);
        std::memcpy(&cx, p.condX + k, sizeof cx);
        std::memcpy(&cy, p.condY + k, sizeof cy);
        std::memcpy(&cz, p.condZ + k, sizeof cz);
        std::memcpy(&cxLow, p.condX + k - p.si, sizeof cxLow);
        std::memcpy(&cap, p.cap + k, sizeof cap);
#define FENTO_D(x) __builtin_convertvector(x, VD)
#define FENTO_F(x) __builtin_convertvector(x, VF)
        VF r = VF{} - FENTO_F((t - xPlus) * FENTO_D(cx));
        r = r - FENTO_F((t - yPlus) * FENTO_D(cy));
        r = r - FENTO_F((t - zPlus) * FENTO_D(cz));
        r = r - FENTO_F((t - xMinus) * FENTO_D(cxLow));
        const VD factor = p.relaxedStep / FENTO_D(cap);
        VF dz;
        std::memcpy(&dz, p.dz + k, sizeof dz);
        const VF source = FENTO_F(p.powerXY * FENTO_D(dz));
#undef FENTO_D
#undef FENTO_F
        std::memcpy(p.partial + k, &r, sizeof r);
        std::memcpy(p.factor + k, &factor, sizeof factor);
        std::memcpy(p.sourceFlow + k, &source, sizeof source);
    }
    return k;
}

// The largest and smallest new temperature and the largest relative change of the marked cells
// of a row, as TemperatureWatch::Note finds them (see StepRunLanes).
struct WatchedRow {
    const double *oldTemp, *newTemp;  // row at k = 0
    const std::uint8_t* marked;
    double range;
};

template <class VD, class VB, int W>
__attribute__((always_inline)) inline int WatchLanes(const WatchedRow& w, int nz, TemperatureWatch& watch) {
    using Mask = decltype(VD{} < VD{});
    VD maxU, minU, maxQ;
    Mask bad = Mask{};
    for (int l = 0; l < W; ++l) maxU[l] = -HUGE_VAL, minU[l] = HUGE_VAL, maxQ[l] = 0;
    int k = 1;
    for (; k + W - 1 <= nz; k += W) {
        VD t, u;
        VB marks;
        std::memcpy(&t, w.oldTemp + k, sizeof t);
        std::memcpy(&u, w.newTemp + k, sizeof u);
        std::memcpy(&marks, w.marked + k, sizeof marks);
        const Mask in = __builtin_convertvector(marks, Mask) != 0;
        const VD change = t - u;
        const VD q = (change < 0 ? -change : change) / w.range;
        maxU = (in & (u > maxU)) ? u : maxU;
        minU = (in & (u < minU)) ? u : minU;
        maxQ = (in & (q > maxQ)) ? q : maxQ;
        const VD magnitude = u < 0 ? -u : u;
        bad = bad | (in & !(magnitude <= __DBL_MAX__));
    }
    MergeLaneWatch<W>(watch, maxU, minU, maxQ, bad);
    return k;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
typedef unsigned char Bytes4 __attribute__((vector_size(4)));

__attribute__((target("avx2"))) int Prepare4(const PreparedRow& p, int nz) {
    return PrepareLanes<Double4, Float4, 4>(p, nz);
}
__attribute__((target("avx512f,avx512vl,avx512dq,avx512bw"))) int Prepare8(const PreparedRow& p, int nz) {
    return PrepareLanes<Double8, Float8, 8>(p, nz);
}
__attribute__((target("avx2"))) int Watch4(const WatchedRow& w, int nz, TemperatureWatch& watch) {
    return WatchLanes<Double4, Bytes4, 4>(w, nz, watch);
}
#pragma GCC diagnostic pop

struct SweepLanes {
    int (*prepare)(const PreparedRow&, int) = nullptr;
    int (*watch)(const WatchedRow&, int, TemperatureWatch&) = nullptr;
};

SweepLanes SweepLanesOf(int lanes) {
    // The 8-lane watch measured slower than the 4-lane one (its byte masks widen poorly).
    if (lanes >= 8) return {Prepare8, Watch4};
    if (lanes >= 4) return {Prepare4, Watch4};
    return {};
}

SweepLanes sweepLanes = SweepLanesOf(ProcessorLanes());

// Rows swept together by one thread: row j0+m runs m cells behind row j0+m−1. A cell needs the
// new temperatures of its −y and −z neighbours and the old ones of its +y and +z neighbours; the
// skew gives exactly that, and the cells of one step do not depend on each other, so the core
// overlaps their chains (within a row each cell waits for the one before it).
constexpr int SkewRows = 4;

// A thread's working rows: per row the prepared terms, factors and heat-source flows, the old
// temperatures and which cells take the short path (interior, no face-list term).
struct SweepScratch {
    std::vector<float> partial, sourceFlow;
    std::vector<double> factor, oldTemp;
    std::vector<std::uint8_t> quick;
    std::size_t length;
    explicit SweepScratch(int nz)
        : partial(SkewRows * (nz + 2)), sourceFlow(SkewRows * (nz + 2)), factor(SkewRows * (nz + 2)),
          oldTemp(SkewRows * (nz + 2)), quick(SkewRows * (nz + 2)), length(static_cast<std::size_t>(nz) + 2) {}
};

// Rows j0..j0+n−1 (n ≤ SkewRows) of plane i, with their |r| into planeAbs. A row with more than
// one heat source takes the full path in every cell.
void SweepRows(const State& state, const SolverKernelData& data, const Arrays& a, int i, int j0, int n,
               double relaxedStep, float functionValue, TemperatureWatch& rowWatch, float* planeAbs,
               SweepScratch& scratch) {
    TemperatureWatch watch = rowWatch;
    const NumericalGrid& grid = state.Grid;
    const std::size_t length = scratch.length;
    const int nz = a.nz;
    SweepCursor rows[SkewRows];
    // Per row: the cells k1..k2 its heat source covers (none when k1 > k2), and pointers at k = 0.
    int sourceK1[SkewRows], sourceK2[SkewRows];
    double* temp[SkewRows];
    float *flow[SkewRows], *rowAbs[SkewRows], *partial[SkewRows], *sourceFlow[SkewRows];
    const float* condYLow[SkewRows];
    const double *factor[SkewRows], *oldTemp[SkewRows];
    const std::uint8_t* quick[SkewRows];
    for (int m = 0; m < n; ++m) {
        SweepCursor& row = rows[m];
        row = CursorOf(state, data, a, i, j0 + m, planeAbs + (j0 + m) * length);
        const std::size_t at = m * length;
        temp[m] = a.temp + row.base, flow[m] = a.flow + row.base, rowAbs[m] = row.rowAbs;
        condYLow[m] = a.condY + row.base - a.sj;
        partial[m] = scratch.partial.data() + at, sourceFlow[m] = scratch.sourceFlow.data() + at;
        factor[m] = scratch.factor.data() + at, oldTemp[m] = scratch.oldTemp.data() + at;
        quick[m] = scratch.quick.data() + at;
        std::memcpy(scratch.oldTemp.data() + at, temp[m], length * sizeof(double));
        const int sources = static_cast<int>(row.sources.last - row.sources.first);
        double powerXY = 0;
        sourceK1[m] = 1, sourceK2[m] = 0;
        if (sources == 1) {
            const THeatSourceRecord& source = state.Problem.HeatSources[*row.sources.first];
            powerXY = source.PowerDensity * grid.CellDX[row.i] * grid.CellDY[row.j];
            sourceK1[m] = source.CellK1, sourceK2[m] = source.CellK2;
        }
        std::uint8_t* marks = scratch.quick.data() + at;
        for (int k = 1; k <= nz; ++k) marks[k] = sources <= 1 && a.kind[row.base + k] == CellInterior;
        for (const SolverKernelData::FaceTerm* t = row.term; t != row.termEnd; ++t) marks[t->K] = 0;
        const PreparedRow p{temp[m],    a.condX + row.base, a.condY + row.base, a.condZ + row.base,
                            a.cap + row.base, a.si, a.sj, relaxedStep, partial[m], scratch.factor.data() + at,
                            &grid.CellDZ[0], powerXY, sourceFlow[m]};
        int k = sweepLanes.prepare ? sweepLanes.prepare(p, nz) : 1;
        for (; k <= nz; ++k) {
            const double t = p.temp[k];
            float r = 0.0f - static_cast<float>((t - p.temp[k + p.si]) * p.condX[k]);
            r = r - static_cast<float>((t - p.temp[k + p.sj]) * p.condY[k]);
            r = r - static_cast<float>((t - p.temp[k + 1]) * p.condZ[k]);
            r = r - static_cast<float>((t - p.temp[k - p.si]) * p.condX[k - p.si]);
            p.partial[k] = r;
            p.factor[k] = relaxedStep / p.cap[k];
            p.sourceFlow[k] = static_cast<float>(powerXY * p.dz[k]);
        }
    }
    const std::size_t sj = a.sj;
    const float* condZ = a.condZ;
    // The −y and −z terms, the heat source and the move of a short-path cell: the part that
    // waits for the new temperatures of the cells before it.
    const auto quickCell = [&](int m, int k) __attribute__((always_inline)) {
        double* tm = temp[m];
        const double t = oldTemp[m][k];
        float r = partial[m][k];
        r = r - static_cast<float>((t - tm[k - sj]) * condYLow[m][k]);
        r = r - static_cast<float>((t - tm[k - 1]) * condZ[rows[m].base + k - 1]);
        if (k >= sourceK1[m] && k <= sourceK2[m]) r = r + sourceFlow[m][k];
        flow[m][k] = r;
        rowAbs[m][k] = std::fabs(r);
        tm[k] = t + factor[m][k] * r;
    };
    const auto anyCell = [&](int m, int k) {
        if (quick[m][k]) quickCell(m, k);
        else SweepCell(grid, a, rows[m], k, relaxedStep, functionValue, watch);
    };
    int step = 1;
    for (; step < n && step <= nz; ++step)
        for (int m = 0; m < n && m < step; ++m) anyCell(m, step - m);
    if (n == SkewRows) {
        for (; step <= nz; ++step) {
            if (quick[0][step] & quick[1][step - 1] & quick[2][step - 2] & quick[3][step - 3]) {
                quickCell(0, step);
                quickCell(1, step - 1);
                quickCell(2, step - 2);
                quickCell(3, step - 3);
            } else {
                for (int m = 0; m < SkewRows; ++m) anyCell(m, step - m);
            }
        }
    }
    for (; step < nz + n; ++step)
        for (int m = 0; m < n; ++m)
            if (step - m >= 1 && step - m <= nz) anyCell(m, step - m);
    for (int m = 0; m < n; ++m) {
        const WatchedRow w{oldTemp[m], temp[m], quick[m], static_cast<double>(watch.range)};
        int k = sweepLanes.watch ? sweepLanes.watch(w, nz, watch) : 1;
        for (; k <= nz; ++k)
            if (w.marked[k]) watch.Note(w.oldTemp[k], w.newTemp[k]);
    }
    rowWatch = watch;
}


bool SweepAtCount(State& state, const SolverKernelData& data, KernelThreads threads, RunObserver& observer) {
    RunState& run = state.Run;
    NumericalGrid& grid = state.Grid;
    run.PrevSumInternalFlow = run.SumInternalFlow;
    ClearOuterFlowLayers(grid);
    const Arrays a(grid);
    const double relaxedStep = static_cast<double>(state.Solver.RelaxationCoeff) * run.TimeStep;
    const float functionValue = state.Problem.TimeFunction.Value;
    const bool events = !state.Flags.TurboMode;
    const int count = std::max(1, std::min(threads.Count, a.nx));
    // Blocks of j: plane i may sweep block b once plane i−1 has finished it, so that it reads
    // the new temperatures of plane i−1 and plane i+1 still holds the old ones.
    const int blockRows = std::max(1, std::min(8, a.ny / (2 * count)));
    const int blocks = (a.ny + blockRows - 1) / blockRows;
    std::vector<PaddedCounter> done(static_cast<std::size_t>(a.nx) + 1);
    done[0].value.store(blocks);
    // Σ|r| is summed in the serial order: plane after plane, by the thread that swept it, from
    // the |r| it keeps of its plane.
    PaddedCounter summed;
    std::atomic<int>& summedPlanes = summed.value;
    alignas(64) double sumAbs = 0;
    std::vector<TemperatureWatch> watches(static_cast<std::size_t>(count), TemperatureWatch(run));
    const std::size_t planeCells = static_cast<std::size_t>(a.ny + 2) * (a.nz + 2);

    threads.Pool.Run(count, [&](int t) {
        // Each thread watches on its own stack, away from the others' cache lines.
        TemperatureWatch watch(run);
        std::vector<float> planeAbs(planeCells);
        SweepScratch scratch(a.nz);
        for (int i = 1 + t; i <= a.nx; i += count) {
            for (int b = 0; b < blocks; ++b) {
                WaitFor(done[static_cast<std::size_t>(i - 1)].value, b + 1);
                const int j2 = std::min(a.ny, (b + 1) * blockRows);
                for (int j = b * blockRows + 1; j <= j2; j += SkewRows)
                    SweepRows(state, data, a, i, j, std::min(SkewRows, j2 - j + 1), relaxedStep, functionValue,
                              watch, planeAbs.data(), scratch);
                Publish(done[static_cast<std::size_t>(i)].value, b + 1);
            }
            WaitFor(summedPlanes, i - 1);
            double sum = sumAbs;
            for (int j = 1; j <= a.ny; ++j) {
                const std::size_t offset = static_cast<std::size_t>(j) * (a.nz + 2);
                const float* rowAbs = planeAbs.data() + offset;
                const std::uint8_t* rowKind = a.kind + static_cast<std::size_t>(i) * a.si + offset;
                for (int k = 1; k <= a.nz; ++k)
                    if (IsMaterialCell(rowKind[k])) sum += rowAbs[k];
            }
            sumAbs = sum;
            Publish(summedPlanes, i);
            if (t == 0 && events) observer.ProcessPendingEvents();
        }
        watches[static_cast<std::size_t>(t)] = watch;
    });

    TemperatureWatch watch(run);
    for (const TemperatureWatch& part : watches) Merge(watch, part);
    FinishSorSweep(state, observer, sumAbs, watch);
    return watch.finite;
}

constexpr int TrialSweeps = 3;
constexpr int SweepsBetweenTrials = 300;

}  // namespace

void UseSweepLanes(int lanes) { sweepLanes = SweepLanesOf(lanes); }

}  // namespace kernels

using namespace kernels;

bool ParallelSorSweep(State& state, const SolverKernelData& data, KernelThreads threads,
                      RunObserver& observer) {
    const int count = std::max(1, std::min(threads.Count, data.Nx));
    if (!threads.Adaptive || count == 1) return SweepAtCount(state, data, {threads.Pool, count, false}, observer);
    SolverKernelData::SweepTuning& tuning = data.Tuning;
    if (tuning.forCount != count) {
        tuning = {};
        tuning.forCount = count;
        for (int c = 1; c < count; c *= 2) tuning.candidates.push_back(c);
        tuning.candidates.push_back(count);
    }
    if (tuning.probe < 0) {
        if (++tuning.sinceProbe < SweepsBetweenTrials)
            return SweepAtCount(state, data, {threads.Pool, tuning.chosen, false}, observer);
        tuning.probe = 0;
    }
    if (tuning.probe == 0) tuning.best.assign(tuning.candidates.size(), 1e300);
    // The candidates take turns, so that a burst of other work does not fall on one of them only.
    const std::size_t trial = static_cast<std::size_t>(tuning.probe) % tuning.candidates.size();
    const auto start = std::chrono::steady_clock::now();
    const bool finite = SweepAtCount(state, data, {threads.Pool, tuning.candidates[trial], false}, observer);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    tuning.best[trial] = std::min(tuning.best[trial], seconds);
    if (++tuning.probe == static_cast<int>(tuning.candidates.size()) * TrialSweeps) {
        const auto fastest = std::min_element(tuning.best.begin(), tuning.best.end()) - tuning.best.begin();
        tuning.chosen = tuning.candidates[static_cast<std::size_t>(fastest)];
        tuning.probe = -1;
        tuning.sinceProbe = 0;
    }
    return finite;
}

}  // namespace fento
