// The steady sweep of a grid one cell thick along z (a two-dimensional model) on one thread, in
// vector lanes: a wavefront across the planes. Cell (i, j) needs the new temperatures of (i − 1, j)
// and (i, j − 1) only, so the cells of one diagonal i + j do not wait for one another. A strip of
// W planes i0..i0+W−1 goes in steps s = 1, 2, …, lane m of step s sweeping cell (i0 + m, s − m):
// lane m − 1 swept that cell's −x neighbour one step before, and lane m itself its −y neighbour,
// while its +x and +y neighbours are swept in later steps. Every cell thus reads what the serial
// sweep reads and makes the same float and double operations in the same order, bit for bit.
//
// The strip's temperatures are copied per sweep into a skewed buffer in which each step's lanes lie
// side by side (and back after the strip); what a cell's faces need besides the temperatures
// (conductances, face areas, the faces that count, the capacity) is laid out once per preparation
// in the same skewed order (FlatWaveCells). On such a grid every material cell is a surface cell
// (its neighbours along z lie outside the body), which adds its faces in the order −x, +x, −y, +y,
// −z, +z, each by its neighbour's kind; a grid with an interior cell is left to the scalar lines.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include "core/solver/KernelSupport.h"
#include "core/solver/SweepLanes.h"

namespace fento::kernels {

// The lane bits of a cell: face d (0..5: −x, +x, −y, +y, −z, +z) adds a term, face d is a heat-flow
// face (its term the neighbour's value times the area), the cell is a material cell.
constexpr std::int32_t FaceCounts = 1, FaceIsFlux = 1 << 8, LaneMaterial = 1 << 16;
constexpr int FaceCount = 6;
// How the faces d of a strip's cells add their terms: some conduct ((tn − t)·G), some are heat-flow
// faces (tn·A).
constexpr std::uint8_t FaceConducts = 1, FaceFlux = 2;

struct FlatWaveCells {
    int lanes = 0, nx = 0, ny = 0, strips = 0;
    bool interior = false;  // an interior cell was found: the grid is not swept this way
    int steps = 0;  // steps s = 1..steps of each strip
    // By strip, step s − 1 and lane: each face's conductance (or area, for a heat-flow face; 0
    // where the face adds nothing), face after face; the capacity (1 where no cell is swept); the
    // lane bits.
    std::vector<float> coef, cap;
    std::vector<std::int32_t> bits;
    // By strip and step s − 1: the lanes whose cells have face-list terms, or several heat sources.
    std::vector<std::uint16_t> termLanes, manySourceLanes;
    // By strip: how its cells' faces d add their terms (FaceConducts and FaceFlux, as its cells'
    // faces d have them; 0 where no cell's face d counts), and whether it has heat sources.
    struct Strip {
        std::uint8_t faces[FaceCount] = {};
        bool sources = false;
        bool ZFaces() const { return faces[4] || faces[5]; }
        bool Flux() const {
            return std::any_of(std::begin(faces), std::end(faces), [](std::uint8_t how) { return how & FaceFlux; });
        }
    };
    std::vector<Strip> strip;
    // By strip, step s − 1 and lane: the flow of the cell's one heat source, rounded to single as
    // the serial sweep adds it; +0 where there is none or several (those are added in turn, lane by
    // lane). Made on the first sweep and again when a heat source's power density or cells along z
    // have changed: what they were made of.
    std::vector<float> sourceFlows;
    struct Source {
        double density;
        int k1, k2;
        bool operator==(const Source&) const = default;
    };
    std::vector<Source> madeOf;
    bool sourcesMade = false;

