/*
 * Names and cycles the pre-processor's length units and turns integer drawing coordinates into
 * shown values. The shared factor is DrawingScaleFactor × DisplayUnitFactor / 10000. For example,
 * a scale of 100 in mm gives 100 × 1000 / 10000 = 10, so x = 1050 with RefMarkX = 1000 is shown as
 * 500. ChangeUnit marks the geometry out of date only when the choice crosses between metric and
 * imperial units.
 */
#include "preproc/drawing/DisplayUnits.h"

#include "core/Helpers.h"
#include "preproc/PreprocModel.h"

namespace fento {

std::string UnitCaption(LengthUnit unit) {
    switch (unit) {
    case LengthUnit::Metre: return "[m]";
    case LengthUnit::Centimetre: return "[cm]";
    case LengthUnit::Millimetre: return "[mm]";
    case LengthUnit::Inch: return "[inch]";
    case LengthUnit::Yard: return "[yard]";
    case LengthUnit::Foot: return "[foot]";
    }
    // Reached only for a value outside the enumerators, which then reads as metres.
    return "[m]";
}

float DisplayUnitFactor(LengthUnit unit) {
    switch (unit) {
    case LengthUnit::Metre: return 1;
    case LengthUnit::Centimetre: return 100;
    // Millimetres and all three imperial units share the factor 1000.
    default: return 1000;
    }
}

bool IsImperial(LengthUnit unit) {
    return unit == LengthUnit::Inch || unit == LengthUnit::Foot || unit == LengthUnit::Yard;
}

LengthUnit NextUnit(LengthUnit unit) {
    switch (unit) {
    case LengthUnit::Metre: return LengthUnit::Centimetre;
    case LengthUnit::Centimetre: return LengthUnit::Millimetre;
    case LengthUnit::Millimetre: return LengthUnit::Inch;
    case LengthUnit::Inch: return LengthUnit::Foot;
    case LengthUnit::Foot: return LengthUnit::Yard;
    case LengthUnit::Yard: return LengthUnit::Metre;
    }
    return LengthUnit::Metre;
}

void ChangeUnit(PreprocModel& model, LengthUnit unit) {
    const LengthUnit before = model.Settings().DrawingUnit;
    model.Settings().DrawingUnit = unit;
    // Moving between metric units, such as m to cm, keeps the geometry; only crossing the metric
    // and imperial boundary invalidates it.
    if (IsImperial(before) != IsImperial(unit)) model.SetGeometryUpToDate(false);
}

namespace {

double Factor(const PreprocSettings& settings) {
    return static_cast<double>(settings.DrawingScaleFactor) *
           DisplayUnitFactor(settings.DrawingUnit) / 10000;
}

}  // namespace

double ShownX(const PreprocSettings& settings, std::int64_t x) {
    return static_cast<double>(x - settings.RefMarkX) * Factor(settings);
}

double ShownVertical(const PreprocSettings& settings, std::int64_t reference, std::int64_t c) {
    // Reversed subtraction: with reference 500 a coordinate of 300 lies above it and shows as +200
    // × factor.
    return static_cast<double>(reference - c) * Factor(settings);
}

double ShownLength(const PreprocSettings& settings, std::int64_t length) {
    return static_cast<double>(length) * Factor(settings);
}

std::int32_t VerticalReference(const PreprocSettings& settings) {
    // Any view other than (x,y) uses RefMarkZ.
    return settings.View == DrawingView::XY ? settings.RefMarkY : settings.RefMarkZ;
}

std::string ShownText(double value) { return FormatValue(value, true); }

std::string LengthFieldMask(const PreprocSettings& settings) {
    // v is the shown length of 1000 drawing units; a smaller v needs more decimals. The 1.0001
    // pushes exact boundaries upward, so scale 1 in cm (v = 10) gets "####.##" instead of
    // "###.###".
    const double v = static_cast<double>(settings.DrawingScaleFactor) *
                     DisplayUnitFactor(settings.DrawingUnit) / 10 * 1.0001;
    if (v <= 0.1) return "##.#####";
    if (v <= 1) return "##.####";
    if (v <= 10) return "###.###";
    if (v <= 100) return "####.##";
    return "#####.#";
}

}  // namespace fento
