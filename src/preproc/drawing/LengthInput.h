#pragma once
// The length-input panel: six fields in the shown unit, relative to the reference point
// (x1, x2, dx along x; y1, y2, dy along the vertical axis of the view, growing upwards), and
// the choice of the side that moves when a width or height is entered. Entering a value sets
// that side, width or height of every selected line object (boxes of all kinds, temperature
// lines, pictures); the formulas are the inverse of the coordinate display, so a typed value is
// shown again unchanged.

#include <cstdint>
#include <optional>
#include <string>

#include "preproc/drawing/DrawingDocument.h"
#include "preproc/PreprocSettings.h"

namespace fento {

enum class LengthField { X1, X2, Dx, Y1, Y2, Dy };

// ApplyLength codes: 1 left, 2 right, 3 width, 4 bottom, 5 top, 6 height.
enum class LengthCode { Left = 1, Right = 2, Width = 3, Bottom = 4, Top = 5, Height = 6 };

struct LengthFields {
    float X1 = 0, X2 = 0, Dx = 0, Y1 = 0, Y2 = 0, Dy = 0;
    bool LowerAdjust = false;  // "lower" ticked; "upper" otherwise
    // The six values are a selected object's edges: a zero is an edge on the reference line
    // and is shown as "0"; otherwise a zero is shown as an empty field.
    bool ObjectShown = false;
    void Clear() {
        X1 = X2 = Dx = Y1 = Y2 = Dy = 0;
        ObjectShown = false;
    }
};

// Enter in a field: dx and dy first set the second (or, with "lower", the first) side from the
// width; then both axes are checked. The message of the first failing check, or nothing with
// the code to apply.
struct LengthEntry {
    std::optional<std::string> Refusal;
    LengthCode Code = LengthCode::Left;
};
LengthEntry EnterLengthField(LengthFields& fields, LengthField field);

// The question for n > 1 selected line objects: "Apply same width to all 3 marked objects?".
std::string ApplyLengthQuestion(LengthCode code, int count);

// Whether the object's size is set by the panel.
bool IsLengthObject(const TcdObject& object);

// Sets the side, width or height of code to every selected line object; e1, e2, d in the shown
// unit. Refuses (returns the message, changes nothing) when a new coordinate would leave the
// drawing's 32-bit range. Records no undo step; returns true when something changed.
struct LengthResult {
    bool Changed = false;
    std::optional<std::string> Refusal;
};
LengthResult ApplyLengthToSelection(DrawingDocument& document, const PreprocSettings& settings,
                                    LengthCode code, float e1, float e2, float d, bool lowerAdjust);

}  // namespace fento
