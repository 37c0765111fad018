// Random edits of a valid text (fixed seed) must never take the reader outside a table, and a
// text that validates must leave tables that keep every range of the format.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "FakeInputEditor.h"
#include "ProblemTextFixture.h"
#include "core/State.h"
#include "platform/TextCodec.h"
#include "shell/inputdata/InputDataReader.h"

using namespace fento;

namespace {

// Replacement values: numbers on both sides of limits the other tests check (130/131 segments,
// 500/501 boxes), integer extremes, values too large for int or float, non-numbers, an empty
// token, a tab, the % and ; signs, and a line of 22 integers.
const char* const Tokens[] = {"0",    "1",    "-1",   "2",     "3",   "5",  "17",  "20",  "21",   "130",
                              "131",  "181",  "500",  "501",   "2147483647", "-2147483648", "99999999999",
                              "1e39", "-1e39", "1e-45", "2e15", "0.5", "1.5", "abc", "",    "\t",   "%",
                              ";",    "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22"};

// Deterministic edit source: the same seed gives the same sequence of edits, so a failing round
// can be replayed.
class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : random_(seed) {}

    // Returns 0 for n == 0, so callers need no special case for an empty range.
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : random_() % n; }

    // Applies one of seven edits to one randomly picked line. The lines must not be empty, since
    // cases 0, 1, 2, 4, 5 and the default all index into the vector.
    void Mutate(std::vector<std::string>& lines) {
        const std::size_t line = Below(lines.size());
        switch (Below(7)) {
            case 0: ReplaceToken(lines[line]); break;
            case 1: lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line)); break;
            case 2: lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(line), lines[Below(lines.size())]); break;
            // Keeps only the lines before the picked one; picking index 0 empties the text, which
            // ends the caller's edit loop.
            case 3: lines.resize(line); break;
            // Inserts one byte of any value from 0 to 255 at any position up to the line end. This
            // includes NUL, control bytes and bytes that form no valid UTF-8.
            case 4: lines[line].insert(Below(lines[line].size() + 1), 1, static_cast<char>(Below(256))); break;
            case 5: lines[line] = Tokens[Below(std::size(Tokens))]; break;
            // Appends a blank and 3000 copies of one digit, a number far too long for any numeric
            // type.
            default: lines[line] += " " + std::string(3000, static_cast<char>('0' + Below(10))); break;
        }
    }

private:
    // A token is a maximal run of non-blank characters: for "1 2  3" the starts are 0, 2 and 5.
    // The picked token is replaced up to the next blank or the line end. An empty line, or one of
    // blanks only, stays unchanged.
    void ReplaceToken(std::string& line) {
        std::vector<std::size_t> starts;
        for (std::size_t pos = 0; pos < line.size(); ++pos)
            if (line[pos] != ' ' && (pos == 0 || line[pos - 1] == ' ')) starts.push_back(pos);
        if (starts.empty()) return;
        const std::size_t start = starts[Below(starts.size())];
        std::size_t end = line.find(' ', start);
        if (end == std::string::npos) end = line.size();
        line.replace(start, end - start, Tokens[Below(std::size(Tokens))]);
    }

    std::mt19937 random_;
};

