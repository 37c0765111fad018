/*
 * Moves drawn objects between the two views and centres their coordinates. Stored decides, by
 * object class, which fields hold an object's extents along Y or Z. SynchroniseAxis copies drawn
 * vertical coordinates into those fields, and DrawFromAxis copies them back out. ShiftAxis and
 * CentringShift work on drawn x or on the stored fields. SwitchView and CentreDrawing run these
 * steps in a fixed order over the present content and its undo copy; each shift is computed from
 * the present content alone and applied unchanged to both, so the two stay aligned. Shifts
 * saturate at the 32-bit range instead of wrapping.
 */
#include "preproc/drawing/ViewSwitch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "preproc/PreprocModel.h"
#include "preproc/drawing/ProgramObjects.h"

namespace fento {

namespace {

// The stored extents of an object along Y or Z: two fields for boxes and lines, one (twice)
// for points; nothing for objects that keep none.
struct StoredExtent {
    // For points both pointers name the same field; callers compare First with Second to tell
    // points from two-ended objects.
    std::int32_t* First = nullptr;
    std::int32_t* Second = nullptr;
    bool Ordered = false;  // boxes store the smaller value first; lines keep their ends' order
};

// Box is any object type with Y1/Y2 and Z1/Z2 fields. Y picks the Y pair and any other axis picks
// the Z pair.
template <class Box>
StoredExtent BoxExtent(Box& box, DrawingAxis axis, bool ordered) {
    return axis == DrawingAxis::Y ? StoredExtent{&box.Y1, &box.Y2, ordered}
                                  : StoredExtent{&box.Z1, &box.Z2, ordered};
}

template <class Point>
StoredExtent PointExtent(Point& point, DrawingAxis axis) {
    std::int32_t* value = axis == DrawingAxis::Y ? &point.PointY : &point.PointZ;
    return {value, value, false};
}

// Pipes, boundary-condition boxes and cut-outs are ordered boxes, temperature lines keep their
// ends' order, and reference and expansion points have one field. Every other class yields nothing
// and is skipped by each caller that uses stored extents. The static casts rely on the class tag
// matching the object's type.
std::optional<StoredExtent> Stored(TcdObject& object, DrawingAxis axis) {
    switch (object.Class()) {
    case ObjectClass::Pipe: return BoxExtent(static_cast<TPipeObj&>(object), axis, true);
    case ObjectClass::BoundaryCondition: return BoxExtent(static_cast<TBCObj&>(object), axis, true);
    case ObjectClass::CutOut: return BoxExtent(static_cast<TCutOutObj&>(object), axis, true);
    case ObjectClass::TempLine: return BoxExtent(static_cast<TTempLineObj&>(object), axis, false);
    case ObjectClass::ReferencePoint: return PointExtent(static_cast<TRefObj&>(object), axis);
    case ObjectClass::ExpansionPoint: return PointExtent(static_cast<TexpObj&>(object), axis);
    default: return std::nullopt;
    }
}

// Saturates instead of wrapping: 2147483600 minus -100 is 2147483700 in 64 bits and is clamped to
// 2147483647.
std::int32_t Clamp32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The subtraction is done in 64 bits, so value minus shift cannot overflow before it is clamped.
void Subtract(std::int32_t& value, std::int32_t shift) {
    value = Clamp32(static_cast<std::int64_t>(value) - shift);
}

// Any axis other than X and Y selects the Z mark.
std::int32_t& RefMark(PreprocSettings& settings, DrawingAxis axis) {
    switch (axis) {
    case DrawingAxis::X: return settings.RefMarkX;
    case DrawingAxis::Y: return settings.RefMarkY;
    default: return settings.RefMarkZ;
    }
}

// The present content and the undo copy, when there is one.
std::vector<DrawingContent*> Contents(PreprocModel& model) {
    // The present content comes first; the callers compute shifts from it only.
    std::vector<DrawingContent*> contents{&model.Document().Content()};
    if (DrawingContent* copy = model.Document().UndoCopy()) contents.push_back(copy);
    return contents;
}

// Objects that keep no stored extent (labels, plain points and lines) move with the drawing.
void ShiftUnstoredVertical(DrawingContent& content, std::int32_t shift) {
    content.ForEachObject([&](TcdObject& object) {
        // The class alone decides whether an extent is stored, so checking Y also answers for Z.
        // Objects with stored extents are moved by ShiftAxis instead.
        if (Stored(object, DrawingAxis::Y)) return;
        Subtract(object.Y, shift);
        if (auto* line = dynamic_cast<TLineObj*>(&object)) Subtract(line->EndY, shift);
    });
}

}  // namespace

DrawingAxis VerticalAxis(DrawingView view) {
    return view == DrawingView::XY ? DrawingAxis::Y : DrawingAxis::Z;
}

// This must run before the stored fields of the shown axis are read or redrawn; otherwise changes
// made in the current view would be overwritten by older stored values.
void SynchroniseAxis(DrawingContent& content, DrawingAxis axis) {
    content.ForEachObject([&](TcdObject& object) {
        const auto extent = Stored(object, axis);
        if (!extent) return;
        if (extent->First == extent->Second) {
            *extent->First = object.Y;
            return;
        }
        // Every class with two stored fields is read through TLineObj for its drawn end. Example:
        // a box drawn with Y 50 and EndY 20 stores 20 then 50, while a temperature line drawn the
        // same way stores 50 then 20.
        const std::int32_t endY = static_cast<TLineObj&>(object).EndY;
        *extent->First = extent->Ordered ? std::min(object.Y, endY) : object.Y;
        *extent->Second = extent->Ordered ? std::max(object.Y, endY) : endY;
    });
}

void DrawFromAxis(DrawingContent& content, DrawingAxis axis) {
    // The index is built once, before the loop, to find the points attached to line ends.
    const ObjectIndex index(content);
    content.ForEachObject([&](TcdObject& object) {
        const auto extent = Stored(object, axis);
        if (!extent) return;
        // A box is redrawn with its smaller stored value as its drawn start, whatever order it was
        // drawn in.
        object.Y = *extent->First;
        if (extent->First == extent->Second) return;
        auto& line = static_cast<TLineObj&>(object);
        line.EndY = *extent->Second;
        // The end circles of a temperature line are the points its ends follow.
        if (object.FirstPointAttached())
            if (TcdObject* end = index.Find(object.FirstAttachment)) end->X = line.X, end->Y = line.Y;
        if (line.SecondPointAttached())
            if (TcdObject* end = index.Find(line.SecondAttachment)) end->X = line.EndX, end->Y = line.EndY;
    });
    // Labels sit on what they label: a boundary-condition box's type number on its box's first
    // corner in either view.
    FollowAttachments(content);
}

std::optional<std::int32_t> CentringShift(const DrawingContent& content, DrawingAxis axis) {
    // low starts above every value and high below every value, so low > high afterwards means no
    // pipe or boundary-condition box was found.
    std::int64_t low = std::numeric_limits<std::int64_t>::max();
    std::int64_t high = std::numeric_limits<std::int64_t>::min();
    content.ForEachObject([&](TcdObject& object) {
        if (object.Class() != ObjectClass::Pipe && object.Class() != ObjectClass::BoundaryCondition)
            return;
        if (axis == DrawingAxis::X) {
            // For X, both drawn ends are read and their min and max taken, because drawn ends may
            // lie in either order.
            const auto& box = static_cast<const TLineObj&>(object);
            low = std::min<std::int64_t>(low, std::min(box.X, box.EndX));
            high = std::max<std::int64_t>(high, std::max(box.X, box.EndX));
            return;
        }
        const auto extent = Stored(object, axis);
        // For Y and Z the stored fields are used as they are, since these box classes store the
        // smaller value first.
        low = std::min<std::int64_t>(low, *extent->First);
        high = std::max<std::int64_t>(high, *extent->Second);
    });
    if (low > high) return std::nullopt;
    const std::int64_t middle = (low + high) / 2;  // truncated toward zero
    // Example: extents -35 to 0 give middle -17; -1.7 rounds to -2, so the shift is -20. Extents 0
    // to 50 give 25; 2.5 rounds to the even 2, so the shift is 20. nearbyint follows the current
    // rounding mode, which defaults to nearest-even.
    return Clamp32(static_cast<std::int64_t>(std::nearbyint(static_cast<double>(middle) / 10)) * 10);
}

void ShiftAxis(DrawingContent& content, DrawingAxis axis, std::int32_t shift) {
    content.ForEachObject([&](TcdObject& object) {
        // Along X every object moves, labels and unstored points included, because x is drawn
        // directly and not stored.
        if (axis == DrawingAxis::X) {
            Subtract(object.X, shift);
            if (auto* line = dynamic_cast<TLineObj*>(&object)) Subtract(line->EndX, shift);
            return;
        }
        const auto extent = Stored(object, axis);
        if (!extent) return;
        Subtract(*extent->First, shift);
        // A point has one field behind both pointers; subtracting twice would move it by twice the
        // shift.
        if (extent->Second != extent->First) Subtract(*extent->Second, shift);
    });
}

void SwitchView(PreprocModel& model) {
    PreprocSettings& settings = model.Settings();
    const DrawingAxis shown = VerticalAxis(settings.View);
    const DrawingAxis other = shown == DrawingAxis::Y ? DrawingAxis::Z : DrawingAxis::Y;
    const auto contents = Contents(model);
    // The shown axis is saved first, so that drawing from the other axis, and later switching
    // back, restores what is drawn now.
    for (DrawingContent* content : contents) SynchroniseAxis(*content, shown);
    // The shift is computed from the present content only and applied unchanged to the undo copy,
    // so both keep matching coordinates.
    const auto shift = CentringShift(model.Document().Content(), other);
    for (DrawingContent* content : contents) {
        if (shift) ShiftAxis(*content, other, *shift);
        DrawFromAxis(*content, other);
    }
    // The mark of the newly shown axis moves by the same shift, keeping its place relative to the
    // objects.
    if (shift) Subtract(RefMark(settings, other), *shift);
    settings.View = settings.View == DrawingView::XY ? DrawingView::XZ : DrawingView::XY;
}

void CentreDrawing(PreprocModel& model) {
    PreprocSettings& settings = model.Settings();
    const auto contents = Contents(model);
    // X is centred first. ShiftAxis moves every object's drawn x directly, so no synchronising is
    // needed for it.
    if (const auto shift = CentringShift(model.Document().Content(), DrawingAxis::X)) {
        for (DrawingContent* content : contents) ShiftAxis(*content, DrawingAxis::X, *shift);
        Subtract(settings.RefMarkX, *shift);
    }
    const DrawingAxis shown = VerticalAxis(settings.View);
    // Synchronising must come before CentringShift, which reads the stored extents of the shown
    // axis.
    for (DrawingContent* content : contents) SynchroniseAxis(*content, shown);
    const auto shift = CentringShift(model.Document().Content(), shown);
    for (DrawingContent* content : contents) {
        if (shift) {
            ShiftAxis(*content, shown, *shift);
            // ShiftAxis along Y or Z touches only stored fields, and DrawFromAxis redraws only
            // objects that have them. Without this step labels and plain lines would stay behind.
            ShiftUnstoredVertical(*content, *shift);
        }
        DrawFromAxis(*content, shown);
    }
    if (shift) Subtract(RefMark(settings, shown), *shift);
}

std::optional<DrawingBounds> DrawingExtents(const DrawingContent& content) {
    std::optional<DrawingBounds> bounds;
    // The first point sets all four edges. After that, Top is the smallest y and Bottom the
    // largest.
    const auto include = [&](std::int64_t x, std::int64_t y) {
        if (!bounds) {
            bounds = DrawingBounds{x, y, x, y};
            return;
        }
        bounds->Left = std::min(bounds->Left, x), bounds->Right = std::max(bounds->Right, x);
        bounds->Top = std::min(bounds->Top, y), bounds->Bottom = std::max(bounds->Bottom, y);
    };
    content.ForEachObject([&](TcdObject& object) {
        include(object.X, object.Y);
        // Line ends count too, so a line that reaches past its start widens the bounds.
        if (const auto* line = dynamic_cast<const TLineObj*>(&object)) include(line->EndX, line->EndY);
    });
    return bounds;
}

}  // namespace fento
