#pragma once
// The number fields of the 2-D window's dialogs: read within limits, written as the 2-D view
// writes its numbers.

#include <QLineEdit>
#include <QString>

#include "core/NumberText.h"
#include "post/view2d/PointReadout2D.h"

namespace fento::gui {

// True, with the value, when the field holds a number from min to max.
inline bool ReadNumber(const QLineEdit* field, double min, double max, double& value) {
    return TryParseReal(field->text().trimmed().toStdString(), value) && value >= min && value <= max;
}

inline QString NumberQText(double value) { return QString::fromStdString(NumberText2D(value)); }

}  // namespace fento::gui
