/*
 * Declares the Qt implementation of RunWindows. It overrides every RunWindows member except
 * ShowSteadyOptions and HideSteadyOptions, which keep the base class's empty bodies. The class
 * holds only references, so the main window, state, diagnostics and registry passed to the
 * constructor must outlive it.
 */
#pragma once
// Run control's view of the windows: the main window, the solve window and the other windows
// of the registry that a run reads, locks or shows.

#include <string>
#include <vector>

#include "shell/run/RunControl.h"

namespace fento::gui {

class MainWindow;
class SolveWindow;
class QtDiagnostics;
class WindowRegistry;

class MainRunWindows : public RunWindows {
public:
    MainRunWindows(MainWindow& main, State& state, QtDiagnostics& diagnostics,
                   WindowRegistry& registry);


    int EditorLineCount() const override;
    bool DrawingEmpty() const override;
    std::string WhyNoInputData() const override;
    int HighestBCTypeUsed() const override;
    bool CommitBCTable() override;
    bool ValidateInput() override;
    bool SolveWindowVisible() const override;
    void BringSolveWindowForward() override;
    void PressSolveButton() override;
    FunctionSteps* WindowSteps() override;
    void RunSolveWindow(FunctionSteps& steps) override;
    void ShowMessageWindow() override;
    void ShowWarning(int kind) override;
    void ClearWarning() override;
    bool RecordEnabled() const override;
    void ClearRecord(bool ask) override;
    std::vector<int> RecordColumnsWithoutSurfaces() override;
    void SetStartCaptions(const std::string& steady, const std::string& transient) override;
    void EnableStartItems() override;
    void SetBusy(bool busy) override;
    void ProcessPendingEvents() override;
    void ClearInfoLog() override;
    void LockUserInterface() override;
    void UnlockUserInterface() override;
    void SetCaption(const std::string& caption) override;
    void UpdateCaption() override;
    std::string StatusText() const override;
    void SetStatusText(const std::string& text) override;
    void HideOutputViewer() override;
    void BringApplicationToFront() override;
    void HideSolveWindow() override;
    void ResetTemperatures() override;
    bool RunResetDialog(bool& resetCalc, bool& resetTemp, bool& clearRecorder) override;
    void BatchRunFailed(const std::string& reason) override;

private:
    // Gives the registry's "solvefm" window, or null when the registry has none.
    SolveWindow* Solve() const;

    MainWindow& main_;
    // Used only by the sets-text callback that RunSolveWindow hands to the calculation.
    State& state_;
    QtDiagnostics& diagnostics_;
    // Every window other than the main window is found through this registry by its object name.
    WindowRegistry& registry_;
};

}  // namespace fento::gui
