/*
 * SorSweep walks every cell in i, j, k order and works out each material cell's net heat flow from
 * its six neighbours. Neighbours with lower indices already hold this sweep's new temperatures. It
 * writes that flow back into CellFlow and moves the cell's temperature in place. FinishSorSweep
 * then stores the sum and the temperature-watch results in the run state.
 */
#include "core/solver/SteadySweep.h"

#include <cmath>
#include <cstddef>

#include "core/model/CellFaces.h"
#include "core/solver/CellFlows.h"
#include "core/Helpers.h"
#include "core/State.h"
#include "core/solver/TemperatureWatch.h"

namespace fento {

bool SorSweep(State& state, RunObserver& observer) {
    RunState& run = state.Run;
    NumericalGrid& grid = state.Grid;
    // Copied before FinishSorSweep overwrites SumInternalFlow, so the change criterion compares
    // two consecutive sweeps.
    run.PrevSumInternalFlow = run.SumInternalFlow;
    TemperatureWatch watch(run);
    double sumAbs = 0;
    const bool events = !state.Flags.TurboMode;
    // ω·TimeStep is computed once, in double.
    const double relaxedStep = static_cast<double>(state.Solver.RelaxationCoeff) * run.TimeStep;

    const std::uint8_t* kind = grid.CellKind.Data();
    double* temp = grid.CellTemp.Data();
    const float* condX = grid.CondX.Data();
    const float* condY = grid.CondY.Data();
    const float* condZ = grid.CondZ.Data();
    const float* cap = grid.CellCap.Data();
    float* flow = grid.CellFlow.Data();
    const std::size_t si = grid.CellTemp.StrideI(), sj = grid.CellTemp.StrideJ();

    // Σ|r| is summed in double along each row, the row sums of a plane in order, and the plane
    // sums in order: as exact as one running sum or better, and the parallel sweep can make the
    // same sums side by side.
    for (int i = 1; i <= grid.Nx; ++i) {
        double planeSum = 0;
        for (int j = 1; j <= grid.Ny; ++j) {
            double rowSum = 0;
            for (int k = 1; k <= grid.Nz; ++k) {
                const std::size_t c = grid.CellTemp.Index(i, j, k);
                const std::uint8_t cellKind = kind[c];
                // Void cells skip even event processing; other non-material kinds still process
                // events but are not updated.
                if (cellKind == CellVoid) continue;
                if (events) observer.ProcessPendingEvents();
                if (cellKind != CellInterior && cellKind != CellSurface) continue;
                const double t = temp[c];
                float r = flow[c];
                if (cellKind == CellInterior) {
                    // Each face subtracts (t − neighbour)·K, rounded to float. The +x, +y and +z
                    // faces use this cell's conductance; the −x, −y and −z faces use the lower
                    // neighbour's, at c minus the stride.
                    r = r - static_cast<float>((t - temp[c + si]) * condX[c]);
                    r = r - static_cast<float>((t - temp[c + sj]) * condY[c]);
                    r = r - static_cast<float>((t - temp[c + 1]) * condZ[c]);
                    r = r - static_cast<float>((t - temp[c - si]) * condX[c - si]);
                    r = r - static_cast<float>((t - temp[c - sj]) * condY[c - sj]);
                    r = r - static_cast<float>((t - temp[c - 1]) * condZ[c - 1]);
                } else {
                    r = AddSteadySurfaceFaces(grid, i, j, k, c, t, r);
                }
                r = AddHeatSourceFlows(state, r, i, j, k);
                flow[c] = r;
                rowSum += std::fabs(r);
                // With ω = 1.5, ΣK = 3 W/K and r = 2 W, the step is 1.5·2/3 = 1 K.
                const double updated = t + relaxedStep / cap[c] * r;
                temp[c] = updated;
                watch.Note(t, updated);
            }
            planeSum += rowSum;
        }
        sumAbs += planeSum;
    }

    FinishSorSweep(state, observer, sumAbs, watch);
    return watch.finite;
}

void FinishSorSweep(State& state, RunObserver& observer, double sumAbs, const TemperatureWatch& watch) {
    RunState& run = state.Run;
    watch.Store(run);
    run.SumInternalFlow = ToSingle(sumAbs);
    if (state.Solver.StopOnInternalFlowSum) {
        // The relative change of Σ|r| is measured against the set flows. For example, 10 → 9 with
        // AbsSetFlowSum 50 gives 0.02, shown as 2%. Without set flows it is 100.
        run.InternalFlowSumChange =
            run.AbsSetFlowSum > 0
                ? ToSingle(std::fabs((static_cast<double>(run.SumInternalFlow) - run.PrevSumInternalFlow) /
                                     run.AbsSetFlowSum))
                : 100.0f;
        // Progress text is sent only every 100th iteration.
        if (run.IterationCount % 100 == 0)
            observer.InternalFlowProgressText(FormatValue(100.0 * run.InternalFlowSumChange, true) + "%-");
    }
}

}  // namespace fento
