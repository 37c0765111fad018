/*
 * Checks CompareMaterialNames on Windows-1252 byte strings made from UTF-8 literals. Case is
 * ignored across the whole code page, accented letters sort beside their base letters, and signs,
 * digits and letters follow a fixed order. It also checks that MaterialList keeps that order and
 * refuses a name equal to one already present apart from case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/TextCodec.h"
#include "preproc/materials/MaterialList.h"

using namespace fento;

namespace {
// Converts the literals so the comparison sees the code-page bytes rather than UTF-8.
std::string Raw(const char* utf8) { return platform::Utf8ToCp1252(utf8); }
// Only the sign of a comparison is fixed, not its size.
int Sign(int x) { return (x > 0) - (x < 0); }
}  // namespace

TEST(MaterialNameOrder, ComparesWithoutCaseForEveryLetterOfTheCodePage) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } const cases[] = {
        // One name whatever the case, accented and other letters of the code page included.
        {"Steel", "STEEL", 0},
        {"Äpfel", "äpfel", 0},
        {"ÉCOLE", "école", 0},
        {"ŒUVRE", "œuvre", 0},
        {"ŠKODA", "škoda", 0},
        {"ŽINC", "žinc", 0},
        {"ŸVES", "ÿves", 0},
        {"ÞORN", "þorn", 0},
        {"ØRE", "øre", 0},
        {"×", "÷", -1},  // signs, not letters
        // An accented letter sorts beside its base letter, after the unaccented form.
        {"Apfel", "Äpfel", -1},
        {"Äpfel", "Apfelsine", -1},
        {"Äpfel", "Zement", -1},
        {"Strasse", "Straße", -1},
        {"Straße", "Strassen", -1},
        // Signs before digits before letters; a hyphen or apostrophe is passed over at first.
        {"_Keywords", "10 mm board", -1},
        {"_Keywords", "Air", -1},
        {"(Air)", "_Keywords", -1},
        {"10 mm board", "Air", -1},
        {"Steel 2", "Steel2", -1},
        {"co-op", "coop", -1},
        {"co-op", "cooper", -1},
        {"O'Brien", "Obrist", -1},
        {"Test_Mat_*CYLX", "Test_Mat_*CYLX*CYLY", -1},
    };
    // Each pair is checked both ways, so swapping the names must flip the sign.
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(CompareMaterialNames(Raw(c.a), Raw(c.b))), c.sign) << c.a << " / " << c.b;
        EXPECT_EQ(Sign(CompareMaterialNames(Raw(c.b), Raw(c.a))), -c.sign) << c.b << " / " << c.a;
    }
}

// Add returns the new index, or -1 for a refused name.
TEST(MaterialNameOrder, ListSortsAndRefusesNamesAsOne) {
    MaterialList list;
    for (const char* name : {"Zement", "Apfelsine", "Äpfel", "Air", "_Keywords", "10 mm board", "Apfel"})
        ASSERT_GE(list.Add(MakeMaterialRecord(name, "1", "1", "1", 0)), 0) << name;
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i) names.push_back(list[i].Name.Text());
    EXPECT_EQ(names, (std::vector<std::string>{"_Keywords", "10 mm board", "Air", "Apfel", "Äpfel",
                                               "Apfelsine", "Zement"}));
    EXPECT_EQ(list.Add(MakeMaterialRecord("äPFEL", "2", "2", "2", 0)), -1);
    // The lookup also ignores case, yet "ÄPFEL" and "apfel" find different entries, at 4 and 3.
    EXPECT_EQ(list.IndexOfText("ÄPFEL"), 4);
    EXPECT_EQ(list.IndexOfText("apfel"), 3);
}
