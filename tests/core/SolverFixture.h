#pragma once
// A small finite-difference model filled in directly, as a model preparation would leave it:
// a block of cubic cells of one material, surrounded by adiabatic heat-flow ghosts, with
// chosen ghost cells turned into temperature or heat-flow boundaries. And scripted iteration
// services that record what a run asks of them.

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "core/solver/FunctionSteps.h"
#include "core/solver/IterationServices.h"
#include "core/State.h"

namespace fento::testing {

struct SolverFixture {
    State state;
    std::vector<std::string> stepLines;
    FunctionSteps steps{stepLines, state.Run.Steps};
    float cellSize, conductivity, volumetricCapacity;

    // nx × ny × nz cubes of side size (m), conductivity W/(m·K), capacity J/(m³·K).
    SolverFixture(int nx, int ny, int nz, float size, float lambda, float volCap)
        : cellSize(size), conductivity(lambda), volumetricCapacity(volCap) {
        NumericalGrid& grid = state.Grid;
        grid.Nx = nx, grid.Ny = ny, grid.Nz = nz;
        grid.AllocateCellArrays(false);
        for (int n = 1; n <= nx; ++n) grid.CellDX[n] = size;
        for (int n = 1; n <= ny; ++n) grid.CellDY[n] = size;
        for (int n = 1; n <= nz; ++n) grid.CellDZ[n] = size;
        for (int i = 0; i <= nx + 1; ++i)
            for (int j = 0; j <= ny + 1; ++j)
                for (int k = 0; k <= nz + 1; ++k) {
                    const bool inside = i >= 1 && i <= nx && j >= 1 && j <= ny && k >= 1 && k <= nz;
                    const bool surface = i == 1 || i == nx || j == 1 || j == ny || k == 1 || k == nz;
                    const bool faceGhost = (i == 0 || i == nx + 1) + (j == 0 || j == ny + 1) +
                                          (k == 0 || k == nz + 1) == 1;
                    grid.CellKind(i, j, k) = inside ? (surface ? CellSurface : CellInterior)
                                                    : (faceGhost ? CellFluxBoundary : CellVoid);
                }
        state.Flags.TurboMode = 1;
        state.Run.ReportsEnabled = 1;
    }

    void Ghost(int i, int j, int k, std::uint8_t kind, double value) {
        state.Grid.CellKind(i, j, k) = kind;
        state.Grid.CellTemp(i, j, k) = value;
    }

    bool Material(int i, int j, int k) const {
        const std::uint8_t kind = state.Grid.CellKind(i, j, k);
        return kind == CellInterior || kind == CellSurface;
    }

    // Face conductances A/R with R the two half cells (the half of a cell that is not material
    // counts as nothing), capacities, the stable time step, and for a steady run the
    // pseudo-capacities StableTimeStep·ΣK.
    void Prepare(bool steady) {
        NumericalGrid& grid = state.Grid;
        const float d = cellSize;
        const float half = d / (2 * conductivity);
        for (int i = 0; i <= grid.Nx; ++i)
            for (int j = 0; j <= grid.Ny; ++j)
                for (int k = 0; k <= grid.Nz; ++k) {
                    const auto conductance = [&](int a, int b, int c) {
                        const float r = (Material(i, j, k) ? half : 0) + (Material(a, b, c) ? half : 0);
                        return r > 0 ? d * d / r : 0.0f;
                    };
                    grid.CondX(i, j, k) = conductance(i + 1, j, k);
                    grid.CondY(i, j, k) = conductance(i, j + 1, k);
                    grid.CondZ(i, j, k) = conductance(i, j, k + 1);
                }
        float stable = 1e15f;
        for (int i = 1; i <= grid.Nx; ++i)
            for (int j = 1; j <= grid.Ny; ++j)
                for (int k = 1; k <= grid.Nz; ++k) {
                    grid.CellCap(i, j, k) = volumetricCapacity * d * d * d;
                    stable = std::min(stable, grid.CellCap(i, j, k) * 0.999001f / SumK(i, j, k));
                }
        state.Run.StableTimeStep = stable;
        state.Run.TimeStep = stable;
        state.Solver.AnalysisIsSteady = steady;
        if (steady)
            for (int i = 1; i <= grid.Nx; ++i)
                for (int j = 1; j <= grid.Ny; ++j)
                    for (int k = 1; k <= grid.Nz; ++k) grid.CellCap(i, j, k) = stable * SumK(i, j, k);
    }

    float SumK(int i, int j, int k) const {
        const NumericalGrid& g = state.Grid;
        return g.CondX(i - 1, j, k) + g.CondX(i, j, k) + g.CondY(i, j - 1, k) + g.CondY(i, j, k) +
               g.CondZ(i, j, k - 1) + g.CondZ(i, j, k);
    }
};

// Records the services a run asks for; the heat-balance errors come from a script (the last
// value repeats).
struct RecordingServices : IterationServices {
    std::vector<std::string> events;
    std::deque<float> heatBalanceErrors;

    void CalcSetFlows(State& state, platform::Diagnostics&) override {
        state.Run.PrevHeatBalanceError = state.Run.HeatBalanceError;
        if (!heatBalanceErrors.empty()) {
            state.Run.HeatBalanceError = heatBalanceErrors.front();
            if (heatBalanceErrors.size() > 1) heatBalanceErrors.pop_front();
        }
        events.push_back("flows " + std::to_string(state.Run.IterationCount));
    }
    void WriteSetReport(State& state, platform::Diagnostics&) override {
        events.push_back("report " + std::to_string(state.Run.IterationCount));
    }
    void WriteOutputLine(State&, std::string_view line) override { events.emplace_back(line); }
    void WriteBatchLogLine(std::string_view line) override { events.push_back("batch " + std::string(line)); }
    void WriteBatchSetFlows(State&) override { events.emplace_back("batch sets"); }

    std::vector<std::string> EventsStartingWith(std::string_view prefix) const {
        std::vector<std::string> found;
        for (const std::string& e : events)
            if (e.rfind(prefix, 0) == 0) found.push_back(e);
        return found;
    }
};

}  // namespace fento::testing
