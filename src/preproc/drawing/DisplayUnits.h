#pragma once
// The length unit of the pre-processor's displays and the coordinates it shows. A drawing
// coordinate c is shown along x as (c - RefMarkX) × DrawingScaleFactor × DisplayUnitFactor /
// 10000 and along the vertical axis as (reference - c) × the same factor: drawing y grows
// downwards, shown values grow upwards from the reference point.

#include <cstdint>
#include <string>

#include "preproc/PreprocSettings.h"

namespace fento {

class PreprocModel;

// "[m]", "[cm]", "[mm]", "[inch]", "[yard]", "[foot]".
std::string UnitCaption(LengthUnit unit);
// 1 for m, 100 for cm, 1000 for mm, inch, foot and yard.
float DisplayUnitFactor(LengthUnit unit);
bool IsImperial(LengthUnit unit);
// One click of the unit button: m → cm → mm → inch → foot → yard → m.
LengthUnit NextUnit(LengthUnit unit);

// Sets the unit; choosing or leaving an imperial unit changes the length factor, so the
// geometry is out of date then.
void ChangeUnit(PreprocModel& model, LengthUnit unit);

// Shown coordinates of drawing coordinates, in the display unit.
double ShownX(const PreprocSettings& settings, std::int64_t x);
// axisReference: RefMarkY in the (x,y) view, RefMarkZ in the (x,z) view.
double ShownVertical(const PreprocSettings& settings, std::int64_t reference, std::int64_t c);
double ShownLength(const PreprocSettings& settings, std::int64_t length);
// The vertical reference of the present view.
std::int32_t VerticalReference(const PreprocSettings& settings);
// A shown number, trimmed.
std::string ShownText(double value);

// The picture mask of the length fields for the present scale and unit.
std::string LengthFieldMask(const PreprocSettings& settings);

}  // namespace fento
