/*
 * Tests ValidateInput against the fixture's problem text and small line edits of it, run through
 * ReaderRun, which pairs a State, the fake editor and recording diagnostics. Each test sets editor
 * and state flags, validates, then compares the status text, marker, caret and the tables the
 * reader filled with expected values. The cases cover a full read, the exact message and line of
 * the first error, and caret moves on repeated passes. They also cover one-line and unended texts,
 * colour and name parsing, partial updates of failing texts, an empty box list and the shipped
 * template.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "FakeInputEditor.h"
#include "ProblemTextFixture.h"
#include "core/State.h"
#include "platform/FileIO.h"
#include "shell/inputdata/InputDataReader.h"

using namespace fento;

namespace {

// Concatenates count copies, and gives an empty string for count <= 0; Repeat("1 ", 3) is "1 1 1 "
// with a trailing blank.
std::string Repeat(const std::string& item, int count) {
    std::string text;
    for (int n = 0; n < count; ++n) text += item;
    return text;
}

// Builds an expected box: lambda goes to Conductivity, colorIndex to ColorIndex, and color to the
// resolved Color value.
TBoxRecord Box(int i1, int j1, int k1, int i2, int j2, int k2, float lambda, float capacity,
               float startTemp, int colorIndex, int color, const char* name) {
    TBoxRecord box;
    box.I1 = i1, box.J1 = j1, box.K1 = k1, box.I2 = i2, box.J2 = j2, box.K2 = k2;
    box.Conductivity = lambda, box.Capacity = capacity, box.StartTemp = startTemp;
    box.ColorIndex = colorIndex, box.Color = color, box.MaterialName = name;
    return box;
}

// Works for any record with the six fields I1..K2, such as surfaces, resistance planes, heat
// sources and empty boxes.
template <class T>
void SetRange(T& item, int i1, int j1, int k1, int i2, int j2, int k2) {
    item.I1 = i1, item.J1 = j1, item.K1 = k1, item.I2 = i2, item.J2 = j2, item.K2 = k2;
}

// Each case builds its own ReaderRun, so no case sees tables, caret or marker left by another.
struct ReaderRun {
    State state;
    FakeInputEditor editor;
    platform::RecordingDiagnostics diagnostics;

    // Replaces the whole text, then runs one pass; caret, marker and flags keep whatever earlier
    // passes or the test left.
    bool Validate(const std::vector<std::string>& lines) {
        editor.Lines = lines;
        return ValidateInput(state, editor, diagnostics);
    }
};

}  // namespace

TEST(ValidateInput, FillsEveryTableFromATextWithAllSections) {
    ReaderRun run;
    // Standard colour c is 100 + c, so the expected Color is 100 + ColorIndex: index 1 gives 101,
    // and index 3 gives 103.
    for (int c = 0; c <= 15; ++c) run.state.Display.StandardColors[c] = 100 + c;
    // The test expects RefPointX to equal CellDX[0] (0.5, not CellXC[0]'s 0.25) and ModelLengthX
    // to equal UsedLengthX (0.35).
    run.state.Grid.CellDX[0] = 0.5f, run.state.Grid.CellXC[0] = 0.25f;
    run.state.Grid.UsedLengthX = 0.35f;
    // Editing makes the reader take names and colours from the text; a later test shows both are
    // kept while not editing.
    run.editor.Editing = true;

    ASSERT_TRUE(run.Validate(ProblemTextLines())) << run.editor.StatusText;
    EXPECT_EQ(run.editor.StatusText, " Validation OK");
    EXPECT_EQ(run.editor.Marker1, 0);
    // The caption names heat sources because this text defines one; with none it reads "View
    // sets".
    EXPECT_EQ(run.editor.ViewSetsCaption, "View sets && heat sources");
    EXPECT_FALSE(run.editor.PostProcessorsClosed);

    State expected;
    InputMesh& mesh = expected.Mesh;
    mesh.SegmentCountX = 3, mesh.SegmentCountY = 5, mesh.SegmentCountZ = 5;
    // Per-segment x values of the fixture; each Interval array must equal its Segment array.
    const int cellsX[] = {10, 20, 5};
    const float expansionX[] = {1, 1.2f, 0.8f}, lengthX[] = {0.1f, 0.2f, 0.05f};
    for (int s = 1; s <= 3; ++s) {
        mesh.SegmentCellsX[s] = mesh.IntervalCellsX[s] = cellsX[s - 1];
        mesh.SegmentExpansionX[s] = expansionX[s - 1];
        mesh.SegmentLengthX[s] = mesh.IntervalLengthX[s] = lengthX[s - 1];
    }
    for (int s = 1; s <= 5; ++s) {
        mesh.SegmentCellsY[s] = mesh.IntervalCellsY[s] = 2;
        mesh.SegmentCellsZ[s] = mesh.IntervalCellsZ[s] = 1;
        mesh.SegmentExpansionY[s] = mesh.SegmentExpansionZ[s] = 1;
        mesh.SegmentLengthY[s] = mesh.IntervalLengthY[s] = 0.1f;
        mesh.SegmentLengthZ[s] = mesh.IntervalLengthZ[s] = 0.05f;
    }
    ProblemTables& p = expected.Problem;
    // The whole array is cleared, not only the three boxes, because the comparison below covers
    // every slot up to MaxBoxes.
    for (TBoxRecord& box : p.Boxes) box.MaterialName.clear();  // emptied while the user edits
    p.BoxCount = 3;
    p.Boxes[1] = Box(0, 0, 0, 2, 3, 1, 1.5f, 2e6f, 20.0f, 1, 101, "Brick wall");
    p.Boxes[2] = Box(1, 1, 0, 3, 2, 1, 200, 2.4e6f, 1e-7f, 1, 101, "None");
    p.Boxes[3] = Box(1, 2, 1, 3, 5, 5, 0.04f, 1e5f, -5.5f, 3, 103, "*CYLZ Insulation");
    p.EmptyBoxCount = 1;
    SetRange(p.EmptyBoxes[1], 0, 4, 0, 1, 5, 1);
    p.BCTypeCount = 3;
    // Kind 0 stores a flow in Value, and kind 1 a temperature in Value plus a surface resistance.
    // Kind 3 stores only a surface resistance, with FunctionFlag 1.
    p.BCTypes[1].Kind = 0, p.BCTypes[1].Value = 12.5f;
    p.BCTypes[2].Kind = 1, p.BCTypes[2].Value = 20, p.BCTypes[2].SurfaceResistance = 0.13f;
    p.BCTypes[3].Kind = 3, p.BCTypes[3].SurfaceResistance = 0.04f, p.BCTypes[3].FunctionFlag = 1;
    p.BCSurfaceCount = 3;
    // Each surface has one equal pair: i1=i2=0, i1=i2=3 and k1=k2=5.
    SetRange(p.BCSurfaces[1], 0, 0, 0, 0, 5, 5), p.BCSurfaces[1].BCType = 1;
    SetRange(p.BCSurfaces[2], 3, 0, 0, 3, 5, 5), p.BCSurfaces[2].BCType = 2;
    SetRange(p.BCSurfaces[3], 0, 0, 5, 3, 5, 5), p.BCSurfaces[3].BCType = 3;
    p.ResistancePlaneCount = 1;
    SetRange(p.ResistancePlanes[1], 2, 0, 0, 2, 5, 5), p.ResistancePlanes[1].Resistance = 0.5f;
    p.SetCount = 2;
    p.Sets[1].SurfaceCount = 1, p.Sets[1].Surfaces[1] = 1;
    p.Sets[2].SurfaceCount = 2, p.Sets[2].Surfaces[1] = 2, p.Sets[2].Surfaces[2] = 3;
    p.HeatSourceCount = 1;
    SetRange(p.HeatSources[1], 0, 0, 0, 1, 1, 1), p.HeatSources[1].Power = 10;

    const InputMesh& m = run.state.Mesh;
    EXPECT_EQ(std::tie(m.SegmentCountX, m.SegmentCountY, m.SegmentCountZ),
              std::tie(mesh.SegmentCountX, mesh.SegmentCountY, mesh.SegmentCountZ));
    EXPECT_TRUE(m.SegmentCellsX == mesh.SegmentCellsX && m.SegmentCellsY == mesh.SegmentCellsY &&
                m.SegmentCellsZ == mesh.SegmentCellsZ);
    EXPECT_TRUE(m.SegmentExpansionX == mesh.SegmentExpansionX && m.SegmentExpansionY == mesh.SegmentExpansionY &&
                m.SegmentExpansionZ == mesh.SegmentExpansionZ);
    EXPECT_TRUE(m.SegmentLengthX == mesh.SegmentLengthX && m.SegmentLengthY == mesh.SegmentLengthY &&
                m.SegmentLengthZ == mesh.SegmentLengthZ);
    EXPECT_TRUE(m.IntervalCellsX == mesh.IntervalCellsX && m.IntervalCellsY == mesh.IntervalCellsY &&
                m.IntervalCellsZ == mesh.IntervalCellsZ);
    EXPECT_TRUE(m.IntervalLengthX == mesh.IntervalLengthX && m.IntervalLengthY == mesh.IntervalLengthY &&
                m.IntervalLengthZ == mesh.IntervalLengthZ);
    const ProblemTables& a = run.state.Problem;
    // Every slot is compared, so a write into unused boxes past BoxCount would fail as well.
    for (int b = 1; b <= MaxBoxes; ++b) EXPECT_TRUE(a.Boxes[b] == p.Boxes[b]) << "box " << b;
    EXPECT_TRUE(a.EmptyBoxes == p.EmptyBoxes);
    EXPECT_TRUE(a.BCTypes == p.BCTypes);
    EXPECT_TRUE(a.BCSurfaces == p.BCSurfaces);
    EXPECT_TRUE(a.ResistancePlanes == p.ResistancePlanes);
    EXPECT_TRUE(a.Sets == p.Sets);
    EXPECT_TRUE(a.HeatSources == p.HeatSources);
    EXPECT_EQ(std::tie(a.BoxCount, a.EmptyBoxCount, a.BCTypeCount, a.BCSurfaceCount, a.ResistancePlaneCount,
                       a.SetCount, a.HeatSourceCount),
              std::tie(p.BoxCount, p.EmptyBoxCount, p.BCTypeCount, p.BCSurfaceCount, p.ResistancePlaneCount,
                       p.SetCount, p.HeatSourceCount));

    // While the user edits: the used range of the boxes and the reference point.
    const NumericalGrid& g = run.state.Grid;
    EXPECT_EQ(std::tie(g.MinUsedI, g.MinUsedJ, g.MinUsedK, g.MaxUsedI, g.MaxUsedJ, g.MaxUsedK),
              std::make_tuple(0, 0, 0, 3, 5, 5));
    EXPECT_EQ(g.RefPointX, 0.5f);
    EXPECT_EQ(g.ModelLengthX, 0.35f);
}

TEST(ValidateInput, MarksTheFirstErrorLineWithItsExactMessage) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> edits;
        int markedLine;  // 0: the text validates
        std::string status;
    };
    // Two x segments of MaxCells - 30 and 40 cells sum to MaxCells + 10, the count the message
    // must report.
    const std::string tooMany = std::to_string(MaxCells - 30) + " 40";
    const Case cases[] = {
        {"130 x segments", {{3, "130"}, {4, Repeat("1 ", 130)}, {5, Repeat("1 ", 130)}, {6, Repeat("0.01 ", 130)}},
         0, " Validation OK"},
        {"131 x segments", {{3, "131"}}, 3, " Error:  Allowed range is 1 - 130"},
        {"x count not a number", {{3, "three"}}, 3, " Error: Number of segments in x-dir expected"},
        {"cells over the limit", {{3, "2"}, {4, tooMany}, {5, "1 1"}, {6, "0.1 0.1"}}, 4,
         " Error: Too many cells (" + std::to_string(MaxCells + 10) + ") defined. Maximum is " +
             std::to_string(MaxCells) + " in this version."},
        {"cells line short", {{9, "2 2 2 2"}}, 9, " Error: Number of cells in y-dir expected (need 5 integers)"},
        {"expansion 3", {{5, "3 1.2 0.8"}}, 5, " Error:  Allowed range is 0.5 - 2 for expansion factor with index 1"},
        {"z expansion short", {{15, "1 1"}}, 15, " Error: Expansion coefficient in z-dir expected  (need 5 value(s))"},
        {"length 0", {{6, "0 0.2 0.05"}}, 6, " Error: Value should be positive for length with index 1"},
        {"length 2e15", {{6, "2e15 0.2 0.05"}}, 6, " Error:  Value should be positive or negative"},
        {"y length short", {{11, "0.1"}}, 11, " Error: Length in y-dir expected  (need 5 value(s))"},
        {"box i1 not below i2", {{18, "2 0 0   2 3 1   1.5 2e6 20"}}, 18,
         " Error: i2 should be larger than i1  [ <i1> j1 k1   <i2> j2 k2  ...  ]"},
        {"box k2 out of range", {{18, "0 0 0   2 3 6   1.5 2e6 20"}}, 18,
         " Error:  Allowed range is 1 - 5 for k2 (sixth coordinate)"},
        {"box conductivity 0", {{18, "0 0 0   2 3 1   0 2e6 20"}}, 18,
         " Error: Value should be positive for thermal conductivity"},
        {"box line ends after conductivity", {{18, "0 0 0   2 3 1   1.5"}}, 18,
         " Error: Box defined by 6 coordinates, conductivity, capacity, init. temp., optional color (Q7VIEW)"},
        {"TAB inside a line", {{18, "0 0 0   2 3 1   1.5\t2e6 20  1 Brick wall"}}, 18,
         " Error: Box defined by 6 coordinates, conductivity, capacity, init. temp., optional color (Q7VIEW)"},
        {"box count 501", {{17, "501"}}, 17, " Error:  Allowed range is 0 - 500"},
        {"empty box short", {{22, "0 4 0   1 5"}}, 22,
         " Error: Empty box defined by 6 coordinates, conductivity, capacity, init. temp."},
        {"no boundary condition", {{23, "0"}}, 23, " Error:  Allowed range is 1 - 10"},
        {"kind 2", {{24, "2  12.5"}}, 24,
         " Error: Type defined by '0' for heat flow, or '1' for temperature, or '3' for function"},
        {"kind 0 without flow", {{24, "0"}}, 24, " Error: Flow expected after '0'"},
        {"kind 1 without resistance", {{25, "1  20"}}, 25,
         " Error: Temperature and surface resistance expected after '1'"},
        {"kind 3 without resistance", {{26, "3"}}, 26, " Error: Surface resistance expected after '3' (T(t)=function)"},
        {"negative surface resistance", {{26, "3 -1"}}, 26, " Error: Value should be positive for thermal resistance"},
        {"plane normal to x", {{28, "0 0 0 0 5 5 1"}}, 0, " Validation OK"},
        {"no equal pair", {{28, "0 0 0 3 5 5 1"}}, 28, " Error: One pair must be equal, [ i1=i2, or j1=j2, or k1=k2 ]"},
        {"plane of zero area", {{28, "0 2 0 0 2 5 1"}}, 28, " Error: Area is zero for plane"},
        {"surface type 4", {{28, "0 0 0 0 5 5 4"}}, 28, " Error:  Allowed range is 1 - 3 (list number of defined type)"},
        {"surface without type", {{29, "3 0 0 3 5 5"}}, 29, " Error: Surface defined by 6 coordinates, and type (1..3)"},
        {"resistance plane short", {{32, "2 0 0 2 5 5"}}, 32,
         " Error: Resistance plane defined by 6 coordinates, and resistance"},
        {"set announces three, lists two", {{35, " 3 2 3"}}, 35,
         " Error: Number of surfaces and their number (1..3) expected"},
        {"set announces 50 surfaces", {{35, " 50 1 2 3"}}, 35, " Error:  Allowed range is 1 - 20"},
        {"set names surface 4", {{35, " 2 2 4"}}, 35, " Error:  Allowed range is 1 - 3"},
        {"heat source without power", {{37, "0 0 0 1 1 1"}}, 37,
         " Error: Heat source defined by 6 coordinates and value (W)"},
        {"lines after the heat sources are not read", {{38, "garbage"}, {39, ""}}, 0, " Validation OK"},
        {"heat-source section missing", {{36, "% end"}, {37, ""}}, 38, " Error: Number of heat sources expected"},
        {"two errors", {{5, "3 1.2 0.8"}, {32, "x"}}, 5,
         " Error:  Allowed range is 0.5 - 2 for expansion factor with index 1"},
    };
    for (const Case& c : cases) {
        ReaderRun run;
        // Validate must return true exactly when the case expects no marked line.
        EXPECT_EQ(run.Validate(EditedProblemText(c.edits)), c.markedLine == 0) << c.name;
        EXPECT_EQ(run.editor.StatusText, c.status) << c.name;
        EXPECT_EQ(run.editor.Marker1, c.markedLine) << c.name;
        // Valid texts carry no caret, colour or post-processor expectations.
        if (c.markedLine == 0) continue;
        // An error puts both marker and caret on the failing line, turns the status red and closes
        // the post-processors.
        EXPECT_EQ(run.editor.Caret, c.markedLine) << c.name;
        EXPECT_EQ(run.editor.StatusColor, StatusBarColor::Red) << c.name;
        EXPECT_TRUE(run.editor.PostProcessorsClosed) << c.name;
    }
}

TEST(ValidateInput, MovesTheCaretToAnErrorOnlyOnceWhileValidatingOnChange) {
    struct Case {
        bool validateOnChange, updateGraphicsOnChange;
        int caretAfterSecondPass;
    };
    const Case cases[] = {{true, false, 1}, {false, true, 1}, {false, false, 24}};
    for (const Case& c : cases) {
        ReaderRun run;
        run.state.Input.ValidateOnChange = c.validateOnChange;
        run.state.Input.ValidateAndUpdateGraphicsOnChange = c.updateGraphicsOnChange;
        const auto text = EditedProblemText({{24, "2 1"}});
        EXPECT_FALSE(run.Validate(text));
        EXPECT_EQ(run.editor.Caret, 24);
        run.editor.Caret = 1;
        EXPECT_FALSE(run.Validate(text));
        EXPECT_EQ(run.editor.Marker1, 24);
        EXPECT_EQ(run.editor.Caret, c.caretAfterSecondPass);
    }
}

// A one-line text runs no pass: the reader shows one information box and leaves the mesh as it
// was, so the preset 7 survives. The box text depends on DrawingEmpty.
TEST(ValidateInput, GivesAnInformationBoxForATextOfOneLine) {
    for (const bool drawingEmpty : {true, false}) {
        ReaderRun run;
        run.editor.DrawingEmpty = drawingEmpty;
        run.state.Mesh.SegmentCountX = 7;
        EXPECT_FALSE(run.Validate({"3"}));
        ASSERT_EQ(run.diagnostics.Boxes.size(), 1u);
        EXPECT_EQ(run.diagnostics.Boxes[0].Kind, platform::MessageKind::Information);
        EXPECT_EQ(run.diagnostics.Boxes[0].Text,
                  drawingEmpty ? "Nothing to show." : "Nothing to show. Press <update> in the pre-processor.");
        EXPECT_EQ(run.state.Mesh.SegmentCountX, 7);
    }
}

// A text whose last line holds data is ended first: the call appends one empty line, returns false
// and reads nothing, so the preset 7 survives. The next call reads the ended text.
TEST(ValidateInput, EndsATextWhoseLastLineHoldsDataWithAnEmptyLineBeforeReading) {
    ReaderRun run;
    auto lines = ProblemTextLines();
    lines.pop_back();  // the text now ends with the heat-source line
    run.state.Mesh.SegmentCountX = 7;
    EXPECT_FALSE(run.Validate(lines));
    EXPECT_EQ(run.editor.Lines.back(), "");
    EXPECT_EQ(run.editor.LineCount(), static_cast<int>(lines.size()) + 1);
    EXPECT_EQ(run.state.Mesh.SegmentCountX, 7);
    EXPECT_TRUE(ValidateInput(run.state, run.editor, run.diagnostics));

    // While the writer fills the editor nothing is read.
    run.state.Input.WritingInputText = 1;
    run.state.Mesh.SegmentCountX = 7;
    EXPECT_FALSE(ValidateInput(run.state, run.editor, run.diagnostics));
    EXPECT_EQ(run.state.Mesh.SegmentCountX, 7);
}

TEST(ValidateInput, ReadsColourAndNameFromTheRestOfABoxLine) {
    struct Case {
        const char* tail;  // after "... 200 2.4e6 0"
        int colorIndex;
        std::string name;
    };
    // The tail after a box's values is an optional colour index and a name. No tail keeps index 1
    // and the name "None", and out-of-range indices such as 17 or -1 give index 1 while the name
    // is still read. A leading non-number, as in " red brick", gives index 1 and drops that word.
    // One blank separates index and name, so "  4   two  blanks" keeps two leading blanks, and
    // names are cut to 50 characters.
    const Case cases[] = {
        {"", 1, "None"},
        {" 3 My wall", 3, "My wall"},
        {" 17 My wall", 1, "My wall"},
        {" 0", 0, "None"},
        {" -1 x", 1, "x"},
        {" red brick", 1, "brick"},
        {"  4   two  blanks", 4, "  two  blanks"},
        {" 2 Wand \xE2\x98\x83", 2, "Wand ?"},  // a character the code page lacks
        {" 5 123456789012345678901234567890123456789012345678901234567890", 5,
         "12345678901234567890123456789012345678901234567890"},
    };
    for (const Case& c : cases) {
        ReaderRun run;
        // Colour n is 1000 + n, so Color must be 1000 + ColorIndex.
        for (int n = 0; n <= 15; ++n) run.state.Display.StandardColors[n] = 1000 + n;
        run.editor.Editing = true;
        EXPECT_TRUE(run.Validate(EditedProblemText({{19, std::string("1 1 0   3 2 1   200 2.4e6 0") + c.tail}})))
            << c.tail;
        const TBoxRecord& box = run.state.Problem.Boxes[2];
        EXPECT_EQ(box.ColorIndex, c.colorIndex) << c.tail;
        EXPECT_EQ(box.Color, 1000 + c.colorIndex) << c.tail;
        EXPECT_EQ(box.MaterialName, c.name) << c.tail;
    }
}

// Without editing, a box's stored name and colour survive the pass. A box whose name is empty
// still takes the text's name, and ColorIndex is read either way.
TEST(ValidateInput, KeepsNamesAndColoursWhileTheUserIsNotEditing) {
    ReaderRun run;
    run.state.Problem.Boxes[1].MaterialName = "Export name";
    run.state.Problem.Boxes[1].Color = 0x123456;
    run.state.Problem.Boxes[3].MaterialName.clear();
    ASSERT_TRUE(run.Validate(ProblemTextLines()));
    EXPECT_EQ(run.state.Problem.Boxes[1].MaterialName, "Export name");
    EXPECT_EQ(run.state.Problem.Boxes[1].Color, 0x123456);
    EXPECT_EQ(run.state.Problem.Boxes[3].MaterialName, "*CYLZ Insulation");  // its name was empty
    EXPECT_EQ(run.state.Problem.Boxes[3].ColorIndex, 3);
}

// A default State takes the names from the text even without Editing set.
TEST(ValidateInput, AFreshProgramTakesTheNamesOfTheFirstText) {
    ReaderRun run;
    ASSERT_TRUE(run.Validate(ProblemTextLines()));
    EXPECT_EQ(run.state.Problem.Boxes[3].MaterialName, "*CYLZ Insulation");
}

TEST(ValidateInput, RangeFailuresStoreOneConversionFailuresKeepTheOldValue) {
    // The first pass fills the tables with the fixture's values, so "keeps" below means those
    // values. The second pass fails, yet it still stores values from lines after its first error,
    // down to the heat source.
    ReaderRun run;
    ASSERT_TRUE(run.Validate(ProblemTextLines()));
    EXPECT_FALSE(run.Validate(EditedProblemText({
        {5, "3 1.2 zero"},                        // expansion 3 → 1.0; the third keeps 0.8
        {18, "0 0 0   2 3 1   2e16 abc 20"},      // conductivity → 1.0; capacity keeps 2e6
        {33, "1 Sets"}, {35, "; gone"},           // set 2 lies beyond the new count
        {37, "0 0 0 1 1 1     x W"},              // the power keeps 10
    })));
    const State& s = run.state;
    EXPECT_EQ(s.Mesh.SegmentExpansionX[1], 1.0f);
    EXPECT_EQ(s.Mesh.SegmentExpansionX[3], 0.8f);
    EXPECT_EQ(s.Problem.Boxes[1].Conductivity, 1.0f);
    EXPECT_EQ(s.Problem.Boxes[1].Capacity, 2e6f);
    EXPECT_EQ(s.Problem.SetCount, 1);
    EXPECT_EQ(s.Problem.Sets[2].SurfaceCount, 2);
    EXPECT_EQ(s.Problem.Sets[2].Surfaces[2], 3);
    EXPECT_EQ(s.Problem.HeatSources[1].Power, 10.0f);
}

TEST(ValidateInput, WithoutBoxesTheReferencePointIsZero) {
    ReaderRun run;
    // Every cell width and centre up to MaxCells + 1 is 1, so a zero reference point cannot come
    // from these arrays.
    for (int n = 0; n <= MaxCells + 1; ++n) run.state.Grid.CellDX[n] = run.state.Grid.CellXC[n] = 1;
    run.editor.Editing = true;
    // Sets zero boxes and zero heat sources; the three box lines become ";" lines, and the
    // heat-source line is blanked.
    ASSERT_TRUE(run.Validate(EditedProblemText({{17, "0 boxes"}, {18, ";"}, {19, ";"}, {20, ";"}, {36, "0 Heat sources"}, {37, ""}})));
    // MinUsedI stays at 10000 when no box narrows the used range.
    EXPECT_EQ(run.state.Grid.MinUsedI, 10000);
    EXPECT_EQ(run.state.Grid.RefPointX, 0.0f);
    EXPECT_EQ(run.editor.ViewSetsCaption, "View sets");
}

// The template shipped beside the program is read as its comments explain it: every section
// with its items, the words after the numbers not read, a function boundary of one value.
TEST(ValidateInput, ShippedTemplateIsReadAsItsCommentsSay) {
    std::string bytes;
    ASSERT_TRUE(platform::ReadFileBytes(std::string(FENTO_RESOURCES_DIR) + "/TEMPLATE.DAT", bytes).Ok);
    std::string text;
    // The file may use CRLF endings; dropping every '\r' leaves lines that SetText splits at '\n'
    // only.
    for (char c : bytes)
        if (c != '\r') text += c;
    ReaderRun run;
    run.editor.SetText(text);
    ASSERT_TRUE(ValidateInput(run.state, run.editor, run.diagnostics)) << run.editor.StatusText;
    const InputMesh& m = run.state.Mesh;
    EXPECT_EQ(std::tie(m.SegmentCountX, m.SegmentCountY, m.SegmentCountZ), std::make_tuple(3, 2, 1));
    const ProblemTables& p = run.state.Problem;
    ASSERT_EQ(p.BoxCount, 3);
    EXPECT_EQ(p.Boxes[3].MaterialName, "Insulation");
    EXPECT_EQ(p.Boxes[3].ColorIndex, 4);
    EXPECT_FLOAT_EQ(p.Boxes[3].Capacity, 5e4f);
    EXPECT_EQ(p.EmptyBoxCount, 1);
    ASSERT_EQ(p.BCTypeCount, 4);
    EXPECT_EQ(std::make_tuple(p.BCTypes[1].Kind, p.BCTypes[1].Value), std::make_tuple(0, 0.0f));
    EXPECT_EQ(std::make_tuple(p.BCTypes[3].Kind, p.BCTypes[3].Value, p.BCTypes[3].SurfaceResistance),
              std::make_tuple(1, -5.0f, 0.04f));
    EXPECT_EQ(std::make_tuple(p.BCTypes[4].Kind, p.BCTypes[4].FunctionFlag, p.BCTypes[4].SurfaceResistance),
              std::make_tuple(3, 1, 0.04f));
    EXPECT_EQ(p.BCSurfaceCount, 4);
    ASSERT_EQ(p.ResistancePlaneCount, 1);
    EXPECT_FLOAT_EQ(p.ResistancePlanes[1].Resistance, 0.15f);
    ASSERT_EQ(p.SetCount, 2);
    // Set 2 lists three surfaces, with surface 2 first and surface 4 third.
    EXPECT_EQ(std::make_tuple(p.Sets[2].SurfaceCount, p.Sets[2].Surfaces[1], p.Sets[2].Surfaces[3]),
              std::make_tuple(3, 2, 4));
    EXPECT_EQ(p.HeatSourceCount, 0);
}
