#pragma once
// "Matlab 3D": writes a MATLAB script that draws the model's exposed cell faces coloured by
// temperature (interpolated or per cell) or by thermal conductivity, for the whole model or a
// box whose limits (m, model coordinates) the dialog edits.

#include <QDialog>

#include <functional>
#include <optional>

#include "core/State.h"
#include "platform/Diagnostics.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace fento::gui {

class NumberField;

class Matlab3DExportDialog : public QDialog {
    Q_OBJECT
public:
    Matlab3DExportDialog(State& state, platform::Diagnostics& diagnostics, QWidget* parent = nullptr);

    // The save dialog: the chosen path, or nothing when cancelled. A file dialog by default.
    std::function<std::optional<QString>(const QString& startName)> ChooseFile;
    // "Update graphics": the 3-D view shows the box. Set by the window that owns the view.
    std::function<void()> ShowBoxInView;

    // "Write file": stores the settings, asks for the file and writes it.
    void BitBtn1Click();
    // Writes the script to path with the settings of the controls; says how many polygons
    // were written, or why the file could not be written. False when it was not written.
    bool WriteMatlabFile(const QString& path);
    // Leaving a box field of axis 0 x, 1 y, 2 z.
    void LowerFieldExit(int axis);
    void UpperFieldExit(int axis);
    // A box export whose lower and upper limits of an axis are the wrong way round is refused:
    // both fields of the first such axis are marked (red until one of them is edited), the
    // lower one takes the focus and the person is told. True when the box may be written.
    bool BoxFieldsInOrder();

    QButtonGroup* Opt1 = nullptr;  // 0 interpolated, 1 non-interpolated, 2 conductivities
    QCheckBox* Compcells = nullptr;
    QButtonGroup* Opt2 = nullptr;  // 0 whole volume, 1 box
    QGroupBox* BoxGroup = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr;
    QWidget* helppanel = nullptr;
    QLabel* ProgressLabel = nullptr;
    NumberField* Lower(int axis) const { return lower_[axis]; }
    NumberField* Upper(int axis) const { return upper_[axis]; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void StoreSettings();
    void StoreBoxFields();
    void EnableBox();

    State& state_;
    platform::Diagnostics& diagnostics_;
    NumberField* lower_[3]{};
    NumberField* upper_[3]{};
};

}  // namespace fento::gui
