#pragma once
// What the solver-kernel tests share: a run of the program's iteration on a problem built from
// the tables, with the kernels at a chosen thread count (−1: the serial solver), byte comparison
// of per-cell arrays, and the thread counts and lane widths that runs are compared at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/solver/AnalysisStart.h"
#include "core/solver/FunctionSteps.h"
#include "core/solver/Iteration.h"
#include "core/solver/ModelIterationServices.h"
#include "core/solver/ProblemReset.h"
#include "core/solver/SolverKernels.h"
#include "core/solver/SolverThreads.h"
#include "core/State.h"
#include "platform/Diagnostics.h"
#include "../BatchLogs.h"

namespace fento::test {

struct KernelRun {
    State state;
    FunctionSteps steps{state.Problem.FunctionStepLines, state.Run.Steps};
    platform::RecordingDiagnostics diagnostics;
    SilentBatchLog batchLog;
    ModelIterationServices services{batchLog, nullptr};

    // A steady or transient run in turbo mode that never ends by its time, on the kernels at
    // kernelThreads (−1: the serial solver).
    void RunAs(bool steady, int kernelThreads) {
        state.Solver.AnalysisIsSteady = steady;
        state.Solver.StopTime = 1e9;
        state.Flags.TurboMode = 1;
        state.Run.KernelThreads = kernelThreads;
    }

    // Prepares the problem as the start of a run does, with time steps of the stable length.
    void Prepare() {
        ResetIterationCounters(state);
        StartAnalysis(state, diagnostics, steps);
        ASSERT_EQ(state.Run.PreparationFailed, 0)
            << (diagnostics.Boxes.empty() ? std::string() : diagnostics.Boxes.back().Text);
        state.Run.TimeStep = state.Run.StableTimeStep;
    }

    // Nothing when the preparation failed: the test has failed already, and an unprepared model
    // is never iterated.
    void Iterate(int count) {
        if (state.Run.PreparationFailed) return;
        for (int n = 0; n < count && !state.Run.StopCalculation; ++n)
            IterationStep(state, steps, services, diagnostics);
    }
};

// Makes the kernels of a prepared run take the vector kernel at its thread count from the first
// call on, as if they had timed the ways and chosen it, so that a comparison at a thread count
// runs that count and not the way a busy machine makes fastest.
inline void UseVectorKernels(const State& state) {
    const SolverKernelData* data = state.Grid.KernelData.get();
    if (!data || state.Run.KernelThreads <= 0) return;
    const int count = std::min(state.Run.KernelThreads, data->Nx);
    for (SolverKernelData::SweepTuning* tuning : {&data->Tuning, &data->StepTuning}) {
        *tuning = {};
        tuning->forCount = count;
        tuning->counts = tuning->candidates = {count};
        tuning->probe = -1;
        tuning->chosen = count;
    }
}

template <class T>
bool SameBytes(const CellArray<T>& a, const CellArray<T>& b) {
    return a.Count() == b.Count() && std::memcmp(a.Data(), b.Data(), a.Count() * sizeof(T)) == 0;
}

inline std::vector<int> ThreadCounts() { return {1, 2, 3, SolverThreadCount()}; }

// Runs body at each vector width the processor has (8, 4 and 1 lanes), then restores the widest.
template <class Body>
void AtEveryLaneWidth(Body body) {
    for (const int lanes : {8, 4, 1}) {
        if (LimitKernelLanes(lanes) != lanes) continue;
        SCOPED_TRACE(std::to_string(lanes) + " lanes");
        body();
    }
    LimitKernelLanes(8);
}

// Runs three iterations of the serial solver (make(−1)) and of the kernels (make(threads)) at
// every thread count and lane width, lets seed change each problem, and expects the next
// iteration of each to stop the run with a SolverError; compare(serial, parallel) then checks the
// states they left.
template <class Make, class Seed, class Compare>
void ExpectStopAsTheSerialRun(Make make, Seed seed, Compare compare) {
    auto serial = make(-1);
    serial.Start();
    serial.Iterate(3);
    seed(serial);
    EXPECT_THROW(serial.Iterate(1), SolverError);
    EXPECT_TRUE(serial.state.Run.StopCalculation);
    for (int threads : ThreadCounts()) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        AtEveryLaneWidth([&] {
            auto parallel = make(threads);
            parallel.Start();
            parallel.Iterate(3);
            seed(parallel);
            EXPECT_THROW(parallel.Iterate(1), SolverError);
            compare(serial.state, parallel.state);
        });
    }
}

// Two runs of the same problem (serial and parallel kernels) left the same state bit for bit.
inline void ExpectSameRun(const State& serial, const State& parallel) {
    EXPECT_TRUE(SameBytes(serial.Grid.CellTemp, parallel.Grid.CellTemp));
    EXPECT_TRUE(SameBytes(serial.Grid.CellFlow, parallel.Grid.CellFlow));
    const RunState& a = serial.Run;
    const RunState& b = parallel.Run;
    EXPECT_EQ(a.IterationCount, b.IterationCount);
    EXPECT_EQ(a.StopCalculation, b.StopCalculation);
    EXPECT_EQ(a.CurrentTime, b.CurrentTime);
    EXPECT_EQ(a.SumInternalFlow, b.SumInternalFlow);
    EXPECT_EQ(a.MaxRelTempChange, b.MaxRelTempChange);
    EXPECT_EQ(a.MinCellTemp, b.MinCellTemp);
    EXPECT_EQ(a.MaxCellTemp, b.MaxCellTemp);
    EXPECT_EQ(a.HeatBalanceError, b.HeatBalanceError);
    EXPECT_EQ(serial.Solver.RelaxationCoeff, parallel.Solver.RelaxationCoeff);
    for (int s = 1; s <= serial.Problem.SetCount; ++s)
        EXPECT_TRUE(serial.Problem.Sets[s] == parallel.Problem.Sets[s]) << "set " << s;
}

}  // namespace fento::test
