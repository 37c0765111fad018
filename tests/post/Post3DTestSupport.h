#pragma once
// Support of the 3-D view tests: a canvas that records what is drawn, and the sample wall of
// examples/ read and solved to the steady state.

#include <filesystem>
#include <string>
#include <vector>

#include "../shell/inputdata/FakeInputEditor.h"
#include "core/BatchLog.h"
#include "core/solver/AnalysisStart.h"
#include "core/solver/FunctionSteps.h"
#include "core/solver/Iteration.h"
#include "core/solver/ModelIterationServices.h"
#include "core/solver/ProblemReset.h"
#include "platform/FileIO.h"
#include "platform/TextCodec.h"
#include "post/view3d/Canvas3D.h"
#include "post/view3d/Post3DView.h"
#include "shell/inputdata/InputDataReader.h"

namespace fento::testing {

struct RecordingCanvas : Canvas3D {
    struct PolygonCall {
        std::vector<int> X, Y;
        std::uint32_t Fill, Pen;
    };
    struct TextCall {
        int X, Y;
        std::string Text;
    };
    std::vector<PolygonCall> Polygons;
    std::vector<TextCall> Texts;
    int Lines = 0, DottedLines = 0, DashedLines = 0, Backgrounds = 0;

    void FillBackground(std::uint32_t) override { ++Backgrounds; }
    void Polygon(const int* x, const int* y, int count, std::uint32_t fill, std::uint32_t pen) override {
        Polygons.push_back({std::vector<int>(x, x + count), std::vector<int>(y, y + count), fill, pen});
    }
    void Line(int, int, int, int, std::uint32_t, PenStyle style) override {
        ++Lines;
        if (style == PenStyle::Dotted) ++DottedLines;
        if (style == PenStyle::Dashed) ++DashedLines;
    }
    void Text(int x, int y, std::string_view text, std::uint32_t, std::uint32_t) override {
        Texts.push_back({x, y, std::string(text)});
    }
    TextSize MeasureText(std::string_view text) override {
        return {static_cast<int>(text.size()) * 7, 15};
    }
};

// The sample wall (22 × 30 × 3 cells) read from examples/ and, with Solve, run to the steady
// state as the run driver does it.
struct SampleWall {
    State state;
    platform::RecordingDiagnostics diagnostics;
    FunctionSteps steps{state.Problem.FunctionStepLines, state.Run.Steps};
    struct NoLog : BatchLog {
        void AppendBatchLog(std::string_view) override {}
    } batchLog;
    ModelIterationServices services{batchLog, nullptr};

    // The sample wall, or the problem of the given input-data text.
    explicit SampleWall(std::string text = {}) {
        if (text.empty()) {
            std::string bytes;
            const auto path = std::filesystem::path(FENTO_TEST_DATA_DIR) / ".." / ".." / "examples" /
                              "wall-with-thermal-bridge.dat";
            platform::ReadFileBytes(path, bytes);
            text = platform::Cp1252ToUtf8(bytes);
            std::erase(text, '\r');
        }
        FakeInputEditor editor;
        editor.SetText(text);
        ValidateInput(state, editor, diagnostics);
        state.Flags.InputChanged = 1;
    }

    void Solve() {
        state.Solver.AnalysisIsSteady = 1;
        state.Flags.TurboMode = 1;
        ResetIterationCounters(state);
        StartAnalysis(state, diagnostics, steps);
        state.Run.SorNewDiff = 1;
        state.Run.HeatBalanceError = 1;
        state.Run.SorGoingDown = 0;
        state.Run.TimeStep = state.Run.StableTimeStep;
        state.Run.SetFlowInterval = 5;
        for (int n = 0; n < 200000 && !state.Run.StopCalculation; ++n)
            IterationStep(state, steps, services, diagnostics);
        state.Flags.CalculationRunning = 0;
        state.Flags.InputChanged = 0;
    }
};

// The sample wall after a steady run, shown in a 1000 × 800 view as the window's first
// activation and its first redraw leave it.
struct SolvedWallView {
    SampleWall wall;
    Post3DView view;
    RecordingCanvas canvas;
    SolidProgress progress;

    SolvedWallView() {
        wall.Solve();
        view.PrepareData(wall.state, wall.diagnostics);
        view.View.SetupCanvasMapping(1000, 800);
        view.RestoreView(wall.state);
        wall.state.Flags.PostViewReady = 1;
        AutoScaleRange(wall.state, view.Scale, ScaleKind::Temperature);
    }

    std::string Command(int code) {
        canvas = {};
        const CommandEffects effects = view.ApplyCommand(wall.state, wall.diagnostics, code);
        if (effects.Redraw) view.Redraw(wall.state, wall.diagnostics, canvas, progress, false);
        view.CommandDone(code);
        return view.Caption(wall.state, false, true, 1000, 800).value_or("");
    }
};


}  // namespace fento::testing
