#pragma once
// Run control: the two start commands (F9 steady state, F10 transient), the run driver that
// both end in, and the reset commands. A run stays in progress after it ends or is stopped, so
// that the next start of the same kind continues it; an input change, a switch of kind, a
// failed preparation or a reset ends it.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/BatchLog.h"
#include "core/State.h"
#include "platform/Diagnostics.h"

namespace fento {

class FunctionSteps;

// An error that ended a run; the run driver has unlocked the interface and stopped the clock.
class RunFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The windows' side of run control. Windows that are not built yet leave the defaults, which
// describe their absence (no drawing, no record, nothing to commit).
class RunWindows {
public:
    virtual ~RunWindows() = default;

    virtual int EditorLineCount() const { return 0; }
    virtual bool DrawingEmpty() const { return true; }
    // Why a drawing has not been made into input data; empty when nothing stopped it.
    virtual std::string WhyNoInputData() const { return {}; }
    virtual int HighestBCTypeUsed() const { return 0; }
    // The boundary-condition window commits its table when it is visible; false stops a start.
    virtual bool CommitBCTable() { return true; }
    virtual bool ValidateInput() { return false; }

    // The solve window.
    virtual bool SolveWindowVisible() const { return false; }
    virtual void BringSolveWindowForward() {}
    // Its button (Stop or CLOSE); closes the window after a finished run.
    virtual void PressSolveButton() {}
    // The steps window's step list, which a run reads when the window is there.
    virtual FunctionSteps* WindowSteps() { return nullptr; }
    // Shows the solve window and runs the calculation over steps; returns when the run has
    // ended.
    virtual void RunSolveWindow(FunctionSteps& steps) { (void)steps; }

    // Records.
    virtual bool RecordEnabled() const { return false; }
    virtual void ClearRecord(bool ask) { (void)ask; }
    // Record columns of kind 1 without surfaces: their numbers (1-based); the record window
    // shows itself for them.
    virtual std::vector<int> RecordColumnsWithoutSurfaces() { return {}; }

    // Steady-state options window.
    virtual void ShowSteadyOptions() {}
    virtual void HideSteadyOptions() {}
    virtual void ShowMessageWindow() {}
    virtual void ShowWarning(int kind) { (void)kind; }
    // Empties and hides the warning window: a run begins that it has said nothing of yet.
    virtual void ClearWarning() {}

    // The main window around a run.
    virtual void SetStartCaptions(const std::string& steady, const std::string& transient) {
        (void)steady, (void)transient;
    }
    virtual void EnableStartItems() {}
    virtual void SetBusy(bool busy) { (void)busy; }
    virtual void ProcessPendingEvents() {}
    virtual void ClearInfoLog() {}
    virtual void LockUserInterface() {}
    virtual void UnlockUserInterface() {}
    virtual void SetCaption(const std::string& caption) { (void)caption; }
    virtual void UpdateCaption() {}
    virtual std::string StatusText() const { return {}; }
    virtual void SetStatusText(const std::string& text) { (void)text; }
    virtual std::string LongTime() const { return {}; }
    virtual void HideOutputViewer() {}
    virtual void BringApplicationToFront() {}
    virtual void HideSolveWindow() {}
    // Reset commands.
    virtual void ResetTemperatures() {}
    // The reset dialog: false when cancelled.
    virtual bool RunResetDialog(bool& resetCalc, bool& resetTemp, bool& clearRecorder) {
        (void)resetCalc, (void)resetTemp, (void)clearRecorder;
        return false;
    }
    // A failed start of a batch run: the program closes with a non-zero exit status.
    virtual void BatchRunFailed(const std::string& reason) { (void)reason; }
};

class RunControl {
public:
    RunControl(State& state, platform::Diagnostics& diagnostics, BatchLog& batchLog,
               RunWindows& windows);
    ~RunControl();

    void Start1Click();                  // F9
    void Starttransientanalysis1Click();  // F10
    void RunCalculation();
    // Reports the record columns without a valid surface list; false when there is one.
    bool CheckRecordColumns();

    void ResetCalculation();
    void Reset1Click();
    void ResetAllClick();  // F8
    void RestoreAfterCalcClick();

private:
    // Steps shared by both starts; false stops the start.
    bool CommonStartChecks(bool steady);
    // A batch job's reason for "Nothing to solve": its log's reader sees neither the editor nor
    // the drawing, so the reason says why they hold nothing.
    std::string NothingToSolveReason(const std::string& text) const;
    // CheckRecordColumns before a start: a start with a column that records nothing is refused.
    bool RecordColumnsAllowStart();
    // A transient start needs a present time and a stop time that are usable times; otherwise
    // it is refused with a message (a batch job fails).
    bool TimesAllowStart();
    // True (reported; the batch job fails) when a batch job's transient run would start at or
    // past its end time, so that it would compute nothing.
    bool NothingToRun();
    bool PrepareModel();
    // True when a batch job's stop signal has come: the run is not started.
    bool StoppedBySignal();

    State& state_;
    platform::Diagnostics& diagnostics_;
    BatchLog& batchLog_;
    RunWindows& windows_;
    // The step list of the prepared run, read on by a continued run: the steps window's, or,
    // without that window, one over the problem's step lines.
    FunctionSteps& RunSteps();
    std::unique_ptr<FunctionSteps> ownSteps_;
    FunctionSteps* steps_ = nullptr;
};

}  // namespace fento
