/*
 * Checks the model's input text and fills the mesh and problem tables from it. ValidateInput first
 * makes sure there is text ending in a non-data line and resets the error state, then runs one
 * ReaderPass. The pass reads the sections in a fixed order, each opened by a count line: three
 * axes, boxes, empty boxes, boundary-condition types, surfaces, resistance planes, sets and heat
 * sources. Every bad or out-of-range value goes through mess, which counts it but only marks the
 * first. An out-of-range value is stored as 1, so the tables stay usable. After the pass, the used
 * range and the pre-processor's mesh copy are brought up to date.
 */
#include "shell/inputdata/InputDataReader.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/Helpers.h"
#include "core/NumberText.h"
#include "platform/TextCodec.h"
#include "shell/inputdata/InputTextGrammar.h"

namespace fento {

namespace {

// Each type record is given this kind before its line is read, so a line whose kind does not
// convert or is not allowed ends in the switch's default message.
constexpr int BCKindInvalid = 99;  // a boundary-condition line whose kind is not 0, 1 or 3

std::string Decimal(std::int64_t value) { return std::to_string(value); }

// The texts that differ from axis to axis, blanks included.
struct AxisTexts {
    const char* CountMissing;
    const char* CellsMissing;
    const char* CellsEnd;
    const char* ExpansionMissing;
    const char* LengthMissing;
};

// The three sets do not follow one pattern (Y says "integers)" and some have a double blank), so
// building them from one template would change the messages.
constexpr AxisTexts TextsX{"Number of segments in x-dir expected",
                           "Number of cells in x-dir expected (need ", " integer(s))",
                           "Expansion coefficient in x-dir expected (need ",
                           "Length in x-dir expected (need "};
constexpr AxisTexts TextsY{"Number of segments in y-dir expected",
                           "Number of cells in y-dir expected (need ", " integers)",
                           "Expansion coefficient in y-dir expected (need ",
                           "Length in y-dir expected  (need "};
constexpr AxisTexts TextsZ{"Number of segments in z-dir expected",
                           "Number of cells in z-dir expected (need ", " integer(s))",
                           "Expansion coefficient in z-dir expected  (need ",
                           "Length in z-dir expected  (need "};

// References straight into InputMesh for one axis, so ReadAxis writes the mesh's own tables; the
// segment arrays are used from index 1.
struct AxisTables {
    int& SegmentCount;
    SegmentInts& Cells;
    SegmentFloats& Expansion;
    SegmentFloats& Length;
    const AxisTexts& Texts;
};

// A material name as the tables keep it: at most 50 characters of the single-byte code page.
std::string StoredMaterialName(std::string_view name) {
    // Converting to the single-byte code page before cutting makes the limit count characters, and
    // the cut can never split a multi-byte UTF-8 sequence.
    std::string bytes = platform::Utf8ToCp1252(name);
    if (bytes.size() > static_cast<std::size_t>(MaxMaterialNameLength))
        bytes.resize(MaxMaterialNameLength);
    return platform::Cp1252ToUtf8(bytes);
}

// One pass of the reader over the text, section by section.
class ReaderPass {
public:
    ReaderPass(State& state, InputEditor& editor) : state_(state), editor_(editor) {}

    // The order matters: box and plane indices are checked against the segment counts, surface
    // types against BCTypeCount and set members against BCSurfaceCount, each read in an earlier
    // section.
    void Run() {
        InputMesh& mesh = state_.Mesh;
        ReadAxis({mesh.SegmentCountX, mesh.SegmentCellsX, mesh.SegmentExpansionX,
                  mesh.SegmentLengthX, TextsX});
        ReadAxis({mesh.SegmentCountY, mesh.SegmentCellsY, mesh.SegmentExpansionY,
                  mesh.SegmentLengthY, TextsY});
        ReadAxis({mesh.SegmentCountZ, mesh.SegmentCellsZ, mesh.SegmentExpansionZ,
                  mesh.SegmentLengthZ, TextsZ});
        ReadBoxes();
        ReadEmptyBoxes();
        ReadBCTypes();
        ReadBCSurfaces();
        ReadResistancePlanes();
        ReadSets();
        ReadHeatSources();
    }

private:
    // line_ is replaced as a whole; the token readers take values from its front, so anything left
    // on the previous line is dropped.
    void NextLine() { line_ = NextDataLine(state_.Input, editor_); }
    void Report(const std::string& text) { mess(state_, editor_, text); }

