// Dragging in a drawing of 500 material boxes with the select tool, as the pre-processor's
// canvas does it: each mouse-move step moves the selection (or one corner of a box), runs the
// live geometry update and export (the tables filled directly) and redraws the canvas image.
// Prints the best, the median and the worst step of each drag in milliseconds.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Diagnostics.h"
#include "preproc/drawing/DrawingEditor.h"
#include "preproc/drawing/DrawingTools.h"
#include "preproc/drawing/Generators.h"
#include "preproc/drawing/ViewSwitch.h"
#include "preproc/drawing/gui/QtDrawingPainter.h"

namespace {

using namespace fento;

// Counts the live updates that exported the model, so that a figure is known to include them.
struct UpdateCounter : DrawingEditorListener {
    int exported = 0;
    void OnGeometryUpdated(const GeometryUpdateResult& result) override { exported += result.Exported; }
};

void Draw(PreprocModel& model) {
    for (int m = 0; m < 20; ++m)
        model.Materials().Add(MakeMaterialRecord("M" + std::to_string(m), "1", "1", "1", 0x101010 * m));
    for (int i = 0; i < 500; ++i) {
        auto& box = model.Document().AddNew<TPipeObj>(Creator::cdLines1);
        const int column = i % 25, row = i / 25;
        box.X = column * 400, box.EndX = column * 400 + 380;
        box.Y = row * 300, box.EndY = row * 300 + 290;
        box.Y1 = box.Y, box.Y2 = box.EndY, box.Z1 = 0, box.Z2 = 100;
        box.Name.SetText("M" + std::to_string(i % 20));
        box.MaterialIndex = model.Materials().IndexOfText(box.Name.Text());
    }
}

// Drags from `from` over 60 steps of `step` pixels, timing each step (tool, update, redraw).
void TimeDrag(const char* what, DrawingEditor& editor, SelectTool& tool, const DrawingViewport& viewport,
              PixelPoint from, PixelPoint step) {
    QImage image(viewport.Width(), viewport.Height(), QImage::Format_RGB32);
    std::vector<double> times;
    tool.Press({from});
    for (int n = 1; n <= 60; ++n) {
        const auto start = std::chrono::steady_clock::now();
        tool.Move({{from.X + n * step.X, from.Y + n * step.Y}});
        {
            QPainter painter(&image);
            gui::QtDrawingPainter canvas(painter, image.width(), image.height());
            RenderDrawing(editor.Model(), viewport, canvas);
        }
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    tool.Release({{from.X + 60 * step.X, from.Y + 60 * step.Y}});
    std::sort(times.begin(), times.end());
    std::printf("%-44s best %.2f ms, median %.2f ms, worst %.2f ms\n", what, times.front(),
                times[times.size() / 2], times.back());
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    State state;
    PreprocModel model;
    Draw(model);
    platform::Diagnostics silent;
    DrawingEditor editor(model, state, silent);
    UpdateCounter counter;
    editor.SetListener(&counter);
    DrawingViewport viewport;
    viewport.SetSize(1200, 800);
    viewport.Fit(*DrawingExtents(model.Document().Content()));
    RenderOptions options;
    editor.ActivateTool(ToolKind::Select);
    SelectTool tool(editor, viewport, options);
    auto& boxes = model.Document().Content().Layers[1].Objects;

    // One box by its left edge.
    const TcdObject& one = *boxes[212];
    const PixelPoint left = viewport.ToPixels(one.X, (one.Y + static_cast<const TLineObj&>(one).EndY) / 2.0);
    TimeDrag("move one box, step (update, export, redraw)", editor, tool, viewport, left, {1, 0});
    // Twenty boxes selected together.
    model.Document().ClearSelection();
    for (int i = 100; i < 120; ++i) model.Document().Select(*boxes[static_cast<std::size_t>(i)]);
    const TcdObject& group = *boxes[110];
    TimeDrag("move 20 boxes, step (update, export, redraw)", editor, tool, viewport,
             viewport.ToPixels(group.X, (group.Y + static_cast<const TLineObj&>(group).EndY) / 2.0), {0, 1});
    // One corner of a selected box.
    model.Document().ClearSelection();
    const auto& corner = static_cast<const TLineObj&>(*boxes[300]);
    model.Document().Select(*boxes[300]);
    TimeDrag("resize one box, step (update, export, redraw)", editor, tool, viewport,
             viewport.ToPixels(corner.EndX, corner.EndY), {1, 1});
    std::printf("updates that exported the model: %d\n", counter.exported);
    return 0;
}
