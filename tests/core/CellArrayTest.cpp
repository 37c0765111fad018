/*
 * Pins down CellArray's layout and resize rules, and the defaults a new State's problem tables
 * start with.
 */
#include <gtest/gtest.h>

#include "core/CellArray.h"
#include "core/State.h"

using namespace fento;

TEST(CellArray, LastIndexIsFastestAndGhostLayerIsIncluded) {
    CellArray<int> cells;
    cells.Resize(2, 3, 4);
    // Each axis holds its cells plus a ghost layer at 0 and n+1, so Resize(2, 3, 4) gives 4 × 5 ×
    // 6 = 120 entries.
    EXPECT_EQ(cells.Count(), 4u * 5 * 6);
    EXPECT_EQ(cells.Index(0, 0, 1), 1u);
    EXPECT_EQ(cells.Index(0, 1, 0), 6u);
    // Strides are 1 along k, 6 along j and 5 × 6 = 30 along i, so (3, 4, 5) lands on 90 + 24 + 5 =
    // 119, the last entry.
    EXPECT_EQ(cells.Index(1, 0, 0), 30u);
    EXPECT_EQ(cells.Index(3, 4, 5), cells.Count() - 1);
}

TEST(CellArray, ResizeCarriesValuesOverByCellIndex) {
    CellArray<double> temps;
    temps.Resize(3, 3, 3);
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j)
            for (int k = 0; k <= 4; ++k) temps(i, j, k) = 100 * i + 10 * j + k;

    // Values follow their (i, j, k) triple, not their flat offset, which moves as the strides
    // change.
    temps.Resize(4, 2, 3, /*keepValues=*/true);
    EXPECT_EQ(temps(3, 2, 3), 323);
    EXPECT_EQ(temps(4, 3, 4), 434);  // existed in the old grid (its ghost layer in j)
    EXPECT_EQ(temps(5, 1, 1), 0);    // new cells start at zero

    temps.Resize(4, 2, 3, /*keepValues=*/false);
    EXPECT_EQ(temps(3, 2, 3), 0);
}

TEST(State, NewProblemBoundaryTypeDefinitions) {
    State state;
    const auto& defs = state.Problem.BCTypeDefs;
    EXPECT_EQ(state.Problem.BCTypeDefCount, 3);
    EXPECT_EQ(defs[1].KindLetter, 'A');
    EXPECT_EQ(defs[1].FluxFlag, 1);
    EXPECT_EQ(defs[2].KindLetter, 'B');
    EXPECT_FLOAT_EQ(defs[2].SurfaceResistance, 0.13f);
    EXPECT_EQ(defs[2].Value, 1.0);
    EXPECT_FLOAT_EQ(defs[3].SurfaceResistance, 0.04f);
    for (int n = 4; n <= MaxBCTypes; ++n) {
        EXPECT_EQ(defs[n].KindLetter, 'B');
        EXPECT_EQ(defs[n].ConstantFlag, 1);
    }
    EXPECT_EQ(state.Problem.Boxes[MaxBoxes].Color, 255);
}
