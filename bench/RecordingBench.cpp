// The cost of recording: a steady run of a block of 100 × 100 × 30 cells (a wall between 20 °C
// and −10 °C with a conductive column through it), refreshed every 10 iterations, once without
// displays and once with the recorder writing a line of three columns (net flow, flow through a
// surface list, temperature at a point) and the sets text built at every refresh. Prints both
// times and the extra share of the recording run.

#include <chrono>
#include <cstdio>

#include "core/model/MeshGeometry.h"
#include "core/solver/AnalysisStart.h"
#include "core/solver/FunctionSteps.h"
#include "core/solver/ModelIterationServices.h"
#include "core/solver/ProblemReset.h"
#include "core/solver/SolveLoop.h"
#include "core/State.h"
#include "post/probes/DisplayEvaluation.h"
#include "post/records/Recorder.h"

namespace {

using namespace fento;

// The batch log text is discarded, so logging adds no cost.
struct NoBatchLog : BatchLog {
    void AppendBatchLog(std::string_view) override {}
};

// When record is false both hooks return at once, so the two runs differ only by the recording
// work. RunStarting writes the header and a first line; each Refresh writes a line and builds the
// sets text.
struct Displays : SolveWindowObserver {
    bool record = false;
    Recorder recorder;
    void RunStarting(State& state) override {
        if (!record) return;
        recorder.AddRecordHeader(state);
        recorder.AddRecordLine(state);
    }
    void Refresh(State& state) override {
        if (!record) return;
        recorder.AddRecordLine(state);
        DisplaySetsText(state, false);
    }
};

// The segment count is reset and then counted up, so segments fill from index 1. MinUsed 0 and
// MaxUsed = SegmentCount span the axis. For example, axis 2 gets 40 + 20 + 40 = 100 cells over
// 1.2, with MaxUsed 3.
void Axis(State& state, int axis, std::initializer_list<std::pair<int, float>> segments) {
    GridAxis a = AxisOf(state, axis);
    a.SegmentCount = 0;
    for (const auto& [cells, length] : segments) {
        ++a.SegmentCount;
        a.SegmentCells[a.SegmentCount] = cells;
        a.SegmentLength[a.SegmentCount] = length;
        a.SegmentExpansion[a.SegmentCount] = 1.0f;
    }
    a.MinUsed = 0;
    a.MaxUsed = a.SegmentCount;
}

double RunSeconds(bool record, int& iterations) {
    State state;
    Axis(state, 1, {{100, 0.4f}});
    Axis(state, 2, {{40, 0.5f}, {20, 0.2f}, {40, 0.5f}});
    Axis(state, 3, {{30, 1.0f}});
    ProblemTables& p = state.Problem;
    const auto box = [&](int j1, int j2, float lambda) {
        TBoxRecord& b = p.Boxes[++p.BoxCount];
        b.I1 = 0, b.J1 = j1, b.K1 = 0, b.I2 = 1, b.J2 = j2, b.K2 = 1;
        b.Conductivity = lambda, b.Capacity = 1.5e6f, b.StartTemp = 10, b.ColorIndex = p.BoxCount;
    };
    box(0, 3, 0.6f);
    box(1, 2, 2.0f);
    p.BCTypeCount = 3;
    p.BCTypes[2] = TBCTypeRecord{BCKindTemperature, 20.0f, 0.13f, 0, 0};
    p.BCTypes[3] = TBCTypeRecord{BCKindTemperature, -10.0f, 0.04f, 0, 0};
    // Side 0 puts surface 1 at I = 0 with type 2 (20 °C); side 1 puts surface 2 at I = 1 with type
    // 3 (−10 °C). Set n holds only surface n.
    for (int side = 0; side <= 1; ++side) {
        TBCSurfaceRecord& s = p.BCSurfaces[++p.BCSurfaceCount];
        s.I1 = s.I2 = side, s.J1 = 0, s.J2 = 3, s.K1 = 0, s.K2 = 1, s.BCType = 2 + side;
        TSetRecord& set = p.Sets[++p.SetCount];
        set.Surfaces[1] = side + 1;
        set.SurfaceCount = 1;
    }
    // Columns are used from index 1. Column 2's surface text must be set before
    // ParseColumnSurfaceList reads it.
    p.RecordColumnCount = 3;
    p.RecordColumns[1].Kind = RecordKindFlowAll;
    p.RecordColumns[2].Kind = RecordKindFlowList;
    p.RecordColumns[2].SurfaceText = "1";
    p.RecordColumns[3].Kind = RecordKindTempPoint;
    // The point (0.2, 0.6, 0.5) is the middle of each axis: 0.4 long in x, 1.2 in y (inside the
    // column's 0.5..0.7), and 1.0 in z.
    p.RecordColumns[3].PointX = 0.2f, p.RecordColumns[3].PointY = 0.6f, p.RecordColumns[3].PointZ = 0.5f;
    ParseColumnSurfaceList(p, 2);
    // The display refreshes every 10 iterations, and the run stops on the iteration count at 1500.
    state.Solver.ScreenUpdateMode = 0;
    state.Solver.ScreenUpdateIterations = 10;
    state.Solver.StopOnFlows = 0;
    state.Solver.StopOnIterations = 1;
    state.Solver.MaxIterations = 1500;
    state.Flags.TurboMode = 1;
    FunctionSteps steps{p.FunctionStepLines, state.Run.Steps};
    platform::Diagnostics silent;
    // Counters are reset and the analysis started before the loop is built, all outside the timed
    // span.
    ResetIterationCounters(state);
    StartAnalysis(state, silent, steps);
    NoBatchLog log;
    ModelIterationServices services(log, nullptr);
    Displays displays;
    displays.record = record;
    displays.recorder.Enabled = true;
    SolveLoop loop(state, steps, services, silent, displays);
    const auto start = std::chrono::steady_clock::now();
    loop.Run();
    iterations = state.Run.IterationCount;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    int plainIterations = 0, recordedIterations = 0;
    // The result of this first run is discarded.
    RunSeconds(false, plainIterations);  // warms the threads and the caches
    const double plain = RunSeconds(false, plainIterations);
    const double recorded = RunSeconds(true, recordedIterations);
    std::printf("steady run, %d iterations: %.3f s plain, %.3f s recording every 10 iterations (%+.2f %%)\n",
                plainIterations, plain, recorded, 100.0 * (recorded - plain) / plain);
    // The exit code is 1 when the two runs made different iteration counts, so the printed
    // comparison is only of equal work.
    return recordedIterations == plainIterations ? 0 : 1;
}
