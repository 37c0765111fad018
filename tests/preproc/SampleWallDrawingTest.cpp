#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "../shell/FakeInputEditor.h"
#include "DrawingBuilder.h"
#include "core/BatchLog.h"
#include "core/solver/AnalysisStart.h"
#include "core/solver/FunctionSteps.h"
#include "core/solver/Iteration.h"
#include "core/solver/ModelIterationServices.h"
#include "core/solver/ProblemReset.h"
#include "platform/FileIO.h"
#include "platform/TextCodec.h"
#include "preproc/GeometryUpdate.h"
#include "shell/InputDataReader.h"

using namespace fento;
using namespace fento::test;

namespace {

struct NoBatchLog : BatchLog {
    void AppendBatchLog(std::string_view) override {}
};

// Solves the problem in state to the steady state, headless, with a tight flow criterion.
void SolveSteady(State& state) {
    FunctionSteps steps{state.Problem.FunctionStepLines, state.Run.Steps};
    platform::RecordingDiagnostics diagnostics;
    NoBatchLog batchLog;
    ModelIterationServices services{batchLog, nullptr};
    state.Solver.AnalysisIsSteady = 1;
    state.Solver.FlowCriterion = 1e-6f;
    state.Flags.TurboMode = 1;
    ResetIterationCounters(state);
    StartAnalysis(state, diagnostics, steps);
    ASSERT_EQ(state.Run.PreparationFailed, 0);
    state.Run.SorNewDiff = 1;
    state.Run.HeatBalanceError = 1;
    state.Run.SorGoingDown = 0;
    state.Run.TimeStep = state.Run.StableTimeStep;
    state.Run.SetFlowInterval = 5;
    for (int n = 0; n < 200000 && !state.Run.StopCalculation; ++n)
        IterationStep(state, steps, services, diagnostics);
    ASSERT_TRUE(state.Run.StopCalculation);
}

void ReadText(State& state, const std::string& text) {
    FakeInputEditor editor;
    editor.SetText(text);
    platform::RecordingDiagnostics diagnostics;
    ASSERT_TRUE(ValidateInput(state, editor, diagnostics)) << editor.StatusText;
}

}  // namespace

// The sample wall drawn in millimetres (x through the wall, y along it, z its height) solves
// to the set flows of its input-data text.
TEST(SampleWallDrawing, SolvesToTheFlowsOfTheSampleText) {
    State drawn;
    PreprocModel model;
    DrawingBuilder d(model);
    d.Material("Gypsum plaster", "0.70", "1.4");
    d.Material("Brick", "0.60", "1.6");
    d.Material("Concrete column", "2.00", "2.2");
    d.Material("Mineral wool", "0.035", "0.05");
    d.Material("Render", "0.80", "1.5");
    d.Box({0, 15, 0, 1200, 0, 1000}, "Gypsum plaster", 10);
    d.Box({15, 255, 0, 1200, 0, 1000}, "Brick", 10);
    d.Box({15, 255, 500, 700, 0, 1000}, "Concrete column", 10);
    d.Box({255, 355, 0, 1200, 0, 1000}, "Mineral wool", 10);
    d.Box({355, 365, 0, 1200, 0, 1000}, "Render", 10);
    d.BC({0, 365, 0, 1200, 0, 1000}, 2, {1, 0, 0, 0, 0, 0});  // inside
    d.BC({0, 365, 0, 1200, 0, 1000}, 3, {0, 1, 0, 0, 0, 0});  // outside
    TBCTypeDef& inside = drawn.Problem.BCTypeDefs[2];
    inside.Value = 20, inside.SurfaceResistance = 0.13f;
    TBCTypeDef& outside = drawn.Problem.BCTypeDefs[3];
    outside.Value = -10, outside.SurfaceResistance = 0.04f;
    PreprocSettings& settings = model.Settings();
    settings.UseMesh = 1;
    settings.CellsInXDir = 73;
    settings.CellsInYDir = 72;
    settings.CellsInZDir = 1;

    platform::RecordingDiagnostics diagnostics;
    const GeometryUpdateResult update = UpdateGeometry(model, drawn, diagnostics, true);
    ASSERT_TRUE(update.TextWritten);
    ReadText(drawn, update.Text + "\n");
    EXPECT_EQ(drawn.Mesh.SegmentCountX, 4);
    EXPECT_EQ(drawn.Mesh.SegmentCountY, 3);
    SolveSteady(drawn);

    State sample;
    std::string bytes;
    ASSERT_TRUE(platform::ReadFileBytes(
        std::filesystem::path(FENTO_TEST_DATA_DIR) / ".." / ".." / "examples" / "wall-with-thermal-bridge.dat", bytes));
    std::string text = platform::Cp1252ToUtf8(bytes);
    std::erase(text, '\r');
    ReadText(sample, text);
    SolveSteady(sample);

    ASSERT_EQ(drawn.Problem.SetCount, 2);
    for (int set = 1; set <= 2; ++set) {
        const float expected = sample.Problem.Sets[set].Q;
        EXPECT_NEAR(drawn.Problem.Sets[set].Q, expected, 1e-3 * std::fabs(expected)) << set;
    }
}
