#pragma once
// Evaluations for displays (record, probe, sets window) while a run goes on. A display must not
// change a run: whatever it evaluates is put back when its scope ends, so that a run with every
// display refreshing gives the same temperatures, iteration count and results as one without.
// A display evaluates only between iterations (the solve loop's refresh), never from inside an
// evaluation of the run, and lets no events run while it evaluates.

#include <string>
#include <vector>

#include "core/State.h"
#include "platform/Diagnostics.h"

namespace fento {

// Keeps the results of the run's own evaluations that the run and later results read (heat-
// balance errors, flow sums, accumulated flow, set and type flows, the last point flux) and
// restores them on destruction.
class DisplayEvaluationScope {
public:
    explicit DisplayEvaluationScope(State& state);
    ~DisplayEvaluationScope();
    DisplayEvaluationScope(const DisplayEvaluationScope&) = delete;
    DisplayEvaluationScope& operator=(const DisplayEvaluationScope&) = delete;

private:
    State& state_;
    RunState run_;
    decltype(ProblemTables::Sets) sets_;
    decltype(ProblemTables::BCTypeDefs) types_;
};

// The set flows at the present temperatures for a display (within a DisplayEvaluationScope):
// set and type flows, NetSetFlow and PositiveSetFlow, with the extremes when asked.
void CalcDisplaySetFlows(State& state, bool withExtremes);

// Temperature (°C) and heat-flux density (W/m²) at user coordinates for a display; found is
// false outside the body.
struct PointReading {
    bool Found = false;
    float T = 0, Qx = 0, Qy = 0, Qz = 0;
};
PointReading ReadPointForDisplay(State& state, float x, float y, float z);

// The sets window's text at the present temperatures (set flows evaluated with extremes during
// a run), with nothing of the evaluation left in state.
std::vector<std::string> DisplaySetsText(State& state, bool details);

}  // namespace fento
