#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>

#include "preproc/model/PreprocMesh.h"

using namespace fento;

namespace {

// An axis with lines at the given coordinates (index order) and a used range.
MeshAxis Axis(std::vector<double> lines, int minUsed, int maxUsed) {
    MeshAxis axis;
    axis.Lines = std::move(lines);
    axis.MinUsed = minUsed;
    axis.MaxUsed = maxUsed;
    axis.UsedExtent = static_cast<float>(axis.Distance(minUsed, maxUsed));
    return axis;
}

std::vector<int> Cells(const AxisCells& axis) { return {axis.Cells.begin() + 1, axis.Cells.end()}; }

}  // namespace

TEST(InputMesh, LinesAreTheDistinctCoordinatesInIndexOrder) {
    EXPECT_EQ(BuildMeshLines({100, 0, 50, 0, 100}, false), (std::vector<double>{0, 50, 100}));
    // y and z count from the largest coordinate: the upper box of two stacked ones gets 0..1.
    const std::vector<double> y = BuildMeshLines({0, 50, 50, 100}, true);
    EXPECT_EQ(y, (std::vector<double>{100, 50, 0}));
    const MeshAxis axis = Axis(y, 0, 2);
    EXPECT_EQ(axis.IndexOf(100), 0);
    EXPECT_EQ(axis.IndexOf(50), 1);
    EXPECT_EQ(axis.IndexOf(0), 2);
    EXPECT_EQ(axis.IndexOf(25), -1);
    EXPECT_TRUE(BuildMeshLines({}, false).empty());
}

