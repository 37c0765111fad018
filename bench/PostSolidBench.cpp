// Drawing the hidden-surface solid of the 3-D view for a full block of 130³ cells (101,400
// outer faces) and, in the 370 build, of 370³ cells (821,400): the cell walk, the face
// projection, the depth sort and the painting onto a 1000 × 800 image (with the windows
// built: QPainter on a QImage as the window paints; without them: a canvas that only counts).
// The first drawing of each block builds the material table and is not timed; one timed
// drawing follows.

#include <chrono>
#include <cstdio>
#include <memory>

#include "platform/Diagnostics.h"
#include "post/view3d/Post3DView.h"

#if FENTO_BENCH_WITH_QT
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "post/view3d/gui/QtCanvas3D.h"
#endif

using namespace fento;

namespace {

struct CountingCanvas : Canvas3D {
    long polygons = 0;
    void FillBackground(std::uint32_t) override {}
    void Polygon(const int*, const int*, int, std::uint32_t, std::uint32_t) override { ++polygons; }
    void Line(int, int, int, int, std::uint32_t, PenStyle) override {}
    void Text(int, int, std::string_view, std::uint32_t, std::uint32_t) override {}
    TextSize MeasureText(std::string_view) override { return {}; }
};

// A block of n³ cubic cells of 1 cm, one box, as the display map of a prepared model.
void MakeBlock(State& state, int n) {
    NumericalGrid& g = state.Grid;
    g.Nx = g.Ny = g.Nz = n;
    for (CellLineArray* widths : {&g.CellDX, &g.CellDY, &g.CellDZ})
        for (int c = 1; c <= n; ++c) (*widths)[c] = 0.01f;
    for (CellLineArray* centres : {&g.CellXC, &g.CellYC, &g.CellZC})
        for (int c = 1; c <= n; ++c) (*centres)[c] = 0.01f * (c - 0.5f);
    g.TotalLengthX = g.TotalLengthY = g.TotalLengthZ = 0.01f * n;
    g.PostCellKind.Resize(n, n, n);
    for (int i = 0; i <= n + 1; ++i)
        for (int j = 0; j <= n + 1; ++j)
            for (int k = 0; k <= n + 1; ++k) {
                const int outside = (i == 0 || i == n + 1) + (j == 0 || j == n + 1) + (k == 0 || k == n + 1);
                const bool surface = i == 1 || i == n || j == 1 || j == n || k == 1 || k == n;
                g.PostCellKind(i, j, k) = outside == 1   ? CellFluxBoundary
                                          : outside > 1  ? CellVoid
                                          : surface      ? CellSurface
                                                         : CellInterior;
            }
    TBoxRecord& box = state.Problem.Boxes[1];
    box.CellI1 = box.CellJ1 = box.CellK1 = 1;
    box.CellI2 = box.CellJ2 = box.CellK2 = n;
    box.ColorIndex = 5;
    state.Problem.BoxCount = 1;
}

void Run(int n) {
    auto state = std::make_unique<State>();
    MakeBlock(*state, n);
    platform::Diagnostics diagnostics;
    Post3DView view;
    view.View.SetupCanvasMapping(1000, 800);
    view.RestoreView(*state);
    SolidSettings settings;
    settings.Mode = FillMode::Material;
    SolidProgress progress;
    CountingCanvas warmUp;
    view.Solid.BuildSolid(*state, diagnostics, state->Grid.PostCellKind, view.View, view.Scale, settings, warmUp,
                          progress);
#if FENTO_BENCH_WITH_QT
    QImage image(1000, 800, QImage::Format_RGB32);
    QPainter painter(&image);
    gui::QtCanvas3D canvas(painter, 1000, 800, QFont());
    const char* how = "QPainter on a QImage";
#else
    CountingCanvas canvas;
    const char* how = "counting canvas";
#endif
    const auto start = std::chrono::steady_clock::now();
    const SolidResult result = view.Solid.BuildSolid(*state, diagnostics, state->Grid.PostCellKind, view.View,
                                                     view.Scale, settings, canvas, progress);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("solid of a %d^3 block: %d faces drawn in %.3f s (%s)\n", n, result.PolygonCount, seconds, how);
}

}  // namespace

int main(int argc, char** argv) {
#if FENTO_BENCH_WITH_QT
    // Fonts need an application; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
#else
    (void)argc, (void)argv;
#endif
    Run(130);
    if (MaxCells >= 370) Run(370);
    return 0;
}
