/*
 * Implements a Qt dialog that edits the colour scale of the 3-D view for temperature or heat flux.
 * Load copies the view's scale into the fields and remembers the view, which the "Get current
 * range" and Abs(Q) handlers need. Store writes the fields back into the scale for the kind that
 * ScaleDisplay reports. done keeps the dialog open on Apply until every field is valid and min is
 * below max.
 */
#include "post/view3d/gui/ColourScale3DDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/gui/NumberField.h"

namespace fento::gui {

ColourScale3DDialog::ColourScale3DDialog(platform::Diagnostics& diagnostics, QWidget* parent)
    : QDialog(parent, Qt::Dialog), diagnostics_(diagnostics) {
    setWindowTitle(QStringLiteral("Temp 3D"));
    auto* scale = new QGroupBox(QStringLiteral("Scale "), this);
    auto* form = new QFormLayout(scale);
    Temp_Min = new NumberField(NumberField::Kind::Real, -1e6, 1e6, 5, scale);
    Temp_Max = new NumberField(NumberField::Kind::Real, -1e6, 1e6, 5, scale);
    // The limits of 2..21 bars match MaxLegendBars.
    MaxNum_bars = new NumberField(NumberField::Kind::Integer, 2, 21, 0, scale);
    Light = new NumberField(NumberField::Kind::Integer, 0, 100, 0, scale);
    Satur = new NumberField(NumberField::Kind::Integer, 0, 100, 0, scale);
    Num_Col = new NumberField(NumberField::Kind::Integer, 2, 254, 0, scale);
    form->addRow(QStringLiteral("Min:"), Temp_Min);
    form->addRow(QStringLiteral("Max:"), Temp_Max);
    form->addRow(QStringLiteral("Max num bars:"), MaxNum_bars);
    form->addRow(QStringLiteral("Lightness:"), Light);
    form->addRow(QStringLiteral("Saturation:"), Satur);
    form->addRow(QStringLiteral("Num colors:"), Num_Col);
    ShowScale = new QCheckBox(QStringLiteral("Show scale "), this);
    ShowScale->setChecked(true);
    GrayScale = new QCheckBox(QStringLiteral("Gray-scale"), this);
    InvertGrayScale = new QCheckBox(QStringLiteral("Invert gray-scale"), this);
    AbsFlows = new QCheckBox(QStringLiteral("Abs(Q)"), this);
    AbsFlows->setChecked(true);
    GetRange = new QPushButton(QStringLiteral("Get current range"), this);
    Apply = new QPushButton(QStringLiteral("Apply"), this);
    Apply->setDefault(true);
    connect(GrayScale, &QCheckBox::clicked, this, &ColourScale3DDialog::GrayScaleClick);
    // view_ is set only by Load; before that, this button and the Abs(Q) box do nothing.
    connect(GetRange, &QPushButton::clicked, this, [this] {
        if (view_) PickCurrentRange(*view_);
    });
    // Toggling Abs(Q) re-picks the range at once, because the magnitude changes the range of the
    // flux values.
    connect(AbsFlows, &QCheckBox::clicked, this, [this] {
        if (view_) PickCurrentRange(*view_);
    });
    // Apply goes through accept and so through the checks in done.
    connect(Apply, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scale);
    for (QWidget* widget : {static_cast<QWidget*>(AbsFlows), static_cast<QWidget*>(ShowScale),
                            static_cast<QWidget*>(GrayScale), static_cast<QWidget*>(InvertGrayScale),
                            static_cast<QWidget*>(GetRange)})
        layout->addWidget(widget);
    layout->addWidget(Apply);
}

void ColourScale3DDialog::GrayScaleClick() {
    const bool grey = GrayScale->isChecked();
    // Grey-scale ignores the colour count, saturation and lightness, so those fields are disabled.
    Num_Col->setEnabled(!grey);
    Satur->setEnabled(!grey);
    Light->setEnabled(!grey);
}

void ColourScale3DDialog::Load(const Post3DView& view) {
    view_ = &view;
    // Every fill mode except HeatFlux shows the temperature bounds.
    const bool temperature = view.Fill != FillMode::HeatFlux;
    const ColourScale& scale = view.Scale;
    setWindowTitle(temperature ? QStringLiteral("Temp 3D") : QStringLiteral("Flows"));
    AbsFlows->setVisible(!temperature);
    Temp_Min->SetValue(temperature ? scale.TScaleMin : scale.QScaleMin);
    Temp_Max->SetValue(temperature ? scale.TScaleMax : scale.QScaleMax);
    Light->SetValue(scale.Lightness);
    Satur->SetValue(scale.Saturation);
    // While grey-scale is checked, the user's colour count is kept, because Store writes 100
    // anyway.
    if (!GrayScale->isChecked()) Num_Col->SetValue(scale.ColourCount);
    MaxNum_bars->SetValue(view.MaxBars);
    InvertGrayScale->setChecked(scale.InvertGrayScale);
    AbsFlows->setChecked(view.AbsFlows);
    // Brings the enabled state of the fields in line with the current state of the grey-scale box.
    GrayScaleClick();
}

void ColourScale3DDialog::Store(Post3DView& view) const {
    ColourScale& scale = view.Scale;
    const ScaleKind kind = view.ScaleDisplay();
    scale.Min(kind) = static_cast<float>(Temp_Min->Value());
    scale.Max(kind) = static_cast<float>(Temp_Max->Value());
    scale.Lightness = static_cast<int>(Light->Value());
    scale.Saturation = static_cast<int>(Satur->Value());
    // In grey-scale mode the count is always 100, whatever the field holds.
    scale.ColourCount = GrayScale->isChecked() ? 100 : static_cast<int>(Num_Col->Value());
    view.MaxBars = static_cast<int>(MaxNum_bars->Value());
    view.ShowTempScale = ShowScale->isChecked();
    scale.UseGreyScale = GrayScale->isChecked();
    scale.InvertGrayScale = InvertGrayScale->isChecked();
    view.AbsFlows = AbsFlows->isChecked();
}

void ColourScale3DDialog::PickCurrentRange(const Post3DView& view) {
    // Uses the checkbox rather than view.AbsFlows, so an Abs(Q) toggle that has not yet been
    // applied already counts.
    const PickedRange range = fento::PickCurrentRange(view.Scale, view.PickDisplay(), AbsFlows->isChecked());
    Temp_Min->SetValue(range.Min);
    Temp_Max->SetValue(range.Max);
}

void ColourScale3DDialog::done(int result) {
    if (result == QDialog::Accepted) {
        // An invalid field keeps the dialog open.
        if (!NumberField::AllEnabledValid(*this)) return;
        // Equal bounds are also refused, because max must be strictly larger than min.
        if (Temp_Min->Value() >= Temp_Max->Value()) {
            diagnostics_.Notify(platform::MessageKind::Information, "Max must be larger than min!");
            return;
        }
    }
    // A rejection skips the checks and closes the dialog at once.
    QDialog::done(result);
}

}  // namespace fento::gui