TEST(NumericalMesh, ExpansionFactorFollowsTheTableItsReciprocalOrTheManualValue) {
    struct Case { int group; float manual; int cells; float factor; };
    const Case cases[] = {
        {0, 1.1f, 1, 2.0f},     {0, 1.1f, 5, 2.0f},    {0, 1.1f, 6, 1.5f},
        {0, 1.1f, 20, 1.4f},    {0, 1.1f, 21, 1.3f},   {0, 1.1f, 60, 1.15f},
        {0, 1.1f, 100, 1.07f},  {0, 1.1f, 300, 1.02f}, {0, 1.1f, 301, 1.01f},
        {1, 1.1f, 25, 1 / 1.3f}, {2, 1.7f, 25, 1.7f},  {2, 0.5f, 370, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ExpansionFactor(c.group, c.manual, c.cells), c.factor) << c.group << " " << c.cells;
}

TEST(NumericalMesh, CellsPerAxisScaleWithTheUsedExtents) {
    PreprocSettings settings;
    settings.UseMesh = 0;
    settings.CellsInAllDir = 20;
    EXPECT_EQ(CellsPerAxis(settings, {100, 50, 10}, 130), (std::array<int, 3>{20, 10, 2}));
    settings.UseMesh = 1;
    EXPECT_EQ(CellsPerAxis(settings, {100, 50, 10}, 370), (std::array<int, 3>{370, 370, 370}));
}

// Proportional cells at both grid limits: the used range shares c, intervals outside it get
// one cell, and no total ever exceeds N.
class ProportionalCellsTest : public ::testing::TestWithParam<int> {};

TEST_P(ProportionalCellsTest, FillTheUsedRangeWithoutPassingTheLimit) {
    const int n = GetParam();
    struct Case { std::vector<double> lines; int minUsed, maxUsed, c; std::vector<int> cells; };
    const std::vector<Case> cases = {
        // One box 0..100: one interval with c cells.
        {{0, 100}, 0, 1, 40, {40}},
        // A boundary box beyond the material adds intervals of one cell each.
        {{-50, 0, 60, 100, 130}, 1, 3, 10, {1, 6, 4, 1}},
        // While dragging (c = 1) every used interval has one cell.
        {{0, 10, 20, 30}, 0, 3, 1, {1, 1, 1}},
        // Very short intervals still get one cell.
        {{0, 1, 1000}, 0, 2, 10, {1, 9}},
    };
    for (const Case& c : cases) {
        const MeshAxis mesh = Axis(c.lines, c.minUsed, c.maxUsed);
        AxisCells axis = MakeAxisCells(mesh);
        ProportionalCells(axis, mesh, c.c, n);
        EXPECT_EQ(Cells(axis), c.cells);
    }
    // A target 20 above N over 4 equal intervals is retried once with c := N - excess.
    const MeshAxis mesh = Axis({0, 10, 20, 30, 40}, 0, 4);
    AxisCells axis = MakeAxisCells(mesh);
    const int excess = 4 * ((n + 20) / 4) - n;
    EXPECT_EQ(ProportionalCells(axis, mesh, n + 20, n), n - excess);
    EXPECT_EQ(axis.Total(), 4 * ((n - excess) / 4));
    // 130 intervals, each far above its share: the total still ends within N.
    std::vector<double> many(131);
    std::iota(many.begin(), many.end(), 0.0);
    const MeshAxis wide = Axis(many, 0, 130);
    AxisCells wideCells = MakeAxisCells(wide);
    ProportionalCells(wideCells, wide, 100000, n);
    EXPECT_LE(wideCells.Total(), n);
    for (int cells : Cells(wideCells)) EXPECT_GE(cells, 1);
}

INSTANTIATE_TEST_SUITE_P(BothGridLimits, ProportionalCellsTest, ::testing::Values(130, 370));

TEST(NumericalMesh, DistributeCellsFollowsOneProgression) {
    const MeshAxis mesh = Axis({0, 100, 200, 300}, 0, 3);
    struct Case { double r; int n; std::vector<int> cells; };
    const Case cases[] = {
        {1.0, 30, {10, 10, 10}},
        // Cells grow with r: the first interval holds the most.
        {1.2, 30, {24, 3, 2}},
        {1 / 1.2, 30, {2, 3, 24}},
        // A factor of 2 over 370 cells stays finite (computed in double).
        {2.0, 370, {368, 1, 1}},
    };
    for (const Case& c : cases) {
        AxisCells axis = MakeAxisCells(mesh);
        DistributeCells(axis, 0, 3, c.n, c.r);
        EXPECT_EQ(Cells(axis), c.cells) << c.r;
        EXPECT_FLOAT_EQ(axis.Expansion[2], static_cast<float>(c.r));
        EXPECT_LE(axis.Total(), c.n + 1);
    }
    AxisCells single = MakeAxisCells(mesh);
    DistributeCells(single, 1, 2, 7, 1.3);
    EXPECT_EQ(Cells(single), (std::vector<int>{0, 7, 0}));
}

TEST(NumericalMesh, SplitAtExpansionPointDividesTheCellsBetweenItsSides) {
    const MeshAxis mesh = Axis({0, 100, 200}, 0, 2);
    struct Case { int e; int n; std::vector<int> cells; };
    const Case cases[] = {
        {1, 20, {10, 10}},  // the middle: equal shares
        {0, 20, {10, 10}},  // at the low end: every cell on the high side
        {5, 7, {3, 3}},     // beyond the used range: clamped to its high end
    };
    for (const Case& c : cases) {
        AxisCells axis = MakeAxisCells(mesh);
        EXPECT_EQ(SplitAtExpansionPoint(axis, mesh, c.e, c.n, 2, 1.0f), 1.0f);
        EXPECT_EQ(Cells(axis), c.cells) << c.e;
    }
    AxisCells graded = MakeAxisCells(mesh);
    SplitAtExpansionPoint(graded, mesh, 1, 20, 2, 1.5f);
    EXPECT_FLOAT_EQ(graded.Expansion[1], 1 / 1.5f);
    EXPECT_FLOAT_EQ(graded.Expansion[2], 1.5f);
}

TEST(NumericalMesh, BisectionFindsTheSplitOfTwoProgressions) {
    EXPECT_NEAR(FindSplitByBisection(20, 1.2f, 100, 100), 10.0f, 0.2f);
    const float x = FindSplitByBisection(20, 1.2f, 300, 100);
    EXPECT_GT(x, 10.0f);
    EXPECT_NEAR(SplitResidual(x, 20, 1.2f, 300, 100), 0.0f, 0.05f);
    // No bracket: 2.
    EXPECT_EQ(FindSplitByBisection(20, 1.2f, 1, 1e9f), 2.0f);
}

// A project may hold cell counts below 1 (the dialog that refuses them is not in the way of a
// file). The mesh built from them still gives every interval at least one cell, stays within N
// and keeps finite expansion factors, in every way of meshing, with and without an expansion
// point.
TEST(NumericalMesh, CellCountsBelowOneStillGiveEveryIntervalACell) {
    PreprocGeometry geometry;
    // x has an interval outside the used range, as a boundary box beyond the material gives.
    geometry.Mesh = {Axis({-20, 0, 30, 100}, 1, 3), Axis({80, 40, 0}, 0, 2), Axis({50, 0}, 0, 1)};
    geometry.ExpansionPointI = 2, geometry.ExpansionPointJ = 1;
    for (int count : {0, -1, -130, std::numeric_limits<int>::min()})
        for (int useMesh : {0, 1})
            for (int expGroup : {0, 1, 2})
                for (int points : {0, 1}) {
                    PreprocSettings settings;
                    settings.CellsInXDir = settings.CellsInYDir = settings.CellsInZDir = count;
                    settings.CellsInAllDir = count;
                    settings.UseMesh = useMesh, settings.ExpGroup = expGroup;
                    geometry.ExpansionPointCount = points;
                    NumericalMeshInput input;
                    input.Settings = &settings;
                    input.Geometry = &geometry;
                    const NumericalMesh mesh = BuildNumericalMesh(input);
                    SCOPED_TRACE(::testing::Message() << count << " " << useMesh << " " << expGroup
                                                      << " " << points);
                    for (const AxisCells& axis : mesh.Axes) {
                        EXPECT_LE(axis.Total(), input.MaxCells);
                        for (int cells : Cells(axis)) EXPECT_GE(cells, 1);
                        for (std::size_t i = 1; i < axis.Expansion.size(); ++i)
                            EXPECT_TRUE(std::isfinite(axis.Expansion[i]) && axis.Expansion[i] > 0);
                    }
                }
}
