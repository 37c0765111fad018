#pragma once
// BCBoxWindow: the BC box window "BC box". It shows the type of one boundary-condition box in
// its colour and lets the person choose which of the box's six faces carry the condition.
// A change marks the project unsaved and the geometry out of date, and runs the geometry
// update. The window drops its box whenever the drawing's objects may have gone.

#include <QWidget>

#include <array>
#include <functional>

#include "core/State.h"
#include "preproc/PreprocModel.h"

class QCheckBox;
class QFrame;
class QLabel;

namespace fento {
class TBCObj;
}

namespace fento::gui {

class BCBoxWindow : public QWidget, private PreprocModelListener {
    Q_OBJECT
public:
    BCBoxWindow(State& state, PreprocModel& model, QWidget* parent = nullptr);
    ~BCBoxWindow() override;

    // The pre-processor's geometry update after a change (its AutoUpdateGeometry).
    void SetGeometryUpdater(std::function<void()> update) { autoUpdate_ = std::move(update); }

    void LoadBox(TBCObj* box);
    TBCObj* LoadedBox() const { return box_; }
    // The calculation lock: the sides cannot be changed during a run.
    void UpdateSimulationLock(bool running);

    QFrame* ColorPanel = nullptr;
    QLabel* BCLab = nullptr;
    // x-, x+, y-, y+, z-, z+.
    std::array<QCheckBox*, 6> CheckBoxes{};

private:
    void SideClicked(int side, bool ticked);
    void OnDrawingObjectsInvalidated() override;

    State& state_;
    PreprocModel& model_;
    std::function<void()> autoUpdate_;
    TBCObj* box_ = nullptr;
    bool loading_ = false;
};

}  // namespace fento::gui
