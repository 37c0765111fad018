/*
 * Table tests of the text helpers: seven-character number fields, time strings in y/q/d/h/m/s
 * units, bracket stripping, integer lists with ranges, and the colour helpers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Helpers.h"

using namespace fento;

struct FormatCase {
    double x;
    bool trim;
    const char* text;
};

TEST(FormatValue, WritesSevenCharacterFieldByMagnitude) {
    // Fields are right-aligned in seven characters unless trim is set, but the exponent form can
    // run longer, as "-1.23E005" has nine. 0.00047 rounds to 0.0005, 5e-5 switches to the exponent
    // form, 5e-7 prints as 0, and 99999.9 rounds up into "1E005".
    const FormatCase cases[] = {
        {0.005, false, "  0.005"},    {0.0123, false, " 0.0123"},  {123.456, false, " 123.46"},
        {123456, false, "1.23E005"},  {5e-6, false, " 5E-006"},    {0.00047, false, " 0.0005"},
        {0.0005, false, " 0.0005"},   {0.002, false, "  0.002"},   {5e-7, false, "      0"},
        {99999.9, false, "  1E005"},  {-5e-7, false, "      0"},   {-0.0123, false, "-0.0123"},
        {-123456, false, "-1.23E005"}, {-0.00047, false, "-0.0005"}, {0.5, false, "    0.5"},
        {12345.6, false, "  12346"},  {1e-4, false, " 0.0001"},    {5e-5, false, " 5E-005"},
        {1e-3, false, "  0.001"},     {0.25, true, "0.25"},        {123456, true, "1.23E005"},
        {5e-6, true, "5E-006"},       {0, true, "0"},              {1e300, false, "  1E300"},
        {0.1, false, "    0.1"},      {1, false, "      1"},       {-2.5e-9, true, "0"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatValue(c.x, c.trim), c.text) << "x = " << c.x << " trim = " << c.trim;
}

TEST(FormatValue, WritesNonFiniteValuesAsText) {
    // Non-finite values print as words in the same field.
    EXPECT_EQ(FormatValue(std::numeric_limits<double>::quiet_NaN(), false), "    NaN");
    EXPECT_EQ(FormatValue(std::numeric_limits<double>::infinity(), true), "INF");
    EXPECT_EQ(FormatValue(-std::numeric_limits<double>::infinity(), false), "   -INF");
}

TEST(FormatStoredValue, KeepsFormatValuesTextUnlessItWouldChangeTheValue) {
    const struct {
        double x;
        const char* text;
    } cases[] = {
        {0.2, "0.2"},          // FormatValue's text where it carries the value
        {1.2345, "1.2345"},
        {0.0123, "0.0123"},
        {0.0015, "0.0015"},    // FormatValue keeps one digit below 0.01: "0.002"
        {0.0075, "0.0075"},    // half of a 15 mm segment
        {0.00015, "0.00015"},  // the fixed branch's four decimals: "0.0002"
        {5e-7, "5e-07"},       // FormatValue writes 0
        {123456, "123456"},    // three digits above 1e5: "1.23E005"
        {-0.0025, "-0.0025"},
        {0, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatStoredValue(c.x), c.text) << c.x;
}

TEST(StripBrackets, RemovesFirstBracketOfEachKindAndBlanks) {
    const std::pair<const char*, const char*> cases[] = {
        {" [2h] ", "2h"}, {"[ 5 ]", "5"}, {"[[1]]", "[1]"}, {"3d", "3d"}, {"", ""}};
    // Surrounding blanks and blanks inside the brackets go, as "[ 5 ]" gives "5", while "[[1]]"
    // keeps its inner pair.
    for (auto [in, out] : cases) {
        std::string s = in;
        StripBrackets(s);
        EXPECT_EQ(s, out) << in;
    }
}

TEST(SecondsToTimeStr, WritesUnitGroupsWithinFourteenCharacters) {
    // With y = 3.1536e7 s and q = 2.628e6 s this is 1000 y 11 q 29 d 23 h 59 m 59 s; the expected
    // text stops at the hours to stay within fourteen characters, without rounding them up.
    const double longDuration = 1000 * 3.1536e7 + 11 * 2.628e6 + 29 * 86400.0 + 23 * 3600.0 + 59 * 60.0 + 59;
    // Seconds round half up, so 0.5 gives "1s", and below that, zero or negative gives "0s"; 119.7
    // rounds to 120 s and shows as "2m".
    const std::pair<double, const char*> cases[] = {
        {0.4, "0s"},         {0, "0s"},          {-5, "0s"},           {0.5, "1s"},
        {119.7, "2m"},       {90061, "1d1h1m1s"}, {3.1536e7, "1y"},     {3600, "1h"},
        {2.628e6 + 2, "1q2s"}, {longDuration, "1000y11q29d23h"},
        // A rounding of the seconds carries into the larger units.
        {3599.5, "1h"},      {86399.6, "1d"},     {60.4, "1m"},         {60.5, "1m1s"},
    };
    for (auto [x, text] : cases) EXPECT_EQ(SecondsToTimeStr(x), text) << x;
}

TEST(SecondsToTimeStr, HugeAndNonFiniteValuesStayWithinTheField) {
    for (double x : {1e30, 1e308, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_LE(SecondsToTimeStr(x).size(), 14u) << x;
    }
    EXPECT_EQ(SecondsToTimeStr(std::numeric_limits<double>::quiet_NaN()), "0s");
}

TEST(TimeStrings, ReadAndValidate) {
    struct Case {
        const char* text;
        double seconds;
        int valid;
    };
    // TimeStrToSeconds still reads texts that IsValidTimeStr refuses, such as "2H" and "1hs"; a
    // bare trailing number counts as seconds, so "1h30" is 3630 s.
    const Case cases[] = {
        {"[2h]", 7200, 1},       {"2H", 7200, 0},     {"", 0, 0},         {"1hs", 3600, 0},
        {"1d1h1m1s", 90061, 1},  {"90", 90, 1},       {"90s", 90, 1},     {"1y", 3.1536e7, 1},
        {"2q", 5.256e6, 1},      {"1.5h", 5400, 1},   {"1e2s", 100, 1},   {"s", 0, 0},
        {"1d 2h", 93600, 1},     {"abc", 0, 0},       {"1,5h", 0, 0},     {"inf", 0, 0},
        {"1h30", 3630, 1},       {"0x10", 0, 0},      {"  [ 3m ] ", 180, 1},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(TimeStrToSeconds(c.text), c.seconds) << c.text;
        EXPECT_EQ(IsValidTimeStr(c.text), c.valid) << c.text;
    }
}

TEST(ParseIntegerList, ReadsNumbersAndRanges) {
    struct Case {
        const char* text;
        std::vector<int> items;
        bool result;
    };
    // A reversed range adds nothing, a leading minus is dropped, zero is skipped and a double
    // blank ends the list; a number too large for an int is skipped when more follow but makes the
    // result false when it is the last.
    const Case cases[] = {
        {"1-3 5 7-9", {1, 2, 3, 5, 7, 8, 9}, true},
        {"5-3", {}, true},
        {"1  3", {1}, true},
        {"-3", {3}, true},
        {"", {}, false},
        {"   ", {}, false},
        {"0 2", {2}, true},
        {"4 x", {4}, false},
        {"99999999999 2", {2}, true},
        {"2 99999999999", {2}, false},
        {"3-99999999999", {}, false},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        IndexedArray<int, 1, MaxRecordSurfaces> items{};
        // count starts at -1 so each case also shows that ParseIntegerList writes it.
        int count = -1;
        const bool result = ParseIntegerList(text, items, count);
        EXPECT_EQ(result, c.result) << c.text;
        ASSERT_EQ(count, static_cast<int>(c.items.size())) << c.text;
        for (int n = 1; n <= count; ++n) EXPECT_EQ(items[n], c.items[n - 1]) << c.text;
    }
}

TEST(ParseIntegerList, StoresAtMost250Numbers) {
    // The cap spans ranges: in "1-200 300-400", 200 numbers from the first range and 50 from the
    // second make 250.
    for (const char* text : {"1-300", "1-2000000000", "1-200 300-400"}) {
        std::string list = text;
        IndexedArray<int, 1, MaxRecordSurfaces> items{};
        int count = 0;
        EXPECT_TRUE(ParseIntegerList(list, items, count));
        EXPECT_EQ(count, 250) << text;
        EXPECT_EQ(items[1], 1);
        EXPECT_EQ(items[200], 200);
    }
}

TEST(Colors, TypeColorAndRandomColor) {
    ProblemTables problem;
    problem.BCTypes[3].Color = 0x123456;
    EXPECT_EQ(BCTypeColor(problem, 3), 0x123456);
    // Type numbers outside the table, here 0 and 11, fall back to 255.
    EXPECT_EQ(BCTypeColor(problem, 0), 255);
    EXPECT_EQ(BCTypeColor(problem, 11), 255);

    // The fixed seed keeps the thousand draws the same on each run; each channel stays at or below
    // 254 and the top byte stays clear.
    std::mt19937 random(7);
    for (int n = 0; n < 1000; ++n) {
        const int color = RandomColor(random);
        EXPECT_LE(color & 0xFF, 254);
        EXPECT_LE((color >> 8) & 0xFF, 254);
        EXPECT_LE((color >> 16) & 0xFF, 254);
        EXPECT_EQ(color >> 24, 0);
    }
}
