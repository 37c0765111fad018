// The steady sweep and the transient step on one thread for grids whose rows along z are short (a
// model one or a few cells thick) or that are small: the cells one by one, in scalars, with
// nothing prepared per row but where the row's face-list terms and heat sources lie. In the sweep
// two lines of cells go side by side, the second one cell behind the first, so that the processor
// works on two cells at once instead of waiting for each cell's new temperature before the next
// can move (more lines no longer fit the registers and were slower). A grid one cell thick along
// z, whose rows are single cells, is swept in vector lanes, a wavefront across the planes
// (FlatWaveSweep.cpp), or where the lanes are narrower than 4 by lines of its own (SweepFlatLines).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/model/CellFaces.h"
#include "core/solver/KernelSupport.h"
#include "core/solver/SteadySweep.h"

namespace fento {
namespace kernels {
namespace {

// Lines swept side by side.
constexpr int ThinLines = 2;

// A line of cells in the order of the serial sweep: from (i, j, 1) on, k fastest, then j.
struct Line {
    std::size_t c;  // the cell's index
    int i, j, k;
    const SolverKernelData::FaceTerm *term, *termEnd;  // the face-list terms of the row from k on
    const int *source, *sourceEnd;                     // the heat sources of the row
    // Where the next row's face-list terms and heat sources end (the rows of a plane follow one
    // another in the lists, so each row's begin where the row before ended).
    const std::uint32_t *nextTermEnd, *nextSourceEnd;
    // A row with one heat source: its power per unit length along z (the source's power
    // density times the cells' widths along x and y, multiplied in that order as the serial sweep
    // does) and its cells k; otherwise none (sourceK1 > sourceK2) or several (manySources).
    double powerXY;
    int sourceK1, sourceK2;
    bool manySources;
    double rowSum, planeSum;
};

// The extremes of the new temperatures, noted without branches (which the processor would often
// guess wrong): the same values as WatchExtremes::Note, into which they are merged.
struct Extremes {
    double maxU = -HUGE_VAL, minU = HUGE_VAL, maxChange = 0, worst = 0;
    void Note(double oldTemp, double newTemp) {
        maxU = newTemp > maxU ? newTemp : maxU;
        minU = newTemp < minU ? newTemp : minU;
        const double change = std::fabs(oldTemp - newTemp);
        maxChange = change > maxChange ? change : maxChange;
        // Not finite: |u| is infinite or NaN, and so is |u| − |u|, whose NaN or 0 is kept.
        const double size = std::fabs(newTemp);
        worst = worst + (size - size);
    }
    void MergeInto(WatchExtremes& watch) const { watch.Merge({maxU, minU, maxChange, worst != 0 || worst != worst}); }
};

struct ThinContext {
    const State& state;
    const SolverKernelData& data;
    const Arrays& a;
    double relaxedStep;
    float functionValue;
};

// Where the line's row (i, j) has its face-list terms and heat sources, the row before's having
// ended there.
inline void NextRow(const ThinContext& x, Line& line) {
    line.termEnd = x.data.FaceTerms.data() + *line.nextTermEnd++;
    line.source = line.sourceEnd;
    line.sourceEnd = x.data.SourceIndex.data() + *line.nextSourceEnd++;
    line.sourceK1 = 1, line.sourceK2 = 0, line.powerXY = 0;
    line.manySources = line.sourceEnd - line.source > 1;
    if (line.sourceEnd - line.source == 1) {
        const THeatSourceRecord& source = x.state.Problem.HeatSources[*line.source];
        const NumericalGrid& grid = x.state.Grid;
        line.powerXY = source.PowerDensity * grid.CellDX[line.i] * grid.CellDY[line.j];
        line.sourceK1 = source.CellK1, line.sourceK2 = source.CellK2;
    }
}

Line LineAt(const ThinContext& x, int i, int j) {
    const std::size_t row = static_cast<std::size_t>(i) * (x.data.Ny + 2) + j;
    Line line{};
    line.c = i * x.a.si + j * x.a.sj + 1, line.i = i, line.j = j, line.k = 1;
    line.term = x.data.FaceTerms.data() + x.data.FaceRowStart[row];
    line.sourceEnd = x.data.SourceIndex.data() + x.data.SourceRowStart[row];
    line.nextTermEnd = &x.data.FaceRowStart[row + 1];
    line.nextSourceEnd = &x.data.SourceRowStart[row + 1];
    NextRow(x, line);
    return line;
}

// Sweeps the line's present cell as the serial sweep does (the face-list flows first, in the order
// the face lists add them, as its flow-clearing and face-list passes leave them), then moves the
// line on to its next cell.
inline __attribute__((always_inline)) void SweepCell(const ThinContext& x, Line& line, Extremes& watch) {
    const Arrays& a = x.a;
    const std::size_t c = line.c, si = a.si, sj = a.sj;
    const int k = line.k;
    const std::uint8_t kind = a.kind[c];
    if (kind == CellInterior || kind == CellSurface) {
        double* temp = a.temp;
        const double t = temp[c];
        float r = 0;
        for (; line.term != line.termEnd && line.term->K == k; ++line.term) {
            r = r + FaceTermFlow(*line.term, t, x.functionValue);
        }
        if (kind == CellInterior) {
            r = SubtractInteriorFaceFlows(a, c, t, r);
        } else {
            // The faces in the order −x, +x, −y, +y, −z, +z, by the neighbour's kind (as
            // AddSteadySurfaceFaces adds them; the area only where a heat-flow face needs it).
            const NumericalGrid& grid = x.state.Grid;
            const std::uint8_t* kinds = a.kind;
            const auto face = [&](std::size_t n, float conductance, auto area) __attribute__((always_inline)) {
                const unsigned neighbour = kinds[n];
                if (neighbour - CellInterior <= CellTempBoundary - CellInterior)
                    r = r + static_cast<float>((temp[n] - t) * conductance);
                else if (neighbour == CellFluxBoundary)
                    r = r + static_cast<float>(temp[n] * area());
            };
            const auto areaX = [&] { return grid.CellDY[line.j] * grid.CellDZ[k]; };
            const auto areaY = [&] { return grid.CellDX[line.i] * grid.CellDZ[k]; };
            const auto areaZ = [&] { return grid.CellDX[line.i] * grid.CellDY[line.j]; };
            face(c - si, a.condX[c - si], areaX);
            face(c + si, a.condX[c], areaX);
            face(c - sj, a.condY[c - sj], areaY);
            face(c + sj, a.condY[c], areaY);
            face(c - 1, a.condZ[c - 1], areaZ);
            face(c + 1, a.condZ[c], areaZ);
        }
        if (k >= line.sourceK1 && k <= line.sourceK2) {
            r = r + static_cast<float>(line.powerXY * x.state.Grid.CellDZ[k]);
        } else if (line.manySources) {
            const NumericalGrid& grid = x.state.Grid;
            for (const int* s = line.source; s != line.sourceEnd; ++s) {
                const THeatSourceRecord& source = x.state.Problem.HeatSources[*s];
                if (k < source.CellK1 || k > source.CellK2) continue;
                const double power = source.PowerDensity * grid.CellDX[line.i] * grid.CellDY[line.j] * grid.CellDZ[k];
                r = r + static_cast<float>(power);
            }
        }
        a.flow[c] = r;
        line.rowSum += std::fabs(r);
        const double updated = t + x.relaxedStep / a.cap[c] * r;
        temp[c] = updated;
        watch.Note(t, updated);
    } else {
        a.flow[c] = 0;
    }
    if (k < a.nz) {
        ++line.c, ++line.k;
    } else {
        // The row ends: its sum goes to the plane's, and the line goes on at the next row.
        line.planeSum += line.rowSum;
        line.rowSum = 0;
        line.c += 3, line.k = 1, ++line.j;
        if (line.j <= a.ny) NextRow(x, line);
    }
}

// Sweeps `count` lines of `length` cells each, line m one cell behind line m − 1. Each cell's
// neighbours on the − sides must be swept before it and those on the + sides after it: along the
// line the order sees to that, and between lines the lag, where line m − 1 holds the cells just
// below line m's (the plane or the row before, at the same place).
void SweepLines(const ThinContext& x, Line* lines, int count, int length, Extremes& watch) {
    const auto some = [&](int from, int to) {
        for (int m = from; m <= to; ++m) SweepCell(x, lines[m], watch);
    };
    if (count < ThinLines || length < ThinLines) {
        for (int s = 0; s < length + count - 1; ++s) some(std::max(0, s - length + 1), std::min(s, count - 1));
        return;
    }
    // The lines enter one by one, run side by side, and leave one by one. While they run side by
    // side, the lines, the watch and the arrays' view are copies of the function's own, which
    // the stores into the per-cell arrays cannot reach, so that they stay in registers.
    for (int s = 0; s < ThinLines - 1; ++s) some(0, s);
    {
        const Arrays a = x.a;
        const ThinContext own{x.state, x.data, a, x.relaxedStep, x.functionValue};
        Line l[ThinLines];
#pragma GCC unroll 16
        for (int m = 0; m < ThinLines; ++m) l[m] = lines[m];
        Extremes w = watch;
        for (int s = ThinLines - 1; s < length; ++s) {
#pragma GCC unroll 16
            for (int m = 0; m < ThinLines; ++m) SweepCell(own, l[m], w);
        }
#pragma GCC unroll 16
        for (int m = 0; m < ThinLines; ++m) lines[m] = l[m];
        watch = w;
    }
    for (int s = length; s < length + ThinLines - 1; ++s) some(s - length + 1, ThinLines - 1);
}

// Grids one cell thick along z (a two-dimensional model), where every row is one cell: the lines
// are planes, along j, FlatLines of them side by side, line m one cell behind line m − 1. Each
// line carries the temperature of the cell it swept last (new where the cell moved): the −y
// neighbour of its next cell and, a step later, the −x neighbour of the next line's cell. So the
// chain from one cell's new temperature to the cells after it stays in registers and does not
// pass through memory. A line's state is small (nothing of a row is looked at but whether it has
// face-list terms or heat sources, and a plane's heat sources are made into one flow per row
// before it is swept), so that three lines go side by side (two and four were slower).
constexpr int FlatLines = 3;

struct FlatLine {
    std::size_t c;
    const std::uint32_t *termRow, *sourceRow;  // FaceRowStart and SourceRowStart at the line's row
    // With heat sources in the plane: the flow of the one heat source of each row j at [j]
    // (+0 where none or several are), else none.
    const float* sourceFlows;
    double last;  // the temperature of the cell swept last
    double planeSum;
    int i, j;
};

// The line of plane i. sourceFlows: room for the flows of its heat sources, Ny + 2 of them.
FlatLine FlatLineAt(const ThinContext& x, int i, float* sourceFlows) {
    const std::size_t row = static_cast<std::size_t>(i) * (x.data.Ny + 2) + 1;
    const std::size_t c = i * x.a.si + x.a.sj + 1;
    const std::uint32_t* sourceRow = &x.data.SourceRowStart[row];
    FlatLine line{c, &x.data.FaceRowStart[row], sourceRow, nullptr, x.a.temp[c - x.a.sj], 0.0, i, 1};
    if (sourceRow[0] == sourceRow[x.data.Ny]) return line;
    // The flow of a row's one heat source, rounded to single as the serial sweep adds it (r + 0
    // is r, r never being −0); rows with several heat sources add them in turn.
    const NumericalGrid& grid = x.state.Grid;
    for (int j = 1; j <= x.data.Ny; ++j) {
        const int* first = x.data.SourceIndex.data() + sourceRow[j - 1];
        const int* last = x.data.SourceIndex.data() + sourceRow[j];
        sourceFlows[j] = 0;
        if (last - first != 1) continue;
        const THeatSourceRecord& source = x.state.Problem.HeatSources[*first];
        if (source.CellK1 <= 1 && source.CellK2 >= 1)
            sourceFlows[j] =
                static_cast<float>(source.PowerDensity * grid.CellDX[i] * grid.CellDY[j] * grid.CellDZ[1]);
    }
    line.sourceFlows = sourceFlows;
    return line;
}

// The heat sources of a row that has several, those whose cells k include 1, added in turn as
// the serial sweep adds them.
__attribute__((noinline)) float AddFlatSources(const ThinContext& x, const FlatLine& line, float r) {
    const int* base = x.data.SourceIndex.data();
    return RowSources{&x.state.Problem, &x.state.Grid, base + line.sourceRow[0], base + line.sourceRow[1], line.i,
                      line.j}
        .Add(r, 1);
}

// Sweeps the line's present cell as the serial sweep does, its −x neighbour's temperature being
// minusX, and moves the line on to its next row.
inline __attribute__((always_inline)) void FlatCell(const ThinContext& x, FlatLine& line, double minusX,
                                                    Extremes& watch) {
    const Arrays& a = x.a;
    const std::size_t c = line.c, si = a.si, sj = a.sj;
    const std::uint8_t kind = a.kind[c];
    double* temp = a.temp;
    double now;
    if (kind == CellInterior || kind == CellSurface) {
        const double t = temp[c];
        const double minusY = line.last;
        float r = 0;
        if (line.termRow[0] != line.termRow[1]) [[unlikely]] {
            const SolverKernelData::FaceTerm* term = x.data.FaceTerms.data() + line.termRow[0];
            const SolverKernelData::FaceTerm* termEnd = x.data.FaceTerms.data() + line.termRow[1];
            for (; term != termEnd; ++term) r = r + FaceTermFlow(*term, t, x.functionValue);
        }
        if (kind == CellInterior) {
            r = r - static_cast<float>((t - temp[c + si]) * a.condX[c]);
            r = r - static_cast<float>((t - temp[c + sj]) * a.condY[c]);
            r = r - static_cast<float>((t - temp[c + 1]) * a.condZ[c]);
            r = r - static_cast<float>((t - minusX) * a.condX[c - si]);
            r = r - static_cast<float>((t - minusY) * a.condY[c - sj]);
            r = r - static_cast<float>((t - temp[c - 1]) * a.condZ[c - 1]);
        } else {
            // As in SweepCell, the faces in the order −x, +x, −y, +y, −z, +z.
            const NumericalGrid& grid = x.state.Grid;
            const std::uint8_t* kinds = a.kind;
            const auto face = [&](std::size_t n, double tn, float conductance, auto area)
                                  __attribute__((always_inline)) {
                const unsigned neighbour = kinds[n];
                if (neighbour - CellInterior <= CellTempBoundary - CellInterior)
                    r = r + static_cast<float>((tn - t) * conductance);
                else if (neighbour == CellFluxBoundary)
                    r = r + static_cast<float>(tn * area());
            };
            const auto areaX = [&] { return grid.CellDY[line.j] * grid.CellDZ[1]; };
            const auto areaY = [&] { return grid.CellDX[line.i] * grid.CellDZ[1]; };
            const auto areaZ = [&] { return grid.CellDX[line.i] * grid.CellDY[line.j]; };
            face(c - si, minusX, a.condX[c - si], areaX);
            face(c + si, temp[c + si], a.condX[c], areaX);
            face(c - sj, minusY, a.condY[c - sj], areaY);
            face(c + sj, temp[c + sj], a.condY[c], areaY);
            face(c - 1, temp[c - 1], a.condZ[c - 1], areaZ);
            face(c + 1, temp[c + 1], a.condZ[c], areaZ);
        }
        if (line.sourceFlows) [[unlikely]] {
            if (line.sourceRow[1] - line.sourceRow[0] > 1) [[unlikely]]
                r = AddFlatSources(x, line, r);
            else
                r = r + line.sourceFlows[line.j];
        }
        a.flow[c] = r;
        // A row of one cell: 0 + |r| is |r|, the row's sum.
        line.planeSum += std::fabs(r);
        now = t + x.relaxedStep / a.cap[c] * r;
        temp[c] = now;
        watch.Note(t, now);
    } else {
        a.flow[c] = 0;
        now = temp[c];
    }
    line.last = now;
    line.c += sj, ++line.j, ++line.termRow, ++line.sourceRow;
}

// Sweeps `count` plane lines of `length` cells each (see FlatLines). Within a step the lines go
// from the last to the first, so that line m − 1 still carries the cell it swept the step before:
// the −x neighbour of line m's present cell. The first line reads that neighbour, of a plane
// swept before, from memory.
void SweepFlatLines(const ThinContext& x, FlatLine* lines, int count, int length, Extremes& watch) {
    const std::size_t si = x.a.si;
    const auto some = [&](int from, int to) {
        for (int m = to; m >= from; --m)
            FlatCell(x, lines[m], m > 0 ? lines[m - 1].last : x.a.temp[lines[m].c - si], watch);
    };
    if (count < FlatLines || length < FlatLines) {
        for (int s = 0; s < length + count - 1; ++s) some(std::max(0, s - length + 1), std::min(s, count - 1));
        return;
    }
    for (int s = 0; s < FlatLines - 1; ++s) some(0, s);
    {
        // The loop's own copies, which the stores into the per-cell arrays cannot reach.
        const Arrays a = x.a;
        const ThinContext own{x.state, x.data, a, x.relaxedStep, x.functionValue};
        FlatLine l[FlatLines];
#pragma GCC unroll 16
        for (int m = 0; m < FlatLines; ++m) l[m] = lines[m];
        Extremes w = watch;
        for (int s = FlatLines - 1; s < length; ++s) {
#pragma GCC unroll 16
            for (int m = FlatLines - 1; m >= 0; --m)
                FlatCell(own, l[m], m > 0 ? l[m - 1].last : a.temp[l[m].c - si], w);
        }
#pragma GCC unroll 16
        for (int m = 0; m < FlatLines; ++m) lines[m] = l[m];
        watch = w;
    }
    for (int s = length; s < length + FlatLines - 1; ++s) some(s - length + 1, FlatLines - 1);
}

}  // namespace

bool ThinGridSweep(State& state, const SolverKernelData& data, RunObserver& observer) {
    RunState& run = state.Run;
    const Arrays a(state.Grid);
    const ThinContext x{state, data, a, static_cast<double>(state.Solver.RelaxationCoeff) * run.TimeStep,
                        state.Problem.TimeFunction.Value};
    const bool events = !state.Flags.TurboMode;
    run.PrevSumInternalFlow = run.SumInternalFlow;
    ClearOuterFlows(a, 1, a.nx);
    Extremes watch;
    double sumAbs = 0;
    WatchExtremes extremes;
    Line lines[ThinLines];
    // One cell thick along z: a wavefront in vector lanes, or without them plane lines carrying
    // their last temperatures (SweepFlatLines).
    if (FlatWaveSweep(state, data, observer, extremes, sumAbs)) {
        // Swept.
    } else if (a.nz == 1) {
        FlatLine flat[FlatLines];
        thread_local std::vector<float> sourceFlows;
        const std::size_t rowsPerPlane = static_cast<std::size_t>(a.ny) + 2;
        if (sourceFlows.size() < FlatLines * rowsPerPlane) sourceFlows.resize(FlatLines * rowsPerPlane);
        for (int i0 = 1; i0 <= a.nx; i0 += FlatLines) {
            const int count = std::min(FlatLines, a.nx - i0 + 1);
            for (int m = 0; m < count; ++m) flat[m] = FlatLineAt(x, i0 + m, sourceFlows.data() + m * rowsPerPlane);
            SweepFlatLines(x, flat, count, a.ny, watch);
            for (int m = 0; m < count; ++m) sumAbs += flat[m].planeSum;
            if (events) observer.ProcessPendingEvents();
        }
    } else if (a.nx >= ThinLines || a.nx >= a.ny) {
        // Whole planes go side by side (each line a plane, in the order of its rows), unless there
        // are too few planes for that and more rows: then the rows of each plane.
        const int length = a.ny * a.nz;
        for (int i0 = 1; i0 <= a.nx; i0 += ThinLines) {
            const int count = std::min(ThinLines, a.nx - i0 + 1);
            for (int m = 0; m < count; ++m) lines[m] = LineAt(x, i0 + m, 1);
            SweepLines(x, lines, count, length, watch);
            // The planes' sums in order, each of its rows' sums in order.
            for (int m = 0; m < count; ++m) sumAbs += lines[m].planeSum;
            if (events) observer.ProcessPendingEvents();
        }
    } else {
        for (int i = 1; i <= a.nx; ++i) {
            double planeSum = 0;
            for (int j0 = 1; j0 <= a.ny; j0 += ThinLines) {
                const int count = std::min(ThinLines, a.ny - j0 + 1);
                for (int m = 0; m < count; ++m) lines[m] = LineAt(x, i, j0 + m);
                SweepLines(x, lines, count, a.nz, watch);
                for (int m = 0; m < count; ++m) planeSum += lines[m].planeSum;
            }
            sumAbs += planeSum;
            if (events) observer.ProcessPendingEvents();
        }
    }
    watch.MergeInto(extremes);
    TemperatureWatch folded(run);
    extremes.FoldInto(folded);
    FinishSorSweep(state, observer, sumAbs, folded);
    return folded.finite;
}

bool ThinGridStep(State& state, const SolverKernelData& data, RunObserver&) {
    const NumericalGrid& grid = state.Grid;
    const Arrays a(state.Grid);
    const double timeStep = state.Run.TimeStep;
    const float listFunctionValue = state.Problem.TimeFunction.Value;
    const double functionValue = state.Problem.TimeFunction.Value;
    const std::size_t si = a.si, sj = a.sj;
    ClearOuterFlows(a, 1, a.nx);
    // The old temperatures of the plane that moves and of the plane before it (plane 0 never
    // moves); the plane after has not moved yet.
    thread_local std::vector<double> copies;
    if (copies.size() < 2 * si) copies.resize(2 * si);
    Extremes watch;
    for (int i = 1; i <= a.nx; ++i) {
        double* here = copies.data() + (i % 2) * si;
        std::memcpy(here, a.temp + i * si, si * sizeof(double));
        const double* below = i == 1 ? a.temp : copies.data() + ((i - 1) % 2) * si;
        const double* above = a.temp + (i + 1) * si;
        // Where the lists of row j of the plane begin (at j) and end (at j + 1).
        const std::uint32_t* termStarts = &data.FaceRowStart[static_cast<std::size_t>(i) * (data.Ny + 2)];
        const std::uint32_t* sourceStarts = &data.SourceRowStart[static_cast<std::size_t>(i) * (data.Ny + 2)];
        const SolverKernelData::FaceTerm* term = data.FaceTerms.data() + termStarts[1];
        for (int j = 1; j <= a.ny; ++j) {
            const SolverKernelData::FaceTerm* termEnd = data.FaceTerms.data() + termStarts[j + 1];
            const int* firstSource = data.SourceIndex.data() + sourceStarts[j];
            const int* lastSource = data.SourceIndex.data() + sourceStarts[j + 1];
            const RowSources sources{&state.Problem, &grid, firstSource, lastSource, i, j};
            for (int k = 1; k <= a.nz; ++k) {
                const std::size_t o = j * sj + k, c = i * si + o;
                const std::uint8_t cellKind = a.kind[c];
                const bool material = cellKind == CellInterior || cellKind == CellSurface;
                const double t = here[o];
                float r = 0;
                for (; term != termEnd && term->K == k; ++term)
                    r = r + FaceTermFlow(*term, t, listFunctionValue);
                // The faces from the lower neighbours (the serial face pass visits them first): an
                // interior cell passes its +x, +y, +z faces to any neighbour, a surface cell to
                // material neighbours only.
                const auto fromBelow = [&](std::uint8_t lowKind) {
                    return lowKind == CellInterior || (lowKind == CellSurface && material);
                };
                if (fromBelow(a.kind[c - si])) r = r + static_cast<float>((below[o] - t) * a.condX[c - si]);
                if (fromBelow(a.kind[c - sj])) r = r + static_cast<float>((here[o - sj] - t) * a.condY[c - sj]);
                if (fromBelow(a.kind[c - 1])) r = r + static_cast<float>((here[o - 1] - t) * a.condZ[c - 1]);
                if (!material) {
                    a.flow[c] = r;
                    continue;
                }
                if (cellKind == CellInterior) {
                    r = r - static_cast<float>((t - above[o]) * a.condX[c]);
                    r = r - static_cast<float>((t - here[o + sj]) * a.condY[c]);
                    r = r - static_cast<float>((t - here[o + 1]) * a.condZ[c]);
                } else {
                    const double neighbourTemp[6] = {below[o], above[o], here[o - sj], here[o + sj], here[o - 1], here[o + 1]};
                    ForEachFace(grid, i, j, k, c, [&](int f, std::size_t n, float conductance, float area) {
                        const double tn = neighbourTemp[f];
                        switch (a.kind[n]) {
                        case CellInterior:
                        case CellSurface:
                            if (f % 2 == 1) r = r - static_cast<float>((t - tn) * conductance);
                            break;
                        case CellTempBoundary: r = r + static_cast<float>((tn - t) * conductance); break;
                        case CellFluxBoundary: r = r + static_cast<float>(tn * area); break;
                        case CellFunctionBoundary:
                            r = r + static_cast<float>((functionValue - t) * conductance);
                            break;
                        default: break;
                        }
                    });
                }
                if (firstSource != lastSource) r = sources.Add(r, k);
                a.flow[c] = r;
                const double updated = t + timeStep / a.cap[c] * r;
                a.temp[c] = updated;
                watch.Note(t, updated);
            }
        }
    }
    WatchExtremes extremes;
    watch.MergeInto(extremes);
    TemperatureWatch folded(state.Run);
    extremes.FoldInto(folded);
    folded.Store(state.Run);
    return folded.finite;
}

}  // namespace kernels
}  // namespace fento
