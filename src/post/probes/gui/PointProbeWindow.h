#pragma once
// The point probe "Temp at point": the temperature and heat-flux vector at a point the person
// types in (model coordinates, m). It follows a run at every display refresh; outside a run it
// shows the results of the present input, or that there are none.

#include <QWidget>

#include "core/gui/SolveWindow.h"
#include "core/State.h"

class QLabel;
class QTimer;

namespace fento::gui {

class NumberField;

class PointProbeWindow : public QWidget, public RunRefreshListener {
    Q_OBJECT
public:
    PointProbeWindow(State& state, QWidget* parent = nullptr);

    // Evaluates the point and shows the four lines. During a run this happens only at the
    // run's refresh, between iterations.
    void ShowResults();
    // The coordinates changed: the project is no longer saved, and the new point is shown at
    // once (during a run at the next refresh).
    void xChange();

    NumberField* Field(int axis) const { return fields_[axis - 1]; }
    QString ResultLine(int n) const;  // 0..3

    void RunRefresh(State& state) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    State& state_;
    NumberField* fields_[3];
    QLabel* results_[4];
    QTimer* follow_;
};

}  // namespace fento::gui
