/*
 * Tests the rules that turn typed material fields into a record, commit an edited record into the
 * list, and move the selection by a typed letter. Each table case runs under SCOPED_TRACE with its
 * own RecordingDiagnostics, so the message boxes of one case never mix with another's. The boxes
 * are compared as a list of texts, so both the wording and the order of the messages count.
 */
#include <gtest/gtest.h>

#include "preproc/materials/MaterialEditRules.h"

using namespace fento;
using platform::RecordingDiagnostics;

namespace {

// Every entry gets the numbers "1" and colour 0, so a later check can tell whether an edit wrote
// its own values. The list keeps itself in name order, so {"Steel", "Concrete"} puts Concrete at
// index 0 and Steel at index 1.
MaterialList Names(std::initializer_list<const char*> names) {
    MaterialList list;
    for (const char* name : names) list.Add(MakeMaterialRecord(name, "1", "1", "1", 0));
    return list;
}

// Keeps only the texts, in the order the boxes were raised.
std::vector<std::string> BoxTexts(const RecordingDiagnostics& diagnostics) {
    std::vector<std::string> texts;
    for (const auto& box : diagnostics.Boxes) texts.push_back(box.Text);
    return texts;
}

}  // namespace

// Names and numbers are trimmed of surrounding spaces. A blank name becomes "X". A value that is
// zero, negative or not a number (including "1,5" and an empty field) becomes "1.0", with one
// message for each field in the order x, y, capacity. "1e-2" is accepted.
TEST(MaterialEditRules, StoringTheFieldsTrimsCutsAndReplacesWhatIsNotAPositiveNumber) {
    struct Case {
        const char *Name, *X, *Y, *C;
        const char *StoredName, *StoredX, *StoredY, *StoredC;
        std::vector<std::string> Messages;
    };
    const std::string renamed = "Name can not be empty. Material will be renamed to X.";
    const std::string badX = "Invalid thermal conductivity in x-dir. Value will be set to 1.";
    const std::string badY = "Invalid thermal conductivity in y-dir. Value will be set to 1.";
    const std::string badC = "Invalid heat capacity. Value will be set to 1.";
    // A kept value stays as typed: in the fourth case ky "1" is not rewritten to "1.0". In the
    // fifth case "0.000000001" is cut to "0.00000000", which is zero, so only the y field is
    // reported.
    const Case cases[] = {
        {" Brick ", " 0.6", "0.6 ", "1.4", "Brick", "0.6", "0.6", "1.4", {}},
        {"   ", "1e-2", "2", "3", "X", "1e-2", "2", "3", {renamed}},
        {"A", "0", "-1", "abc", "A", "1.0", "1.0", "1.0", {badX, badY, badC}},
        {"A", "1,5", "1", "", "A", "1.0", "1", "1.0", {badX, badC}},
        // Cut to the field first: eleven characters keep ten, and the ten are checked.
        {"A", "12345678901", "0.000000001", "1.23456789e", "A", "1234567890", "1.0", "1.23456789",
         {badY}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + "|" + c.X + "|" + c.Y + "|" + c.C);
        RecordingDiagnostics diagnostics;
        // The colour and brush style are passed through unchanged in every case.
        const TMaterialRecord record = StoreMaterialFields(c.Name, c.X, c.Y, c.C, 0x123456, 3, diagnostics);
        EXPECT_EQ(record.Name.Text(), c.StoredName);
        EXPECT_EQ(record.ConductivityX.Text(), c.StoredX);
        EXPECT_EQ(record.ConductivityY.Text(), c.StoredY);
        EXPECT_EQ(record.Capacity.Text(), c.StoredC);
        EXPECT_EQ(record.Color, 0x123456);
        EXPECT_EQ(record.BrushStyle, 3);
        EXPECT_EQ(BoxTexts(diagnostics), c.Messages);
    }
    RecordingDiagnostics diagnostics;
    const std::string longName(60, 'n');
    // Raw is compared, so the cut to 50 characters applies to the stored name itself.
    EXPECT_EQ(StoreMaterialFields(longName, "1", "1", "1", 0, 0, diagnostics).Name.Raw(), std::string(50, 'n'));
}