    // Reads an integer token and checks its range; false when it did not convert.
    bool Int(int& dest, int lower, int upper, const std::string& suffix = {}) {
        // A value that converts but is out of range still returns true: CheckIntRange reports it
        // and stores 1, so only conversion failures reach the callers' "expected" messages.
        int value = 0;
        if (!ReadIntToken(value, line_)) return false;
        CheckIntRange(state_, editor_, dest, value, lower, upper, suffix);
        return true;
    }

    // Same rule as Int: out of range is reported and stored as 1.0, and only a failed conversion
    // returns false.
    bool Real(float& dest, float lower, float upper, const std::string& suffix = {}) {
        float value = 0;
        if (!ReadRealToken(value, line_)) return false;
        CheckRealRange(state_, editor_, dest, value, lower, upper, suffix);
        return true;
    }

    // A count line. The caller has set dest to 0, so a count that does not convert leaves 0.
    void Count(int& dest, int lower, int upper, const char* missing) {
        // A count above its upper limit is reported by CheckIntRange and becomes 1, so the section
        // then reads a single record.
        NextLine();
        if (!Int(dest, lower, upper)) Report(missing);
    }

    // Reads four lines: the segment count, one cell count per segment, one expansion factor per
    // segment and one length per segment. ValidateInput zeroes the counts first, so a count that
    // does not convert leaves 0 and the next three lines are used up with no values read.
    void ReadAxis(const AxisTables& axis) {
        Count(axis.SegmentCount, 1, MaxSegments, axis.Texts.CountMissing);
        const int segments = axis.SegmentCount;
        const std::string need = Decimal(segments);

        NextLine();
        bool converted = true;
        // After the first token that fails, later values are still range-checked but no longer
        // summed, so the total check covers only the leading values.
        std::int64_t cellSum = 0;  // wide: the raw values are summed before any range check
        for (int s = 1; s <= segments; ++s) {
            int cells = 0;
            if (!ReadIntToken(cells, line_)) {
                converted = false;
                continue;
            }
            if (converted) cellSum += cells;
            CheckIntRange(state_, editor_, axis.Cells[s], cells, 1, MaxCells, {});
        }
        if (!converted) Report(axis.Texts.CellsMissing + need + axis.Texts.CellsEnd);
        // The sum is of raw values, so a segment above MaxCells gets its own range message (and is
        // stored as 1) and also counts in full toward this total.
        if (cellSum > MaxCells)
            Report("Too many cells (" + Decimal(cellSum) + ") defined. Maximum is " +
                   Decimal(MaxCells) + " in this version.");

        NextLine();
        converted = true;
        // Every factor must lie in 0.5..2.0 and every length in 1e-20..1e15; one failing token
        // sets converted false, but the loop keeps reading the remaining segments.
        for (int s = 1; s <= segments; ++s)
            if (!Real(axis.Expansion[s], 0.5f, 2.0f, " for expansion factor with index " + Decimal(s)))
                converted = false;
        if (!converted) Report(axis.Texts.ExpansionMissing + need + " value(s))");

        NextLine();
        converted = true;
        for (int s = 1; s <= segments; ++s)
            if (!Real(axis.Length[s], 1e-20f, 1e15f, " for length with index " + Decimal(s)))
                converted = false;
        if (!converted) Report(axis.Texts.LengthMissing + need + " value(s))");
    }

