/*
 * Tests the renumbering of a small input text after a mesh segment is split, and the range check
 * on the split index. A Problem validates the text into its State. RenumberAfterMeshInsert reads
 * that state and rewrites a copy of the editor's lines. Each result must pass validation again.
 */
#include <gtest/gtest.h>

#include "FakeInputEditor.h"
#include "shell/inputdata/InputDataReader.h"
#include "shell/inputdata/MeshInsert.h"

using namespace fento;

namespace {

// The line indices are: 1–4 x mesh (count, cells, factors, lengths), 5–8 y mesh, 9–12 z mesh, 14
// the material box, 19 the BC surface and 24 the heat source.
const char* const Text =
    "; three x segments of 5, 3 and 1 cells\n"
    "3\n5 3 1\n1 1.5 2\n0.3 0.2 0.1\n"
    "1\n4\n1\n1\n"
    "1\n2\n1\n1\n"
    "1 material boxes\n0 0 0   3 1 1   1 1e6 0  1 A\n"
    "0 empty boxes\n"
    "1\n0 0\n"
    "1 BC surfaces\n3 0 0   3 1 1   1\n"
    "0 resistance planes\n"
    "1 sets\n1 1\n"
    "1 heat sources\n1 0 0   2 1 1   5\n";

struct Problem {
    State state;
    FakeInputEditor editor;
    platform::RecordingDiagnostics diagnostics;

    // Validation fills state, including the segment counts that the functions under test read.
    Problem() {
        editor.SetText(Text);
        EXPECT_TRUE(ValidateInput(state, editor, diagnostics)) << editor.StatusText;
    }
    bool Validate() { return ValidateInput(state, editor, diagnostics); }
};

}  // namespace

// For example, axis 1 at index 1 splits the 5-cell, 0.3-long first x segment into 2 and 3 cells of
// 0.15 each, and both parts copy the factor 1. Every x index from 1 up then rises by one: the box
// end goes from 3 to 4, the surface from 3 to 4, and the source from 1..2 to 2..3.
TEST(MeshInsert, SplitsASegmentAndRaisesTheIndicesBehindIt) {
    struct Case {
        int axis, index;
        std::vector<std::string> mesh;  // the four lines of the axis
        std::string box, surface, source;
    };
    const Case cases[] = {
        {1, 1, {"4", "2 3 3 1", "1 1 1.5 2", "0.15 0.15 0.2 0.1"},
         "0 0 0   4 1 1   1 1e6 0  1 A", "4 0 0   4 1 1   1", "2 0 0   3 1 1   5"},
        {1, 2, {"4", "5 2 1 1", "1 1.5 1.5 2", "0.3 0.1 0.1 0.1"},
         "0 0 0   4 1 1   1 1e6 0  1 A", "4 0 0   4 1 1   1", "1 0 0   3 1 1   5"},
        {1, 3, {"4", "5 3 1 1", "1 1.5 2 2", "0.3 0.2 0.05 0.05"},
         "0 0 0   4 1 1   1 1e6 0  1 A", "4 0 0   4 1 1   1", "1 0 0   2 1 1   5"},
        // Before line 0: a new first segment of one cell, the first factor and full length.
        {1, 0, {"4", "1 5 3 1", "1 1 1.5 2", "0.3 0.3 0.2 0.1"},
         "1 0 0   4 1 1   1 1e6 0  1 A", "4 0 0   4 1 1   1", "2 0 0   3 1 1   5"},
        {2, 1, {"2", "2 2", "1 1", "0.5 0.5"},
         "0 0 0   3 2 1   1 1e6 0  1 A", "3 0 0   3 2 1   1", "1 0 0   2 2 1   5"},
    };
    for (const Case& c : cases) {
        Problem problem;
        std::vector<std::string> lines = problem.editor.Lines;
        // The return value is the text before the insertion, while lines is changed in place.
        const std::vector<std::string> before = RenumberAfterMeshInsert(problem.state, lines, c.axis, c.index);
        EXPECT_EQ(before, problem.editor.Lines);
        // The x mesh starts at line index 1 and the y mesh at index 5, after the x mesh's four
        // lines.
        const int first = c.axis == 1 ? 1 : 5;
        for (int n = 0; n < 4; ++n) EXPECT_EQ(lines[static_cast<std::size_t>(first + n)], c.mesh[static_cast<std::size_t>(n)]) << c.axis << " " << c.index;
        EXPECT_EQ(lines[14], c.box);
        EXPECT_EQ(lines[19], c.surface);
        EXPECT_EQ(lines[24], c.source);
        // x goes from 3 segments to 4. y goes from 1 to 2, which is 4 - 2.
        EXPECT_EQ(c.axis == 1 ? problem.state.Mesh.SegmentCountX : problem.state.Mesh.SegmentCountY, 4 - (c.axis == 2 ? 2 : 0));
        problem.editor.Lines = lines;
        EXPECT_TRUE(problem.Validate()) << problem.editor.StatusText;
    }
}

// The index may run from 0 to the axis' segment count. An empty string means it is accepted. x has
// 3 segments, so 4 is refused; z has 1, so -1 is refused.
TEST(MeshInsert, RefusesAnIndexBeyondTheSegments) {
    Problem problem;
    EXPECT_EQ(MeshInsertIndexError(problem.state, 1, 3), "");
    EXPECT_EQ(MeshInsertIndexError(problem.state, 1, 0), "");
    EXPECT_EQ(MeshInsertIndexError(problem.state, 1, 4), "Value must be between 0 and 3 in x-dir");
    EXPECT_EQ(MeshInsertIndexError(problem.state, 3, -1), "Value must be between 0 and 1 in z-dir");
}
