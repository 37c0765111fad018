#pragma once
// The boundary-condition types as the types window edits them. The window works on each
// definition's type choice (TypeIndex: 0 "Q=const", 1 "T=const", 2 "T(t)=funct"); the rest
// of the program works on the kind letter and the two flags. This file holds the two
// conversions between them, the rule for a new number of types, and the assignment of a
// type to the selected boundary-condition boxes of the drawing.

#include <cstdint>
#include <string>

#include "core/ProblemTables.h"
#include "preproc/drawing/DrawingContent.h"
#include "preproc/PreprocModel.h"

namespace fento {

inline constexpr int BCChoiceHeatFlow = 0;     // "Q=const": value q
inline constexpr int BCChoiceTemperature = 1;  // "T=const": value T and resistance R
inline constexpr int BCChoiceFunction = 2;     // "T(t)=funct": resistance R

// Showing the window: each definition 1..BCTypeDefCount gets its type choice from its letter
// ('A' 0, 'B' 1, 'C' and 'D' 2); 'A', 'B' and 'D' also get the flags of their letter. A 'C'
// definition keeps its flags, which decide its meaning to the solver: showing the window
// changes nothing of the problem. Other letters leave the definition as it is.
void ShowBCTypeDefinitions(ProblemTables& problem);
// The same for one definition.
void ShowBCTypeDefinition(TBCTypeDef& def);

// Storing the table: BCTypeDefCount := count (1..MaxBCTypes); each definition 1..count gets
// letter and flags from its choice (0 'A', 1 'B', 2 or 3 'D', 99 'C'); other choices leave it.
void StoreBCTypeDefinitions(ProblemTables& problem, int count);

// A definition 1..BCTypeDefCount with the letter 'C' or 'D'.
bool AnyFunctionBCType(const ProblemTables& problem);

// Whether the table shows a number column (2 q, 3 T, 4 R) for a type choice.
bool BCTypeColumnShown(int typeIndex, int column);

// A new value of the number of types.
struct BCTypeCountCheck {
    enum Outcome { Ignored, InUse, TooMany, Accepted };
    Outcome Result = Ignored;
    int FieldValue = 0;     // what the number field shows afterwards
    std::string Message;    // information for InUse and TooMany
};
BCTypeCountCheck CheckBCTypeCount(int value, int highestUsed);

// The window's client height for count types between the two panels (pixels).
int BCTypeWindowHeight(int count, int panelHeights);

// The largest type number of all boundary-condition boxes; 0 when there is none.
int HighestBCTypeUsed(const DrawingContent& content);

// Gives every selected boundary-condition box the type and its label the type's number.
// With a non-empty selection the project is marked unsaved and the geometry out of date.
// Returns whether the selection was empty or held a boundary-condition box (the pre-processor
// then shows the type's status text).
bool AssignBCTypeToSelection(PreprocModel& model, int type, std::uint8_t& projectSaved);

}  // namespace fento
