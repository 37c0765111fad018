#pragma once
// The material-legend dialog of the 3-D view ("Solid"): colour the legend by conductivity,
// heat capacity or material name, and whether the legend is shown.

#include <QDialog>

class QCheckBox;
class QRadioButton;

namespace fento::gui {

class MaterialLegend3DDialog : public QDialog {
    Q_OBJECT
public:
    explicit MaterialLegend3DDialog(QWidget* parent = nullptr);

    // Legend mode 1 "Lambda", 3 "Heat capacity", 4 "Material names".
    void SetLegendMode(int mode);
    int LegendMode() const;

    QRadioButton *SolidTypeBtn1, *SolidTypeBtn3, *SolidTypeBtn4;
    QCheckBox* ShowScale;
};

}  // namespace fento::gui
