/*
 * DisplayEvaluationScope takes a snapshot of the run state, the sets and the boundary-type tables,
 * and writes results back from it on destruction, so a display's evaluation leaves them as it
 * found them. The free functions run the set-flow and point evaluations with a local Diagnostics,
 * so their messages stay out of the caller's.
 */
#include "post/probes/DisplayEvaluation.h"

#include "core/results/PointEvaluation.h"
#include "core/results/SetFlows.h"
#include "core/results/SetsText.h"

namespace fento {

DisplayEvaluationScope::DisplayEvaluationScope(State& state)
    : state_(state), run_(state.Run), sets_(state.Problem.Sets), types_(state.Problem.BCTypeDefs) {}

// Only these RunState fields are written back; the sets and boundary-type tables are restored
// whole.
DisplayEvaluationScope::~DisplayEvaluationScope() {
    RunState& run = state_.Run;
    run.NetSetFlow = run_.NetSetFlow;
    run.AbsSetFlowSum = run_.AbsSetFlowSum;
    run.PositiveSetFlow = run_.PositiveSetFlow;
    run.HeatBalanceError = run_.HeatBalanceError;
    run.PrevHeatBalanceError = run_.PrevHeatBalanceError;
    run.AccumulatedFlow = run_.AccumulatedFlow;
    run.PointFluxX = run_.PointFluxX;
    run.PointFluxY = run_.PointFluxY;
    run.PointFluxZ = run_.PointFluxZ;
    run.PreparationFailed = run_.PreparationFailed;
    state_.Problem.Sets = sets_;
    state_.Problem.BCTypeDefs = types_;
}

void CalcDisplaySetFlows(State& state, bool withExtremes) {
    platform::Diagnostics silent;  // a display reports nothing of its own evaluation
    CalcSetFlows(state, silent, withExtremes);
}

PointReading ReadPointForDisplay(State& state, float x, float y, float z) {
    platform::Diagnostics silent;
    PointReading reading;
    TempAndFluxAtPoint(state, silent, reading.Found, reading.T, reading.Qx, reading.Qy, reading.Qz,
                       x, y, z);
    return reading;
}

std::vector<std::string> DisplaySetsText(State& state, bool details) {
    DisplayEvaluationScope scope(state);
    // Set flows are evaluated fresh only while a calculation runs and set flows exist; otherwise
    // the text uses the stored flows. The scope restores state only after the text is built,
    // because locals are destroyed after the return value is made.
    if (state.Flags.CalculationRunning && state.Run.SetFlowsAvailable) CalcDisplaySetFlows(state, true);
    return WriteSetsText(state, details);
}

}  // namespace fento
