/*
 * Chooses the 2-D cut plane and types its coordinate. A radio group selects the plane through the
 * view's SelectCutItem, and three fields show the view's CutOverride values, with only the field
 * of the plane's normal axis (CutAxesOf(...).P) enabled. The Cut button or Return in a field
 * parses that one field into the view's plane coordinate. A new item or a new coordinate clears
 * Post2DDataReady in the shared state and emits CutChanged. Each show reads the view again, so
 * changes made elsewhere appear when the dialog reopens.
 */
#include "post/view2d/gui/CutPlaneDialog.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/NumberText.h"
#include "core/gui/NumberField.h"
#include "post/view2d/Post2DView.h"

namespace fento::gui {

namespace {

// The coordinate as a single holds it, six significant digits: a length summed in singles reads
// 0.365, not 0.36500004.
QString CoordinateText(float value) { return FormatSingleFieldNumber(value, 10); }

}  // namespace

CutPlaneDialog::CutPlaneDialog(State& state, Post2DView& view, QWidget* parent)
    : QDialog(parent), state_(state), view_(view) {
    setObjectName(QStringLiteral("Box2DForm"));
    setWindowTitle(QStringLiteral("2D cut"));
    auto* layout = new QVBoxLayout(this);
    // Always its own size: a place given before the first show (the desktop file keeps only the
    // corner) would otherwise leave it at its minimum, with fields too narrow for a coordinate.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* group = new QGroupBox(QStringLiteral("Cut-out box coordinates: "), this);
    group->setObjectName(QStringLiteral("CutItem"));
    auto* groupLayout = new QVBoxLayout(group);
    // Button ids are the item indices 0 to CutItemCount-1, the same numbering as view_.CutItem, so
    // button(view_.CutItem) finds the matching radio.
    items_ = new QButtonGroup(this);
    for (int item = 0; item < CutItemCount; ++item) {
        auto* button = new QRadioButton(QString::fromLatin1(CutItemCaptions[item]), group);
        items_->addButton(button, item);
        groupLayout->addWidget(button);
    }
    // The first item is checked until showEvent selects the view's own item.
    items_->button(0)->setChecked(true);
    layout->addWidget(group);

    auto* override = new QGroupBox(QStringLiteral("Override:"), this);
    auto* row = new QHBoxLayout(override);
    auto* form = new QFormLayout;
    const char* names[3] = {"L_x", "L_y", "L_z"};
    for (int axis = 1; axis <= 3; ++axis) {
        auto* field = new QLineEdit(override);
        field->setObjectName(QString::fromLatin1(names[axis - 1]));
        field->setMaxLength(14);
        // Axes are numbered 1 to 3; fields_ is indexed by axis - 1, as Field does.
        fields_[static_cast<std::size_t>(axis - 1)] = field;
        // The caption drops the underscore: "L_x" becomes "Lx [m]".
        form->addRow(QString::fromLatin1(names[axis - 1]).replace(QLatin1Char('_'), QString()) +
                         QStringLiteral(" [m]"),
                     field);
        // Return in any field applies the cut, but readField parses only the field of the normal
        // axis.
        connect(field, &QLineEdit::returnPressed, this, &CutPlaneDialog::UpbtnClick);
    }
    row->addLayout(form);
    upbtn_ = new QPushButton(QStringLiteral("Cut"), override);
    upbtn_->setObjectName(QStringLiteral("Upbtn"));
    // With autoDefault off, Return in a field applies once through returnPressed instead of also
    // pressing this button.
    upbtn_->setAutoDefault(false);
    row->addWidget(upbtn_);
    layout->addWidget(override);

    connect(items_, &QButtonGroup::idClicked, this, &CutPlaneDialog::CutItemClick);
    connect(upbtn_, &QPushButton::clicked, this, &CutPlaneDialog::UpbtnClick);
    showFields();
    enableFields();
}

void CutPlaneDialog::showEvent(QShowEvent* event) {
    items_->button(view_.CutItem)->setChecked(true);
    showFields();
    enableFields();
    QDialog::showEvent(event);
}

void CutPlaneDialog::enableFields() {
    // P must be 1 to 3 to index Field.
    const int p = CutAxesOf(view_.CutItem).P;
    for (int axis = 1; axis <= 3; ++axis) Field(axis)->setEnabled(axis == p);
}

void CutPlaneDialog::showFields() {
    for (int axis = 1; axis <= 3; ++axis)
        Field(axis)->setText(CoordinateText(view_.CutOverride[static_cast<std::size_t>(axis - 1)]));
}

bool CutPlaneDialog::readField() {
    QLineEdit* field = Field(CutAxesOf(view_.CutItem).P);
    double value = 0;
    const std::string text = field->text().toStdString();
    // Only 0 to 100000 m is accepted: "-1" or a non-number turns the field pink and leaves the
    // coordinate unchanged, while "0.365" is stored as a float.
    if (!TryParseReal(text, value) || value < 0 || value > 100000) {
        field->setStyleSheet(QStringLiteral("background: #ffd0d0"));
        return false;
    }
    field->setStyleSheet(QString());
    view_.PlaneCoordinate() = static_cast<float>(value);
    return true;
}

void CutPlaneDialog::SetDefaultCutCoordinate() {
    // The default comes from the shared state for the selected item; writing it into the fields
    // keeps them in step with the view.
    view_.PlaneCoordinate() = DefaultCutCoordinate(state_, view_.CutItem);
    showFields();
}

void CutPlaneDialog::CutItemClick(int item) {
    view_.SelectCutItem(state_, item);
    // The check follows view_.CutItem after SelectCutItem, not the clicked id, so the radios show
    // the item the view actually holds.
    items_->button(view_.CutItem)->setChecked(true);
    showFields();
    enableFields();
    // The ready flag is cleared before the signal, so anything reacting to CutChanged sees the 2-D
    // data as not ready.
    state_.Flags.Post2DDataReady = 0;
    emit CutChanged();
}

void CutPlaneDialog::UpbtnClick() {
    // An invalid field leaves both the flag and the signal untouched.
    if (!readField()) return;
    state_.Flags.Post2DDataReady = 0;
    emit CutChanged();
}

}  // namespace fento::gui
