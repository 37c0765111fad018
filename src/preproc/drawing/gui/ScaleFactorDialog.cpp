/*
 * Builds a modal dialog that edits the drawing scale factor held in PreprocSettings, through four
 * preset radio buttons and a free spin box. Clicking a preset writes its factor into the spin box,
 * and finishing an edit in the spin box checks the preset whose factor equals the value, or none.
 * Showing the dialog loads the stored factor and matches the presets; hiding it, by OK or any
 * other close, writes the spin box value back.
 */
#include "preproc/drawing/gui/ScaleFactorDialog.h"

#include "core/gui/TextEdit.h"
#include "core/gui/WindowRoles.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace fento::gui {

namespace {

// Indexed by the button id 0 to 3 of the resolution group, so the order must follow the item texts
// built in the constructor.
constexpr double ItemFactors[] = {1, 10, 100, 1000};

}  // namespace

ScaleFactorDialog::ScaleFactorDialog(PreprocSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
    setObjectName(QStringLiteral("Prescalefactform"));
    setWindowTitle(QStringLiteral("Scale factor"));
    SetSecondaryWindowRole(this, Qt::Dialog);
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    auto* group = new QGroupBox(QStringLiteral("Drawing resolution"), this);
    auto* groupLayout = new QVBoxLayout(group);
    ScaleFactorGroup = new QButtonGroup(this);
    const QString items[] = {QStringLiteral("1 mm (scale factor 1)"), QStringLiteral("1 cm (scale factor 10)"),
                             QStringLiteral("1 dm (scale factor 100)"), QStringLiteral("1 m  (scale factor 1000)")};
    // Each button's id is its index, so ItemFactors[id] in the click handler and button(item) in
    // MatchScaleFactor refer to the same entry.
    for (int item = 0; item < 4; ++item) {
        auto* radio = new QRadioButton(items[item], group);
        ScaleFactorGroup->addButton(radio, item);
        groupLayout->addWidget(radio);
    }
    layout->addWidget(group);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Scale factor :"), this));
    L_scalefactor = new QDoubleSpinBox(this);
    L_scalefactor->setObjectName(QStringLiteral("L_scalefactor"));
    // The spin box clamps the factor to 0.0001 up to 100000, so a zero or negative factor can
    // never be stored.
    L_scalefactor->setRange(0.0001, 100000);
    L_scalefactor->setDecimals(4);
    row->addWidget(L_scalefactor, 1);
    layout->addLayout(row);

    Memo1 = new TextEdit(this, TextEdit::Pastes::Nothing);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringLiteral("Set the scalefactor for the smallest width.\n"
                                       "Examples:\n"
                                       "Smallest\tlargest\tuse factor\n"
                                       "0.5 mm\t1.6 m\t0.5\n"
                                       "1 mm\t3.2 m\t1\n"
                                       "1 cm\t32 m\t10\n"
                                       "1 m\t3200 m\t1000"));
    Memo1->setMinimumHeight(150);
    layout->addWidget(Memo1);

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(BitBtn1, 0, Qt::AlignRight);

    // setValue does not emit editingFinished, so a preset click sets the field without running
    // MatchScaleFactor; the clicked button is already the checked one.
    connect(ScaleFactorGroup, &QButtonGroup::idClicked, this,
            [this](int item) { L_scalefactor->setValue(ItemFactors[item]); });
    connect(L_scalefactor, &QDoubleSpinBox::editingFinished, this, &ScaleFactorDialog::MatchScaleFactor);
}

void ScaleFactorDialog::MatchScaleFactor() {
    const double value = L_scalefactor->value();
    // An exclusive group never lets every button be unchecked, so exclusivity is dropped while
    // each button is set. A value such as 2.5 then leaves none checked. The comparison is exact,
    // so 10.0001 matches no preset.
    ScaleFactorGroup->setExclusive(false);
    for (int item = 0; item < 4; ++item) ScaleFactorGroup->button(item)->setChecked(value == ItemFactors[item]);
    ScaleFactorGroup->setExclusive(true);
}

void ScaleFactorDialog::showEvent(QShowEvent* event) {
    // The field is reloaded on every show, so the dialog always opens on the stored factor.
    L_scalefactor->setValue(settings_.DrawingScaleFactor);
    MatchScaleFactor();
    QDialog::showEvent(event);
}

void ScaleFactorDialog::hideEvent(QHideEvent* event) {
    // The double is narrowed to float, so a stored value can differ slightly from the one shown in
    // the field.
    settings_.DrawingScaleFactor = static_cast<float>(L_scalefactor->value());
    QDialog::hideEvent(event);
}

}  // namespace fento::gui
