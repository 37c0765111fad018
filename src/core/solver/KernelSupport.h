#pragma once
// What the solver kernels share: views of the per-cell arrays, the heat sources of a row, the
// hand-over between threads, the vector types and the folding of lane results into the watch.
// Only the kernels' own sources include this.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <thread>
#include <type_traits>
#include <vector>

#include "core/solver/SolverKernels.h"
#include "core/State.h"
#include "core/solver/TemperatureWatch.h"

namespace fento::kernels {

inline bool IsMaterialCell(std::uint8_t kind) { return kind == CellInterior || kind == CellSurface; }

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

// The flow into a cell through one face-list term at the cell temperature t (W, single), as
// the serial face pass rounds it: a heat flux times the area, or the conductance times the
// difference to a fixed or time-function temperature.
inline float FaceTermFlow(const SolverKernelData::FaceTerm& term, double t, double functionValue) {
    switch (term.Kind) {
    case 0: return term.Value * term.Area;
    case 1: return static_cast<float>((term.Value - t) * term.Conductance);
    default: return static_cast<float>((functionValue - t) * term.Conductance);
    }
}

// r less the flows out of interior cell c through its six faces, in the serial order
// +x, +y, +z, −x, −y, −z, each rounded to single before it is subtracted.
inline float SubtractInteriorFaceFlows(const Arrays& a, std::size_t c, double t, float r) {
    const double* temp = a.temp;
    r = r - static_cast<float>((t - temp[c + a.si]) * a.condX[c]);
    r = r - static_cast<float>((t - temp[c + a.sj]) * a.condY[c]);
    r = r - static_cast<float>((t - temp[c + 1]) * a.condZ[c]);
    r = r - static_cast<float>((t - temp[c - a.si]) * a.condX[c - a.si]);
    r = r - static_cast<float>((t - temp[c - a.sj]) * a.condY[c - a.sj]);
    r = r - static_cast<float>((t - temp[c - 1]) * a.condZ[c - 1]);
    return r;
}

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

inline RowSources SourcesOf(const State& state, const SolverKernelData& data, int i, int j) {
    const std::size_t row = static_cast<std::size_t>(i) * (data.Ny + 2) + j;
    const int* base = data.SourceIndex.data();
    return {&state.Problem, &state.Grid, base + data.SourceRowStart[row], base + data.SourceRowStart[row + 1],
            i, j};
}

// Sets to zero the CellFlow of the layers j = Ny+1 and k = Nz+1 of planes i0..i1, and with i1 = Nx
// also of the layer i = Nx+1, as the serial clearing pass does and no kernel does otherwise. Each
// thread clears those of its own planes, so that the clearing does not hold up the start.
void ClearOuterFlows(const Arrays& a, int i0, int i1);

// Merges per-thread watches: the extremes do not depend on the order cells are seen in.
void Merge(TemperatureWatch& into, const TemperatureWatch& part);

// Waits until counter reaches at least value: a short spin (the neighbouring plane is usually a
// few rows away), then yielding, then short naps, so that a machine with fewer free cores than
// threads runs the thread that is waited for.
void WaitFor(const std::atomic<int>& counter, int value);
// WaitFor, returning the seconds waited (0 at once when the counter has reached value).
double TimedWaitFor(const std::atomic<int>& counter, int value);

// A counter on a cache line of its own, so that threads waiting on one plane do not disturb
// the threads of the others.
struct alignas(64) PaddedCounter {
    std::atomic<int> value{0};
};

inline void Publish(std::atomic<int>& counter, int value) { counter.store(value, std::memory_order_release); }

// Word of W kind bytes: all interior, and all material (interior or surface).
template <class Word>
inline bool AllAre(const std::uint8_t* p, Word pattern) {
    Word w;
    std::memcpy(&w, p, sizeof w);
    return w == pattern;
}
template <class Word>
inline bool AllMaterial(const std::uint8_t* p) {
    Word w;
    std::memcpy(&w, p, sizeof w);
    // Bytes 1 and 2 become 0 and 1; a zero byte borrows and leaves 0xFF, so it fails too.
    const Word ones = static_cast<Word>(~Word{0}) / 0xFF;
    return ((w - ones) & (ones * 0xFE)) == 0;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
typedef double Double4 __attribute__((vector_size(32)));
typedef float Float4 __attribute__((vector_size(16)));
typedef int Int4 __attribute__((vector_size(16)));
typedef double Double8 __attribute__((vector_size(64)));
typedef float Float8 __attribute__((vector_size(32)));
typedef int Int8 __attribute__((vector_size(32)));

// Lane conversions between single and double for both kernels, the instructions a scalar
// conversion uses, lane by lane. They are always inlined, so that no vector crosses a call
// between a function built for AVX or AVX-512 and one built without (it would not arrive where
// the other looks for it). The compiler lowers a wide widening in two halves, and an intrinsic
// could not be inlined through the lane templates, which carry no target of their own; so an
// optimised build writes out the one instruction, which assembles only within the functions
// built for AVX-512. An unoptimised build keeps the lambdas of the lane templates as functions of
// their own, built without AVX-512, and widens in halves there (the same exact widening).
__attribute__((always_inline)) inline Double8 Widen(Float8 x) {
#if defined(__OPTIMIZE__)
    Double8 y;
    asm("vcvtps2pd %1, %0" : "=v"(y) : "v"(x));
    return y;
#else
    typedef float Half __attribute__((vector_size(16)));
    typedef double HalfD __attribute__((vector_size(32)));
    const Half low = __builtin_shufflevector(x, x, 0, 1, 2, 3), high = __builtin_shufflevector(x, x, 4, 5, 6, 7);
    const HalfD l = __builtin_convertvector(low, HalfD), h = __builtin_convertvector(high, HalfD);
    return __builtin_shufflevector(l, h, 0, 1, 2, 3, 4, 5, 6, 7);
#endif
}
__attribute__((always_inline)) inline Float8 Narrow(Double8 x) {
    return __builtin_convertvector(x, Float8);
}
__attribute__((always_inline)) inline Double4 Widen(Float4 x) {
    return __builtin_convertvector(x, Double4);
}
__attribute__((always_inline)) inline Float4 Narrow(Double4 x) {
    return __builtin_convertvector(x, Float4);
}

// |x| lane by lane, the sign bit cleared as fabs clears it.
template <class V>
__attribute__((always_inline)) inline V Abs(V x) {
    using Bits = std::conditional_t<sizeof(x[0]) == 8, long long, int>;
    typedef Bits BitsV __attribute__((vector_size(sizeof(V))));
    BitsV bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits &= std::numeric_limits<Bits>::max();
    std::memcpy(&x, &bits, sizeof x);
    return x;
}
#pragma GCC diagnostic pop

// Asks the caches for what cells kFrom..kTo of rows j1..j2 of plane i will read and write (of
// plane i+1 only the temperatures and kinds), while the steady sweep is busy computing the group
// of rows before. Without it the sweep waits on memory: the processor's own prefetching does not
// start early enough on the many streams of a group. (The transient step measured no gain.)
void PrefetchRows(const Arrays& a, int i, int j1, int j2, int kFrom, int kTo);
// The same for the row before a group of rows of plane i, whose new temperatures, conductances
// along y and kinds the group's first row reads: the thread swept that row a while earlier,
// or another thread did.
void PrefetchRowBefore(const Arrays& a, int i, int j, int kFrom, int kTo);

// The first plane of each of count slabs of planes 1..nx of about equal work (work[i]: the work
// of planes 1..i), and nx + 1 after the last; every slab holds at least one plane (count ≤ nx).
// With speed (one per slab), the shares are in proportion to it instead.
std::vector<int> SlabStarts(const std::vector<double>& work, int nx, int count, const std::vector<double>& speed = {});

// The steady sweep on one thread made for grids of short rows and small grids: cells in scalars,
// several lines of them side by side (ThinGridSweep.cpp). The same bytes as the serial sweep.
bool ThinGridSweep(State& state, const SolverKernelData& data, RunObserver& observer);
// The steady sweep of a grid one cell thick along z in vector lanes, a wavefront across the planes
// (FlatWaveSweep.cpp); false, having done nothing, where the grid is thicker or the lanes in use
// are narrower than 4. Notes the new temperatures in extremes and adds the planes' sums of |r|, in
// order, to sumAbs; the caller has cleared the outer flows and finishes the sweep.
bool FlatWaveSweep(State& state, const SolverKernelData& data, RunObserver& observer, WatchExtremes& extremes,
                   double& sumAbs);
// The memory of that layout in bytes (0 for none).
std::size_t FlatWaveBytes(const FlatWaveCells* cells);
// The transient step on one thread for such grids (ThinGridSweep.cpp).
bool ThinGridStep(State& state, const SolverKernelData& data, RunObserver& observer);

// The widest vector lanes of this processor: 8, 4 or 1 (none).
int ProcessorLanes();

// Each kernel's choice of lane width (8, 4 or 1), made by LimitKernelLanes.
void UseSweepLanes(int lanes);
void UseStepLanes(int lanes);

}  // namespace fento::kernels
