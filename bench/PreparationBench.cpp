// Full and light model preparation of a 130 × 130 × 130 grid with 500 boxes: a base plate and
// a scatter of overlapping blocks, cylinders along the three axes and spheres, with a
// temperature boundary on both large faces.

#include <chrono>
#include <cstdio>

#include "core/model/CellModel.h"
#include "core/model/Preparation.h"
#include "core/State.h"

#if __has_include(<benchmark/benchmark.h>)
#include <benchmark/benchmark.h>
// This macro picks between the benchmark-library harness and the plain main.
#define FENTO_HAVE_BENCHMARK 1
#endif

namespace {

using namespace fento;

// Axis 1, 2 and 3 select the X, Y and Z arrays through references. Segments start at index 1, each
// is 0.01 long per cell, and even segments take an expansion of 1.1.
void SetAxis(InputMesh& mesh, int axis, int segments, int cellsPerSegment) {
    int& count = axis == 1 ? mesh.SegmentCountX : axis == 2 ? mesh.SegmentCountY : mesh.SegmentCountZ;
    SegmentInts& cells = axis == 1 ? mesh.SegmentCellsX : axis == 2 ? mesh.SegmentCellsY : mesh.SegmentCellsZ;
    SegmentFloats& length = axis == 1 ? mesh.SegmentLengthX : axis == 2 ? mesh.SegmentLengthY : mesh.SegmentLengthZ;
    SegmentFloats& expansion = axis == 1 ? mesh.SegmentExpansionX : axis == 2 ? mesh.SegmentExpansionY : mesh.SegmentExpansionZ;
    count = segments;
    for (int s = 1; s <= segments; ++s) {
        cells[s] = cellsPerSegment;
        length[s] = 0.01f * cellsPerSegment;
        expansion[s] = (s % 2) ? 1.0f : 1.1f;
    }
}

State MakeProblem() {
    // With 130 cells there are 26 segments of 5 cells on each axis.
    constexpr int cells = 130 <= MaxCells ? 130 : MaxCells;
    State state;
    // 26 segments of 5 cells per axis.
    for (int axis = 1; axis <= 3; ++axis) SetAxis(state.Mesh, axis, cells / 5, 5);
    const int lines = cells / 5;
    ProblemTables& p = state.Problem;
    // The pre-increment numbers records from 1, and each box's colour index equals its number.
    const auto addBox = [&](int i1, int j1, int k1, int i2, int j2, int k2, float lambda) {
        TBoxRecord& box = p.Boxes[++p.BoxCount];
        box.I1 = i1, box.J1 = j1, box.K1 = k1, box.I2 = i2, box.J2 = j2, box.K2 = k2;
        box.Conductivity = lambda;
        box.Capacity = 1.5e6f;
        box.StartTemp = 10;
        box.ColorIndex = p.BoxCount;
        return &box;
    };
    // The base plate spans the full i and j range and k 0..2.
    addBox(0, 0, 0, lines, lines, 2, 1.0f);
    int n = 0;
    // Boxes are added until MaxBoxes is reached. Positions run modulo lines − 2 = 24, so i + 2 ≤
    // 25 stays inside the grid. For example, n = 5 gives i = 11, j = 7, k = 17. By n % 5 the
    // shapes are 0 a z cylinder, 1 a y cylinder, 2 an x cylinder, 3 a sphere and 4 a block.
    while (p.BoxCount < MaxBoxes) {
        const int i = (n * 7) % (lines - 2), j = (n * 11) % (lines - 2), k = (n * 13) % (lines - 2);
        TBoxRecord* box = addBox(i, j, k, i + 2, j + 2, k + 2, 0.1f + (n % 17));
        box->CylZ = n % 5 == 0, box->CylY = n % 5 == 1, box->CylX = n % 5 == 2;
        box->Sphere = n % 5 == 3;
        ++n;
    }
    p.BCTypeCount = 2;
    p.BCTypes[2] = TBCTypeRecord{BCKindTemperature, 20.0f, 0.13f, 0, 0};
    // The two temperature surfaces sit at K = 0 and K = lines, on the full i and j range.
    for (int side : {0, lines}) {
        TBCSurfaceRecord& s = p.BCSurfaces[++p.BCSurfaceCount];
        s.I1 = 0, s.I2 = lines, s.J1 = 0, s.J2 = lines, s.K1 = side, s.K2 = side, s.BCType = 2;
    }
    state.Grid.MinUsedI = state.Grid.MinUsedJ = state.Grid.MinUsedK = 0;
    state.Grid.MaxUsedI = state.Grid.MaxUsedJ = state.Grid.MaxUsedK = lines;
    return state;
}

void PrepareOnce(State& state) {
    platform::Diagnostics silent;
    // The flag is cleared before each call, so it reflects only that run.
    state.Run.PreparationFailed = 0;
    PrepareMeshAndConductances(state, silent, nullptr);
}

}  // namespace

#ifdef FENTO_HAVE_BENCHMARK

static void BM_FullPreparation(benchmark::State& bench) {
    // The state is built once, and each iteration prepares it again.
    State state = MakeProblem();
    for (auto _ : bench) {
        PrepareOnce(state);
        benchmark::DoNotOptimize(state.Run.StableTimeStep);
    }
    // Failure is checked only after the timed loop, from the last run.
    if (state.Run.PreparationFailed) bench.SkipWithError("the preparation failed");
    platform::Diagnostics silent;
    // This counts the cells of the final state for the reported counters.
    CountCells(state, silent, false);
    bench.counters["cells"] = state.Run.ComputationalCellCount;
    bench.counters["corner faces"] = state.Grid.FaceCountTotal();
}
BENCHMARK(BM_FullPreparation)->Unit(benchmark::kMillisecond);

static void BM_LightPreparation(benchmark::State& bench) {
    State state = MakeProblem();
    // The light preparation needs one full preparation beforehand.
    PrepareOnce(state);
    for (auto _ : bench) {
        PrepareCellMap(state);
        benchmark::DoNotOptimize(state.Run.ComputationalCellCount);
    }
}
BENCHMARK(BM_LightPreparation)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

#else

int main() {
    State state = MakeProblem();
    PrepareOnce(state);  // the first run sizes the arrays
    constexpr int runs = 5;
    const auto start = std::chrono::steady_clock::now();
    // The mean over the timed runs, the first untimed one excluded.
    for (int r = 0; r < runs; ++r) PrepareOnce(state);
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("full preparation: %.1f ms per run (%d runs)\n", elapsed.count() / runs, runs);
    return 0;
}

#endif
