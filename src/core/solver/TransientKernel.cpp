// The transient step on all cores: gather form over slabs of i-planes, each slab in blocks of
// rows through all its planes, with vector lanes for the runs of cells between face-list terms.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "core/model/CellFaces.h"
#include "core/solver/KernelSupport.h"
#include "core/solver/SolverThreads.h"

namespace fento {
namespace kernels {
namespace {

// The transient step's vector path: runs of cells of any kind that carry no face-list term.
// Each lane makes the same IEEE operations in the same order as StepRow makes them for its cell
// (vector divisions, conversions and additions round each lane exactly as the scalar ones do, and
// a term a cell does not take is left out by a lane select, not added as zero), so the bytes are
// the same. The watch keeps the largest and smallest new temperature and the largest change in
// double and rounds them at the end: rounding to single is monotonic, so the extremes are the
// same.
struct SourceSpan {
    double powerXY;  // PowerDensity·dx·dy, evaluated left to right as the scalar path does
    int k1, k2;
};

struct VectorRow {
    const std::uint8_t* kind;
    const double *below, *here, *above;  // old temperatures of the row's k = 0 in the planes i−1, i, i+1
    const float *condX, *condY, *condZ, *cap, *dz;
    float* flow;
    double* temp;
    std::size_t c0, si, sj;  // cell of k = 0 and the strides
    double timeStep;
    double range;
    double functionValue;  // the time function's value, for function-boundary neighbours
    float dx, dy;          // widths of the row's cells in x and y
    const SourceSpan* sources;
    int sourceCount;
};

// The lanes' helpers pass vectors by value; they are all inlined into StepRun4 and StepRun8, so
// the calling convention of vector arguments does not matter (the templates are instantiated at
// the end of the file, so the warning stays off to there).
#pragma GCC diagnostic ignored "-Wpsabi"
typedef long long Long4 __attribute__((vector_size(32)));
typedef long long Long8 __attribute__((vector_size(64)));

// The vector types of one lane width: doubles, singles, 32- and 64-bit integers, and the word
// that holds W kind bytes.
template <int W>
struct Lanes;
template <>
struct Lanes<4> {
    using D = Double4;
    using F = Float4;
    using I = Int4;
    using L = Long4;
    using Word = std::uint32_t;
};
template <>
struct Lanes<8> {
    using D = Double8;
    using F = Float8;
    using I = Int8;
    using L = Long8;
    using Word = std::uint64_t;
};

// What the lanes of one run of vectors have seen: the largest and smallest new temperature, the
// largest |old − new| (divided by the range only when folded: division by a positive range and
// rounding are both monotonic, so the largest quotient is the quotient of the largest change,
// and a NaN change is passed over by both) and whether a new temperature was not finite.
template <class VD>
struct LaneWatch {
    VD maxU, minU, maxChange, bad;
};

#define FENTO_D(x) Widen(x)
#define FENTO_F(x) Narrow(x)

// The last part of a cell's step, for the lanes of `material`: the heat sources, the flow, the
// new temperature and the watch. Flows are stored for every lane.
template <int W, bool Masked>
inline void FinishVector(const VectorRow& v, int k, typename Lanes<W>::F r, const typename Lanes<W>::D& t,
                         const typename Lanes<W>::L& material, LaneWatch<typename Lanes<W>::D>& w) {
    using VD = typename Lanes<W>::D;
    using VF = typename Lanes<W>::F;
    using VI = typename Lanes<W>::I;
    const std::size_t c = v.c0 + k;
    if (v.sourceCount > 0) {
        VF dz;
        std::memcpy(&dz, v.dz + k, sizeof dz);
        VI kk;
        for (int l = 0; l < W; ++l) kk[l] = k + l;
        const VI takes = Masked ? __builtin_convertvector(material, VI) : VI{} - 1;
        for (int s = 0; s < v.sourceCount; ++s) {
            const SourceSpan& span = v.sources[s];
            const VF power = FENTO_F(span.powerXY * FENTO_D(dz));
            r = (takes & (kk >= span.k1) & (kk <= span.k2)) ? r + power : r;
        }
    }
    std::memcpy(v.flow + c, &r, sizeof r);
    VF cap;
    std::memcpy(&cap, v.cap + c, sizeof cap);
    // Lanes that are not updated keep their old temperature, which is what the array holds.
    VD updated = t + v.timeStep / FENTO_D(cap) * FENTO_D(r);
    if (Masked) updated = material ? updated : t;
    std::memcpy(v.temp + c, &updated, sizeof updated);
    const VD change = t - updated;
    const VD magnitude = change < 0 ? -change : change;
    const VD size = updated < 0 ? -updated : updated;
    if (Masked) {
        w.maxU = (material & (updated > w.maxU)) ? updated : w.maxU;
        w.minU = (material & (updated < w.minU)) ? updated : w.minU;
        w.maxChange = (material & (magnitude > w.maxChange)) ? magnitude : w.maxChange;
        w.bad = (material & ~(size <= __DBL_MAX__)) ? w.bad + 1 : w.bad;
    } else {
        w.maxU = updated > w.maxU ? updated : w.maxU;
        w.minU = updated < w.minU ? updated : w.minU;
        w.maxChange = magnitude > w.maxChange ? magnitude : w.maxChange;
        w.bad = size <= __DBL_MAX__ ? w.bad : w.bad + 1;
    }
}

// One vector of W interior cells whose −x, −y and −z neighbours are material cells (the bulk of
// a body); false, with nothing written, when a cell is not such a cell. upFaces holds the +z face
// terms of the vector before: with `follows` set it ended at cell k−1, and the −z term of cell
// k+l, which is the +z term of cell k+l−1 made from the same numbers, is taken from there
// instead of being made again.
template <int W>
inline bool StepInteriorVector(const VectorRow& v, int k, LaneWatch<typename Lanes<W>::D>& w,
                               typename Lanes<W>::F& upFaces, bool follows) {
    using VD = typename Lanes<W>::D;
    using VF = typename Lanes<W>::F;
    using VL = typename Lanes<W>::L;
    using Word = typename Lanes<W>::Word;
    const Word interior = static_cast<Word>(~Word{0}) / 0xFF;
    const std::size_t c = v.c0 + k, o = k;
    if (!AllAre<Word>(v.kind + c, interior) || !AllMaterial<Word>(v.kind + c - v.si) ||
        !AllMaterial<Word>(v.kind + c - v.sj) || !AllMaterial<Word>(v.kind + c - 1))
        return false;
    VD t, below, above, northOld, southOld, upOld;
    VF cxLow, cyLow, cx, cy, cz;
    std::memcpy(&t, v.here + o, sizeof t);
    std::memcpy(&below, v.below + o, sizeof below);
    std::memcpy(&above, v.above + o, sizeof above);
    std::memcpy(&southOld, v.here + o - v.sj, sizeof southOld);
    std::memcpy(&northOld, v.here + o + v.sj, sizeof northOld);
    std::memcpy(&upOld, v.here + o + 1, sizeof upOld);
    std::memcpy(&cxLow, v.condX + c - v.si, sizeof cxLow);
    std::memcpy(&cyLow, v.condY + c - v.sj, sizeof cyLow);
    std::memcpy(&cx, v.condX + c, sizeof cx);
    std::memcpy(&cy, v.condY + c, sizeof cy);
    std::memcpy(&cz, v.condZ + c, sizeof cz);
    const VF up = FENTO_F((t - upOld) * FENTO_D(cz));
    VF down;
    if (follows) {
        if constexpr (W == 8) down = __builtin_shufflevector(upFaces, up, 7, 8, 9, 10, 11, 12, 13, 14);
        else down = __builtin_shufflevector(upFaces, up, 3, 4, 5, 6);
    } else {
        VD downOld;
        VF czLow;
        std::memcpy(&downOld, v.here + o - 1, sizeof downOld);
        std::memcpy(&czLow, v.condZ + c - 1, sizeof czLow);
        down = FENTO_F((downOld - t) * FENTO_D(czLow));
    }
    upFaces = up;
    VF r = VF{} + FENTO_F((below - t) * FENTO_D(cxLow));
    r = r + FENTO_F((southOld - t) * FENTO_D(cyLow));
    r = r + down;
    r = r - FENTO_F((t - above) * FENTO_D(cx));
    r = r - FENTO_F((t - northOld) * FENTO_D(cy));
    r = r - up;
    FinishVector<W, false>(v, k, r, t, VL{}, w);
    return true;
}

// The kinds of W cells from p on, one per lane. The bytes are loaded as one word and spread by
// a shuffle with zeros (to 16 bits, then to 32): the compiler widens a vector of bytes to one of
// words lane by lane, in scalars.
template <int W>
inline typename Lanes<W>::I KindsAt(const std::uint8_t* p) {
    typedef std::uint8_t Bytes16 __attribute__((vector_size(16)));
    typedef typename Lanes<W>::Word Word;
    Word word;
    std::memcpy(&word, p, sizeof word);
    typedef Word Words __attribute__((vector_size(16)));
    const Words words = {word};
    Bytes16 bytes;
    std::memcpy(&bytes, &words, sizeof bytes);
    const Bytes16 zero{};
    if constexpr (W == 8) {
        typedef short Short8 __attribute__((vector_size(16)));
        const Bytes16 wide = __builtin_shufflevector(bytes, zero, 0, 16, 1, 16, 2, 16, 3, 16, 4, 16, 5, 16, 6, 16, 7, 16);
        Short8 shorts;
        std::memcpy(&shorts, &wide, sizeof shorts);
        return __builtin_convertvector(shorts, typename Lanes<W>::I);
    } else {
        const Bytes16 wide =
            __builtin_shufflevector(bytes, zero, 0, 16, 16, 16, 1, 16, 16, 16, 2, 16, 16, 16, 3, 16, 16, 16);
        typename Lanes<W>::I kinds;
        std::memcpy(&kinds, &wide, sizeof kinds);
        return kinds;
    }
}

// A neighbour of W cells: its old temperatures, the conductances of the faces and its kinds.
template <int W>
struct FaceLanes {
    typename Lanes<W>::D temp;
    typename Lanes<W>::F conductance;
    typename Lanes<W>::I kind;
};

template <int W>
inline FaceLanes<W> FaceAt(const double* temp, const float* conductance, const std::uint8_t* kind) {
    FaceLanes<W> f;
    std::memcpy(&f.temp, temp, sizeof f.temp);
    std::memcpy(&f.conductance, conductance, sizeof f.conductance);
    f.kind = KindsAt<W>(kind);
    return f;
}

// The face from a lower neighbour: an interior cell passes its +x, +y, +z faces to any
// neighbour, a surface cell to material neighbours only.
template <int W>
inline typename Lanes<W>::F FromBelow(typename Lanes<W>::F r, const FaceLanes<W>& f, const typename Lanes<W>::D& t,
                                      const typename Lanes<W>::I& material) {
    using VI = typename Lanes<W>::I;
    const VI passes = (f.kind == CellInterior) | ((f.kind == CellSurface) & material);
    return passes ? r + FENTO_F((f.temp - t) * FENTO_D(f.conductance)) : r;
}

// One of the cell's own faces: to a material cell above (taken by interior cells whatever the
// neighbour) and, for surface cells, to boundary cells.
template <int W>
inline typename Lanes<W>::F OwnFace(typename Lanes<W>::F r, const FaceLanes<W>& f, const typename Lanes<W>::F& area,
                                    bool upper, const typename Lanes<W>::D& t, const typename Lanes<W>::I& interior,
                                    const typename Lanes<W>::I& surface, double functionValue) {
    using VI = typename Lanes<W>::I;
    const VI neighbourMaterial = (f.kind == CellInterior) | (f.kind == CellSurface);
    VI boundary = surface;
    if (upper) {
        const VI gives = interior | (surface & neighbourMaterial);
        r = gives ? r - FENTO_F((t - f.temp) * FENTO_D(f.conductance)) : r;
        boundary = surface & ~neighbourMaterial;
    }
    r = (boundary & (f.kind == CellTempBoundary)) ? r + FENTO_F((f.temp - t) * FENTO_D(f.conductance)) : r;
    r = (boundary & (f.kind == CellFluxBoundary)) ? r + FENTO_F(f.temp * FENTO_D(area)) : r;
    r = (boundary & (f.kind == CellFunctionBoundary)) ? r + FENTO_F((functionValue - t) * FENTO_D(f.conductance))
                                                      : r;
    return r;
}

// One vector of W cells of any kinds: StepRow's rules, lane by lane, by selects.
template <int W>
inline void StepAnyVector(const VectorRow& v, int k, LaneWatch<typename Lanes<W>::D>& w) {
    using VD = typename Lanes<W>::D;
    using VF = typename Lanes<W>::F;
    using VI = typename Lanes<W>::I;
    using VL = typename Lanes<W>::L;
    const std::size_t c = v.c0 + k, o = k;
    const VI self = KindsAt<W>(v.kind + c);
    const VI interior = self == CellInterior, surface = self == CellSurface;
    const VI material = interior | surface;
    VD t;
    std::memcpy(&t, v.here + o, sizeof t);
    VF dz;
    std::memcpy(&dz, v.dz + k, sizeof dz);
    const VF areaX = v.dy * dz, areaY = v.dx * dz;
    VF areaZ;
    for (int l = 0; l < W; ++l) areaZ[l] = v.dx * v.dy;
    const FaceLanes<W> xLow = FaceAt<W>(v.below + o, v.condX + c - v.si, v.kind + c - v.si);
    const FaceLanes<W> xHigh = FaceAt<W>(v.above + o, v.condX + c, v.kind + c + v.si);
    const FaceLanes<W> yLow = FaceAt<W>(v.here + o - v.sj, v.condY + c - v.sj, v.kind + c - v.sj);
    const FaceLanes<W> yHigh = FaceAt<W>(v.here + o + v.sj, v.condY + c, v.kind + c + v.sj);
    const FaceLanes<W> zLow = FaceAt<W>(v.here + o - 1, v.condZ + c - 1, v.kind + c - 1);
    const FaceLanes<W> zHigh = FaceAt<W>(v.here + o + 1, v.condZ + c, v.kind + c + 1);
    VF r = VF{};
    r = FromBelow<W>(r, xLow, t, material);
    r = FromBelow<W>(r, yLow, t, material);
    r = FromBelow<W>(r, zLow, t, material);
    // The cell's own faces in the order −x, +x, −y, +y, −z, +z.
    r = OwnFace<W>(r, xLow, areaX, false, t, interior, surface, v.functionValue);
    r = OwnFace<W>(r, xHigh, areaX, true, t, interior, surface, v.functionValue);
    r = OwnFace<W>(r, yLow, areaY, false, t, interior, surface, v.functionValue);
    r = OwnFace<W>(r, yHigh, areaY, true, t, interior, surface, v.functionValue);
    r = OwnFace<W>(r, zLow, areaZ, false, t, interior, surface, v.functionValue);
    r = OwnFace<W>(r, zHigh, areaZ, true, t, interior, surface, v.functionValue);
    FinishVector<W, true>(v, k, r, t, __builtin_convertvector(material, VL), w);
}

#undef FENTO_D
#undef FENTO_F

// What the vector lanes of a thread have seen, lane by lane, kept from row to row and folded
// into the thread's watch once at the end (see LaneWatch).
struct LaneTotals {
    alignas(64) double maxU[8], minU[8], maxChange[8], bad[8];

