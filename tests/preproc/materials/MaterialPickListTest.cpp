/*
 * Tests the text shown for materials in the pick list, the search through its names, the fixed set
 * of unused names and the keyword keys used to find a material's place. A list is built from names
 * alone, and its own sort decides each index that the expectations name.
 */
#include <gtest/gtest.h>

#include "platform/TextCodec.h"
#include "preproc/materials/MaterialPickList.h"

using namespace fento;

namespace {

MaterialList ListOfNames(std::initializer_list<const char*> names) {
    MaterialList list;
    for (const char* name : names) list.Add(MakeMaterialRecord(name, "1", "1", "1", 0));
    return list;
}

}  // namespace

// The suffix is four spaces, then "L=" when both conductivities are equal or "Lx=…, Ly=…" when
// they differ, then " C=" with the capacity. Empty fields drop their part, so {"", "2", ""} gives
// "    , Ly=2". With every field empty there is no suffix. PickListLine appends the suffix only
// when its flag is true.
TEST(MaterialPickList, TheDataSuffixNamesOneOrTwoConductivitiesAndTheCapacity) {
    struct Case {
        const char *X, *Y, *C, *Suffix;
    };
    const Case cases[] = {
        {"0.6", "0.6", "1.4", "    L=0.6 C=1.4"},
        {"50", "2", "3.588", "    Lx=50, Ly=2 C=3.588"},
        {"0.6", "0.6", "", "    L=0.6"},
        {"", "", "1.4", "     C=1.4"},
        {"", "2", "", "    , Ly=2"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        const TMaterialRecord record = MakeMaterialRecord("Brick", c.X, c.Y, c.C, 0);
        EXPECT_EQ(PickListDataSuffix(record), c.Suffix) << c.X << "|" << c.Y << "|" << c.C;
        EXPECT_EQ(PickListLine(record, true), std::string("Brick") + c.Suffix);
        EXPECT_EQ(PickListLine(record, false), "Brick");
    }
}

// The caption drops the directory and upper-cases the name, including "ä", then adds two spaces
// and the count; "items" is used even for 1.
TEST(MaterialPickList, TheCaptionNamesTheFileUpperCasedAndTheCount) {
    EXPECT_EQ(PickListCaption("/home/me/materials/default.mtl", 12), "DEFAULT.MTL  12 items");
    EXPECT_EQ(PickListCaption("Wärme.mtl", 1), "WÄRME.MTL  1 items");
    EXPECT_EQ(PickListCaption("", 0), "  0 items");
}

// TextChanged searches from the first line. NextHit searches from SearchStart and moves it to the
// hit.
TEST(MaterialPickList, SearchFindsNamesContainingTheTextAndWraps) {
    const MaterialList list = ListOfNames({"Aluminium", "Brick", "Cast aluminium", "Concrete", "Steel"});
    MaterialNameSearch search;
    // Typing selects the first name containing the text, letters compared without case.
    EXPECT_EQ(search.TextChanged(list, "alu"), 0);
    EXPECT_EQ(search.NextHit(list, "alu"), 2);
    EXPECT_EQ(search.SearchStart, 2);
    // "->" after the last hit starts again from the first line.
    EXPECT_EQ(search.NextHit(list, "alu"), 0);
    // Texts that find nothing, or are not searched: the start goes back to the first line.
    for (const char* text : {"", " alu", "wood"}) {
        search.SearchStart = 3;
        EXPECT_FALSE(search.TextChanged(list, text)) << text;
        EXPECT_EQ(search.SearchStart, 0) << text;
        search.SearchStart = 3;
        EXPECT_FALSE(search.NextHit(list, text)) << text;
        EXPECT_EQ(search.SearchStart, 0) << text;
    }
    // "->" from the last line wraps before it searches.
    search.SearchStart = 4;
    EXPECT_EQ(search.NextHit(list, "e"), 3);
    // Only a to z are compared without case.
    const MaterialList accented = ListOfNames({"ÄRMEL", "ärmel x"});
    search.SearchStart = 0;
    // "ärmel" does not match "ÄRMEL", so the hit is the second name.
    EXPECT_EQ(search.TextChanged(accented, platform::Utf8ToCp1252("ärmel")), 1);
}

// "MOD:" is matched as a prefix with its exact case. The other names must match whole.
TEST(MaterialPickList, UnusedNamesAreComparedExactly) {
    for (const char* name : {"Initial temperature area", "MOD:anything", "MOD:", "Frame cavity"})
        EXPECT_TRUE(IsUnusedMaterialName(name)) << name;
    for (const char* name : {"initial temperature area", "mod:x", "Frame cavity 2", "Brick"})
        EXPECT_FALSE(IsUnusedMaterialName(name)) << name;
}

// Lines are split on CRLF or LF, and blank lines are dropped. Of "Aluminium" and "ALUMINIUM" only
// the first is kept. The leading space sorts " Metals" first.
TEST(MaterialPickList, KeywordsAreSortedOnceEachAndKeysFindTheirPlace) {
    const auto keywords = ReadDatabaseKeywords("Wood\r\nAluminium\r\n\r\n Metals\r\nALUMINIUM\nBrick");
    EXPECT_EQ(keywords, (std::vector<std::string>{" Metals", "Aluminium", "Brick", "Wood"}));

    struct KeyCase {
        const char *Text, *LineKey, *KeywordKey;
    };
    const KeyCase keys[] = {
        {"Aluminium", "Alu ", "Alu "}, {"AlfA", "Alf ", "AlfA"},
        {"Al", "Al", "Al"},            {"Alu@", "Alu@", "Alu@"}, {"Alu1", "Alu1", "Alu1"}, {"AluB", "Alu ", "Alu "},
    };
    for (const KeyCase& c : keys) {
        EXPECT_EQ(MaterialLineKey(c.Text), c.LineKey) << c.Text;
        EXPECT_EQ(KeywordKey(c.Text), c.KeywordKey) << c.Text;
    }

    // The keyword under which a material lies, and the first material at or after a key.
    EXPECT_EQ(SortedPlace(keywords, "Alu "), 1);
    // "Bric" lands on "Brick" at 2. "Zinc" lies after every keyword, so the result is -1.
    EXPECT_EQ(SortedPlace(keywords, "Bric"), 2);
    EXPECT_EQ(SortedPlace(keywords, "Zinc"), -1);
    const MaterialList list = ListOfNames({"_Database", "Alu alloy", "Aluminium", "Alumina", "Brick"});
    // KeywordKey("Aluminium") is "Alu ", and the first name at or after it is "Alu alloy" at 1.
    EXPECT_EQ(SortedPlace(list, KeywordKey("Aluminium")), 1);
    EXPECT_EQ(SortedPlace(list, "Zz"), -1);
}
