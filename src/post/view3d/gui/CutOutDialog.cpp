/*
 * Builds a non-modal dialog of six number fields, a lower and an upper limit for each of x, y and
 * z, that edit the cut-out limits in the shared State's display settings directly. Limit maps an
 * axis and a side to the matching DisplaySettings member, so the constructor, the loading and the
 * storing all use one table. The fields are refilled from the state each time the dialog is shown,
 * and each field writes back when its editing finishes. "Get full range", "Update graphics" and
 * the show checkbox emit BoxChanged for the owner to rebuild and redraw.
 */
#include "post/view3d/gui/CutOutDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/gui/NumberField.h"
#include "core/gui/GuiText.h"

namespace fento::gui {

namespace {

// Returns a pointer into the given settings, so a caller can either read or write the limit. The
// axis must be 0, 1 or 2 because the table has three rows; for example, axis 1 with upper true
// gives &d.CutOutYMax.
float* Limit(DisplaySettings& d, int axis, bool upper) {
    float* limits[3][2] = {{&d.CutOutXMin, &d.CutOutXMax}, {&d.CutOutYMin, &d.CutOutYMax}, {&d.CutOutZMin, &d.CutOutZMax}};
    return limits[axis][upper ? 1 : 0];
}


}  // namespace

CutOutDialog::CutOutDialog(State& state, platform::Diagnostics& diagnostics, QWidget* parent)
    : QDialog(parent, Qt::Dialog), state_(state), diagnostics_(diagnostics) {
    setObjectName(QStringLiteral("BoxForm"));
    setWindowTitle(QStringLiteral("Cut-out box "));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Lower"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Upper"), this), 0, 2);
    const char* lowerNames[3] = {"L_xmin", "L_ymin", "L_zmin"};
    const char* upperNames[3] = {"L_xmax", "L_ymax", "L_zmax"};
    // Row 0 of the grid holds the column headings, so axis n sits on grid row n+1, with the lower
    // field in column 1 and the upper field in column 2.
    for (int axis = 0; axis < 3; ++axis) {
        grid->addWidget(new QLabel(QString::fromLatin1(AxisNames[axis]).toUpper() + QStringLiteral(":"), this), axis + 1, 0);
        for (bool upper : {false, true}) {
            // The upper bound is close to the largest float, which matches the float members that
            // the values are finally stored in.
            auto* field = new NumberField(NumberField::Kind::Real, -1e7, 3.4e38, 6, this);
            field->setObjectName(QString::fromLatin1(upper ? upperNames[axis] : lowerNames[axis]));
            field->setAccessibleName(QString::fromLatin1(AxisNames[axis]) + (upper ? QStringLiteral(" upper") : QStringLiteral(" lower")));
            grid->addWidget(field, axis + 1, upper ? 2 : 1);
            (upper ? upper_ : lower_)[axis] = field;
            // Axis and upper are captured by value, so each field's lambda reaches its own axis
            // and side even after the loop has moved on.
            connect(field, &QLineEdit::editingFinished, this,
                    [this, axis, upper] { upper ? UpperFieldExit(axis) : LowerFieldExit(axis); });
        }
    }
    layout->addLayout(grid);
    ShowCutOutBox = new QCheckBox(QStringLiteral("Show Cut-out box"), this);
    ShowCutOutBox->setObjectName(QStringLiteral("ShowCutOutBox"));
    // Checked at construction; FormActivate in the window checks it again when the view is first
    // set up.
    ShowCutOutBox->setChecked(true);
    layout->addWidget(ShowCutOutBox);
    auto* range = new QPushButton(QStringLiteral("Get full range"), this);
    range->setObjectName(QStringLiteral("Rangebtn"));
    UpdateGraphics = new QPushButton(QStringLiteral("&Update graphics"), this);
    UpdateGraphics->setObjectName(QStringLiteral("UpdateGraphics"));
    // Neither button is auto-default, so pressing Return in a number field finishes the edit
    // without also clicking a button.
    UpdateGraphics->setAutoDefault(false);
    range->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(range);
    buttons->addWidget(UpdateGraphics);
    layout->addLayout(buttons);
    connect(range, &QPushButton::clicked, this, &CutOutDialog::RangebtnClick);
    // Both paths only emit BoxChanged; the receiver reads ShowCutOutBox itself.
    connect(UpdateGraphics, &QPushButton::clicked, this, &CutOutDialog::BoxChanged);
    connect(ShowCutOutBox, &QCheckBox::clicked, this, &CutOutDialog::BoxChanged);
}

// The load runs after the base show event, so reopening the dialog shows the limits as they stand
// in the state now.
void CutOutDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    LoadCutOutBox();
}

void CutOutDialog::LoadCutOutBox() {
    for (int axis = 0; axis < 3; ++axis) {
        lower_[axis]->SetValue(*Limit(state_.Display, axis, false));
        upper_[axis]->SetValue(*Limit(state_.Display, axis, true));
    }
}

void CutOutDialog::LowerFieldExit(int axis) {
    NumberField* lower = lower_[axis];
    // An invalid entry in either field leaves the stored limit untouched and shows no message.
    if (!lower->IsValid() || !upper_[axis]->IsValid()) return;
    // Equal limits are accepted: lower 2 with upper 2 stores 2, while lower 3 with upper 2 falls
    // through to the reset below.
    if (lower->Value() <= upper_[axis]->Value()) {
        *Limit(state_.Display, axis, false) = static_cast<float>(lower->Value());
        return;
    }
    // The stored limit keeps its value; only the field is reset.
    lower->SetValue(0);
    lower->setFocus();
    const std::string name = AxisNames[axis];
    diagnostics_.Notify(platform::MessageKind::Error, "Lower " + name + " must be less than upper " + name);
}

void CutOutDialog::UpperFieldExit(int axis) {
    // Stores any valid upper value; the ordering check runs only when a lower field is left.
    if (upper_[axis]->IsValid()) *Limit(state_.Display, axis, true) = static_cast<float>(upper_[axis]->Value());
}

// Sets every axis to run from 0 to the model extent in both the fields and the state, so
// BoxChanged redraws at once without waiting for any editingFinished.
void CutOutDialog::RangebtnClick() {
    const NumericalGrid& g = state_.Grid;
    const float extents[3] = {g.ModelExtentX, g.ModelExtentY, g.ModelExtentZ};
    for (int axis = 0; axis < 3; ++axis) {
        upper_[axis]->SetValue(extents[axis]);
        lower_[axis]->SetValue(0);
        *Limit(state_.Display, axis, true) = extents[axis];
        *Limit(state_.Display, axis, false) = 0;
    }
    emit BoxChanged();
}

}  // namespace fento::gui
