/*
 * Tests the step that writes boxes into cells and what follows from it: the shapes of cylinders
 * and spheres, start temperatures, later boxes overriding earlier ones, and empty boxes clearing
 * cells. It also covers the display map, heat sources, box colours and the cell count. PlaceBoxes
 * runs the mesh steps and then BoxesIntoCells on a model made with the ModelBuilder helpers. Tests
 * that need conductances, the display map or a count call those functions after it.
 */
#include <gtest/gtest.h>

#include "core/model/CellModel.h"
#include "core/model/Conductances.h"
#include "core/model/MeshGeometry.h"
#include "../ModelBuilder.h"

using namespace fento;

namespace {

// Builds the index maps, cell widths and centres before boxes are placed, with logging off and a
// diagnostics object that is never read.
void PlaceBoxes(State& state) {
    platform::Diagnostics silent;
    MakeIndexMaps(state, silent, false);
    MakeCellWidths(state, silent, false);
    MakeCellCentres(state);
    BoxesIntoCells(state);
}

bool IsMaterialCell(const State& state, int i, int j, int k) {
    const auto kind = state.Grid.CellKind(i, j, k);
    return kind == CellInterior || kind == CellSurface;
}

}  // namespace

TEST(BoxesIntoCells, FillsOnlyTheShapeButGivesTheWholeRangeItsStartTemperature) {
    struct Probe {
        int i, j, k;
        bool inside;
    };
    struct Case {
        const char* name;
        bool cylZ, cylY, cylX, sphere;
        std::vector<Probe> probes;
    } cases[] = {
        {"box", false, false, false, false, {{1, 1, 1, true}, {9, 9, 9, true}}},
        {"cylinder z", true, false, false, false, {{1, 1, 5, false}, {1, 5, 1, true}, {2, 2, 9, true}}},
        {"cylinder y", false, true, false, false, {{1, 5, 1, false}, {1, 1, 5, true}, {2, 9, 2, true}}},
        {"cylinder x", false, false, true, false, {{5, 1, 1, false}, {1, 1, 5, true}, {9, 2, 2, true}}},
        {"sphere", false, false, false, true,
         {{1, 5, 5, true}, {2, 2, 5, true}, {2, 2, 2, false}, {1, 1, 5, false}}},
        {"sphere over cylinder flags", true, true, true, true,
         {{1, 5, 5, true}, {2, 2, 5, true}, {2, 2, 2, false}, {5, 5, 1, true}}},
    };
    for (const Case& c : cases) {
        State state;
        // With 1 m cells, a box over 0..9 has centre and half size 4.5, and a cell counts as
        // inside when its centre lies within that radius. Cell 2's centre at 1.5 is 3 off: (2,2)
        // gives √18 ≈ 4.24 < 4.5, inside, while (1,1) gives √32 ≈ 5.66, outside.
        test::SetCellMesh(state, 9, 9, 9, 1.0f);
        TBoxRecord& box = test::AddBox(state, 0, 0, 0, 9, 9, 9, 1.0f, 1e6f, 20.0f);
        box.CylZ = c.cylZ, box.CylY = c.cylY, box.CylX = c.cylX, box.Sphere = c.sphere;
        PlaceBoxes(state);
        EXPECT_FLOAT_EQ(box.CentreX, 4.5f);
        EXPECT_FLOAT_EQ(box.HalfZ, 4.5f);
        for (const Probe& p : c.probes) {
            // With every flag set, (2,2,2) at √27 ≈ 5.2 is outside. Only the sphere gives that,
            // since each cylinder alone would take it in.
            EXPECT_EQ(IsMaterialCell(state, p.i, p.j, p.k), p.inside)
                << c.name << " (" << p.i << "," << p.j << "," << p.k << ")";
            // Cells outside the shape still get the start temperature, because the whole range is
            // set.
            EXPECT_EQ(state.Grid.CellTemp(p.i, p.j, p.k), 20.0) << c.name;
        }
        EXPECT_EQ(state.Flags.TemperaturesValid, 1);
    }
}

