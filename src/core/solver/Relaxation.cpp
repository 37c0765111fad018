/*
 * Tunes the over-relaxation coefficient ω after each evaluation by comparing successive
 * heat-balance error ratios. SorNewDiff, SorOldDiff and SorGoingDown in the run state carry the
 * last ratio and the walk's direction from one call to the next.
 */
#include "core/solver/Relaxation.h"

#include <cmath>

#include "core/State.h"

namespace fento {

void AdaptRelaxation(State& state, RunObserver& observer) {
    RunState& run = state.Run;
    float& omega = state.Solver.RelaxationCoeff;
    const float delta = state.Solver.OptDelta;
    if (run.PrevHeatBalanceError <= 0) return;
    // A ratio that is not in (0, 1] counts as 1. After a clamp below, the 1.5 left in SorNewDiff
    // becomes 1 here.
    if (run.SorNewDiff <= 0 || run.SorNewDiff > 1) run.SorNewDiff = 1;
    run.SorOldDiff = run.SorNewDiff;
    run.SorNewDiff = run.HeatBalanceError / run.PrevHeatBalanceError;
    const float ratio = run.SorNewDiff / run.SorOldDiff;

    // Example: an old ratio of 0.8 and a new one of 0.2 give 0.25, which counts as a jump, so ω
    // falls by 2·OptDelta.
    if (std::fabs(ratio) < 0.5f || std::fabs(ratio) > 1.5f) {
        // The error jumped: step back twice as far.
        omega = omega - 2 * delta;
        run.SorGoingDown = 1;
    } else if (run.SorGoingDown) {
        if (run.SorNewDiff >= run.SorOldDiff) {
            omega = omega + delta;
            run.SorGoingDown = 0;
        } else {
            omega = omega - delta;
        }
    } else if (run.SorNewDiff >= run.SorOldDiff) {
        omega = omega - delta;
        run.SorGoingDown = 1;
    } else {
        omega = omega + delta;
    }

    if (omega >= MaxAdaptedRelaxation) {
        omega = MaxAdaptedRelaxation;
        run.SorGoingDown = 1;
        run.SorNewDiff = 1.5f;
    } else if (omega < MinAdaptedRelaxation) {
        omega = MinAdaptedRelaxation;
        run.SorGoingDown = 0;
        run.SorNewDiff = 1.5f;
    }
    observer.RelaxationChanged(omega);
}

}  // namespace fento