    std::size_t Index(int strip, int s) const { return (static_cast<std::size_t>(strip) * steps + s - 1) * lanes; }
};

std::size_t FlatWaveBytes(const FlatWaveCells* cells) {
    if (!cells) return 0;
    return (cells->coef.size() + cells->cap.size() + cells->sourceFlows.size()) * sizeof(float) +
           cells->bits.size() * sizeof(std::int32_t) +
           (cells->termLanes.size() + cells->manySourceLanes.size()) * sizeof(std::uint16_t) +
           cells->strip.size() * sizeof(FlatWaveCells::Strip);
}

namespace {

std::shared_ptr<FlatWaveCells> BuildFlatWaveCells(State& state, const SolverKernelData& data, int lanes) {
    const NumericalGrid& grid = state.Grid;
    const Arrays a(state.Grid);
    auto cells = std::make_shared<FlatWaveCells>();
    FlatWaveCells& w = *cells;
    w.lanes = lanes, w.nx = a.nx, w.ny = a.ny;
    w.strips = (a.nx + lanes - 1) / lanes;
    w.steps = a.ny + lanes - 1;
    const std::size_t size = static_cast<std::size_t>(w.strips) * w.steps * lanes;
    w.coef.assign(size * FaceCount, 0.0f);
    w.cap.assign(size, 1.0f);
    w.bits.assign(size, 0);
    w.termLanes.assign(size / lanes, 0);
    w.manySourceLanes.assign(size / lanes, 0);
    w.strip.assign(static_cast<std::size_t>(w.strips), {});
    for (int strip = 0; strip < w.strips; ++strip) {
        FlatWaveCells::Strip& kinds = w.strip[static_cast<std::size_t>(strip)];
        for (int m = 0; m < lanes && strip * lanes + m + 1 <= a.nx; ++m) {
            const int i = strip * lanes + m + 1;
            for (int j = 1; j <= a.ny; ++j) {
                const int s = j + m;
                const std::size_t at = w.Index(strip, s) + m;
                const std::size_t step = at / lanes;
                const std::size_t row = static_cast<std::size_t>(i) * (data.Ny + 2) + j;
                if (data.FaceRowStart[row] != data.FaceRowStart[row + 1]) w.termLanes[step] |= 1u << m;
                if (data.SourceRowStart[row + 1] - data.SourceRowStart[row] > 1) w.manySourceLanes[step] |= 1u << m;
                if (data.SourceRowStart[row + 1] != data.SourceRowStart[row]) kinds.sources = true;
                const std::size_t c = i * a.si + j * a.sj + 1;
                const std::uint8_t kind = a.kind[c];
                if (!IsMaterialCell(kind)) continue;
                if (kind == CellInterior) {
                    w.interior = true;
                    w.coef = {}, w.cap = {}, w.bits = {};
                    return cells;
                }
                w.cap[at] = a.cap[c];
                const std::size_t neighbour[FaceCount] = {c - a.si, c + a.si, c - a.sj, c + a.sj, c - 1, c + 1};
                const float conductance[FaceCount] = {a.condX[c - a.si], a.condX[c], a.condY[c - a.sj],
                                                      a.condY[c],        a.condZ[c - 1], a.condZ[c]};
                // The areas as ForEachFace makes them.
                const float areaX = grid.CellDY[j] * grid.CellDZ[1];
                const float areaY = grid.CellDX[i] * grid.CellDZ[1];
                const float areaZ = grid.CellDX[i] * grid.CellDY[j];
                const float area[FaceCount] = {areaX, areaX, areaY, areaY, areaZ, areaZ};
                std::int32_t bits = LaneMaterial;
                for (int d = 0; d < FaceCount; ++d) {
                    float& coef = w.coef[(at - m) * FaceCount + static_cast<std::size_t>(d) * lanes + m];
                    const std::uint8_t other = a.kind[neighbour[d]];
                    if (other >= CellInterior && other <= CellTempBoundary) {
                        bits |= FaceCounts << d;
                        coef = conductance[d];
                        kinds.faces[d] |= FaceConducts;
                    } else if (other == CellFluxBoundary) {
                        bits |= (FaceCounts | FaceIsFlux) << d;
                        coef = area[d];
                        kinds.faces[d] |= FaceFlux;
                    }
                }
                w.bits[at] = bits;
            }
        }
    }
    return cells;
}

// Makes the flows of the cells' heat sources (FlatWaveCells::sourceFlows) when they have not been
// made of the heat sources as they are now.
void MakeSourceFlows(const State& state, const SolverKernelData& data, FlatWaveCells& w) {
    const ProblemTables& problem = state.Problem;
    std::vector<FlatWaveCells::Source> now;
    for (int n = 1; n <= problem.HeatSourceCount; ++n) {
        const THeatSourceRecord& source = problem.HeatSources[n];
        now.push_back({source.PowerDensity, source.CellK1, source.CellK2});
    }
    if (w.sourcesMade && now == w.madeOf) return;
    const NumericalGrid& grid = state.Grid;
    const int W = w.lanes;
    const std::size_t rowsPerPlane = static_cast<std::size_t>(data.Ny) + 2;
    w.sourceFlows.assign(w.cap.size(), 0.0f);
    for (int strip = 0; strip < w.strips; ++strip) {
        if (!w.strip[static_cast<std::size_t>(strip)].sources) continue;
        for (int m = 0; m < W && strip * W + m + 1 <= w.nx; ++m) {
            const int i = strip * W + m + 1;
            for (int j = 1; j <= w.ny; ++j) {
                const std::size_t row = i * rowsPerPlane + j;
                if (data.SourceRowStart[row + 1] - data.SourceRowStart[row] != 1) continue;
                const THeatSourceRecord& source = problem.HeatSources[data.SourceIndex[data.SourceRowStart[row]]];
                if (source.CellK1 <= 1 && source.CellK2 >= 1)
                    w.sourceFlows[w.Index(strip, j + m) + m] =
                        static_cast<float>(source.PowerDensity * grid.CellDX[i] * grid.CellDY[j] * grid.CellDZ[1]);
            }
        }
    }
    w.madeOf = std::move(now);
    w.sourcesMade = true;
}

// The per-sweep buffers of a strip and what its steps read.
struct StripWork {
    // The temperatures as the sweep found them, plane i0 + m at j in [(j + m + 1)·2W + W + m], for
    // m = −1..W (so that the planes before and after the strip are there too): row s + 1 of 2W
    // holds step s, its lanes at W..2W−1.
    const double* rows;
    const double *zBelow, *zAbove;  // by step s − 1 and lane: the temperatures at k = 0 and 2
    const float *coef, *cap;
    const std::int32_t* bits;
    const std::uint16_t *termLanes, *manySourceLanes;
    const float* sources;  // by step s − 1 and lane: the flow of the cell's one heat source, or null
    double* temp;          // by step s − 1 and lane: the new temperatures
    float* flow;           // and the flows
    int steps;
    double relaxedStep;
    // For the face-list terms and the rows of several heat sources, taken lane by lane.
    const State* state;
    const SolverKernelData* data;
    int i0;
    float functionValue;
};

// What the lanes note across the strips of a sweep, and each lane's plane sum in the strip.
struct WaveWatch {
    double maxU[8], minU[8], maxChange[8], bad[8], sums[8];
};

#pragma GCC diagnostic ignored "-Wpsabi"

// The steps of one strip. Flux and ZFaces: whether the strip has heat-flow faces and faces along z
// that add a term (without, that work is left out).
template <class VD, class VF, class VI, int W, bool Flux, bool ZFaces>
__attribute__((always_inline)) inline void StripSteps(const StripWork& work, WaveWatch& watch) {
    using Mask = decltype(VD{} < VD{});
    const StripWork x = work;  // the loop's own copy, which the stores cannot reach
    VD maxU, minU, maxChange, bad, sums;
    std::memcpy(&maxU, watch.maxU, sizeof maxU);
    std::memcpy(&minU, watch.minU, sizeof minU);
    std::memcpy(&maxChange, watch.maxChange, sizeof maxChange);
    std::memcpy(&bad, watch.bad, sizeof bad);
    std::memcpy(&sums, watch.sums, sizeof sums);
    // The temperatures of step 0: lane m at j = −m (lane 0 at j = 0, the others outside the grid).
    VD prev;
    std::memcpy(&prev, x.rows + 2 * W + W, sizeof prev);
    for (int s = 1; s <= x.steps; ++s) {
        const double* here = x.rows + static_cast<std::size_t>(s + 1) * 2 * W;
        const std::size_t at = static_cast<std::size_t>(s - 1) * W;
        VD t, xPlus, yPlus, before;
        std::memcpy(&t, here + W, sizeof t);
        std::memcpy(&xPlus, here + 2 * W + W + 1, sizeof t);
        std::memcpy(&yPlus, here + 2 * W + W, sizeof t);
        std::memcpy(&before, here - 2 * W, sizeof t);
        // −x: lane m − 1 of the step before, and for lane 0 the plane before the strip.
        VD xMinus;
        if constexpr (W == 8) xMinus = __builtin_shufflevector(prev, before, 15, 0, 1, 2, 3, 4, 5, 6);
        else xMinus = __builtin_shufflevector(prev, before, 7, 0, 1, 2);
        const VD yMinus = prev;
        VI bits;
        std::memcpy(&bits, x.bits + at, sizeof bits);
        const float* coef = x.coef + at * FaceCount;
        // The term of face d, +0 where it adds nothing. (Masks of double lanes are made from the
        // bits converted to double and compared, two instructions.)
        const auto term = [&](int d, VD neighbour) __attribute__((always_inline)) {
            VF g;
            std::memcpy(&g, coef + d * W, sizeof g);
            VD base = t;
            // A heat-flow face: the neighbour's value times the area (tn − 0 is tn, −0 included).
            if constexpr (Flux) base = __builtin_convertvector(bits & (FaceIsFlux << d), VD) != 0 ? VD{} : t;
            const VF f = Narrow((neighbour - base) * Widen(g));
            return (bits & (FaceCounts << d)) != 0 ? f : VF{};
        };
        VF r{};
        if (x.termLanes[s - 1]) [[unlikely]] {
            const std::uint16_t lanes = x.termLanes[s - 1];
            const SolverKernelData& data = *x.data;
            for (int m = 0; m < W; ++m) {
                if (!(lanes & (1u << m))) continue;
                const std::size_t row = static_cast<std::size_t>(x.i0 + m) * (data.Ny + 2) + (s - m);
                float flow = 0;
                for (std::uint32_t n = data.FaceRowStart[row]; n < data.FaceRowStart[row + 1]; ++n)
                    flow = flow + FaceTermFlow(data.FaceTerms[n], t[m], x.functionValue);
                r[m] = flow;
            }
        }
        const VF fXPlus = term(1, xPlus), fYPlus = term(3, yPlus);
        VF fZMinus{}, fZPlus{};
        if constexpr (ZFaces) {
            VD zBelow, zAbove;
            std::memcpy(&zBelow, x.zBelow + at, sizeof zBelow);
            std::memcpy(&zAbove, x.zAbove + at, sizeof zAbove);
            fZMinus = term(4, zBelow), fZPlus = term(5, zAbove);
        }
        const VF fXMinus = term(0, xMinus), fYMinus = term(2, yMinus);
        r = r + fXMinus;
        r = r + fXPlus;
        r = r + fYMinus;
        r = r + fYPlus;
        if constexpr (ZFaces) {
            r = r + fZMinus;
            r = r + fZPlus;
        }
        if (x.sources) {
            VF source;
            std::memcpy(&source, x.sources + at, sizeof source);
            r = r + source;  // +0 where there is none
        }
        if (x.manySourceLanes[s - 1]) [[unlikely]] {
            const std::uint16_t lanes = x.manySourceLanes[s - 1];
            for (int m = 0; m < W; ++m)
                if (lanes & (1u << m)) r[m] = SourcesOf(*x.state, *x.data, x.i0 + m, s - m).Add(r[m], 1);
        }
        const VI material = (bits & LaneMaterial) != 0;
        r = material ? r : VF{};
        const Mask swept = __builtin_convertvector(material, Mask);
        VF cap;
        std::memcpy(&cap, x.cap + at, sizeof cap);
        const VD wide = Widen(r);
        VD u = t + x.relaxedStep / Widen(cap) * wide;
        u = swept ? u : t;
        sums = sums + Abs(wide);
        const VD change = Abs(t - u);
        maxU = (swept & (u > maxU)) ? u : maxU;
        minU = (swept & (u < minU)) ? u : minU;
        maxChange = (swept & (change > maxChange)) ? change : maxChange;
        bad = swept ? bad + (u - u) : bad;  // u − u is NaN where u is not finite
        std::memcpy(x.temp + at, &u, sizeof u);
        std::memcpy(x.flow + at, &r, sizeof r);
        prev = u;
    }
    std::memcpy(watch.maxU, &maxU, sizeof maxU);
    std::memcpy(watch.minU, &minU, sizeof minU);
    std::memcpy(watch.maxChange, &maxChange, sizeof maxChange);
    std::memcpy(watch.bad, &bad, sizeof bad);
    std::memcpy(watch.sums, &sums, sizeof sums);
}

template <bool Flux, bool ZFaces>
__attribute__((target("avx2"), flatten)) void Strip4(const StripWork& work, WaveWatch& watch) {
    StripSteps<Double4, Float4, Int4, 4, Flux, ZFaces>(work, watch);
}
template <bool Flux, bool ZFaces>
__attribute__((target("avx512f,avx512vl,avx512dq,avx512bw,prefer-vector-width=512"), flatten)) void Strip8(
    const StripWork& work, WaveWatch& watch) {
    StripSteps<Double8, Float8, Int8, 8, Flux, ZFaces>(work, watch);
}

using StripFunction = void (*)(const StripWork&, WaveWatch&);
// By Flux · 2 + ZFaces.
constexpr StripFunction strips4[4] = {Strip4<false, false>, Strip4<false, true>, Strip4<true, false>,
                                      Strip4<true, true>};
constexpr StripFunction strips8[4] = {Strip8<false, false>, Strip8<false, true>, Strip8<true, false>,
                                      Strip8<true, true>};

}  // namespace

bool FlatWaveSweep(State& state, const SolverKernelData& data, RunObserver& observer, WatchExtremes& extremes,
                   double& sumAbs) {
    const int lanes = sweepLanes.prepare ? sweepLanes.rows : 1;
    const Arrays a(state.Grid);
    if (a.nz != 1 || (lanes != 8 && lanes != 4)) return false;
    FlatWaveCells* cells = data.FlatWave.get();
    if (!cells || cells->lanes != lanes || cells->nx != a.nx || cells->ny != a.ny) {
        data.FlatWave = BuildFlatWaveCells(state, data, lanes);
        cells = data.FlatWave.get();
    }
    if (cells->interior) return false;
    MakeSourceFlows(state, data, *cells);
    const int W = lanes;
    const std::size_t si = a.si, sj = a.sj;
    const std::size_t stepValues = static_cast<std::size_t>(cells->steps) * W;
    thread_local std::vector<double> rows, zBelow, zAbove, temp;
    thread_local std::vector<float> flow;
    const std::size_t rowValues = static_cast<std::size_t>(a.ny + W + 4) * 2 * W;
    if (rows.size() < rowValues) rows.assign(rowValues, 0.0);
    for (auto* v : {&zBelow, &zAbove, &temp})
        if (v->size() < stepValues) v->assign(stepValues, 0.0);
    if (flow.size() < stepValues) flow.assign(stepValues, 0.0f);

    StripWork work{};
    work.rows = rows.data(), work.zBelow = zBelow.data(), work.zAbove = zAbove.data();
    work.temp = temp.data(), work.flow = flow.data();
    work.steps = cells->steps;
    work.relaxedStep = static_cast<double>(state.Solver.RelaxationCoeff) * state.Run.TimeStep;
    work.state = &state, work.data = &data;
    work.functionValue = state.Problem.TimeFunction.Value;
    WaveWatch watch;
    std::fill(std::begin(watch.maxU), std::end(watch.maxU), -HUGE_VAL);
    std::fill(std::begin(watch.minU), std::end(watch.minU), HUGE_VAL);
    std::fill(std::begin(watch.maxChange), std::end(watch.maxChange), 0.0);
    std::fill(std::begin(watch.bad), std::end(watch.bad), 0.0);
    const StripFunction* variants = W == 8 ? strips8 : strips4;
    const bool events = !state.Flags.TurboMode;

    for (int strip = 0; strip < cells->strips; ++strip) {
        const int i0 = strip * W + 1, count = std::min(W, a.nx - i0 + 1);
        const FlatWaveCells::Strip& kinds = cells->strip[static_cast<std::size_t>(strip)];
        const std::size_t first = cells->Index(strip, 1);
        // The strip's planes (with their neighbours along z where those count), the plane before
        // it (new) and the plane after it (old), j = 0..Ny+1.
        for (int m = -1; m <= std::min(W, a.nx + 1 - i0); ++m) {
            const double* from = a.temp + (i0 + m) * si + 1;
            double* to = rows.data() + static_cast<std::ptrdiff_t>(m + 1) * 2 * W + W + m;
            const std::size_t step = 2 * static_cast<std::size_t>(W);
            if (kinds.ZFaces() && m >= 0 && m < count) {
                to[0] = from[0];
                double *below = zBelow.data() + m * W + m, *above = zAbove.data() + m * W + m;
                for (int j = 1; j <= a.ny; ++j) {
                    from += sj, to += step;
                    *to = from[0], *below = from[-1], *above = from[1];
                    below += W, above += W;
                }
                to[step] = from[sj];
            } else {
                for (int j = 0; j <= a.ny + 1; ++j, from += sj, to += step) *to = *from;
            }
        }
        work.sources = kinds.sources ? cells->sourceFlows.data() + first : nullptr;
        work.coef = cells->coef.data() + first * FaceCount;
        work.cap = cells->cap.data() + first;
        work.bits = cells->bits.data() + first;
        work.termLanes = cells->termLanes.data() + first / W;
        work.manySourceLanes = cells->manySourceLanes.data() + first / W;
        work.i0 = i0;
        std::fill(std::begin(watch.sums), std::end(watch.sums), 0.0);
        variants[(kinds.Flux() ? 2 : 0) + (kinds.ZFaces() ? 1 : 0)](work, watch);
        for (int m = 0; m < count; ++m) {
            double* to = a.temp + (i0 + m) * si + sj + 1;
            float* flowTo = a.flow + (i0 + m) * si + sj + 1;
            const double* from = temp.data() + static_cast<std::size_t>(m) * W + m;
            const float* flowFrom = flow.data() + static_cast<std::size_t>(m) * W + m;
            for (int j = 1; j <= a.ny; ++j, to += sj, flowTo += sj, from += W, flowFrom += W)
                *to = *from, *flowTo = *flowFrom;
            sumAbs += watch.sums[m];  // the planes' sums in order
        }
        if (events) observer.ProcessPendingEvents();
    }
    for (int m = 0; m < W; ++m)
        extremes.Merge({watch.maxU[m], watch.minU[m], watch.maxChange[m], watch.bad[m] != 0});
    return true;
}

}  // namespace fento::kernels
