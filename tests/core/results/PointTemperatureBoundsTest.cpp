// The point temperature (probe, record column, line curve) stays within the problem's
// temperatures everywhere, beside one held face too, at the start of a run, in the steady
// state and after the field was replaced without a run (reset, another grid); on a face held
// without surface resistance it is the held temperature.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../BatchLogs.h"
#include "../ModelBuilder.h"
#include "core/model/Preparation.h"
#include "core/results/PointEvaluation.h"
#include "core/solver/AnalysisStart.h"
#include "core/solver/FunctionSteps.h"
#include "core/solver/Iteration.h"
#include "core/solver/ModelIterationServices.h"
#include "core/solver/ProblemReset.h"
#include "core/State.h"
#include "shell/problemfiles/TemperatureFieldCommands.h"

using namespace fento;
using namespace fento::test;

namespace {

// Every problem below holds faces at −10 °C and 20 °C and starts at 0 °C.
constexpr float HeldOutside = -10, HeldInside = 20;

// An L-shaped wall corner of insulation (λ = 0.04) 0.3 m thick, legs 1 m long, 0.5 m high,
// cells of 0.1 m and more: outside (behind
// 0.04 m²K/W) on x = 0, y = 0 and the top z = 0.5 m; inside (behind 0.13 m²K/W) on the inner
// faces x = 0.3 m and y = 0.3 m, which meet at an internal corner.
void BuildBoundsLCorner(State& state) {
    SetAxis(state, 1, {{3, 0.3f}, {4, 0.7f}});
    SetAxis(state, 2, {{3, 0.3f}, {4, 0.7f}});
    SetAxis(state, 3, {{5, 0.5f}});
    AddBox(state, 0, 0, 0, 1, 2, 1, 0.04f);
    AddBox(state, 1, 0, 0, 2, 1, 1, 0.04f);
    SetType(state, 1, BCKindHeatFlow, 0);
    SetType(state, 2, BCKindTemperature, HeldOutside, 0.04f);
    SetType(state, 3, BCKindTemperature, HeldInside, 0.13f);
    AddSurface(state, 0, 0, 0, 0, 2, 1, 2);
    AddSurface(state, 0, 0, 0, 2, 0, 1, 2);
    AddSurface(state, 0, 0, 1, 1, 2, 1, 2);
    AddSurface(state, 1, 0, 1, 2, 1, 1, 2);
    AddSurface(state, 1, 1, 0, 1, 2, 1, 3);
    AddSurface(state, 1, 1, 0, 2, 1, 1, 3);
}

// A block 0.3 m × 0.3 m × 0.2 m, λ = 1, with x = 0 at −10 °C and y = 0 at 20 °C, both held
// without surface resistance, the other faces adiabatic; cells of 0.1 m or, with expansion
// 1.5, cells that grow from the held faces.
void BuildBoundsBlock(State& state, float expansion) {
    SetAxis(state, 1, {{3, 0.3f, expansion}});
    SetAxis(state, 2, {{3, 0.3f, expansion}});
    SetAxis(state, 3, {{2, 0.2f}});
    AddBox(state, 0, 0, 0, 1, 1, 1);
    SetType(state, 1, BCKindHeatFlow, 0);
    SetType(state, 2, BCKindTemperature, HeldOutside);
    SetType(state, 3, BCKindTemperature, HeldInside);
    AddSurface(state, 0, 0, 0, 0, 1, 1, 2);
    AddSurface(state, 0, 0, 0, 1, 0, 1, 3);
}

// Insulation (λ = 0.04) in layers of 10 mm cells beside cells of 0.1 m: x 0..0.4 m in 0.1 m, 0.4..0.42 m in 10 mm,
// 0.42..0.82 m in 0.1 m; y and z 10 mm cells up to 0.02 m, then 0.1 m cells. Outside on x = 0
// and y = 0, inside on x = 0.82 m.
void BuildBoundsLayers(State& state) {
    SetAxis(state, 1, {{4, 0.4f}, {2, 0.02f}, {4, 0.4f}});
    SetAxis(state, 2, {{2, 0.02f}, {2, 0.2f}});
    SetAxis(state, 3, {{2, 0.02f}, {2, 0.2f}});
    AddBox(state, 0, 0, 0, 3, 2, 2, 0.04f);
    SetType(state, 1, BCKindHeatFlow, 0);
    SetType(state, 2, BCKindTemperature, HeldOutside, 0.04f);
    SetType(state, 3, BCKindTemperature, HeldInside, 0.13f);
    AddSurface(state, 0, 0, 0, 0, 2, 2, 2);
    AddSurface(state, 0, 0, 0, 3, 0, 2, 2);
    AddSurface(state, 3, 0, 0, 3, 2, 2, 3);
}

struct BoundsCase {
    const char* name;
    std::function<void(State&)> build;
};

const std::vector<BoundsCase>& BoundsCases() {
    static const std::vector<BoundsCase> cases{
        {"L-shaped corner", BuildBoundsLCorner},
        {"block, two faces held without resistance", [](State& s) { BuildBoundsBlock(s, 1.0f); }},
        {"block, expansion 1.5", [](State& s) { BuildBoundsBlock(s, 1.5f); }},
        {"10 mm layers beside 0.1 m cells", BuildBoundsLayers},
    };
    return cases;
}

// The program's side of "Reset temperatures": the light preparation, nothing else to show.
class ResetHost : public TemperatureFieldHost {
public:
    explicit ResetHost(State& state) : state_(state) {}
    bool ValidateInput() override { return true; }
    void PrepareMeshAndConductances() override {}
    void PrepareCellMap() override { fento::PrepareCellMap(state_); }
    std::optional<std::string> ChooseFileToOpen(const FileDialogRequest&) override { return {}; }
    std::optional<std::string> ChooseFileToSave(const FileDialogRequest&) override { return {}; }
    void SetBusy(bool) override {}
    void SetCaption(const std::string&) override {}
    void UpdateCaption() override {}
    void LetEventsRun() override {}
    void RefreshResultWindows() override {}

private:
    State& state_;
};

// The moments a point is read at: the start of a run, the steady state, and after the steady
// field was replaced without a run, by "Reset temperatures" or by a validated text of another
// grid (twice the cells along z) whose cell map the program makes at once.
const std::vector<std::string>& Moments() {
    static const std::vector<std::string> moments{"start", "steady state", "reset", "another grid"};
    return moments;
}

// A prepared problem, at its start or run to the steady state.
struct BoundsProblem {
    State state;
    FunctionSteps steps{state.Problem.FunctionStepLines, state.Run.Steps};
    platform::RecordingDiagnostics diagnostics;
    SilentBatchLog batchLog;
    ModelIterationServices services{batchLog, nullptr};

