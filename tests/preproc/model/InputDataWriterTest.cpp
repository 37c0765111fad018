/*
 * Checks the input-data writer against the reader and against the direct transfer of exported
 * tables. Each test draws into a PreprocModel through DrawingBuilder. Exported then runs the
 * geometry update and builds the export tables. The round-trip test compares the state from
 * TransferPreprocessorModel with the state the reader builds from the written text, field by
 * field, within the precision the writer keeps. Other tests compare the written text with a stored
 * file, check that transfer refuses spoiled tables and leaves the state as it was, and check how
 * WriterValue formats single numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "../DrawingBuilder.h"
#include "../../shell/inputdata/FakeInputEditor.h"
#include "platform/FileIO.h"
#include "platform/TextCodec.h"
#include "preproc/model/GeometryUpdate.h"
#include "preproc/model/ModelExport.h"
#include "shell/inputdata/InputDataReader.h"
#include "preproc/model/InputDataWriter.h"

using namespace fento;
using namespace fento::test;

namespace {

// A drawing with most of what a drawing can hold: several materials, an empty box, a heat
// source, boundary-condition boxes of two types, a modification area, an expansion point and a
// cut-out box.
void DrawSampleRoom(DrawingBuilder& d, PreprocModel& model) {
    // Materials come before the boxes that name them; the byte-for-byte test expects box 2 to keep
    // the name "Insulation *CYLZ" and to have CylZ set.
    d.Material("Concrete", "1.7", "2.1", 0x0000FF);
    d.Material("Insulation *CYLZ", "0.04", "0.03", 0x00FF00);
    d.Material("MOD:joint");
    d.Box({0, 2000, 0, 300, 0, 1000}, "Concrete", 10);
    d.Box({0, 2000, 300, 400, 0, 1000}, "Insulation *CYLZ", 5.5f);
    d.Box({500, 700, 100, 200, 0, 1000}, "EMPTY BOX (FENTO)");
    d.HeatSource({1000, 1200, 100, 200, 200, 800}, 12.5f);
    d.Box({900, 1100, 0, 50, 0, 1000}, "MOD:joint");
    // Two boundary-condition boxes cover the same region with types 2 and 3, each with a different
    // single side flag set.
    d.BC({0, 2000, 0, 400, 0, 1000}, 2, {0, 0, 1, 0, 0, 0});
    d.BC({0, 2000, 0, 400, 0, 1000}, 3, {0, 0, 0, 1, 0, 0});
    d.ExpansionPoint(1000, 300, 500);
    d.CutOut({0, 1000, 0, 400, 0, 500});
    model.Settings().CellsInAllDir = 30;
}

using DrawFunction = std::function<void(DrawingBuilder&, PreprocModel&)>;

struct NamedDrawing {
    const char* name;
    DrawFunction draw;
};

// Built once as a function-local static and shared by the tests;
// TransferRefusesWhatTheReaderWouldRefuse takes index 1, the sample room.
const std::vector<NamedDrawing>& Drawings() {
    static const std::vector<NamedDrawing> drawings = {
        {"one box", [](DrawingBuilder& d, PreprocModel&) { d.Box({0, 100, 0, 100, 0, 100}, "Brick"); }},
        {"room", DrawSampleRoom},
        {"manual mesh, hidden box, inches",
         [](DrawingBuilder& d, PreprocModel& model) {
             // Manual mesh settings, inch units, a scale factor and a hidden box, so the round
             // trip also covers these settings.
             model.Settings().UseMesh = 1;
             model.Settings().CellsInXDir = 7;
             model.Settings().ExpGroup = 2;
             model.Settings().DrawingUnit = LengthUnit::Inch;
             model.Settings().DrawingScaleFactor = 0.5f;
             d.Box({0, 120, 0, 60, 0, 40}, "Brick", -12.25f).Hidden = 1;
             d.Box({120, 130, 0, 60, 0, 40}, "Wood", 3);
             d.ExpansionPoint(120, 30, 20);
             d.BC({0, 130, 0, 60, 0, 40}, 1);
         }},
        {"lengths below a micrometre",
         [](DrawingBuilder& d, PreprocModel& model) {
             // With this scale factor the 1-unit wood box gives a very short segment, where the
             // absolute term of ExpectClose's tolerance decides.
             model.Settings().DrawingScaleFactor = 0.0001f;
             d.Box({0, 5, 0, 200, 0, 100}, "Brick");
             d.Box({5, 6, 0, 200, 0, 100}, "Wood");
         }},
    };
    return drawings;
}

// Holds one complete export; the constructor draws, sets the default BC type definitions, runs
// UpdateGeometry and keeps its text, then builds the export tables from the same model and state
// with both flags false.
struct Exported {
    State state;
    PreprocModel model;
    platform::RecordingDiagnostics diagnostics;
    ExportTables tables;
    std::string text;  // what the update wrote

    explicit Exported(const DrawFunction& draw) {
        DrawingBuilder builder(model);
        draw(builder, model);
        SetDefaultBCTypeDefs(state.Problem);
        GeometryUpdateResult result = UpdateGeometry(model, state, diagnostics, true);
        EXPECT_TRUE(result.TextWritten);
        text = result.Text;
        tables = BuildExportTables(model, state, diagnostics, false, false);
    }
};

// Reads text into state with the reader; true when it validates.
bool Read(State& state, const std::string& text) {
    FakeInputEditor editor;
    editor.SetText(text + "\n");
    platform::RecordingDiagnostics diagnostics;
    const bool ok = ValidateInput(state, editor, diagnostics);
    EXPECT_TRUE(ok) << editor.StatusText;
    return ok;
}

// Equal within what FormatValue keeps: three significant digits at least.
void ExpectClose(float read, float kept, const std::string& what) {
    // Relative tolerance 5e-3 plus an absolute 2e-7, e.g. kept 0.0015 allows 7.5e-6 + 2e-7 =
    // 7.7e-6, while kept 0 allows only 2e-7.
    EXPECT_NEAR(read, kept, 5e-3 * std::fabs(kept) + 2e-7) << what;
}

// Compares all six mesh indices, I1 through K2.
void ExpectSameRange(const TMeshRange& a, const TMeshRange& b, const std::string& what) {
    EXPECT_EQ(a.I1, b.I1) << what;
    EXPECT_EQ(a.J1, b.J1) << what;
    EXPECT_EQ(a.K1, b.K1) << what;
    EXPECT_EQ(a.I2, b.I2) << what;
    EXPECT_EQ(a.J2, b.J2) << what;
    EXPECT_EQ(a.K2, b.K2) << what;
}

}  // namespace

// The export copied into the tables directly and the text written for it, read back, give the
// same problem.
TEST(InputDataWriter, TextReadBackGivesTheTablesOfTheDirectTransfer) {
    // Each drawing gives two states from the same export: one by direct transfer, one by writing
    // the text and reading it back.
    for (const NamedDrawing& drawing : Drawings()) {
        SCOPED_TRACE(drawing.name);
        Exported exported(drawing.draw);
        State transferred;
        // The transferred state starts from the defaults and then takes the exported BC type
        // definitions, so both sides use the same definitions.
        SetDefaultBCTypeDefs(transferred.Problem);
        transferred.Problem.BCTypeDefs = exported.state.Problem.BCTypeDefs;
        transferred.Problem.BCTypeDefCount = exported.state.Problem.BCTypeDefCount;
        std::string error;
        ASSERT_TRUE(TransferPreprocessorModel(transferred, exported.tables, exported.model.Materials(), error)) << error;
        State read;
        read.Problem.BCTypeDefs = exported.state.Problem.BCTypeDefs;
        read.Problem.BCTypeDefCount = exported.state.Problem.BCTypeDefCount;
        // The writer gets a local copy, so exported.tables is unaffected by anything the writer
        // does to its argument.
        ExportTables copy = exported.tables;
        ASSERT_TRUE(Read(read, WriteInputText(read, copy, exported.model.Materials())));

        const InputMesh& a = read.Mesh;
        const InputMesh& b = transferred.Mesh;
        ASSERT_EQ(a.SegmentCountX, b.SegmentCountX);
        ASSERT_EQ(a.SegmentCountY, b.SegmentCountY);
        ASSERT_EQ(a.SegmentCountZ, b.SegmentCountZ);
        // Segment arrays are indexed from 1 up to the count.
        for (int s = 1; s <= a.SegmentCountX; ++s) {
            EXPECT_EQ(a.SegmentCellsX[s], b.SegmentCellsX[s]);
            ExpectClose(a.SegmentLengthX[s], b.SegmentLengthX[s], "length x");
            ExpectClose(a.SegmentExpansionX[s], b.SegmentExpansionX[s], "expansion x");
        }
        for (int s = 1; s <= a.SegmentCountY; ++s) {
            EXPECT_EQ(a.SegmentCellsY[s], b.SegmentCellsY[s]);
            ExpectClose(a.SegmentLengthY[s], b.SegmentLengthY[s], "length y");
        }
        for (int s = 1; s <= a.SegmentCountZ; ++s) EXPECT_EQ(a.SegmentCellsZ[s], b.SegmentCellsZ[s]);

        const ProblemTables& p = read.Problem;
        const ProblemTables& q = transferred.Problem;
        ASSERT_EQ(p.BoxCount, q.BoxCount);
        for (int k = 1; k <= p.BoxCount; ++k) {
            ExpectSameRange(p.Boxes[k], q.Boxes[k], "box");
            ExpectClose(p.Boxes[k].Conductivity, q.Boxes[k].Conductivity, "conductivity");
            ExpectClose(p.Boxes[k].Capacity, q.Boxes[k].Capacity, "capacity");
            ExpectClose(p.Boxes[k].StartTemp, q.Boxes[k].StartTemp, "start temperature");
            EXPECT_EQ(p.Boxes[k].MaterialName, q.Boxes[k].MaterialName);
            EXPECT_EQ(p.Boxes[k].Color, q.Boxes[k].Color);
            // Only whether the colour index is zero is compared, not its value.
            EXPECT_EQ(p.Boxes[k].ColorIndex == 0, q.Boxes[k].ColorIndex == 0);
        }
        ASSERT_EQ(p.EmptyBoxCount, q.EmptyBoxCount);
        for (int k = 1; k <= p.EmptyBoxCount; ++k) ExpectSameRange(p.EmptyBoxes[k], q.EmptyBoxes[k], "empty");
        ASSERT_EQ(p.HeatSourceCount, q.HeatSourceCount);
        for (int k = 1; k <= p.HeatSourceCount; ++k) {
            ExpectSameRange(p.HeatSources[k], q.HeatSources[k], "heat source");
            ExpectClose(p.HeatSources[k].Power, q.HeatSources[k].Power, "power");
        }
        ASSERT_EQ(p.BCTypeCount, q.BCTypeCount);
        for (int t = 1; t <= p.BCTypeCount; ++t) {
            EXPECT_EQ(p.BCTypes[t].Kind, q.BCTypes[t].Kind);
            ExpectClose(p.BCTypes[t].Value, q.BCTypes[t].Value, "bc value");
            ExpectClose(p.BCTypes[t].SurfaceResistance, q.BCTypes[t].SurfaceResistance, "bc resistance");
        }
        ASSERT_EQ(p.BCSurfaceCount, q.BCSurfaceCount);
        for (int k = 1; k <= p.BCSurfaceCount; ++k) {
            ExpectSameRange(p.BCSurfaces[k], q.BCSurfaces[k], "surface");
            EXPECT_EQ(p.BCSurfaces[k].BCType, q.BCSurfaces[k].BCType);
        }
        ASSERT_EQ(p.SetCount, q.SetCount);
        for (int k = 1; k <= p.SetCount; ++k) {
            // Each set read back holds exactly one surface.
            EXPECT_EQ(p.Sets[k].SurfaceCount, 1);
            EXPECT_EQ(p.Sets[k].Surfaces[1], q.Sets[k].Surfaces[1]);
        }
        // The read-back state is expected to hold no resistance planes.
        EXPECT_EQ(p.ResistancePlaneCount, 0);
    }
}

TEST(InputDataWriter, WritesTheSampleRoomByteForByte) {
    Exported exported(DrawSampleRoom);
    std::string golden;
    // The stored text lives under FENTO_TEST_DATA_DIR; carriage returns are removed so that line
    // endings in the file don't affect the comparison.
    ASSERT_TRUE(platform::ReadFileBytes(std::filesystem::path(FENTO_TEST_DATA_DIR) / "preproc" / "SampleRoom.dat", golden));
    std::erase(golden, '\r');
    EXPECT_EQ(exported.text, golden);
    // The writer's own items: names, shape flags, colours and the boundary conditions.
    const ProblemTables& p = exported.state.Problem;
    EXPECT_EQ(p.Boxes[2].MaterialName, "Insulation *CYLZ");
    EXPECT_EQ(p.Boxes[2].CylZ, 1);
    EXPECT_EQ(p.Boxes[2].CylX, 0);
    EXPECT_EQ(p.Boxes[1].Color, 0x0000FF);
    // The sample room uses BC types 2 and 3, and three types are expected in the problem.
    EXPECT_EQ(p.BCTypeCount, 3);
    EXPECT_EQ(p.BCTypes[2].Kind, BCKindTemperature);
}

TEST(InputDataWriter, TransferRefusesWhatTheReaderWouldRefuse) {
    struct Case { const char* what; std::function<void(ExportTables&, State&)> spoil; };
    // Each case spoils one item of a valid export, or empties the BC type definitions in the
    // state.
    const Case cases[] = {
        {"undefined type", [](ExportTables& t, State&) { t.BCSurfaces[0].BCType = 4; }},
        {"no plane", [](ExportTables& t, State&) { t.BCSurfaces[0].I2 = t.BCSurfaces[0].I1; }},
        {"too many cells", [](ExportTables& t, State&) { t.Axes[0].Cells[0] = MaxCells; }},
        {"material outside the list", [](ExportTables& t, State&) { t.Boxes[0].MaterialIndex = 9999; }},
        {"box beyond the mesh", [](ExportTables& t, State&) { t.Boxes[0].I2 = 9; }},
        {"expansion", [](ExportTables& t, State&) { t.Axes[1].Expansion[0] = 3; }},
        {"no boundary condition", [](ExportTables&, State& s) { s.Problem.BCTypeDefCount = 0; }},
    };
    // Every case starts from a fresh export already read into the state, so the state holds a
    // valid problem before the spoiled transfer.
    for (const Case& c : cases) {
        Exported exported(Drawings()[1].draw);
        State& state = exported.state;
        ASSERT_TRUE(Read(state, WriteInputText(state, exported.tables, exported.model.Materials())));
        const ProblemTables before = state.Problem;
        const InputMesh mesh = state.Mesh;
        ExportTables spoiled = exported.tables;
        c.spoil(spoiled, state);
        std::string error;
        // A refused transfer must give an error text and leave the box count, the first BC surface
        // and the first x segment as they were.
        EXPECT_FALSE(TransferPreprocessorModel(state, spoiled, exported.model.Materials(), error)) << c.what;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(state.Problem.BoxCount, before.BoxCount) << c.what;
        EXPECT_EQ(state.Problem.BCSurfaces[1], before.BCSurfaces[1]) << c.what;
        EXPECT_EQ(state.Mesh.SegmentCellsX[1], mesh.SegmentCellsX[1]) << c.what;
    }
}

TEST(InputDataWriter, ValuesKeepTheDigitsTheReaderNeeds) {
    // WriterValue gives "0" for zero, exponent form for very small values, and enough digits that
    // 0.0015 is not rounded.
    struct Case { double x; const char* text; };
    // 0.0015: a 1.5 mm layer, which the seven-character field would write as 0.002.
    const Case cases[] = {{0, "0"}, {1e-7, "1e-07"}, {-2.5e-8, "-2.5e-08"}, {0.015, "0.015"},
                          {20, "20"}, {0.0015, "0.0015"}};
    for (const Case& c : cases) EXPECT_EQ(WriterValue(c.x), c.text) << c.x;
}
