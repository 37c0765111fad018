// The steady sweep on all cores: a pipeline of bands of rows along j, one per thread, through the
// i-planes, with groups of rows swept by one vector step each.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "core/model/CellFaces.h"
#include "core/solver/KernelSupport.h"
#include "core/solver/SolverThreads.h"
#include "core/solver/SteadySweep.h"
#include "core/solver/SweepLanes.h"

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

// One cell of the steady sweep in full, as the serial sweep makes it, in place; its old and new
// temperature, to be noted when it moved (a material cell).
struct CellMove {
    double oldTemp, newTemp;
    bool moved;
};

CellMove SweepCell(const NumericalGrid& grid, const Arrays& a, SweepCursor& row, int k, double relaxedStep,
                   float functionValue, double& rowSum) {
    const std::size_t c = row.base + k;
    double* temp = a.temp;
    const std::uint8_t cellKind = a.kind[c];
    if (cellKind != CellInterior && cellKind != CellSurface) {
        a.flow[c] = 0;
        return {0, 0, false};
    }
    const double t = temp[c];
    float r = 0;
    for (; row.term != row.termEnd && row.term->K == k; ++row.term) {
        r = r + FaceTermFlow(*row.term, t, functionValue);
    }
    if (cellKind == CellInterior) {
        r = SubtractInteriorFaceFlows(a, c, t, r);
    } else {
        r = AddSteadySurfaceFaces(grid, row.i, row.j, k, c, t, r);
    }
    r = row.sources.Add(r, k);
    a.flow[c] = r;
    rowSum += std::fabs(r);
    const double updated = t + relaxedStep / a.cap[c] * r;
    temp[c] = updated;
    return {t, updated, true};
}

// A part of a group's rows, cut along the skewed steps (see MaxGroupRows): the steps
// stepFrom..stepTo, in which row m sweeps its cells k = step − m of 2..nz−1; the first part also
// sweeps the cells k = 1, the last the cells k = nz. Within a part a row needs the new
// temperatures of the row before it up to the part's last cell, so each row ends where the row
// before ends or earlier: a group's rows end one cell apart, and the next group starts where the
// last row of the group before ends (Shifted).
struct RowPart {
    int stepFrom, stepTo;
    bool first, last;
    RowPart Shifted(int rows) const { return {stepFrom - rows, stepTo - rows, first, last}; }
    // The cells k of row m that the part sweeps (the first part always k = 1, the last k = nz).
    int KFrom(int m, int nz) const {
        const int k = first ? 1 : std::max(2, stepFrom - m);
        return last ? std::min(k, nz) : k;
    }
    int KTo(int m, int nz) const {
        const int k = last ? nz : std::min(nz - 1, stepTo - m);
        return first ? std::max(k, 1) : k;
    }
};

// A thread's working rows, those of the group it sweeps: per row the prepared terms and which
// cells take the short path (interior, no face-list term, at most one heat source in the row).
// The skewed steps of a group read a row from k = 2 − MaxGroupRows (less one for the −z
// conductance) to nz − 1 + 2·(MaxGroupRows − 1), in lanes that take no part beyond 1..nz, so a
// row holds k = −MaxGroupRows .. nz+1+2·MaxGroupRows.
struct SweepScratch {
    static constexpr std::size_t Below = MaxGroupRows, Above = 2 * MaxGroupRows;
    std::size_t length;
    std::vector<float> partial;
    std::vector<std::uint8_t> quick;
    explicit SweepScratch(int nz)
        : length(Below + static_cast<std::size_t>(nz) + 2 + Above), partial(MaxGroupRows * length),
          quick(partial.size()) {}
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
    const float* dzDown;  // see GroupRows
};

