/*
 * Converts boundary-condition type definitions between the window's type choice and the kind
 * letter with its two flags, checks a new type count and writes a type into the selected
 * boundary-condition boxes and their labels. Showing turns each letter into a choice. Storing
 * turns each choice back into a letter, so a 'C' definition shown as choice 2 is stored back as
 * 'D'. Only choice 99 writes 'C'.
 */
#include "preproc/model/BCTypeTable.h"

#include <algorithm>

#include "preproc/drawing/Generators.h"
#include "preproc/drawing/ProgramObjects.h"

namespace fento {

namespace {

void SetFlags(TBCTypeDef& def, std::int16_t flux, std::uint8_t constant) {
    def.FluxFlag = flux;
    def.ConstantFlag = constant;
}

}  // namespace

void ShowBCTypeDefinition(TBCTypeDef& def) {
    switch (def.KindLetter) {
    case 'A':
        def.TypeIndex = BCChoiceHeatFlow;
        SetFlags(def, 1, 1);
        break;
    case 'B':
        def.TypeIndex = BCChoiceTemperature;
        SetFlags(def, 0, 1);
        break;
    case 'C':
        // The letter alone does not say what the solver makes of the type: its flags do,
        // and they stay until the table is stored.
        def.TypeIndex = BCChoiceFunction;
        break;
    case 'D':
        def.TypeIndex = BCChoiceFunction;
        SetFlags(def, 0, 0);
        break;
    default:
        break;
    }
}

void ShowBCTypeDefinitions(ProblemTables& problem) {
    // BCTypeDefCount is a byte. The clamp keeps the loop inside the array when it exceeds
    // MaxBCTypes, and definitions start at index 1.
    const int count = std::clamp<int>(problem.BCTypeDefCount, 0, MaxBCTypes);
    for (int n = 1; n <= count; ++n) ShowBCTypeDefinition(problem.BCTypeDefs[n]);
}

void StoreBCTypeDefinitions(ProblemTables& problem, int count) {
    // A count below 1 is stored as 1 and one above MaxBCTypes as MaxBCTypes, so a count of 0
    // stores 1 and walks only definition 1.
    count = std::clamp(count, 1, MaxBCTypes);
    problem.BCTypeDefCount = static_cast<std::uint8_t>(count);
    for (int n = 1; n <= count; ++n) {
        TBCTypeDef& def = problem.BCTypeDefs[n];
        switch (def.TypeIndex) {
        case 0:
            def.KindLetter = 'A';
            SetFlags(def, 1, 1);
            break;
        case 1:
            def.KindLetter = 'B';
            SetFlags(def, 0, 1);
            break;
        case 2:
        case 3:
            def.KindLetter = 'D';
            SetFlags(def, 0, 0);
            break;
        case 99:
            def.KindLetter = 'C';
            SetFlags(def, 1, 0);
            break;
        default:
            break;
        }
    }
}

bool AnyFunctionBCType(const ProblemTables& problem) {
    const int count = std::clamp<int>(problem.BCTypeDefCount, 0, MaxBCTypes);
    for (int n = 1; n <= count; ++n)
        if (problem.BCTypeDefs[n].KindLetter == 'C' || problem.BCTypeDefs[n].KindLetter == 'D') return true;
    return false;
}

bool BCTypeColumnShown(int typeIndex, int column) {
    switch (column) {
    case 2: return typeIndex == BCChoiceHeatFlow;
    case 3: return typeIndex == BCChoiceTemperature;
    // Choice 1 shows columns 3 and 4, choice 2 only column 4, choice 0 only column 2.
    case 4: return typeIndex >= 1 && typeIndex <= 3;
    default: return false;
    }
}

BCTypeCountCheck CheckBCTypeCount(int value, int highestUsed) {
    BCTypeCountCheck check;
    check.FieldValue = value;
    // Zero or a negative value stays Ignored, and the field keeps showing it.
    if (value <= 0) return check;
    // The in-use test comes first. For example, value 3 with type 5 in use gives InUse and the
    // field shows 5.
    if (value < highestUsed) {
        check.Result = BCTypeCountCheck::InUse;
        check.FieldValue = highestUsed;
        check.Message = "BC type " + std::to_string(highestUsed) + " is in use and cannot be deleted.";
    } else if (value > MaxBCTypes) {
        check.Result = BCTypeCountCheck::TooMany;
        check.FieldValue = MaxBCTypes;
        check.Message = "Max number of types is " + std::to_string(MaxBCTypes);
    } else {
        check.Result = BCTypeCountCheck::Accepted;
    }
    return check;
}

int BCTypeWindowHeight(int count, int panelHeights) {
    // 25 pixels per type plus the panels plus 50, kept within 100..400. For example, 4 types with
    // panels of 60 give 210, and 20 types give 610, which is cut to 400.
    return std::clamp(count * 25 + panelHeights + 50, 100, 400);
}

int HighestBCTypeUsed(const DrawingContent& content) {
    int highest = 0;
    content.ForEachObject([&](TcdObject& object) {
        if (const auto* box = dynamic_cast<const TBCObj*>(&object)) highest = std::max(highest, box->BCType);
    });
    return highest;
}

bool AssignBCTypeToSelection(PreprocModel& model, int type, std::uint8_t& projectSaved) {
    const auto& selection = model.Document().Selection();
    bool heldBox = false;
    if (!selection.empty()) {
        // Both marks are set as soon as the selection is non-empty, even when it holds no
        // boundary-condition box.
        projectSaved = 0;
        model.SetGeometryUpToDate(false);
        DrawingContent& content = model.Document().Content();
        for (TcdObject* object : selection) {
            auto* box = dynamic_cast<TBCObj*>(object);
            if (!box) continue;
            heldBox = true;
            box->BCType = type;
            const ObjectRef ref = box->Ref();
            content.ForEachObject([&](TcdObject& other) {
                auto* label = dynamic_cast<TLabelObj*>(&other);
                // Only labels made by the BC label creator and attached to this box get the new
                // number.
                if (label && label->CreatorId == Creator::cdLabelsBC1 && label->FirstAttachment == ref)
                    label->Text = std::to_string(type);
            });
        }
    }
    // A selection holding only other objects returns false.
    return selection.empty() || heldBox;
}

}  // namespace fento
