#pragma once
// "Options for steady-state": the stop criterion of a steady-state run and its value, the
// over-relaxation coefficient and "Optimize during calculation". Shown from the options menu
// and from the solve window, also while a calculation runs; the core reads the stored values at
// every step.

#include <QDialog>

#include "core/solver/SolveWindowLink.h"
#include "core/State.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace fento::gui {

class NumberField;

class SteadyStateOptionsDialog : public QDialog {
    Q_OBJECT
public:
    SteadyStateOptionsDialog(State& state, SolveWindowLink& solve, QWidget* parent = nullptr);

    // Fills the controls from the state.
    void FormShow();
    // "Apply": stores the values and closes the window; a field in error is explained in
    // Refusal instead, and the window stays.
    void BitBtn1Click();
    // Cancel (and Escape, and closing the window): closes the window without storing anything;
    // while a field is in error the window stays, and Refusal says why.
    void BitBtn2Click();
    // Every way of closing the window comes here.
    void done(int result) override;

    QRadioButton* TempButton = nullptr;
    QRadioButton* FlowButton = nullptr;
    QRadioButton* IterButton = nullptr;
    QRadioButton* QNormButton = nullptr;
    NumberField* L_crittemp = nullptr;   // per cent
    NumberField* L_critflow = nullptr;   // per cent
    NumberField* L_crititer = nullptr;
    NumberField* L_QNormCrit = nullptr;  // W
    NumberField* L_w = nullptr;
    QCheckBox* Optimizew1 = nullptr;     // "Optimize during calculation", edits the state at once
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QLabel* Refusal = nullptr;           // why "Apply" refused a field

protected:
    void showEvent(QShowEvent* event) override;

private:
    void EnableCriterionFields();
    void StoreValues();

    State& state_;
    SolveWindowLink& solve_;
};

}  // namespace fento::gui