    // The six indices of a box, an empty box or a heat source, with their order checks.
    bool ReadBoxIndices(TMeshRange& range) {
        // Lower indices lie in 0..n-1 and upper ones in 1..n, so a box covers at least one segment
        // along each axis. &= is used, not &&, so all six indices are read and checked even after
        // one fails. The order checks run only when all six converted; an out-of-range i1 stored
        // as 1 with i2 = 1 still reports "i2 should be larger".
        const InputMesh& mesh = state_.Mesh;
        const int nx = mesh.SegmentCountX, ny = mesh.SegmentCountY, nz = mesh.SegmentCountZ;
        bool converted = Int(range.I1, 0, nx - 1, " for i1 (first coordinate)");
        converted &= Int(range.J1, 0, ny - 1, " for j1 (second coordinate)");
        converted &= Int(range.K1, 0, nz - 1, " for k1 (third coordinate)");
        converted &= Int(range.I2, 1, nx, " for i2 (fourth coordinate)");
        converted &= Int(range.J2, 1, ny, " for j2 (fifth coordinate)");
        converted &= Int(range.K2, 1, nz, " for k2 (sixth coordinate)");
        if (converted) {
            if (range.I1 >= range.I2)
                Report("i2 should be larger than i1  [ <i1> j1 k1   <i2> j2 k2  ...  ]");
            if (range.J1 >= range.J2)
                Report("j2 should be larger than j1  [ i1 <j1> k1   i2 <j2> k2  ...  ]");
            if (range.K1 >= range.K2)
                Report("k2 should be larger than k1  [ i1 j1 <k1>   i2 j2 <k2>  ...  ]");
        }
        return converted;
    }

    // The six indices of a boundary-condition surface or a resistance plane.
    bool ReadPlaneIndices(TMeshRange& range) {
        // All six indices may run from 0 to the segment count, the far face included; the
        // orientation and area checks are left to CheckPlane.
        const InputMesh& mesh = state_.Mesh;
        const int nx = mesh.SegmentCountX, ny = mesh.SegmentCountY, nz = mesh.SegmentCountZ;
        bool converted = Int(range.I1, 0, nx, " for i1 (first coordinate)");
        converted &= Int(range.J1, 0, ny, " for j1 (second coordinate)");
        converted &= Int(range.K1, 0, nz, " for k1 (third coordinate)");
        converted &= Int(range.I2, 0, nx, " for i2 (fourth coordinate)");
        converted &= Int(range.J2, 0, ny, " for j2 (fifth coordinate)");
        converted &= Int(range.K2, 0, nz, " for k2 (sixth coordinate)");
        return converted;
    }

    // One index pair equal (tested i, then j, then k), and the two other pairs ascending.
    void CheckPlane(const TMeshRange& r) {
        // The first equal pair decides the orientation. With (2,0,0, 2,3,4) the i pair is equal
        // and j and k ascend, so the plane has area. With (2,1,0, 2,1,4) i is tested first, the j
        // pair is equal too and the result is "Area is zero". A plane with no equal pair gets only
        // the pair message.
        bool hasArea = true;
        if (r.I1 == r.I2) hasArea = r.J1 < r.J2 && r.K1 < r.K2;
        else if (r.J1 == r.J2) hasArea = r.I1 < r.I2 && r.K1 < r.K2;
        else if (r.K1 == r.K2) hasArea = r.I1 < r.I2 && r.J1 < r.J2;
        else return Report("One pair must be equal, [ i1=i2, or j1=j2, or k1=k2 ]");
        if (!hasArea) Report("Area is zero for plane");
    }

    // What follows the start temperature: an optional colour and an optional name.
    void ReadBoxTail(TBoxRecord& box) {
        // An empty rest is replaced by "x", which does not parse, so the box gets colour 1 and the
        // name "None". Leading blanks are stripped but at least one character is kept. The colour
        // is the text up to the first blank, and the name is everything after it, blanks included.
        // "  3 Brick wall" gives colour 3 and "Brick wall"; "Brick" alone gives colour 1 and
        // "None".
        std::string rest = line_.empty() ? std::string("x") : line_;
        std::size_t first = 0;
        while (rest.size() - first > 1 && rest[first] == ' ') ++first;
        rest.erase(0, first);
        std::string colorText = rest, name;
        if (const std::size_t blank = rest.find(' '); blank != std::string::npos) {
            colorText = rest.substr(0, blank + 1);
            name = rest.substr(blank + 1);
        }
        std::erase(colorText, ' ');
        int color = 1;
        if (!TryParseInt(colorText, color) || color < 0 || color > 15) color = 1;
        box.ColorIndex = color;
        // The name from the text is used only when the box has none; ValidateInput clears the
        // names beforehand while the user edits.
        if (box.MaterialName.empty()) box.MaterialName = name.empty() ? "None" : StoredMaterialName(name);
    }

