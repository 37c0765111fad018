#pragma once
// The cut-out box dialog ("Cut-out box "): the six limits of the cut-out box in metres from the
// model's reference corner, "Get full range", "Update graphics" and whether the 3-D view draws
// the box. A limit is stored when its field is left; a lower limit above its upper one is
// refused.

#include <QDialog>

#include "core/State.h"
#include "platform/Diagnostics.h"

class QCheckBox;
class QPushButton;

namespace fento::gui {

class NumberField;

class CutOutDialog : public QDialog {
    Q_OBJECT
public:
    CutOutDialog(State& state, platform::Diagnostics& diagnostics, QWidget* parent = nullptr);

    // The six fields from CutOutXMin … CutOutZMax.
    void LoadCutOutBox();
    // Leaving a field of axis 0 x, 1 y, 2 z (upper: the maximum).
    void LowerFieldExit(int axis);
    void UpperFieldExit(int axis);
    // "Get full range": 0 to the model extents.
    void RangebtnClick();

    NumberField* Lower(int axis) const { return lower_[axis]; }
    NumberField* Upper(int axis) const { return upper_[axis]; }
    QCheckBox* ShowCutOutBox = nullptr;
    QPushButton* UpdateGraphics = nullptr;

signals:
    // The box or its display changed: the 3-D view rebuilds and redraws.
    void BoxChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    State& state_;
    platform::Diagnostics& diagnostics_;
    NumberField* lower_[3]{};
    NumberField* upper_[3]{};
};

}  // namespace fento::gui
