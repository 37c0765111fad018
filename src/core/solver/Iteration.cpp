#include "core/solver/Iteration.h"

#include <algorithm>
#include <cmath>

#include "core/results/SetFlows.h"
#include "core/solver/CellFlows.h"
#include "core/solver/FunctionSteps.h"
#include "core/solver/Relaxation.h"
#include "core/solver/SolverKernels.h"
#include "core/solver/SolverThreads.h"
#include "core/State.h"
#include "core/solver/SteadySweep.h"
#include "core/solver/TimeFunction.h"
#include "core/solver/TransientStep.h"

namespace fento {

namespace {

// count is a multiple of interval; an interval below 1 counts as 1 (every iteration), so that a
// setting of 0 neither divides by zero nor stops the evaluations.
bool Every(int count, int interval) { return count % (interval < 1 ? 1 : interval) == 0; }

// The most steady sweeps made back to back in one call.
constexpr int MaxSweepsInARow = 16;

// Whether steady iteration `iteration` ends by evaluating the set flows (and, with the
// relaxation optimised, adjusting it).
bool EvaluatesSetFlows(const State& state, int iteration) {
    const SolverSettings& solver = state.Solver;
    return solver.OptimizeRelaxation ? Every(iteration, solver.OptStep) : Every(iteration, state.Run.SetFlowInterval);
}

// Whether iteration `iteration` writes a set report.
bool ReportsAfter(const State& state, int iteration) {
    const SolverSettings& solver = state.Solver;
    return solver.WriteToFile && solver.OutputStep > 0 && iteration % solver.OutputStep == 0 && state.Run.ReportsEnabled;
}

[[noreturn]] void Fail(State& state, const std::string& what) {
    state.Run.StopCalculation = 1;
    throw SolverError("Calculation stopped at iteration " + std::to_string(state.Run.IterationCount) +
                      ": " + what);
}

void SetFunctionCells(State& state) {
    NumericalGrid& grid = state.Grid;
    const double value = state.Problem.TimeFunction.Value;
    const std::uint8_t* kind = grid.CellKind.Data();
    double* temp = grid.CellTemp.Data();
    for (std::size_t c = 0; c < grid.CellKind.Count(); ++c)
        if (kind[c] == CellFunctionBoundary) temp[c] = value;
}

// The length of the next time step; returns the time the step ends on exactly when it ends on
// the stop time or an update time, else a negative value.
double ChooseTimeStep(State& state) {
    RunState& run = state.Run;
    const SolverSettings& solver = state.Solver;
    if (run.CurrentTime + run.StableTimeStep > solver.StopTime) {
        run.TimeStep = ToSingle(solver.StopTime - run.CurrentTime);
        return solver.StopTime;
    }
    if (solver.ScreenUpdateMode != 2) return -1;
    if (run.CurrentTime + run.StableTimeStep > solver.NextUpdateTime &&
        solver.NextUpdateTime > run.CurrentTime) {
        run.TimeStep = ToSingle(solver.NextUpdateTime - run.CurrentTime);
        return solver.NextUpdateTime;
    }
    run.TimeStep = run.StableTimeStep;
    return -1;
}

// The kernels of this iteration: null for the serial solver (asked for, or a model the kernels
// do not cover).
const SolverKernelData* KernelsOf(State& state) {
    if (state.Run.KernelThreads < 0) return nullptr;
    const SolverKernelData& data = KernelDataOf(state);
    return data.Regular ? &data : nullptr;
}

KernelThreads ThreadsOf(const State& state) {
    return {ThreadPool::Shared(), state.Run.KernelThreads > 0 ? state.Run.KernelThreads : SolverThreadCount()};
}

void TransientIteration(State& state, IterationServices& services, const SolverKernelData* kernels) {
    const double endsOn = ChooseTimeStep(state);
    bool finite = true;
    if (kernels) {
        finite = ParallelTransientStep(state, *kernels, ThreadsOf(state), services);
    } else {
        TransientFaceFlows(state, services);
        finite = ExplicitUpdate(state, services);
    }
    if (!finite) Fail(state, "a temperature is no longer a finite number.");
    // A step that ends on the stop time or an update time ends there exactly, not a rounding
    // of the single-precision step length away from it.
    state.Run.CurrentTime = endsOn >= 0 ? endsOn : state.Run.CurrentTime + state.Run.TimeStep;
}

void EvaluateSetFlows(State& state, IterationServices& services, platform::Diagnostics& diagnostics) {
    services.CalcSetFlows(state, diagnostics);
    if (!std::isfinite(state.Run.HeatBalanceError))
        Fail(state, "the heat-balance error is no longer a finite number.");
}

// The set report, whose flows are results: flows that have overflowed (a start field or a
// function value near the single-precision limit) would be reported as "-INF" results of a run
// that ended well, so the run fails instead.
void WriteSetReport(State& state, IterationServices& services, platform::Diagnostics& diagnostics) {
    services.WriteSetReport(state, diagnostics);
    if (!std::isfinite(state.Run.NetSetFlow) || !std::isfinite(state.Run.AbsSetFlowSum))
        Fail(state, "a heat flow is no longer a finite number.");
}

void EndRun(State& state, IterationServices& services, platform::Diagnostics& diagnostics) {
    state.Run.StopCalculation = 1;
    WriteSetReport(state, services, diagnostics);
    if (state.Flags.BatchMode && state.Flags.BatchShowFlows) services.WriteBatchSetFlows(state);
}

// The steady-state stop rules; the first rule that applies decides. reported: the set report
// of this iteration is written already.
void ApplyStopCriteria(State& state, IterationServices& services, platform::Diagnostics& diagnostics,
                       bool reported) {
    RunState& run = state.Run;
    const SolverSettings& solver = state.Solver;
    const int before = run.StopCriterionHits;
    const auto hit = [&](const char* label) {
        if (label && solver.WriteToFile)
            services.WriteOutputLine(state, std::string(label) + std::to_string(before) + " (" +
                                                std::to_string(StopCriterionHitsNeeded) + ")");
        ++run.StopCriterionHits;
    };
    const bool atLimit = run.IterationCount >= solver.MaxIterations;

    // A batch job has nobody to press Stop: a criterion that is not met by the iteration limit
    // (without a set of positive area or with overlapping surfaces the heat-balance error never
    // comes down; a single set, or a temperature change that stalls at the single-precision
    // floor, never meets it either) ends the run there, and the log says why.
    const bool backstop = state.Flags.BatchMode && atLimit && !solver.StopOnIterations;
    const auto stopAtLimit = [&](const std::string& why) {
        services.WriteBatchLogLine(why + ": stopped after " + std::to_string(run.IterationCount) +
                                   " iterations.");
        if (!reported) WriteSetReport(state, services, diagnostics);
        run.StopCalculation = 1;
    };
    if (backstop && solver.StopOnFlows) {
        const char* cause = !AnySetWithArea(state)    ? "no set with an area"
                            : AnySurfaceOverlap(state) ? "boundary surfaces overlap"
                                                       : nullptr;
        if (cause) {
            stopAtLimit("Heat-flow stop criterion cannot be evaluated (" + std::string(cause) + ")");
            return;
        }
    }
    if (solver.StopOnInternalFlowSum && run.InternalFlowSumChange <= 1e-5f) {
        hit(nullptr);
    } else if (solver.StopOnInternalFlowSum &&
               std::fabs(run.SumInternalFlow) <= std::fabs(solver.InternalFlowSumCriterion)) {
        hit("Stop criterion fulfilled (Qnorm) :");
    } else if (solver.StopOnFlows && run.HeatBalanceError <= solver.FlowCriterion) {
        hit("Stop criterion fulfilled (F) :");
    } else if (solver.StopOnTemps) {
        if (run.MaxRelTempChange <= solver.TempCriterion) hit("Stop criterion fulfilled (R) :");
    } else if (solver.StopOnIterations) {
        if (atLimit) {
            run.StopCalculation = 1;
            // The results at the limit are reported once, also when the limit is no multiple of
            // the output step.
            if (!reported) WriteSetReport(state, services, diagnostics);
        }
    }
    if (run.StopCriterionHits == before) run.StopCriterionHits = 0;
    if (run.StopCriterionHits >= StopCriterionHitsNeeded)
        EndRun(state, services, diagnostics);
    else if (backstop)
        stopAtLimit("Stop criterion not met within the iteration limit (" +
                    std::to_string(solver.MaxIterations) + ")");
}

// The iterations from the present one (counted already) on, at most upTo, whose steady sweeps
// can run back to back: after each of them but the last, nothing reads the temperatures or flows
// or changes what a sweep reads (set flows, relaxation, reports), and the run cannot end (the stop
// criteria need StopCriterionHitsNeeded hits in a row; the iteration limit).
int SweepsInARow(const State& state, int upTo) {
    const RunState& run = state.Run;
    const SolverSettings& solver = state.Solver;
    if (upTo <= 1 || !solver.AnalysisIsSteady || run.StopCalculation) return 1;
    const int first = run.IterationCount;
    int count = std::min(upTo, MaxSweepsInARow);
    if (run.ReportsEnabled) count = std::min(count, StopCriterionHitsNeeded - run.StopCriterionHits);
    if (first <= solver.MaxIterations) count = std::min(count, solver.MaxIterations - first + 1);
    else if (solver.StopOnIterations || state.Flags.BatchMode) return 1;  // at the limit
    for (int n = 0; n < count - 1; ++n)
        if (EvaluatesSetFlows(state, first + n) || ReportsAfter(state, first + n)) return n + 1;
    return std::max(count, 1);
}

}  // namespace

bool AnySetWithArea(const State& state) {
    for (int s = 1; s <= state.Problem.SetCount; ++s)
        if (state.Problem.Sets[s].Area > 1e-20f) return true;
    return false;
}

void IterationStep(State& state, FunctionSteps& steps, IterationServices& services,
                   platform::Diagnostics& diagnostics, int upTo) {
    RunState& run = state.Run;
    const SolverSettings& solver = state.Solver;
    const bool steady = solver.AnalysisIsSteady != 0;

    if ((!steady && run.CurrentTime >= solver.StopTime) ||
        (steady && solver.StopOnIterations && run.IterationCount >= solver.MaxIterations)) {
        run.StopCalculation = 1;
        WriteSetReport(state, services, diagnostics);
        return;
    }

    ++run.IterationCount;
    ++run.RunIterations;
    // The kernels clear the flows and add the face-list flows in their one pass.
    const SolverKernelData* kernels = KernelsOf(state);
    if (!kernels) ClearCellFlows(state, services);
    if (!steady && run.TimeFunctionUsed) {
        EvaluateTimeFunction(state, steps);
        SetFunctionCells(state);
    }
    if (!kernels) AddFaceListFlows(state);

    if (steady) {
        bool finite = true;
        const int inARow = kernels ? SweepsInARow(state, upTo) : 1;
        if (inARow > 1) {
            // The iterations before the last of the row: their stop tests, which cannot end the
            // run here, and the count of the next.
            ParallelSorSweeps(state, *kernels, ThreadsOf(state), services, inARow, [&] {
                if (run.ReportsEnabled) ApplyStopCriteria(state, services, diagnostics, false);
                ++run.IterationCount;
                ++run.RunIterations;
            }, finite);
        } else {
            finite = kernels ? ParallelSorSweep(state, *kernels, ThreadsOf(state), services) : SorSweep(state, services);
        }
        if (!finite) Fail(state, "a temperature is no longer a finite number.");
        if (EvaluatesSetFlows(state, run.IterationCount)) {
            EvaluateSetFlows(state, services, diagnostics);
            if (solver.OptimizeRelaxation) AdaptRelaxation(state, services);
        }
    } else {
        TransientIteration(state, services, kernels);
    }

    if (!state.Flags.TurboMode) services.ProcessPendingEvents();

    bool reported = false;
    if (ReportsAfter(state, run.IterationCount)) {
        WriteSetReport(state, services, diagnostics);
        reported = true;
    }

    if (steady && run.ReportsEnabled) ApplyStopCriteria(state, services, diagnostics, reported);
    if (!steady && run.CurrentTime >= solver.StopTime) EndRun(state, services, diagnostics);
}

}  // namespace fento
