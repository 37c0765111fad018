/*
 * Turns values typed into the length panel into edge coordinates of the selected line objects.
 * EnterLengthField checks the six fields against each other and yields the code to apply.
 * ApplyLengthToSelection then converts e1, e2 or d through the scale, the unit and the reference
 * point into one new edge for each selected length object. Every new edge is computed before any
 * is written, so an overflow leaves the drawing untouched; attached points and labels are moved
 * afterwards.
 */
#include "preproc/drawing/LengthInput.h"

#include <cmath>
#include <limits>
#include <vector>

#include "preproc/drawing/DisplayUnits.h"
#include "preproc/drawing/DrawingContent.h"
#include "preproc/drawing/ProgramObjects.h"

namespace fento {

// Dx and Dy first move one side from the other. With "upper", X1 = 2 and Dx = 3 give X2 = 5; with
// "lower", X2 = 5 and Dx = 3 give X1 = 2. Dx and Dy are then recomputed from the sides, so an
// entered X1 or X2 also updates the width.
LengthEntry EnterLengthField(LengthFields& f, LengthField field) {
    LengthEntry entry;
    const bool lower = f.LowerAdjust;
    if (field == LengthField::Dx) {
        if (!(f.Dx > 0)) return {"dx has to be greater than zero.", LengthCode::Width};
        (lower ? f.X1 : f.X2) = lower ? f.X2 - f.Dx : f.X1 + f.Dx;
    } else if (field == LengthField::Dy) {
        if (!(f.Dy > 0)) return {"dy has to be greater than zero.", LengthCode::Height};
        (lower ? f.Y1 : f.Y2) = lower ? f.Y2 - f.Dy : f.Y1 + f.Dy;
    }
    // Both axes are checked whichever field was entered.
    if (!(f.Dx > 0)) return {"dx has to be greater than zero.", LengthCode::Left};
    if (f.X1 >= f.X2) return {"x2 has to be greater than x1", LengthCode::Left};
    f.Dx = f.X2 - f.X1;
    if (!(f.Dy > 0)) return {"dy has to be greater than zero.", LengthCode::Left};
    if (f.Y1 >= f.Y2) return {"y2 has to be greater than y1", LengthCode::Left};
    f.Dy = f.Y2 - f.Y1;
    switch (field) {
    case LengthField::X1: entry.Code = LengthCode::Left; break;
    case LengthField::X2: entry.Code = LengthCode::Right; break;
    case LengthField::Dx: entry.Code = LengthCode::Width; break;
    case LengthField::Y1: entry.Code = LengthCode::Bottom; break;
    case LengthField::Y2: entry.Code = LengthCode::Top; break;
    case LengthField::Dy: entry.Code = LengthCode::Height; break;
    }
    return entry;
}

std::string ApplyLengthQuestion(LengthCode code, int count) {
    static const char* const pieces[] = {
        "Apply same left side to all ",   "Apply same right side to all ", "Apply same width to all ",
        "Apply same bottom side to all ", "Apply same top side to all ",   "Apply same height to all "};
    // Codes start at 1, hence the minus one: Left with a count of 2 gives "Apply same left side to
    // all 2 marked objects?".
    return pieces[static_cast<int>(code) - 1] + std::to_string(count) + " marked objects?";
}

// Every class accepted here is declared in ProgramObjects.h as a TLineObj subclass, and the
// static_cast in ApplyLengthToSelection relies on that.
bool IsLengthObject(const TcdObject& object) {
    switch (object.Class()) {
    case ObjectClass::Pipe:
    case ObjectClass::BoundaryCondition:
    case ObjectClass::CutOut:
    case ObjectClass::TempLine:
    case ObjectClass::Picture: return true;
    default: return false;
    }
}

namespace {

// The four edges of a line object: references to the fields that hold them.
struct Edges {
    std::int32_t* Left;
    std::int32_t* Right;
    std::int32_t* Top;     // smaller kit y: the upper edge
    std::int32_t* Bottom;  // larger kit y: the lower edge
};

Edges EdgesOf(TLineObj& line) {
    // The edges come from comparing the two ends, so the stored order of the ends does not matter:
    // X = 50 and EndX = 10 make EndX the left edge.
    const bool xFirst = line.X <= line.EndX;
    const bool yFirst = line.Y <= line.EndY;
    return {xFirst ? &line.X : &line.EndX, xFirst ? &line.EndX : &line.X,
            yFirst ? &line.Y : &line.EndY, yFirst ? &line.EndY : &line.Y};
}

// base + value × k, or nothing when the result leaves the 32-bit range.
std::optional<std::int32_t> Offset(double base, double value, double k) {
    // The range is checked before the cast, since converting an out-of-range double to int32 is
    // undefined; base 1000, value 2.5 and k 400 give 2000.
    const double result = std::nearbyint(base + value * k);
    if (!std::isfinite(result) || result < std::numeric_limits<std::int32_t>::min() ||
        result > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(result);
}

// The new value of one edge for code, or nothing on overflow.
std::optional<std::int32_t> NewEdge(const Edges& e, LengthCode code, double rx, double rv, double k,
                                    float e1, float e2, float d, bool lower) {
    // Bottom and top subtract because the view's y grows upwards while the stored y grows
    // downwards. Width and height count from the fixed edge: with "lower", the left edge becomes
    // Right − d·k and the bottom becomes Top + d·k.
    switch (code) {
    case LengthCode::Left: return Offset(rx, e1, k);
    case LengthCode::Right: return Offset(rx, e2, k);
    case LengthCode::Width: return lower ? Offset(*e.Right, -d, k) : Offset(*e.Left, d, k);
    case LengthCode::Bottom: return Offset(rv, -e1, k);
    case LengthCode::Top: return Offset(rv, -e2, k);
    case LengthCode::Height: return lower ? Offset(*e.Top, d, k) : Offset(*e.Bottom, -d, k);
    }
    return std::nullopt;
}

// This must name the same edge that NewEdge computes for the same code and lower flag; otherwise
// the new value lands on the fixed edge.
std::int32_t* EdgeOf(const Edges& e, LengthCode code, bool lower) {
    switch (code) {
    case LengthCode::Left: return e.Left;
    case LengthCode::Right: return e.Right;
    case LengthCode::Width: return lower ? e.Left : e.Right;
    case LengthCode::Bottom: return e.Bottom;
    case LengthCode::Top: return e.Top;
    case LengthCode::Height: return lower ? e.Bottom : e.Top;
    }
    return e.Left;
}

}  // namespace

LengthResult ApplyLengthToSelection(DrawingDocument& document, const PreprocSettings& settings,
                                    LengthCode code, float e1, float e2, float d, bool lowerAdjust) {
    // This is drawing units per shown unit: a scale factor of 2 and a unit factor of 5 give k =
    // 1000, so e1 = 1.5 sets the left edge to RefMarkX + 1500.
    const double k = 10000.0 / (static_cast<double>(settings.DrawingScaleFactor) *
                                DisplayUnitFactor(settings.DrawingUnit));
    const double rx = settings.RefMarkX;
    const double rv = VerticalReference(settings);
    std::vector<std::pair<std::int32_t*, std::int32_t>> changes;
    std::vector<TLineObj*> lines;
    for (TcdObject* object : document.Selection()) {
        if (!IsLengthObject(*object)) continue;
        auto& line = static_cast<TLineObj&>(*object);
        const Edges edges = EdgesOf(line);
        const auto value = NewEdge(edges, code, rx, rv, k, e1, e2, d, lowerAdjust);
        // Nothing has been written yet, so the refusal leaves every object as it was.
        if (!value) return {false, "The value is too large for the drawing."};
        changes.emplace_back(EdgeOf(edges, code, lowerAdjust), *value);
        lines.push_back(&line);
    }
    for (const auto& [field, value] : changes) *field = value;
    // The end points that a temperature line follows move with its ends.
    for (TLineObj* line : lines) {
        if (line->FirstPointAttached())
            if (TcdObject* point = document.Content().Find(line->FirstAttachment))
                point->X = line->X, point->Y = line->Y;
        if (line->SecondPointAttached())
            if (TcdObject* point = document.Content().Find(line->SecondAttachment))
                point->X = line->EndX, point->Y = line->EndY;
    }
    // Labels on a changed first corner (the type number of a boundary-condition box) follow.
    if (!changes.empty()) FollowAttachments(document.Content());
    // Changed is true whenever a length object was selected, even if its edge already held the new
    // value.
    return {!changes.empty(), std::nullopt};
}

}  // namespace fento
