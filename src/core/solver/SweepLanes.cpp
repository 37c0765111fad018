#include "core/solver/SweepLanes.h"

#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#include "core/solver/KernelSupport.h"

namespace fento::kernels {
namespace {

// The lanes pass vectors by value between helpers that are all inlined into the functions built
// for AVX2 or AVX-512 below, so the calling convention of vector arguments does not matter (the
// templates are instantiated at the end of the file, so the warning stays off to there).
#pragma GCC diagnostic ignored "-Wpsabi"

template <class VD, class VF, int W>
__attribute__((always_inline)) inline int PrepareLanes(const PreparedRow& row, int k, int kTo) {
    // A copy the compiler keeps in registers: the stores through partial could otherwise alias
    // the row's pointers, and each would be loaded again for every vector.
    const PreparedRow p = row;
    for (; k + W - 1 <= kTo; k += W) {
        VD t, xPlus, yPlus, zPlus, xMinus;
        VF cx, cy, cz, cxLow;
        std::memcpy(&t, p.temp + k, sizeof t);
        std::memcpy(&xPlus, p.temp + k + p.si, sizeof t);
        std::memcpy(&yPlus, p.temp + k + p.sj, sizeof t);
        std::memcpy(&zPlus, p.temp + k + 1, sizeof t);
        std::memcpy(&xMinus, p.temp + k - p.si, sizeof t);
        std::memcpy(&cx, p.condX + k, sizeof cx);
        std::memcpy(&cy, p.condY + k, sizeof cy);
        std::memcpy(&cz, p.condZ + k, sizeof cz);
        std::memcpy(&cxLow, p.condXLow + k, sizeof cxLow);
#define FENTO_D(x) Widen(x)
#define FENTO_F(x) Narrow(x)
        VF r = VF{} - FENTO_F((t - xPlus) * FENTO_D(cx));
        r = r - FENTO_F((t - yPlus) * FENTO_D(cy));
        r = r - FENTO_F((t - zPlus) * FENTO_D(cz));
        r = r - FENTO_F((t - xMinus) * FENTO_D(cxLow));
        std::memcpy(p.partial + k, &r, sizeof r);
#undef FENTO_D
#undef FENTO_F
    }
    return k;
}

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

// Stores lanes first..last of v to p[first..last] and leaves the memory around them alone: other
// threads may be writing there. With 8 lanes a masked store does it in one instruction (written
// out here, as the intrinsics cannot be inlined into this target-neutral template); with 4, lane
// by lane.
template <int W, class V, class T>
__attribute__((always_inline)) inline void StoreLanes(T* p, const V& v, int first, int last) {
    if constexpr (W == 8) {
        struct Bytes {
            char b[sizeof(V)];
        };
        const unsigned char mask = static_cast<unsigned char>((0xFFu << first) & (0xFFu >> (7 - last)));
        if constexpr (sizeof(T) == 8)
            asm("vmovupd %1, %0%{%2%}" : "+m"(*reinterpret_cast<Bytes*>(p)) : "v"(v), "Yk"(mask));
        else
            asm("vmovups %1, %0%{%2%}" : "+m"(*reinterpret_cast<Bytes*>(p)) : "v"(v), "Yk"(mask));
    } else {
        for (int l = first; l <= last; ++l) p[l] = v[l];
    }
}

// Steps s0..s0+W−1 of a group of rows whose cells there all take the short path: the −y and
// −z terms, the heat source and the move, in the order of the serial sweep (see quickCell).
// With Full clear, a lane takes part in a step only while its row is one of the group's and its
// cell lies within kLo..kHi; the others carry their cell's temperature as it is in memory (the
// new one below kLo) and are not stored. Sources says which cells of the rows have a heat source.
template <class VD, class VF, class VI, int W, bool Full, SourceCells Sources>
__attribute__((always_inline)) inline void SweepBlockLanes(const GroupRows& g, int s0, LaneWatch& lanes) {
#define FENTO_D(x) Widen(x)
#define FENTO_F(x) Narrow(x)
    VD t[W];
    VF partial[W], cyLow[W], czLow[W], cap[W];
    LoadSkewed<W>(t, g.temp, s0);
    // The capacities come from the grid's own rows: lanes that take no part read those of the
    // cells around the row, which stay within the array and are never used.
    LoadSkewed<W>(cap, g.cap, s0);
    LoadSkewed<W>(partial, g.partial, s0);
    LoadSkewed<W>(cyLow, g.condYLow, s0);
    LoadSkewed<W>(czLow, g.condZ, s0, -1);
    VD power;  // of each row's heat source
    if constexpr (Sources != NoSourceCells) std::memcpy(&power, g.powerXY, sizeof power);
    VD north, prev;
    std::memcpy(&north, g.north + s0, sizeof north);
    VI k1, k2, lane;
    VD maxU, minU, maxChange;
    using Mask = decltype(VD{} < VD{});
    VD bad;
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
        if constexpr (Sources != NoSourceCells) {
            VF dz;  // lane m: the width of cell k = s0 + L − m
            std::memcpy(&dz, g.dzDown - (s0 + L), sizeof dz);
            const VF source = FENTO_F(power * FENTO_D(dz));
            if constexpr (Sources == EverySourceCell) rl = rl + source;
            else rl = (k >= k1 && k <= k2) ? rl + source : rl;
        }
        const VD factor = g.relaxedStep / FENTO_D(cap[L]);
        const VD wide = FENTO_D(rl);
        VD u = tl + factor * wide;
        r[L] = rl;
        const VD absR = Abs(wide);  // |r| widened, exactly
        const VD absChange = Abs(tl - u);
        // u − u is 0 where u is finite and NaN where it is not, and a NaN stays in bad.
        const VD notFinite = u - u;
        if constexpr (Full) {
            sums = sums + absR;
            maxU = u > maxU ? u : maxU;
            minU = u < minU ? u : minU;
            maxChange = absChange > maxChange ? absChange : maxChange;
            bad = bad + notFinite;
        } else {
            const Mask in = __builtin_convertvector((k >= g.kLo) & (k <= g.kHi) & (lane < g.rows), Mask);
            u = in ? u : tl;
            sums = in ? sums + absR : sums;
            maxU = (in & (u > maxU)) ? u : maxU;
            minU = (in & (u < minU)) ? u : minU;
            maxChange = (in & (absChange > maxChange)) ? absChange : maxChange;
            bad = in ? bad + notFinite : bad;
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
            if (first > last) continue;
            StoreLanes<W>(g.temp[m] + s0 - m, t[m], first, last);
            StoreLanes<W>(g.flow[m] + s0 - m, r[m], first, last);
        }
    }
    std::memcpy(lanes.maxU, &maxU, sizeof maxU);
    std::memcpy(lanes.minU, &minU, sizeof minU);
    std::memcpy(lanes.maxChange, &maxChange, sizeof maxChange);
    std::memcpy(lanes.bad, &bad, sizeof bad);
    std::memcpy(lanes.rowSum, &sums, sizeof sums);
}

__attribute__((target("avx2"), flatten)) int Prepare4(const PreparedRow& p, int k, int kTo) {
    return PrepareLanes<Double4, Float4, 4>(p, k, kTo);
}
__attribute__((target("avx512f,avx512vl,avx512dq,avx512bw"), flatten)) int Prepare8(const PreparedRow& p, int k, int kTo) {
    return PrepareLanes<Double8, Float8, 8>(p, k, kTo);
}
// Each variant of the vector steps is a function of its own: built into one, they grew too
// large for the compiler to inline all their steps.
template <bool Full, SourceCells Sources>
__attribute__((target("avx2"), flatten)) void Block4(const GroupRows& g, int s0, LaneWatch& lanes) {
    SweepBlockLanes<Double4, Float4, Int4, 4, Full, Sources>(g, s0, lanes);
}
template <bool Full, SourceCells Sources>
__attribute__((target("avx512f,avx512vl,avx512dq,avx512bw"), flatten)) void Block8(const GroupRows& g, int s0,
                                                                                   LaneWatch& lanes) {
    SweepBlockLanes<Double8, Float8, Int8, 8, Full, Sources>(g, s0, lanes);
}

using BlockSteps = void (*)(const GroupRows&, int, LaneWatch&);
struct BlockVariants {
    BlockSteps notFull[3], full[3];  // by SourceCells
};

// (In a block that is not full, the lanes that take no part add a heat source or not: their
// results are not stored.)
void SweepBlockBy(const BlockVariants& v, const GroupRows& g, int s0, bool full, LaneWatch& lanes) {
    (full ? v.full : v.notFull)[g.sources](g, s0, lanes);
}

constexpr BlockVariants blocks4{
    {Block4<false, NoSourceCells>, Block4<false, SomeSourceCells>, Block4<false, EverySourceCell>},
    {Block4<true, NoSourceCells>, Block4<true, SomeSourceCells>, Block4<true, EverySourceCell>}};
constexpr BlockVariants blocks8{
    {Block8<false, NoSourceCells>, Block8<false, SomeSourceCells>, Block8<false, EverySourceCell>},
    {Block8<true, NoSourceCells>, Block8<true, SomeSourceCells>, Block8<true, EverySourceCell>}};

void SweepBlock4(const GroupRows& g, int s0, bool full, LaneWatch& lanes) { SweepBlockBy(blocks4, g, s0, full, lanes); }
void SweepBlock8(const GroupRows& g, int s0, bool full, LaneWatch& lanes) { SweepBlockBy(blocks8, g, s0, full, lanes); }

SweepLanes SweepLanesOf(int lanes) {
    if (lanes >= 8) return {Prepare8, SweepBlock8, 8};
    if (lanes >= 4) return {Prepare4, SweepBlock4, 4};
    return {};
}

}  // namespace

SweepLanes sweepLanes = SweepLanesOf(ProcessorLanes());

void UseSweepLanes(int lanes) { sweepLanes = SweepLanesOf(lanes); }

}  // namespace fento::kernels
