#pragma once
// The extremes and the largest relative change of the temperatures of one sweep or time step,
// and whether all of them stayed finite numbers.

#include <cmath>

#include "core/solver/FunctionSteps.h"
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

// What a TemperatureWatch notes, kept before the range is known: the largest and smallest new
// temperature and the largest |old − new| in double, and whether a new temperature was not
// finite. Rounding to single and a correctly rounded division by the (positive) range keep the
// order of the values, so folding the extremes into a watch at the end gives what Note would
// have given cell by cell; the range, that of the sweep or step before, need not be known while
// the cells move. Small enough for the compiler to keep in registers.
struct WatchExtremes {
    double maxU = -HUGE_VAL, minU = HUGE_VAL, maxChange = 0;
    bool bad = false;
    void Note(double oldTemp, double newTemp) {
        if (newTemp > maxU) maxU = newTemp;
        if (newTemp < minU) minU = newTemp;
        const double change = std::fabs(oldTemp - newTemp);
        if (change > maxChange) maxChange = change;
        if (!(std::fabs(newTemp) <= __DBL_MAX__)) bad = true;
    }
    void Merge(const WatchExtremes& other) {
        if (other.maxU > maxU) maxU = other.maxU;
        if (other.minU < minU) minU = other.minU;
        if (other.maxChange > maxChange) maxChange = other.maxChange;
        if (other.bad) bad = true;
    }
    void FoldInto(TemperatureWatch& watch) const { watch.FoldLanes(&maxU, &minU, &maxChange, &bad, 1); }
};

}  // namespace fento