// The ranges of the format, which a validated text must keep.
void ExpectTablesWithinTheFormat(const State& state) {
    const InputMesh& mesh = state.Mesh;
    const int nx = mesh.SegmentCountX, ny = mesh.SegmentCountY, nz = mesh.SegmentCountZ;
    ASSERT_TRUE(nx >= 1 && nx <= MaxSegments && ny >= 1 && ny <= MaxSegments && nz >= 1 && nz <= MaxSegments);
    int sumX = 0;
    for (int s = 1; s <= nx; ++s) sumX += mesh.SegmentCellsX[s];
    EXPECT_LE(sumX, MaxCells);
    const ProblemTables& p = state.Problem;
    for (int b = 1; b <= p.BoxCount; ++b) {
        const TBoxRecord& box = p.Boxes[b];
        EXPECT_TRUE(box.I1 >= 0 && box.I1 < box.I2 && box.I2 <= nx && box.J1 >= 0 && box.J1 < box.J2 &&
                    box.J2 <= ny && box.K1 >= 0 && box.K1 < box.K2 && box.K2 <= nz);
        EXPECT_TRUE(box.ColorIndex >= 0 && box.ColorIndex <= 15);
        EXPECT_GT(box.Conductivity, 0.0f);
        EXPECT_LE(platform::Utf8Length(box.MaterialName), 50u);
    }
    for (int s = 1; s <= p.BCSurfaceCount; ++s) {
        const TBCSurfaceRecord& surface = p.BCSurfaces[s];
        EXPECT_TRUE(surface.BCType >= 1 && surface.BCType <= p.BCTypeCount);
        // A boundary surface is a plane, so exactly one of its three coordinate pairs must be
        // equal.
        const int equalPairs = (surface.I1 == surface.I2) + (surface.J1 == surface.J2) + (surface.K1 == surface.K2);
        EXPECT_EQ(equalPairs, 1);
        EXPECT_TRUE(surface.I2 <= nx && surface.J2 <= ny && surface.K2 <= nz);
    }
    // Every surface number a set lists must name a defined surface.
    for (int n = 1; n <= p.SetCount; ++n)
        for (int m = 1; m <= p.Sets[n].SurfaceCount; ++m)
            EXPECT_TRUE(p.Sets[n].Surfaces[m] >= 1 && p.Sets[n].Surfaces[m] <= p.BCSurfaceCount);
    for (int t = 1; t <= p.BCTypeCount; ++t) EXPECT_NE(p.BCTypes[t].Kind, 99);
}

}  // namespace

TEST(ValidateInput, SurvivesRandomEditsOfAValidText) {
    State state;
    // Stale boxes as the model transfer may leave them: indices far beyond every cell array.
    for (TBoxRecord& box : state.Problem.Boxes) box.I1 = box.J1 = box.K1 = 255;
    FakeInputEditor editor;
    platform::RecordingDiagnostics diagnostics;
    // With a fixed seed, the rounds, and the round reported on failure, are the same on every run.
    Mutator mutator(20240611u);
    int validated = 0;
    for (int round = 0; round < 4000; ++round) {
        // Each round restarts from the unedited valid text, so edits never pile up across rounds.
        editor.Lines = ProblemTextLines();
        const std::size_t edits = 1 + mutator.Below(3);
        // Stops early once an edit has emptied the text, because Mutate needs at least one line.
        for (std::size_t e = 0; e < edits && !editor.Lines.empty(); ++e) mutator.Mutate(editor.Lines);
        // Both flags vary, so passes with and without editing and validate-on-change are all
        // exercised.
        editor.Editing = mutator.Below(2) == 0;
        state.Input.ValidateOnChange = static_cast<std::uint8_t>(mutator.Below(2));
        // Cleared so that any marker seen after the pass was set by that pass.
        editor.Marker1 = 0;

        const std::size_t linesBefore = editor.Lines.size();
        bool valid = ValidateInput(state, editor, diagnostics);
        // When the text ends in a data line, the first call only appends an empty line and returns
        // false without reading, as the unit test for that case expects. The second call then
        // reads the ended text.
        if (editor.Lines.size() != linesBefore) valid = ValidateInput(state, editor, diagnostics);  // now ended
        // A one-line text gets an information box instead of a pass (see the unit test), so the
        // error checks apply only to longer texts.
        const bool passRan = editor.Lines.size() > 1;
        if (valid) {
            ++validated;
            EXPECT_EQ(editor.StatusText, " Validation OK");
            ExpectTablesWithinTheFormat(state);
        } else if (passRan) {
            EXPECT_GT(state.Input.InputErrorCount, 0);
            // rfind with position 0 matches only at the start, so this checks that the status
            // begins with " Error: ".
            EXPECT_EQ(editor.StatusText.rfind(" Error: ", 0), 0u) << editor.StatusText;
            EXPECT_TRUE(editor.Marker1 >= 1 && editor.Marker1 <= editor.LineCount());
        }
        // Leaves at the first failing round and names it, rather than repeating the same failure
        // for thousands of rounds.
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "round " << round;
            break;
        }
    }
    EXPECT_GT(validated, 0);  // some edits leave a valid text, so the checks above did run
}
