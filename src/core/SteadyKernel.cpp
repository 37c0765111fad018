// The steady sweep on all cores: a pipelined wavefront over slabs of i-planes, blocks of j and
// parts of the rows along k, with groups of rows swept by one vector step each.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>
#include <vector>

#include "core/CellFaces.h"
#include "core/KernelSupport.h"
#include "core/SolverThreads.h"
#include "core/SteadySweep.h"
#include "core/SweepLanes.h"

namespace fento {
namespace kernels {
namespace {

// One row of the steady sweep: where its face-list terms and heat sources are.
struct SweepCursor {
    RowSources sources;
    const SolverKernelData::FaceTerm* term;
    const SolverKernelData::FaceTerm* termEnd;
    std::size_t base;  // cell index of k = 0
    int i, j;
};

SweepCursor CursorOf(const State& state, const SolverKernelData& data, const Arrays& a, int i, int j) {
    const std::size_t row = static_cast<std::size_t>(i) * (data.Ny + 2) + j;
    return {SourcesOf(state, data, i, j), data.FaceTerms.data() + data.FaceRowStart[row],
            data.FaceTerms.data() + data.FaceRowStart[row + 1], i * a.si + j * a.sj, i, j};
}

// One cell of the steady sweep in full, as the serial sweep makes it, in place.
void SweepCell(const NumericalGrid& grid, const Arrays& a, SweepCursor& row, int k, double relaxedStep,
               float functionValue, LaneWatch& watch, double& rowSum) {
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
        r = AddSteadySurfaceFaces(grid, row.i, row.j, k, c, t, r);
    }
    r = row.sources.Add(r, k);
    a.flow[c] = r;
    rowSum += std::fabs(r);
    const double updated = t + relaxedStep / a.cap[c] * r;
    temp[c] = updated;
    watch.Note(t, updated);
}

// Rows of a block of j (see SweepAtCount), and groups of rows it holds at most: row 1 alone,
// a group of the lanes' width (four or more) and row ny alone.
constexpr int MaxBlockRows = 8;
constexpr int MaxBlockGroups = 3;

// A part of a group's rows, cut along the skewed steps (see MaxGroupRows): the steps
// stepFrom..stepTo, in which row m sweeps its cells k = step − m of 2..nz−1; the first part also
// sweeps the cells k = 1, the last the cells k = nz. Cut so, the parts of a row follow one another
// without filling and emptying the skew at each cut.
//
// Within a part a row needs the new temperatures of the row before it up to the part's last
// cell, so each row ends where the row before ends or earlier: a group's rows end one cell apart,
// and the next group of the block starts where the last row of the group before ends (Shifted).
struct RowPart {
    int stepFrom, stepTo;
    bool first, last;
    RowPart Shifted(int rows) const { return {stepFrom - rows, stepTo - rows, first, last}; }
    // The cells k of row m that the part sweeps.
    int KFrom(int m) const { return first ? 1 : std::max(2, stepFrom - m); }
    int KTo(int m, int nz) const { return last ? nz : std::min(nz - 1, stepTo - m); }
};

// A thread's working rows (those of one block of j, at most 2·MaxGroupRows): per row the
// prepared terms and heat-source flows and which cells take the short path (interior,
// no face-list term, at most one heat source in the row). The skewed steps of a group read a
// row from k = 2 − MaxGroupRows (less one for the −z conductance) to nz − 1 + 2·(MaxGroupRows −
// 1), in lanes that take no part beyond 1..nz, so a row holds k = −MaxGroupRows ..
// nz+1+2·MaxGroupRows.
struct SweepScratch {
    static constexpr std::size_t Below = MaxGroupRows, Above = 2 * MaxGroupRows;
    std::size_t length;
    std::vector<float> partial, sourceFlow;
    std::vector<std::uint8_t> quick;
    explicit SweepScratch(int nz)
        : length(Below + static_cast<std::size_t>(nz) + 2 + Above), partial(2 * MaxGroupRows * length),
          sourceFlow(partial.size()), quick(partial.size()) {}
    // Offset of row m at k = 0.
    std::size_t At(int m) const { return m * length + Below; }
};

// marks[k] := 1 where kind[k] is an interior cell (and allowed), else 0, for k = kFrom..kTo.
void MarkInterior(std::uint8_t* marks, const std::uint8_t* kind, int kFrom, int kTo, bool allowed) {
    typedef std::uint8_t Bytes16 __attribute__((vector_size(16)));
    Bytes16 use = {}, interior = {};
    for (int b = 0; b < 16; ++b) use[b] = allowed ? 1 : 0, interior[b] = CellInterior;
    int k = kFrom;
    for (; k + 15 <= kTo; k += 16) {
        Bytes16 v;
        std::memcpy(&v, kind + k, sizeof v);
        const Bytes16 m = (v == interior) & use;
        std::memcpy(marks + k, &m, sizeof m);
    }
    for (; k <= kTo; ++k) marks[k] = allowed && kind[k] == CellInterior;
}

// Whether W bytes at p are all 1.
bool AllSet(const std::uint8_t* p, int w) {
    if (w == 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        return word == 0x0101010101010101u;
    }
    std::uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return word == 0x01010101u;
}

// What a thread's sweep of one plane needs besides its rows.
struct SweepContext {
    const State& state;
    const SolverKernelData& data;
    const Arrays& a;
    double relaxedStep;
    float functionValue;
};

// A group of rows of one plane, swept together (see MaxGroupRows).
struct RowGroup {
    GroupRows g;
    RowPart part;
    SweepCursor rows[MaxGroupRows];
    const std::uint8_t* quick[MaxGroupRows];
    int i, j0, n;
};

// The part of a group's preparation that needs no new temperature of the plane before: the
// short-path marks, the +x, +y and +z terms and the heat-source flows of the part's cells. The
// group's rows take the scratch rows from firstSlot on.
void PrepareGroup(const SweepContext& x, RowGroup& group, int i, int j0, int n, const RowPart& part,
                  SweepScratch& scratch, int firstSlot) {
    group.part = part;
    const Arrays& a = x.a;
    const NumericalGrid& grid = x.state.Grid;
    GroupRows& g = group.g;
    group.i = i, group.j0 = j0, group.n = n;
    g.north = a.temp + i * a.si + (j0 - 1) * a.sj;
    g.relaxedStep = x.relaxedStep;
    bool everyCell = n == sweepLanes.rows, someCell = false;
    for (int m = 0; m < n; ++m) {
        SweepCursor& row = group.rows[m];
        row = CursorOf(x.state, x.data, a, i, j0 + m);
        const std::size_t at = scratch.At(firstSlot + m);
        g.temp[m] = a.temp + row.base, g.flow[m] = a.flow + row.base;
        g.condYLow[m] = a.condY + row.base - a.sj, g.condZ[m] = a.condZ + row.base;
        float* partial = scratch.partial.data() + at;
        float* sourceFlow = scratch.sourceFlow.data() + at;
        g.partial[m] = partial, g.sourceFlow[m] = sourceFlow, g.cap[m] = a.cap + row.base;
        std::uint8_t* marks = scratch.quick.data() + at;
        group.quick[m] = marks;
        const int sources = static_cast<int>(row.sources.last - row.sources.first);
        const int kFrom = part.KFrom(m), kTo = part.KTo(m, a.nz);
        double powerXY = 0;
        g.sourceK1[m] = 1, g.sourceK2[m] = 0;
        if (sources == 1) {
            const THeatSourceRecord& source = x.state.Problem.HeatSources[*row.sources.first];
            powerXY = source.PowerDensity * grid.CellDX[row.i] * grid.CellDY[row.j];
            g.sourceK1[m] = source.CellK1, g.sourceK2[m] = source.CellK2;
            someCell = true;
            everyCell = everyCell && source.CellK1 <= 2 && source.CellK2 >= a.nz - 1;
        } else {
            everyCell = false;
        }
        // The steps of the part read the marks of its cells only.
        MarkInterior(marks, a.kind + row.base, kFrom, kTo, sources <= 1);
        for (const SolverKernelData::FaceTerm* t = row.term; t != row.termEnd; ++t) marks[t->K] = 0;
        // The full path goes on from kFrom with the row's face-list terms from there.
        while (row.term != row.termEnd && row.term->K < kFrom) ++row.term;
        const PreparedRow p{g.temp[m], a.condX + row.base, a.condY + row.base, a.condZ + row.base,
                            a.si, a.sj, partial,
                            &grid.CellDZ[0], powerXY, sources == 1 ? sourceFlow : nullptr};
        int k = sweepLanes.prepare ? sweepLanes.prepare(p, kFrom, kTo) : kFrom;
        for (; k <= kTo; ++k) {
            const double t = p.temp[k];
            float r = 0.0f - static_cast<float>((t - p.temp[k + p.si]) * p.condX[k]);
            r = r - static_cast<float>((t - p.temp[k + p.sj]) * p.condY[k]);
            r = r - static_cast<float>((t - p.temp[k + 1]) * p.condZ[k]);
            p.partial[k] = r;
            if (p.sourceFlow) p.sourceFlow[k] = static_cast<float>(powerXY * p.dz[k]);
        }
    }
    g.sources = everyCell && someCell ? EverySourceCell : someCell ? SomeSourceCells : NoSourceCells;
    // Lanes beyond the group read the last row again and store nothing.
    for (int m = n; m < MaxGroupRows; ++m) {
        g.temp[m] = g.temp[n - 1], g.flow[m] = g.flow[n - 1];
        g.partial[m] = g.partial[n - 1], g.sourceFlow[m] = g.sourceFlow[n - 1];
        g.condYLow[m] = g.condYLow[n - 1], g.condZ[m] = g.condZ[n - 1], g.cap[m] = g.cap[n - 1];
        g.sourceK1[m] = 1, g.sourceK2[m] = 0;
    }
}

// The rest of the preparation, once the plane before has moved: the −x terms.
void AddLowerX(const SweepContext& x, RowGroup& group) {
    const Arrays& a = x.a;
    const RowPart& part = group.part;
    for (int m = 0; m < group.n; ++m) {
        const int kFrom = part.KFrom(m), kTo = part.KTo(m, a.nz);
        const LowerXRow p{group.g.temp[m], a.condX + group.rows[m].base, a.si, const_cast<float*>(group.g.partial[m])};
        int k = sweepLanes.lowerX ? sweepLanes.lowerX(p, kFrom, kTo) : kFrom;
        for (; k <= kTo; ++k) {
            const double t = p.temp[k];
            p.partial[k] = p.partial[k] - static_cast<float>((t - p.temp[k - p.si]) * p.condX[k - p.si]);
        }
    }
}

// Sweeps the cells of a part of a prepared group, adding the |r| of row j to rowSums[j]. A row
// with more than one heat source takes the full path in every cell.
void SweepGroup(const SweepContext& x, RowGroup& group, TemperatureWatch& rowWatch, double* rowSums) {
    const RowPart& part = group.part;
    TemperatureWatch watch = rowWatch;
    const Arrays& a = x.a;
    const NumericalGrid& grid = x.state.Grid;
    GroupRows& g = group.g;
    const int n = group.n, nz = a.nz;
    const std::size_t sj = a.sj;
    LaneWatch lanes;
    for (int m = 0; m < n; ++m) lanes.rowSum[m] = rowSums[group.j0 + m];  // the row goes on from the part before
    // The −y and −z terms, the heat source and the move of a short-path cell: the part that
    // waits for the new temperatures of the cells before it.
    const auto quickCell = [&](int m, int k) __attribute__((always_inline)) {
        double* tm = g.temp[m];
        const double t = tm[k];
        float r = g.partial[m][k];
        r = r - static_cast<float>((t - tm[k - sj]) * g.condYLow[m][k]);
        r = r - static_cast<float>((t - tm[k - 1]) * g.condZ[m][k - 1]);
        if (k >= g.sourceK1[m] && k <= g.sourceK2[m]) r = r + g.sourceFlow[m][k];
        g.flow[m][k] = r;
        lanes.rowSum[m] += std::fabs(r);
        const double updated = t + g.relaxedStep / g.cap[m][k] * r;
        tm[k] = updated;
        lanes.Note(t, updated);
    };
    const auto anyCell = [&](int m, int k) {
        if (group.quick[m][k]) quickCell(m, k);
        else SweepCell(grid, a, group.rows[m], k, x.relaxedStep, x.functionValue, lanes, lanes.rowSum[m]);
    };
    // The cells k = 1 of all rows first and the cells k = nz last: no cell between needs their
    // old temperatures, and the skewed steps then meet no surface cell at the ends of the rows.
    if (part.first)
        for (int m = 0; m < n; ++m) anyCell(m, 1);
    g.rows = n, g.kLo = 2, g.kHi = nz - 1;
    const auto scalarStep = [&](int step) {
        for (int m = 0; m < n; ++m) {
            const int k = step - m;
            if (k >= g.kLo && k <= g.kHi) anyCell(m, k);
        }
    };
    // Whether the cells of steps s..s+w−1 that lie within the group all take the short path.
    const int w = sweepLanes.rows;
    const auto allQuick = [&](int s, bool full) {
        if (full) {
            for (int m = 0; m < w; ++m)
                if (!AllSet(group.quick[m] + s - m, w)) return false;
            return true;
        }
        for (int m = 0; m < n; ++m)
            for (int k = std::max(g.kLo, s - m); k <= std::min(g.kHi, s - m + w - 1); ++k)
                if (!group.quick[m][k]) return false;
        return true;
    };
    int step = std::max(g.kLo, part.stepFrom);
    const int lastStep = std::min(g.kHi + n - 1, part.stepTo);
    // The same rows of the next plane are asked for one row after each vector block, so that the
    // requests overlap the computing instead of queueing up at once.
    const int kFrom = part.KFrom(n - 1), kTo = part.KTo(0, nz);  // the cells of all the rows
    int fetched = 0;
    PrefetchRowBefore(a, group.i + 1, group.j0 - 1, kFrom, kTo);
    if (group.i < a.nx) {  // where the rows' face-list terms and heat sources are
        const std::size_t nextRow = static_cast<std::size_t>(group.i + 1) * (x.data.Ny + 2) + group.j0;
        __builtin_prefetch(x.data.FaceRowStart.data() + nextRow);
        __builtin_prefetch(x.data.SourceRowStart.data() + nextRow);
    }
    if (sweepLanes.block) {
        // A step whose block of w steps holds a cell of the full path goes alone, as do the
        // steps at the end of the part that make no whole block.
        while (step <= lastStep) {
            const bool full = n == w && step - (w - 1) >= g.kLo && step + w - 1 <= g.kHi;
            if (step + w - 1 <= lastStep && allQuick(step, full)) {
                sweepLanes.block(g, step, full, lanes);
                step += w;
                if (fetched < n) {
                    PrefetchRows(a, group.i + 1, group.j0 + fetched, group.j0 + fetched, kFrom, kTo);
                    ++fetched;
                }
            } else {
                scalarStep(step++);
            }
        }
    }
    for (; step <= lastStep; ++step) scalarStep(step);
    if (fetched < n) PrefetchRows(a, group.i + 1, group.j0 + fetched, group.j0 + n - 1, kFrom, kTo);
    if (part.last && nz >= 2)
        for (int m = 0; m < n; ++m) anyCell(m, nz);
    lanes.FoldInto(watch);
    for (int m = 0; m < n; ++m) rowSums[group.j0 + m] = lanes.rowSum[m];
    rowWatch = watch;
}

bool SweepAtCount(State& state, const SolverKernelData& data, KernelThreads threads, RunObserver& observer) {
    RunState& run = state.Run;
    NumericalGrid& grid = state.Grid;
    run.PrevSumInternalFlow = run.SumInternalFlow;
    const Arrays a(grid);
    const double relaxedStep = static_cast<double>(state.Solver.RelaxationCoeff) * run.TimeStep;
    const float functionValue = state.Problem.TimeFunction.Value;
    const bool events = !state.Flags.TurboMode;
    const int count = std::max(1, std::min(threads.Count, a.nx));
    // Each thread sweeps a slab of whole planes, block of rows after block of rows: block b of
    // all its planes, in order, then block b+1. Block b of a slab's first plane waits until the
    // slab before has swept block b of its last plane, so that it reads the new temperatures of
    // that plane while the next slab's first plane still holds the old ones. A thread keeps its
    // planes' rows in its caches from one plane to the next; only the planes at the slab ends
    // pass between cores.
    const int group = sweepLanes.rows;
    const int blockRows = std::max(1, std::min(group, a.ny));
    // Rows 1 and ny border the boundary layer, so their cells all take the full path: they go
    // alone, and the groups of lanes hold rows 2..ny−1. (In a group, a row of the full path would
    // take every step of its group out of the vector lanes.)
    const int lead = group > 1 && a.ny > group ? 1 : 0;
    const int trail = lead;
    const int blocks = std::max(1, (a.ny - lead - trail + blockRows - 1) / blockRows);
    // Slabs of work in proportion to each thread's pace: the pipeline runs at the pace of its
    // slowest slab.
    const std::vector<int> firstPlane = data.SweepPaces.Slabs(data.SweepWork, a.nx, count);
    const auto slabStart = [&](int t) { return firstPlane[static_cast<std::size_t>(t)]; };
    // A block of rows goes in parts along the rows where they are long, so that the slab after
    // can start sooner: the pipeline fills in count − 1 parts instead of count − 1 blocks. The
    // parts are cut at whole vector blocks of steps.
    const int parts = count == 1 ? 1 : std::clamp(a.nz / 64, 1, 4);
    const auto partOf = [&](int p) {
        const auto stepAt = [&](int q) { return 2 + group * ((a.nz - 2) * q / parts / group); };
        const int lastStep = a.nz - 1 + MaxGroupRows - 1;
        return RowPart{stepAt(p), p == parts - 1 ? lastStep : stepAt(p + 1) - 1, p == 0, p == parts - 1};
    };
    std::vector<PaddedCounter> done(static_cast<std::size_t>(count));  // parts each slab has swept
    // Σ|r| is summed as the serial sweep sums it: each row by the thread that sweeps it, the rows
    // of a plane in order, then the planes in order.
    std::vector<double> planeSums(static_cast<std::size_t>(a.nx) + 1);
    std::vector<TemperatureWatch> watches(static_cast<std::size_t>(count), TemperatureWatch(run));
    std::vector<double> busy(static_cast<std::size_t>(count));  // seconds each thread swept

    threads.Pool.Run(count, [&](int t) {
        const auto start = std::chrono::steady_clock::now();
        double waited = 0;
        // Each thread watches on its own stack, away from the others' cache lines.
        TemperatureWatch watch(run);
        SweepScratch scratch(a.nz);
        const int i0 = slabStart(t), i1 = slabStart(t + 1) - 1;
        ClearOuterFlows(a, i0, i1);
        const std::size_t rowCount = static_cast<std::size_t>(a.ny) + 1;
        std::vector<double> rowSums(static_cast<std::size_t>(i1 - i0 + 1) * rowCount);
        const SweepContext x{state, data, a, relaxedStep, functionValue};
        RowGroup groups[MaxBlockGroups];
        for (int b = 0; b < blocks; ++b) {
            const int j1 = b == 0 ? 1 : lead + b * blockRows + 1;
            const int j2 = b == blocks - 1 ? a.ny : lead + (b + 1) * blockRows;
            for (int p = 0; p < parts; ++p) {
                const RowPart part = partOf(p);
                for (int i = i0; i <= i1; ++i) {
                    // What needs nothing of plane i−1 is made before waiting for it.
                    int made = 0;
                    for (int j = j1, slot = 0; j <= j2; ++made) {
                        const int n = j == lead || (trail && j == a.ny) ? 1 : std::min(group, a.ny - trail - j + 1);
                        PrepareGroup(x, groups[made], i, j, n, part.Shifted(slot - made), scratch, slot);
                        j += n, slot += n;
                    }
                    if (i == i0 && t > 0) waited += TimedWaitFor(done[static_cast<std::size_t>(t - 1)].value, b * parts + p + 1);
                    double* planeRowSums = rowSums.data() + static_cast<std::size_t>(i - i0) * rowCount;
                    for (int m = 0; m < made; ++m) {
                        AddLowerX(x, groups[m]);
                        SweepGroup(x, groups[m], watch, planeRowSums);
                    }
                }
                Publish(done[static_cast<std::size_t>(t)].value, b * parts + p + 1);
            }
            if (t == 0 && events) observer.ProcessPendingEvents();
        }
        for (int i = i0; i <= i1; ++i) {
            const double* planeRowSums = rowSums.data() + static_cast<std::size_t>(i - i0) * rowCount;
            double planeSum = 0;
            for (int j = 1; j <= a.ny; ++j) planeSum += planeRowSums[j];
            planeSums[static_cast<std::size_t>(i)] = planeSum;
        }
        watches[static_cast<std::size_t>(t)] = watch;
        busy[static_cast<std::size_t>(t)] =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() - waited;
    });
    data.SweepPaces.Note(data.SweepWork, firstPlane, busy);

    double sumAbs = 0;
    for (int i = 1; i <= a.nx; ++i) sumAbs += planeSums[static_cast<std::size_t>(i)];
    TemperatureWatch watch(run);
    for (const TemperatureWatch& part : watches) Merge(watch, part);
    FinishSorSweep(state, observer, sumAbs, watch);
    return watch.finite;
}

constexpr int TrialSweeps = 3;
constexpr int SweepsBetweenTrials = 300;

}  // namespace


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
        for (int c = 1; c < count; c *= 2) tuning.counts.push_back(c);
        tuning.counts.push_back(count);
        tuning.candidates = tuning.counts;
    }
    if (tuning.probe < 0) {
        if (++tuning.sinceProbe < SweepsBetweenTrials)
            return SweepAtCount(state, data, {threads.Pool, tuning.chosen, false}, observer);
        // Later rounds try the chosen count and its neighbours only: a count far from the best
        // costs much to time (one thread sweeps several times slower), and when the machine's
        // load changes the choice walks there round by round.
        const auto at = std::find(tuning.counts.begin(), tuning.counts.end(), tuning.chosen) - tuning.counts.begin();
        const auto from = std::max<std::ptrdiff_t>(0, at - 1);
        const auto to = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(tuning.counts.size()), at + 2);
        tuning.candidates.assign(tuning.counts.begin() + from, tuning.counts.begin() + to);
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