// The widths of the cells along z in reverse order, as GroupRows::dzDown reads them; the array and
// the offset in it of k = 0.
std::pair<std::vector<float>, std::size_t> ReversedWidths(const NumericalGrid& grid, int nz) {
    const int below = SweepScratch::Below, above = SweepScratch::Above;
    const std::size_t zero = static_cast<std::size_t>(nz) + 1 + above;
    std::vector<float> down(zero + below + 1);
    for (int k = 1; k <= nz; ++k) down[zero - k] = grid.CellDZ[k];
    return {std::move(down), zero};
}

// A group of rows of one plane, swept together (see MaxGroupRows).
struct RowGroup {
    GroupRows g;
    RowPart part;
    SweepCursor rows[MaxGroupRows];
    const std::uint8_t* quick[MaxGroupRows];
    bool everyQuick;  // whether every cell of the part from k = 2 to nz − 1 takes the short path
    int i, j0, n;
};

// A group's preparation, all that needs no new temperature of plane i: the short-path marks, the
// +x, +y, +z and −x terms and the rows' heat sources. (Plane i−1 has moved by then: the thread
// swept it, or a band before, which the thread waited for at plane i−1.)
void PrepareGroup(const SweepContext& x, RowGroup& group, int i, int j0, int n, const RowPart& part,
                  SweepScratch& scratch) {
    group.part = part;
    const Arrays& a = x.a;
    const NumericalGrid& grid = x.state.Grid;
    GroupRows& g = group.g;
    group.i = i, group.j0 = j0, group.n = n;
    g.north = a.temp + i * a.si + (j0 - 1) * a.sj;
    g.relaxedStep = x.relaxedStep;
    g.dzDown = x.dzDown;
    bool everyCell = n == sweepLanes.rows, someCell = false;
    group.everyQuick = true;
    for (int m = 0; m < n; ++m) {
        SweepCursor& row = group.rows[m];
        row = CursorOf(x.state, x.data, a, i, j0 + m);
        const std::size_t at = scratch.At(m);
        g.temp[m] = a.temp + row.base, g.flow[m] = a.flow + row.base;
        g.condYLow[m] = a.condY + row.base - a.sj, g.condZ[m] = a.condZ + row.base;
        float* partial = scratch.partial.data() + at;
        g.partial[m] = partial, g.cap[m] = a.cap + row.base;
        std::uint8_t* marks = scratch.quick.data() + at;
        group.quick[m] = marks;
        const int sources = static_cast<int>(row.sources.last - row.sources.first);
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
        const int kFrom = part.KFrom(m, a.nz), kTo = part.KTo(m, a.nz);
        MarkInterior(marks, a.kind + row.base, kFrom, kTo, sources <= 1);
        for (const SolverKernelData::FaceTerm* t = row.term; t != row.termEnd; ++t) marks[t->K] = 0;
        const int quickFrom = std::max(2, kFrom), quickTo = std::min(a.nz - 1, kTo);
        const std::size_t quickCells = static_cast<std::size_t>(quickTo - quickFrom + 1);
        if (quickFrom <= quickTo && std::memchr(marks + quickFrom, 0, quickCells)) group.everyQuick = false;
        // The full path goes on from kFrom with the row's face-list terms from there.
        while (row.term != row.termEnd && row.term->K < kFrom) ++row.term;
        g.powerXY[m] = powerXY;
        const PreparedRow p{g.temp[m], a.condX + row.base, a.condY + row.base, a.condZ + row.base,
                            a.condX + row.base - a.si, a.si, a.sj, partial};
        int k = sweepLanes.prepare ? sweepLanes.prepare(p, kFrom, kTo) : kFrom;
        for (; k <= kTo; ++k) {
            const double t = p.temp[k];
            float r = 0.0f - static_cast<float>((t - p.temp[k + p.si]) * p.condX[k]);
            r = r - static_cast<float>((t - p.temp[k + p.sj]) * p.condY[k]);
            r = r - static_cast<float>((t - p.temp[k + 1]) * p.condZ[k]);
            r = r - static_cast<float>((t - p.temp[k - p.si]) * p.condXLow[k]);
            p.partial[k] = r;
        }
    }
    g.sources = everyCell && someCell ? EverySourceCell : someCell ? SomeSourceCells : NoSourceCells;
    // Lanes beyond the group read the last row again and store nothing.
    for (int m = n; m < MaxGroupRows; ++m) {
        g.temp[m] = g.temp[n - 1], g.flow[m] = g.flow[n - 1];
        g.partial[m] = g.partial[n - 1], g.powerXY[m] = 0;
        g.condYLow[m] = g.condYLow[n - 1], g.condZ[m] = g.condZ[n - 1], g.cap[m] = g.cap[n - 1];
        g.sourceK1[m] = 1, g.sourceK2[m] = 0;
    }
}

