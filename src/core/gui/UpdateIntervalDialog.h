#pragma once
// "Update interval for screen/recorder": how often the solve window refreshes its display and
// the record gets a line. The radio group edits State::Solver.ScreenUpdateMode (0 every n
// iterations, 1 every n CPU seconds, 2 every interval of simulated time).

#include <QDialog>

#include "core/solver/SolveWindowLink.h"
#include "core/State.h"
#include "platform/Diagnostics.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QLabel;
class QRadioButton;

namespace fento::gui {

class NumberField;

class UpdateIntervalDialog : public QDialog {
    Q_OBJECT
public:
    UpdateIntervalDialog(State& state, SolveWindowLink& solve, platform::Diagnostics& diagnostics,
                      QWidget* parent = nullptr);

    // Selects mode 0, 1 or 2 as a click on it would (used by the options and project files and
    // the run preparation).
    void SetUpdateMode(int mode);
    // Fills the fields from the state.
    void FormShow();
    // A mode was chosen: mode 2 is refused during a steady-state calculation.
    void UpdateindexClick(int mode);
    // OK: closes the window when FormCloseQuery allows it.
    void BitBtn1Click();
    // Every close (OK, Escape, the title bar) needs valid fields (a field in error is explained
    // in Refusal) and a valid simulated interval of more than 0 s.
    bool FormCloseQuery();
    // Stores the fields and brings a running calculation in line with the mode.
    void FormHide();

    QButtonGroup* Updateindex = nullptr;
    NumberField* L_iterscreenupdate = nullptr;
    NumberField* L_cputimeinterval = nullptr;  // s
    QLineEdit* TransTimeStr = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLabel* Refusal = nullptr;  // why OK refused a field

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ShowMode();

    State& state_;
    SolveWindowLink& solve_;
    platform::Diagnostics& diagnostics_;
};

}  // namespace fento::gui
