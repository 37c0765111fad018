/*
 * Dialog for isotherm settings that keeps no settings of its own. Fill copies an IsoSettings, a
 * pixel step and a label configuration into named widgets, and Read parses them back. The chosen
 * colour is carried in the dynamic "IsoColor" property, which links Fill, the colour button and
 * Read. On "Apply", done runs validate, which reads into a throwaway IsoSettings and keeps the
 * dialog open on a bad field, a max not above min or a step that is not positive. The typed range
 * can be filled from the optional CutTemperatureRange callback, either on request or whenever
 * automatic range is chosen.
 */
#include "post/view2d/gui/IsothermDialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/NumberText.h"
#include "core/gui/WindowRoles.h"
#include "platform/Diagnostics.h"
#include "post/view2d/Isotherms2D.h"
#include "post/view2d/PointReadout2D.h"
#include "post/view2d/gui/DialogFields2D.h"

namespace fento::gui {

IsothermDialog::IsothermDialog(platform::Diagnostics& diagnostics, QWidget* parent)
    : QDialog(parent), diagnostics_(diagnostics) {
    setObjectName(QStringLiteral("isoform"));
    setWindowTitle(QStringLiteral("Isotherms"));
    SetSecondaryWindowRole(this, Qt::Dialog);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Unlike the colour scale dialog's helper, this one does not place the box; each caller adds
    // it to a row.
    auto check = [this](const char* name, const QString& text, bool checked) {
        auto* box = new QCheckBox(text, this);
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(checked);
        return box;
    };
    auto field = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(14);
        return edit;
    };
    QCheckBox* automatic = check("automaticrange", QStringLiteral("Automatic range"), true);
    form->addRow(automatic);
    form->addRow(QStringLiteral("Minimum:"), field("IsoTemp_Min"));
    form->addRow(QStringLiteral("Maximum:"), field("IsoTemp_Max"));
    auto* range = new QPushButton(QStringLiteral("Range current temp."), this);
    range->setObjectName(QStringLiteral("RangeCurrtemp"));
    form->addRow(range);
    form->addRow(QStringLiteral("Temp step:"), field("val_isodiff"));
    form->addRow(QStringLiteral("Configuration:"), field("Config"));
    auto* pixRow = new QHBoxLayout;
    pixRow->addWidget(check("Showpixstep", QStringLiteral("Show pix step =>"), false));
    pixRow->addWidget(field("pixstep"));
    form->addRow(pixRow);
    form->addRow(check("Showisoval", QStringLiteral("Show labels"), true));
    form->addRow(check("ValuesonWhite", QStringLiteral("Labels in background color"), false));
    layout->addLayout(form);
    auto* colour = new QGroupBox(QStringLiteral("Isotherm color "), this);
    colour->setToolTip(QStringLiteral("Applies to white or black background"));
    auto* colourRow = new QHBoxLayout(colour);
    colourRow->addWidget(check("OppBox", QStringLiteral("Background opposite"), true));
    auto* define = new QPushButton(QStringLiteral("Define color"), colour);
    define->setObjectName(QStringLiteral("Color"));
    colourRow->addWidget(define);
    layout->addWidget(colour);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* apply = buttons->addButton(QStringLiteral("Apply"), QDialogButtonBox::AcceptRole);
    apply->setObjectName(QStringLiteral("BitBtn1"));
    buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // clicked is used rather than toggled, so Fill's setChecked does not call automaticrangeClick
    // and fetch a range.
    connect(automatic, &QCheckBox::clicked, this, &IsothermDialog::automaticrangeClick);
    connect(range, &QPushButton::clicked, this, &IsothermDialog::RangeCurrtempClick);
    connect(define, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(property("IsoColor").value<QColor>(), this);
        if (chosen.isValid()) setProperty("IsoColor", chosen);
    });
    // CutTemperatureRange is still empty here, so this only sets the enabled states.
    automaticrangeClick();
}

QLineEdit* IsothermDialog::Field(const char* name) const { return findChild<QLineEdit*>(QString::fromLatin1(name)); }
QCheckBox* IsothermDialog::Check(const char* name) const { return findChild<QCheckBox*>(QString::fromLatin1(name)); }

void IsothermDialog::automaticrangeClick() {
    const bool typed = !Check("automaticrange")->isChecked();
    Field("IsoTemp_Min")->setEnabled(typed);
    Field("IsoTemp_Max")->setEnabled(typed);
    findChild<QPushButton*>(QStringLiteral("RangeCurrtemp"))->setEnabled(typed);
    // Choosing automatic range replaces the typed range with the current cut range.
    if (!typed) RangeCurrtempClick();
}

