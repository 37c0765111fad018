// The point temperature (probe, record column, line curve) stays within the problem's
// temperatures everywhere, beside one held face too, at the start of a run, in a transient, in
// the steady state and after the field was replaced without a run (reset, another grid); on a
// face held without surface resistance it is the held temperature, on a face behind a surface
// resistance never the air's, beside a heated face the face's own. 1-D fields stay exact, and
// the curve along a line does not jump at the cell faces by more than the field changes there;
// along a line in a face behind a surface resistance it runs on across cell faces and centres.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../BatchLogs.h"
#include "../ModelBuilder.h"
#include "core/model/Preparation.h"
#include "core/results/PointEvaluation.h"
#include "core/results/SetFlows.h"
#include "core/solver/AnalysisStart.h"
#include "core/solver/FunctionSteps.h"
#include "core/solver/Iteration.h"
#include "core/solver/ModelIterationServices.h"
#include "core/solver/ProblemReset.h"
#include "post/probes/LineCurve.h"
#include "core/State.h"
#include "shell/problemfiles/TemperatureFieldCommands.h"

using namespace fento;
using namespace fento::test;

namespace {

// Every problem below holds faces at −10 °C and 20 °C and starts at 0 °C.
constexpr float HeldOutside = -10, HeldInside = 20;

// An L-shaped wall corner of insulation (λ = 0.04) 0.3 m thick, legs 1 m long, 0.5 m high,
// cells of 0.1 m and more (the legs' cells grow by `expansion`): outside on x = 0, y = 0 and
// the top z = 0.5 m; inside on the inner faces x = 0.3 m and y = 0.3 m, which meet at an
// internal corner. With resistance the outside is behind 0.04 m²K/W and the inside behind
// 0.13 m²K/W; without, both are held on the faces.
void BuildBoundsLCorner(State& state, bool withResistance = true, float expansion = 1.0f, float lambda = 0.04f) {
    SetAxis(state, 1, {{3, 0.3f}, {4, 0.7f, expansion}});
    SetAxis(state, 2, {{3, 0.3f}, {4, 0.7f, expansion}});
    SetAxis(state, 3, {{5, 0.5f}});
    AddBox(state, 0, 0, 0, 1, 2, 1, lambda);
    AddBox(state, 1, 0, 0, 2, 1, 1, lambda);
    SetType(state, 1, BCKindHeatFlow, 0);
    SetType(state, 2, BCKindTemperature, HeldOutside, withResistance ? 0.04f : 0.0f);
    SetType(state, 3, BCKindTemperature, HeldInside, withResistance ? 0.13f : 0.0f);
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

// A slab 0.2 m thick (λ = 0.8) in 4 cells, 0.1 m square: 50 W/m² into x = 0, x = 0.2 m held at
// 0 °C without resistance, the other faces adiabatic. Steady state: T = 62.5·(0.2 − x) °C,
// 12.5 °C on the heated face.
constexpr float SlabFlux = 50, SlabLambda = 0.8f, SlabThickness = 0.2f;
void BuildFluxSlab(State& state) {
    SetAxis(state, 1, {{4, SlabThickness}});
    SetAxis(state, 2, {{1, 0.1f}});
    SetAxis(state, 3, {{1, 0.1f}});
    AddBox(state, 0, 0, 0, 1, 1, 1, SlabLambda);
    SetType(state, 1, BCKindHeatFlow, 0);
    SetType(state, 2, BCKindHeatFlow, SlabFlux);
    SetType(state, 3, BCKindTemperature, 0);
    AddSurface(state, 0, 0, 0, 0, 1, 1, 2);
    AddSurface(state, 1, 0, 0, 1, 1, 1, 3);
}
double SlabExact(double x) { return SlabFlux / SlabLambda * (SlabThickness - x); }

struct BoundsCase {
    const char* name;
    std::function<void(State&)> build;
    float low = HeldOutside, high = HeldInside;  // the problem's temperatures
    // Every held face is behind a surface resistance: no point of the body has the air's
    // temperature.
    bool allBehindResistance = false;
};

const std::vector<BoundsCase>& BoundsCases() {
    static const std::vector<BoundsCase> cases{
        {"L-shaped corner", [](State& s) { BuildBoundsLCorner(s); }, HeldOutside, HeldInside, true},
        {"block, two faces held without resistance", [](State& s) { BuildBoundsBlock(s, 1.0f); }},
        {"block, expansion 1.5", [](State& s) { BuildBoundsBlock(s, 1.5f); }},
        {"10 mm layers beside 0.1 m cells", BuildBoundsLayers, HeldOutside, HeldInside, true},
        {"L-shaped corner without resistance", [](State& s) { BuildBoundsLCorner(s, false); }},
        {"L-shaped corner, legs' cells grow by 1.5", [](State& s) { BuildBoundsLCorner(s, true, 1.5f); },
         HeldOutside, HeldInside, true},
        {"heated slab", BuildFluxSlab, 0, static_cast<float>(SlabExact(0))},
        {"L-shaped corner of λ = 1", [](State& s) { BuildBoundsLCorner(s, true, 1.0f, 1.0f); }, HeldOutside,
         HeldInside, true},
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

// The moments a point is read at: the start of a run, 10 steps into a transient, the steady
// state, and after the steady field was replaced without a run, by "Reset temperatures" or by
// a validated text of another grid (twice the cells along z) whose cell map the program makes
// at once.
const std::vector<std::string>& Moments() {
    static const std::vector<std::string> moments{"start", "transient", "steady state", "reset", "another grid"};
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
        if (moment == "transient") {
            state.Solver.AnalysisIsSteady = 0;
            state.Solver.StopTime = 1e9;
            ResetIterationCounters(state);
            StartAnalysis(state, diagnostics, steps);
            state.Run.TimeStep = state.Run.StableTimeStep;
            state.Run.SetFlowInterval = 100;
            for (int n = 0; n < 10; ++n) IterationStep(state, steps, services, diagnostics);
        }
        if (moment == "steady state") {
            state.Solver.AnalysisIsSteady = 1;
            state.Run.IterationCount = 0;
            ResetIterationCounters(state);
            StartAnalysis(state, diagnostics, steps);
            RunToSteadyState();
        }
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

namespace {

// Cell centres, quarter points and faces along one axis of the grid.
std::vector<float> LatticeAlong(const CellLineArray& centres, const CellLineArray& widths, int n,
                                bool faces = true) {
    std::vector<float> along;
    for (int i = 1; i <= n; ++i)
        for (const double f : {-0.5, -0.25, 0.0, 0.25})
            if (faces || f != -0.5) along.push_back(static_cast<float>(centres[i] + f * widths[i]));
    if (faces) along.push_back(static_cast<float>(centres[n] + widths[n] / 2.0));
    return along;
}

}  // namespace

// Every cell centre, quarter point, face, edge and corner of every problem reads within the
// problem's temperatures at every moment; where every held face is behind a surface
// resistance, no point reads the air's temperature (the face itself lies between the air and
// the body).
TEST(PointTemperatureBounds, EveryPointOfTheLatticeLiesWithinTheProblemsTemperatures) {
    for (const BoundsCase& c : BoundsCases()) {
        BoundsProblem problem(c);
        ASSERT_FALSE(problem.state.Run.PreparationFailed) << c.name;
        for (const std::string& time : Moments()) {
            problem.Reach(time);
            const NumericalGrid& g = problem.state.Grid;
            int outside = 0, atTheAir = 0;
            std::string first, firstAtTheAir;
            for (const float x : LatticeAlong(g.CellXC, g.CellDX, g.Nx))
                for (const float y : LatticeAlong(g.CellYC, g.CellDY, g.Ny))
                    for (const float z : LatticeAlong(g.CellZC, g.CellDZ, g.Nz)) {
                        bool found = false;
                        const float t = problem.At(x, y, z, found);
                        if (!found) continue;
                        const std::string where = std::to_string(t) + " at (" + std::to_string(x) + ", " +
                                                  std::to_string(y) + ", " + std::to_string(z) + ")";
                        if (t < c.low - 1e-4f || t > c.high + 1e-4f) {
                            if (outside++ == 0) first = where;
                        } else if (c.allBehindResistance && (t == c.low || t == c.high)) {
                            if (atTheAir++ == 0) firstAtTheAir = where;
                        }
                    }
            EXPECT_EQ(outside, 0) << c.name << " at " << time << ", first " << first;
            EXPECT_EQ(atTheAir, 0) << c.name << " at " << time << ", first " << firstAtTheAir;
        }
    }
}


// Points on the faces of the problems, read at the start of a run, 10 steps into a transient and
// in the steady state. On a face behind a surface resistance the point reads a temperature of
// the faces (in the steady state within the extremes that the sets evaluation gives them),
// never the air's; on a face held without resistance the held temperature (but for the half
// cell beside an edge where it meets a face held at another temperature); on the heated face
// of the slab the cell's temperature plus the drop that the flux makes over the half cell.
TEST(PointTemperatureBounds, PointsOnFacesReadTheFacesOwnTemperatures) {
    enum class Reads { FaceBehindResistance, Exactly, AboveTheCellCentre };
    struct Row {
        std::size_t problem;  // into BoundsCases()
        const char* moment;
        float x, y, z;
        Reads reads;
        double value = 0;  // Exactly
    };
    const Row rows[] = {
        // The corner's top (z = 0.5 m) beside the inside face, and its outer and inner faces.
        {0, "start", 0.26f, 0.31f, 0.5f, Reads::FaceBehindResistance},
        {0, "transient", 0.26f, 0.31f, 0.5f, Reads::FaceBehindResistance},
        {0, "steady state", 0.26f, 0.31f, 0.5f, Reads::FaceBehindResistance},
        {0, "steady state", 0.15f, 0.31f, 0.5f, Reads::FaceBehindResistance},
        {0, "steady state", 0.2f, 0.31f, 0.5f, Reads::FaceBehindResistance},
        {0, "steady state", 0, 0.6f, 0.25f, Reads::FaceBehindResistance},
        {0, "steady state", 0.3f, 0.6f, 0.25f, Reads::FaceBehindResistance},
        {5, "transient", 0.26f, 0.31f, 0.5f, Reads::FaceBehindResistance},
        {5, "steady state", 0.26f, 0.31f, 0.5f, Reads::FaceBehindResistance},
        {5, "steady state", 0.29f, 0.8f, 0.5f, Reads::FaceBehindResistance},
        {7, "transient", 0.26f, 0.31f, 0.5f, Reads::FaceBehindResistance},
        {7, "steady state", 0.26f, 0.31f, 0.5f, Reads::FaceBehindResistance},
        {7, "steady state", 0.15f, 0.31f, 0.5f, Reads::FaceBehindResistance},
        {3, "transient", 0, 0.011f, 0.011f, Reads::FaceBehindResistance},
        {3, "steady state", 0, 0.011f, 0.011f, Reads::FaceBehindResistance},
        {3, "steady state", 0.82f, 0.011f, 0.011f, Reads::FaceBehindResistance},
        // Held without resistance.
        {4, "start", 0, 0.6f, 0.25f, Reads::Exactly, HeldOutside},
        {4, "transient", 0.3f, 0.6f, 0.25f, Reads::Exactly, HeldInside},
        // The top held at −10 °C meets the inside face held at 20 °C in the edge x = 0.3 m: the
        // field passes from one to the other within the half cell beside that edge, so the top
        // reads −10 °C up to the cell's centre.
        {4, "steady state", 0.24f, 0.31f, 0.5f, Reads::Exactly, HeldOutside},
        {2, "steady state", 0.05f, 0, 0.05f, Reads::Exactly, HeldInside},
        // The heated slab: at the start the face reads the flux's drop over the half cell
        // (50·0.025/0.8 °C) above the cells' 0 °C; in the steady state the exact line.
        {6, "start", 0, 0.05f, 0.05f, Reads::Exactly, SlabFlux * 0.025 / SlabLambda},
        {6, "transient", 0, 0.03f, 0.08f, Reads::AboveTheCellCentre},
        {6, "steady state", 0, 0.05f, 0.05f, Reads::Exactly, SlabExact(0)},
        {6, "steady state", 0.01f, 0.05f, 0.05f, Reads::Exactly, SlabExact(0.01)},
        {6, "steady state", 0.01f, 0.1f, 0, Reads::Exactly, SlabExact(0.01)},
        {6, "steady state", 0.2f, 0.02f, 0.05f, Reads::Exactly, 0},
    };
    std::vector<std::unique_ptr<BoundsProblem>> problems;
    for (const BoundsCase& c : BoundsCases()) {
        problems.push_back(std::make_unique<BoundsProblem>(c));
        ASSERT_FALSE(problems.back()->state.Run.PreparationFailed) << c.name;
        // One set of every surface: the sets evaluation gives each surface's extremes.
        State& state = problems.back()->state;
        AddOneSurfaceSets(state, 1, state.Problem.BCSurfaceCount);
        ComputeSetAreas(state, problems.back()->diagnostics);
    }
    for (const std::string& time : {"start", "transient", "steady state"}) {
        for (auto& problem : problems) problem->Reach(time);
        for (const Row& row : rows) {
            if (row.moment != time) continue;
            const BoundsCase& c = BoundsCases()[row.problem];
            BoundsProblem& problem = *problems[row.problem];
            bool found = false;
            const float t = problem.At(row.x, row.y, row.z, found);
            const std::string where = std::string(c.name) + " at " + time + " (" + std::to_string(row.x) + ", " +
                                      std::to_string(row.y) + ", " + std::to_string(row.z) + "): " +
                                      std::to_string(t);
            ASSERT_TRUE(found) << where;
            switch (row.reads) {
                case Reads::Exactly: EXPECT_NEAR(t, row.value, 2e-4) << where; break;
                case Reads::AboveTheCellCentre: {
                    const float centre = problem.At(0.025f, row.y, row.z, found);
                    EXPECT_GT(t, centre + 1e-3f) << where;
                    break;
                }
                case Reads::FaceBehindResistance: {
                    EXPECT_GT(t, c.low) << where;
                    EXPECT_LT(t, c.high) << where;
                    if (time != std::string("steady state")) break;
                    CalcSetFlows(problem.state, problem.diagnostics, true);
                    float lowest = 1e15f, highest = -1e15f;
                    for (int n = 1; n <= problem.state.Problem.SetCount; ++n) {
                        const TSetRecord& set = problem.state.Problem.Sets[n];
                        if (set.Area <= 1e-20f) continue;
                        lowest = std::min(lowest, set.TMin);
                        highest = std::max(highest, set.TMax);
                    }
                    EXPECT_GE(t, lowest - 1e-4f) << where;
                    EXPECT_LE(t, highest + 1e-4f) << where;
                    break;
                }
            }
        }
    }
}

namespace {

// A bar along x, 0.1 m square, in 5 cells that grow by 1.3, λ = 1: x = 0 by the given kind of
// boundary, x = 0.5 m at −10 °C behind 0.05 m²K/W, the other faces adiabatic.
struct BarEnd {
    const char* name;
    int kind;
    float value, resistance;
};
constexpr float BarLength = 0.5f, BarFarAir = -10, BarFarResistance = 0.05f;

void BuildBar(State& state, const BarEnd& end) {
    SetAxis(state, 1, {{5, BarLength, 1.3f}});
    SetAxis(state, 2, {{1, 0.1f}});
    SetAxis(state, 3, {{1, 0.1f}});
    AddBox(state, 0, 0, 0, 1, 1, 1, 1.0f);
    SetType(state, 1, BCKindHeatFlow, 0);
    SetType(state, 2, end.kind, end.value, end.resistance);
    SetType(state, 3, BCKindTemperature, BarFarAir, BarFarResistance);
    AddSurface(state, 0, 0, 0, 0, 1, 1, 2);
    AddSurface(state, 1, 0, 0, 1, 1, 1, 3);
}

}  // namespace

// In the steady state a bar reads the exact straight line everywhere, at its faces, edges and
// corners too, whether its end is held with or without a surface resistance or heated by a flux.
TEST(PointTemperatureBounds, OneDimensionalFieldsStayExactWithEveryKindOfBoundary) {
    const BarEnd ends[] = {
        {"held without resistance", BCKindTemperature, 20, 0},
        {"held behind 0.1 m²K/W", BCKindTemperature, 20, 0.1f},
        {"heat flux 50 W/m²", BCKindHeatFlow, 50, 0},
    };
    for (const BarEnd& end : ends) {
        BoundsCase c{end.name, [end](State& s) { BuildBar(s, end); }};
        BoundsProblem problem(c);
        ASSERT_FALSE(problem.state.Run.PreparationFailed)
            << end.name << (problem.diagnostics.Boxes.empty() ? "" : problem.diagnostics.Boxes.back().Text);
        problem.Reach("steady state");
        // q from x = 0 to the far air; T(x) = far air + q·(R + (L − x)/λ).
        const double air = end.value;
        const double q = end.kind == BCKindHeatFlow
                             ? end.value
                             : (air - BarFarAir) / (end.resistance + BarLength + BarFarResistance);
        const NumericalGrid& g = problem.state.Grid;
        for (const float x : LatticeAlong(g.CellXC, g.CellDX, g.Nx))
            for (const float y : {0.0f, 0.02f, 0.05f, 0.1f})
                for (const float z : {0.0f, 0.07f, 0.1f}) {
                    bool found = false;
                    const float t = problem.At(x, y, z, found);
                    ASSERT_TRUE(found);
                    EXPECT_NEAR(t, BarFarAir + q * (BarFarResistance + (BarLength - x)), 2e-3)
                        << end.name << " at (" << x << ", " << y << ", " << z << ")";
                }
    }
}

// The curve along a line through the corners' cells, along each axis through every centre and
// quarter point: where it crosses a cell face it changes by no more than the temperatures of
// the two cells differ (the bound must not pull one side to a temperature the other side does
// not have, as a bound at the air's temperature did).
TEST(PointTemperatureBounds, CurveAlongALineJumpsAtCellFacesNoMoreThanTheField) {
    for (const std::size_t index : {std::size_t{0}, std::size_t{5}, std::size_t{7}}) {
        const BoundsCase& c = BoundsCases()[index];
        BoundsProblem problem(c);
        problem.Reach("steady state");
        const NumericalGrid& g = problem.state.Grid;
        const CellLineArray* centres[3] = {&g.CellXC, &g.CellYC, &g.CellZC};
        const CellLineArray* widths[3] = {&g.CellDX, &g.CellDY, &g.CellDZ};
        const int counts[3] = {g.Nx, g.Ny, g.Nz};
        int worst = 0;
        double worstExcess = 0;
        std::string where;
        for (int axis = 0; axis < 3; ++axis) {
            const int u = axis == 0 ? 1 : 0, v = axis == 2 ? 1 : 2;
            // Lines through cells, not along their faces, where the two cells across a face
            // on the line would not be the cells the points are evaluated in.
            for (const float pu : LatticeAlong(*centres[u], *widths[u], counts[u], false))
                for (const float pv : LatticeAlong(*centres[v], *widths[v], counts[v], false)) {
                    float point[3];
                    point[u] = pu, point[v] = pv;
                    const auto at = [&](double along, bool& found) {
                        point[axis] = static_cast<float>(along);
                        return problem.At(point[0], point[1], point[2], found);
                    };
                    for (int n = 1; n < counts[axis]; ++n) {
                        const double face = (*centres[axis])[n] + (*widths[axis])[n] / 2.0;
                        bool foundLow = false, foundHigh = false;
                        const double low = at(face - 1e-4, foundLow), high = at(face + 1e-4, foundHigh);
                        if (!foundLow || !foundHigh) continue;
                        // The two cells of the face on the line.
                        int cell[3];
                        for (int a = 0; a < 3; ++a) cell[a] = CellIndexAt(g, a + 1, point[a]);
                        cell[axis] = n;
                        const double tLow = g.CellTemp(cell[0], cell[1], cell[2]);
                        cell[axis] = n + 1;
                        const double tHigh = g.CellTemp(cell[0], cell[1], cell[2]);
                        const double excess = std::fabs(high - low) - std::fabs(tHigh - tLow);
                        // The cells' linear fields themselves differ by some hundredths of a
                        // kelvin at a face beside a held face.
                        if (excess > 0.05) {
                            ++worst;
                            if (excess > worstExcess) {
                                worstExcess = excess;
                                where = "axis " + std::to_string(axis + 1) + " face " + std::to_string(face) +
                                        " at (" + std::to_string(pu) + ", " + std::to_string(pv) + "): " +
                                        std::to_string(low) + " to " + std::to_string(high);
                            }
                        }
                    }
                }
        }
        EXPECT_EQ(worst, 0) << c.name << ", largest excess " << worstExcess << " K, " << where;
    }
}

// The curve along lines lying in the top face of the corners (behind its surface resistance),
// along x and along y through the cells' centres and quarter points: at each cell face it
// changes by no more than the temperatures of the two cells differ, and at each cell centre,
// where the point passes from one side of the cell to the other, it runs on. A point on the
// face reads what a point just below it reads.
TEST(PointTemperatureBounds, CurveAlongALineInAFaceBehindAResistanceRunsOnAcrossCellFacesAndCentres) {
    for (const std::size_t index : {std::size_t{0}, std::size_t{7}}) {
        const BoundsCase& c = BoundsCases()[index];
        BoundsProblem problem(c);
        problem.Reach("steady state");
        const NumericalGrid& g = problem.state.Grid;
        const float top = static_cast<float>(g.CellZC[g.Nz] + g.CellDZ[g.Nz] / 2.0);
        const CellLineArray* centres[2] = {&g.CellXC, &g.CellYC};
        const CellLineArray* widths[2] = {&g.CellDX, &g.CellDY};
        const int counts[2] = {g.Nx, g.Ny};
        int jumps = 0;
        double worstExcess = 0;
        std::string where;
        for (int axis = 0; axis < 2; ++axis) {
            const int across = 1 - axis;
            for (const float p : LatticeAlong(*centres[across], *widths[across], counts[across], false)) {
                const auto at = [&](double along, bool& found) {
                    const float a = static_cast<float>(along);
                    return axis == 0 ? problem.At(a, p, top, found) : problem.At(p, a, top, found);
                };
                const auto check = [&](double position, double allowed) {
                    bool foundLow = false, foundHigh = false;
                    const double low = at(position - 1e-4, foundLow), high = at(position + 1e-4, foundHigh);
                    if (!foundLow || !foundHigh) return;
                    const double excess = std::fabs(high - low) - allowed;
                    if (excess <= 0.05) return;
                    ++jumps;
                    if (excess > worstExcess) {
                        worstExcess = excess;
                        where = "along axis " + std::to_string(axis + 1) + " at " + std::to_string(position) +
                                ", across " + std::to_string(p) + ": " + std::to_string(low) + " to " +
                                std::to_string(high);
                    }
                };
                for (int n = 1; n <= counts[axis]; ++n) {
                    check((*centres[axis])[n], 0);
                    for (const double f : {-0.25, 0.25}) {
                        const double along = (*centres[axis])[n] + f * (*widths[axis])[n];
                        bool onFace = false, below = false;
                        const float a = static_cast<float>(along);
                        const double t = axis == 0 ? problem.At(a, p, top, onFace) : problem.At(p, a, top, onFace);
                        const double under = axis == 0 ? problem.At(a, p, top - 1e-5f, below)
                                                       : problem.At(p, a, top - 1e-5f, below);
                        if (onFace && below && std::fabs(t - under) > 0.05) {
                            ++jumps;
                            where += " below the face at " + std::to_string(along) + ", across " +
                                     std::to_string(p) + ": " + std::to_string(under) + " to " + std::to_string(t);
                        }
                    }
                    if (n == counts[axis]) continue;
                    int cell[3] = {0, 0, g.Nz};
                    cell[across] = CellIndexAt(g, across + 1, p);
                    cell[axis] = n;
                    const double tLow = g.CellTemp(cell[0], cell[1], cell[2]);
                    cell[axis] = n + 1;
                    const double tHigh = g.CellTemp(cell[0], cell[1], cell[2]);
                    check((*centres[axis])[n] + (*widths[axis])[n] / 2.0, std::fabs(tHigh - tLow));
                }
            }
        }
        EXPECT_EQ(jumps, 0) << c.name << ", largest excess " << worstExcess << " K, " << where;
    }
}
