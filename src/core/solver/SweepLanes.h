#pragma once
// The vector lanes of the steady sweep: the preparation of rows and the skewed steps of a group
// of rows, one lane per row, in AVX-512 (8 lanes) or AVX2 (4 lanes) as the processor has them.
// Every lane makes the same IEEE operations in the same order as the scalar sweep makes them for
// its cell, so the results are the same bytes. Only the kernels' own sources include this.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/solver/FunctionSteps.h"
#include "core/solver/TemperatureWatch.h"

namespace fento::kernels {

// What the steady sweep works out for a row before any of its cells moves: an interior cell's
// face terms +x, +y, +z and −x (plane i−1 has moved by then); the −y and −z terms wait for the
// cells before, within the plane. (The factor RelaxationCoeff·TimeStep/CellCap is divided out in
// the vector steps, where the division waits for nothing and a single capacity is cheaper to move
// than a double factor.)
struct PreparedRow {
    const double* temp;  // row at k = 0
    const float *condX, *condY, *condZ;
    const float* condXLow;  // of the row in plane i−1
    std::size_t si, sj;
    float* partial;
};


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
    alignas(64) double bad[MaxGroupRows];  // not 0 where a new temperature was not finite
    // New temperatures of the last vector step, lane m for row m at k = carryStep − m.
    alignas(64) double carry[MaxGroupRows];
    int carryStep = -1;
    // Σ|r| of each row so far, in the order of k.
    alignas(64) double rowSum[MaxGroupRows];

    LaneWatch() {
        for (int l = 0; l < MaxGroupRows; ++l)
            maxU[l] = -HUGE_VAL, minU[l] = HUGE_VAL, maxChange[l] = 0, bad[l] = 0, rowSum[l] = 0;
    }

    // The cells of the scalar path, noted in lane 0.
    void Fold(const WatchExtremes& cells);

    // Folds the lanes into a thread's extremes.
    void FoldInto(WatchExtremes& extremes) const;
};

inline void LaneWatch::FoldInto(WatchExtremes& extremes) const {
    for (int l = 0; l < MaxGroupRows; ++l) extremes.Merge({maxU[l], minU[l], maxChange[l], bad[l] != 0});
}

inline void LaneWatch::Fold(const WatchExtremes& cells) {
    if (cells.maxU > maxU[0]) maxU[0] = cells.maxU;
    if (cells.minU < minU[0]) minU[0] = cells.minU;
    if (cells.maxChange > maxChange[0]) maxChange[0] = cells.maxChange;
    if (cells.bad) bad[0] = 1;
}

// Which cells of a group's rows have a heat source: none, some (those from sourceK1 to sourceK2
// of each row), or every cell from kLo to kHi of every row of a full group.
enum SourceCells { NoSourceCells, SomeSourceCells, EverySourceCell };

// The rows of a group as the vector steps see them, pointers at k = 0.
struct GroupRows {
    double* temp[MaxGroupRows];
    float* flow[MaxGroupRows];
    const float *partial[MaxGroupRows], *condYLow[MaxGroupRows], *condZ[MaxGroupRows];
    const float* cap[MaxGroupRows];
    // A cell's heat-source flow is (float)(powerXY·dz), of its row's source power per unit of
    // length along z and its width dz, made in the steps (cheaper than preparing it with the row
    // and moving it through the transposes): the widths lie reversed in memory, so that the cells
    // of a step (k = s − m in lane m) read them in one load. dzDown[−k] is the width of cell k,
    // for k from −MaxGroupRows to nz + 1 + 2·MaxGroupRows (0 outside 1..nz).
    double powerXY[MaxGroupRows];
    const float* dzDown;
    double relaxedStep;  // RelaxationCoeff·TimeStep
    const double* north;  // new temperatures of the row before the group
    int sourceK1[MaxGroupRows], sourceK2[MaxGroupRows];
    SourceCells sources;
    int rows;      // rows of the group; lanes beyond take no part
    int kLo, kHi;  // the cells the steps sweep
};


struct SweepLanes {
    // Prepares cells k..kTo of a row as far as whole vectors reach; returns the first k left.
    int (*prepare)(const PreparedRow&, int k, int kTo) = nullptr;
    // Sweeps steps s0..s0+rows−1 of a group whose cells there all take the short path; full when
    // every lane takes part in every step.
    void (*block)(const GroupRows&, int s0, bool full, LaneWatch&) = nullptr;
    int rows = 4;  // rows of a group
};

// The lanes in use (none on a processor without AVX2: the scalar path does all).
extern SweepLanes sweepLanes;

}  // namespace fento::kernels
