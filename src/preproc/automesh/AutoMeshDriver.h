#pragma once
// What the automatic mesh refinement needs of the rest of the program. The refinement drives
// the program as a person would: it runs the pre-processor's "<Update>" and the steady-state
// start, and reads the results of the run from the State (the flows of the boundary-condition
// types, the cell and iteration counts, the run clock). The window and a batch job implement
// it with the real commands; tests give it a fake problem.

#include <string>

namespace fento {

class AutoMeshDriver {
public:
    virtual ~AutoMeshDriver() = default;

    // The pre-processor's "<Update>": geometry update, numerical mesh at the present
    // CellsInAllDir, export into the input-data text and the problem tables.
    virtual void Update() = 0;
    // The pre-processor's Lock is down: its "<Update>" asks first whether to release it (after
    // an Update, the person refused).
    virtual bool PreprocessorLocked() const { return false; }
    // The last Update stopped at a check (a material not in the list, a limit broken): nothing
    // was exported, the problem tables and the text are still those of the update before.
    virtual bool UpdateFailed() const { return false; }
    // A steady-state calculation through the main window's start; returns when the run has
    // ended. False when no run took place (refused or failed before it started).
    virtual bool RunSteady() = 0;
    // Lines of the main window's input-data text.
    virtual int InputLineCount() const = 0;
    // Brings the InUse flags of the boundary-condition types up to date.
    virtual void PrepareCellMap() = 0;
    // Lets a stop that came while no level was running (a batch job's SIGINT, SIGTERM or SIGHUP) set
    // StopRequested before the next level starts. A person stops a running level only, through
    // the solve window, so the windows need nothing here.
    virtual void ReceivePendingStop() {}

    // The result text (the window's memo, or a batch job's collected lines).
    virtual void AddMemoLine(const std::string& line) = 0;
    virtual int MemoLineCount() const = 0;
    virtual void ClearMemo() = 0;

    // Window chores; a batch job has none of them.
    virtual void ShowMeshDialog(bool show) { (void)show; }
    virtual void ShowPreprocessor() {}
    virtual void ShowAutoMeshWindow() {}
    virtual void SetCaption(const std::string& caption) { (void)caption; }
    virtual void EnableStart(bool enabled) { (void)enabled; }
    // Closes and shows again a visible boundary-condition window, so that it shows the values.
    virtual void RefreshBCWindow() {}
};

}  // namespace fento
