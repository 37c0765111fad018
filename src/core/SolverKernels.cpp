#include "core/SolverKernels.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "core/SolverThreads.h"
#include "core/State.h"
#include "core/SteadySweep.h"
#include "core/TemperatureWatch.h"

namespace fento {

std::size_t SolverKernelData::Bytes() const {
    return FaceRowStart.size() * sizeof(std::uint32_t) + FaceTerms.size() * sizeof(FaceTerm) +
           SourceRowStart.size() * sizeof(std::uint32_t) + SourceIndex.size() * sizeof(int);
}

namespace {

bool IsMaterialCell(std::uint8_t kind) { return kind == CellInterior || kind == CellSurface; }

struct Located {
    std::size_t row;
    SolverKernelData::FaceTerm term;
};

// The face-list entries as the serial face-list pass visits them, each with its surface cell.
std::vector<Located> LocateFaceTerms(const State& state, bool& regular) {
    const NumericalGrid& grid = state.Grid;
    struct Side {
        const FaceList* list;
        int count, di, dj, dk;
    };
    const Side sides[6] = {
        {&grid.FacesXMin, grid.FaceCountXMin, -1, 0, 0}, {&grid.FacesXMax, grid.FaceCountXMax, 1, 0, 0},
        {&grid.FacesYMin, grid.FaceCountYMin, 0, -1, 0}, {&grid.FacesYMax, grid.FaceCountYMax, 0, 1, 0},
        {&grid.FacesZMin, grid.FaceCountZMin, 0, 0, -1}, {&grid.FacesZMax, grid.FaceCountZMax, 0, 0, 1},
    };
    std::vector<Located> found;
    for (const Side& side : sides) {
        const int count = std::min(side.count, MaxFaceEntries);
        for (int n = 1; n <= count; ++n) {
            const TBCFaceEntry& entry = (*side.list)[n];
            if (entry.Kind != 0 && entry.Kind != 1 && entry.Kind != 3) continue;
            const int ci = entry.I + side.di, cj = entry.J + side.dj, ck = entry.K + side.dk;
            if (ci < 1 || ci > grid.Nx || cj < 1 || cj > grid.Ny || ck < 1 || ck > grid.Nz ||
                !IsMaterialCell(grid.CellKind(ci, cj, ck))) {
                regular = false;
                continue;
            }
            SolverKernelData::FaceTerm term{ck, entry.Kind, entry.Value, 0, 0};
            if (side.di != 0) {
                term.Conductance = grid.CondX(std::min(entry.I, ci), cj, ck);
                term.Area = grid.CellDY[cj] * grid.CellDZ[ck];
            } else if (side.dj != 0) {
                term.Conductance = grid.CondY(ci, std::min(entry.J, cj), ck);
                term.Area = grid.CellDX[ci] * grid.CellDZ[ck];
            } else {
                term.Conductance = grid.CondZ(ci, cj, std::min(entry.K, ck));
                term.Area = grid.CellDX[ci] * grid.CellDY[cj];
            }
            found.push_back({static_cast<std::size_t>(ci) * (grid.Ny + 2) + cj, term});
        }
    }
    return found;
}

}  // namespace

std::shared_ptr<const SolverKernelData> BuildSolverKernelData(const State& state) {
    const NumericalGrid& grid = state.Grid;
    auto data = std::make_shared<SolverKernelData>();
    data->Nx = grid.Nx, data->Ny = grid.Ny, data->Nz = grid.Nz;
    const std::size_t rows = static_cast<std::size_t>(grid.Nx + 2) * (grid.Ny + 2);

    // A stable sort keeps, within a cell, the order in which the face lists add their terms.
    std::vector<Located> located = LocateFaceTerms(state, data->Regular);
    std::stable_sort(located.begin(), located.end(), [](const Located& a, const Located& b) {
        return a.row != b.row ? a.row < b.row : a.term.K < b.term.K;
    });
    data->FaceRowStart.assign(rows + 1, 0);
    for (const Located& l : located) ++data->FaceRowStart[l.row + 1];
    for (std::size_t r = 0; r < rows; ++r) data->FaceRowStart[r + 1] += data->FaceRowStart[r];
    data->FaceTerms.reserve(located.size());
    for (const Located& l : located) data->FaceTerms.push_back(l.term);

    const ProblemTables& problem = state.Problem;
    data->SourceRowStart.assign(rows + 1, 0);
    for (int i = 0; i <= grid.Nx + 1; ++i)
        for (int j = 0; j <= grid.Ny + 1; ++j) {
            const std::size_t row = static_cast<std::size_t>(i) * (grid.Ny + 2) + j;
            for (int s = 1; s <= problem.HeatSourceCount; ++s) {
                const THeatSourceRecord& source = problem.HeatSources[s];
                if (i >= source.CellI1 && i <= source.CellI2 && j >= source.CellJ1 && j <= source.CellJ2 &&
                    source.CellK1 <= source.CellK2)
                    data->SourceIndex.push_back(s);
            }
            data->SourceRowStart[row + 1] = static_cast<std::uint32_t>(data->SourceIndex.size());
        }
    return data;
}

const SolverKernelData& KernelDataOf(State& state) {
    NumericalGrid& grid = state.Grid;
    const SolverKernelData* data = grid.KernelData.get();
    if (!data || data->Nx != grid.Nx || data->Ny != grid.Ny || data->Nz != grid.Nz)
        grid.KernelData = BuildSolverKernelData(state);
    return *grid.KernelData;
}

namespace {

// The per-cell inputs of both kernels.
struct Arrays {
    const std::uint8_t* kind;
    double* temp;
    const float *condX, *condY, *condZ, *cap;
    float* flow;
    std::size_t si, sj;
    int nx, ny, nz;

