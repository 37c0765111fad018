#pragma once
// The extremes and the largest relative change of the temperatures of one sweep or time step,
// and whether all of them stayed finite numbers.

#include <cmath>

#include "core/FunctionSteps.h"
#include "core/State.h"

namespace fento {

struct TemperatureWatch {
    float range;  // temperature range of the previous sweep or step, 1 when not positive
    float maxRel = 1e-20f, maxTemp = -1e15f, minTemp = 1e15f;
    bool finite = true;

    explicit TemperatureWatch(const RunState& run) : range(run.MaxCellTemp - run.MinCellTemp) {
        if (!(range > 0)) range = 1;
    }

    // The old temperature is taken in double: rounded to single it would be off by more than
    // the converged change of a body near 1000 °C, and the criterion could never be met.
    void Note(double oldTemp, double newTemp) {
        const float single = ToSingle(newTemp);
        if (single > maxTemp) maxTemp = single;
        if (single < minTemp) minTemp = single;
        const float rel = ToSingle(std::fabs(oldTemp - newTemp) / range);
        if (rel > maxRel) maxRel = rel;
        if (!std::isfinite(newTemp)) finite = false;
    }

    // Folds in what `lanes` vector lanes have seen, lane by lane: the largest and smallest new
    // temperature, the largest |old − new| and whether a new temperature was not finite
    // (bad[l] ≠ 0). The change is divided by the range only here: a correctly rounded division
    // by a positive number keeps the order of its dividends, and rounding to single is
    // monotonic, so the extremes come out as Note would have found them.
    template <class Flag>
    void FoldLanes(const double* maxU, const double* minU, const double* maxChange, const Flag* bad, int lanes) {
        for (int l = 0; l < lanes; ++l) {
            const float high = ToSingle(maxU[l]);
            if (high > maxTemp) maxTemp = high;
            const float low = ToSingle(minU[l]);
            if (low < minTemp) minTemp = low;
            const float rel = ToSingle(maxChange[l] / range);
            if (rel > maxRel) maxRel = rel;
            if (bad[l] != 0) finite = false;
        }
    }

    void Store(RunState& run) const {
        run.MaxRelTempChange = maxRel;
        run.MaxCellTemp = maxTemp;
        run.MinCellTemp = minTemp;
    }
};

}  // namespace fento
