/*
 * Checks that SplitLines accepts CR LF, lone LF and lone CR as line ends, and gives no lines for
 * empty text.
 */
#include <gtest/gtest.h>

#include "platform/TextLines.h"

using fento::platform::SplitLines;

TEST(SplitLines, AcceptsEveryLineEnd) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r\n\r\nc", {"a", "b", "", "c"}},
        {"\n", {""}},
    };
    // A final line end adds no empty line: "a\r\nb\r\n" gives two lines and "\n" gives one.
    for (const auto& [text, lines] : cases) EXPECT_EQ(SplitLines(text), lines) << text;
}
