// The temperature at a point is one field: over random box problems (resistance planes, heat-
// flux faces, expansion factors, thin layers), at the start of a run, in a transient and in the
// steady state, two points 1e-5 m apart on an axis-parallel line differ by no more than the
// field's gradient allows (no step at cell centres, none at faces without a resistance plane),
// every value lies within the problem's temperatures, and 1-D problems read their exact line
// with every kind of end. The L-shaped corner of a report holds as rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "../../shell/inputdata/FakeInputEditor.h"
#include "../BatchLogs.h"
#include "../ModelBuilder.h"
#include "core/model/MeshGeometry.h"
#include "core/results/PointEvaluation.h"
#include "core/solver/AnalysisStart.h"
#include "core/solver/FunctionSteps.h"
#include "core/solver/Iteration.h"
#include "core/solver/ModelIterationServices.h"
#include "core/solver/ProblemReset.h"
#include "core/State.h"
#include "platform/FileIO.h"
#include "platform/TextCodec.h"
#include "shell/inputdata/InputDataReader.h"

using namespace fento;
using namespace fento::test;

namespace point_field_test {

// A problem with its run: at the start, 10 steps into a transient, or run to the steady state.
struct FieldRun {
    State state;
    FunctionSteps steps{state.Problem.FunctionStepLines, state.Run.Steps};
    platform::RecordingDiagnostics diagnostics;
    SilentBatchLog batchLog;
    ModelIterationServices services{batchLog, nullptr};