// The rows that the thread sweeps after a group: their data is asked for while the group is swept.
struct NextRows {
    int i, j0, n;
};

// Sweeps the cells of a prepared group, adding the |r| of row j to rowSums[j]. A row with more
// than one heat source takes the full path in every cell.
void SweepGroup(const SweepContext& x, RowGroup& group, const NextRows& next, WatchExtremes& rowWatch,
                double* rowSums) {
    WatchExtremes watch = rowWatch;
    const Arrays& a = x.a;
    const NumericalGrid& grid = x.state.Grid;
    GroupRows& g = group.g;
    const RowPart& part = group.part;
    const int n = group.n, nz = a.nz;
    const std::size_t sj = a.sj;
    LaneWatch lanes;
    for (int m = 0; m < n; ++m) lanes.rowSum[m] = rowSums[group.j0 + m];  // the row goes on from the part before
    WatchExtremes cells;
    // The −y and −z terms, the heat source and the move of a short-path cell: the part that
    // waits for the new temperatures of the cells before it.
    const auto quickCell = [&](int m, int k) __attribute__((always_inline)) {
        double* tm = g.temp[m];
        const double t = tm[k];
        float r = g.partial[m][k];
        r = r - static_cast<float>((t - tm[k - sj]) * g.condYLow[m][k]);
        r = r - static_cast<float>((t - tm[k - 1]) * g.condZ[m][k - 1]);
        if (k >= g.sourceK1[m] && k <= g.sourceK2[m]) r = r + static_cast<float>(g.powerXY[m] * g.dzDown[-k]);
        g.flow[m][k] = r;
        lanes.rowSum[m] += std::fabs(r);
        const double updated = t + g.relaxedStep / g.cap[m][k] * r;
        tm[k] = updated;
        cells.Note(t, updated);
    };
    const auto anyCell = [&](int m, int k) __attribute__((always_inline)) {
        if (group.quick[m][k]) {
            quickCell(m, k);
        } else {
            const CellMove move = SweepCell(grid, a, group.rows[m], k, x.relaxedStep, x.functionValue, lanes.rowSum[m]);
            if (move.moved) cells.Note(move.oldTemp, move.newTemp);
        }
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
        if (group.everyQuick) return true;  // the steps only reach cells of the part from kLo to kHi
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
    // The rows swept next are asked for in pieces, one after each vector block and about as many
    // as the blocks, so that the requests overlap the computing instead of queueing up at once
    // (a whole row at a time filled the processor's queue of misses and stalled it).
    const int piecesPerRow = std::clamp((lastStep - step + 1) / (sweepLanes.rows * std::max(1, next.n)), 1, 8);
    const int pieces = next.n * piecesPerRow;
    int pieceEnd[9];  // piece q of a row holds the cells pieceEnd[q] + 1 .. pieceEnd[q + 1]
    for (int q = 0; q <= piecesPerRow; ++q) pieceEnd[q] = nz * q / piecesPerRow;
    int fetched = 0, fetchRow = next.j0, fetchPart = 0;
    const auto fetchPiece = [&] {
        PrefetchRows(a, next.i, fetchRow, fetchRow, pieceEnd[fetchPart] + 1, pieceEnd[fetchPart + 1]);
        if (++fetchPart == piecesPerRow) fetchPart = 0, ++fetchRow;
        ++fetched;
    };
    PrefetchRowBefore(a, next.i, next.j0 - 1, 1, nz);
    if (next.i <= a.nx) {  // where the rows' face-list terms and heat sources are
        const std::size_t nextRow = static_cast<std::size_t>(next.i) * (x.data.Ny + 2) + next.j0;
        __builtin_prefetch(x.data.FaceRowStart.data() + nextRow);
        __builtin_prefetch(x.data.SourceRowStart.data() + nextRow);
    }
    if (sweepLanes.block) {
        // A step whose block of w steps holds a cell of the full path goes alone, as do the
        // last steps of a part that make no whole block. At the end of the rows a block may
        // reach past the last step: its lanes there lie beyond kHi, take no part and store
        // nothing.
        while (step <= lastStep) {
            const bool full = n == w && step - (w - 1) >= g.kLo && step + w - 1 <= g.kHi;
            if ((step + w - 1 <= lastStep || part.last) && allQuick(step, full)) {
                sweepLanes.block(g, step, full, lanes);
                step += w;
                if (fetched < pieces) fetchPiece();
            } else {
                scalarStep(step++);
            }
        }
    }
    for (; step <= lastStep; ++step) scalarStep(step);
    while (fetched < pieces) fetchPiece();
    if (part.last && nz >= 2)
        for (int m = 0; m < n; ++m) anyCell(m, nz);
    lanes.Fold(cells);
    lanes.FoldInto(watch);
    for (int m = 0; m < n; ++m) rowSums[group.j0 + m] = lanes.rowSum[m];
    rowWatch = watch;
}

// Sweeps `sweeps` times, then sets the run values of each sweep in turn, calling between() after
// each but the last; stops at a sweep that leaves a temperature that is not a finite number and
// returns false.
bool SweepAtCount(State& state, const SolverKernelData& data, KernelThreads threads, RunObserver& observer,
                  int sweeps, const std::function<void()>& between) {
    RunState& run = state.Run;
    NumericalGrid& grid = state.Grid;
    const Arrays a(grid);
    const double relaxedStep = static_cast<double>(state.Solver.RelaxationCoeff) * run.TimeStep;
    const float functionValue = state.Problem.TimeFunction.Value;
    const bool events = !state.Flags.TurboMode;
    // The rows go in blocks of a lane group's rows. Rows 1 and ny border the boundary layer, so
    // their cells all take the full path: they go alone, and the groups of lanes hold rows
    // 2..ny−1. (In a group, a row of the full path would take every step of its group out of the
    // vector lanes.)
    const int group = sweepLanes.rows;
    const int blockRows = std::max(1, std::min(group, a.ny));
    const int lead = group > 1 && a.ny > group ? 1 : 0;
    const int trail = lead;
    const int blocks = std::max(1, (a.ny - lead - trail + blockRows - 1) / blockRows);
    const auto blockFirst = [&](int b) { return b == 0 ? 1 : lead + b * blockRows + 1; };
    const auto blockLast = [&](int b) { return b == blocks - 1 ? a.ny : lead + (b + 1) * blockRows; };
    // The rows of the group that starts at row j of a block that ends at row last.
    const auto groupRows = [&](int j, int last) {
        if (j == lead || (trail && j == a.ny)) return 1;
        return std::min(group, std::min(last, a.ny - trail) - j + 1);
    };
    // The groups of all blocks in order; block b's start at groups[blockGroup[b]].
    std::vector<NextRows> groups;  // (plane left open)
    std::vector<std::size_t> blockGroup(static_cast<std::size_t>(blocks) + 1);
    for (int b = 0; b < blocks; ++b) {
        blockGroup[static_cast<std::size_t>(b)] = groups.size();
        for (int j = blockFirst(b); j <= blockLast(b); j += groups.back().n)
            groups.push_back({0, j, groupRows(j, blockLast(b))});
    }
    blockGroup.back() = groups.size();
    const auto firstGroup = [&](int b) { return blockGroup[static_cast<std::size_t>(b)]; };

    // Each thread sweeps a band of blocks of rows through all the planes, plane after plane.
    // Plane i of a band waits until the band before has swept its plane i, whose last row the
    // band's first row reads new, while the band after has not yet begun plane i and still holds
    // the old temperatures of its first row, which the band's last row reads. The bands thus
    // follow one another at one plane's distance, and a band's rows are long stretches of memory.
    //
    // The bands hold work in proportion to each thread's pace, as the pipeline runs at the pace
    // of its slowest band. Whole blocks would share the work too coarsely, so the block at the
    // border of two bands is shared by planes: it belongs to the band before up to some plane and
    // to the band after from there on. Cells then only ever pass from a band to the band after as
    // i grows, so the one wait above still orders every neighbour: a cell's −x neighbour was swept
    // by its own band or one before, its +x neighbour is swept by its own band or one after.
    constexpr int Shares = 16;  // parts of a block's planes that a border can leave on either side
    const int count = std::max(1, std::min(threads.Count, blocks));
    const int units = blocks * Shares;
    std::vector<double> unitWork(static_cast<std::size_t>(units) + 1);  // of units 1..u
    for (int b = 0; b < blocks; ++b) {
        const double before = b == 0 ? 0 : data.SweepRowWork[static_cast<std::size_t>(blockLast(b - 1))];
        const double block = data.SweepRowWork[static_cast<std::size_t>(blockLast(b))] - before;
        for (int f = 1; f <= Shares; ++f)
            unitWork[static_cast<std::size_t>(b * Shares + f)] = before + block * f / Shares;
    }
    const std::vector<int> firstUnit = data.SweepPaces.Slabs(unitWork, units, count);  // from 1
    // The first block of band t in plane i: the units before the band hold u / Shares whole
    // blocks and the next block up to plane nx·(u mod Shares)/Shares.
    const auto bandStart = [&](int t, int i) {
        const int before = firstUnit[static_cast<std::size_t>(t)] - 1;
        return before / Shares + (i <= a.nx * (before % Shares) / Shares ? 1 : 0);
    };
    // The first and the last plane are all cells of the full path where a face of the grid holds a
    // boundary condition, several times the work of the planes between. Swept whole, each band's
    // share of them would hold up the bands after in turn, at the start and at the end of the
    // sweep; so these two planes go in parts along the skewed steps, and a band waits for the part
    // of the band before only. A group's steps are shifted by the rows of the groups before it
    // in the plane (see RowPart).
    const int heavyParts = count > 1 && a.nz >= 2 * MaxGroupRows ? 16 : 1;
    std::vector<int> groupShift(groups.size());
    for (std::size_t g = 1; g < groups.size(); ++g) groupShift[g] = groupShift[g - 1] + groups[g - 1].n - 1;
    const int stepSpan = a.nz + groupShift.back() + MaxGroupRows;
    const RowPart whole{2, stepSpan + 2, true, true};
    const auto partOf = [&](int p) {
        const auto stepAt = [&](int q) { return 2 + group * (stepSpan * q / heavyParts / group); };
        return RowPart{stepAt(p), p == heavyParts - 1 ? stepSpan + 2 : stepAt(p + 1) - 1, p == 0, p == heavyParts - 1};
    };
    // Parts of planes each band has swept: in sweep n (from 0) plane i is done at
    // (n·nx + i)·heavyParts, part p of a heavy plane i at (n·nx + i − 1)·heavyParts + p + 1.
    std::vector<PaddedCounter> done(static_cast<std::size_t>(count));
    const int perSweep = a.nx * heavyParts;
    // Σ|r| is summed as the serial sweep sums it: each row by the thread that sweeps it, then the
    // rows of a plane in order, then the planes in order.
    const std::size_t rowCount = static_cast<std::size_t>(a.ny) + 1;
    const std::size_t sweepRows = (static_cast<std::size_t>(a.nx) + 1) * rowCount;
    std::vector<double> rowSums(static_cast<std::size_t>(sweeps) * sweepRows);
    // The temperature extremes of each thread in each sweep.
    std::vector<WatchExtremes> extremes(static_cast<std::size_t>(sweeps) * count);
    std::vector<double> busy(static_cast<std::size_t>(count));  // seconds each thread swept
    const auto widths = ReversedWidths(grid, a.nz);

    threads.Pool.Run(count, [&](int t) {
        const auto start = std::chrono::steady_clock::now();
        double waited = 0;
        // Each thread watches on its own stack, away from the others' cache lines.
        WatchExtremes watch;
        double* sums = rowSums.data();  // of the present sweep
        SweepScratch scratch(a.nz);
        ClearOuterFlows(a, 1 + a.nx * t / count, a.nx * (t + 1) / count);
        const SweepContext x{state, data, a, relaxedStep, functionValue, widths.first.data() + widths.second};
        const auto rowsAt = [&](int i, std::size_t g) {
            return g < groups.size() ? NextRows{i, groups[g].j0, groups[g].n} : NextRows{a.nx + 1, 1, 0};
        };
        const auto waitForBandBefore = [&](int progress) {
            waited += TimedWaitFor(done[static_cast<std::size_t>(t - 1)].value, progress);
        };
        RowGroup current;
        // Sweeps a part of a group, after the band before has swept its part `after` when that is
        // not 0.
        const auto sweep = [&](const NextRows& rows, const NextRows& next, const RowPart& part, int after) {
            PrepareGroup(x, current, rows.i, rows.j0, rows.n, part, scratch);
            // What needs nothing of the band before is made before waiting for it.
            if (after > 0) waitForBandBefore(after);
            SweepGroup(x, current, next, watch, sums + static_cast<std::size_t>(rows.i) * rowCount);
        };
        // Alone, the thread sweeps a block through all the planes before the next block, so that
        // the rows of plane i+1 that plane i reads are still in the caches when their turn comes.
        const auto sweepAlone = [&] {
            for (int b = 0; b < blocks; ++b) {
                const std::size_t g1 = firstGroup(b), g2 = firstGroup(b + 1);
                for (int i = 1; i <= a.nx; ++i)
                    for (std::size_t g = g1; g < g2; ++g) {
                        const NextRows next = g + 1 < g2 ? rowsAt(i, g + 1)
                                              : i < a.nx  ? rowsAt(i + 1, g1)
                                                          : rowsAt(1, g2);
                        sweep(rowsAt(i, g), next, whole, 0);
                    }
                if (events) observer.ProcessPendingEvents();
            }
        };
        // Sweep n of the thread's band. The sweeps follow one another without a break: a band goes
        // on to plane 1 of the next sweep as soon as it has swept plane nx, while the bands after
        // it are still finishing. Besides waiting for the band before, plane i of a band then
        // also waits until the last band (and so every band) has swept plane i+1 of the sweep
        // before: what the band reads as old temperatures (the row after its last row and its own
        // rows of plane i+1, whichever bands swept them then) are those the sweep before left, and
        // what it overwrites has been read by the cells of the sweep before.
        const auto sweepBand = [&](int n) {
            for (int i = 1; i <= a.nx; ++i) {
                if (n > 0 && t + 1 < count)
                    waited += TimedWaitFor(done[static_cast<std::size_t>(count) - 1].value,
                                           (n - 1) * perSweep + std::min(i + 1, a.nx) * heavyParts);
                const std::size_t g1 = firstGroup(bandStart(t, i)), g2 = firstGroup(bandStart(t + 1, i));
                const int parts = i == 1 || i == a.nx ? heavyParts : 1;
                for (int p = 0; p < parts; ++p) {
                    const RowPart part = parts == 1 ? whole : partOf(p);
                    const int progress = n * perSweep + (parts == 1 ? i * heavyParts : (i - 1) * heavyParts + p + 1);
                    for (std::size_t g = g1; g < g2; ++g) {
                        const std::size_t nextPlane = firstGroup(bandStart(t, std::min(i + 1, a.nx)));
                        const NextRows next = g + 1 < g2 ? rowsAt(i, g + 1) : rowsAt(i + 1, nextPlane);
                        sweep(rowsAt(i, g), next, part.Shifted(groupShift[g]), g == g1 && t > 0 ? progress : 0);
                    }
                    // A band with no rows in this plane still passes the plane on in order.
                    if (g1 == g2 && t > 0) waitForBandBefore(progress);
                    Publish(done[static_cast<std::size_t>(t)].value, progress);
                }
                if (t == 0 && events && i % 8 == 0) observer.ProcessPendingEvents();
            }
        };
        for (int n = 0; n < sweeps; ++n) {
            if (count == 1) sweepAlone();
            else sweepBand(n);
            // The extremes of the sweep are kept and the thread's watch starts again.
            extremes[static_cast<std::size_t>(n) * count + t] = watch;
            watch = WatchExtremes{};
            sums += sweepRows;
        }
        busy[static_cast<std::size_t>(t)] =
            (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() - waited) / sweeps;
    });
    data.SweepPaces.Note(unitWork, firstUnit, busy);

    for (int n = 0; n < sweeps; ++n) {
        const double* sweepSums = rowSums.data() + static_cast<std::size_t>(n) * sweepRows;
        double sumAbs = 0;
        for (int i = 1; i <= a.nx; ++i) {
            const double* planeRowSums = sweepSums + static_cast<std::size_t>(i) * rowCount;
            double planeSum = 0;
            for (int j = 1; j <= a.ny; ++j) planeSum += planeRowSums[j];
            sumAbs += planeSum;
        }
        WatchExtremes sweepExtremes;
        for (int t = 0; t < count; ++t) sweepExtremes.Merge(extremes[static_cast<std::size_t>(n) * count + t]);
        // The range of the relative change is that of the sweep before, set just now.
        TemperatureWatch watch(run);
        sweepExtremes.FoldInto(watch);
        run.PrevSumInternalFlow = run.SumInternalFlow;
        FinishSorSweep(state, observer, sumAbs, watch);
        if (!watch.finite) return false;
        if (n + 1 < sweeps) between();
    }
    return true;
}

}  // namespace


}  // namespace kernels

