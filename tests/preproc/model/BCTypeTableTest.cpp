/*
 * Checks how boundary-condition type definitions move between their stored form (a kind letter
 * with flux and constant flags) and the dialog's choice index. ShowBCTypeDefinitions fills
 * TypeIndex from the letter, and StoreBCTypeDefinitions writes the letter and flags back from
 * TypeIndex; a round trip of the defaults must leave the solver types unchanged. The tests also
 * cover the check on the number of types, the dialog height, which columns each choice shows, and
 * assigning a type to selected drawing objects. Each case builds its own ProblemTables or
 * PreprocModel, so no state carries from one case to the next.
 */
#include <gtest/gtest.h>

#include "../DrawingBuilder.h"
#include "core/ProblemTables.h"
#include "preproc/model/BCTypeTable.h"
#include "preproc/drawing/Generators.h"
#include "preproc/model/InputDataWriter.h"
#include "preproc/drawing/ProgramObjects.h"

namespace fento {
namespace {

using test::DrawingBuilder;

// The default typeIndex of 7 is not a choice any letter maps to, so a case can tell whether
// showing overwrote it.
TBCTypeDef Def(char letter, std::int16_t flux, std::uint8_t constant, int typeIndex = 7) {
    TBCTypeDef def;
    def.KindLetter = letter;
    def.FluxFlag = flux;
    def.ConstantFlag = constant;
    def.TypeIndex = typeIndex;
    return def;
}

// Before is the stored definition; the other three fields are the index and flags expected after
// showing it.
struct ShowCase {
    TBCTypeDef Before;
    int TypeIndex;
    std::int16_t Flux;
    std::uint8_t Constant;
};

TEST(BCTypeTable, ShowingGivesEachLetterItsChoiceAndChangesNoSolverKind) {
    const ShowCase cases[] = {
        {Def('A', 0, 0), BCChoiceHeatFlow, 1, 1},
        {Def('B', 1, 0), BCChoiceTemperature, 0, 1},
        {Def('D', 1, 1), BCChoiceFunction, 0, 0},
        // A 'C' keeps its flags: read from a project file it is a constant temperature here.
        {Def('C', 0, 1), BCChoiceFunction, 0, 1},
        {Def('X', 1, 0, 5), 5, 1, 0},
    };
    for (const ShowCase& c : cases) {
        ProblemTables problem;
        // Only slot 1 is filled, and the count is set to match that one slot.
        problem.BCTypeDefCount = 1;
        problem.BCTypeDefs[1] = c.Before;
        ShowBCTypeDefinitions(problem);
        SCOPED_TRACE(c.Before.KindLetter);
        const TBCTypeDef& def = problem.BCTypeDefs[1];
        // Showing must never rewrite the letter: 'X' keeps its letter, its index 5 and its flags,
        // while the other letters get their choice.
        EXPECT_EQ(def.KindLetter, c.Before.KindLetter);
        EXPECT_EQ(def.TypeIndex, c.TypeIndex);
        EXPECT_EQ(def.FluxFlag, c.Flux);
        EXPECT_EQ(def.ConstantFlag, c.Constant);
    }
}

TEST(BCTypeTable, ShowingAndStoringTheDefaultsGivesTheSameSolverTypes) {
    ProblemTables problem;
    SetDefaultBCTypeDefs(problem);
    BCTypesFromDefs(problem);
    const auto before = problem.BCTypes;
    ShowBCTypeDefinitions(problem);
    // Storing uses the count that showing left in place, so every default slot is written back
    // before the solver types are rebuilt.
    StoreBCTypeDefinitions(problem, problem.BCTypeDefCount);
    BCTypesFromDefs(problem);
    EXPECT_EQ(problem.BCTypes, before);
}

TEST(BCTypeTable, StoringTurnsEachChoiceIntoItsLetter) {
    struct Case {
        int TypeIndex;
        char Letter;
        std::int16_t Flux;
        std::uint8_t Constant;
    };
    // Choice 0 stores 'A' with flags 1,1 and 1 stores 'B' with 0,1; 2 and 3 both store 'D' with
    // 0,0; 99 stores 'C' with 1,0; choice 4 leaves the 'Q' and its flags 5,6 untouched.
    const Case cases[] = {{0, 'A', 1, 1}, {1, 'B', 0, 1}, {2, 'D', 0, 0},
                          {3, 'D', 0, 0}, {99, 'C', 1, 0}, {4, 'Q', 5, 6}};
    for (const Case& c : cases) {
        ProblemTables problem;
        problem.BCTypeDefs[1] = Def('Q', 5, 6, c.TypeIndex);
        StoreBCTypeDefinitions(problem, 1);
        SCOPED_TRACE(c.TypeIndex);
        EXPECT_EQ(problem.BCTypeDefs[1].KindLetter, c.Letter);
        EXPECT_EQ(problem.BCTypeDefs[1].FluxFlag, c.Flux);
        EXPECT_EQ(problem.BCTypeDefs[1].ConstantFlag, c.Constant);
    }
    ProblemTables problem;
    // Storing also sets the definition count to the count passed in.
    StoreBCTypeDefinitions(problem, 4);
    EXPECT_EQ(problem.BCTypeDefCount, 4);
}

TEST(BCTypeTable, ALoadedFunctionLetterShowsAsFunctionAndIsStoredAsD) {
    ProblemTables problem;
    SetDefaultBCTypeDefs(problem);
    // A 'C' in slot 2 counts as a function type, just as a 'D' does.
    problem.BCTypeDefs[2].KindLetter = 'C';
    EXPECT_TRUE(AnyFunctionBCType(problem));
    ShowBCTypeDefinitions(problem);
    EXPECT_EQ(problem.BCTypeDefs[2].TypeIndex, BCChoiceFunction);
    StoreBCTypeDefinitions(problem, 3);
    EXPECT_EQ(problem.BCTypeDefs[2].KindLetter, 'D');
    // Once slot 2 is 'B', no default slot holds a function letter, so the check turns false.
    problem.BCTypeDefs[2].KindLetter = 'B';
    EXPECT_FALSE(AnyFunctionBCType(problem));
}

TEST(BCTypeTable, NumberOfTypesIsRefusedBelowTheHighestUsedAndAboveTen) {
    struct Case {
        int Value, HighestUsed;
        BCTypeCountCheck::Outcome Result;
        int Field;
        const char* Message;
    };
    // A value of 0 is ignored; 2 is below the highest used type 3, so the field is reset to 3; 12
    // is cut back to 10; 3 and 10 are accepted with no message.
    const Case cases[] = {
        {0, 3, BCTypeCountCheck::Ignored, 0, ""},
        {2, 3, BCTypeCountCheck::InUse, 3, "BC type 3 is in use and cannot be deleted."},
        {12, 0, BCTypeCountCheck::TooMany, 10, "Max number of types is 10"},
        {3, 3, BCTypeCountCheck::Accepted, 3, ""},
        {10, 0, BCTypeCountCheck::Accepted, 10, ""},
    };
    for (const Case& c : cases) {
        const BCTypeCountCheck check = CheckBCTypeCount(c.Value, c.HighestUsed);
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(check.Result, c.Result);
        EXPECT_EQ(check.FieldValue, c.Field);
        EXPECT_EQ(check.Message, c.Message);
    }
}

TEST(BCTypeTable, WindowGrowsByTwentyFivePixelsPerTypeWithinItsLimits) {
    // One more type adds 25 pixels (205 to 230); the last two calls land on the lower limit of 100
    // and the upper limit of 400.
    EXPECT_EQ(BCTypeWindowHeight(3, 80), 205);
    EXPECT_EQ(BCTypeWindowHeight(4, 80), 230);
    EXPECT_EQ(BCTypeWindowHeight(1, 0), 100);
    EXPECT_EQ(BCTypeWindowHeight(10, 300), 400);
}

TEST(BCTypeTable, ColumnsShownFollowTheTypeChoice) {
    // Columns q, T, R per choice.
    const bool shown[4][3] = {{true, false, false}, {false, true, true}, {false, false, true},
                              {false, false, true}};
    for (int choice = 0; choice < 4; ++choice)
        for (int column = 2; column <= 4; ++column)
            EXPECT_EQ(BCTypeColumnShown(choice, column), shown[choice][column - 2]) << choice << column;
    // A choice outside 0 to 3 hides column 4.
    EXPECT_FALSE(BCTypeColumnShown(7, 4));
}

TEST(BCTypeTable, AssigningATypeChangesTheSelectedBoxesAndTheirLabels) {
    PreprocModel model;
    DrawingBuilder builder(model);
    builder.Material("Brick", "0.8", "1.5", 0x2040C0);
    auto& material = builder.Box({0, 1000, 0, 1000, 0, 1000}, "Brick");
    TBCObj& first = builder.BC({-100, 0, 0, 1000, 0, 1000}, 2);
    TBCObj& second = builder.BC({1000, 1100, 0, 1000, 0, 1000}, 3);
    // The label is attached to the first plate, so it must follow that plate's new type.
    auto& label = model.Document().AddNew<TLabelObj>(Creator::cdLabelsBC1);
    label.Text = "2";
    label.FirstAttachment = first.Ref();
    EXPECT_EQ(HighestBCTypeUsed(model.Document().Content()), 3);

    std::uint8_t saved = 1;
    // With nothing selected, the call still succeeds, but it leaves the saved flag as it was and
    // keeps the geometry current.
    EXPECT_TRUE(AssignBCTypeToSelection(model, 4, saved));  // nothing selected: nothing changes
    EXPECT_EQ(saved, 1);
    EXPECT_TRUE(model.GeometryUpToDate());

    model.Document().Select(first);
    model.Document().Select(material);
    // The material box is selected too, but only the BC object changes; the second plate keeps its
    // type 3.
    EXPECT_TRUE(AssignBCTypeToSelection(model, 4, saved));
    EXPECT_EQ(first.BCType, 4);
    EXPECT_EQ(second.BCType, 3);
    EXPECT_EQ(label.Text, "4");
    // A change clears the saved flag and marks the geometry out of date, and the highest used type
    // rises to 4.
    EXPECT_EQ(saved, 0);
    EXPECT_FALSE(model.GeometryUpToDate());
    EXPECT_EQ(HighestBCTypeUsed(model.Document().Content()), 4);

    model.Document().ClearSelection();
    model.Document().Select(material);
    // A selection with no BC object in it makes the call fail.
    EXPECT_FALSE(AssignBCTypeToSelection(model, 1, saved));
}

}  // namespace
}  // namespace fento
