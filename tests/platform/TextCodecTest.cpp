#include <gtest/gtest.h>

#include "platform/TextCodec.h"

using namespace fento::platform;

TEST(TextCodec, EveryByteRoundTrips) {
    std::string bytes;
    for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
    const std::string utf8 = Cp1252ToUtf8(bytes);
    EXPECT_EQ(Utf8ToCp1252(utf8), bytes);
    EXPECT_EQ(Utf8Length(utf8), 256u);
}

TEST(TextCodec, MapsTheCodePagesOwnCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {"\xB2", "²"}, {"\xB0""C", "°C"}, {"\x80", "€"}, {"\x9F", "Ÿ"}, {"\xE9t\xE9", "été"},
        {"\x81", "\xC2\x81"},  // undefined in the code page: the C1 control of the same value
    };
    for (const auto& [cp1252, utf8] : cases) {
        EXPECT_EQ(Cp1252ToUtf8(cp1252), utf8);
        EXPECT_EQ(Utf8ToCp1252(utf8), cp1252);
    }
}

TEST(TextCodec, CharactersOutsideTheCodePageAndBadUtf8) {
    EXPECT_EQ(Utf8ToCp1252("a\xE2\x88\x9E" "b"), "a?b");            // ∞ is not in the code page
    EXPECT_EQ(Utf8ToCp1252("\xF0\x9F\x99\x82", '_'), "_");           // four-byte character
    EXPECT_EQ(Utf8ToCp1252("x\xC3"), "x\xC3");                       // cut sequence kept as a byte
    EXPECT_EQ(Utf8ToCp1252("\xC0\xAF"), "\xC0\xAF");                 // over-long form refused
}

// File names are upper-cased in full: the code page's letters, the rest of the Latin alphabets,
// Greek with its accents, Cyrillic and Armenian; what has no capital of the same length, and
// bytes that are no UTF-8, stay.
TEST(TextCodec, UpperCasesEveryLetterOfAUtf8Text) {
    const std::pair<const char*, const char*> cases[] = {
        {"été.ijk", "ÉTÉ.IJK"}, {"œuvre šampon žal ÿ", "ŒUVRE ŠAMPON ŽAL Ÿ"},
        {"àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ", "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ"},
        {"ąčęłńőřůű", "ĄČĘŁŃŐŘŮŰ"}, {"ĺľ źż", "ĹĽ ŹŻ"}, {"αβγ ως", "ΑΒΓ ΩΣ"}, {"жёлтый", "ЖЁЛТЫЙ"},
        {"straße ı µ ÷ 1a", "STRAßE ı µ ÷ 1A"}, {"ÉTÉ", "ÉTÉ"}, {"x\xE9y\xC3", "X\xE9Y\xC3"},
        {"a\xF0\x9F\x99\x82z", "A\xF0\x9F\x99\x82Z"},
        // Letters beyond the code page and Latin Extended-A: Greek with accents, Romanian,
        // Vietnamese, Croatian digraphs, Ukrainian, Armenian.
        {"άλφα έήί όύώ ϊΐ", "ΆΛΦΑ ΈΉΊ ΌΎΏ Ϊΐ"}, {"ștefan țară ǎǐ", "ȘTEFAN ȚARĂ ǍǏ"},
        {"ơư ạệỹ ƒ", "ƠƯ ẠỆỸ Ƒ"}, {"ǆ ǅ ǉ", "Ǆ Ǆ Ǉ"}, {"ґанок", "ҐАНОК"}, {"բարեւ", "ԲԱՐԵՒ"},
    };
    for (const auto& [text, upper] : cases) EXPECT_EQ(Utf8ToUpper(text), upper) << text;
}

// A text another program saved: its byte-order mark says how it is written; without one it is
// the code page's.
TEST(TextCodec, ReadsATextByItsByteOrderMark) {
    using namespace std::string_literals;
    const std::pair<std::string, std::string> cases[] = {
        {"\xEF\xBB\xBF" "1 \xC3\xA9t\xC3\xA9\r\n", "1 été\r\n"},
        {"\xFF\xFE" "1\0 \0\xE9\0\r\0\n\0"s, "1 é\r\n"},
        {"\xFE\xFF" "\0" "1\0 \0\xE9"s, "1 é"},
        {"\xFF\xFE" "\x3D\xD8\x42\xDE"s, "\xF0\x9F\x99\x82"},                  // a pair of surrogates
        {"\xFF\xFE" "\x3D\xD8" "a\0"s, "\xEF\xBF\xBD" "a"},                    // a lone surrogate
        {"\xFF\xFE" "a\0b"s, "a\xEF\xBF\xBD"},                                 // an odd last byte
        {"1 \xE9t\xE9", "1 été"},                                              // no mark
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(DecodeTextBytes(bytes), text) << bytes;
}
