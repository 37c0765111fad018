/*
 * Tests of the strict number readers: the whole text must be the number, with leading blanks
 * allowed but no tab, trailing blank or other base.
 */
#include <gtest/gtest.h>

#include "core/NumberText.h"

using namespace fento;

TEST(TryParseReal, FollowsTheProgramsGrammar) {
    const std::pair<const char*, double> good[] = {
        {"1", 1},     {"-2.5", -2.5}, {"+3", 3},      {"  4e2", 400}, {"5.", 5},
        {".5", 0.5},  {"1E-3", 1e-3}, {"2e+2", 200},  {"1e-400", 0},  {"0.0", 0},
    };
    for (auto [text, value] : good) {
        double parsed = -99;
        EXPECT_TRUE(TryParseReal(text, parsed)) << text;
        EXPECT_DOUBLE_EQ(parsed, value) << text;
    }
    // Overflow as in "1e400" fails while underflow in "1e-400" reads as 0; on failure the output
    // keeps its old value 7.
    for (const char* text : {"", " ", "1 ", "inf", "nan", "0x10", "1,5", "e5", "1e", "1e+",
                             "--1", "1.2.3", ".", "+", "1e400", "\t1"}) {
        double parsed = 7;
        EXPECT_FALSE(TryParseReal(text, parsed)) << text;
        EXPECT_EQ(parsed, 7) << text;
    }
}

TEST(TryParseInt, RefusesFractionsAndOutOfRange) {
    int value = 0;
    EXPECT_TRUE(TryParseInt(" -12", value));
    EXPECT_EQ(value, -12);
    EXPECT_TRUE(TryParseInt("2147483647", value));
    EXPECT_EQ(value, 2147483647);
    EXPECT_TRUE(TryParseInt("-2147483648", value));
    // Values outside the 32-bit int range, fractions and exponents are refused.
    for (const char* text : {"2147483648", "-2147483649", "1.0", "1e3", "", "-", "3 ", "99999999999999999999999"})
        EXPECT_FALSE(TryParseInt(text, value)) << text;
}
