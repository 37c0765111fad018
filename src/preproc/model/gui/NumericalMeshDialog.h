#pragma once
// NumericalMeshDialog: the numerical-mesh dialog ("Numerical mesh"). It shows the cell counts and
// expansion factors of the pre-processor's settings and copies them back only when it closes
// with every cell count valid; while a calculation runs it closes without checks and keeps the
// settings as they were.

#include <QDialog>

#include <array>
#include <functional>

#include "core/State.h"
#include "platform/Diagnostics.h"
#include "preproc/PreprocSettings.h"

class QButtonGroup;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace fento::gui {

class NumericalMeshDialog : public QDialog {
    Q_OBJECT
public:
    NumericalMeshDialog(PreprocSettings& settings, State& state, platform::Diagnostics& diagnostics,
                    QWidget* parent = nullptr);

    QButtonGroup* UseMesh = nullptr;
    QButtonGroup* ExpGroup = nullptr;
    QLineEdit* L_CellsInXDir = nullptr;
    QLineEdit* L_CellsInYDir = nullptr;
    QLineEdit* L_CellsInZDir = nullptr;
    QLineEdit* L_CellsInAllDir = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button7 = nullptr;
    std::array<QDoubleSpinBox*, 3> L_Exp{};
    std::array<QLabel*, 3> ExpL{};
    QPushButton* BitBtn1 = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyUseMeshRule();
    void ApplyExpGroupRule();

    PreprocSettings& settings_;
    State& state_;
    platform::Diagnostics& diagnostics_;
};

}  // namespace fento::gui
