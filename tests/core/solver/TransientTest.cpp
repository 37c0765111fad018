#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../SolverFixture.h"
#include "core/solver/Iteration.h"

using namespace fento;
using fento::testing::RecordingServices;
using fento::testing::SolverFixture;

namespace {

// A bar of n cubes of 0.1 m, λ = 1, ρc = 1e6, between 0 °C and 1 °C, transient.
SolverFixture TransientBar(int n) {
    SolverFixture f(n, 1, 1, 0.1f, 1.0f, 1e6f);
    f.Ghost(0, 1, 1, CellTempBoundary, 0.0);
    f.Ghost(n + 1, 1, 1, CellTempBoundary, 1.0);
    f.Prepare(false);
    return f;
}

}  // namespace

TEST(TransientIteration, StepsEndOnTheStopTimeAndOnUpdateTimes) {
    struct Case {
        int updateMode;
        double updateInterval;
        std::vector<double> times;
    } const cases[] = {
        {0, 0, {300, 600, 900, 1000}},
        {1, 0, {300, 600, 900, 1000}},
        {2, 250, {250, 500, 750, 1000}},
        {2, 700, {300, 600, 700, 1000}},
    };
    for (const Case& c : cases) {
        SolverFixture f = TransientBar(4);
        f.state.Run.StableTimeStep = 300;
        f.state.Run.TimeStep = 300;
        f.state.Solver.StopTime = 1000;
        f.state.Solver.ScreenUpdateMode = c.updateMode;
        f.state.Solver.NextUpdateTime = c.updateInterval;
        RecordingServices services;
        platform::RecordingDiagnostics diagnostics;
        std::vector<double> times;
        while (!f.state.Run.StopCalculation && times.size() < 10) {
            IterationStep(f.state, f.steps, services, diagnostics);
            times.push_back(f.state.Run.CurrentTime);
            // The solve window moves the next update time on after each refresh.
            while (c.updateMode == 2 && f.state.Solver.NextUpdateTime <= f.state.Run.CurrentTime)
                f.state.Solver.NextUpdateTime += c.updateInterval;
        }
        EXPECT_EQ(times, c.times) << c.updateMode << " " << c.updateInterval;
        EXPECT_EQ(services.EventsStartingWith("report"), std::vector<std::string>{"report 4"});
    }
}

TEST(TransientIteration, StoredHeatEqualsTheHeatThatFlowedIn) {
    // A 4 × 3 × 2 block: a temperature face, a heat-flow face, a face that follows a sine, a
    // heat source and adiabatic faces elsewhere. Over the run Σ C·ΔT equals Σ over the steps of Σ CellFlow·Δt.
    SolverFixture f(4, 3, 2, 0.1f, 2.0f, 1e6f);
    for (int j = 1; j <= 3; ++j)
        for (int k = 1; k <= 2; ++k) {
            f.Ghost(0, j, k, CellTempBoundary, 20.0);
            f.Ghost(5, j, k, CellFluxBoundary, -150.0);
        }
    for (int i = 1; i <= 4; ++i) f.Ghost(i, 1, 3, CellFunctionBoundary, 0.0);
    f.Prepare(false);
    f.state.Run.TimeFunctionUsed = 1;
    TTimeFunction& sine = f.state.Problem.TimeFunction;
    sine.FunctionType = 1, sine.F1 = 5, sine.F2 = 30, sine.T0 = 0, sine.Tp = 1800;
    THeatSourceRecord& source = f.state.Problem.HeatSources[1];
    source.CellI1 = 2, source.CellI2 = 3, source.CellJ1 = 2, source.CellJ2 = 2, source.CellK1 = 1,
    source.CellK2 = 2;
    source.PowerDensity = 5000;
    f.state.Problem.HeatSourceCount = 1;
    f.state.Solver.StopTime = 3600;
    const NumericalGrid& g = f.state.Grid;
    const auto storedHeat = [&] {
        double sum = 0;
        for (int i = 1; i <= 4; ++i)
            for (int j = 1; j <= 3; ++j)
                for (int k = 1; k <= 2; ++k) sum += double(g.CellCap(i, j, k)) * g.CellTemp(i, j, k);
        return sum;
    };
    const double before = storedHeat();
    double inflow = 0;
    RecordingServices services;
    platform::RecordingDiagnostics diagnostics;
    while (!f.state.Run.StopCalculation) {
        IterationStep(f.state, f.steps, services, diagnostics);
        double stepFlow = 0;
        for (int i = 1; i <= 4; ++i)
            for (int j = 1; j <= 3; ++j)
                for (int k = 1; k <= 2; ++k) stepFlow += g.CellFlow(i, j, k);
        inflow += stepFlow * f.state.Run.TimeStep;
    }
    EXPECT_NEAR(storedHeat() - before, inflow, 1e-5 * std::fabs(inflow));
    EXPECT_GT(std::fabs(inflow), 1e5);
    EXPECT_EQ(g.CellTemp(2, 1, 3), sine.Value);
}

TEST(TransientIteration, SlabAfterAStepChangeAtItsFaceFollowsErfc) {
    // A slab at 0 °C whose face x = 0 is held at 1 °C from t = 0: T = erfc(x / (2·√(a·t))), with
    // a = λ/ρc = 1e-6 m²/s. 100 cells of 5 mm keep the far end undisturbed for 2000 s; the
    // explicit scheme stays within 3e-3 K of the solution.
    const int n = 100;
    const float d = 0.005f;
    SolverFixture f(n, 1, 1, d, 1.0f, 1e6f);
    f.Ghost(0, 1, 1, CellTempBoundary, 1.0);
    f.Prepare(false);
    f.state.Solver.StopTime = 2000;
    RecordingServices services;
    platform::RecordingDiagnostics diagnostics;
    while (!f.state.Run.StopCalculation) IterationStep(f.state, f.steps, services, diagnostics);
    ASSERT_EQ(f.state.Run.CurrentTime, 2000);
    const double diffusionLength = 2 * std::sqrt(1e-6 * 2000);
    double worst = 0;
    for (int i = 1; i <= n; ++i) {
        const double x = (i - 0.5) * d;
        worst = std::max(worst, std::fabs(f.state.Grid.CellTemp(i, 1, 1) - std::erfc(x / diffusionLength)));
    }
    EXPECT_LT(worst, 3e-3);
}
