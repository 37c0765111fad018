#pragma once
// "Function": the type of the one time function (sinusoidal, step-wise constant, step-wise
// linear) and the four parameters of the sine f1 + f2·sin(2π(t − t0)/tp), t0 and tp in seconds
// or as time strings. "=>" leads to the step list of the step-wise types.

#include <QDialog>

#include "core/State.h"
#include "platform/Diagnostics.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace fento::gui {

class NumberField;
class FunctionStepsWindow;

class TimeFunctionDialog : public QDialog {
    Q_OBJECT
public:
    // stepsForm may be null; "=>" then only closes the window.
    TimeFunctionDialog(State& state, platform::Diagnostics& diagnostics, FunctionStepsWindow* stepsForm,
              QWidget* parent = nullptr);

    // Fills the fields and the type from TimeFunction.
    void FormShow();
    // A type was chosen: stores it and marks the input changed.
    void g1Click(int index);
    // OK: both time strings must be valid; then the window closes.
    void BitBtn1Click();
    // Every close (OK, Escape, the title bar) needs valid fields (a field in error is explained
    // in Refusal) and a period above 0; only then are F1, F2, T0, Tp stored and the window
    // closes.
    bool FormCloseQuery();
    // "=>": closes the window as OK does and shows the step list.
    void Button2Click();
    // The run lock: the function type of a running calculation cannot be switched.
    void LockTypeChoice(bool locked);

    QButtonGroup* g1 = nullptr;
    QGroupBox* TypeGroup = nullptr;  // "Function type", holds the buttons of g1
    QGroupBox* g2 = nullptr;
    NumberField* L_f1 = nullptr;
    NumberField* l_f2 = nullptr;
    NumberField* l_t0 = nullptr;  // s
    NumberField* l_tp = nullptr;  // s
    QLineEdit* l_t0Str = nullptr;
    QLineEdit* l_tpstr = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* Button2 = nullptr;
    QLabel* Refusal = nullptr;  // why OK refused a field

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ApplyTypeChoice(int index);

    State& state_;
    platform::Diagnostics& diagnostics_;
    FunctionStepsWindow* stepsForm_;
};

}  // namespace fento::gui
