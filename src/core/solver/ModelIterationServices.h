#pragma once
// The iteration services of a real run: set flows and the set report of the result evaluation,
// lines of the run's output file and of the batch log; the windows' side goes to an observer.

#include <functional>
#include <string>
#include <vector>

#include "core/BatchLog.h"
#include "core/solver/IterationServices.h"

namespace fento {

class ModelIterationServices : public IterationServices {
public:
    // observer: the windows' side (pending events, shown values); may be null.
    // setsText: the sets window's text, written to the batch log at the end of a batch run with
    // BatchShowFlows; may be empty when there is no such text.
    ModelIterationServices(BatchLog& batchLog, RunObserver* observer,
                           std::function<std::vector<std::string>()> setsText = {});

    void ProcessPendingEvents() override;
    void RelaxationChanged(float coefficient) override;
    void InternalFlowProgressText(std::string_view text) override;

    void CalcSetFlows(State& state, platform::Diagnostics& diagnostics) override;
    void WriteSetReport(State& state, platform::Diagnostics& diagnostics) override;
    void WriteOutputLine(State& state, std::string_view line) override;
    void WriteBatchLogLine(std::string_view line) override;
    void WriteBatchSetFlows(State& state) override;

private:
    std::function<void()> PendingEventsHook(const State& state);

    BatchLog& batchLog_;
    RunObserver* observer_;
    std::function<std::vector<std::string>()> setsText_;
};

}  // namespace fento
