// The steady sweep on one thread for grids whose rows along z are short (a model one or a few
// cells thick) or that are small: the cells one by one, in scalars, with nothing prepared per row
// but where the row's face-list terms and heat sources lie. Several lines of cells go side by
// side, each a few cells behind the one before, so that the processor works on several cells at
// once instead of waiting for each cell's new temperature before the next can move.
#include <algorithm>
#include <cmath>

#include "core/model/CellFaces.h"
#include "core/solver/CellFlows.h"
#include "core/solver/KernelSupport.h"
#include "core/solver/SteadySweep.h"
#include "core/solver/TransientStep.h"

namespace fento {
namespace kernels {
namespace {

// Lines swept side by side.
constexpr int ThinLines = 4;

// A line of cells in the order of the serial sweep: from (i, j, 1) on, k fastest, then j.
struct Line {
    std::size_t c;  // the cell's index
    int i, j, k;
    const SolverKernelData::FaceTerm *term, *termEnd;  // the face-list terms of the row from k on
    const int *source, *sourceEnd;                     // the heat sources of the row
    double rowSum, planeSum;
};

struct ThinContext {
    const State& state;
    const SolverKernelData& data;
    const Arrays& a;
    double relaxedStep;
    float functionValue;
};

// Where row (i, j)'s face-list terms and heat sources lie.
inline void StartRow(const ThinContext& x, Line& line) {
    const std::size_t row = static_cast<std::size_t>(line.i) * (x.data.Ny + 2) + line.j;
    line.term = x.data.FaceTerms.data() + x.data.FaceRowStart[row];
    line.termEnd = x.data.FaceTerms.data() + x.data.FaceRowStart[row + 1];
    line.source = x.data.SourceIndex.data() + x.data.SourceRowStart[row];
    line.sourceEnd = x.data.SourceIndex.data() + x.data.SourceRowStart[row + 1];
}

Line LineAt(const ThinContext& x, int i, int j) {
    Line line{i * x.a.si + j * x.a.sj + 1, i, j, 1, nullptr, nullptr, nullptr, nullptr, 0, 0};
    StartRow(x, line);
    return line;
}

// Sweeps the line's present cell as the serial sweep does (the face-list flows first, in the order
// the face lists add them, as its flow-clearing and face-list passes leave them), then moves the
// line on to its next cell.
inline __attribute__((always_inline)) void SweepCell(const ThinContext& x, Line& line, WatchExtremes& watch) {
    const Arrays& a = x.a;
    const std::size_t c = line.c, si = a.si, sj = a.sj;
    const int k = line.k;
    const std::uint8_t kind = a.kind[c];
    if (kind == CellInterior || kind == CellSurface) {
        double* temp = a.temp;
        const double t = temp[c];
        float r = 0;
        for (; line.term != line.termEnd && line.term->K == k; ++line.term) {
            const SolverKernelData::FaceTerm& term = *line.term;
            float q = 0;
            switch (term.Kind) {
            case 0: q = term.Value * term.Area; break;
            case 1: q = static_cast<float>((term.Value - t) * term.Conductance); break;
            default: q = static_cast<float>((x.functionValue - t) * term.Conductance); break;
            }
            r = r + q;
        }
        if (kind == CellInterior) {
            r = r - static_cast<float>((t - temp[c + si]) * a.condX[c]);
            r = r - static_cast<float>((t - temp[c + sj]) * a.condY[c]);
            r = r - static_cast<float>((t - temp[c + 1]) * a.condZ[c]);
            r = r - static_cast<float>((t - temp[c - si]) * a.condX[c - si]);
            r = r - static_cast<float>((t - temp[c - sj]) * a.condY[c - sj]);
            r = r - static_cast<float>((t - temp[c - 1]) * a.condZ[c - 1]);
        } else {
            r = AddSteadySurfaceFaces(x.state.Grid, line.i, line.j, k, c, t, r);
        }
        if (line.source != line.sourceEnd) {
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
        if (line.j <= a.ny) StartRow(x, line);
    }
}

// Sweeps `count` lines of `length` cells each, line m one cell behind line m − 1. Each cell's
// neighbours on the − sides must be swept before it and those on the + sides after it: along the
// line the order sees to that, and between lines the lag, where line m − 1 holds the cells just
// below line m's (the plane or the row before, at the same place).
void SweepLines(const ThinContext& x, Line* lines, int count, int length, WatchExtremes& watch) {
    if (count == ThinLines) {
        // The lines enter one by one, run side by side, and leave one by one.
        for (int s = 0; s < ThinLines - 1; ++s)
            for (int m = 0; m <= s; ++m) SweepCell(x, lines[m], watch);
        for (int s = ThinLines - 1; s < length; ++s) {
            SweepCell(x, lines[0], watch);
            SweepCell(x, lines[1], watch);
            SweepCell(x, lines[2], watch);
            SweepCell(x, lines[3], watch);
        }
        for (int s = length; s < length + ThinLines - 1; ++s)
            for (int m = s - length + 1; m < ThinLines; ++m) SweepCell(x, lines[m], watch);
        return;
    }
    for (int s = 0; s < length + count - 1; ++s)
        for (int m = std::max(0, s - length + 1); m <= std::min(s, count - 1); ++m) SweepCell(x, lines[m], watch);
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
    WatchExtremes watch;
    double sumAbs = 0;
    Line lines[ThinLines];
    // Whole planes go side by side (each line a plane, in the order of its rows), unless there are
    // too few planes for that and more rows: then the rows of each plane.
    if (a.nx >= ThinLines || a.nx >= a.ny) {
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
    TemperatureWatch folded(run);
    watch.FoldInto(folded);
    FinishSorSweep(state, observer, sumAbs, folded);
    return folded.finite;
}

bool ThinGridStep(State& state, const SolverKernelData&, RunObserver& observer) {
    ClearCellFlows(state, observer);
    AddFaceListFlows(state);
    TransientFaceFlows(state, observer);
    return ExplicitUpdate(state, observer);
}

}  // namespace kernels
}  // namespace fento
