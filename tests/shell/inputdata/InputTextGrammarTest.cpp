/*
 * Tests the token readers that take numbers one at a time from the front of a line, and
 * NextDataLine. NextDataLine pulls data lines from a FakeInputEditor and moves InputTextState's
 * cursor.
 */
#include <gtest/gtest.h>

#include "core/State.h"
#include "FakeInputEditor.h"
#include "shell/inputdata/InputTextGrammar.h"

using namespace fento;

// Each call removes one blank-separated token from the front of the line, even when the token
// fails to convert. What is left keeps its leading blank. Because a tab is not a separator, "1\t2"
// forms one token, which fails.
TEST(InputTokens, ConsumeOneTokenWhetherOrNotItConverts) {
    struct Case {
        const char* line;
        bool converts;
        int value;
        const char* rest;
    };
    const Case cases[] = {
        {"  12 34  ", true, 12, " 34"},
        {"-7", true, -7, ""},
        {"+3 x", true, 3, " x"},
        {"1.0 2", false, 99, " 2"},     // a real is no integer
        {"abc 2", false, 99, " 2"},     // consumed although it failed
        {"1\t2 3", false, 99, " 3"},    // a tab is no separator
        {"\t 5\t", true, 5, ""},        // tabs at the ends are trimmed
        {"", false, 99, ""},
        {"99999999999 1", false, 99, " 1"},
    };
    for (const Case& c : cases) {
        std::string line = c.line;
        // The value 99 shows that a failed conversion leaves the output unchanged.
        int value = 99;
        EXPECT_EQ(ReadIntToken(value, line), c.converts) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
        EXPECT_EQ(line, c.rest) << c.line;
    }
}

// 1e-50 underflows to 0 and is accepted, while 1e39 and larger overflow a float and are refused. A
// comma decimal and "inf" are refused as well.
TEST(InputTokens, RealsAreSinglePrecisionAndRefuseWhatSingleCannotHold) {
    struct Case {
        const char* line;
        bool converts;
        float value;
    };
    const Case cases[] = {
        {"0.1", true, 0.1f}, {"-2.5E+3", true, -2500.0f}, {"1e-50", true, 0.0f},
        {"3e38", true, 3e38f}, {"1e39", false, -1.0f}, {"-1e300", false, -1.0f},
        {"1,5", false, -1.0f}, {"inf", false, -1.0f},
    };
    for (const Case& c : cases) {
        std::string line = c.line;
        float value = -1.0f;
        EXPECT_EQ(ReadRealToken(value, line), c.converts) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
    }
}

// Leading blanks are skipped, but the blank that ends the token is kept in text. The last token
// has no such blank.
TEST(InputTokens, RealTokenTextKeepsTheBlankThatEndedIt) {
    std::string line = "  0.25 1.5  ";
    std::string text;
    float value = 0;
    ASSERT_TRUE(ReadRealTokenText(value, line, text));
    EXPECT_EQ(text, "0.25 ");
    ASSERT_TRUE(ReadRealTokenText(value, line, text));
    EXPECT_EQ(text, "1.5");
    EXPECT_EQ(line, "");
}

// The cursor counts from 1 and points past the line just returned. "4 5" is the fifth line, so the
// cursor becomes 6. At the end the last line comes back even though it starts with ';'. After
// that, calls return "" and the cursor stays at 7.
TEST(NextDataLine, SkipsBlankAndCommentLinesAndKeepsTheLastLineWhenTheTextRunsOut) {
    FakeInputEditor editor;
    editor.Lines = {"% head", "", " \t ", "  ; note", "4 5", "; tail"};
    InputTextState reader;
    EXPECT_EQ(NextDataLine(reader, editor), "4 5");
    EXPECT_EQ(reader.InputLineCursor, 6);
    EXPECT_EQ(NextDataLine(reader, editor), "; tail");
    EXPECT_EQ(reader.InputLineCursor, 7);
    EXPECT_EQ(NextDataLine(reader, editor), "");
    EXPECT_EQ(reader.InputLineCursor, 7);
}

// The limit counts characters, not bytes, so the two-byte é is kept whole and the '7' after it is
// dropped.
TEST(NextDataLine, TakesAtMost2001CharactersOfALine) {
    FakeInputEditor editor;
    std::string longLine(2000, '1');
    longLine += "\xC3\xA9" "7";  // the 2001st character takes two bytes
    editor.Lines = {longLine};
    InputTextState reader;
    EXPECT_EQ(NextDataLine(reader, editor), std::string(2000, '1') + "\xC3\xA9");
}
