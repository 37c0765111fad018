/*
 * Inserts one mesh segment into an input-data text by editing its lines in place, guided by the
 * counts and mesh values the reader left in State. DataLines walks the data lines in the reader's
 * order, TokenSpans finds the tokens on a line, and ReplaceToken or SplitRealLine rewrites only
 * those tokens. RenumberAfterMeshInsert edits the four lines of the chosen axis and skips the
 * other axes. It then walks each item section, skipping its count line and raising the chosen
 * axis's indices in each item. The walk counts lines from the tables, so the tables and the text
 * must come from the same validation pass.
 */
#include "shell/inputdata/MeshInsert.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "core/Helpers.h"
#include "shell/inputdata/InputTextGrammar.h"

namespace fento {

namespace {

// A half-open byte range [Begin, End) of one token in a line.
struct Span {
    std::size_t Begin, End;
};

// The tokens of a data line as the reader takes them: codes up to 32 are trimmed before a
// token, which runs up to the next blank.
std::vector<Span> TokenSpans(const std::string& line) {
    std::vector<Span> spans;
    std::size_t pos = 0;
    while (true) {
        while (pos < line.size() && static_cast<unsigned char>(line[pos]) <= 32) ++pos;
        if (pos >= line.size()) break;
        // A token ends only at a blank, as in the reader, so a tab stays inside it and the spans
        // cover exactly what the reader converted.
        const std::size_t begin = pos;
        while (pos < line.size() && line[pos] != ' ') ++pos;
        spans.push_back({begin, pos});
    }
    return spans;
}

// Walks the data lines of the text as the reader does; Next() returns the index of the next
// data line, or -1 at the end.
class DataLines {
public:
    // Only a reference to the lines is kept, so the vector must outlive the walker; only the index
    // of the next line is remembered between calls.
    explicit DataLines(const std::vector<std::string>& lines) : lines_(lines) {}
    int Next() {
        while (next_ < lines_.size()) {
            const std::size_t at = next_++;
            if (IsDataLine(lines_[at])) return static_cast<int>(at);
        }
        return -1;
    }
    // Skipping past the end does no harm, because Next keeps returning -1 there.
    void Skip(int count) {
        for (int n = 0; n < count; ++n) Next();
    }

private:
    const std::vector<std::string>& lines_;
    std::size_t next_ = 0;
};

void ReplaceToken(std::string& line, const Span& span, const std::string& text) {
    line.replace(span.Begin, span.End - span.Begin, text);
}

struct InsertAxisTables {
    int* Count;
    const SegmentInts* Cells;
    const SegmentFloats* Expansion;
    const SegmentFloats* Length;
};

InsertAxisTables TablesOf(State& state, int axis) {
    InputMesh& m = state.Mesh;
    // Any axis other than 2 or 3 falls to x.
    if (axis == 2) return {&m.SegmentCountY, &m.SegmentCellsY, &m.SegmentExpansionY, &m.SegmentLengthY};
    if (axis == 3) return {&m.SegmentCountZ, &m.SegmentCellsZ, &m.SegmentExpansionZ, &m.SegmentLengthZ};
    return {&m.SegmentCountX, &m.SegmentCellsX, &m.SegmentExpansionX, &m.SegmentLengthX};
}

// A real line (expansion or length) with segment `index` doubled as value, value.
void SplitRealLine(std::string& line, int index, double value) {
    // Example: "1 a 1" with index 2 and value v becomes "1 v v 1". Tokens before the split are
    // copied with single blanks, the split token becomes the doubled value, and everything after
    // it, comment included, is kept.
    const std::string twice = FormatStoredValue(value) + " " + FormatStoredValue(value);
    if (index == 0) {
        // Index 0 puts the value in front once, as the new first segment, without looking at the
        // tokens.
        line.insert(0, FormatStoredValue(value) + " ");
        return;
    }
    const std::vector<Span> spans = TokenSpans(line);
    // A line with fewer than index tokens is left unchanged.
    if (static_cast<int>(spans.size()) < index) return;
    std::string rebuilt;
    for (int t = 0; t < index - 1; ++t)
        rebuilt += line.substr(spans[static_cast<std::size_t>(t)].Begin,
                               spans[static_cast<std::size_t>(t)].End - spans[static_cast<std::size_t>(t)].Begin) + " ";
    rebuilt += twice + line.substr(spans[static_cast<std::size_t>(index - 1)].End);
    line = rebuilt;
}

void EditMeshAxis(State& state, std::vector<std::string>& lines, DataLines& walk, int axis, int index) {
    InsertAxisTables tables = TablesOf(state, axis);
    const int countLine = walk.Next(), cellsLine = walk.Next(), expansionLine = walk.Next(),
              lengthLine = walk.Next();
    // When fewer than four data lines remain for this axis, nothing is edited and the table count
    // is not raised.
    if (lengthLine < 0) return;
    std::string& count = lines[static_cast<std::size_t>(countLine)];
    // The count token is written from the table's count, not from the text; other tokens on that
    // line stay.
    if (const auto spans = TokenSpans(count); !spans.empty())
        ReplaceToken(count, spans[0], std::to_string(*tables.Count + 1));

    std::string& cells = lines[static_cast<std::size_t>(cellsLine)];
    if (index == 0) {
        // A new first segment always gets one cell.
        cells.insert(0, "1 ");
    } else if (const auto spans = TokenSpans(cells); static_cast<int>(spans.size()) >= index) {
        const int c = (*tables.Cells)[index];
        // Example: c = 5 gives 2.5, rounded to 2 under the default round-half-to-even mode, so
        // cells 2 and 3; c = 1 gives 0, raised to b = 1, and the second part is raised to 1 as
        // well, so the axis gains a cell.
        const int b = std::max(1, static_cast<int>(std::nearbyint(c / 2.0)));
        ReplaceToken(cells, spans[static_cast<std::size_t>(index - 1)],
                     std::to_string(b) + " " + std::to_string(std::max(1, c - b)));
    }
    // Index 0 takes segment 1's factor and full length; a split keeps segment index's factor and
    // halves its length, so 0.4 m becomes 0.2 and 0.2.
    const int segment = index == 0 ? 1 : index;
    SplitRealLine(lines[static_cast<std::size_t>(expansionLine)], index, (*tables.Expansion)[segment]);
    const double length = (*tables.Length)[segment];
    SplitRealLine(lines[static_cast<std::size_t>(lengthLine)], index, index == 0 ? length : length / 2);
    // Only the axis's segment count in the tables is raised; its cell, expansion and length tables
    // keep their old values.
    ++*tables.Count;
}

// Raises the mesh indices of `count` item lines (i1 j1 k1 i2 j2 k2 first) on the insertion axis.
void RenumberItems(std::vector<std::string>& lines, DataLines& walk, int count, int axis, int index) {
    for (int item = 0; item < count; ++item) {
        const int at = walk.Next();
        if (at < 0) return;
        std::string& line = lines[static_cast<std::size_t>(at)];
        const std::vector<Span> spans = TokenSpans(line);
        // Edit from the last token back so that earlier spans stay valid.
        for (int t = std::min<int>(6, static_cast<int>(spans.size())) - 1; t >= 0; --t) {
            if (t % 3 + 1 != axis) continue;
            const Span span = spans[static_cast<std::size_t>(t)];
            int value = 0;
            const char* first = line.data() + span.Begin;
            const char* last = line.data() + span.End;
            // The reader takes an optional sign, but from_chars refuses a leading '+', so it is
            // stepped over here.
            if (*first == '+') ++first;
            const auto [end, error] = std::from_chars(first, last, value);
            // A token that does not convert in full is left alone. Only indices at or above the
            // insertion index move: with index 3, a 2 stays and a 3 becomes 4; with index 0, every
            // index moves.
            if (error != std::errc() || end != last || value < index) continue;
            ReplaceToken(line, span, std::to_string(value + 1));
        }
    }
}

}  // namespace

std::string MeshInsertIndexError(const State& state, int axis, int index) {
    const InputMesh& m = state.Mesh;
    const int count = axis == 2 ? m.SegmentCountY : axis == 3 ? m.SegmentCountZ : m.SegmentCountX;
    if (index >= 0 && index <= count) return {};
    static constexpr const char* Dir[3] = {" in x-dir", " in y-dir", " in z-dir"};
    // An axis outside 1 to 3 is named as x, as in TablesOf.
    return "Value must be between 0 and " + std::to_string(count) + Dir[(axis >= 1 && axis <= 3 ? axis : 1) - 1];
}

std::vector<std::string> RenumberAfterMeshInsert(State& state, std::vector<std::string>& lines,
                                                 int axis, int index) {
    // The copy is taken before any edit, so it can be returned for undo.
    std::vector<std::string> before = lines;
    const ProblemTables& p = state.Problem;
    DataLines walk(lines);
    for (int a = 1; a <= 3; ++a) {
        if (a == axis) EditMeshAxis(state, lines, walk, axis, index);
        else walk.Skip(4);
    }
    // Each item section begins with its count line, which is skipped before its items.
    walk.Skip(1);
    RenumberItems(lines, walk, p.BoxCount, axis, index);
    walk.Skip(1);
    RenumberItems(lines, walk, p.EmptyBoxCount, axis, index);
    // Boundary conditions hold no mesh indices: their count line and their lines are skipped, then
    // the surfaces' count line.
    walk.Skip(1 + p.BCTypeCount);
    walk.Skip(1);
    RenumberItems(lines, walk, p.BCSurfaceCount, axis, index);
    walk.Skip(1);
    RenumberItems(lines, walk, p.ResistancePlaneCount, axis, index);
    // Sets hold only surface numbers; each is passed as one line, together with their count line.
    walk.Skip(1 + p.SetCount);
    walk.Skip(1);
    RenumberItems(lines, walk, p.HeatSourceCount, axis, index);
    return before;
}

}  // namespace fento
