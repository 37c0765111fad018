/*
 * Holds a small modal dialog that picks what the material legend shows and whether it is visible.
 * The constructor builds three radio buttons, a "Show scale " check box and an Apply button in a
 * fixed-size column. Run copies the legend's mode and flag into these controls, centres the dialog
 * on the primary screen, runs it modally, then writes the checked choices back into the legend.
 */
#include "post/view2d/gui/MaterialLegend2DDialog.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "post/view2d/MaterialLegend2D.h"

namespace fento::gui {

MaterialLegend2DDialog::MaterialLegend2DDialog(QWidget* parent) : QDialog(parent, Qt::Dialog) {
    setObjectName(QStringLiteral("D2SolidForm"));
    setWindowTitle(QStringLiteral("Solid"));
    // Every radio button has the dialog as parent, so the three are mutually exclusive siblings.
    auto radio = [this](const char* name, const QString& caption) {
        auto* button = new QRadioButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        return button;
    };
    SolidTypeBtn1 = radio("SolidTypeBtn1", QStringLiteral("Lambda (x-dir) [W/(m,K)]"));
    SolidTypeBtn3 = radio("SolidTypeBtn3", QStringLiteral("Heat capacity [MJ/(m3,K)]"));
    SolidTypeBtn4 = radio("SolidTypeBtn4", QStringLiteral("Material names"));
    SolidTypeBtn4->setChecked(true);
    ShowSolidScaleChecked = new QCheckBox(QStringLiteral("Show scale "), this);
    ShowSolidScaleChecked->setObjectName(QStringLiteral("ShowSolidScaleChecked"));
    ShowSolidScaleChecked->setChecked(true);
    auto* apply = new QPushButton(QStringLiteral("Apply"), this);
    apply->setObjectName(QStringLiteral("BitBtn1"));
    apply->setDefault(true);
    // Run ignores exec's result, so closing the dialog any other way also takes the choices.
    connect(apply, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    for (QWidget* widget : {static_cast<QWidget*>(SolidTypeBtn1), static_cast<QWidget*>(SolidTypeBtn3),
                            static_cast<QWidget*>(SolidTypeBtn4), static_cast<QWidget*>(ShowSolidScaleChecked)})
        layout->addWidget(widget);
    layout->addSpacing(6);
    layout->addWidget(apply, 0, Qt::AlignHCenter);
    // The dialog takes the layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void MaterialLegend2DDialog::Run(MaterialLegend2D& legend) {
    // A stored mode of 2 is read as the names mode and is written back as SolidModeNames below.
    if (legend.SolidMode2D == 2) legend.SolidMode2D = SolidModeNames;
    (legend.SolidMode2D == SolidModeConductivity ? SolidTypeBtn1
     : legend.SolidMode2D == SolidModeCapacity   ? SolidTypeBtn3
                                                 : SolidTypeBtn4)
        ->setChecked(true);
    ShowSolidScaleChecked->setChecked(legend.ShowSolidScale2D);
    // The size is settled first so that centring uses the final size; without a primary screen the
    // dialog keeps Qt's own placement.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect place(QPoint(), size());
        place.moveCenter(screen->availableGeometry().center());
        move(place.topLeft());
    }
    exec();
    // Any mode other than conductivity or capacity checks the names button, so such a value comes
    // back as SolidModeNames.
    legend.SolidMode2D = SolidTypeBtn1->isChecked()   ? SolidModeConductivity
                         : SolidTypeBtn3->isChecked() ? SolidModeCapacity
                                                      : SolidModeNames;
    legend.ShowSolidScale2D = ShowSolidScaleChecked->isChecked();
}

}  // namespace fento::gui
