#pragma once
// The two views of the drawing and the centring of its coordinates. The drawing shows x across
// and y (view XY) or z (view XZ) downwards; every box keeps the extents of the axis that is not
// shown in its Y1/Y2 or Z1/Z2 fields, points in PointY/PointZ.
//
// Synchronising stores the drawn vertical extents in the fields of the shown axis; drawing
// from an axis sets the drawn vertical coordinates from that axis's fields. Centring shifts
// every object and the reference mark by the same amount along one axis, so the model does
// not change. None of these is an edit: each is applied to the undo copy too.

#include <cstdint>
#include <optional>

#include "preproc/drawing/DrawingContent.h"
#include "preproc/drawing/DrawingViewport.h"
#include "preproc/PreprocSettings.h"

namespace fento {

class PreprocModel;

enum class DrawingAxis { X, Y, Z };

// The axis drawn vertically in view.
DrawingAxis VerticalAxis(DrawingView view);

// Stores the drawn vertical extents of every object as its extents along axis (Y or Z).
void SynchroniseAxis(DrawingContent& content, DrawingAxis axis);
// Sets the drawn vertical coordinates of every object from its extents along axis (Y or Z).
void DrawFromAxis(DrawingContent& content, DrawingAxis axis);

// The shift that centres axis: the middle of the smallest and largest extent of all material
// and boundary-condition boxes (drawn x for X, stored extents for Y and Z), truncated and then
// rounded to a multiple of 10 (ties to even); nothing when there is no such box.
std::optional<std::int32_t> CentringShift(const DrawingContent& content, DrawingAxis axis);
// Subtracts shift from every coordinate along axis (drawn x for X, stored extents for Y, Z).
void ShiftAxis(DrawingContent& content, DrawingAxis axis, std::int32_t shift);

// The view switch: stores the shown axis, centres the other one, draws from it; the view
// setting changes. Applied to the undo copy alike.
void SwitchView(PreprocModel& model);

// The centring of Fit in window: x, then the shown axis (synchronised, centred, drawn again);
// the reference mark moves with the drawing. Applied to the undo copy alike.
void CentreDrawing(PreprocModel& model);

// The extent of every drawn object (boxes, lines, points), or nothing for an empty drawing.
std::optional<DrawingBounds> DrawingExtents(const DrawingContent& content);

}  // namespace fento
