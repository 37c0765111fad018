/*
 * Builds a small dialog of three radio buttons and a show-scale checkbox, stacked above an Apply
 * button that accepts the dialog. The legend mode is carried as the integers 1, 3 and 4, which
 * SetLegendMode and LegendMode map to and from the buttons; "Material names" is checked at the
 * start.
 */
#include "post/view3d/gui/MaterialLegend3DDialog.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace fento::gui {

MaterialLegend3DDialog::MaterialLegend3DDialog(QWidget* parent) : QDialog(parent, Qt::Dialog) {
    setWindowTitle(QStringLiteral("Solid"));
    SolidTypeBtn1 = new QRadioButton(QStringLiteral("Lambda"), this);
    SolidTypeBtn3 = new QRadioButton(QStringLiteral("Heat capacity"), this);
    SolidTypeBtn4 = new QRadioButton(QStringLiteral("Material names"), this);
    SolidTypeBtn4->setChecked(true);
    ShowScale = new QCheckBox(QStringLiteral("Show scale "), this);
    ShowScale->setChecked(true);
    auto* apply = new QPushButton(QStringLiteral("Apply"), this);
    apply->setDefault(true);
    connect(apply, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    for (QWidget* widget : {static_cast<QWidget*>(SolidTypeBtn1), static_cast<QWidget*>(SolidTypeBtn3),
                            static_cast<QWidget*>(SolidTypeBtn4), static_cast<QWidget*>(ShowScale),
                            static_cast<QWidget*>(apply)})
        layout->addWidget(widget);
}

// Any mode other than 1 or 3 selects "Material names"; for example, 2 or 0 both check the third
// button. The buttons share the dialog as their parent, so checking one unchecks the others.
void MaterialLegend3DDialog::SetLegendMode(int mode) {
    (mode == 1 ? SolidTypeBtn1 : mode == 3 ? SolidTypeBtn3 : SolidTypeBtn4)->setChecked(true);
}

// Falls back to 4 when neither of the first two buttons is checked, so a value set by
// SetLegendMode reads back unchanged.
int MaterialLegend3DDialog::LegendMode() const {
    return SolidTypeBtn1->isChecked() ? 1 : SolidTypeBtn3->isChecked() ? 3 : 4;
}

}  // namespace fento::gui