    // While the user edits the text, a box takes the colour of its colour index. The 3-D view
    // keeps its material legend with its display data: a box whose colour changes makes them
    // out of date, so that the legend shows the colours the solid is drawn in.
    void TakeTextColour(TBoxRecord& box) {
        // ColorIndex is always 0..15 here, as ReadBoxTail forces it; clearing PostDataReady only
        // on a real change avoids rebuilding the view data on every validation.
        const int colour = state_.Display.StandardColors[box.ColorIndex];
        if (box.Color == colour) return;
        box.Color = colour;
        state_.Flags.PostDataReady = 0;
    }

    void ReadBoxes() {
        ProblemTables& problem = state_.Problem;
        problem.BoxCount = 0;
        Count(problem.BoxCount, 0, MaxBoxes, "Number of boxes expected");
        for (int b = 1; b <= problem.BoxCount; ++b) {
            NextLine();
            TBoxRecord& box = problem.Boxes[b];
            bool converted = ReadBoxIndices(box);
            converted &= Real(box.Conductivity, 1e-20f, 1e15f, " for thermal conductivity");
            converted &= Real(box.Capacity, 1e-20f, 1e15f, " for volumetric heat capacity");
            converted &= Real(box.StartTemp, -1e15f, 1e15f);
            // The offset is added in double and rounded back to float. A start temperature of 0
            // becomes 1e-7, while 20 stays 20 because the float spacing near 20 is about 1.9e-6.
            box.StartTemp = static_cast<float>(static_cast<double>(box.StartTemp) + 1e-7);
            ReadBoxTail(box);
            if (editor_.UserIsEditing()) TakeTextColour(box);
            // converted leaves out the colour and name, so a missing or bad tail is never
            // reported.
            if (!converted)
                Report("Box defined by 6 coordinates, conductivity, capacity, init. temp., optional color (Q7VIEW)");
        }
    }

    // Only the six indices are read; anything after them on the line is dropped when the next line
    // is fetched.
    void ReadEmptyBoxes() {
        ProblemTables& problem = state_.Problem;
        problem.EmptyBoxCount = 0;
        Count(problem.EmptyBoxCount, 0, MaxEmptyBoxes, "Number of empty boxes expected");
        for (int b = 1; b <= problem.EmptyBoxCount; ++b) {
            NextLine();
            if (!ReadBoxIndices(problem.EmptyBoxes[b]))
                Report("Empty box defined by 6 coordinates, conductivity, capacity, init. temp.");
        }
    }

    // At least one type is required. The record is reset before each line, so a failed line leaves
    // the invalid kind, zero resistance and flag 0. A heat-flow line reads its value with no range
    // check. A temperature line reads an unchecked value and a resistance in 0..1e15. A
    // time-function line reads only the resistance and sets FunctionFlag.
    void ReadBCTypes() {
        ProblemTables& problem = state_.Problem;
        problem.BCTypeCount = 0;
        Count(problem.BCTypeCount, 1, MaxBCTypes, "Number of boundary conditions expected");
        for (int t = 1; t <= problem.BCTypeCount; ++t) {
            NextLine();
            TBCTypeRecord& bc = problem.BCTypes[t];
            bc.Kind = BCKindInvalid;
            bc.SurfaceResistance = 0;
            bc.FunctionFlag = 0;
            int kind = BCKindInvalid;
            bool converted = ReadIntToken(kind, line_) &&
                             (kind == BCKindHeatFlow || kind == BCKindTemperature || kind == BCKindTimeFunction);
            if (converted) {
                bc.Kind = kind;
                if (kind == BCKindHeatFlow) {
                    converted = ReadRealToken(bc.Value, line_);
                } else if (kind == BCKindTemperature) {
                    converted = ReadRealToken(bc.Value, line_);
                    converted &= Real(bc.SurfaceResistance, 0, 1e15f, " for thermal resistance");
                } else {
                    bc.FunctionFlag = 1;
                    converted = Real(bc.SurfaceResistance, 0, 1e15f, " for thermal resistance");
                }
            }
            // When the kind converted but a later value did not, bc.Kind already holds that kind,
            // so the message names what was missing for it.
            if (converted) continue;
            switch (bc.Kind) {
                case BCKindHeatFlow: Report("Flow expected after '0'"); break;
                case BCKindTemperature: Report("Temperature and surface resistance expected after '1'"); break;
                case BCKindTimeFunction: Report("Surface resistance expected after '3' (T(t)=function)"); break;
                default:
                    Report("Type defined by '0' for heat flow, or '1' for temperature, or '3' for function");
            }
        }
    }