    void Start(bool steady) {
        state.Solver.AnalysisIsSteady = steady ? 1 : 0;
        state.Solver.StopTime = 1e9;
        state.Solver.StopOnFlows = 0;
        state.Solver.StopOnIterations = 1;
        state.Solver.MaxIterations = 20000;
        state.Flags.TurboMode = 1;
        state.Run.IterationCount = 0;
        ResetIterationCounters(state);
        StartAnalysis(state, diagnostics, steps);
        state.Run.SorNewDiff = 1;
        state.Run.HeatBalanceError = 1;
        state.Run.SorGoingDown = 0;
        state.Run.TimeStep = state.Run.StableTimeStep;
        state.Run.SetFlowInterval = 100;
    }
    void Transient() {
        Start(false);
        for (int n = 0; n < 10; ++n) IterationStep(state, steps, services, diagnostics);
    }
    void Steady() {
        Start(true);
        while (!state.Run.StopCalculation) IterationStep(state, steps, services, diagnostics);
    }
    // The point at user coordinates; found false outside the body.
    double At(double x, double y, double z, bool& found) {
        float t = 0, qx, qy, qz;
        TempAndFluxAtPoint(state, diagnostics, found, t, qx, qy, qz, static_cast<float>(x), static_cast<float>(y),
                           static_cast<float>(z));
        return t;
    }
};

// A random problem: its axes, boxes, boundaries and planes, and what a test needs of it.
struct RandomProblem {
    std::string Name;
    double Low = 0, High = 0;  // the temperatures of its boundaries and starts
    double FluxDrop = 0;       // the largest drop a heat flux gives over half a cell
    // Resistance planes: (axis 0..2, coordinate m).
    std::vector<std::pair<int, double>> Planes;
    // 1-D problems: the axis and the exact temperature along it.
    int Axis = -1;
    std::function<double(double)> Exact;
};

using Rng = std::mt19937;

double Uniform(Rng& rng, double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
int Between(Rng& rng, int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); }

// Segments of one axis: a thin layer now and then, expansion factors from 0.6 to 1.6.
std::vector<Segment> RandomAxis(Rng& rng, int segments) {
    std::vector<Segment> axis;
    for (int s = 0; s < segments; ++s) {
        const bool thin = Between(rng, 0, 4) == 0;
        const float length = static_cast<float>(thin ? Uniform(rng, 0.004, 0.02) : Uniform(rng, 0.05, 0.4));
        const float expansion = Between(rng, 0, 1) ? 1.0f : static_cast<float>(Uniform(rng, 0.6, 1.6));
        axis.push_back({thin ? 1 : Between(rng, 1, 4), length, expansion});
    }
    return axis;
}

double LineCoordinate(const std::vector<Segment>& axis, int line) {
    double x = 0;
    for (int s = 0; s < line; ++s) x += axis[static_cast<std::size_t>(s)].Length;
    return x;
}

// A boundary type: held with or without surface resistance, or a heat flux.
void RandomType(Rng& rng, State& state, int type, RandomProblem& p, double smallestLambda, double widestCell) {
    switch (Between(rng, 0, 2)) {
        case 0:
        case 1: {
            const float held = static_cast<float>(Uniform(rng, -10, 20));
            const float resistance = Between(rng, 0, 1) ? 0.0f : static_cast<float>(Uniform(rng, 0.02, 0.2));
            SetType(state, type, BCKindTemperature, held, resistance);
            p.Low = std::min(p.Low, static_cast<double>(held));
            p.High = std::max(p.High, static_cast<double>(held));
            break;
        }
        default: {
            const float flux = static_cast<float>(Uniform(rng, -40, 40));
            SetType(state, type, BCKindHeatFlow, flux);
            p.FluxDrop = std::max(p.FluxDrop, std::fabs(flux) * widestCell / 2 / smallestLambda);
        }
    }
}

// Boxes, surfaces and planes on random mesh lines of a random grid.
RandomProblem BuildRandomBoxes(Rng& rng, State& state, int seed) {
    RandomProblem p;
    p.Name = "random problem " + std::to_string(seed);
    std::vector<Segment> axes[3];
    for (int a = 0; a < 3; ++a) {
        axes[a] = RandomAxis(rng, Between(rng, 1, 3));
        SetAxis(state, a + 1, axes[a]);
    }
    const int lines[3] = {static_cast<int>(axes[0].size()), static_cast<int>(axes[1].size()),
                          static_cast<int>(axes[2].size())};
    double smallestLambda = 1e9, widest = 0;
    for (const auto& axis : axes)
        for (const Segment& s : axis) widest = std::max(widest, 2.0 * s.Length / s.Cells);
    const auto randomRange = [&](int a, int& from, int& to) {
        from = Between(rng, 0, lines[a] - 1);
        to = Between(rng, from + 1, lines[a]);
    };
    // The first box fills the grid; later ones replace part of it or add nothing new.
    const int boxes = Between(rng, 1, 3);
    p.Low = 1e9, p.High = -1e9;
    for (int b = 0; b < boxes; ++b) {
        int from[3], to[3];
        for (int a = 0; a < 3; ++a) {
            if (b == 0) from[a] = 0, to[a] = lines[a];
            else randomRange(a, from[a], to[a]);
        }
        const float lambda = static_cast<float>(std::exp(Uniform(rng, std::log(0.03), std::log(3.0))));
        const float start = static_cast<float>(Uniform(rng, -5, 15));
        smallestLambda = std::min(smallestLambda, static_cast<double>(lambda));
        p.Low = std::min(p.Low, static_cast<double>(start));
        p.High = std::max(p.High, static_cast<double>(start));
        AddBox(state, from[0], from[1], from[2], to[0], to[1], to[2], lambda,
               static_cast<float>(Uniform(rng, 2e4, 2e6)), start);
    }
    // Now and then an empty box in a corner of the grid: L shapes, internal corners.
    if (Between(rng, 0, 2) == 0) {
        TEmptyBoxRecord& empty = state.Problem.EmptyBoxes[++state.Problem.EmptyBoxCount];
        empty = TEmptyBoxRecord{};
        int corner[3];
        for (int a = 0; a < 3; ++a) corner[a] = lines[a] > 1 ? Between(rng, 1, lines[a] - 1) : 0;
        empty.I1 = corner[0], empty.J1 = corner[1], empty.K1 = corner[2];
        empty.I2 = lines[0], empty.J2 = lines[1], empty.K2 = lines[2];
        if (corner[0] == 0 || corner[1] == 0) state.Problem.EmptyBoxCount = 0;
    }
    SetType(state, 1, BCKindHeatFlow, 0);
    const int types = Between(rng, 2, 4);
    for (int t = 2; t <= types; ++t) RandomType(rng, state, t, p, smallestLambda, widest);
    // A held face for every problem, so that the steady state exists; then random surfaces.
    SetType(state, types + 1, BCKindTemperature, 20, 0.13f);
    p.High = std::max(p.High, 20.0);
    AddSurface(state, 0, 0, 0, 0, lines[1], lines[2], types + 1);
    for (int s = Between(rng, 1, 5); s > 0; --s) {
        const int normal = Between(rng, 0, 2);
        int from[3], to[3];
        for (int a = 0; a < 3; ++a) randomRange(a, from[a], to[a]);
        from[normal] = to[normal] = Between(rng, 0, lines[normal]);
        AddSurface(state, from[0], from[1], from[2], to[0], to[1], to[2], Between(rng, 1, types));
    }
    for (int r = Between(rng, 0, 2); r > 0; --r) {
        const int normal = Between(rng, 0, 2);
        if (lines[normal] < 2) continue;
        int from[3], to[3];
        for (int a = 0; a < 3; ++a) randomRange(a, from[a], to[a]);
        from[normal] = to[normal] = Between(rng, 1, lines[normal] - 1);
        AddResistancePlane(state, from[0], from[1], from[2], to[0], to[1], to[2],
                           static_cast<float>(Uniform(rng, 0.05, 0.5)));
        p.Planes.push_back({normal, LineCoordinate(axes[normal], from[normal])});
    }
    return p;
}

// A layered slab along a random axis: up to three layers of their own conductivity, maybe a
// resistance plane between two, a cross-section of one to four cells, the end faces held with
// or without surface resistance or taking a heat flux (one of them held), the rest adiabatic.
RandomProblem BuildOneDimensional(Rng& rng, State& state, int seed) {
    RandomProblem p;
    p.Name = "1-D problem " + std::to_string(seed);
    const int along = Between(rng, 0, 2);
    p.Axis = along;
    const std::vector<Segment> layers = RandomAxis(rng, Between(rng, 1, 3));
    const int count = static_cast<int>(layers.size());
    for (int a = 0; a < 3; ++a) {
        if (a == along) SetAxis(state, a + 1, layers);
        else SetAxis(state, a + 1, {{Between(rng, 1, 2), static_cast<float>(Uniform(rng, 0.05, 0.3)),
                                    static_cast<float>(Uniform(rng, 0.7, 1.4))}});
    }
    std::vector<double> lambdas, thickness;
    for (int l = 0; l < count; ++l) {
        int from[3] = {0, 0, 0}, to[3] = {1, 1, 1};
        from[along] = l, to[along] = l + 1;
        lambdas.push_back(std::exp(Uniform(rng, std::log(0.03), std::log(3.0))));
        thickness.push_back(layers[static_cast<std::size_t>(l)].Length);
        AddBox(state, from[0], from[1], from[2], to[0], to[1], to[2], static_cast<float>(lambdas.back()), 1e6f,
               static_cast<float>(Uniform(rng, 0, 10)));
    }
    int plane = 0;
    double planeResistance = 0;
    if (count > 1 && Between(rng, 0, 1)) {
        plane = Between(rng, 1, count - 1);
        planeResistance = static_cast<float>(Uniform(rng, 0.05, 0.5));
        int from[3] = {0, 0, 0}, to[3] = {1, 1, 1};
        from[along] = to[along] = plane;
        AddResistancePlane(state, from[0], from[1], from[2], to[0], to[1], to[2], static_cast<float>(planeResistance));
        p.Planes.push_back({along, LineCoordinate(layers, plane)});
    }
    // End kinds: 0 held, 1 held behind a resistance, 2 heat flux into the body.
    int kinds[2] = {Between(rng, 0, 2), Between(rng, 0, 2)};
    if (kinds[0] == 2 && kinds[1] == 2) kinds[Between(rng, 0, 1)] = Between(rng, 0, 1);
    double widest = 0;
    for (const Segment& s : layers) widest = std::max(widest, 2.0 * s.Length / s.Cells);
    double value[2], resistance[2];
    SetType(state, 1, BCKindHeatFlow, 0);
    for (int e = 0; e < 2; ++e) {
        resistance[e] = kinds[e] == 1 ? static_cast<float>(Uniform(rng, 0.04, 0.2)) : 0.0;
        value[e] = kinds[e] == 2 ? static_cast<float>(Uniform(rng, -40, 40)) : static_cast<float>(Uniform(rng, -10, 20));
        SetType(state, e + 2, kinds[e] == 2 ? BCKindHeatFlow : BCKindTemperature, static_cast<float>(value[e]),
                static_cast<float>(resistance[e]));
        if (kinds[e] == 2)
            p.FluxDrop = std::fabs(value[e]) * widest / 2 / *std::min_element(lambdas.begin(), lambdas.end());
        int from[3] = {0, 0, 0}, to[3] = {1, 1, 1};
        from[along] = to[along] = e == 0 ? 0 : count;
        AddSurface(state, from[0], from[1], from[2], to[0], to[1], to[2], e + 2);
    }
    // The resistance from x = 0 to x (m²K/W) and the flux q along the axis.
    const auto resistanceTo = [=](double x) {
        double r = 0, at = 0;
        for (int l = 0; l < count; ++l) {
            if (l == plane && plane > 0 && x > at) r += planeResistance;
            const double d = std::clamp(x - at, 0.0, thickness[static_cast<std::size_t>(l)]);
            r += d / lambdas[static_cast<std::size_t>(l)];
            at += thickness[static_cast<std::size_t>(l)];
        }
        return r;
    };
    const double length = LineCoordinate(layers, count), total = resistanceTo(length);
    double q = 0, start = 0;  // W/m² in + direction; temperature at x = 0
    if (kinds[0] == 2) {
        q = value[0];
        start = value[1] + q * (resistance[1] + total);
    } else if (kinds[1] == 2) {
        q = -value[1];
        start = value[0] - q * resistance[0];
    } else {
        q = (value[0] - value[1]) / (resistance[0] + total + resistance[1]);
        start = value[0] - q * resistance[0];
    }
    p.Exact = [=](double x) { return start - q * resistanceTo(x); };
    p.Low = std::min(p.Exact(0), p.Exact(length)) - 1e-3;
    p.High = std::max(p.Exact(0), p.Exact(length)) + 1e-3;
    for (const double t : {value[0], value[1]})
        if (kinds[0] != 2 && kinds[1] != 2) p.Low = std::min(p.Low, t), p.High = std::max(p.High, t);
    return p;
}

// What one moment of one problem showed.
struct Findings {
    int steps = 0, outside = 0, inexact = 0, pairs = 0;
    double worstStep = 0, worstOutside = 0, worstInexact = 0;
    std::string step, outsideAt, inexactAt;
};

std::string PointText(const double p[3]) {
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ")";
}

// Random axis-parallel lines through the grid: pairs 1e-5 m apart at every cell centre and
// face they cross and at random places, each value against the problem's temperatures.
void CheckLines(FieldRun& run, const RandomProblem& problem, Rng& rng, bool steady, Findings& f) {
    const NumericalGrid& g = run.state.Grid;
    const CellLineArray* centres[3] = {&g.CellXC, &g.CellYC, &g.CellZC};
    const CellLineArray* widths[3] = {&g.CellDX, &g.CellDY, &g.CellDZ};
    const int counts[3] = {g.Nx, g.Ny, g.Nz};
    const double extent[3] = {(*centres[0])[g.Nx] + (*widths[0])[g.Nx] / 2.0,
                              (*centres[1])[g.Ny] + (*widths[1])[g.Ny] / 2.0,
                              (*centres[2])[g.Nz] + (*widths[2])[g.Nz] / 2.0};
    // Temperatures the problem has: its boundaries and starts, its cells, and a flux's drop.
    double low = problem.Low, high = problem.High;
    for (int i = 1; i <= g.Nx; ++i)
        for (int j = 1; j <= g.Ny; ++j)
            for (int k = 1; k <= g.Nz; ++k)
                if (IsMaterial(g.CellKind(i, j, k)))
                    low = std::min(low, g.CellTemp(i, j, k)), high = std::max(high, g.CellTemp(i, j, k));
    low -= problem.FluxDrop, high += problem.FluxDrop;
    const double range = high - low;
    constexpr double Apart = 1e-5;

    for (int line = 0; line < 24; ++line) {
        const int a = Between(rng, 0, 2);
        double point[3];
        for (int b = 0; b < 3; ++b) point[b] = Uniform(rng, 0, extent[b]);
        // A line in an outer face now and then.
        if (Between(rng, 0, 3) == 0) {
            const int b = (a + Between(rng, 1, 2)) % 3;
            point[b] = Between(rng, 0, 1) ? extent[b] : 0;
        }
        std::vector<double> places;
        for (int n = 1; n <= counts[a]; ++n) {
            places.push_back((*centres[a])[n]);
            if (n < counts[a]) places.push_back((*centres[a])[n] + (*widths[a])[n] / 2.0);
        }
        for (int n = 0; n < 20; ++n) places.push_back(Uniform(rng, Apart, extent[a] - Apart));
        for (const double place : places) {
            if (std::any_of(problem.Planes.begin(), problem.Planes.end(), [&](const auto& plane) {
                    return plane.first == a && std::fabs(plane.second - place) < 2 * Apart;
                }))
                continue;
            double p1[3] = {point[0], point[1], point[2]}, p2[3] = {point[0], point[1], point[2]};
            p1[a] = place - Apart / 2, p2[a] = place + Apart / 2;
            bool found1 = false, found2 = false;
            const double t1 = run.At(p1[0], p1[1], p1[2], found1), t2 = run.At(p2[0], p2[1], p2[2], found2);
            for (const auto& [t, found, p] : {std::tuple{t1, found1, p1}, std::tuple{t2, found2, p2}}) {
                if (!found) continue;
                const double beyond = std::max(low - 1e-4 - t, t - high - 1e-4);
                if (beyond > 0 && (f.outside++ == 0 || beyond > f.worstOutside)) {
                    f.worstOutside = beyond;
                    f.outsideAt = std::to_string(t) + " at " + PointText(p) + ", range " + std::to_string(low) +
                                  " .. " + std::to_string(high);
                }
                if (steady && problem.Exact) {
                    const double error = std::fabs(t - problem.Exact(p[problem.Axis]));
                    if (error > 2e-3 * std::max(1.0, range) && (f.inexact++ == 0 || error > f.worstInexact)) {
                        f.worstInexact = error;
                        f.inexactAt = std::to_string(t) + " at " + PointText(p) + ", exact " +
                                      std::to_string(problem.Exact(p[problem.Axis]));
                    }
                }
            }
            if (!found1 || !found2) continue;
            ++f.pairs;
            // Within a cell's octant the field changes along an axis by at most the range of
            // the problem's temperatures over half the cell's width.
            const int cell1 = CellIndexAt(g, a + 1, static_cast<float>(p1[a]));
            const int cell2 = CellIndexAt(g, a + 1, static_cast<float>(p2[a]));
            const double half = std::min((*widths[a])[cell1], (*widths[a])[cell2]) / 2.0;
            const double allowed = range / half * Apart * 1.01 + 1e-4;
            const double step = std::fabs(t2 - t1);
            if (step > allowed && (f.steps++ == 0 || step - allowed > f.worstStep)) {
                f.worstStep = step - allowed;
                f.step = std::to_string(t1) + " at " + PointText(p1) + " to " + std::to_string(t2) + " (allowed " +
                         std::to_string(allowed) + ")";
            }
        }
    }
}

// Along a 1-D problem, the field does not change across the axis: at any moment points of the
// same coordinate along it read the same, on the faces, edges and corners too.
void CheckAcross(FieldRun& run, const RandomProblem& problem, Rng& rng, Findings& f) {
    const NumericalGrid& g = run.state.Grid;
    const double extent[3] = {g.CellXC[g.Nx] + g.CellDX[g.Nx] / 2.0, g.CellYC[g.Ny] + g.CellDY[g.Ny] / 2.0,
                              g.CellZC[g.Nz] + g.CellDZ[g.Nz] / 2.0};
    for (int n = 0; n < 40; ++n) {
        double p1[3], p2[3];
        for (int b = 0; b < 3; ++b) {
            const int pick1 = Between(rng, 0, 3), pick2 = Between(rng, 0, 3);
            p1[b] = pick1 == 0 ? 0 : pick1 == 1 ? extent[b] : Uniform(rng, 0, extent[b]);
            p2[b] = pick2 == 0 ? 0 : pick2 == 1 ? extent[b] : Uniform(rng, 0, extent[b]);
        }
        p2[problem.Axis] = p1[problem.Axis];
        bool found1 = false, found2 = false;
        const double t1 = run.At(p1[0], p1[1], p1[2], found1), t2 = run.At(p2[0], p2[1], p2[2], found2);
        if (!found1 || !found2) continue;
        const double error = std::fabs(t1 - t2);
        if (error > 1e-4 && (f.inexact++ == 0 || error > f.worstInexact)) {
            f.worstInexact = error;
            f.inexactAt = std::to_string(t1) + " at " + PointText(p1) + " but " + std::to_string(t2) + " at " +
                          PointText(p2);
        }
    }
}

}  // namespace point_field_test