TEST(BoxesIntoCells, KeepsValidTemperaturesUnlessAnAutomaticMeshAsksForTheMeanBoundaryTemperature) {
    State state;
    test::SetCellMesh(state, 2, 1, 1);
    test::AddBox(state, 0, 0, 0, 2, 1, 1, 1.0f, 1e6f, 20.0f);
    // Types 1 and 2 are temperatures 10 and 30. The heat-flow type 3 with value 100 stays out of
    // the mean, which is (10 + 30) / 2 = 20.
    test::SetType(state, 1, BCKindTemperature, 10.0f);
    test::SetType(state, 2, BCKindTemperature, 30.0f);
    test::SetType(state, 3, BCKindHeatFlow, 100.0f);
    PlaceBoxes(state);
    state.Grid.CellTemp(1, 1, 1) = 7.0;
    BuildPostCellMap(state);  // the temperatures are valid: nothing is overwritten
    EXPECT_EQ(state.Grid.CellTemp(1, 1, 1), 7.0);
    EXPECT_FLOAT_EQ(state.Run.MeanBCTemp, 20.0f);

    // During an automatic mesh run that uses old temperatures, with temperatures marked invalid,
    // placing the boxes writes 20 into both cells and replaces the 7.
    state.Flags.TemperaturesValid = 0;
    state.Flags.AutoMeshRunning = 1;
    state.Flags.UseOldTemperatures = 1;
    PlaceBoxes(state);
    EXPECT_EQ(state.Grid.CellTemp(1, 1, 1), 20.0);
    EXPECT_EQ(state.Grid.CellTemp(2, 1, 1), 20.0);
}

TEST(BoxesIntoCells, LaterBoxesOwnTheirCellsAndEmptyBoxesClearWholeRanges) {
    State state;
    test::SetCellMesh(state, 6, 4, 4);
    test::AddBox(state, 0, 0, 0, 6, 4, 4, 1.0f, 1e6f);
    test::AddBox(state, 4, 0, 0, 6, 4, 4, 2.0f, 2e6f);
    // The rod has radius 0.2 around y, z = 0.2. Cell (2,2), at 0.05 off in each axis, is inside;
    // (1,1), at 0.15 off in each axis (≈ 0.21), is outside; (1,2) at ≈ 0.158 is inside.
    TBoxRecord& rod = test::AddBox(state, 0, 0, 0, 6, 4, 4, 3.0f, 3e6f);
    rod.CylX = 1;  // its corners (j, k = 1 or 4) stay with the earlier boxes
    // The pre-increment fills EmptyBoxes from index 1; the hole covers cell 6 only.
    TEmptyBoxRecord& hole = state.Problem.EmptyBoxes[++state.Problem.EmptyBoxCount];
    hole.I1 = 5, hole.J1 = 0, hole.K1 = 0, hole.I2 = 6, hole.J2 = 4, hole.K2 = 4;
    PlaceBoxes(state);
    ComputeFaceResistances(state);

    struct Probe {
        int i, j, k;
        float conductivity;
        float capacity;  // J/(m³K)
    } probes[] = {
        {1, 1, 1, 1.0f, 1e6f}, {1, 2, 2, 3.0f, 3e6f}, {5, 1, 1, 2.0f, 2e6f},
        {5, 2, 3, 3.0f, 3e6f}, {6, 2, 2, 1e15f, 0.0f},  // the hole is void
        {0, 2, 2, 1e15f, 0.0f},
    };
    const float volume = 0.1f * 0.1f * 0.1f;
    for (const Probe& p : probes) {
        // Void cells and the ghost at i = 0 report 1e15. Capacity is checked only for mesh cells
        // with a positive value.
        EXPECT_EQ(CellConductivity(state, p.i, p.j, p.k), p.conductivity)
            << p.i << "," << p.j << "," << p.k;
        if (p.i >= 1 && p.capacity > 0) {
            EXPECT_FLOAT_EQ(state.Grid.CellCap(p.i, p.j, p.k), p.capacity * volume);
        }
    }
    EXPECT_EQ(state.Grid.CellKind(6, 2, 2), CellVoid);
    EXPECT_EQ(state.Grid.CellKind(5, 2, 2), CellSurface);  // next to the hole
    EXPECT_EQ(state.Grid.CellKind(3, 2, 2), CellInterior);
    EXPECT_EQ(state.Grid.CellKind(3, 1, 2), CellSurface);
}

