#pragma once
// "Options transient calculation": the simulation stop time and the present simulated time,
// each as a number of seconds and as a time string that follow each other as they are typed.
// While a calculation runs the current-time fields are read-only and follow the run.

#include <QDialog>

#include "core/solver/SolveWindowLink.h"
#include "core/State.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace fento::gui {

class NumberField;

class TransientOptionsDialog : public QDialog {
    Q_OBJECT
public:
    TransientOptionsDialog(State& state, SolveWindowLink& solve, QWidget* parent = nullptr);

    // Fills the fields from StopTime and CurrentTime.
    void FormShow();
    // Shows the run's present simulated time (every display refresh while visible).
    void ShowCurrentTime();
    // "Apply": stores the stop time, and the current time when no calculation runs; a field in
    // error is explained in Refusal instead, and the window stays. Escape and closing leave it.
    void okbtnClick();
    // "Cancel": puts the stop-time fields back and closes.
    void CancelBtnClick();

    NumberField* L_SimTime = nullptr;  // s
    QLineEdit* StopTimeStr = nullptr;
    NumberField* L_CurTime = nullptr;  // s
    QLineEdit* CurTimeStr = nullptr;
    QPushButton* okbtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QLabel* Refusal = nullptr;  // why "Apply" refused a field

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowStopTime();
    static void Pair(NumberField* seconds, QLineEdit* timeText);

    State& state_;
    SolveWindowLink& solve_;
};

}  // namespace fento::gui
