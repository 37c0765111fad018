/*
 * Sets up the per-cell heat flows that an iteration starts from. ClearCellFlows zeroes CellFlow,
 * then AddFaceListFlows adds the boundary terms of the six face lists into their surface cells;
 * run in the other order, the boundary terms would be wiped. AddHeatSourceFlows is applied per
 * cell and returns that cell's flow plus every heat source covering it.
 */
#include "core/solver/CellFlows.h"

#include <algorithm>

#include "core/State.h"

namespace fento {

void ClearCellFlows(State& state, RunObserver& observer) {
    NumericalGrid& grid = state.Grid;
    CellArray<float>& flow = grid.CellFlow;
    const bool events = !state.Flags.TurboMode;
    for (int i = 1; i <= grid.Nx + 1; ++i)
        for (int j = 1; j <= grid.Ny + 1; ++j) {
            // The row is addressed from k = 0 and indexed by k, so the k cells of one (i, j) are
            // taken to lie next to each other.
            float* row = &flow(i, j, 0);
            for (int k = 1; k <= grid.Nz + 1; ++k) {
                row[k] = 0;
                if (events) observer.ProcessPendingEvents();
            }
        }
}

namespace {

// One face list: where its surface cell lies from the entry's cell, and the axis.
struct FaceListSide {
    const FaceList* list;
    int count;
    int di, dj, dk;
};

}  // namespace

void AddFaceListFlows(State& state) {
    NumericalGrid& grid = state.Grid;
    const float functionValue = state.Problem.TimeFunction.Value;
    // The offsets lead from an entry's cell to its surface cell c. For example, an XMin entry at
    // (5,3,2) gives c = (4,3,2), and the face conductance is read at CondX(4,3,2).
    const FaceListSide sides[6] = {
        {&grid.FacesXMin, grid.FaceCountXMin, -1, 0, 0}, {&grid.FacesXMax, grid.FaceCountXMax, 1, 0, 0},
        {&grid.FacesYMin, grid.FaceCountYMin, 0, -1, 0}, {&grid.FacesYMax, grid.FaceCountYMax, 0, 1, 0},
        {&grid.FacesZMin, grid.FaceCountZMin, 0, 0, -1}, {&grid.FacesZMax, grid.FaceCountZMax, 0, 0, 1},
    };
    for (const FaceListSide& side : sides) {
        // At most MaxFaceEntries entries of a list are read, whatever its stored count.
        const int count = std::min(side.count, MaxFaceEntries);
        for (int n = 1; n <= count; ++n) {
            const TBCFaceEntry& entry = (*side.list)[n];
            const int ci = entry.I + side.di, cj = entry.J + side.dj, ck = entry.K + side.dk;
            // The face lies between the entry's cell and c; its conductance is stored with the
            // lower of the two cells.
            float conductance = 0, area = 0;
            if (side.di != 0) {
                conductance = grid.CondX(std::min(entry.I, ci), cj, ck);
                // The face area is formed from c's widths in the face's plane.
                area = grid.CellDY[cj] * grid.CellDZ[ck];
            } else if (side.dj != 0) {
                conductance = grid.CondY(ci, std::min(entry.J, cj), ck);
                area = grid.CellDX[ci] * grid.CellDZ[ck];
            } else {
                conductance = grid.CondZ(ci, cj, std::min(entry.K, ck));
                area = grid.CellDX[ci] * grid.CellDY[cj];
            }
            const double cellTemp = grid.CellTemp(ci, cj, ck);
            float term = 0;
            switch (entry.Kind) {
            case 0: term = entry.Value * area; break;
            case 1: term = static_cast<float>((entry.Value - cellTemp) * conductance); break;
            case 3: term = static_cast<float>((functionValue - cellTemp) * conductance); break;
            // Entries of any other kind add nothing.
            default: continue;
            }
            float& flow = grid.CellFlow(ci, cj, ck);
            flow = flow + term;
        }
    }
}

float AddHeatSourceFlows(const State& state, float flow, int i, int j, int k) {
    const ProblemTables& problem = state.Problem;
    const NumericalGrid& grid = state.Grid;
    // Every source whose ranges hold the cell adds its power, so overlapping sources add up.
    for (int s = 1; s <= problem.HeatSourceCount; ++s) {
        const THeatSourceRecord& source = problem.HeatSources[s];
        if (i < source.CellI1 || i > source.CellI2 || j < source.CellJ1 || j > source.CellJ2 ||
            k < source.CellK1 || k > source.CellK2)
            continue;
        // The power is formed in double, then rounded to single. For example, 1000 W/m³ · 0.1 ·
        // 0.1 · 0.01 m³ = 0.1 W.
        const double power = source.PowerDensity * grid.CellDX[i] * grid.CellDY[j] * grid.CellDZ[k];
        flow = flow + static_cast<float>(power);
    }
    return flow;
}

}  // namespace fento