using namespace kernels;

bool ParallelSorSweep(State& state, const SolverKernelData& data, KernelThreads threads,
                      RunObserver& observer) {
    const int count = std::max(1, std::min(threads.Count, data.Nx));
    const auto sweep = [&](int way) {
        if (way == SolverKernelData::NarrowWay) return ThinGridSweep(state, data, observer);
        return SweepAtCount(state, data, {threads.Pool, way, false}, observer, 1, {});
    };
    if (!threads.Adaptive) return sweep(count);
    return RunChosenWay(data.Tuning, count, sweep);
}

int ParallelSorSweeps(State& state, const SolverKernelData& data, KernelThreads threads, RunObserver& observer,
                      int sweeps, const std::function<void()>& between, bool& finite) {
    const int count = std::max(1, std::min(threads.Count, data.Nx));
    SolverKernelData::SweepTuning& tuning = data.Tuning;
    int at = count;
    if (threads.Adaptive) {
        // While the ways are timed, and when the next timing is due, sweep by sweep.
        if (tuning.forCount != count || tuning.probe >= 0 || tuning.sinceProbe + sweeps >= CallsBetweenTrials)
            sweeps = 1;
        else
            at = tuning.chosen;
    }
    if (sweeps <= 1 || at <= 1) {
        finite = ParallelSorSweep(state, data, threads, observer);
        return 1;
    }
    tuning.sinceProbe += sweeps;
    int set = 1;  // sweeps whose run values are set
    finite = SweepAtCount(state, data, {threads.Pool, at, false}, observer, sweeps, [&] {
        ++set;
        between();
    });
    return set;
}

}  // namespace fento
