/*
 * Forwards the window-side calls to an optional observer and drops them when it is null, and hands
 * set flows and the set report to the results functions with a hook that lets pending window
 * events run during them. Output lines go to the run's output file, and batch lines and the sets
 * text go to the batch log.
 */
#include "core/solver/ModelIterationServices.h"

#include "core/results/RunReport.h"
#include "core/results/SetFlows.h"
#include "core/State.h"

namespace fento {

ModelIterationServices::ModelIterationServices(BatchLog& batchLog, RunObserver* observer,
                                               std::function<std::vector<std::string>()> setsText)
    : batchLog_(batchLog), observer_(observer), setsText_(std::move(setsText)) {}

void ModelIterationServices::ProcessPendingEvents() {
    if (observer_) observer_->ProcessPendingEvents();
}

void ModelIterationServices::RelaxationChanged(float coefficient) {
    if (observer_) observer_->RelaxationChanged(coefficient);
}

void ModelIterationServices::InternalFlowProgressText(std::string_view text) {
    if (observer_) observer_->InternalFlowProgressText(text);
}

// Empty, so that no events run, when there is no observer or TurboMode is on. The hook captures
// this, so it must not outlive these services.
std::function<void()> ModelIterationServices::PendingEventsHook(const State& state) {
    if (!observer_ || state.Flags.TurboMode) return {};
    return [this] { observer_->ProcessPendingEvents(); };
}

void ModelIterationServices::CalcSetFlows(State& state, platform::Diagnostics& diagnostics) {
    fento::CalcSetFlows(state, diagnostics, false, PendingEventsHook(state));
}

void ModelIterationServices::WriteSetReport(State& state, platform::Diagnostics& diagnostics) {
    fento::WriteSetReport(state, diagnostics, PendingEventsHook(state));
}

// A line written while no output file is open is dropped.
void ModelIterationServices::WriteOutputLine(State& state, std::string_view line) {
    if (state.Output.OutFile.IsOpen()) state.Output.OutFile.WriteLine(line);
}

void ModelIterationServices::WriteBatchLogLine(std::string_view line) { batchLog_.AppendBatchLog(line); }

// Without a setsText function nothing reaches the batch log.
void ModelIterationServices::WriteBatchSetFlows(State&) {
    if (setsText_) WriteBatchSetsText(batchLog_, setsText_());
}

}  // namespace fento