    LaneTotals() {
        for (int l = 0; l < 8; ++l) maxU[l] = -HUGE_VAL, minU[l] = HUGE_VAL, maxChange[l] = 0, bad[l] = 0;
    }

    void FoldInto(TemperatureWatch& watch) const { watch.FoldLanes(maxU, minU, maxChange, bad, 8); }
};

// Cells from k on, as far as kEnd, in vectors of W; returns the first cell not done. Every cell
// is computed from the old temperatures only, so a cell may be computed twice with the same
// bytes as result: a run whose last vector would reach past kEnd ends with a vector that ends at
// kEnd and overlaps cells done before (from kLow on, where no face-list term lies).
template <int W>
inline int StepRunLanes(const VectorRow& row, int kLow, int k, int kEnd, LaneTotals& totals) {
    using VD = typename Lanes<W>::D;
    const VectorRow v = row;  // a copy the stores cannot reach, so its fields stay in registers
    LaneWatch<VD> w;
    std::memcpy(&w.maxU, totals.maxU, sizeof w.maxU);
    std::memcpy(&w.minU, totals.minU, sizeof w.minU);
    std::memcpy(&w.maxChange, totals.maxChange, sizeof w.maxChange);
    std::memcpy(&w.bad, totals.bad, sizeof w.bad);
    typename Lanes<W>::F upFaces{};
    int followsAt = -1;  // the k at which the last interior vector's +z faces continue
    for (; k + W - 1 <= kEnd; k += W) {
        if (StepInteriorVector<W>(v, k, w, upFaces, followsAt == k)) followsAt = k + W;
        else StepAnyVector<W>(v, k, w);
    }
    if (k <= kEnd && kEnd - W + 1 >= kLow) {
        if (!StepInteriorVector<W>(v, kEnd - W + 1, w, upFaces, false)) StepAnyVector<W>(v, kEnd - W + 1, w);
        k = kEnd + 1;
    }
    std::memcpy(totals.maxU, &w.maxU, sizeof w.maxU);
    std::memcpy(totals.minU, &w.minU, sizeof w.minU);
    std::memcpy(totals.maxChange, &w.maxChange, sizeof w.maxChange);
    std::memcpy(totals.bad, &w.bad, sizeof w.bad);
    return k;
}

__attribute__((target("avx2"), flatten)) int StepRun4(const VectorRow& v, int kLow, int k, int kEnd,
                                                      LaneTotals& totals) {
    return StepRunLanes<4>(v, kLow, k, kEnd, totals);
}

__attribute__((target("avx512f,avx512vl,avx512dq,avx512bw,prefer-vector-width=512"), flatten)) int StepRun8(
    const VectorRow& v, int kLow, int k, int kEnd, LaneTotals& totals) {
    return StepRunLanes<8>(v, kLow, k, kEnd, totals);
}

using StepRunFunction = int (*)(const VectorRow&, int, int, int, LaneTotals&);

StepRunFunction StepRunOf(int lanes) {
    return lanes >= 8 ? StepRun8 : lanes >= 4 ? StepRun4 : nullptr;
}

StepRunFunction stepRun = StepRunOf(ProcessorLanes());
constexpr int MaxVectorSources = 16;

// Old temperatures of the row's k = 0 in the planes i−1, i and i+1; the rows j−1 and j+1 of
// plane i lie one StrideJ before and after.
struct OldRows {
    const double *below, *here, *above;
};

// One row of the transient step in gather form: the flow of each cell (i, j, k) is made of the
// same terms, in the same order, as the serial scatter pass adds them (the face-list terms; the
// faces from the −x, −y and −z neighbours, whose passes come first; then the cell's own faces),
// and a material cell then moves by TimeStep/CellCap·(flow + heat sources).
void StepRow(const State& state, const SolverKernelData& data, const Arrays& a, OldRows old, int i, int j,
             double timeStep, TemperatureWatch& rowWatch, LaneTotals& totals) {
    TemperatureWatch watch = rowWatch;
    const NumericalGrid& grid = state.Grid;
    const RowSources sources = SourcesOf(state, data, i, j);
    const std::size_t row = static_cast<std::size_t>(i) * (data.Ny + 2) + j;
    const SolverKernelData::FaceTerm* term = data.FaceTerms.data() + data.FaceRowStart[row];
    const SolverKernelData::FaceTerm* termEnd = data.FaceTerms.data() + data.FaceRowStart[row + 1];
    const float listFunctionValue = state.Problem.TimeFunction.Value;
    const double functionValue = state.Problem.TimeFunction.Value;
    const std::size_t si = a.si, sj = a.sj;
    const std::size_t base = i * si + j * sj;
    SourceSpan spans[MaxVectorSources];
    const int sourceCount = static_cast<int>(sources.last - sources.first);
    const bool vector = stepRun && sourceCount <= MaxVectorSources;
    if (vector)
        for (int s = 0; s < sourceCount; ++s) {
            const THeatSourceRecord& source = state.Problem.HeatSources[sources.first[s]];
            spans[s] = {source.PowerDensity * grid.CellDX[i] * grid.CellDY[j], source.CellK1, source.CellK2};
        }
    const VectorRow view{a.kind,
                         old.below,
                         old.here,
                         old.above,
                         a.condX,
                         a.condY,
                         a.condZ,
                         a.cap,
                         &grid.CellDZ[0],
                         a.flow,
                         a.temp,
                         base,
                         si,
                         sj,
                         timeStep,
                         static_cast<double>(watch.range),
                         functionValue,
                         grid.CellDX[i],
                         grid.CellDY[j],
                         spans,
                         sourceCount};
    int kLow = 1;  // first cell after the last face-list term passed
    // The row's end cells go the scalar path when they are not interior cells (the surface at
    // k = 1 and k = Nz of a body's rows), so that the vectors between hold interior cells only: a
    // vector with one surface cell goes the slower way of mixed cells for all of its cells.
    const bool firstAlone = a.kind[base + 1] != CellInterior;
    const int vectorEnd = a.kind[base + a.nz] != CellInterior ? a.nz - 1 : a.nz;
    for (int k = 1; k <= a.nz; ++k) {
        if (vector && !(k == 1 && firstAlone)) {
            // The vector path stops before the next face-list term.
            const int kEnd = term != termEnd ? std::min(vectorEnd, term->K - 1) : vectorEnd;
            k = stepRun(view, kLow, k, kEnd, totals);
            if (k > a.nz) break;
        }
        const std::size_t c = base + k;
        const std::size_t o = k;
        const std::uint8_t cellKind = a.kind[c];
        const bool material = cellKind == CellInterior || cellKind == CellSurface;
        const double t = old.here[o];
        float r = 0;
        for (; term != termEnd && term->K == k; ++term) {
            float q = 0;
            switch (term->Kind) {
                case 0:
                    q = term->Value * term->Area;
                    break;
                case 1:
                    q = static_cast<float>((term->Value - t) * term->Conductance);
                    break;
                default:
                    q = static_cast<float>((listFunctionValue - t) * term->Conductance);
                    break;
            }
            r = r + q;
            kLow = k + 1;
        }
        // Faces from the lower neighbours: an interior cell passes its +x, +y, +z faces to any
        // neighbour, a surface cell to material neighbours only.
        const auto fromBelow = [&](std::uint8_t lowKind) {
            return lowKind == CellInterior || (lowKind == CellSurface && material);
        };
        if (fromBelow(a.kind[c - si])) r = r + static_cast<float>((old.below[o] - t) * a.condX[c - si]);
        if (fromBelow(a.kind[c - sj])) r = r + static_cast<float>((old.here[o - sj] - t) * a.condY[c - sj]);
        if (fromBelow(a.kind[c - 1])) r = r + static_cast<float>((old.here[o - 1] - t) * a.condZ[c - 1]);
        if (!material) {
            a.flow[c] = r;
            continue;
        }
        if (cellKind == CellInterior) {
            r = r - static_cast<float>((t - old.above[o]) * a.condX[c]);
            r = r - static_cast<float>((t - old.here[o + sj]) * a.condY[c]);
            r = r - static_cast<float>((t - old.here[o + 1]) * a.condZ[c]);
        } else {
            const double neighbourTemp[6] = {old.below[o],     old.above[o],    old.here[o - sj],
                                             old.here[o + sj], old.here[o - 1], old.here[o + 1]};
            ForEachFace(grid, i, j, k, c, [&](int f, std::size_t n, float conductance, float area) {
                const double tn = neighbourTemp[f];
                switch (a.kind[n]) {
                    case CellInterior:
                    case CellSurface:
                        if (f % 2 == 1) r = r - static_cast<float>((t - tn) * conductance);
                        break;
                    case CellTempBoundary:
                        r = r + static_cast<float>((tn - t) * conductance);
                        break;
                    case CellFluxBoundary:
                        r = r + static_cast<float>(tn * area);
                        break;
                    case CellFunctionBoundary:
                        r = r + static_cast<float>((functionValue - t) * conductance);
                        break;
                    default:
                        break;
                }
            });
        }
        r = sources.Add(r, k);
        a.flow[c] = r;
        const double updated = t + timeStep / a.cap[c] * r;
        a.temp[c] = updated;
        watch.Note(t, updated);
    }
    rowWatch = watch;
}

// Buffers of one pool thread, kept from step to step (a fresh allocation per step would cost a
// page fault and a clearing of every page): the old temperatures of its slab's first and last
// plane, the old rows of the present block in two planes, and the old last row of the block in
// every plane of the slab.
struct StepBuffers {
    std::unique_ptr<double[]> storage;
    std::size_t size = 0;
    double *first = nullptr, *last = nullptr, *rows[2] = {nullptr, nullptr}, *edge = nullptr;
};

StepBuffers& ThreadStepBuffers(std::size_t planeCells, std::size_t blockCells, std::size_t edgeCells) {
    thread_local StepBuffers buffers;
    const std::size_t size = 2 * planeCells + 2 * blockCells + edgeCells;
    if (buffers.size < size) {
        buffers.storage.reset(new double[size]);
        buffers.size = size;
    }
    double* p = buffers.storage.get();
    buffers.first = p, buffers.last = p + planeCells;
    buffers.rows[0] = p + 2 * planeCells, buffers.rows[1] = buffers.rows[0] + blockCells;
    buffers.edge = buffers.rows[1] + blockCells;
    return buffers;
}

// Rows of j per block: a block of one plane stays in the core's cache until the next plane's
// block reads it as its lower neighbour.
constexpr int BlockRows = 16;

}  // namespace

void UseStepLanes(int lanes) {
    stepRun = StepRunOf(lanes);
}

}  // namespace kernels

using namespace kernels;

namespace {

bool StepAtCount(State& state, const SolverKernelData& data, KernelThreads threads) {
    NumericalGrid& grid = state.Grid;
    const Arrays a(grid);
    const double timeStep = state.Run.TimeStep;
    const int count = std::max(1, std::min(threads.Count, a.nx));
    const std::size_t planeCells = a.si, sj = a.sj, si = a.si;
    const std::size_t blockCells = (BlockRows + 2) * sj;
    // Slabs of whole i-planes. Every thread first keeps the old temperatures of its first and last
    // plane, which the neighbouring slabs read, and marks them kept; it reads its neighbours'
    // copies once they are marked.
    std::vector<const double*> firstPlane(static_cast<std::size_t>(count)),
        lastPlane(static_cast<std::size_t>(count));
    std::vector<PaddedCounter> kept(static_cast<std::size_t>(count));
    // Slabs of work in proportion to each thread's pace: every thread waits for the last at the
    // end of the step.
    const std::vector<int> slabStarts = data.StepPaces.Slabs(data.StepWork, a.nx, count);
    const auto slabStart = [&](int t) { return slabStarts[static_cast<std::size_t>(t)]; };
    const auto edgeCells = [&](int t) { return static_cast<std::size_t>(slabStart(t + 1) - slabStart(t)) * sj; };
    std::vector<TemperatureWatch> watches(static_cast<std::size_t>(count), TemperatureWatch(state.Run));
    std::vector<double> busy(static_cast<std::size_t>(count));  // seconds each thread stepped
    // Each slab goes by blocks of rows: a block through all planes of the slab, then the next.
    // The old rows of a block's plane are copied before the plane moves and serve the plane
    // after it as its lower neighbours; the block's last row is also kept for the next block.
    threads.Pool.Run(count, [&](int t) {
        const auto start = std::chrono::steady_clock::now();
        const std::size_t u = static_cast<std::size_t>(t);
        const int i0 = slabStart(t), i1 = slabStart(t + 1) - 1;
        StepBuffers& buffers = ThreadStepBuffers(planeCells, blockCells, edgeCells(t));
        std::memcpy(buffers.first, a.temp + i0 * si, planeCells * sizeof(double));
        std::memcpy(buffers.last, a.temp + i1 * si, planeCells * sizeof(double));
        firstPlane[u] = buffers.first;
        lastPlane[u] = buffers.last;
        Publish(kept[u].value, 1);
        ClearOuterFlows(a, i0, i1);
        double waited = 0;
        if (t > 0) waited += TimedWaitFor(kept[u - 1].value, 1);
        if (t + 1 < count) waited += TimedWaitFor(kept[u + 1].value, 1);
        TemperatureWatch watch(state.Run);
        LaneTotals totals;
        for (int jb = 1; jb <= a.ny; jb += BlockRows) {
            const int je = std::min(a.ny, jb + BlockRows - 1);
            const std::size_t rowsCopied = static_cast<std::size_t>(je + 1 - jb + 1) * sj;
            // Row jb of the old plane below; the rows after it follow at sj.
            const double* below = (i0 == 1 ? a.temp : lastPlane[u - 1]) + jb * sj;
            for (int i = i0; i <= i1; ++i) {
                // The kinds that the end cells of the rows read in the plane above, asked for a
                // plane ahead: nothing else of the step reads that plane's kinds, and each row
                // would wait for them in turn.
                for (int p = i == i0 ? i + 1 : i + 2; p <= std::min(i + 2, a.nx + 1); ++p)
                    for (int j = jb; j <= je; ++j) {
                        const std::uint8_t* row = a.kind + p * si + j * sj;
                        __builtin_prefetch(row + 1);
                        __builtin_prefetch(row + a.nz);
                    }
                // Old rows jb−1 .. je+1 of plane i; the copy's row j lies at (j − jb + 1)·sj.
                double* rows = buffers.rows[i % 2];
                double* edge = buffers.edge + static_cast<std::size_t>(i - i0) * sj;
                const double* plane = a.temp + i * si;
                std::memcpy(rows, jb > 1 ? edge : plane + (jb - 1) * sj, sj * sizeof(double));
                std::memcpy(rows + sj, plane + jb * sj, rowsCopied * sizeof(double));
                if (je < a.ny) std::memcpy(edge, rows + (je - jb + 1) * sj, sj * sizeof(double));
                const double* here = rows + sj;
                const double* above =
                    (i == i1 && t + 1 < count ? firstPlane[u + 1] : a.temp + (i + 1) * si) + jb * sj;
                for (int j = jb; j <= je; ++j) {
                    const std::size_t row = static_cast<std::size_t>(j - jb) * sj;
                    StepRow(state, data, a, {below + row, here + row, above + row}, i, j, timeStep, watch, totals);
                }
                below = here;
            }
        }
        totals.FoldInto(watch);
        watches[u] = watch;
        busy[u] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() - waited;
    });
    data.StepPaces.Note(data.StepWork, slabStarts, busy);
    TemperatureWatch watch(state.Run);
    for (const TemperatureWatch& part : watches) Merge(watch, part);
    watch.Store(state.Run);
    return watch.finite;
}

}  // namespace

bool ParallelTransientStep(State& state, const SolverKernelData& data, KernelThreads threads,
                           RunObserver& observer) {
    if (!state.Flags.TurboMode) observer.ProcessPendingEvents();
    const int count = std::max(1, std::min(threads.Count, data.Nx));
    const auto step = [&](int way) {
        if (way == SolverKernelData::NarrowWay) return ThinGridStep(state, data, observer);
        return StepAtCount(state, data, {threads.Pool, way, false});
    };
    if (!threads.Adaptive) return step(count);
    return RunChosenWay(data.StepTuning, count, step);
}

}  // namespace fento
