/*
 * Computes one explicit time step on the grid held in State. TransientFaceFlows adds the heat flow
 * through each cell face to CellFlow, using the temperatures from before the step. ExplicitUpdate
 * then adds the heat sources and moves each material cell's temperature forward. Both functions
 * share the CellTemp layout: a neighbour at +i lies StrideI further on, one at +j lies StrideJ
 * further on, and one at +k lies 1 further on. The flows are only ever added to CellFlow, so they
 * must be computed before the update reads them.
 */
#include "core/solver/TransientStep.h"

#include <cstddef>

#include "core/model/CellFaces.h"
#include "core/solver/CellFlows.h"
#include "core/State.h"
#include "core/solver/TemperatureWatch.h"

namespace fento {

void TransientFaceFlows(State& state, RunObserver& observer) {
    // The solve window's pending events are handled here, except in TurboMode.
    if (!state.Flags.TurboMode) observer.ProcessPendingEvents();
    NumericalGrid& grid = state.Grid;
    const double functionValue = state.Problem.TimeFunction.Value;
    const std::uint8_t* kind = grid.CellKind.Data();
    const double* temp = grid.CellTemp.Data();
    const float* condX = grid.CondX.Data();
    const float* condY = grid.CondY.Data();
    const float* condZ = grid.CondZ.Data();
    float* flow = grid.CellFlow.Data();
    const std::size_t si = grid.CellTemp.StrideI(), sj = grid.CellTemp.StrideJ();

    for (int i = 1; i <= grid.Nx; ++i)
        for (int j = 1; j <= grid.Ny; ++j)
            for (int k = 1; k <= grid.Nz; ++k) {
                const std::size_t c = grid.CellTemp.Index(i, j, k);
                const double t = temp[c];
                if (kind[c] == CellInterior) {
                    // A positive q is heat leaving c toward the + neighbour. For example, with t =
                    // 300, a neighbour at 290 and condX = 0.5, qx is 5, which the neighbour gains.
                    const float qx = static_cast<float>((t - temp[c + si]) * condX[c]);
                    flow[c + si] = flow[c + si] + qx;
                    const float qy = static_cast<float>((t - temp[c + sj]) * condY[c]);
                    flow[c + sj] = flow[c + sj] + qy;
                    const float qz = static_cast<float>((t - temp[c + 1]) * condZ[c]);
                    flow[c + 1] = flow[c + 1] + qz;
                    // Each interior cell gives up exactly what its three + neighbours gained, so
                    // the heat exchanged between cells sums to zero.
                    flow[c] = flow[c] - qx;
                    flow[c] = flow[c] - qy;
                    flow[c] = flow[c] - qz;
                    continue;
                }
                // Cells of other kinds (ghosts, void) get no flows of their own; they appear only
                // as neighbours.
                if (kind[c] != CellSurface) continue;
                // The odd faces lie on the + side.
                ForEachFace(grid, i, j, k, c, [&](int f, std::size_t n, float conductance, float area) {
                    const bool plusSide = (f % 2) == 1;
                    switch (kind[n]) {
                    case CellInterior:
                    case CellSurface:
                        // A face between two material cells counts from the lower cell only.
                        if (plusSide) {
                            const float q = static_cast<float>((t - temp[n]) * conductance);
                            flow[n] = flow[n] + q;
                            flow[c] = flow[c] - q;
                        }
                        break;
                    case CellTempBoundary:
                        // The temperature ghost holds the fixed boundary temperature, so heat
                        // enters c when the ghost is warmer.
                        flow[c] = flow[c] + static_cast<float>((temp[n] - t) * conductance);
                        break;
                    case CellFluxBoundary:
                        // The flux ghost's temperature slot holds a flow per area, so multiplying
                        // by the face area gives watts.
                        flow[c] = flow[c] + static_cast<float>(temp[n] * area);
                        break;
                    case CellFunctionBoundary:
                        // Every function-boundary face uses the same time-function value for this
                        // step in place of a ghost temperature.
                        flow[c] = flow[c] + static_cast<float>((functionValue - t) * conductance);
                        break;
                    default:
                        break;  // void and internal-corner neighbours
                    }
                });
            }
}

bool ExplicitUpdate(State& state, RunObserver& observer) {
    if (!state.Flags.TurboMode) observer.ProcessPendingEvents();
    RunState& run = state.Run;
    NumericalGrid& grid = state.Grid;
    TemperatureWatch watch(run);
    const double timeStep = run.TimeStep;
    const std::uint8_t* kind = grid.CellKind.Data();
    double* temp = grid.CellTemp.Data();
    const float* cap = grid.CellCap.Data();
    float* flow = grid.CellFlow.Data();

    for (int i = 1; i <= grid.Nx; ++i)
        for (int j = 1; j <= grid.Ny; ++j)
            for (int k = 1; k <= grid.Nz; ++k) {
                const std::size_t c = grid.CellTemp.Index(i, j, k);
                // Only interior and surface cells carry a temperature that changes.
                if (kind[c] != CellInterior && kind[c] != CellSurface) continue;
                // The heat sources are stored back into CellFlow, so after the update CellFlow
                // holds the cell's total flow.
                flow[c] = AddHeatSourceFlows(state, flow[c], i, j, k);
                const double t = temp[c];
                // For example, with timeStep = 10, cap = 1000 and flow = 5, the temperature rises
                // by 0.05.
                const double updated = t + timeStep / cap[c] * flow[c];
                temp[c] = updated;
                // The watch sees each old and new temperature pair; Store then writes what it
                // gathered into the run state.
                watch.Note(t, updated);
            }
    watch.Store(run);
    return watch.finite;
}

}  // namespace fento