    explicit BoundsProblem(const BoundsCase& c) {
        c.build(state);
        state.Solver.AnalysisIsSteady = 1;
        state.Solver.StopOnFlows = 0;
        state.Solver.StopOnIterations = 1;
        state.Solver.MaxIterations = 4000;
        state.Flags.TurboMode = 1;
        ResetIterationCounters(state);
        StartAnalysis(state, diagnostics, steps);
    }

    void RunToSteadyState() {
        state.Run.SorNewDiff = 1;
        state.Run.HeatBalanceError = 1;
        state.Run.SorGoingDown = 0;
        state.Run.TimeStep = state.Run.StableTimeStep;
        state.Run.SetFlowInterval = 100;
        while (!state.Run.StopCalculation) IterationStep(state, steps, services, diagnostics);
    }

    // Brings the problem from the moment before to `moment`.
    void Reach(const std::string& moment) {
        if (moment == "steady state") RunToSteadyState();
        if (moment == "reset") {
            ResetHost host(state);
            ResetTemperatures(state, host);
        }
        if (moment == "another grid") {
            state.Run.IterationCount = 0;
            ResetIterationCounters(state);
            StartAnalysis(state, diagnostics, steps);
            RunToSteadyState();
            state.Mesh.SegmentCellsZ[1] *= 2;
            PrepareCellMap(state);
        }
    }

    float At(float x, float y, float z, bool& found) {
        float t = -999, qx, qy, qz;
        TempAndFluxAtPoint(state, diagnostics, found, t, qx, qy, qz, x, y, z);
        return t;
    }
};

}  // namespace

