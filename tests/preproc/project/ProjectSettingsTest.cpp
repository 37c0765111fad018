/*
 * Checks the binary project-settings block. WriteProjectSettings turns a ProjectSettings into
 * bytes through a BinaryWriter, and ReadProjectSettings fills an existing ProjectSettings from a
 * BinaryReader, so a read keeps the values of any group the block does not hold. The helpers build
 * the byte strings: Written gives the current layout, OldBlock writes blocks of earlier versions
 * group by group, and Hex renders bytes for comparison with expected dumps. The tests pin the
 * header bytes and the total size, require a write, read and write again to reproduce both the
 * settings and the bytes, and require every damaged or cut block to throw std::runtime_error.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

#include "preproc/project/ProjectSettings.h"

using namespace fento;

namespace {

// Renders each byte as two upper-case hex digits, high half first, with one space between bytes;
// an empty input gives an empty string.
std::string Hex(std::string_view bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    for (unsigned char c : bytes) {
        if (!text.empty()) text += ' ';
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text;
}

// Settings that differ from the defaults in every group, with every kind of definition and
// record column.
ProjectSettings Sample() {
    // Starts from the defaults, so any member not set here keeps its default value. The four
    // definitions use the letters A to D, including a 'D' with a surface resistance, which blocks
    // before 3921 do not store.
    ProjectSettings s;
    s.RelaxationCoeff = 1.8f;
    s.BCTypeDefCount = 4;
    s.BCTypeDefs[0] = TBCTypeDef{.KindLetter = 'A', .FluxFlag = 1, .Value = 12.5};
    s.BCTypeDefs[1] = TBCTypeDef{.KindLetter = 'B', .SurfaceResistance = 0.13f, .Value = 20};
    s.BCTypeDefs[2] = TBCTypeDef{.KindLetter = 'C'};
    s.BCTypeDefs[3] = TBCTypeDef{.KindLetter = 'D', .ConstantFlag = 0, .SurfaceResistance = 0.04f};
    s.DrawingScaleFactor = 1, s.SnapToGrid = false, s.StickyObjects = true;
    s.CellsInXDir = 40, s.CellsInYDir = 30, s.CellsInZDir = 2, s.CellsInAllDir = 25;
    s.ExpansionX = 1.2f, s.UseMesh = 1, s.ExpGroup = 2;
    s.StopCriterion = 2, s.FlowCriterion = 1e-5f, s.TempCriterion = 2e-4f, s.MaxIterations = 5000;
    s.StopTime = 86400, s.ScreenUpdateIterations = 7, s.ScreenUpdateCpuSeconds = 3;
    s.OutputStep = 50, s.WriteToFile = 1, s.RewriteOutput = 0, s.OutputFileName = "WALL.OUT";
    s.FunctionType = 3, s.FunctionFileName = "STEPS.FUN", s.F1 = 5, s.F2 = 10, s.T0 = 3600;
    s.Tp = 86400, s.DrawingUnit = 2, s.ExpansionY = 1.3f, s.ExpansionZ = 0.9f;
    s.ScreenUpdateMode = 2, s.ScreenUpdateSimInterval = 600;
    s.RefMarkX = -10, s.RefMarkY = 20, s.RefMarkXzX = -10, s.RefMarkZ = 30;
    s.RecordingOn = 1, s.ChartColumn = 2;
    // Four columns of different kinds: the list column carries the text "1-3 5", the two point
    // columns carry coordinates, and the others leave both empty or zero.
    s.RecordColumns = {{RecordKindFlowAll, "", 0, 0, 0},
                       {RecordKindFlowList, "1-3 5", 0, 0, 0},
                       {RecordKindTempPoint, "", 0.1f, 0.2f, 0.3f},
                       {RecordKindFluxPoint, "", 0.4f, 0.5f, 0.6f}};
    // The degree sign takes the notes beyond ASCII. With the closing zero the notes are 11 UTF-16
    // units, which is the 2 * 11 used in the offsets below.
    s.LastAnalysisType = 2, s.MaterialFileName = "DEFAULT.MTL", s.Notes = "Wall, 3 °C";
    s.ProbePoint = {0.1f, 0.2f, 0.3f}, s.InternalFlowSumCriterion = 0.01f;
    s.TempLineNumber = 2, s.TempLinePoints = 50, s.TempLineEnds = {0, 0, 0, 1, 1, 1};
    s.OptimizeRelaxation = 0;
    return s;
}

// Returns exactly the bytes WriteProjectSettings produced for s, with nothing before or after
// them.
std::string Written(const ProjectSettings& s) {
    platform::BinaryWriter writer;
    WriteProjectSettings(s, writer);
    return writer.TakeBytes();
}

// start is taken by value and filled in place, so the result holds start's values for every item
// the block does not store. The echo lines are collected and dropped, and an exception from a
// damaged block reaches the caller.
ProjectSettings ReadSettings(std::string_view bytes, ProjectSettings start = {}) {
    platform::BinaryReader reader(bytes);
    std::vector<std::string> echo;
    ReadProjectSettings(reader, start, echo);
    return start;
}

// A block of an older version as earlier programs wrote it: the groups up to version, the
// drawing unit in one byte below 3920.
std::string OldBlock(float version) {
    // Writes the groups in file order and returns after the last group the version holds: 3901
    // ends after the definitions, 3902 to 3912 end after the item marked 3912, and later versions
    // run through the item marked 3919.
    platform::BinaryWriter w;
    w.WriteF32(version);
    // The tag is a length byte of 3 followed by a ten-byte field padded with zeros; the compile
    // number comes after it.
    if (version >= 3907) w.WriteU8(3), w.WriteBytes(std::string("OLD\0\0\0\0\0\0\0", 10)), w.WriteI32(1999);
    w.WriteF32(1.7f);                                     // relaxation
    w.WriteU8(2);                                         // two definitions
    // An 'A' definition here is its letter and an eight-byte value; the 'D' is its letter alone,
    // with no resistance.
    w.WriteU8('A'), w.WriteF64(-5);
    w.WriteU8('D');
    if (version < 3902) return w.TakeBytes();
    // Preprocessor group: scale, five single bytes and then the four cell counts, the expansion,
    // the mesh choice and the expansion group.
    w.WriteF32(2), w.WriteBytes(std::string("\1\0\0\1\0", 5));
    for (std::int32_t cells : {11, 12, 13, 14}) w.WriteI32(cells);
    w.WriteF32(1.4f), w.WriteI32(1), w.WriteI32(1);
    // Stop criterion 3, two criteria, 99 iterations and a stop time of 7200 in eight bytes; the
    // checks of the 3912 read rely on the 3 and on the cell count 11.
    w.WriteI32(3), w.WriteF32(1e-3f), w.WriteF32(1e-3f), w.WriteI32(99), w.WriteF64(7200);
    w.WriteU8(0), w.WriteI32(4), w.WriteI32(6), w.WriteI32(8), w.WriteI32(0), w.WriteI32(1);
    // The strings of this layout are a length byte followed by a fixed field: 5 characters plus 95
    // zeros fill the 100 bytes of the output file name.
    w.WriteU8(5), w.WriteBytes("A.OUT"), w.WriteBytes(std::string(95, '\0'));
    w.WriteI32(1), w.WriteU8(0), w.WriteBytes(std::string(100, '\0'));
    w.WriteF32(1), w.WriteF32(2), w.WriteF64(3), w.WriteF64(4);
    w.WriteU8(3);                                         // inch, one byte
    w.WriteF32(1.5f), w.WriteF32(1.6f);                   // 3905
    w.WriteI32(0), w.WriteF64(60);                        // 3909
    for (std::int32_t mark : {1, 2, 1, 3}) w.WriteI32(mark);  // 3910
    // Recording off, chart column 1 and a count of one column whose kind alone is written; the
    // 3912 read expects exactly that one column.
    w.WriteI32(0), w.WriteI32(1), w.WriteI32(1), w.WriteI32(RecordKindFlowAll);  // 3911
    w.WriteU8(1);                                         // 3912
    if (version < 3913) return w.TakeBytes();
    // An empty material file name in its 101 bytes, the same size the current layout gives it.
    w.WriteU8(0), w.WriteBytes(std::string(100, '\0'));   // 3913
    w.WriteI32(4), w.WriteBytes(std::string("a\0b\0", 4));  // notes as an old file stores them
    for (int n = 0; n < 3; ++n) w.WriteF32(0.5f);         // 3916
    w.WriteF32(0.2f);                                     // 3917
    // Line number 3 and 20 points; the 3919 read checks the 3.
    w.WriteI32(3), w.WriteI32(20);
    for (int n = 0; n < 6; ++n) w.WriteF32(1);            // 3918
    w.WriteI32(0);                                        // 3919
    return w.TakeBytes();
}

}  // namespace

// The block starts with the version 3921.0, the tag "FENTO" in 11 bytes, the compile number
// 2009, the relaxation coefficient and the definitions, letter first.
TEST(ProjectSettingsBlock, StartsWithVersionTagAndDefinitions) {
    // With only two definitions and defaults everywhere else, the head is a fixed 34 bytes: 24
    // through the definition count (4 version, 11 tag, 4 compile number, 4 relaxation, 1 count),
    // nine for 'A' and one for 'C'.
    ProjectSettings s;
    s.RelaxationCoeff = 1.5f;
    s.BCTypeDefCount = 2;
    s.BCTypeDefs[0] = TBCTypeDef{.KindLetter = 'A', .Value = 2};
    s.BCTypeDefs[1] = TBCTypeDef{.KindLetter = 'C'};
    const std::string bytes = Written(s);
    EXPECT_EQ(Hex(bytes.substr(0, 34)),
              "00 10 75 45 05 46 45 4E 54 4F 00 00 00 00 00 D9 07 00 00 00 00 C0 3F "
              "02 41 00 00 00 00 00 00 00 40 43");
    // Every later group in the table's sizes: preproc 37, solver 275, unit 2, expansions 8,
    // update 12, marks 16, one temperature-point column 28, analysis 1, material 101, empty
    // notes 6, probe 12, flow sum 4, line curve 32, optimize 4; no 'D' resistances.
    EXPECT_EQ(bytes.size(), 34u + 37 + 275 + 2 + 8 + 12 + 16 + 28 + 1 + 101 + 6 + 12 + 4 + 32 + 4);
}

TEST(ProjectSettingsBlock, WrittenReadAndWrittenAgainIsTheSame) {
    const ProjectSettings sample = Sample();
    const std::string bytes = Written(sample);
    const ProjectSettings read = ReadSettings(bytes);
    EXPECT_EQ(read, sample);
    EXPECT_EQ(Written(read), bytes);
}

TEST(ProjectSettingsBlock, NotesAreUtf16WithAClosingZero) {
    ProjectSettings s;
    s.Notes = "abc";
    const std::string bytes = Written(s);
    // From the end, the block holds optimize 4, line curve 32, flow sum 4 and probe 12 bytes.
    // Twelve bytes further back come the notes: a four-byte length of 8 for three characters plus
    // the closing zero, each unit two bytes.
    const std::size_t at = bytes.size() - 4 - 32 - 4 - 12 - 12;
    EXPECT_EQ(Hex(bytes.substr(at, 12)), "08 00 00 00 61 00 62 00 63 00 00 00");
}

// Older blocks fill the groups they hold; the items of later groups keep their values.
TEST(ProjectSettingsBlock, OlderVersionsReadTheirGroupsOnly) {
    // Reading into a copy of Sample makes kept values visible: each comparison with present shows
    // an item that the old block does not hold.
    const ProjectSettings present = Sample();
    const ProjectSettings v3901 = ReadSettings(OldBlock(3901), present);
    EXPECT_FLOAT_EQ(v3901.RelaxationCoeff, 1.7f);
    EXPECT_EQ(v3901.BCTypeDefCount, 2);
    EXPECT_EQ(v3901.BCTypeDefs[0].KindLetter, 'A');
    EXPECT_DOUBLE_EQ(v3901.BCTypeDefs[0].Value, -5);
    EXPECT_EQ(v3901.BCTypeDefs[0].FluxFlag, 1);
    // The 'D' resistance stays: files before 3921 do not store it.
    EXPECT_FLOAT_EQ(v3901.BCTypeDefs[1].SurfaceResistance, present.BCTypeDefs[1].SurfaceResistance);
    EXPECT_EQ(v3901.ProgramTag, present.ProgramTag);
    EXPECT_EQ(v3901.CellsInXDir, present.CellsInXDir);
    EXPECT_EQ(v3901.Notes, present.Notes);

    // 3912 holds everything through the record group and the analysis type, but not the material
    // file name, which OldBlock writes only from 3913.
    const ProjectSettings v3912 = ReadSettings(OldBlock(3912), present);
    EXPECT_EQ(v3912.ProgramTag, "OLD");
    EXPECT_EQ(v3912.CellsInXDir, 11);
    EXPECT_EQ(v3912.StopCriterion, 3);
    EXPECT_EQ(v3912.OutputFileName, "A.OUT");
    EXPECT_EQ(v3912.DrawingUnit, 3);
    EXPECT_FLOAT_EQ(v3912.ExpansionZ, 1.6f);
    EXPECT_EQ(v3912.RefMarkZ, 3);
    EXPECT_EQ(v3912.RecordColumns.size(), 1u);
    EXPECT_EQ(v3912.LastAnalysisType, 1);
    EXPECT_EQ(v3912.MaterialFileName, present.MaterialFileName);

    // The old notes carry a byte length of 4 and no closing zero and still read as "ab". The
    // drawing unit is still one byte here because 3919 is below 3920.
    const ProjectSettings v3919 = ReadSettings(OldBlock(3919), present);
    EXPECT_EQ(v3919.Notes, "ab");
    EXPECT_EQ(v3919.TempLineNumber, 3);
    EXPECT_EQ(v3919.OptimizeRelaxation, 0);
    EXPECT_EQ(v3919.DrawingUnit, 3);
}

// A damaged block is refused, whatever it is that does not fit.
TEST(ProjectSettingsBlock, DamagedBlocksAreRefused) {
    const std::string valid = Written(Sample());
    // Overwrites bytes of the valid Sample block in place, so its length is unchanged and only the
    // named item is wrong.
    const auto at = [&](std::size_t offset, std::string_view bytes) {
        std::string damaged = valid;
        damaged.replace(offset, bytes.size(), bytes);
        return damaged;
    };
    // bcCount is the offset of the definition count after the 23 bytes of the header. preproc adds
    // the count byte and Sample's definitions: 9 for 'A', 13 for 'B' and 1 each for 'C' and 'D'.
    const std::size_t bcCount = 23, preproc = 24 + 9 + 13 + 1 + 1;
    // record is where the record group starts. The count of columns sits at +8 and the first
    // column's kind at +12.
    const std::size_t record = preproc + 37 + 275 + 2 + 8 + 12 + 16;
    // Going back from the end: the 'D' resistance 4, optimize 4, line curve 32, flow sum 4, probe
    // 12 and the 22 bytes of text; then 4 bytes forward reach the third character.
    const std::size_t notesText = valid.size() - 4 - 4 - 32 - 4 - 12 - 2 * 11 + 4;  // 3rd character
    // The mesh choice sits at preproc + 29 (scale 4, five single bytes, cell counts 16, expansion
    // 4), and a 2 there is refused. Definition counts of 0, 11 and 255 are refused while Sample's
    // 4 reads, and so are 26 record columns, a count far past the bytes left and a column kind of
    // 7.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text renamed", "% \\VERSION 6.03\r\n5 material boxes\r\n"},
        {"version NaN", at(0, std::string("\0\0\xC0\x7F", 4))},
        {"version huge", at(0, std::string("\xFF\xFF\x7F\x7F", 4))},
        {"tag longer than its field", at(4, "\x0B")},
        {"no definitions", at(bcCount, std::string(1, '\0'))},
        {"eleven definitions", at(bcCount, "\x0B")},
        {"255 definitions", at(bcCount, "\xFF")},
        {"unknown kind letter", at(bcCount + 1, "E")},
        {"mesh choice out of range", at(preproc + 4 + 5 + 16 + 4, "\x02")},
        {"26 record columns", at(record + 8, "\x1A")},
        {"record count past the end", at(record + 8, "\xFF\xFF\xFF\x7F")},
        {"unknown column kind", at(record + 12, "\x07")},
        {"cut in the middle", valid.substr(0, valid.size() / 2)},
        {"cut before the last value", valid.substr(0, valid.size() - 1)},
        // Bytes added inside the notes leave the stored length short of them: every later item
        // would be read from the wrong place.
        {"bytes added inside the notes", valid.substr(0, notesText) + std::string("x\0y\0", 4) + valid.substr(notesText)},
        {"a byte after the block", valid + '\0'},
    };
    // Each case reads into default settings and must throw std::runtime_error; the case name goes
    // to the failure output so a failing case can be told apart.
    for (const auto& c : cases) {
        platform::BinaryReader reader(c.bytes);
        ProjectSettings settings;
        std::vector<std::string> echo;
        EXPECT_THROW(ReadProjectSettings(reader, settings, echo), std::runtime_error) << c.what;
    }
}

TEST(ProjectSettingsBlock, NotesLengthBeyondTheBytesIsRefused) {
    const std::string valid = Written(Sample());
    // notes is the offset of the notes' four-byte length field: 26 bytes (the length plus 22 bytes
    // of text) before the probe group.
    const std::size_t notes = valid.size() - 4 - 4 - 32 - 4 - 12 - (2 * 11 + 4);
    // Both lengths lie far beyond the bytes that are left: all bits set, and 65536 as
    // little-endian bytes.
    for (std::string length : {std::string("\xFF\xFF\xFF\xFF"), std::string("\x00\x00\x01\x00", 4)}) {
        std::string damaged = valid;
        damaged.replace(notes, 4, length);
        platform::BinaryReader reader(damaged);
        ProjectSettings settings;
        std::vector<std::string> echo;
        EXPECT_THROW(ReadProjectSettings(reader, settings, echo), std::runtime_error);
    }
}

// Cell counts below 1 are no damage of the block: the numerical mesh copes with them and the
// numerical-mesh dialog asks for others. The block keeps them as stored.
TEST(ProjectSettingsBlock, CellCountsBelowOneAreReadAsStored) {
    ProjectSettings s = Sample();
    // Zero, a negative count and the smallest 32-bit integer must come back unchanged, both as
    // settings and as bytes.
    s.CellsInXDir = 0, s.CellsInYDir = -3, s.CellsInAllDir = std::numeric_limits<std::int32_t>::min();
    const std::string bytes = Written(s);
    const ProjectSettings read = ReadSettings(bytes);
    EXPECT_EQ(read, s);
    EXPECT_EQ(Written(read), bytes);
}
