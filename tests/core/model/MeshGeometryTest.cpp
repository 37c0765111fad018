/*
 * Tests the mesh geometry: how axis segments become cell widths and centres, the limit on the cell
 * count, the reference point and model extents, and the lookup from a coordinate to a cell.
 * BuildGrid runs MakeIndexMaps, MakeCellWidths and MakeCellCentres in that order. Each test sets
 * axes with the ModelBuilder helpers and compares widths, centres and logged text with numbers
 * worked from the segments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/MeshGeometry.h"
#include "../ModelBuilder.h"

using namespace fento;
using fento::test::Segment;

namespace {

void BuildGrid(State& state, platform::Diagnostics& diagnostics, bool log = false) {
    MakeIndexMaps(state, diagnostics, log);
    MakeCellWidths(state, diagnostics, log);
    MakeCellCentres(state);
}

}  // namespace

TEST(MakeCellWidths, ExpandsEachSegmentGeometrically) {
    struct Case {
        Segment segment;
        std::vector<float> widths;
    } cases[] = {
        {{4, 2.0f, 1.0f}, {0.5f, 0.5f, 0.5f, 0.5f}},
        {{3, 7.0f, 2.0f}, {1.0f, 2.0f, 4.0f}},     // L/7, 2L/7, 4L/7
        {{2, 3.0f, 0.5f}, {2.0f, 1.0f}},           // shrinking: (1−r)L/(1−r²) first
        {{1, 0.25f, 1.7f}, {0.25f}},
    };
    // A segment of n cells, length L and ratio r has widths w, rw, r²w…, with w = (1 − r)L / (1 −
    // rⁿ). For 3 cells, L = 7 and r = 2, w is 1. A ratio of 1 gives equal cells, and a single cell
    // takes the whole length.
    for (const Case& c : cases) {
        State state;
        platform::RecordingDiagnostics diagnostics;
        // A 1 m cell comes first, so the segment's cells are 2..n+1 and Nx is n + 1. Indices 0 and
        // n + 2 are ghosts of zero width.
        test::SetAxis(state, 1, {Segment{1, 1.0f}, c.segment});
        test::SetAxis(state, 2, {Segment{1, 1.0f}});
        test::SetAxis(state, 3, {Segment{1, 1.0f}});
        BuildGrid(state, diagnostics);
        const int n = static_cast<int>(c.widths.size());
        ASSERT_EQ(state.Grid.Nx, n + 1);
        float centre = 0.5f;  // the one-metre cell before the segment
        for (int c2 = 0; c2 < n; ++c2) {
            EXPECT_NEAR(state.Grid.CellDX[c2 + 2], c.widths[c2], 1e-6f * c.widths[c2]);
            // Each centre is the previous one plus half of each width. After the 1 m cell at 0.5,
            // widths 1, 2, 4 give centres 1.5, 3 and 6.
            centre += (c2 == 0 ? 0.5f : c.widths[c2 - 1] / 2) + c.widths[c2] / 2;
            EXPECT_NEAR(state.Grid.CellXC[c2 + 2], centre, 1e-5f);
        }
        EXPECT_EQ(state.Grid.CellDX[0], 0.0f);
        EXPECT_EQ(state.Grid.CellDX[n + 2], 0.0f);
        EXPECT_NEAR(state.Grid.TotalLengthX, 1.0f + c.segment.Length, 1e-5f);
    }
}

TEST(MakeCellWidths, LogsTheSmallestWidthPerAxis) {
    State state;
    platform::RecordingDiagnostics diagnostics;
    test::SetAxis(state, 1, {Segment{3, 7.0f, 2.0f}});
    test::SetAxis(state, 2, {Segment{2, 3.0f, 0.5f}});
    test::SetAxis(state, 3, {Segment{2, 0.5f}});
    BuildGrid(state, diagnostics, true);
    ASSERT_EQ(diagnostics.InfoLogLines.size(), 1u);
    // The smallest widths are 1 of 1, 2, 4 in x at index 1; 1 of 2, 1 in y at index 2; and 0.25
    // twice in z, where the first index is kept. Each value is printed seven wide.
    EXPECT_EQ(diagnostics.InfoLogLines[0],
              "Smallest cell width : dx[1]=      1 dy[2]=      1 dz[1]=   0.25");
}

TEST(MakeIndexMaps, RefusesMoreCellsThanTheBuildHoldsAndKeepsTheGrid) {
    State state;
    platform::RecordingDiagnostics diagnostics;
    test::SetCellMesh(state, 4, 3, 2, 0.5f);
    BuildGrid(state, diagnostics);
    // The first grid has 4 × 3 × 2 cells. Asking for MaxCells + 1 in x must fail, log three lines
    // and one warning box, and leave Nx and the x map as they were.
    test::SetAxis(state, 1, {Segment{MaxCells, 1.0f}, Segment{1, 1.0f}});

    MakeIndexMaps(state, diagnostics, true);

    EXPECT_EQ(state.Run.PreparationFailed, 1);
    const std::string n = std::to_string(MaxCells);
    const std::vector<std::string> expected = {
        "ERROR: Too many cells for this version!!!",
        "Number of computational cells is:Nx=" + std::to_string(MaxCells + 1) + " Ny=3 Nz=2",
        "MaxNx=" + n + " MaxNy=" + n + " MaxNz=" + n};
    EXPECT_EQ(diagnostics.InfoLogLines, expected);
    ASSERT_EQ(diagnostics.Boxes.size(), 1u);
    EXPECT_EQ(diagnostics.Boxes[0].Kind, platform::MessageKind::Warning);
    EXPECT_EQ(diagnostics.Boxes[0].Text, "ERROR: Too many cells for this version!");
    EXPECT_EQ(state.Grid.Nx, 4);
    EXPECT_EQ(state.Mesh.MeshMapX[1], 1);
}

TEST(MakeIndexMaps, SaysNothingWithoutLog) {
    State state;
    platform::RecordingDiagnostics diagnostics;
    test::SetAxis(state, 1, {Segment{MaxCells + 1, 1.0f}});
    test::SetAxis(state, 2, {Segment{1, 1.0f}});
    test::SetAxis(state, 3, {Segment{1, 1.0f}});
    // With logging off, a refusal only sets PreparationFailed.
    MakeIndexMaps(state, diagnostics, false);
    EXPECT_EQ(state.Run.PreparationFailed, 1);
    EXPECT_TRUE(diagnostics.InfoLogLines.empty());
    EXPECT_TRUE(diagnostics.Boxes.empty());
}

TEST(MakeCellCentres, PutsTheReferencePointOnTheHighFaceOfCellMinUsed) {
    struct Case {
        int minUsed;
        float refPoint;
    } cases[] = {{0, 0.0f}, {1, 0.5f}, {2, 1.0f}, {10000, 0.0f}};
    for (const Case& c : cases) {
        State state;
        platform::RecordingDiagnostics diagnostics;
        test::SetCellMesh(state, 4, 2, 2, 0.5f);
        state.Grid.MinUsedI = c.minUsed;
        state.Grid.MaxUsedI = 3;
        BuildGrid(state, diagnostics);
        EXPECT_FLOAT_EQ(state.Grid.RefPointX, c.refPoint) << c.minUsed;
        EXPECT_FLOAT_EQ(state.Grid.UsedLengthX, 1.5f - c.refPoint) << c.minUsed;
    }
}

TEST(MakeCellCentres, SetsExtentsAndLimitsExportBoundsForTypedInputOnly) {
    for (int drawing : {0, 1}) {
        State state;
        platform::RecordingDiagnostics diagnostics;
        test::SetCellMesh(state, 4, 2, 1, 0.5f);
        state.Flags.DrawingHasObjects = static_cast<std::uint8_t>(drawing);
        state.Display.MatlabXMax = 5.0f;  // beyond the model
        state.Display.CutOutXMax = 1.0f;  // inside it
        BuildGrid(state, diagnostics);
        // For a model from a drawing, the extents stay 0 and the export bounds are left alone.
        // Typed input sets the extents to 2.0, 1.0 and 0.5. It moves an export bound past the
        // model (5) or at zero to the extent, and keeps a cut-out bound that lies inside.
        if (drawing) {
            EXPECT_EQ(state.Grid.ModelExtentX, 0.0f);
            EXPECT_EQ(state.Display.MatlabXMax, 5.0f);
            EXPECT_EQ(state.Display.MatlabYMax, 0.0f);
        } else {
            EXPECT_FLOAT_EQ(state.Grid.ModelExtentX, 2.0f);
            EXPECT_FLOAT_EQ(state.Grid.ModelExtentZ, 0.5f);
            EXPECT_FLOAT_EQ(state.Display.MatlabXMax, 2.0f);
            EXPECT_FLOAT_EQ(state.Display.MatlabYMax, 1.0f);
            EXPECT_FLOAT_EQ(state.Display.CutOutXMax, 1.0f);
        }
    }
}

TEST(CellIndexAt, FindsTheCellWhoseHighFaceIsReached) {
    State state;
    platform::RecordingDiagnostics diagnostics;
    test::SetCellMesh(state, 3, 2, 1, 0.5f);
    test::SetAxis(state, 1, {Segment{3, 7.0f, 2.0f}});  // high faces at 1, 3, 7
    BuildGrid(state, diagnostics);
    struct Case {
        int axis;
        float x;
        int cell;
    } cases[] = {{1, -1.0f, 1}, {1, 0.0f, 1}, {1, 1.0f, 1}, {1, 1.01f, 2}, {1, 3.0f, 2},
                 {1, 6.9f, 3},  {1, 50.0f, 3}, {2, 0.75f, 2}, {3, 9.0f, 1}, {4, 0.5f, 0},
                 {0, 0.5f, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CellIndexAt(state.Grid, c.axis, c.x), c.cell) << c.axis << " " << c.x;
}
