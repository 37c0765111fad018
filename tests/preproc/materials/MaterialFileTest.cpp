/*
 * Tests the binary material file: writing in name order, reading it back, rejecting damaged files
 * and choosing the file for the first load. It also covers merging materials from fixed-column
 * text lines, building the memo table of materials used in a drawing, and reading the shipped
 * source table. Records are built byte by byte with MaterialRecordBytes, so an expectation can
 * compare whole files. Each test that touches the disk writes its files into its own TempDir.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../StreamBytes.h"
#include "platform/FileIO.h"
#include "preproc/materials/MaterialFile.h"
#include "preproc/materials/MaterialSourceTable.h"
#include "preproc/materials/MaterialTableMemo.h"
#include "preproc/materials/MaterialTextMerge.h"
#include "preproc/drawing/ProgramObjects.h"

using namespace fento;
using namespace fento::testing;
namespace fs = std::filesystem;

namespace {

// A record as the material file holds it, with texts of ASCII characters.
std::string MaterialRecordBytes(std::string_view name, std::string_view kx, std::string_view ky,
                        std::string_view capacity, std::int32_t colour) {
    // Each text is a length byte, then its characters, then zeros up to its capacity. Callers pass
    // texts that fit. That makes 51 bytes for the name and 11 for each number, then a 32-bit
    // colour and one zero byte: 51 + 3 × 11 + 4 + 1 = 89 bytes per record.
    Bytes b;
    const auto text = [&](std::string_view value, std::size_t capacityBytes) {
        b.U8(static_cast<std::uint8_t>(value.size())).Chars(value, false).Raw(Zeros(capacityBytes - value.size()));
    };
    text(name, 50);
    text(kx, 10);
    text(ky, 10);
    text(capacity, 10);
    b.I32(colour).U8(0);
    return b.Data;
}

// The directory name joins the run's random seed and the test's name, so tests do not share files.
// It is created on construction and removed with all its contents on destruction.
struct TempDir {
    fs::path Path = fs::temp_directory_path() /
                    ("fento_materials_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() { fs::create_directories(Path); }
    ~TempDir() { fs::remove_all(Path); }
    fs::path Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path / name, std::ios::binary) << bytes;
        return Path / name;
    }
};

// SteelUpper differs from Steel in the case of its name, so it exercises the rule that names equal
// apart from case are one name.
const std::string Steel = MaterialRecordBytes("Steel", "50", "50", "3.51", 0x4682B4);
const std::string SteelUpper = MaterialRecordBytes("STEEL", "45", "45", "3.6", 1);
const std::string Air = MaterialRecordBytes("Air", "0.025", "0.025", "0.0012", 0xFFFFFF);

}  // namespace

// Steel goes in first but is written last: the file follows name order, and the decoded record
// encodes back to its exact bytes.
TEST(MaterialFile, TwoRecordFileIsWrittenInNameOrderByteForByte) {
    MaterialList list;
    list.Add(*TMaterialRecord::Decode(Steel));
    list.Add(MakeMaterialRecord("Air", "0.025", "0.025", "0.0012", 0xFFFFFF));
    EXPECT_EQ(MaterialFileBytes(list), Air + Steel);
}

TEST(MaterialFile, BytesAfterEachTextAreWrittenAsZeros) {
    // A record whose fields hold leftovers past their characters, as another program may leave.
    std::string stale = Steel;
    // By the layout above, these are 6 (just after "Steel"), 50 (the last name byte), 54 (just
    // after "50" in kx), 61 (the last kx byte) and 83 (the last capacity byte). None of them lies
    // inside a text's counted characters.
    for (std::size_t at : {1 + 5, 50, 51 + 1 + 2, 61, 84 - 1}) stale[at] = 'x';
    const auto record = TMaterialRecord::Decode(stale);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Name.Text(), "Steel");
    EXPECT_EQ(record->Encode(), Steel);
    MaterialList list;
    list.Add(*record);
    EXPECT_EQ(MaterialFileBytes(list), Steel);
}

// Steel comes first, so STEEL is refused and named in the report, and the list keeps Steel's
// colour. The file's "empty box (fento)" matches a reserved name apart from case, so the reserved
// entries are not added twice.
TEST(MaterialFile, LoadKeepsTheFirstOfNamesEqualButForCaseAndAddsReservedEntriesOnce) {
    TempDir dir;
    const fs::path file = dir.Write("TWO.MTL", Steel + SteelUpper + MaterialRecordBytes("empty box (fento)", "1", "1", "1", 7));
    MaterialList list;
    list.Add(MakeMaterialRecord("Old", "1", "1", "1", 0));
    FileNames files;
    platform::RecordingDiagnostics diagnostics;
    const auto report = LoadMaterialFile(file, false, list, files, diagnostics);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->Added, 2);
    EXPECT_EQ(report->ExistingNames, std::vector<std::string>{"STEEL"});
    EXPECT_EQ(ExistingMaterialsLabel(report->Existing), "This material already existed and was not replaced:");
    EXPECT_EQ(list.IndexOfText("Old"), -1);  // a load without merge replaces the list
    EXPECT_EQ(list[list.IndexOfText("steel")].Color, 0x4682B4);
    EXPECT_EQ(list.Count(), 2 + 9);  // the file's entry stands for "EMPTY BOX (FENTO)"
    for (const std::string& name : ReservedMaterialNames()) EXPECT_GE(list.IndexOfText(name), 0) << name;
    EXPECT_EQ(files.MaterialFileName, file.string());

    // A merge adds, keeps the file name and tells the count.
    const fs::path other = dir.Write("AIR.MTL", Air + Steel);
    // The merge adds Air and finds Steel already present. It reports one addition and keeps the
    // first file's name.
    ASSERT_TRUE(LoadMaterialFile(other, true, list, files, diagnostics));
    EXPECT_EQ(list.Count(), 3 + 9);
    EXPECT_EQ(files.MaterialFileName, file.string());
    EXPECT_EQ(diagnostics.Boxes.back().Text, "1 valid items added.");
}

TEST(MaterialFile, DamagedOrUnevenFiles) {
    TempDir dir;
    // Byte 0 is the name's length byte and byte 51 is kx's length byte, so these set lengths one
    // above their capacities.
    std::string longName = Steel;
    longName[0] = char(51);
    std::string longNumber = Steel;
    longNumber[51] = char(11);
    struct Case {
        const char* what;
        std::string bytes;
        bool loads;
        int count;  // entries after the load, reserved included
    };
    // The second case shows that one bad record refuses the whole file, even after a good Air
    // record: the list still holds only "Old".
    const Case cases[] = {
        {"90 bytes: one record and one byte over", Steel + "x", true, 11},
        {"name length above 50", Air + longName, false, 1},
        {"number length above 10", longNumber, false, 1},
    };
    for (const Case& c : cases) {
        MaterialList list;
        list.Add(MakeMaterialRecord("Old", "1", "1", "1", 0));
        FileNames files;
        platform::RecordingDiagnostics diagnostics;
        const fs::path file = dir.Write("D.MTL", c.bytes);
        EXPECT_EQ(LoadMaterialFile(file, false, list, files, diagnostics).has_value(), c.loads) << c.what;
        EXPECT_EQ(list.Count(), c.count) << c.what;
        if (c.loads) {
            EXPECT_EQ(diagnostics.MessageLines.size(), 1u) << c.what;
        } else {
            ASSERT_EQ(diagnostics.Boxes.size(), 1u);
            EXPECT_TRUE(diagnostics.Boxes[0].Text.starts_with("Error reading material file " + file.string() + "."));
            EXPECT_TRUE(files.MaterialFileName.empty());
        }
    }
}

TEST(MaterialFile, InitialLoadFallsBackToDefaultThenToSampleMaterials) {
    struct Case {
        const char* what;
        std::string listFile;  // Default_MTL_Filename.txt, none when empty
        bool mine, defaults;   // MINE.MTL and DEFAULT.MTL present
        std::string message;
        std::string loaded;    // a material name that must be there
    };
    const Case cases[] = {
        {"named file present", "\r\n  MINE.MTL \r\n", true, true, "", "Mine"},
        {"named file missing", "MINE.MTL\r\n", false, true,
         "Could not find initial material file \"MINE.MTL\" as given in file Default_MTL_Filename.txt.", "Steel"},
        {"no list file", "", true, true, "", "Steel"},
        {"nothing there", "", false, false, "Material file @/DEFAULT.MTL was not found.", "Material 2"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        if (!c.listFile.empty()) dir.Write("Default_MTL_Filename.txt", c.listFile);
        if (c.mine) dir.Write("MINE.MTL", MaterialRecordBytes("Mine", "1", "1", "1", 0));
        if (c.defaults) dir.Write("DEFAULT.MTL", Steel);
        MaterialList list;
        FileNames files;
        files.StartDir = dir.Path.string();
        platform::RecordingDiagnostics diagnostics;
        LoadInitialMaterials(list, files, diagnostics);
        std::string message = c.message;
        // '@' stands for the temporary directory, whose path differs from run to run.
        if (const auto at = message.find('@'); at != std::string::npos) message.replace(at, 1, dir.Path.string());
        std::vector<std::string> told;
        for (const auto& box : diagnostics.Boxes) told.push_back(box.Text);
        EXPECT_EQ(told, message.empty() ? std::vector<std::string>{} : std::vector<std::string>{message})
            << c.what;
        EXPECT_GE(list.IndexOfText(c.loaded), 0) << c.what;
        EXPECT_GE(list.IndexOfText("HEAT SOURCE (FENTO)"), 0) << c.what;
    }
}

// A line holds a 40-character name field, then the values. In layout 2 the third value gives both
// conductivities, and the capacity is the product of the first two divided by a million: 7800 ×
// 460 = 3,588,000, which gives "3.588". In layout 1 the capacity comes first, then one or two
// conductivities and an optional colour. A zero, a negative or a missing value refuses the line.
TEST(MaterialTextMerge, LinesOfBothLayouts) {
    struct Case {
        int format;
        const char* values;  // after the 40-character name field
        bool accepted;
        const char *kx, *ky, *capacity;
        int colour;  // -1: random
    };
    const Case cases[] = {
        {2, "7800 460 50", true, "50", "50", "3.588", -1},
        {1, "2.4 1.7", true, "1.7", "1.7", "2.4", -1},
        {1, "2.4 1.7 0.9 255", true, "1.7", "0.9", "2.4", 255},
        {1, "2.4 abc", false, "", "", "", 0},
        {1, "2.4 0", false, "", "", "", 0},
        {1, "-1 2", false, "", "", "", 0},
        {2, "7800 460", false, "", "", "", 0},
        {2, "0 460 50", false, "", "", "", 0},
    };
    // A fixed seed makes the random colours repeat from run to run.
    std::mt19937 random(7);
    for (const Case& c : cases) {
        const std::string line = std::string("Concrete") + std::string(32, ' ') + c.values;
        const auto record = MaterialFromTextLine(line, c.format, random);
        ASSERT_EQ(record.has_value(), c.accepted) << c.values;
        if (!record) continue;
        EXPECT_EQ(record->Name.Text(), "Concrete");
        EXPECT_EQ(record->ConductivityX.Text(), c.kx) << c.values;
        EXPECT_EQ(record->ConductivityY.Text(), c.ky) << c.values;
        EXPECT_EQ(record->Capacity.Text(), c.capacity) << c.values;
        if (c.colour >= 0) EXPECT_EQ(record->Color, c.colour);
        else EXPECT_TRUE(record->Color >= 0 && record->Color <= 0xFEFEFE);
    }
    EXPECT_FALSE(MaterialFromTextLine("Abc 1", 1, random));        // 5 characters or fewer
    EXPECT_FALSE(MaterialFromTextLine(std::string(40, ' ') + "1 1", 1, random));  // no name
}

TEST(MaterialTextMerge, FileMergeKeepsExistingNamesAndCountsAcceptedLines) {
    TempDir dir;
    const std::string pad(34, ' ');
    // The Steel and New lines are accepted, while "short" and the Bad line are refused. Steel does
    // not replace the existing STEEL, which keeps "45", yet the count of 2 still includes it.
    const fs::path file = dir.Write("m.txt", "Steel " + pad + "7800 460 50\r\nNew   " + pad +
                                                 "1000 1000 1\r\nshort\r\nBad   " + pad + "x y z\r\n");
    MaterialList list;
    list.Add(MakeMaterialRecord("STEEL", "45", "45", "3.6", 1));
    std::mt19937 random(1);
    MaterialAddReport report;
    platform::RecordingDiagnostics diagnostics;
    EXPECT_EQ(MergeMaterialText(file, 2, list, random, report, diagnostics), 2);
    EXPECT_EQ(diagnostics.Boxes.back().Text, "2 valid items added.");
    EXPECT_EQ(list[list.IndexOfText("steel")].ConductivityX.Text(), "45");
    EXPECT_EQ(list[list.IndexOfText("New")].Capacity.Text(), "1");
    // A missing file returns -1 and names the path in a box.
    EXPECT_EQ(MergeMaterialText(dir.Path / "none.txt", 2, list, random, report, diagnostics), -1);
    EXPECT_EQ(diagnostics.Boxes.back().Text, "File was not found: " + (dir.Path / "none.txt").string());
}

// Sorting puts "@1Concrete" at index 0 and "Insulation" at index 1. Objects use the indices 1, 0,
// 1, 5 and -1. So the rows follow first use: Insulation, then Concrete. The repeated index 1 is
// listed once, the out-of-range 5 and -1 are skipped, and the "@1" prefix is dropped from the
// name.
TEST(MaterialTableMemo, EachMaterialOnceWithShortenedNames) {
    MaterialList list;
    list.Add(MakeMaterialRecord("@1Concrete", "2.0", "2.0", "2.4", 0));
    list.Add(MakeMaterialRecord("Insulation", "0.035", "0.035", "0.03", 0));
    DrawingContent drawing = MakeProgramDrawing();
    for (int index : {1, 0, 1, 5, -1}) {
        auto box = std::make_unique<TPipeObj>();
        box->MaterialIndex = index;
        drawing.Layers[1].Objects.push_back(std::move(box));
    }
    const std::string indent(13, ' ');
    EXPECT_EQ(FillMaterialTableMemo(drawing, list),
              (std::vector<std::string>{indent + "Lambda     C", indent + "[W/(m·K)]  [MJ/(m³·K)]",
                                        "Insulation   0.035      0.03   ",
                                        "Concrete     2.0        2.4    "}));
}

TEST(MaterialSourceTable, ShippedTableWritesAMaterialFileThatReadsBack) {
    std::string text, error;
    ASSERT_TRUE(platform::ReadFileBytes(FENTO_TEST_DATA_DIR "/../../resources/materials.txt", text));
    const auto table = ReadMaterialSourceTable(text, error);
    ASSERT_TRUE(table) << error;
    for (const std::string& name : ReservedMaterialNames()) EXPECT_EQ(table->IndexOfText(name), -1);
    // Starts at 1 so that a reset to zero by the parser can be seen.
    std::size_t trailing = 1;
    const auto records = ParseMaterialFile(MaterialFileBytes(*table), error, trailing);
    ASSERT_TRUE(records);
    EXPECT_EQ(trailing, 0u);
    ASSERT_EQ(static_cast<int>(records->size()), table->Count());
    for (int i = 0; i < table->Count(); ++i) EXPECT_EQ((*records)[i], (*table)[i]);
    EXPECT_EQ((*table)[table->IndexOfText("Steel")].Color, 0xB48246);  // 0xRRGGBB turned to BGR
}

// The refused lines are: too few fields, a zero conductivity, a number of 11 characters, a colour
// that is not a number, and two names equal apart from case.
TEST(MaterialSourceTable, RefusesLinesThatWouldMakeABadRecord) {
    const char* const lines[] = {
        "Steel | 50 | 3.51",
        "Steel | 0 | 3.51 | 0x000000",
        "Steel | 50 | 12345678901 | 0x000000",
        "Steel | 50 | 3.51 | blue",
        "Steel | 50 | 3.51 | 0\nSTEEL | 50 | 3.51 | 0",
    };
    for (const char* line : lines) {
        std::string error;
        EXPECT_FALSE(ReadMaterialSourceTable(line, error)) << line;
        EXPECT_TRUE(error.starts_with("Line ")) << line;
    }
}