using namespace point_field_test;

TEST(PointField, RandomProblemsReadOneContinuousFieldWithinTheirTemperatures) {
    int problems = 0;
    for (int seed = 1; seed <= 60; ++seed) {
        Rng rng(static_cast<unsigned>(seed) * 7919u);
        FieldRun run;
        const RandomProblem problem =
            seed % 4 == 0 ? BuildOneDimensional(rng, run.state, seed) : BuildRandomBoxes(rng, run.state, seed);
        run.Start(true);
        if (run.state.Run.PreparationFailed) continue;
        ++problems;
        for (const char* moment : {"start", "transient", "steady state"}) {
            const std::string when = moment;
            if (when == "transient") run.Transient();
            if (when == "steady state") run.Steady();
            Findings f;
            CheckLines(run, problem, rng, when == "steady state", f);
            if (problem.Axis >= 0) CheckAcross(run, problem, rng, f);
            EXPECT_GT(f.pairs, 10) << problem.Name << " at " << when;
            EXPECT_EQ(f.steps, 0) << problem.Name << " at " << when << ": worst step " << f.step;
            EXPECT_EQ(f.outside, 0) << problem.Name << " at " << when << ": " << f.outsideAt;
            EXPECT_EQ(f.inexact, 0) << problem.Name << " at " << when << ": " << f.inexactAt;
        }
    }
    EXPECT_GE(problems, 50);
}

