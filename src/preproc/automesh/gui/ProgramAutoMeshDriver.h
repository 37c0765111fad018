#pragma once
// The automatic mesh refinement's driver over the running program: "<Update>" is the
// pre-processor's command, a level's run is the main window's steady-state start, the input
// text is the main window's editor. The result text and the window chores are left to the
// user of the driver: the automatic-mesh window or a batch job.

#include <QObject>

#include "core/State.h"
#include "preproc/automesh/AutoMeshDriver.h"

namespace fento::gui {

class MainWindow;
class WindowRegistry;

class ProgramAutoMeshDriver : public QObject, public AutoMeshDriver {
    Q_OBJECT
public:
    ProgramAutoMeshDriver(State& state, MainWindow& main, WindowRegistry& registry,
                          QObject* parent = nullptr);

    void Update() override;
    bool PreprocessorLocked() const override;
    bool UpdateFailed() const override;
    bool RunSteady() override;
    int InputLineCount() const override;
    void PrepareCellMap() override;
    void ShowMeshDialog(bool show) override;
    void ShowPreprocessor() override;
    void RefreshBCWindow() override;

private:
    State& state_;
    MainWindow& main_;
    WindowRegistry& registry_;
    int runsEnded_ = 0;  // runs the solve window ended since the driver was made
};

}  // namespace fento::gui
