#pragma once
// ScaleFactorDialog: the scale-factor dialog ("Scale factor"). It shows DrawingScaleFactor,
// selects the resolution item that matches it (none for other values), and stores the field's
// value when it is hidden.

#include <QDialog>

#include "preproc/PreprocSettings.h"

class QButtonGroup;
class QDoubleSpinBox;
class QPlainTextEdit;
class QPushButton;

namespace fento::gui {

class ScaleFactorDialog : public QDialog {
    Q_OBJECT
public:
    explicit ScaleFactorDialog(PreprocSettings& settings, QWidget* parent = nullptr);

    QButtonGroup* ScaleFactorGroup = nullptr;
    QDoubleSpinBox* L_scalefactor = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BitBtn1 = nullptr;

    // Selects the item of the present value: 1, 10, 100, 1000; none for any other.
    void MatchScaleFactor();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    PreprocSettings& settings_;
};

}  // namespace fento::gui
