#pragma once
// Adaptive over-relaxation: after each set-flow evaluation of a steady run, the relaxation
// coefficient ω moves by OptDelta in the direction that makes the heat-balance error fall
// faster, and turns when the ratio of successive errors stops falling. ω stays in 1.93..1.995.

#include "core/solver/IterationServices.h"

namespace fento {

struct State;

inline constexpr float MinAdaptedRelaxation = 1.93f;
inline constexpr float MaxAdaptedRelaxation = 1.995f;

// Uses HeatBalanceError and PrevHeatBalanceError of the last evaluation; updates
// RelaxationCoeff, SorNewDiff, SorOldDiff and SorGoingDown, and shows ω through the observer.
void AdaptRelaxation(State& state, RunObserver& observer);

}  // namespace fento