    explicit Arrays(NumericalGrid& grid)
        : kind(grid.CellKind.Data()), temp(grid.CellTemp.Data()), condX(grid.CondX.Data()),
          condY(grid.CondY.Data()), condZ(grid.CondZ.Data()), cap(grid.CellCap.Data()),
          flow(grid.CellFlow.Data()), si(grid.CellTemp.StrideI()), sj(grid.CellTemp.StrideJ()),
          nx(grid.Nx), ny(grid.Ny), nz(grid.Nz) {}
};

// The heat sources of one row, added to a cell's flow as the serial AddHeatSourceFlows does.
struct RowSources {
    const ProblemTables* problem;
    const NumericalGrid* grid;
    const int* first;
    const int* last;
    int i, j;

    float Add(float flow, int k) const {
        for (const int* s = first; s != last; ++s) {
            const THeatSourceRecord& source = problem->HeatSources[*s];
            if (k < source.CellK1 || k > source.CellK2) continue;
            const double power = source.PowerDensity * grid->CellDX[i] * grid->CellDY[j] * grid->CellDZ[k];
            flow = flow + static_cast<float>(power);
        }
        return flow;
    }
};

RowSources SourcesOf(const State& state, const SolverKernelData& data, int i, int j) {
    const std::size_t row = static_cast<std::size_t>(i) * (data.Ny + 2) + j;
    const int* base = data.SourceIndex.data();
    return {&state.Problem, &state.Grid, base + data.SourceRowStart[row], base + data.SourceRowStart[row + 1],
            i, j};
}

// CellFlow of the layers i, j or k = N+1, which the serial clearing pass sets to zero and no
// kernel writes.
void ClearOuterFlowLayers(NumericalGrid& grid) {
    for (int i = 1; i <= grid.Nx + 1; ++i)
        for (int j = 1; j <= grid.Ny + 1; ++j) {
            float* row = &grid.CellFlow(i, j, 0);
            if (i == grid.Nx + 1 || j == grid.Ny + 1)
                std::fill(row + 1, row + grid.Nz + 2, 0.0f);
            else
                row[grid.Nz + 1] = 0;
        }
}

// Merges per-thread watches: the extremes do not depend on the order cells are seen in.
void Merge(TemperatureWatch& into, const TemperatureWatch& part) {
    if (part.maxRel > into.maxRel) into.maxRel = part.maxRel;
    if (part.maxTemp > into.maxTemp) into.maxTemp = part.maxTemp;
    if (part.minTemp < into.minTemp) into.minTemp = part.minTemp;
    into.finite = into.finite && part.finite;
}

// Waits until counter reaches at least value: a short spin (the neighbouring plane is usually a
// few rows away), then yielding, then short naps, so that a machine with fewer free cores than
// threads runs the thread that is waited for.
void WaitFor(const std::atomic<int>& counter, int value) {
    for (int spins = 0; counter.load(std::memory_order_acquire) < value; ++spins) {
        if (spins >= 5000) std::this_thread::sleep_for(std::chrono::microseconds(20));
        else if (spins >= 100) std::this_thread::yield();
    }
}

// A counter on a cache line of its own, so that threads waiting on one plane do not disturb
// the threads of the others.
struct alignas(64) PaddedCounter {
    std::atomic<int> value{0};
};

void Publish(std::atomic<int>& counter, int value) { counter.store(value, std::memory_order_release); }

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

// Word of W kind bytes: all interior, and all material (interior or surface).
template <class Word>
bool AllAre(const std::uint8_t* p, Word pattern) {
    Word w;
    std::memcpy(&w, p, sizeof w);
    return w == pattern;
}
template <class Word>
bool AllMaterial(const std::uint8_t* p) {
    Word w;
    std::memcpy(&w, p, sizeof w);
    // Bytes 1 and 2 become 0 and 1; a zero byte borrows and leaves 0xFF, so it fails too.
    const Word ones = static_cast<Word>(~Word{0}) / 0xFF;
    return ((w - ones) & (ones * 0xFE)) == 0;
}

// Folds the per-lane extremes of a run of cells into the watch, lane by lane in order, as the
// scalar path would have met them.
template <int W, class VD, class VB>
__attribute__((always_inline)) inline void MergeLaneWatch(TemperatureWatch& watch, const VD& maxU, const VD& minU,
                                                          const VD& maxQ, const VB& bad) {
    for (int l = 0; l < W; ++l) {
        const float single = ToSingle(maxU[l]);
        if (single > watch.maxTemp) watch.maxTemp = single;
        const float low = ToSingle(minU[l]);
        if (low < watch.minTemp) watch.minTemp = low;
        const float rel = ToSingle(maxQ[l]);
        if (rel > watch.maxRel) watch.maxRel = rel;
        if (bad[l] != 0) watch.finite = false;
    }
}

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
typedef double Double4 __attribute__((vector_size(32)));
typedef float Float4 __attribute__((vector_size(16)));
typedef int Int4 __attribute__((vector_size(16)));
typedef double Double8 __attribute__((vector_size(64)));
typedef float Float8 __attribute__((vector_size(32)));
typedef int Int8 __attribute__((vector_size(32)));

__attribute__((target("avx2"))) int StepRun4(const VectorRow& v, int k, int kEnd, TemperatureWatch& watch) {
    return StepRunLanes<Double4, Float4, Int4, std::uint32_t, 4>(v, k, kEnd, watch);
}

__attribute__((target("avx512f,avx512vl,avx512dq,avx512bw"))) int StepRun8(const VectorRow& v, int k, int kEnd,
                                                                           TemperatureWatch& watch) {
    return StepRunLanes<Double8, Float8, Int8, std::uint64_t, 8>(v, k, kEnd, watch);
}
#pragma GCC diagnostic pop

using StepRunFunction = int (*)(const VectorRow&, int, int, TemperatureWatch&);

// The widest lanes this processor runs: 8, 4 or 1 (none).
int ProcessorLanes() {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
        __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512bw"))
        return 8;
    return __builtin_cpu_supports("avx2") ? 4 : 1;
}

StepRunFunction StepRunOf(int lanes) { return lanes >= 8 ? StepRun8 : lanes >= 4 ? StepRun4 : nullptr; }

const int processorLanes = ProcessorLanes();
StepRunFunction stepRun = StepRunOf(processorLanes);
constexpr int MaxVectorSources = 16;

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

SweepLanes sweepLanes = SweepLanesOf(processorLanes);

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

}  // namespace

namespace {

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

int LimitKernelLanes(int lanes) {
    const int used = std::min(std::max(lanes, 1), processorLanes);
    const int chosen = used >= 8 ? 8 : used >= 4 ? 4 : 1;
    stepRun = StepRunOf(chosen);
    sweepLanes = SweepLanesOf(chosen);
    return chosen;
}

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

namespace {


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
