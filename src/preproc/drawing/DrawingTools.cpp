/*
 * Turns mouse events on the drawing canvas into edits of the drawing. Pixels become drawing points
 * through SnappedPoint, which rounds to whole units or to a 10-unit grid. SelectTool selects by
 * click or rubber band and moves or resizes. It snapshots positions at the press, so each drag
 * step is applied from those originals and rounding does not build up. The box, point and line
 * tools record a press and a release and leave the creation itself to the editor. Coordinates stay
 * in 32-bit range by clamping offsets computed in 64 bits.
 */
#include "preproc/drawing/DrawingTools.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fento {

namespace {

std::int32_t Clamp32(double value) {
    // A double outside the 32-bit range cannot be converted, so it is clamped to the range first.
    return static_cast<std::int32_t>(std::clamp(value, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                                                static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

// Example: 2147483600 plus 100 is summed in 64 bits and clamped to 2147483647.
std::int32_t Plus(std::int32_t value, std::int64_t delta) { return Clamp32(static_cast<double>(value + delta)); }

bool Usable(const ToolEvent& event) { return event.Button == ToolButton::Left && !event.DoubleClick; }

// The extent of an object in drawing units: both corners of a line object, the point of others.
DrawingBounds BoundsOf(const TcdObject& object) {
    // The corners are ordered, so a line drawn right to left or bottom to top gives the same
    // bounds.
    if (const auto* line = dynamic_cast<const TLineObj*>(&object))
        return {std::min(line->X, line->EndX), std::min(line->Y, line->EndY), std::max(line->X, line->EndX),
                std::max(line->Y, line->EndY)};
    return {object.X, object.Y, object.X, object.Y};
}

// Moves the points that a line's ends follow onto its ends.
void MoveFollowedPoints(DrawingContent& content, const TLineObj& line) {
    // The first attachment is put on the line's start and the second on its end; an attachment
    // naming no object is passed over.
    if (line.FirstPointAttached())
        if (TcdObject* point = content.Find(line.FirstAttachment)) point->X = line.X, point->Y = line.Y;
    if (line.SecondPointAttached())
        if (TcdObject* point = content.Find(line.SecondAttachment)) point->X = line.EndX, point->Y = line.EndY;
}

}  // namespace

DrawingPoint SnappedPoint(const DrawingViewport& viewport, PixelPoint pixel, bool snap) {
    const DrawingPointF at = viewport.ToDrawing(pixel);
    const auto round = [snap](double value) {
        // Example: under the default rounding mode 23.4 snaps to 20 and 27 to 30, while 25 gives
        // 2.5, which rounds to even, so 20.
        return Clamp32(snap ? std::nearbyint(value / 10) * 10 : std::nearbyint(value));
    };
    return {round(at.X), round(at.Y)};
}

// ---- Select, move, resize -------------------------------------------------------------------

bool SelectTool::GrabHandle(PixelPoint pixel) {
    for (TcdObject* object : editor_.Model().Document().Selection()) {
        // Only length objects have handles, which makes the static_cast below hold.
        if (!IsLengthObject(*object)) continue;
        auto* line = static_cast<TLineObj*>(object);
        // The four combinations take each corner of the line's bounding box, not only its two
        // ends; the first within HandleReach pixels wins.
        for (const bool firstX : {true, false})
            for (const bool firstY : {true, false}) {
                const PixelPoint corner =
                    viewport_.ToPixels(firstX ? line->X : line->EndX, firstY ? line->Y : line->EndY);
                if (std::hypot(corner.X - pixel.X, corner.Y - pixel.Y) > HandleReach) continue;
                resized_ = line;
                resizeFirstX_ = firstX;
                resizeFirstY_ = firstY;
                return true;
            }
    }
    return false;
}

void SelectTool::StartDrag(DrawingPoint at) {
    start_ = last_ = at;
    moved_ = false;
    dragging_ = true;
    // Originals are kept so that each Drag places objects at original plus total offset instead of
    // stepping from their last place.
    originals_.clear();
    const auto keep = [&](TcdObject* object) {
        // An object already kept is not kept again, so a point that is both selected and followed
        // moves once; null lookups are dropped.
        if (!object || std::any_of(originals_.begin(), originals_.end(),
                                   [&](const Moved& m) { return m.Object == object; }))
            return;
        const auto* line = dynamic_cast<const TLineObj*>(object);
        originals_.push_back({object, object->X, object->Y, line ? line->EndX : 0, line ? line->EndY : 0});
    };
    if (resized_) {
        // A resize keeps only the line; its followed points are moved by MoveFollowedPoints during
        // the drag.
        keep(resized_);
        return;
    }
    DrawingDocument& document = editor_.Model().Document();
    for (TcdObject* object : document.Selection()) {
        keep(object);
        // A line moves with the points it follows.
        if (const auto* line = dynamic_cast<const TLineObj*>(object)) {
            if (line->FirstPointAttached()) keep(document.Content().Find(line->FirstAttachment));
            if (line->SecondPointAttached()) keep(document.Content().Find(line->SecondAttachment));
        }
    }
}

void SelectTool::Press(const ToolEvent& event) {
    if (event.Button != ToolButton::Left) return;
    PreprocModel& model = editor_.Model();
    DrawingDocument& document = model.Document();
    TcdObject* hit = HitTest(model, viewport_, event.Pixel, options_);
    // A double click reports the hit object and neither changes the selection nor starts a drag.
    if (event.DoubleClick) {
        if (hit) editor_.ObjectDoubleClicked(*hit);
        return;
    }
    const DrawingPoint at = SnappedPoint(viewport_, event.Pixel, model.Settings().SnapToGrid);
    resized_ = nullptr;
    pressed_ = nullptr;
    shiftPress_ = event.Shift;
    pressTime_ = event.Time;
    // Shift turns handle grabbing off, so a Shift-press near a handle selects or bands instead.
    if (!rectangleOnly_ && !event.Shift && GrabHandle(event.Pixel)) {
        StartDrag(at);
        return;
    }
    if (hit && !rectangleOnly_) {
        // Pressing an already selected object keeps the whole selection, so all of it is dragged.
        if (!document.IsSelected(*hit)) {
            if (!event.Shift) document.ClearSelection();
            document.Select(*hit);
        }
        pressed_ = hit;
        StartDrag(at);
    } else {
        // A press on empty drawing starts a rubber band, adding to the selection only when Shift
        // is down.
        if (!event.Shift) document.ClearSelection();
        band_ = RubberBand{event.Pixel, event.Pixel};
    }
    editor_.Changed();
}

void SelectTool::Drag(DrawingPoint at) {
    if (at == last_) return;
    PreprocModel& model = editor_.Model();
    // While Lock is down material and boundary-condition boxes stay where they are.
    if (model.Locked() && std::any_of(originals_.begin(), originals_.end(), [](const Moved& m) {
            const ObjectClass kind = m.Object->Class();
            return kind == ObjectClass::Pipe || kind == ObjectClass::BoundaryCondition;
        }))
        return;
    last_ = at;
    DrawingDocument& document = model.Document();
    if (!moved_) {
        // Undo is recorded once, at the first real movement, so a click that moves nothing leaves
        // no undo step.
        document.RecordUndo(UndoKind::Movement);
        moved_ = true;
    }
    // Offsets are taken from the press point in 64 bits, so Plus can clamp the sum.
    const std::int64_t dx = static_cast<std::int64_t>(at.X) - start_.X;
    const std::int64_t dy = static_cast<std::int64_t>(at.Y) - start_.Y;
    if (resized_) {
        // Example: a corner grabbed with firstX true and firstY false and dragged by dx 10, dy -20
        // gives X original X + 10 and EndY original EndY - 20.
        const Moved& original = originals_.front();
        (resizeFirstX_ ? resized_->X : resized_->EndX) = Plus(resizeFirstX_ ? original.X : original.EndX, dx);
        (resizeFirstY_ ? resized_->Y : resized_->EndY) = Plus(resizeFirstY_ ? original.Y : original.EndY, dy);
        MoveFollowedPoints(document.Content(), *resized_);
    } else {
        for (const Moved& m : originals_) {
            m.Object->X = Plus(m.X, dx);
            m.Object->Y = Plus(m.Y, dy);
            if (auto* line = dynamic_cast<TLineObj*>(m.Object)) {
                line->EndX = Plus(m.EndX, dx);
                line->EndY = Plus(m.EndY, dy);
            }
        }
    }
    FollowAttachments(document.Content());
    editor_.MoveStep();
    editor_.Changed();
}

bool SelectTool::Unstuck(const ToolEvent& event) const {
    // With sticky objects off a drag follows the mouse at once; with them on, only StickyDelay
    // after the press.
    if (!editor_.Model().Settings().StickyObjects) return true;
    // A clock that went backwards does not hold the objects for ever.
    return event.Time < pressTime_ || event.Time - pressTime_ >= StickyDelay;
}

void SelectTool::Move(const ToolEvent& event) {
    if (band_) {
        band_->To = event.Pixel;
        return;
    }
    // Until the delay has passed, moves do nothing and the objects stay put.
    if (dragging_ && Unstuck(event)) Drag(SnappedPoint(viewport_, event.Pixel, editor_.Model().Settings().SnapToGrid));
}

void SelectTool::Release(const ToolEvent& event) {
    if (event.Button != ToolButton::Left) return;
    DrawingDocument& document = editor_.Model().Document();
    if (band_) {
        band_->To = event.Pixel;
        const DrawingPointF a = viewport_.ToDrawing(band_->From), b = viewport_.ToDrawing(band_->To);
        const double left = std::min(a.X, b.X), right = std::max(a.X, b.X);
        const double top = std::min(a.Y, b.Y), bottom = std::max(a.Y, b.Y);
        const auto& layers = document.Content().Layers;
        for (std::size_t layer = 0; layer < layers.size(); ++layer) {
            // A layer past the end of LayerVisible counts as visible.
            if (layer < options_.LayerVisible.size() && !options_.LayerVisible[layer]) continue;
            for (const auto& object : layers[layer].Objects) {
                const DrawingBounds bounds = BoundsOf(*object);
                // Only objects lying entirely inside the band are added; the selection is not
                // cleared here.
                if (bounds.Left >= left && bounds.Right <= right && bounds.Top >= top && bounds.Bottom <= bottom)
                    document.Select(*object);
            }
        }
        band_.reset();
        editor_.Changed();
        return;
    }
    if (!dragging_) return;
    if (Unstuck(event)) Drag(SnappedPoint(viewport_, event.Pixel, editor_.Model().Settings().SnapToGrid));
    dragging_ = false;
    // A press that moved nothing is a click on the pressed object, with the Shift state from the
    // press.
    if (moved_) editor_.MoveEnded(start_, last_);
    else if (pressed_) editor_.ObjectClicked(*pressed_, shiftPress_);
    resized_ = nullptr;
    pressed_ = nullptr;
    originals_.clear();
}

// ---- Rectangles -----------------------------------------------------------------------------

void BoxTool::Press(const ToolEvent& event) {
    if (!Usable(event)) return;
    const bool model = kind_ == ToolKind::MaterialBox || kind_ == ToolKind::BCBox;
    // Material and boundary-condition boxes cannot be started while locked; the cut-out box still
    // can.
    if (model && editor_.Model().Locked()) return;
    start_ = end_ = SnappedPoint(viewport_, event.Pixel, editor_.Model().Settings().SnapToGrid);
    if (model) editor_.ShapeStarted(*start_);
}

void BoxTool::Move(const ToolEvent& event) {
    if (!start_) return;
    end_ = SnappedPoint(viewport_, event.Pixel, editor_.Model().Settings().SnapToGrid);
    editor_.ShapeMoved(end_.X - start_->X, end_.Y - start_->Y);
}

void BoxTool::Release(const ToolEvent& event) {
    if (event.Button != ToolButton::Left || !start_) return;
    end_ = SnappedPoint(viewport_, event.Pixel, editor_.Model().Settings().SnapToGrid);
    const DrawingPoint start = *start_;
    // start_ is cleared before CreateRectangle, so the tool is idle whatever the editor does next.
    start_.reset();
    editor_.CreateRectangle(kind_, start, end_);
    if (kind_ == ToolKind::MaterialBox || kind_ == ToolKind::BCBox) editor_.ShapeEnded();
    else editor_.CutOutShapeEnded();
}

// Pixel corners of the box being drawn, or nothing while no press is under way.
std::optional<RubberBand> BoxTool::Feedback() const {
    if (!start_) return std::nullopt;
    return RubberBand{viewport_.ToPixels(start_->X, start_->Y), viewport_.ToPixels(end_.X, end_.Y)};
}

// ---- Points and lines -----------------------------------------------------------------------

void PointTool::Press(const ToolEvent& event) {
    if (!Usable(event)) return;
    const DrawingPoint at = SnappedPoint(viewport_, event.Pixel, editor_.Model().Settings().SnapToGrid);
    if (kind_ == ToolKind::Picture) editor_.CreatePicture(at);
    else editor_.CreatePoint(kind_, at);
}

void LineTool::Press(const ToolEvent& event) {
    if (!Usable(event)) return;
    start_ = end_ = SnappedPoint(viewport_, event.Pixel, editor_.Model().Settings().SnapToGrid);
}

void LineTool::Move(const ToolEvent& event) {
    if (start_) end_ = SnappedPoint(viewport_, event.Pixel, editor_.Model().Settings().SnapToGrid);
}

void LineTool::Release(const ToolEvent& event) {
    if (event.Button != ToolButton::Left || !start_) return;
    end_ = SnappedPoint(viewport_, event.Pixel, editor_.Model().Settings().SnapToGrid);
    const DrawingPoint start = *start_;
    start_.reset();
    // A release on the press point creates no line.
    if (!(start == end_)) editor_.CreateTempLine(start, end_);
}

std::optional<RubberBand> LineTool::Feedback() const {
    if (!start_) return std::nullopt;
    return RubberBand{viewport_.ToPixels(start_->X, start_->Y), viewport_.ToPixels(end_.X, end_.Y), true};
}

}  // namespace fento
