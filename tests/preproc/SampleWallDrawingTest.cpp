/*
 * Checks that the sample wall built in the preprocessor gives the same set flows as the example
 * input-data file. The drawing is turned into input-data text by UpdateGeometry, read through the
 * input editor, then solved to a steady state. The example file is read and solved the same way,
 * and each set flow must agree to within 0.1 %. The second test first saves the material file and
 * project to a scratch folder. It then reopens them into a fresh State and model, so nothing of
 * the built model is reused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "../shell/inputdata/FakeInputEditor.h"
#include "../ScratchFolder.h"
#include "SampleWall.h"
#include "core/BatchLog.h"
#include "core/solver/AnalysisStart.h"
#include "core/solver/FunctionSteps.h"
#include "core/solver/Iteration.h"
#include "core/solver/ModelIterationServices.h"
#include "core/solver/ProblemReset.h"
#include "platform/FileIO.h"
#include "platform/TextCodec.h"
#include "preproc/model/GeometryUpdate.h"
#include "preproc/materials/MaterialFile.h"
#include "preproc/project/ProjectFile.h"
#include "shell/inputdata/InputDataReader.h"
#include "../core/BatchLogs.h"

using namespace fento;
using namespace fento::test;

namespace {

// Solves the problem in state to the steady state, headless, with a tight flow criterion.
void SolveSteady(State& state) {
    // The step list is built from the problem's function-step lines and the run's steps, which the
    // analysis and each iteration share.
    FunctionSteps steps{state.Problem.FunctionStepLines, state.Run.Steps};
    platform::RecordingDiagnostics diagnostics;
    test::SilentBatchLog batchLog;
    ModelIterationServices services{batchLog, nullptr};
    state.Solver.AnalysisIsSteady = 1;
    state.Solver.FlowCriterion = 1e-6f;
    state.Flags.TurboMode = 1;
    // Counters are reset before StartAnalysis, which reports failure through PreparationFailed.
    ResetIterationCounters(state);
    StartAnalysis(state, diagnostics, steps);
    ASSERT_EQ(state.Run.PreparationFailed, 0);
    // These run values are set after StartAnalysis, so the first iteration starts with them. The
    // time step takes the stable step as it stands after StartAnalysis.
    state.Run.SorNewDiff = 1;
    state.Run.HeatBalanceError = 1;
    state.Run.SorGoingDown = 0;
    state.Run.TimeStep = state.Run.StableTimeStep;
    state.Run.SetFlowInterval = 5;
    // The 200000-step cap keeps a run that never converges from looping forever; the assertion
    // after it then fails.
    for (int n = 0; n < 200000 && !state.Run.StopCalculation; ++n)
        IterationStep(state, steps, services, diagnostics);
    ASSERT_TRUE(state.Run.StopCalculation);
}

void ReadText(State& state, const std::string& text) {
    FakeInputEditor editor;
    editor.SetText(text);
    platform::RecordingDiagnostics diagnostics;
    // On a refused text, the editor's status text is printed with the failure.
    ASSERT_TRUE(ValidateInput(state, editor, diagnostics)) << editor.StatusText;
}

// The sample text of examples/, read and solved.
void SolveSampleText(State& sample) {
    std::string bytes;
    ASSERT_TRUE(platform::ReadFileBytes(
        std::filesystem::path(FENTO_TEST_DATA_DIR) / ".." / ".." / "examples" / "wall-with-thermal-bridge.dat", bytes));
    // The example file is CP-1252 with CR LF line ends; it is turned into UTF-8, and the CRs are
    // dropped before reading.
    std::string text = platform::Cp1252ToUtf8(bytes);
    std::erase(text, '\r');
    ReadText(sample, text);
    SolveSteady(sample);
}

void ExpectSampleFlows(const State& drawn, const State& sample) {
    ASSERT_EQ(drawn.Problem.SetCount, 2);
    for (int set = 1; set <= 2; ++set) {
        const float expected = sample.Problem.Sets[set].Q;
        // The tolerance is relative: an expected flow of 10 allows ±0.01, and an expected 0 allows
        // no difference.
        EXPECT_NEAR(drawn.Problem.Sets[set].Q, expected, 1e-3 * std::fabs(expected)) << set;
    }
}

}  // namespace

// The sample wall drawn in millimetres (x through the wall, y along it, z its height) solves
// to the set flows of its input-data text.
TEST(SampleWallDrawing, SolvesToTheFlowsOfTheSampleText) {
    State drawn;
    PreprocModel model;
    BuildSampleWall(drawn, model);

    platform::RecordingDiagnostics diagnostics;
    const GeometryUpdateResult update = UpdateGeometry(model, drawn, diagnostics, true);
    ASSERT_TRUE(update.TextWritten);
    ReadText(drawn, update.Text + "\n");
    // Box edges give x at 0, 15, 255, 355, 365, so 4 segments. The column gives y at 0, 500, 700,
    // 1200, so 3 segments.
    EXPECT_EQ(drawn.Mesh.SegmentCountX, 4);
    EXPECT_EQ(drawn.Mesh.SegmentCountY, 3);
    SolveSteady(drawn);

    State sample;
    SolveSampleText(sample);
    ExpectSampleFlows(drawn, sample);
}

using SampleWallProject = fento::testing::ScratchFolder;

// Saved as a project with its material file and opened by a program that has neither the
// drawing nor the materials, the wall solves to the same flows.
TEST_F(SampleWallProject, OpenedFromItsFileSolvesToTheFlowsOfTheSampleText) {
    State drawn;
    PreprocModel model;
    BuildSampleWall(drawn, model);
    platform::RecordingDiagnostics diagnostics;
    // The project stores only the bare material name WALL.MTL, not its folder.
    ASSERT_TRUE(SaveMaterialFile(folder / "WALL.MTL", model.Materials(), diagnostics));
    drawn.Files.MaterialFileName = "WALL.MTL";
    ProjectSettingsHost host;
    ASSERT_TRUE(SaveProjectFile(folder / "wall.q7p", drawn, model, host, diagnostics));

    State opened;
    // The opened state learns the folder only through StartDir, next to the explicit project path.
    opened.Files.StartDir = folder.string();
    PreprocModel openedModel;
    ASSERT_EQ(LoadProjectFile(folder / "wall.q7p", opened, openedModel, host, diagnostics),
              ProjectLoadResult::Loaded);
    // The geometry is rebuilt from the loaded model alone.
    const GeometryUpdateResult update = UpdateGeometry(openedModel, opened, diagnostics, true);
    ASSERT_TRUE(update.TextWritten);
    ReadText(opened, update.Text + "\n");
    SolveSteady(opened);

    State sample;
    SolveSampleText(sample);
    ExpectSampleFlows(opened, sample);
}