// The result is the entry's index after the commit, or -1 when the edit is refused. Names are
// compared without case. A modify that changes only the case keeps its own entry. A rename is
// placed again in name order, so "Aluminium" lands at index 0.
TEST(MaterialEditRules, CommittingAnEditAddsRenamesOrRefusesATakenName) {
    struct Case {
        const char* Title;
        MaterialEditMode Mode;
        int Selected;
        const char* NewName;
        int Result;
        std::vector<std::string> After;
        bool Told;
    };
    const Case cases[] = {
        {"insert a new name", MaterialEditMode::Inserting, -1, "Brick", 0, {"Brick", "Concrete", "Steel"}, false},
        {"insert a taken name", MaterialEditMode::Inserting, -1, "STEEL", -1, {"Concrete", "Steel"}, true},
        {"modify keeping the name", MaterialEditMode::Modifying, 1, "Steel", 1, {"Concrete", "Steel"}, false},
        {"modify changing the case", MaterialEditMode::Modifying, 1, "STEEL", 1, {"Concrete", "STEEL"}, false},
        {"rename to a free name", MaterialEditMode::Modifying, 1, "Aluminium", 0, {"Aluminium", "Concrete"}, false},
        {"rename onto another entry", MaterialEditMode::Modifying, 1, "concrete", -1, {"Concrete", "Steel"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        // A fresh list for each case, since a commit changes it.
        MaterialList list = Names({"Steel", "Concrete"});
        RecordingDiagnostics diagnostics;
        // These values differ from the list's "1", so the check below can see whether a refused
        // rename wrote anything.
        TMaterialRecord record = MakeMaterialRecord(c.NewName, "50", "50", "3.6", 7);
        EXPECT_EQ(CommitMaterialEdit(list, record, c.Mode, c.Selected, diagnostics), c.Result);
        std::vector<std::string> after;
        for (int i = 0; i < list.Count(); ++i) after.push_back(list[i].Name.Text());
        EXPECT_EQ(after, c.After);
        ASSERT_EQ(diagnostics.Boxes.size(), c.Told ? 1u : 0u);
        if (c.Told) EXPECT_EQ(diagnostics.Boxes[0].Text, std::string(c.NewName) + " already exists. This will not be replaced.");
        // A refused rename leaves the edited entry's values as they were.
        if (c.Result < 0 && c.Mode == MaterialEditMode::Modifying) EXPECT_EQ(list[1].ConductivityX.Raw(), "1");
    }
}

// The search starts after the selected entry, ignores case and wraps round. For example, {3, 'b'}
// starts after "brick", finds no 'b' in "Concrete", wraps and lands on "Beech" at index 1. {4,
// 'c'} wraps back to the selected entry itself, because it is the only match.
TEST(MaterialEditRules, ATypedLetterSelectsTheNextNameWithItAndWrapsRound) {
    const MaterialList list = Names({"Aluminium", "brick", "Beech", "Concrete", "Birch"});
    // Sorted: Aluminium, Beech, Birch, brick, Concrete.
    struct Case {
        int Selected;
        char Letter;
        int Expected;
    };
    const Case cases[] = {
        {-1, 'b', 1}, {0, 'B', 1}, {1, 'b', 2}, {3, 'b', 1}, {4, 'c', 4}, {4, 'a', 0}, {2, 'z', -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Selected) + c.Letter);
        EXPECT_EQ(NextIndexByLetter(list, c.Selected, c.Letter), c.Expected);
    }
    // An empty list gives -1 even with no selection.
    EXPECT_EQ(NextIndexByLetter(MaterialList(), -1, 'a'), -1);
}