    // The type number is checked against the count read in ReadBCTypes, and the plane checks run
    // only when all seven values converted.
    void ReadBCSurfaces() {
        ProblemTables& problem = state_.Problem;
        problem.BCSurfaceCount = 0;
        Count(problem.BCSurfaceCount, 0, MaxBCSurfaces, "Number of BC surfaces expected");
        for (int s = 1; s <= problem.BCSurfaceCount; ++s) {
            NextLine();
            TBCSurfaceRecord& surface = problem.BCSurfaces[s];
            bool converted = ReadPlaneIndices(surface);
            converted &= Int(surface.BCType, 1, problem.BCTypeCount, " (list number of defined type)");
            if (converted) CheckPlane(surface);
            else Report("Surface defined by 6 coordinates, and type (1.." + Decimal(problem.BCTypeCount) + ")");
        }
    }

    // Same layout as a surface, with a resistance in 0..1e15 in place of the type number.
    void ReadResistancePlanes() {
        ProblemTables& problem = state_.Problem;
        problem.ResistancePlaneCount = 0;
        Count(problem.ResistancePlaneCount, 0, MaxResistancePlanes, "Number of resistance planes expected");
        for (int r = 1; r <= problem.ResistancePlaneCount; ++r) {
            NextLine();
            TResistancePlaneRecord& plane = problem.ResistancePlanes[r];
            bool converted = ReadPlaneIndices(plane);
            converted &= Real(plane.Resistance, 0, 1e15f, " for resistance");
            if (converted) CheckPlane(plane);
            else Report("Resistance plane defined by 6 coordinates, and resistance");
        }
    }

    // The surface count is zeroed first, so a count that does not convert reads no members;
    // members must be surface numbers 1..BCSurfaceCount.
    void ReadSets() {
        ProblemTables& problem = state_.Problem;
        problem.SetCount = 0;
        Count(problem.SetCount, 0, MaxSets, "Number of sets expected");
        for (int n = 1; n <= problem.SetCount; ++n) {
            NextLine();
            TSetRecord& set = problem.Sets[n];
            set.SurfaceCount = 0;
            bool converted = Int(set.SurfaceCount, 1, MaxSetSurfaces);
            for (int m = 1; m <= set.SurfaceCount; ++m)
                converted &= Int(set.Surfaces[m], 1, problem.BCSurfaceCount);
            if (!converted)
                Report("Number of surfaces and their number (1.." + Decimal(problem.BCSurfaceCount) + ") expected");
        }
    }

    // Heat sources use box indices, so the same order checks apply; the power may be negative.
    void ReadHeatSources() {
        ProblemTables& problem = state_.Problem;
        problem.HeatSourceCount = 0;
        Count(problem.HeatSourceCount, 0, MaxHeatSources, "Number of heat sources expected");
        for (int h = 1; h <= problem.HeatSourceCount; ++h) {
            NextLine();
            THeatSourceRecord& source = problem.HeatSources[h];
            bool converted = ReadBoxIndices(source);
            converted &= Real(source.Power, -1e15f, 1e15f, " for heat source (W)");
            if (!converted) Report("Heat source defined by 6 coordinates and value (W)");
        }
    }

