/*
 * Registers factories for the automatic-mesh window and the guess window, and runs the sequence
 * for a batch job. A batch run makes its own AutoMesh with a BatchAutoMeshDriver that collects the
 * output lines instead of showing them. It copies the window's settings when the window exists,
 * writes the collected lines to the batch log and turns the end state into true, or false with a
 * reason.
 */
#include "preproc/automesh/gui/AutoMeshWindows.h"

#include <QCoreApplication>

#include <vector>

#include "core/BatchLog.h"
#include "preproc/automesh/AutoMesh.h"
#include "preproc/automesh/gui/ProgramAutoMeshDriver.h"
#include "preproc/automesh/gui/AutoMeshWindow.h"
#include "preproc/automesh/gui/GuessWindow.h"
#include "shell/gui/MainWindow.h"
#include "shell/gui/WindowRegistry.h"

namespace fento::gui {

namespace {

// A batch job's driver: the result text is collected for the batch log.
class BatchAutoMeshDriver : public ProgramAutoMeshDriver {
public:
    using ProgramAutoMeshDriver::ProgramAutoMeshDriver;
    void AddMemoLine(const std::string& line) override { Lines.push_back(line); }
    int MemoLineCount() const override { return static_cast<int>(Lines.size()); }
    void ClearMemo() override { Lines.clear(); }
    // The job's stop signals arrive as events; between levels nothing else lets them in.
    void ReceivePendingStop() override { QCoreApplication::processEvents(); }
    std::vector<std::string> Lines;
};

}  // namespace

void RegisterAutoMeshWindows(WindowRegistry& registry, PreprocModel& model, State& state,
                             platform::Diagnostics& diagnostics) {
    // The lambda captures by reference, so state, model, diagnostics and registry must outlive any
    // later call of it. A parent that is not a MainWindow yields nullptr.
    registry.Register(OrderCENForm, QStringLiteral("CENForm"), [&](QWidget* main) -> QWidget* {
        auto* mainForm = qobject_cast<MainWindow*>(main);
        if (!mainForm) return nullptr;
        return new AutoMeshWindow(state, model, diagnostics, *mainForm, registry, main);
    });
    registry.Register(OrderGuessForm, QStringLiteral("GuessForm"),
                      [](QWidget* main) { return new GuessWindow(main); });
}

bool RunBatchAutoMesh(WindowRegistry& registry, PreprocModel& model, State& state,
                      platform::Diagnostics& diagnostics, BatchLog& batchLog, MainWindow& main,
                      std::string& reason) {
    BatchAutoMeshDriver driver(state, main, registry);
    AutoMesh sequence(state, model.Settings(), diagnostics, driver);
    // Only an already created window supplies the settings; otherwise the sequence keeps its own.
    if (auto* window = registry.Get<AutoMeshWindow>(QStringLiteral("CENForm"))) {
        sequence.MaxDiff = window->Sequence().MaxDiff;
        sequence.MeshFactor = window->Sequence().MeshFactor;
        sequence.CalculateL3D = window->Sequence().CalculateL3D;
    }
    AutoMeshEnd end = AutoMeshEnd::NotRun;
    try {
        end = sequence.StartCalc();
    } catch (...) {
        for (const std::string& line : driver.Lines) batchLog.AppendBatchLog("     " + line);
        throw;
    }
    for (const std::string& line : driver.Lines) batchLog.AppendBatchLog("     " + line);
    // Both Finished and FinishedLastLevel count as success; reason is set only for the ends that
    // return false.
    switch (end) {
        case AutoMeshEnd::Finished:
        case AutoMeshEnd::FinishedLastLevel: return true;
        case AutoMeshEnd::Stopped: reason = "The automatic mesh was stopped."; break;
        case AutoMeshEnd::Failed: reason = "A level of the automatic mesh could not be calculated."; break;
        case AutoMeshEnd::NotRun: reason = "The automatic mesh could not be started."; break;
    }
    return false;
}

}  // namespace fento::gui
