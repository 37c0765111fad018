/*
 * Checks how mesh preparation turns the ghost cells around material into boundary cells and sets
 * face conductances. Each test builds a small model with the ModelBuilder helpers and runs it
 * through PrepareMeshAndConductances by way of Prepare. It then compares cell kinds, ghost
 * temperatures, face-list entries and conductances with values worked from the 0.1 m cells,
 * conductivity 2 and the given resistances. Here CondX(i) is the face between cells i and i+1.
 * AppendFaceEntry is also called directly at the capacity of a list.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/model/FaceLists.h"
#include "core/model/Preparation.h"
#include "../ModelBuilder.h"

using namespace fento;

namespace {

// Runs the whole preparation with a recording sink. ASSERT_EQ in a void helper ends only this
// helper, so the calling test goes on after a failed preparation, with the failure recorded.
void Prepare(State& state) {
    platform::RecordingDiagnostics diagnostics;
    PrepareMeshAndConductances(state, diagnostics, nullptr);
    ASSERT_EQ(state.Run.PreparationFailed, 0);
}

// The two kinds a box fills; every other kind is a ghost or void.
bool IsMaterialKind(std::uint8_t kind) { return kind == CellInterior || kind == CellSurface; }

// A bar of two cells (x 2..3) inside a 4 × 3 × 3 grid of 0.1 m cells, conductivity 2.
void MakeBar(State& state) {
    test::SetCellMesh(state, 4, 3, 3);
    // Box corners are grid lines: x 1..3 covers cells 2 and 3, and y and z 1..2 cover cell 2 only,
    // so the ghosts at the bar's ends are cells 1 and 4 in x.
    test::AddBox(state, 1, 1, 1, 3, 2, 2, 2.0f);
}

// An L in the x-y plane: x 1..2 over y 1..4 and x 3..4 over y 1..2; one layer in z.
void MakeL(State& state) {
    test::SetCellMesh(state, 4, 4, 1);
    test::AddBox(state, 0, 0, 0, 2, 4, 1, 2.0f);
    test::AddBox(state, 2, 0, 0, 4, 2, 1, 2.0f);
}

// Face area of a 0.1 m cell. With HalfCell, a face from a material cell to an adiabatic ghost has
// 0.01 / 0.025 = 0.4 W/K.
constexpr float Area = 0.1f * 0.1f;
constexpr float HalfCell = 0.1f / (2 * 2.0f);  // dx/(2λ) of the bar and the L

}  // namespace

TEST(SetDefaultGhosts, GivesEveryExposedFaceTypeOne) {
    State state;
    test::SetCellMesh(state, 4, 4, 4);
    test::AddBox(state, 1, 1, 1, 3, 3, 3);
    Prepare(state);
    const NumericalGrid& g = state.Grid;
    // A convex box has no internal corners, so no face list gets an entry.
    EXPECT_EQ(g.FaceCountTotal(), 0);
    // Indices 0..5 include the ghost layer of the 4-cell mesh. A non-material cell with a face
    // neighbour of material must be a flux boundary; ghosts that touch the box only along an edge
    // or a corner, such as (1,1,2), stay void.
    for (int i = 0; i <= 5; ++i)
        for (int j = 0; j <= 5; ++j)
            for (int k = 0; k <= 5; ++k) {
                if (IsMaterialKind(g.CellKind(i, j, k))) continue;
                int touching = 0;
                const int steps[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0},
                                         {0, 1, 0},  {0, 0, -1}, {0, 0, 1}};
                for (const auto& d : steps) {
                    const int a = i + d[0], b = j + d[1], c = k + d[2];
                    if (a >= 0 && a <= 5 && b >= 0 && b <= 5 && c >= 0 && c <= 5 &&
                        IsMaterialKind(g.CellKind(a, b, c)))
                        ++touching;
                }
                EXPECT_EQ(g.CellKind(i, j, k), touching ? CellFluxBoundary : CellVoid)
                    << i << "," << j << "," << k;
            }
}

TEST(ApplyBCPlanes, GivesTheGhostOnThePlaneItsConditionAndSurfaceResistance) {
    struct Case {
        const char* name;
        int kind;
        float value, resistance;
        std::uint8_t ghostKind;
        float faceResistance;  // of the face between the bar's end and the ghost
    } cases[] = {
        {"temperature", BCKindTemperature, 20.0f, 0.13f, CellTempBoundary, HalfCell + 0.13f},
        {"heat flow", BCKindHeatFlow, 50.0f, 0.13f, CellFluxBoundary, HalfCell},
        {"function", BCKindTimeFunction, 0.0f, 0.04f, CellFunctionBoundary, HalfCell + 0.04f},
    };
    for (const Case& c : cases) {
        State state;
        MakeBar(state);
        test::SetType(state, 2, c.kind, c.value, c.resistance);
        // The surface on plane x = 3 with type 2 covers the bar's high end, whose ghost is cell 4.
        test::AddSurface(state, 3, 1, 1, 3, 2, 2, 2);
        state.Solver.AnalysisIsSteady = 0;  // a function boundary needs a transient run
        Prepare(state);
        const NumericalGrid& g = state.Grid;
        EXPECT_EQ(g.CellKind(4, 2, 2), c.ghostKind) << c.name;
        EXPECT_EQ(g.CellTemp(4, 2, 2), c.value) << c.name;
        // A heat flow ignores the surface resistance: 0.01 / (0.025 + 0.13) ≈ 0.0645 W/K for a
        // temperature, but 0.4 W/K for a heat flow.
        EXPECT_FLOAT_EQ(g.CondX(3, 2, 2), Area / c.faceResistance) << c.name;
        // Only a temperature type is marked as in use.
        EXPECT_EQ(state.Problem.BCTypeDefs[2].InUse, c.kind == BCKindTemperature) << c.name;
        // The other end keeps type 1, an adiabatic heat flow.
        EXPECT_EQ(g.CellKind(1, 2, 2), CellFluxBoundary) << c.name;
        EXPECT_EQ(g.CellTemp(1, 2, 2), 0.0) << c.name;
        EXPECT_FLOAT_EQ(g.CondX(1, 2, 2), Area / HalfCell) << c.name;
    }
}

TEST(SetDefaultGhosts, AddsTheSurfaceResistanceOfATemperatureTypeOne) {
    State state;
    MakeBar(state);
    test::SetType(state, 1, BCKindTemperature, 5.0f, 0.2f);
    Prepare(state);
    EXPECT_EQ(state.Grid.CellKind(1, 2, 2), CellTempBoundary);
    EXPECT_EQ(state.Grid.CellTemp(1, 2, 2), 5.0);
    EXPECT_FLOAT_EQ(state.Grid.CondX(1, 2, 2), Area / (HalfCell + 0.2f));
    // The y face to ghost (2,3,2) gets the same resistance, so the type-1 default reaches every
    // exposed face, not only the x ends.
    EXPECT_FLOAT_EQ(state.Grid.CondY(2, 2, 2), Area / (HalfCell + 0.2f));
}

TEST(FindInternalCorners, ListsEachCornerFaceWithTheConditionOfItsPlane) {
    struct Case {
        const char* name;
        bool xPlane, yPlane;  // a temperature surface on the plane x = 0.2 or y = 0.2
        TBCFaceEntry xMin, yMin;
    } cases[] = {
        {"no surface", false, false, {3, 3, 1, 0, 0, 0.0f}, {3, 3, 1, 0, 0, 0.0f}},
        {"x plane", true, false, {3, 3, 1, 1, 1, 20.0f}, {3, 3, 1, 0, 0, 0.0f}},
        {"y plane", false, true, {3, 3, 1, 0, 0, 0.0f}, {3, 3, 1, 1, 1, 20.0f}},
    };
    for (const Case& c : cases) {
        State state;
        MakeL(state);
        test::SetType(state, 2, BCKindTemperature, 20.0f, 0.13f);
        // Plane x = 2 lies between cells 2 and 3 along the long arm. Plane y = 2 lies between rows
        // 2 and 3 across both arms. Corner cell (3,3,1) is empty, with material at its x-min side
        // (2,3,1) and its y-min side (3,2,1).
        if (c.xPlane) test::AddSurface(state, 2, 2, 0, 2, 4, 1, 2);
        if (c.yPlane) test::AddSurface(state, 2, 2, 0, 4, 2, 1, 2);
        Prepare(state);
        const NumericalGrid& g = state.Grid;
        EXPECT_EQ(g.CellKind(3, 3, 1), CellInternalCorner) << c.name;
        // The ghost above the short arm lies across y = 2, and the one beside the long arm across
        // x = 2. Each becomes a temperature ghost only when its plane has the surface.
        EXPECT_EQ(g.CellKind(4, 3, 1), c.yPlane ? CellTempBoundary : CellFluxBoundary) << c.name;
        EXPECT_EQ(g.CellKind(3, 4, 1), c.xPlane ? CellTempBoundary : CellFluxBoundary) << c.name;
        ASSERT_EQ(g.FaceCountXMin, 1) << c.name;
        ASSERT_EQ(g.FaceCountYMin, 1) << c.name;
        EXPECT_EQ(g.FaceCountTotal(), 2) << c.name;
        const auto same = [](const TBCFaceEntry& a, const TBCFaceEntry& b) {
            return a.I == b.I && a.J == b.J && a.K == b.K && a.Kind == b.Kind &&
                   a.BCSurface == b.BCSurface && a.Value == b.Value;
        };
        // Lists are read from index 1. A corner face off every plane has zeros after its cell
        // indices; one on a plane carries that plane's fields and the value 20.
        EXPECT_TRUE(same(g.FacesXMin[1], c.xMin)) << c.name;
        EXPECT_TRUE(same(g.FacesYMin[1], c.yMin)) << c.name;
        // The corner's face in a temperature plane carries its surface resistance.
        EXPECT_FLOAT_EQ(g.CondX(2, 3, 1), Area / (HalfCell + (c.xPlane ? 0.13f : 0.0f))) << c.name;
        EXPECT_FLOAT_EQ(g.CondY(3, 2, 1), Area / (HalfCell + (c.yPlane ? 0.13f : 0.0f))) << c.name;
    }
}

TEST(ApplyResistancePlanes, ChangesExactlyOneFaceLayer) {
    struct Case {
        int i1, j1, k1, i2, j2, k2;
        int axis;  // 1 x, 2 y
    } cases[] = {{2, 0, 0, 2, 2, 2, 1}, {0, 1, 0, 4, 1, 2, 2}};
    for (const Case& c : cases) {
        State plain;
        test::SetCellMesh(plain, 4, 2, 2);
        test::AddBox(plain, 0, 0, 0, 4, 2, 2, 2.0f);
        // The copy is taken before either grid is prepared, so both start from the same input and
        // differ only by the plane.
        State withPlane = plain;
        TResistancePlaneRecord& plane = withPlane.Problem.ResistancePlanes[1];
        withPlane.Problem.ResistancePlaneCount = 1;
        // Case 1 is plane x = 2, the face between cells 2 and 3, so CondX(2,j,k). Case 2 is y = 1,
        // so CondY(i,1,k). Faces with an index of 0 lie on the ghost layer and are left out of
        // inPlane.
        plane.I1 = c.i1, plane.J1 = c.j1, plane.K1 = c.k1;
        plane.I2 = c.i2, plane.J2 = c.j2, plane.K2 = c.k2;
        plane.Resistance = 0.5f;
        Prepare(plain);
        Prepare(withPlane);
        const NumericalGrid &a = plain.Grid, &b = withPlane.Grid;
        for (int i = 0; i <= 4; ++i)
            for (int j = 0; j <= 2; ++j)
                for (int k = 0; k <= 2; ++k) {
                    const bool inPlane = j >= 1 && k >= 1 && i >= 1 &&
                                         (c.axis == 1 ? i == 2 : j == 1);
                    const CellArray<float>& before = c.axis == 1 ? a.CondX : a.CondY;
                    const CellArray<float>& after = c.axis == 1 ? b.CondX : b.CondY;
                    // The plane adds R/A to the face resistance 1/Cond: 0.5 / 0.01 = 50 K/W more.
                    if (inPlane)
                        EXPECT_FLOAT_EQ(1 / after(i, j, k), 1 / before(i, j, k) + 0.5f / Area);
                    else
                        EXPECT_EQ(after(i, j, k), before(i, j, k)) << i << "," << j << "," << k;
                    EXPECT_EQ((c.axis == 1 ? b.CondY : b.CondX)(i, j, k),
                              (c.axis == 1 ? a.CondY : a.CondX)(i, j, k));
                    EXPECT_EQ(b.CondZ(i, j, k), a.CondZ(i, j, k));
                }
    }
}

TEST(ComputeFaceResistances, PutsTwoMaterialsInSeries) {
    State state;
    test::SetCellMesh(state, 2, 1, 1);
    test::AddBox(state, 0, 0, 0, 1, 1, 1, 1.0f, 1e6f);
    test::AddBox(state, 1, 0, 0, 2, 1, 1, 4.0f, 2e6f);
    state.Solver.AnalysisIsSteady = 0;  // real capacities
    Prepare(state);
    // Series of dx/(2λ) from each side: 0.05 + 0.0125 = 0.0625, so 0.01 / 0.0625 = 0.16 W/K.
    EXPECT_FLOAT_EQ(state.Grid.CondX(1, 1, 1), Area / (0.1f / 2 + 0.1f / 8));
    EXPECT_FLOAT_EQ(state.Grid.CondX(0, 1, 1), Area / (0.1f / 2));  // the boundary face
    EXPECT_EQ(state.Grid.CondX(1, 0, 1), 0.0f);  // faces along the ghost layer have no area
    EXPECT_EQ(state.Grid.CondY(0, 1, 1), 0.0f);
    // The capacity is the volumetric heat times the cell volume: 2e6 × 0.001 m³ = 2000 J/K.
    EXPECT_FLOAT_EQ(state.Grid.CellCap(2, 1, 1), 2e6f * 0.001f);
}

TEST(AppendFaceEntry, NeverWritesPastTheCapacityOfAList) {
    State state;
    // Entries start at index 1, so a list holds MaxFaceEntries; one slot is left free here.
    state.Grid.FaceCountZMax = MaxFaceEntries - 1;
    EXPECT_TRUE(AppendFaceEntry(state.Grid, FaceSide::ZMax, 1, 2, 3));
    EXPECT_EQ(state.Grid.FaceListsTruncated, 0);
    // The second append is refused. The count and the last entry (K = 3) stay, and the truncation
    // is flagged.
    EXPECT_FALSE(AppendFaceEntry(state.Grid, FaceSide::ZMax, 1, 2, 4));
    EXPECT_EQ(state.Grid.FaceCountZMax, MaxFaceEntries);
    EXPECT_EQ(state.Grid.FacesZMax[MaxFaceEntries].K, 3);
    EXPECT_EQ(state.Grid.FaceListsTruncated, 1);
}