// The points the issue measured, each with what it must read: the held temperature on a face
// held without resistance, otherwise a value within the problem's temperatures.
TEST(PointTemperatureBounds, MeasuredPointsReadTemperaturesTheProblemHas) {
    struct Point {
        std::size_t problem;
        float x, y, z;
        bool onHeldFace;  // on a face held without resistance at `held`
        float held;
    };
    const Point points[] = {
        {0, 0.26f, 0.31f, 0.5f, false, 0},
        {0, 0.2505f, 0.301f, 0.5f, false, 0},
        {0, 0.15f, 0.31f, 0.5f, false, 0},
        {0, 0.29f, 0.31f, 0.5f, false, 0},
        {1, 0.075f, 0, 0.075f, true, HeldInside},
        {1, 0.15f, 0, 0.1f, true, HeldInside},
        {1, 0, 0.099f, 0.101f, true, HeldOutside},
        {1, 0.05f, 0.05f, 0.05f, false, 0},
        {2, 0.05f, 0, 0.05f, true, HeldInside},
        {2, 0, 0.2f, 0.15f, true, HeldOutside},
        {2, 0.02f, 0.02f, 0.1f, false, 0},
        {3, 0.411f, 0.011f, 0.011f, false, 0},
        {3, 0.745f, 0, 0, false, 0},
    };
    std::vector<std::unique_ptr<BoundsProblem>> problems;
    for (const BoundsCase& c : BoundsCases()) {
        problems.push_back(std::make_unique<BoundsProblem>(c));
        ASSERT_FALSE(problems.back()->state.Run.PreparationFailed) << c.name;
    }
    for (const std::string& time : Moments()) {
        for (auto& problem : problems) problem->Reach(time);
        for (const Point& p : points) {
            bool found = false;
            const float t = problems[p.problem]->At(p.x, p.y, p.z, found);
            const std::string where = std::string(BoundsCases()[p.problem].name) + " at " + time + " (" +
                                      std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
                                      std::to_string(p.z) + ")";
            ASSERT_TRUE(found) << where;
            if (p.onHeldFace) {
                EXPECT_NEAR(t, p.held, 1e-4) << where;
            } else {
                EXPECT_GE(t, HeldOutside) << where;
                EXPECT_LE(t, HeldInside) << where;
            }
        }
    }
}

// Every cell centre, quarter point, face, edge and corner of every problem reads within the
// problem's temperatures at every moment.
TEST(PointTemperatureBounds, EveryPointOfTheLatticeLiesWithinTheProblemsTemperatures) {
    for (const BoundsCase& c : BoundsCases()) {
        BoundsProblem problem(c);
        ASSERT_FALSE(problem.state.Run.PreparationFailed) << c.name;
        for (const std::string& time : Moments()) {
            problem.Reach(time);
            const NumericalGrid& g = problem.state.Grid;
            const auto positions = [](const CellLineArray& centres, const CellLineArray& widths, int n) {
                std::vector<float> along;
                for (int i = 1; i <= n; ++i)
                    for (const double f : {-0.5, -0.25, 0.0, 0.25})
                        along.push_back(static_cast<float>(centres[i] + f * widths[i]));
                along.push_back(static_cast<float>(centres[n] + widths[n] / 2.0));
                return along;
            };
            int outside = 0;
            std::string first;
            for (const float x : positions(g.CellXC, g.CellDX, g.Nx))
                for (const float y : positions(g.CellYC, g.CellDY, g.Ny))
                    for (const float z : positions(g.CellZC, g.CellDZ, g.Nz)) {
                        bool found = false;
                        const float t = problem.At(x, y, z, found);
                        if (!found || (t >= HeldOutside - 1e-4f && t <= HeldInside + 1e-4f)) continue;
                        if (outside++ == 0)
                            first = std::to_string(t) + " at (" + std::to_string(x) + ", " +
                                    std::to_string(y) + ", " + std::to_string(z) + ")";
                    }
            EXPECT_EQ(outside, 0) << c.name << " at " << time << ", first " << first;
        }
    }
}