    State& state_;
    InputEditor& editor_;
    std::string line_;  // what is left of the data line being read
};

// The centre of the first cell of the used model along one axis, or 0 when the index lies outside
// the cell line arrays (no boxes leave it at 10000).
float ReferenceCoordinate(const CellLineArray& widths, const CellLineArray& centres, int index) {
    if (!CellLineArray::InRange(index)) return 0;
    return widths[index] / 2 + centres[index];
}

// The extent of the boxes in mesh indices, and the reference point from the cell arrays.
void UpdateUsedRange(State& state) {
    // The used range is the smallest lower index and the largest upper index over all boxes. Boxes
    // spanning i 0..2 and 1..5 give MinUsedI 0 and MaxUsedI 5. With no boxes the minima stay 10000
    // and the maxima 0. The model lengths are copied from the UsedLength fields, which are not
    // computed here.
    NumericalGrid& grid = state.Grid;
    const ProblemTables& problem = state.Problem;
    grid.MinUsedI = grid.MinUsedJ = grid.MinUsedK = 10000;
    grid.MaxUsedI = grid.MaxUsedJ = grid.MaxUsedK = 0;
    for (int b = 1; b <= problem.BoxCount; ++b) {
        const TBoxRecord& box = problem.Boxes[b];
        grid.MinUsedI = std::min(grid.MinUsedI, box.I1);
        grid.MinUsedJ = std::min(grid.MinUsedJ, box.J1);
        grid.MinUsedK = std::min(grid.MinUsedK, box.K1);
        grid.MaxUsedI = std::max(grid.MaxUsedI, box.I2);
        grid.MaxUsedJ = std::max(grid.MaxUsedJ, box.J2);
        grid.MaxUsedK = std::max(grid.MaxUsedK, box.K2);
    }
    grid.RefPointX = ReferenceCoordinate(grid.CellDX, grid.CellXC, grid.MinUsedI);
    grid.RefPointY = ReferenceCoordinate(grid.CellDY, grid.CellYC, grid.MinUsedJ);
    grid.RefPointZ = ReferenceCoordinate(grid.CellDZ, grid.CellZC, grid.MinUsedK);
    grid.ModelLengthX = grid.UsedLengthX;
    grid.ModelLengthY = grid.UsedLengthY;
    grid.ModelLengthZ = grid.UsedLengthZ;
}

// The pre-processor keeps its own copy of the mesh.
void CopyMeshToPreprocessor(InputMesh& mesh) {
    // Only segments 1..count are copied per axis; entries past the count keep their earlier
    // values.
    for (int s = 1; s <= mesh.SegmentCountX; ++s) {
        mesh.IntervalCellsX[s] = mesh.SegmentCellsX[s];
        mesh.IntervalLengthX[s] = mesh.SegmentLengthX[s];
    }
    for (int s = 1; s <= mesh.SegmentCountY; ++s) {
        mesh.IntervalCellsY[s] = mesh.SegmentCellsY[s];
        mesh.IntervalLengthY[s] = mesh.SegmentLengthY[s];
    }
    for (int s = 1; s <= mesh.SegmentCountZ; ++s) {
        mesh.IntervalCellsZ[s] = mesh.SegmentCellsZ[s];
        mesh.IntervalLengthZ[s] = mesh.SegmentLengthZ[s];
    }
}

}  // namespace

void mess(State& state, InputEditor& editor, std::string_view text) {
    InputTextState& reader = state.Input;
    ++reader.InputErrorCount;
    if (reader.InputErrorCount != 1) return;
    if (!editor.EditorPanelVisible()) editor.ShowEditorPanel();
    ShowErrorInStatusBar(editor, text);
    const int line = std::clamp(reader.InputLineCursor - 1, 1, std::max(1, editor.LineCount()));
    editor.SetMarker1(line);
    // While the user types, the caret jumps to an error line only once until the problem is reset.
    if ((reader.ValidateOnChange || reader.ValidateAndUpdateGraphicsOnChange) && state.Flags.ErrorLineMarked)
        return;
    // If the caret already sits on the line, ErrorLineMarked stays unset, so a later first error
    // may still move it.
    if (editor.CaretLine() == line) return;
    state.Flags.ErrorLineMarked = 1;
    editor.MoveCaretToLineEnd(line);
}

void ShowErrorInStatusBar(InputEditor& editor, std::string_view text) {
    editor.SetStatusText(" Error: " + std::string(text));
    editor.SetStatusColor(StatusBarColor::Red);
}

void CheckIntRange(State& state, InputEditor& editor, int& dest, int value, int lower, int upper,
                   std::string_view suffix) {
    if (lower <= value && value <= upper) {
        dest = value;
        return;
    }
    if (lower < upper)
        mess(state, editor, " Allowed range is " + Decimal(lower) + " - " + Decimal(upper) + std::string(suffix));
    else
        mess(state, editor, " Value should be " + Decimal(lower) + std::string(suffix));
    dest = 1;
}

// The message depends on the value and the range. A length of 0 is at most 1e-20 and gives "Value
// should be positive for length with index 2". An expansion of 3.0 exceeds an upper limit of 2,
// which is at most 1000, so it gives the explicit range. Out of range, the value is always stored
// as 1.0.
void CheckRealRange(State& state, InputEditor& editor, float& dest, float value, float lower,
                    float upper, std::string_view suffix) {
    if (lower <= value && value <= upper) {
        dest = value;
        return;
    }
    if (value <= 1e-20f)
        mess(state, editor, "Value should be positive" + std::string(suffix));
    else if (upper > 1000)
        mess(state, editor, " Value should be positive or negative");
    else
        mess(state, editor, " Allowed range is " + FormatValue(lower, true) + " - " + FormatValue(upper, true) +
                                std::string(suffix));
    dest = 1.0f;
}

// Returns true only when a full pass found no errors. One text line or fewer, writing in progress,
// or a last line holding data each return false before anything is read.
bool ValidateInput(State& state, InputEditor& editor, platform::Diagnostics& diagnostics) {
    if (editor.LineCount() <= 1) {
        diagnostics.Notify(platform::MessageKind::Information,
                           editor.PreprocessorDrawingEmpty() ? "Nothing to show."
                                                             : "Nothing to show. Press <update> in the pre-processor.");
        return false;
    }
    InputTextState& reader = state.Input;
    if (reader.WritingInputText) return false;
    // While the user edits the text, the names come from the text alone.
    if (editor.UserIsEditing())
        for (TBoxRecord& box : state.Problem.Boxes) box.MaterialName.clear();

    // A last line that holds data would hide an unfinished line from the reader: end the text
    // with an empty line first. The edit comes back through the change handling.
    reader.InputLineCursor = editor.LineCount();
    // Pointing the cursor at the last line makes NextDataLine test that line; appending the break
    // ends this call, and the edit comes back through the change handling.
    if (IsDataLine(NextDataLine(reader, editor))) {
        editor.AppendLineBreak();
        return false;
    }

    editor.SetStatusText("");
    editor.SetStatusColor(StatusBarColor::ButtonFace);
    editor.ClearMarker1();
    reader.InputLineCursor = 1;
    reader.InputErrorCount = 0;
    // Zeroed so that an axis whose count line does not convert reads no segments.
    state.Mesh.SegmentCountX = state.Mesh.SegmentCountY = state.Mesh.SegmentCountZ = 0;

    ReaderPass(state, editor).Run();

    // The used range is refreshed only while the user edits, but the pre-processor copy is made
    // even when errors were found.
    if (editor.UserIsEditing()) UpdateUsedRange(state);
    CopyMeshToPreprocessor(state.Mesh);

    if (reader.InputErrorCount == 0) {
        // The tables are the text's own now; a 2-D cut of the tables before is out of date.
        reader.TextAheadOfTables = 0;
        state.Flags.Post2DDataReady = 0;
        editor.SetStatusText(" Validation OK");
        editor.SetViewSetsCaption(state.Problem.HeatSourceCount > 0 ? "View sets && heat sources" : "View sets");
        return true;
    }
    // After any error the post-processors are closed, and the tables keep whatever the pass wrote,
    // stored-as-1 values included.
    editor.ClosePostProcessors();
    return false;
}

}  // namespace fento
