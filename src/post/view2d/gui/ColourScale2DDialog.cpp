/*
 * Edits the 2-D view's colour scale for whichever display is shown, temperature or heat flux. The
 * constructor creates named line edits and check boxes, and every later access finds them again by
 * object name through Field and Check. Run copies the scale into the widgets, runs the dialog
 * modally and, once accepted, parses each field back into the scale and legend settings before
 * rebuilding the palette. On "Apply", done checks every number first and returns without closing
 * on any bad entry, so Run only reads values that passed those checks.
 */
#include "post/view2d/gui/ColourScale2DDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/NumberText.h"
#include "core/gui/WindowRoles.h"
#include "platform/Diagnostics.h"
#include "post/view2d/PointReadout2D.h"
#include "post/view2d/Post2DView.h"
#include "post/view2d/gui/DialogFields2D.h"

namespace fento::gui {

ColourScale2DDialog::ColourScale2DDialog(Post2DView& view, platform::Diagnostics& diagnostics, QWidget* parent)
    : QDialog(parent), view_(view), diagnostics_(diagnostics) {
    setObjectName(QStringLiteral("Tempform2D"));
    setWindowTitle(QStringLiteral("Temp 2D"));
    SetSecondaryWindowRole(this, Qt::Dialog);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // The edit is not kept anywhere; it is found again only through the object name given here, so
    // each name must match the strings later passed to Field.
    auto field = [this, form](const char* name, const QString& caption) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(14);
        form->addRow(caption, edit);
    };
    // Unlike field, this returns the box so that the caller can connect to it.
    auto check = [this, form](const char* name, const QString& caption, bool checked) {
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(checked);
        form->addRow(box);
        return box;
    };
    field("Temp_Min", QStringLiteral("Min:"));
    field("Temp_Max", QStringLiteral("Max:"));
    auto* pick = new QPushButton(QStringLiteral("Pick current range"), this);
    pick->setObjectName(QStringLiteral("RangeCurrtemp"));
    form->addRow(pick);
    field("MaxNum_bars", QStringLiteral("Max num bars:"));
    check("ShowTempScaleChecked", QStringLiteral("Show scale "), true);
    field("Light", QStringLiteral("Lightness:"));
    field("Satur", QStringLiteral("Saturation:"));
    field("Num_Col", QStringLiteral("Num colors:"));
    QCheckBox* grey = check("UseGrayScale", QStringLiteral("Gray-scale"), false);
    check("InvertGrayScale", QStringLiteral("Invert gray-scale"), false);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Apply"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("BitBtn1"));
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Lightness, saturation and colour count only shape a coloured palette, so toggling the grey
    // scale enables or disables them.
    connect(grey, &QCheckBox::toggled, this, &ColourScale2DDialog::greyScaleClick);
    connect(pick, &QPushButton::clicked, this, [this] {
        // If PickCurrentRange2D leaves min and max untouched, 0 and 1 are written into the fields.
        float min = 0, max = 1;
        view_.PickCurrentRange2D(min, max);
        Field("Temp_Min")->setText(NumberQText(min));
        Field("Temp_Max")->setText(NumberQText(max));
    });
}

// The name must be one given in the constructor; otherwise findChild gives null.
QLineEdit* ColourScale2DDialog::Field(const char* name) const { return findChild<QLineEdit*>(QString::fromLatin1(name)); }
QCheckBox* ColourScale2DDialog::Check(const char* name) const { return findChild<QCheckBox*>(QString::fromLatin1(name)); }

// Any display other than Temperature is edited as heat flux in Run.
bool ColourScale2DDialog::temperature() const { return view_.Field.Display == Display2D::Temperature; }

void ColourScale2DDialog::greyScaleClick() {
    const bool colours = !Check("UseGrayScale")->isChecked();
    // Run calls this directly as well, because setChecked emits no toggled signal when the state
    // does not change.
    for (const char* name : {"Light", "Satur", "Num_Col"}) Field(name)->setEnabled(colours);
}