namespace point_field_test {

// A problem of tests/data solved to the steady state.
struct SolvedText : FieldRun {
    explicit SolvedText(const char* name) {
        std::string bytes;
        platform::ReadFileBytes(std::filesystem::path(FENTO_TEST_DATA_DIR) / name, bytes);
        std::string text = platform::Cp1252ToUtf8(bytes);
        std::erase(text, '\r');
        FakeInputEditor editor;
        editor.SetText(text);
        EXPECT_TRUE(ValidateInput(state, editor, diagnostics));
        Start(true);
        state.Solver.MaxIterations = 200000;
        while (!state.Run.StopCalculation) IterationStep(state, steps, services, diagnostics);
    }
};

// The L-shaped corner of the report (brick, outside on x = 0, y = 0 and the top behind
// 0.04 m²K/W, inside behind 0.13 m²K/W).
struct SolvedLCorner : SolvedText {
    SolvedLCorner() : SolvedText("l-shaped-corner.dat") {}
};

}  // namespace point_field_test

// Point pairs 0.01 mm apart: on the top face behind its resistance across the face between two
// cells near the inside corner, and inside the body across a cell centre. Neither pair may
// differ by more than the field changes over 0.01 mm.
TEST(PointField, LShapedCornerReadsNoStepAcrossAFaceOrACellCentre) {
    SolvedLCorner corner;
    ASSERT_FALSE(corner.state.Run.PreparationFailed);
    struct Pair {
        double a[3], b[3];
    };
    const Pair rows[] = {
        {{0.2999, 0.30000, 0.5}, {0.2999, 0.30001, 0.5}},
        {{0.22499, 0.31, 0.375}, {0.22501, 0.31, 0.375}},
    };
    for (const Pair& row : rows) {
        bool foundA = false, foundB = false;
        const double ta = corner.At(row.a[0], row.a[1], row.a[2], foundA);
        const double tb = corner.At(row.b[0], row.b[1], row.b[2], foundB);
        ASSERT_TRUE(foundA && foundB);
        // The cells of 0.05 m differ by a few kelvin: 0.01 mm of that is some thousandths.
        EXPECT_LT(std::fabs(ta - tb), 0.01) << PointText(row.a) << " reads " << ta << ", " << PointText(row.b)
                                             << " reads " << tb;
        EXPECT_GT(ta, -10);
        EXPECT_LT(ta, 20);
    }
}

// A point on a face towards void is read from the material beside it by moving it a relative
// 1e-6 (then 1e-5) off the face. Moving it along the face as well could carry it across a
// resistance plane 1.2e-5 m away: the slab's lower face read the other side of the plane
// (-0.84 degC where the field is 0.016 degC).
TEST(PointField, APointOnAVoidFaceIsReadOnItsOwnSideOfANearbyResistancePlane) {
    SolvedText slab("slab-in-void-with-plane.dat");
    ASSERT_FALSE(slab.state.Run.PreparationFailed);
    // Points of the slab's lower and upper faces within 3e-5 m of the plane at x = 1.269188
    // read as the points 0.1 mm inside the slab beside them (the field runs along x only).
    for (int n = -300; n <= 300; ++n) {
        const double x = 1.269188 + n * 1e-7;
        for (const auto [face, inside] : {std::pair{0.05, 0.0501}, std::pair{0.291805, 0.2917}}) {
            bool onFace = false, within = false;
            const double tFace = slab.At(x, 0.16, face, onFace);
            const double tInside = slab.At(x, 0.16, inside, within);
            ASSERT_TRUE(onFace && within);
            EXPECT_NEAR(tFace, tInside, 1e-3) << "x " << x << ", z " << face;
        }
    }
}
