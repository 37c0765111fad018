/*
 * Checks that ParseClimateText turns each climate layout into time-tab-temperature step lines,
 * that a bad field gives false while keeping the lines made before it, and that ImportClimateFile
 * reports unreadable and bad files in diagnostic boxes. Fixed-column layouts are built with
 * Columns.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/files/ClimateImport.h"

using namespace fento;

namespace {

// A fixed-column line: fields placed at their 1-based columns, blanks between.
std::string Columns(std::initializer_list<std::pair<int, std::string>> fields, int width) {
    std::string line(static_cast<std::size_t>(width), 'x');
    // Columns are 1-based and replace keeps the line length: {6, " 212"} overwrites indices 5 to 8
    // of a line that is otherwise filled with x.
    for (const auto& [column, text] : fields) line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    return line;
}

struct ClimateCase {
    const char* name;
    ClimateLayout layout;
    std::string text;
    std::vector<std::string> lines;
};

}  // namespace

TEST(ParseClimateText, ConvertsEachLayoutIntoStepLines) {
    // Temperature, month, day and hour sit at columns 6, 74, 76 and 78. 212 gives 100 and 32 gives
    // 0, a Fahrenheit conversion. Month 3 day 2 gives 60d, since January and February add 59 days.
    const std::string doe = Columns({{6, " 212"}, {74, " 1"}, {76, " 1"}, {78, " 7"}}, 79);
    const std::string doeMarch = Columns({{6, "  32"}, {74, " 3"}, {76, " 2"}, {78, "12"}}, 79);
    // TMY2 temperatures are in tenths, so -123 is -12.3; here a zero day offset is left out,
    // giving 5h rather than 0d5h.
    const std::string tmy2 = Columns({{4, "01"}, {6, "01"}, {8, "05"}, {68, "-123"}}, 80);
    const std::string tmy2Later = Columns({{4, "03"}, {6, "02"}, {8, "00"}, {68, " 215"}}, 80);
    // TRNSYS skips two header lines and takes day, month, hour and the sixth number, even across a
    // line end. In the METEONORM and HELIOS cases the middle record's time lies before the one
    // already written, and the expected lines leave it out.
    const ClimateCase cases[] = {
        {"TRNSYS", ClimateLayout::Trnsys,
         "header one\r\nheader two\r\n  1  1  5 1.0 2.0 -3.5 more\r\n  2  3  0 0 0\r\n12.25\r\n",
         {"5h\t-3.5", "60d0h\t12.25"}},
        {"METEONORM across lines, trailing line end", ClimateLayout::MeteonormStandard,
         "1 2 3 4 5\r\n6 7 8 9 10.5\r\n1 2 3 0 5 6 7 8 9 11\r\n1 2 3 5 5 6 7 8 9 12\r\n",
         {"4h\t10.5", "5h\t12"}},
        {"METEONORM first record at hour 0", ClimateLayout::MeteonormStandard,
         "0 0 0 0 0 0 0 0 0 -1", {"0h\t-1"}},
        {"HELIOS", ClimateLayout::Helios,
         "0 7 0 0 3 1 2 3 4 5 6 7 8 -2.5 rest\n0 7 0 0 0 1 2 3 4 5 6 7 8 4\n0 8 0 0 1 1 2 3 4 5 6 7 8 4\n",
         {"7d3h\t-2.5", "8d1h\t4"}},
        {"DOE", ClimateLayout::Doe, doe + "\r\n" + doeMarch + "\r\n", {"0d7h\t100", "60d12h\t0"}},
        {"TMY2", ClimateLayout::Tmy2, "site header\r\n" + tmy2 + "\r\n" + tmy2Later,
         {"5h\t-12.3", "60d0h\t21.5"}},
        {"SUNCODE", ClimateLayout::Suncode, "12345678 215\r\n12345678 220\r\n12345678-005\r\n",
         {"1h\t21.5", "2h\t22", "3h\t-0.5"}},
        {"MATCH", ClimateLayout::Match, "1234 215\n1234 220\n1234 230", {"1h\t21.5", "5h\t22", "9h\t23"}},
        {"TRNSYS header only", ClimateLayout::Trnsys, "only a header\r\n", {}},
    };
    for (const ClimateCase& c : cases) {
        std::vector<std::string> lines;
        EXPECT_TRUE(ParseClimateText(c.text, c.layout, lines)) << c.name;
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

// 50 °F gives 0d1h 10 before abcd stops DOE; a word in the first HELIOS record leaves no line at
// all.
TEST(ParseClimateText, StopsAtABadFieldKeepingEarlierLines) {
    const ClimateCase cases[] = {
        {"DOE temperature not a number", ClimateLayout::Doe,
         Columns({{6, "  50"}, {74, " 1"}, {76, " 1"}, {78, " 1"}}, 79) + "\r\n" +
             Columns({{6, "abcd"}, {74, " 1"}, {76, " 1"}, {78, " 2"}}, 79),
         {"0d1h\t10"}},
        {"TRNSYS month 13", ClimateLayout::Trnsys, "h\r\nh\r\n  1  1  1 0 0 5\r\n  1 13  1 0 0 5\r\n",
         {"1h\t5"}},
        {"MATCH trailing empty line", ClimateLayout::Match, "1234 215\n\n", {"1h\t21.5"}},
        {"HELIOS word among numbers", ClimateLayout::Helios, "0 7 0 0 3 1 2 3 four 5 6 7 8 9\n", {}},
    };
    for (const ClimateCase& c : cases) {
        std::vector<std::string> lines;
        EXPECT_FALSE(ParseClimateText(c.text, c.layout, lines)) << c.name;
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

TEST(ImportClimateFile, ReportsUnreadableAndBadFiles) {
    const auto folder = std::filesystem::temp_directory_path() / "fento_climate_test";
    std::filesystem::create_directories(folder);
    const auto missing = folder / "missing.dat";
    std::vector<std::string> lines{"0 1"};
    platform::RecordingDiagnostics diagnostics;
    EXPECT_FALSE(ImportClimateFile(missing, ClimateLayout::Match, lines, diagnostics));
    EXPECT_EQ(lines, std::vector<std::string>{"0 1"});
    ASSERT_EQ(diagnostics.Boxes.size(), 1u);
    EXPECT_EQ(diagnostics.Boxes[0].Text, "Error reading file " + missing.string());

    const auto bad = folder / "bad.dat";
    std::ofstream(bad, std::ios::binary) << "1234 215\r\n1234 x\r\n";
    EXPECT_FALSE(ImportClimateFile(bad, ClimateLayout::Match, lines, diagnostics));
    // The earlier content is replaced, not extended: only the line parsed before the bad field is
    // left.
    EXPECT_EQ(lines, std::vector<std::string>{"1h\t21.5"});
    EXPECT_EQ(diagnostics.Boxes.back().Text, "Error in file!");
    std::filesystem::remove_all(folder);
}
