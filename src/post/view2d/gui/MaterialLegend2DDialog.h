#pragma once
// The material dialog of the 2-D window ("Solid"): what the material legend shows beside each
// colour (conductivity along x, volumetric heat capacity or the material name) and whether
// the legend is shown. Closing the dialog, by "Apply" or otherwise, takes its choices.

#include <QDialog>

class QCheckBox;
class QRadioButton;

namespace fento {
struct MaterialLegend2D;
}

namespace fento::gui {

class MaterialLegend2DDialog : public QDialog {
    Q_OBJECT
public:
    explicit MaterialLegend2DDialog(QWidget* parent = nullptr);

    // Sets the buttons from the legend, runs the dialog and writes the mode and "Show scale "
    // back into the legend.
    void Run(MaterialLegend2D& legend);

    QRadioButton *SolidTypeBtn1, *SolidTypeBtn3, *SolidTypeBtn4;
    QCheckBox* ShowSolidScaleChecked;
};

}  // namespace fento::gui
