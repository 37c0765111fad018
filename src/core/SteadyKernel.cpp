// The steady sweep on all cores: a pipelined wavefront over slabs of i-planes, blocks of j and
// parts of the rows along k, with groups of rows swept by one vector step each.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>
#include <vector>

#include "core/KernelSupport.h"
#include "core/SolverThreads.h"
#include "core/SteadySweep.h"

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
               float functionValue, TemperatureWatch& watch, double& rowSum) {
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
    rowSum += std::fabs(r);
    const double updated = t + relaxedStep / a.cap[c] * r;
    temp[c] = updated;
    watch.Note(t, updated);
}

// What the steady sweep works out for a row before any of its cells moves: an interior cell's
// first three face terms (+x, +y, +z), which need no new temperature, and the factor
// RelaxationCoeff·TimeStep/CellCap. The −x term follows once plane i−1 has moved; the −y and −z
// terms wait for the cells before, within the plane.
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
__attribute__((always_inline)) inline int PrepareLanes(const PreparedRow& p, int k, int kTo) {
    for (; k + W - 1 <= kTo; k += W) {
        VD t, xPlus, yPlus, zPlus;
        VF cx, cy, cz, cap;
        std::memcpy(&t, p.temp + k, sizeof t);
        std::memcpy(&xPlus, p.temp + k + p.si, sizeof t);
        std::memcpy(&yPlus, p.temp + k + p.sj, sizeof t);
        std::memcpy(&zPlus, p.temp + k + 1, sizeof t);
        std::memcpy(&cx, p.condX + k, sizeof cx);
        std::memcpy(&cy, p.condY + k, sizeof cy);
        std::memcpy(&cz, p.condZ + k, sizeof cz);
        std::memcpy(&cap, p.cap + k, sizeof cap);
#define FENTO_D(x) __builtin_convertvector(x, VD)
#define FENTO_F(x) __builtin_convertvector(x, VF)
        VF r = VF{} - FENTO_F((t - xPlus) * FENTO_D(cx));
        r = r - FENTO_F((t - yPlus) * FENTO_D(cy));
        r = r - FENTO_F((t - zPlus) * FENTO_D(cz));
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

// The −x term of a prepared row: partial[k] −= (T − T(i−1))·CondX[i−1].
struct LowerXRow {
    const double* temp;  // row at k = 0
    const float* condX;
    std::size_t si;
    float* partial;
};

template <class VD, class VF, int W>
__attribute__((always_inline)) inline int LowerXLanes(const LowerXRow& p, int k, int kTo) {
    for (; k + W - 1 <= kTo; k += W) {
        VD t, xMinus;
        VF cxLow, r;
        std::memcpy(&t, p.temp + k, sizeof t);
        std::memcpy(&xMinus, p.temp + k - p.si, sizeof xMinus);
        std::memcpy(&cxLow, p.condX + k - p.si, sizeof cxLow);
        std::memcpy(&r, p.partial + k, sizeof r);
        r = r - __builtin_convertvector((t - xMinus) * __builtin_convertvector(cxLow, VD), VF);
        std::memcpy(p.partial + k, &r, sizeof r);
    }
    return k;
}

// Rows swept together by one thread: row j0+m runs m cells behind row j0+m−1. A cell needs the
// new temperatures of its −y and −z neighbours and the old ones of its +y and +z neighbours; the
// skew gives exactly that, and the cells of one step (row m at k = step − m) do not depend on
// each other. With vector lanes, lane m sweeps row m: a step is one vector operation for all
// rows, its −z neighbours are the lanes of the step before, and its −y neighbours the same lanes
// moved up by one, the first taken from the row before the group.
constexpr int MaxGroupRows = 8;

// The largest and smallest new temperature, the largest |old − new| and whether a new
// temperature was not finite, per lane, over the vector steps of a group. The relative change is
// divided by the range once, when the lanes are folded into the watch: a correctly rounded
// division by a positive number keeps the order of its dividends, so the largest quotient is the
// quotient of the largest.
struct LaneWatch {
    // Whole vectors are stored and loaded again, never single lanes, so that the next block's
    // loads are served from its stores.
    alignas(64) double maxU[MaxGroupRows], minU[MaxGroupRows], maxChange[MaxGroupRows];
    alignas(64) std::int64_t bad[MaxGroupRows];
    // New temperatures of the last vector step, lane m for row m at k = carryStep − m.
    alignas(64) double carry[MaxGroupRows];
    int carryStep = -1;
    // Σ|r| of each row so far, in the order of k.
    alignas(64) double rowSum[MaxGroupRows];

    LaneWatch() {
        for (int l = 0; l < MaxGroupRows; ++l)
            maxU[l] = -HUGE_VAL, minU[l] = HUGE_VAL, maxChange[l] = 0, bad[l] = 0, rowSum[l] = 0;
    }

    // A cell of the scalar path, noted in lane 0 as TemperatureWatch::Note would note it.
    void Note(double oldTemp, double newTemp) {
        if (newTemp > maxU[0]) maxU[0] = newTemp;
        if (newTemp < minU[0]) minU[0] = newTemp;
        const double change = std::fabs(oldTemp - newTemp);
        if (change > maxChange[0]) maxChange[0] = change;
        if (!(std::fabs(newTemp) <= __DBL_MAX__)) bad[0] = -1;
    }

    void FoldInto(TemperatureWatch& watch) const {
        for (int l = 0; l < MaxGroupRows; ++l) {
            const float high = ToSingle(maxU[l]);
            if (high > watch.maxTemp) watch.maxTemp = high;
            const float low = ToSingle(minU[l]);
            if (low < watch.minTemp) watch.minTemp = low;
            const float rel = ToSingle(maxChange[l] / watch.range);
            if (rel > watch.maxRel) watch.maxRel = rel;
            if (bad[l] != 0) watch.finite = false;
        }
    }
};

// The rows of a group as the vector steps see them, pointers at k = 0.
struct GroupRows {
    double* temp[MaxGroupRows];
    float* flow[MaxGroupRows];
    const float *partial[MaxGroupRows], *sourceFlow[MaxGroupRows], *condYLow[MaxGroupRows],
        *condZ[MaxGroupRows];
    const double* factor[MaxGroupRows];
    const double* north;  // new temperatures of the row before the group
    int sourceK1[MaxGroupRows], sourceK2[MaxGroupRows];
    int rows;      // rows of the group; lanes beyond take no part
    int kLo, kHi;  // the cells the steps sweep
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
// In-register transposes of W×W lanes: r[m][l] becomes r[l][m].
template <int W, class V>
__attribute__((always_inline)) inline void Transpose(V (&r)[W]) {
    if constexpr (W == 8) {
        V a[8], b[8];
#pragma GCC unroll 8
        for (int p = 0; p < 8; p += 2) {
            a[p] = __builtin_shufflevector(r[p], r[p + 1], 0, 8, 2, 10, 4, 12, 6, 14);
            a[p + 1] = __builtin_shufflevector(r[p], r[p + 1], 1, 9, 3, 11, 5, 13, 7, 15);
        }
#pragma GCC unroll 8
        for (int h = 0; h < 8; h += 4) {
            b[h] = __builtin_shufflevector(a[h], a[h + 2], 0, 1, 8, 9, 4, 5, 12, 13);
            b[h + 1] = __builtin_shufflevector(a[h + 1], a[h + 3], 0, 1, 8, 9, 4, 5, 12, 13);
            b[h + 2] = __builtin_shufflevector(a[h], a[h + 2], 2, 3, 10, 11, 6, 7, 14, 15);
            b[h + 3] = __builtin_shufflevector(a[h + 1], a[h + 3], 2, 3, 10, 11, 6, 7, 14, 15);
        }
#pragma GCC unroll 8
        for (int c = 0; c < 4; ++c) {
            r[c] = __builtin_shufflevector(b[c], b[c + 4], 0, 1, 2, 3, 8, 9, 10, 11);
            r[c + 4] = __builtin_shufflevector(b[c], b[c + 4], 4, 5, 6, 7, 12, 13, 14, 15);
        }
    } else {
        static_assert(W == 4);
        const V a0 = __builtin_shufflevector(r[0], r[1], 0, 4, 2, 6);
        const V a1 = __builtin_shufflevector(r[0], r[1], 1, 5, 3, 7);
        const V a2 = __builtin_shufflevector(r[2], r[3], 0, 4, 2, 6);
        const V a3 = __builtin_shufflevector(r[2], r[3], 1, 5, 3, 7);
        r[0] = __builtin_shufflevector(a0, a2, 0, 1, 4, 5);
        r[1] = __builtin_shufflevector(a1, a3, 0, 1, 4, 5);
        r[2] = __builtin_shufflevector(a0, a2, 2, 3, 6, 7);
        r[3] = __builtin_shufflevector(a1, a3, 2, 3, 6, 7);
    }
}

// Lanes 1..W−1 take lanes 0..W−2 of prev, lane 0 takes lane L of first.
template <int W, int L, class V>
__attribute__((always_inline)) inline void ShiftIn(V& out, const V& prev, const V& first) {
    if constexpr (W == 8) out = __builtin_shufflevector(prev, first, 8 + L, 0, 1, 2, 3, 4, 5, 6);
    else out = __builtin_shufflevector(prev, first, 4 + L, 0, 1, 2);
}

// Loads row m of each array at k = s0 − m + l into lane l, then transposes, so that entry l
// holds step s0 + l with row m in lane m.
template <int W, class V, class T>
__attribute__((always_inline)) inline void LoadSkewed(V (&out)[W], T* const (&rows)[MaxGroupRows], int s0, int shift = 0) {
#pragma GCC unroll 8
    for (int m = 0; m < W; ++m) std::memcpy(&out[m], rows[m] + s0 - m + shift, sizeof(V));
    Transpose<W>(out);
}

// Steps s0..s0+W−1 of a group of rows whose cells there all take the short path: the −y and
// −z terms, the heat source and the move, in the order of the serial sweep (see quickCell).
// With Full clear, a lane takes part in a step only while its row is one of the group's and its
// cell lies within kLo..kHi; the others carry their cell's temperature as it is in memory (the
// new one below kLo) and are not stored.
template <class VD, class VF, class VI, int W, bool Full>
__attribute__((always_inline)) inline void SweepBlockLanes(const GroupRows& g, int s0, LaneWatch& lanes) {
#define FENTO_D(x) __builtin_convertvector(x, VD)
#define FENTO_F(x) __builtin_convertvector(x, VF)
    VD t[W], factor[W];
    VF partial[W], cyLow[W], czLow[W], source[W];
    LoadSkewed<W>(t, g.temp, s0);
    LoadSkewed<W>(factor, g.factor, s0);
    LoadSkewed<W>(partial, g.partial, s0);
    LoadSkewed<W>(cyLow, g.condYLow, s0);
    LoadSkewed<W>(czLow, g.condZ, s0, -1);
    LoadSkewed<W>(source, g.sourceFlow, s0);
    VD north, prev;
    std::memcpy(&north, g.north + s0, sizeof north);
    VI k1, k2, lane;
    VD maxU, minU, maxChange;
    using Mask = decltype(VD{} < VD{});
    Mask bad;
    std::memcpy(&maxU, lanes.maxU, sizeof maxU);
    std::memcpy(&minU, lanes.minU, sizeof minU);
    std::memcpy(&maxChange, lanes.maxChange, sizeof maxChange);
    std::memcpy(&bad, lanes.bad, sizeof bad);
    VD sums;
    std::memcpy(&sums, lanes.rowSum, sizeof sums);
    if (lanes.carryStep == s0 - 1) {
        std::memcpy(&prev, lanes.carry, sizeof prev);
    } else {
#pragma GCC unroll 8
        for (int m = 0; m < W; ++m) prev[m] = g.temp[m][s0 - 1 - m];
    }
#pragma GCC unroll 8
    for (int m = 0; m < W; ++m) k1[m] = g.sourceK1[m], k2[m] = g.sourceK2[m], lane[m] = m;
    VF r[W];
    const auto step = [&]<int L>() __attribute__((always_inline)) {
        const VD tl = t[L];
        VD above;
        ShiftIn<W, L>(above, prev, north);
        VF rl = partial[L] - FENTO_F((tl - above) * FENTO_D(cyLow[L]));
        rl = rl - FENTO_F((tl - prev) * FENTO_D(czLow[L]));
        const VI k = (s0 + L) - lane;
        rl = (k >= k1 && k <= k2) ? rl + source[L] : rl;
        VD u = tl + factor[L] * FENTO_D(rl);
        r[L] = rl;
        VI bits;  // |r|, the sign bit cleared as fabs does
        std::memcpy(&bits, &rl, sizeof bits);
        bits &= 0x7fffffff;
        VF absR;
        std::memcpy(&absR, &bits, sizeof absR);
        const VD change = tl - u;
        const VD absChange = change < 0 ? -change : change;
        const VD magnitude = u < 0 ? -u : u;
        if constexpr (Full) {
            sums = sums + FENTO_D(absR);
            maxU = u > maxU ? u : maxU;
            minU = u < minU ? u : minU;
            maxChange = absChange > maxChange ? absChange : maxChange;
            bad = bad | !(magnitude <= __DBL_MAX__);
        } else {
            const Mask in = __builtin_convertvector((k >= g.kLo) & (k <= g.kHi) & (lane < g.rows), Mask);
            u = in ? u : tl;
            sums = in ? sums + FENTO_D(absR) : sums;
            maxU = (in & (u > maxU)) ? u : maxU;
            minU = (in & (u < minU)) ? u : minU;
            maxChange = (in & (absChange > maxChange)) ? absChange : maxChange;
            bad = bad | (in & !(magnitude <= __DBL_MAX__));
        }
        t[L] = u;  // t now holds the new temperatures
        prev = u;
    };
    [&]<int... L>(std::integer_sequence<int, L...>) { (step.template operator()<L>(), ...); }(
        std::make_integer_sequence<int, W>{});
#undef FENTO_D
#undef FENTO_F
    Transpose<W>(t);
    Transpose<W>(r);
    std::memcpy(lanes.carry, &prev, sizeof prev);
    lanes.carryStep = s0 + W - 1;
    if constexpr (Full) {
#pragma GCC unroll 8
        for (int m = 0; m < W; ++m) {
            std::memcpy(g.temp[m] + s0 - m, &t[m], sizeof(VD));
            std::memcpy(g.flow[m] + s0 - m, &r[m], sizeof(VF));
        }
    } else {
        for (int m = 0; m < g.rows; ++m) {
            // Cells k = s0 − m + l of row m, those within kLo..kHi.
            const int first = std::max(0, g.kLo - (s0 - m)), last = std::min(W - 1, g.kHi - (s0 - m));
            for (int l = first; l <= last; ++l) {
                g.temp[m][s0 - m + l] = t[m][l];
                g.flow[m][s0 - m + l] = r[m][l];
            }
        }
    }
    std::memcpy(lanes.maxU, &maxU, sizeof maxU);
    std::memcpy(lanes.minU, &minU, sizeof minU);
    std::memcpy(lanes.maxChange, &maxChange, sizeof maxChange);
    std::memcpy(lanes.bad, &bad, sizeof bad);
    std::memcpy(lanes.rowSum, &sums, sizeof sums);
}

__attribute__((target("avx2"))) int Prepare4(const PreparedRow& p, int k, int kTo) {
    return PrepareLanes<Double4, Float4, 4>(p, k, kTo);
}
__attribute__((target("avx512f,avx512vl,avx512dq,avx512bw"))) int Prepare8(const PreparedRow& p, int k, int kTo) {
    return PrepareLanes<Double8, Float8, 8>(p, k, kTo);
}
__attribute__((target("avx2"))) int LowerX4(const LowerXRow& p, int k, int kTo) {
    return LowerXLanes<Double4, Float4, 4>(p, k, kTo);
}
__attribute__((target("avx512f,avx512vl,avx512dq,avx512bw"))) int LowerX8(const LowerXRow& p, int k, int kTo) {
    return LowerXLanes<Double8, Float8, 8>(p, k, kTo);
}
__attribute__((target("avx2"))) void SweepBlock4(const GroupRows& g, int s0, bool full, LaneWatch& lanes) {
    if (full) SweepBlockLanes<Double4, Float4, Int4, 4, true>(g, s0, lanes);
    else SweepBlockLanes<Double4, Float4, Int4, 4, false>(g, s0, lanes);
}
__attribute__((target("avx512f,avx512vl,avx512dq,avx512bw"))) void SweepBlock8(const GroupRows& g, int s0, bool full,
                                                                             LaneWatch& lanes) {
    if (full) SweepBlockLanes<Double8, Float8, Int8, 8, true>(g, s0, lanes);
    else SweepBlockLanes<Double8, Float8, Int8, 8, false>(g, s0, lanes);
}
#pragma GCC diagnostic pop

struct SweepLanes {
    int (*prepare)(const PreparedRow&, int, int) = nullptr;
    int (*lowerX)(const LowerXRow&, int, int) = nullptr;
    void (*block)(const GroupRows&, int, bool, LaneWatch&) = nullptr;
    int rows = 4;  // rows of a group
};

SweepLanes SweepLanesOf(int lanes) {
    if (lanes >= 8) return {Prepare8, LowerX8, SweepBlock8, 8};
    if (lanes >= 4) return {Prepare4, LowerX4, SweepBlock4, 4};
    return {};
}

SweepLanes sweepLanes = SweepLanesOf(ProcessorLanes());

// Rows of a block of j (see SweepAtCount), and groups of rows it holds at most: row 1 alone,
// then groups of four or more.
constexpr int MaxBlockRows = 8;
constexpr int MaxBlockGroups = 1 + MaxBlockRows / 4;

// A thread's working rows (those of one block of j, at most 2·MaxGroupRows): per row the prepared terms, factors and heat-source flows and which
// cells take the short path (interior, no face-list term, at most one heat source in the row).
struct SweepScratch {
    std::vector<float> partial, sourceFlow;
    std::vector<double> factor;
    std::vector<std::uint8_t> quick;
    std::size_t length;  // per row: k = −MaxGroupRows .. nz+1+MaxGroupRows, which the skewed steps reach
    explicit SweepScratch(int nz)
        : partial(2 * MaxGroupRows * (nz + 2 + 2 * MaxGroupRows)), sourceFlow(partial.size()), factor(partial.size()),
          quick(partial.size()), length(static_cast<std::size_t>(nz) + 2 + 2 * MaxGroupRows) {}
    // Offset of row m at k = 0.
    std::size_t At(int m) const { return m * length + MaxGroupRows; }
};

// marks[k] := 1 where kind[k] is an interior cell (and allowed), else 0, for k = 1..nz.
void MarkInterior(std::uint8_t* marks, const std::uint8_t* kind, int nz, bool allowed) {
    typedef std::uint8_t Bytes16 __attribute__((vector_size(16)));
    Bytes16 use = {}, interior = {};
    for (int b = 0; b < 16; ++b) use[b] = allowed ? 1 : 0, interior[b] = CellInterior;
    int k = 1;
    for (; k + 15 <= nz; k += 16) {
        Bytes16 v;
        std::memcpy(&v, kind + k, sizeof v);
        const Bytes16 m = (v == interior) & use;
        std::memcpy(marks + k, &m, sizeof m);
    }
    for (; k <= nz; ++k) marks[k] = allowed && kind[k] == CellInterior;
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
    SweepCursor rows[MaxGroupRows];
    const std::uint8_t* quick[MaxGroupRows];
    int i, j0, n;
};

// The part of a group's preparation that needs no new temperature of the plane before: the
// short-path marks, the +x, +y and +z terms, the factors and the heat-source flows of the cells
// kFrom..kTo. The group's rows take the scratch rows from firstSlot on.
void PrepareGroup(const SweepContext& x, RowGroup& group, int i, int j0, int n, int kFrom, int kTo,
                  SweepScratch& scratch, int firstSlot) {
    const Arrays& a = x.a;
    const NumericalGrid& grid = x.state.Grid;
    GroupRows& g = group.g;
    group.i = i, group.j0 = j0, group.n = n;
    g.north = a.temp + i * a.si + (j0 - 1) * a.sj;
    for (int m = 0; m < n; ++m) {
        SweepCursor& row = group.rows[m];
        row = CursorOf(x.state, x.data, a, i, j0 + m);
        const std::size_t at = scratch.At(firstSlot + m);
        g.temp[m] = a.temp + row.base, g.flow[m] = a.flow + row.base;
        g.condYLow[m] = a.condY + row.base - a.sj, g.condZ[m] = a.condZ + row.base;
        float* partial = scratch.partial.data() + at;
        float* sourceFlow = scratch.sourceFlow.data() + at;
        double* factor = scratch.factor.data() + at;
        g.partial[m] = partial, g.sourceFlow[m] = sourceFlow, g.factor[m] = factor;
        std::uint8_t* marks = scratch.quick.data() + at;
        group.quick[m] = marks;
        const int sources = static_cast<int>(row.sources.last - row.sources.first);
        double powerXY = 0;
        g.sourceK1[m] = 1, g.sourceK2[m] = 0;
        if (sources == 1) {
            const THeatSourceRecord& source = x.state.Problem.HeatSources[*row.sources.first];
            powerXY = source.PowerDensity * grid.CellDX[row.i] * grid.CellDY[row.j];
            g.sourceK1[m] = source.CellK1, g.sourceK2[m] = source.CellK2;
        }
        MarkInterior(marks, a.kind + row.base, a.nz, sources <= 1);
        for (const SolverKernelData::FaceTerm* t = row.term; t != row.termEnd; ++t) marks[t->K] = 0;
        while (row.term != row.termEnd && row.term->K < kFrom) ++row.term;  // the full path goes on from kFrom
        const PreparedRow p{g.temp[m], a.condX + row.base, a.condY + row.base, a.condZ + row.base,
                            a.cap + row.base, a.si, a.sj, x.relaxedStep, partial, factor,
                            &grid.CellDZ[0], powerXY, sourceFlow};
        int k = sweepLanes.prepare ? sweepLanes.prepare(p, kFrom, kTo) : kFrom;
        for (; k <= kTo; ++k) {
            const double t = p.temp[k];
            float r = 0.0f - static_cast<float>((t - p.temp[k + p.si]) * p.condX[k]);
            r = r - static_cast<float>((t - p.temp[k + p.sj]) * p.condY[k]);
            r = r - static_cast<float>((t - p.temp[k + 1]) * p.condZ[k]);
            p.partial[k] = r;
            p.factor[k] = x.relaxedStep / p.cap[k];
            p.sourceFlow[k] = static_cast<float>(powerXY * p.dz[k]);
        }
    }
    // Lanes beyond the group read the last row again and store nothing.
    for (int m = n; m < MaxGroupRows; ++m) {
        g.temp[m] = g.temp[n - 1], g.flow[m] = g.flow[n - 1];
        g.partial[m] = g.partial[n - 1], g.sourceFlow[m] = g.sourceFlow[n - 1];
        g.condYLow[m] = g.condYLow[n - 1], g.condZ[m] = g.condZ[n - 1], g.factor[m] = g.factor[n - 1];
        g.sourceK1[m] = 1, g.sourceK2[m] = 0;
    }
}

// Asks the caches for what rows j1..j2 of plane i will read and write (plane i+1 only for the
// temperatures: the rest of it was read as plane i's neighbour), while the sweep of the plane
// before is busy computing. Each row is a short stretch, too short for the processor's own
// prefetching to pick it up in time.
void PrefetchRows(const Arrays& a, int i, int j1, int j2, int kFrom, int kTo) {
    if (i > a.nx) return;
    for (int j = j1; j <= j2; ++j) {
        const std::size_t row = i * a.si + j * a.sj;
        for (std::size_t k = kFrom & ~63; k <= static_cast<std::size_t>(kTo) + 1; k += 8) {
            __builtin_prefetch(a.temp + row + a.si + k);
            __builtin_prefetch(a.flow + row + k, 1);
            if (k % 16 == 0) {
                __builtin_prefetch(a.condX + row + k);
                __builtin_prefetch(a.condY + row + k);
                __builtin_prefetch(a.condZ + row + k);
                __builtin_prefetch(a.cap + row + k);
            }
            if (k % 64 == 0) __builtin_prefetch(a.kind + row + k);
        }
    }
}

// The rest of the preparation, once the plane before has moved: the −x terms.
void AddLowerX(const SweepContext& x, RowGroup& group, int kFrom, int kTo) {
    const Arrays& a = x.a;
    for (int m = 0; m < group.n; ++m) {
        const LowerXRow p{group.g.temp[m], a.condX + group.rows[m].base, a.si, const_cast<float*>(group.g.partial[m])};
        int k = sweepLanes.lowerX ? sweepLanes.lowerX(p, kFrom, kTo) : kFrom;
        for (; k <= kTo; ++k) {
            const double t = p.temp[k];
            p.partial[k] = p.partial[k] - static_cast<float>((t - p.temp[k - p.si]) * p.condX[k - p.si]);
        }
    }
}

// Sweeps the cells kFrom..kTo of a prepared group, adding the |r| of row j to rowSums[j]. A row
// with more than one heat source takes the full path in every cell.
void SweepGroup(const SweepContext& x, RowGroup& group, int kFrom, int kTo, TemperatureWatch& rowWatch,
                double* rowSums) {
    TemperatureWatch watch = rowWatch;
    const Arrays& a = x.a;
    const NumericalGrid& grid = x.state.Grid;
    GroupRows& g = group.g;
    const int n = group.n, nz = a.nz;
    const std::size_t sj = a.sj;
    LaneWatch lanes;
    for (int m = 0; m < n; ++m) lanes.rowSum[m] = rowSums[group.j0 + m];  // the row goes on from kFrom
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
        const double updated = t + g.factor[m][k] * r;
        tm[k] = updated;
        lanes.Note(t, updated);
    };
    const auto anyCell = [&](int m, int k) {
        if (group.quick[m][k]) quickCell(m, k);
        else SweepCell(grid, a, group.rows[m], k, x.relaxedStep, x.functionValue, watch, lanes.rowSum[m]);
    };
    // The cells k = 1 of all rows first and the cells k = nz last: no cell between needs their
    // old temperatures, and the skewed steps then meet no surface cell at the ends of the rows.
    if (kFrom == 1)
        for (int m = 0; m < n; ++m) anyCell(m, 1);
    g.rows = n, g.kLo = std::max(2, kFrom), g.kHi = std::min(nz - 1, kTo);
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
    int step = g.kLo;
    const int lastStep = g.kHi + n - 1;
    if (sweepLanes.block) {
        // A step whose block of w steps holds a cell of the full path goes alone.
        while (step <= lastStep) {
            const bool full = n == w && step - (w - 1) >= g.kLo && step + w - 1 <= g.kHi;
            if (allQuick(step, full)) {
                sweepLanes.block(g, step, full, lanes);
                step += w;
            } else {
                scalarStep(step++);
            }
        }
    }
    for (; step <= lastStep; ++step) scalarStep(step);
    if (kTo == nz && nz >= 2)
        for (int m = 0; m < n; ++m) anyCell(m, nz);
    lanes.FoldInto(watch);
    for (int m = 0; m < n; ++m) rowSums[group.j0 + m] = lanes.rowSum[m];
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
    // Each thread sweeps a slab of whole planes, block of rows after block of rows: block b of
    // all its planes, in order, then block b+1. Block b of a slab's first plane waits until the
    // slab before has swept block b of its last plane, so that it reads the new temperatures of
    // that plane while the next slab's first plane still holds the old ones. A thread keeps its
    // planes' rows in its caches from one plane to the next; only the planes at the slab ends
    // pass between cores.
    const int group = sweepLanes.rows;
    const int blockRows = std::max(1, std::min(group, a.ny));
    // Row 1 borders the boundary layer, so its cells all take the full path: it goes alone, and
    // the groups of lanes start at row 2.
    const int lead = group > 1 && a.ny > group ? 1 : 0;
    const int blocks = std::max(1, (a.ny - lead + blockRows - 1) / blockRows);
    // Slabs of equal work: the pipeline runs at the pace of its slowest slab.
    std::vector<int> firstPlane(static_cast<std::size_t>(count) + 1);
    firstPlane[0] = 1, firstPlane[static_cast<std::size_t>(count)] = a.nx + 1;
    for (int t = 1; t < count; ++t) {
        const double share = data.SweepWork.back() * t / count;
        const int after = static_cast<int>(
            std::lower_bound(data.SweepWork.begin(), data.SweepWork.end(), share) - data.SweepWork.begin());
        // At least one plane per slab, and room for one in each slab after.
        firstPlane[static_cast<std::size_t>(t)] =
            std::clamp(after + 1, firstPlane[static_cast<std::size_t>(t) - 1] + 1, a.nx + 1 - (count - t));
    }
    const auto slabStart = [&](int t) { return firstPlane[static_cast<std::size_t>(t)]; };
    // A block of rows goes in parts along k where rows are long, so that the slab after can start
    // sooner: the pipeline fills in count − 1 parts instead of count − 1 blocks.
    const int parts = count == 1 ? 1 : std::clamp(a.nz / 64, 1, 4);
    const auto partStart = [&](int p) { return 1 + a.nz * p / parts; };
    std::vector<PaddedCounter> done(static_cast<std::size_t>(count));  // parts each slab has swept
    // Σ|r| is summed as the serial sweep sums it: each row by the thread that sweeps it, the rows
    // of a plane in order, then the planes in order.
    std::vector<double> planeSums(static_cast<std::size_t>(a.nx) + 1);
    std::vector<TemperatureWatch> watches(static_cast<std::size_t>(count), TemperatureWatch(run));

    threads.Pool.Run(count, [&](int t) {
        // Each thread watches on its own stack, away from the others' cache lines.
        TemperatureWatch watch(run);
        SweepScratch scratch(a.nz);
        const int i0 = slabStart(t), i1 = slabStart(t + 1) - 1;
        const std::size_t rowCount = static_cast<std::size_t>(a.ny) + 1;
        std::vector<double> rowSums(static_cast<std::size_t>(i1 - i0 + 1) * rowCount);
        const SweepContext x{state, data, a, relaxedStep, functionValue};
        RowGroup groups[MaxBlockGroups];
        for (int b = 0; b < blocks; ++b) {
            const int j1 = b == 0 ? 1 : lead + b * blockRows + 1;
            const int j2 = std::min(a.ny, lead + (b + 1) * blockRows);
            for (int p = 0; p < parts; ++p) {
                const int kFrom = partStart(p), kTo = partStart(p + 1) - 1;
                for (int i = i0; i <= i1; ++i) {
                    // What needs nothing of plane i−1 is made before waiting for it.
                    int made = 0;
                    for (int j = j1, slot = 0; j <= j2; ++made) {
                        const int n = j == lead ? 1 : std::min(group, j2 - j + 1);
                        PrepareGroup(x, groups[made], i, j, n, kFrom, kTo, scratch, slot);
                        j += n, slot += n;
                    }
                    if (i == i0 && t > 0) WaitFor(done[static_cast<std::size_t>(t - 1)].value, b * parts + p + 1);
                    double* planeRowSums = rowSums.data() + static_cast<std::size_t>(i - i0) * rowCount;
                    PrefetchRows(a, i + 1, j1, j2, kFrom, kTo);
                    for (int m = 0; m < made; ++m) {
                        AddLowerX(x, groups[m], kFrom, kTo);
                        SweepGroup(x, groups[m], kFrom, kTo, watch, planeRowSums);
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
    });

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
