// The transient step on all cores: gather form over slabs of i-planes.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/KernelSupport.h"
#include "core/SolverThreads.h"

namespace fento {
namespace kernels {
namespace {

// The transient step's vector path: runs of interior cells whose −x, −y and −z neighbours are
// material cells and that carry no face-list term. Each lane makes the same IEEE operations in the
// same order as StepRow makes them for its cell (vector divisions, conversions and additions
// round each lane exactly as the scalar ones do), so the bytes are the same. The watch keeps the
// largest and smallest new temperature and the largest relative change in double and rounds them
// at the end: rounding to single is monotonic, so the extremes are the same.
struct SourceSpan {
    double powerXY;  // PowerDensity·dx·dy, evaluated left to right as the scalar path does
    int k1, k2;
};

struct VectorRow {
    const std::uint8_t* kind;
    const double *below, *here, *above;  // old temperatures by in-plane offset
    const float *condX, *condY, *condZ, *cap, *dz;
    float* flow;
    double* temp;
    std::size_t c0, o0, si, sj;  // cell and in-plane offset of k = 0
    double timeStep;
    double range;
    const SourceSpan* sources;
    int sourceCount;
};


template <class VD, class VF, class VI, class Word, int W>
__attribute__((always_inline)) inline int StepRunLanes(const VectorRow& v, int k, int kEnd, TemperatureWatch& watch) {
    const Word interior = static_cast<Word>(~Word{0}) / 0xFF;
    VD maxU, minU, maxQ, bad;
    for (int l = 0; l < W; ++l) maxU[l] = -HUGE_VAL, minU[l] = HUGE_VAL, maxQ[l] = 0, bad[l] = 0;
    VI lane;
    for (int l = 0; l < W; ++l) lane[l] = l;
    const int start = k;
    for (; k + W - 1 <= kEnd; k += W) {
        const std::size_t c = v.c0 + k, o = v.o0 + k;
        if (!AllAre<Word>(v.kind + c, interior) || !AllMaterial<Word>(v.kind + c - v.si) ||
            !AllMaterial<Word>(v.kind + c - v.sj) || !AllMaterial<Word>(v.kind + c - 1))
            break;
        VD t, below, above, northOld, southOld, upOld, downOld;
        VF cxLow, cyLow, czLow, cx, cy, cz, cap, dz;
        std::memcpy(&t, v.here + o, sizeof t);
        std::memcpy(&below, v.below + o, sizeof below);
        std::memcpy(&above, v.above + o, sizeof above);
        std::memcpy(&southOld, v.here + o - v.sj, sizeof southOld);
        std::memcpy(&northOld, v.here + o + v.sj, sizeof northOld);
        std::memcpy(&downOld, v.here + o - 1, sizeof downOld);
        std::memcpy(&upOld, v.here + o + 1, sizeof upOld);
        std::memcpy(&cxLow, v.condX + c - v.si, sizeof cxLow);
        std::memcpy(&cyLow, v.condY + c - v.sj, sizeof cyLow);
        std::memcpy(&czLow, v.condZ + c - 1, sizeof czLow);
        std::memcpy(&cx, v.condX + c, sizeof cx);
        std::memcpy(&cy, v.condY + c, sizeof cy);
        std::memcpy(&cz, v.condZ + c, sizeof cz);
        std::memcpy(&cap, v.cap + c, sizeof cap);
// Lane conversions between single and double.
#define FENTO_D(x) __builtin_convertvector(x, VD)
#define FENTO_F(x) __builtin_convertvector(x, VF)
        VF r = VF{} + FENTO_F((below - t) * FENTO_D(cxLow));
        r = r + FENTO_F((southOld - t) * FENTO_D(cyLow));
        r = r + FENTO_F((downOld - t) * FENTO_D(czLow));
        r = r - FENTO_F((t - above) * FENTO_D(cx));
        r = r - FENTO_F((t - northOld) * FENTO_D(cy));
        r = r - FENTO_F((t - upOld) * FENTO_D(cz));
        if (v.sourceCount > 0) {
            std::memcpy(&dz, v.dz + k, sizeof dz);
            const VI kk = lane + k;
            for (int s = 0; s < v.sourceCount; ++s) {
                const SourceSpan& span = v.sources[s];
                const VF power = FENTO_F(span.powerXY * FENTO_D(dz));
                r = (kk >= span.k1 && kk <= span.k2) ? r + power : r;
            }
        }
        std::memcpy(v.flow + c, &r, sizeof r);
        const VD updated = t + v.timeStep / FENTO_D(cap) * FENTO_D(r);
#undef FENTO_D
#undef FENTO_F
        std::memcpy(v.temp + c, &updated, sizeof updated);
        const VD change = t - updated;
        const VD q = (change < 0 ? -change : change) / v.range;
        maxU = updated > maxU ? updated : maxU;
        minU = updated < minU ? updated : minU;
        maxQ = q > maxQ ? q : maxQ;
        const VD magnitude = updated < 0 ? -updated : updated;
        bad = magnitude <= __DBL_MAX__ ? bad : bad + 1;
    }
    if (k == start) return k;
    MergeLaneWatch<W>(watch, maxU, minU, maxQ, bad);
    return k;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

__attribute__((target("avx2"))) int StepRun4(const VectorRow& v, int k, int kEnd, TemperatureWatch& watch) {
    return StepRunLanes<Double4, Float4, Int4, std::uint32_t, 4>(v, k, kEnd, watch);
}

__attribute__((target("avx512f,avx512vl,avx512dq,avx512bw"))) int StepRun8(const VectorRow& v, int k, int kEnd,
                                                                           TemperatureWatch& watch) {
    return StepRunLanes<Double8, Float8, Int8, std::uint64_t, 8>(v, k, kEnd, watch);
}
#pragma GCC diagnostic pop

using StepRunFunction = int (*)(const VectorRow&, int, int, TemperatureWatch&);

StepRunFunction StepRunOf(int lanes) { return lanes >= 8 ? StepRun8 : lanes >= 4 ? StepRun4 : nullptr; }

StepRunFunction stepRun = StepRunOf(ProcessorLanes());
constexpr int MaxVectorSources = 16;

// Old temperatures of the planes i−1, i and i+1, by in-plane offset j·StrideJ + k.
struct OldPlanes {
    const double *below, *here, *above;
};

// One row of the transient step in gather form: the flow of each cell (i, j, k) is made of the
// same terms, in the same order, as the serial scatter pass adds them (the face-list terms; the
// faces from the −x, −y and −z neighbours, whose passes come first; then the cell's own faces),
// and a material cell then moves by TimeStep/CellCap·(flow + heat sources).
void StepRow(const State& state, const SolverKernelData& data, const Arrays& a, OldPlanes old, int i,
             int j, double timeStep, TemperatureWatch& rowWatch) {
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
    const VectorRow view{a.kind,  old.below, old.here, old.above, a.condX, a.condY, a.condZ, a.cap,
                         &grid.CellDZ[0], a.flow, a.temp, base, j * sj, si, sj, timeStep,
                         static_cast<double>(watch.range), spans, sourceCount};
    for (int k = 1; k <= a.nz; ++k) {
        if (vector) {
            // The vector path stops before the next face-list term.
            const int kEnd = term != termEnd ? std::min(a.nz, term->K - 1) : a.nz;
            k = stepRun(view, k, kEnd, watch);
            if (k > a.nz) break;
        }
        const std::size_t c = base + k;
        const std::size_t o = j * sj + k;
        const std::uint8_t cellKind = a.kind[c];
        const bool material = cellKind == CellInterior || cellKind == CellSurface;
        const double t = old.here[o];
        float r = 0;
        for (; term != termEnd && term->K == k; ++term) {
            float q = 0;
            switch (term->Kind) {
            case 0: q = term->Value * term->Area; break;
            case 1: q = static_cast<float>((term->Value - t) * term->Conductance); break;
            default: q = static_cast<float>((listFunctionValue - t) * term->Conductance); break;
            }
            r = r + q;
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
            const float areaX = grid.CellDY[j] * grid.CellDZ[k];
            const float areaY = grid.CellDX[i] * grid.CellDZ[k];
            const float areaZ = grid.CellDX[i] * grid.CellDY[j];
            const std::size_t neighbour[6] = {c - si, c + si, c - sj, c + sj, c - 1, c + 1};
            const double neighbourTemp[6] = {old.below[o],     old.above[o],     old.here[o - sj],
                                             old.here[o + sj], old.here[o - 1], old.here[o + 1]};
            const float conductance[6] = {a.condX[c - si], a.condX[c],     a.condY[c - sj],
                                          a.condY[c],      a.condZ[c - 1], a.condZ[c]};
            const float area[6] = {areaX, areaX, areaY, areaY, areaZ, areaZ};
            for (int f = 0; f < 6; ++f) {
                const double tn = neighbourTemp[f];
                switch (a.kind[neighbour[f]]) {
                case CellInterior:
                case CellSurface:
                    if (f % 2 == 1) r = r - static_cast<float>((t - tn) * conductance[f]);
                    break;
                case CellTempBoundary: r = r + static_cast<float>((tn - t) * conductance[f]); break;
                case CellFluxBoundary: r = r + static_cast<float>(tn * area[f]); break;
                case CellFunctionBoundary:
                    r = r + static_cast<float>((functionValue - t) * conductance[f]);
                    break;
                default: break;
                }
            }
        }
        r = sources.Add(r, k);
        a.flow[c] = r;
        const double updated = t + timeStep / a.cap[c] * r;
        a.temp[c] = updated;
        watch.Note(t, updated);
    }
    rowWatch = watch;
}

}  // namespace

void UseStepLanes(int lanes) { stepRun = StepRunOf(lanes); }

}  // namespace kernels

using namespace kernels;

bool ParallelTransientStep(State& state, const SolverKernelData& data, KernelThreads threads,
                           RunObserver& observer) {
    if (!state.Flags.TurboMode) observer.ProcessPendingEvents();
    NumericalGrid& grid = state.Grid;
    ClearOuterFlowLayers(grid);
    const Arrays a(grid);
    const double timeStep = state.Run.TimeStep;
    const int count = std::max(1, std::min(threads.Count, a.nx));
    const std::size_t planeCells = a.si;
    // Slabs of whole i-planes. Every thread keeps the old temperatures of its first and last
    // plane before any thread moves a cell, so that the neighbouring slabs read them.
    std::vector<std::vector<double>> firstPlane(static_cast<std::size_t>(count)),
        lastPlane(static_cast<std::size_t>(count));
    const auto slabStart = [&](int t) { return 1 + static_cast<int>(static_cast<long>(a.nx) * t / count); };
    threads.Pool.Run(count, [&](int t) {
        const std::size_t u = static_cast<std::size_t>(t);
        const double* temp = a.temp;
        firstPlane[u].assign(temp + slabStart(t) * a.si, temp + (slabStart(t) + 1) * a.si);
        lastPlane[u].assign(temp + (slabStart(t + 1) - 1) * a.si, temp + slabStart(t + 1) * a.si);
    });
    std::vector<TemperatureWatch> watches(static_cast<std::size_t>(count), TemperatureWatch(state.Run));
    threads.Pool.Run(count, [&](int t) {
        const std::size_t u = static_cast<std::size_t>(t);
        const int i0 = slabStart(t), i1 = slabStart(t + 1) - 1;
        std::vector<double> copies[2] = {std::vector<double>(planeCells), std::vector<double>(planeCells)};
        TemperatureWatch watch(state.Run);
        const double* below = i0 == 1 ? a.temp : lastPlane[u - (t > 0 ? 1 : 0)].data();
        for (int i = i0; i <= i1; ++i) {
            const double* here = firstPlane[u].data();
            if (i != i0) {
                std::vector<double>& copy = copies[i % 2];
                std::memcpy(copy.data(), a.temp + i * a.si, planeCells * sizeof(double));
                here = copy.data();
            }
            const double* above = i == i1 && t + 1 < count ? firstPlane[u + 1].data() : a.temp + (i + 1) * a.si;
            for (int j = 1; j <= a.ny; ++j)
                StepRow(state, data, a, {below, here, above}, i, j, timeStep, watch);
            below = here;
        }
        watches[u] = watch;
    });
    TemperatureWatch watch(state.Run);
    for (const TemperatureWatch& part : watches) Merge(watch, part);
    watch.Store(state.Run);
    return watch.finite;
}

}  // namespace fento
