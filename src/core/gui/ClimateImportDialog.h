#pragma once
// "Import climate data": chooses the layout of a climate file to import into the step list.

#include <QDialog>

class QButtonGroup;
class QPushButton;

namespace fento::gui {

class ClimateImportDialog : public QDialog {
    Q_OBJECT
public:
    explicit ClimateImportDialog(QWidget* parent = nullptr);

    // The chosen layout, in the order of ClimateLayout (0 TRNSYS … 6 MATCH).
    int ItemIndex() const;

    QButtonGroup* ClimGroup = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};

}  // namespace fento::gui