void ColourScale2DDialog::done(int result) {
    if (result == QDialog::Accepted) {
        double min = 0, max = 0;
        // Min is accepted within ±1e6 but Max within ±1e7, so a Max of 5e6 passes while the same
        // Min fails.
        const bool valid = ReadNumber(Field("Temp_Min"), -1e6, 1e6, min) && ReadNumber(Field("Temp_Max"), -1e7, 1e7, max);
        double bars = 0, light = 0, satur = 0, colours = 0;
        // Num_Col is only checked for a coloured palette, since Run leaves it unfilled while grey
        // scale is on. A bad number returns without any message.
        if (!valid || !ReadNumber(Field("MaxNum_bars"), 2, 21, bars) || !ReadNumber(Field("Light"), 0, 100, light) ||
            !ReadNumber(Field("Satur"), 0, 100, satur) ||
            (!Check("UseGrayScale")->isChecked() && !ReadNumber(Field("Num_Col"), 2, 254, colours)))
            return;  // an invalid field keeps the dialog open
        // Example: min 20 and max 20 gives the notice, Max becomes 21, and the dialog stays open
        // for another "Apply".
        if (min >= max) {
            diagnostics_.Notify(platform::MessageKind::Information, "Max must be larger than min!");
            Field("Temp_Max")->setText(NumberQText(min + 1));
            return;
        }
    }
    // This is reached on cancel as well, so the show-scale box takes effect even when the other
    // fields are discarded.
    view_.Field.ShowTempScale = Check("ShowTempScaleChecked")->isChecked();
    QDialog::done(result);
}

bool ColourScale2DDialog::Run() {
    ColourScale& scale = view_.Field.Scale;
    // The kind is fixed once, so the same Min and Max slots are read here and written back after
    // exec.
    const ScaleKind kind = temperature() ? ScaleKind::Temperature : ScaleKind::HeatFlux;
    setWindowTitle(temperature() ? QStringLiteral("Temp 2D") : QStringLiteral("Flows"));
    Field("Temp_Min")->setText(NumberQText(scale.Min(kind)));
    Field("Temp_Max")->setText(NumberQText(scale.Max(kind)));
    Field("Light")->setText(QString::number(scale.Lightness));
    Field("Satur")->setText(QString::number(scale.Saturation));
    // With grey scale on, the colour field keeps whatever text it had before.
    if (!scale.UseGreyScale) Field("Num_Col")->setText(QString::number(scale.ColourCount));
    Field("MaxNum_bars")->setText(QString::number(view_.Field.LegendMaxBars));
    Check("ShowTempScaleChecked")->setChecked(view_.Field.ShowTempScale);
    Check("UseGrayScale")->setChecked(scale.UseGreyScale);
    Check("InvertGrayScale")->setChecked(scale.InvertGrayScale);
    greyScaleClick();
    // On acceptance, done has already range-checked every field parsed below, so the parse results
    // are not tested again.
    if (exec() != QDialog::Accepted) return false;
    double value = 0;
    TryParseReal(Field("Temp_Min")->text().trimmed().toStdString(), value);
    scale.Min(kind) = static_cast<float>(value);
    TryParseReal(Field("Temp_Max")->text().trimmed().toStdString(), value);
    scale.Max(kind) = static_cast<float>(value);
    TryParseReal(Field("Light")->text().trimmed().toStdString(), value);
    // Lightness, saturation, colour count and bar count are truncated toward zero by the casts:
    // 45.9 becomes 45.
    scale.Lightness = static_cast<int>(value);
    TryParseReal(Field("Satur")->text().trimmed().toStdString(), value);
    scale.Saturation = static_cast<int>(value);
    scale.UseGreyScale = Check("UseGrayScale")->isChecked();
    scale.InvertGrayScale = Check("InvertGrayScale")->isChecked();
    if (scale.UseGreyScale) {
        // Grey scale sets the colour count to 100 whatever the field holds.
        scale.ColourCount = 100;
    } else {
        TryParseReal(Field("Num_Col")->text().trimmed().toStdString(), value);
        scale.ColourCount = static_cast<int>(value);
    }
    TryParseReal(Field("MaxNum_bars")->text().trimmed().toStdString(), value);
    view_.Field.LegendMaxBars = static_cast<int>(value);
    // The palette is rebuilt only after every setting has been stored, so it uses all the new
    // values together.
    scale.BuildPalette();
    return true;
}

}  // namespace fento::gui