void IsothermDialog::RangeCurrtempClick() {
    // The extreme start values mean that if the callback leaves min and max untouched, max is not
    // above min and gets adjusted. A missing callback, or one that returns false, leaves the
    // fields unchanged.
    float min = 1e20f, max = -1e20f;
    if (!CutTemperatureRange || !CutTemperatureRange(min, max)) return;
    // Example: a range of 20 to 20 gives the notice and fills 20 and 21.
    if (max <= min) {
        diagnostics_.Notify(platform::MessageKind::Information,
                            "Temperature scale: Min is equal to max. Max will now be adjusted to min+1.");
        max = min + 1;
    }
    Field("IsoTemp_Min")->setText(NumberQText(min));
    Field("IsoTemp_Max")->setText(NumberQText(max));
}

void IsothermDialog::Fill(const IsoSettings& iso, int pixelStep, int labelConfig) {
    Field("pixstep")->setText(QString::number(pixelStep));
    Field("Config")->setText(QString::number(labelConfig));
    Field("IsoTemp_Min")->setText(NumberQText(iso.IsoMin));
    Field("IsoTemp_Max")->setText(NumberQText(iso.IsoMax));
    Field("val_isodiff")->setText(NumberQText(iso.IsoStep));
    Check("automaticrange")->setChecked(iso.AutomaticRange);
    Check("Showpixstep")->setChecked(iso.ShowPixStep);
    Check("Showisoval")->setChecked(iso.ShowLabels);
    Check("ValuesonWhite")->setChecked(iso.LabelsOnBackground);
    Check("OppBox")->setChecked(iso.BackgroundOpposite);
    const Colour c = iso.IsoColor;
    // Colour keeps red in the low byte and blue in the third, which Read packs back the same way.
    setProperty("IsoColor", QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                                   static_cast<int>((c >> 16) & 0xFF)));
    // The enabled states are set directly, as automaticrangeClick would, but without fetching a
    // range.
    const bool typed = !iso.AutomaticRange;
    Field("IsoTemp_Min")->setEnabled(typed);
    Field("IsoTemp_Max")->setEnabled(typed);
    findChild<QPushButton*>(QStringLiteral("RangeCurrtemp"))->setEnabled(typed);
}

bool IsothermDialog::Read(IsoSettings& iso, int& pixelStep, int& labelConfig) const {
    double min = 0, max = 0, step = 0, config = 0, pix = 0;
    // Accepted ranges: min and max ±1e6, step 0 to 1e6, configuration 1 to 1000, pixel step 1 to
    // 200. Every check runs before any assignment, so a failure leaves the output arguments
    // unchanged.
    if (!ReadNumber(Field("IsoTemp_Min"), -1e6, 1e6, min) || !ReadNumber(Field("IsoTemp_Max"), -1e6, 1e6, max) ||
        !ReadNumber(Field("val_isodiff"), 0, 1e6, step) || !ReadNumber(Field("Config"), 1, 1000, config) ||
        !ReadNumber(Field("pixstep"), 1, 200, pix))
        return false;
    iso.IsoMin = static_cast<float>(min);
    iso.IsoMax = static_cast<float>(max);
    iso.IsoStep = static_cast<float>(step);
    // The casts truncate: a configuration of 2.7 becomes 2.
    labelConfig = static_cast<int>(config);
    pixelStep = static_cast<int>(pix);
    iso.AutomaticRange = Check("automaticrange")->isChecked();
    iso.ShowPixStep = Check("Showpixstep")->isChecked();
    iso.ShowLabels = Check("Showisoval")->isChecked();
    iso.LabelsOnBackground = Check("ValuesonWhite")->isChecked();
    iso.BackgroundOpposite = Check("OppBox")->isChecked();
    const QColor c = property("IsoColor").value<QColor>();
    iso.IsoColor = static_cast<Colour>(c.red()) | (static_cast<Colour>(c.green()) << 8) |
                   (static_cast<Colour>(c.blue()) << 16);
    return true;
}

bool IsothermDialog::validate() {
    // Reading into a local probe lets validation run without touching the owner's settings.
    IsoSettings probe;
    int pix = 0, config = 0;
    if (!Read(probe, pix, config)) return false;
    if (probe.IsoMin >= probe.IsoMax) {
        diagnostics_.Notify(platform::MessageKind::Information, "Max must be larger than min!");
        return false;
    }
    // Read accepts a step of 0, so this is the only place a zero step is turned down.
    if (probe.IsoStep <= 0) {
        diagnostics_.Notify(platform::MessageKind::Information, "Temperature step be larger than zero!");
        return false;
    }
    return true;
}

void IsothermDialog::done(int result) {
    // Cancel and close pass straight through; only acceptance is validated.
    if (result == QDialog::Accepted && !validate()) return;
    QDialog::done(result);
}

}  // namespace fento::gui