TEST(BuildPostCellMap, ShowsBoxesOfColourIndexZeroAsVoidOverTheirWholeRange) {
    State state;
    test::SetCellMesh(state, 4, 3, 3);
    test::AddBox(state, 0, 0, 0, 4, 3, 3);
    test::AddBox(state, 0, 0, 0, 2, 3, 3).ColorIndex = 0;
    PlaceBoxes(state);
    BuildPostCellMap(state);
    // The computation still sees cells 1 and 2 as material; only the display map clears them. Cell
    // 3 is a surface there beside the cleared cells, and cell 4 is a surface beside the ghost.
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(IsMaterialCell(state, i, 2, 2)) << i;
        EXPECT_EQ(state.Grid.PostCellKind(i, 2, 2) != CellVoid, i > 2) << i;
    }
    EXPECT_EQ(state.Grid.PostCellKind(3, 2, 2), CellSurface);
    EXPECT_EQ(state.Grid.PostCellKind(4, 2, 2), CellSurface);
}

TEST(BoxesIntoCells, GivesHeatSourcesTheirVolumesAndPowerDensity) {
    State state;
    test::SetCellMesh(state, 4, 1, 1, 0.5f);
    // Cells are 0.5 m, each 0.125 m³, and the box fills cells 1 and 2.
    test::AddBox(state, 0, 0, 0, 2, 1, 1);
    THeatSourceRecord& source = state.Problem.HeatSources[++state.Problem.HeatSourceCount];
    source.I1 = 0, source.J1 = 0, source.K1 = 0, source.I2 = 4, source.J2 = 1, source.K2 = 1;
    source.Power = 10;
    THeatSourceRecord& flat = state.Problem.HeatSources[++state.Problem.HeatSourceCount];
    flat.I1 = 2, flat.J1 = 0, flat.K1 = 0, flat.I2 = 2, flat.J2 = 1, flat.K2 = 1;
    flat.Power = 5;
    PlaceBoxes(state);
    // The source spans all four cells (0.5 m³), two of them material (0.25 m³). The density is the
    // power over the whole box volume: 10 / 0.5 = 20 W/m³.
    EXPECT_DOUBLE_EQ(source.MaterialVolume, 0.25);
    EXPECT_DOUBLE_EQ(source.BoxVolume, 0.5);
    EXPECT_DOUBLE_EQ(source.PowerDensity, 20.0);
    // A source with I1 = I2 has no thickness in x. It ends with a box volume of 1.0 and its power
    // and density set to zero.
    EXPECT_DOUBLE_EQ(flat.BoxVolume, 1.0);
    EXPECT_EQ(flat.Power, 0.0f);
    EXPECT_EQ(flat.PowerDensity, 0.0);
}

TEST(BoxDisplayColor, UsesOwnColourOrTheLegendColourOfTheConductivity) {
    State state;
    DisplaySettings& d = state.Display;
    d.LegendCount = 2;
    d.LegendValues[1] = 0.5f, d.LegendColors[1] = 0x0000FF;
    d.LegendValues[2] = 2.0f, d.LegendColors[2] = 0x00FF00;
    d.LegendColors[0] = 0x123456;
    struct Case {
        int color;
        float conductivity;
        int shown;
    } cases[] = {{0xABCDEF, 2.0f, 0xABCDEF}, {255, 2.0f, 0x00FF00}, {255, 0.5f, 0x0000FF},
                 {255, 3.0f, 0x123456}, {0, 2.0f, 0}};
    for (const Case& c : cases) {
        state.Problem.Boxes[1].Color = c.color;
        state.Problem.Boxes[1].Conductivity = c.conductivity;
        EXPECT_EQ(BoxDisplayColor(state, 1), c.shown) << c.color << " " << c.conductivity;
    }
}

TEST(CountCells, CountsMaterialCellsAndLogsTheUsedRange) {
    State state;
    test::SetCellMesh(state, 5, 4, 3);
    test::AddBox(state, 1, 0, 0, 4, 4, 3);
    PlaceBoxes(state);
    state.Grid.MinUsedI = 1, state.Grid.MaxUsedI = 4;
    platform::RecordingDiagnostics diagnostics;
    CountCells(state, diagnostics, true);
    // The box covers cells 2..4 in x, all 4 in y and 3 in z: 3 × 4 × 3 = 36. With the used range
    // 1..4, the logged Nx is 3.
    EXPECT_EQ(state.Run.ComputationalCellCount, 36);
    ASSERT_EQ(diagnostics.InfoLogLines.size(), 1u);
    EXPECT_EQ(diagnostics.InfoLogLines[0], "Number of computational cells=36, Nx=3 Ny=4 Nz=3");
}
