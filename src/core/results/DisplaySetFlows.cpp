/*
 * Saves the run state, the sets and the boundary-type definitions, lets CalcSetFlows write into
 * the state without log output, takes its three results, then puts the saved values back.
 */
#include "core/results/DisplaySetFlows.h"

#include "core/results/SetFlows.h"
#include "platform/Diagnostics.h"

namespace fento {

SetFlowReading ReadSetFlowsForDisplay(State& state) {
    if (state.Grid.CellKind.Empty())
        return {state.Run.NetSetFlow, state.Run.PositiveSetFlow, state.Run.HeatBalanceError};
    const RunState run = state.Run;
    const auto sets = state.Problem.Sets;
    const auto types = state.Problem.BCTypeDefs;
    platform::Diagnostics silent;  // a display reports nothing of its own evaluation
    CalcSetFlows(state, silent, false);
    const SetFlowReading reading{state.Run.NetSetFlow, state.Run.PositiveSetFlow, state.Run.HeatBalanceError};
    state.Run = run;
    state.Problem.Sets = sets;
    state.Problem.BCTypeDefs = types;
    return reading;
}

}  // namespace fento
