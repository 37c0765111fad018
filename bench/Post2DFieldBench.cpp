// The 2-D view's colour field over a 130 × 130 cut: a slab of 130 × 130 × 4 cells with a
// varying conductivity and a temperature field from the preparation's start values plus a
// gradient, shown on a page of 1000 × 800 pixels, drawn pixel by pixel and cell by cell.

#include <chrono>
#include <cstdio>

#include "core/model/CellModel.h"
#include "core/model/Preparation.h"
#include "core/State.h"
#include "post/view2d/Post2DView.h"

namespace {

using namespace fento;

// With cells = 130, lines = 26 segments of 5 cells and 0.05 each give 130 cells and 1.3 along x
// and y. One z segment holds 4 cells over 0.2.
State MakeProblem() {
    constexpr int cells = 130 <= MaxCells ? 130 : MaxCells;
    State state;
    InputMesh& mesh = state.Mesh;
    const int lines = cells / 5;
    mesh.SegmentCountX = mesh.SegmentCountY = lines;
    mesh.SegmentCountZ = 1;
    // The segment arrays are used from index 1.
    for (int s = 1; s <= lines; ++s) {
        mesh.SegmentCellsX[s] = mesh.SegmentCellsY[s] = 5;
        mesh.SegmentLengthX[s] = mesh.SegmentLengthY[s] = 0.05f;
        mesh.SegmentExpansionX[s] = mesh.SegmentExpansionY[s] = 1.0f;
    }
    mesh.SegmentCellsZ[1] = 4;
    mesh.SegmentLengthZ[1] = 0.2f;
    mesh.SegmentExpansionZ[1] = 1.0f;
    ProblemTables& p = state.Problem;
    // The four boxes split the i range in quarters. With lines = 26 the bounds are 0, 6, 13, 19
    // and 26, and the conductivities are 0.5, 1.5, 2.5 and 3.5. The pre-increment makes the first
    // record index 1.
    for (int b = 0; b < 4; ++b) {
        TBoxRecord& box = p.Boxes[++p.BoxCount];
        box.I1 = b * lines / 4, box.I2 = (b + 1) * lines / 4, box.J1 = 0, box.J2 = lines, box.K1 = 0, box.K2 = 1;
        box.Conductivity = 0.5f + b;
        box.Capacity = 1.5e6f;
        box.StartTemp = 10;
        box.ColorIndex = b + 1;
    }
    p.BCTypeCount = 2;
    p.BCTypes[2] = TBCTypeRecord{BCKindTemperature, 20.0f, 0.13f, 0, 0};
    // There is one surface, at I = 0 over the whole j and k range, using type 2.
    TBCSurfaceRecord& s = p.BCSurfaces[++p.BCSurfaceCount];
    s.I1 = 0, s.I2 = 0, s.J1 = 0, s.J2 = lines, s.K1 = 0, s.K2 = 1, s.BCType = 2;
    // The used range spans every grid line, so the whole mesh is prepared.
    state.Grid.MinUsedI = state.Grid.MinUsedJ = state.Grid.MinUsedK = 0;
    state.Grid.MaxUsedI = state.Grid.MaxUsedJ = lines;
    state.Grid.MaxUsedK = 1;
    return state;
}

// Only polygon calls are counted. The pixel method writes into the 1000 × 800 buffer with a stride
// of 1000, so its per-pixel work is done even though nothing is shown. The buffer size matches the
// page handed to PrepareCut.
struct NullCanvas : Canvas2D {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(1000 * 800, 0xFFFFFFFFu);
    long long polygons = 0;
    void FillBackground(std::uint32_t) override {}
    void Polygon(const int*, const int*, int, std::uint32_t, std::uint32_t) override { ++polygons; }
    void Line(int, int, int, int, std::uint32_t, PenStyle) override {}
    void Text(int, int, std::string_view, std::uint32_t, std::uint32_t) override {}
    TextSize MeasureText(std::string_view) override { return {8, 14}; }
    PixelBuffer BeginPixels() override { return {pixels.data(), 1000, 800, 1000}; }
    void EndPixels() override {}
    void SetPenWidth(int) override {}
    void PlainText(int, int, std::string_view, std::uint32_t) override {}
};

// One untimed draw comes first, then the mean of `runs` timed draws with the same canvas.
double Seconds(Post2DView& view, State& state, platform::Diagnostics& silent, DrawMethod2D method,
               int runs) {
    NullCanvas canvas;
    view.Method = method;
    view.Draw(state, silent, canvas);  // warm
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < runs; ++r) view.Draw(state, silent, canvas);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / runs;
}

}  // namespace

int main() {
    State state = MakeProblem();
    platform::Diagnostics silent;
    PrepareMeshAndConductances(state, silent, nullptr);
    if (state.Run.PreparationFailed) {
        std::printf("the preparation failed\n");
        return 1;
    }
    NumericalGrid& g = state.Grid;
    // Layers 0 and N + 1 are filled too. For example, i = 10, j = 20 gives 20 − 1 + 1 = 20.
    for (int i = 0; i <= g.Nx + 1; ++i)
        for (int j = 0; j <= g.Ny + 1; ++j)
            for (int k = 0; k <= g.Nz + 1; ++k) g.CellTemp(i, j, k) = 20.0 - 0.1 * i + 0.05 * j;
    state.Flags.InputChanged = 0;
    state.Flags.DisplayMapReady = 1;

    Post2DView view;
    // A plane at 0.1 on a z length of 0.2 cuts the slab at mid-depth.
    view.SelectCutItem(state, 0);
    view.PlaneCoordinate() = 0.1f;
    view.PrepareCut(state, silent, 1000, 800);
    view.Field.Display = Display2D::Temperature;
    view.ShowAxes = false;
    const double pixels = Seconds(view, state, silent, DrawMethod2D::PixelByPixel, 3);
    // The caption is read right after each method's draws, before the method changes.
    const std::string pixelCaption = view.Caption(state);
    // The cell method is timed over 10 draws against 3 for the pixel method.
    const double cells = Seconds(view, state, silent, DrawMethod2D::CellByCell, 10);
    std::printf("cut %d x %d on 1000 x 800 pixels\n", view.Cut.D2Nx, view.Cut.D2Ny);
    std::printf("initial framing, pixel by pixel: %.3f s  (%s)\n", pixels, pixelCaption.c_str());
    std::printf("initial framing, cell by cell:   %.3f s  (%s)\n", cells, view.Caption(state).c_str());

    // The cut zoomed to cover the whole page.
    view.View.ResetView2D(false);
    view.View.ViewMove2D(-0.4545, -0.4545);
    view.View.ViewZoom2D(2.8, 2.8);
    view.View.ViewMove2D(0.2, -0.03);
    const double fullPixels = Seconds(view, state, silent, DrawMethod2D::PixelByPixel, 3);
    const std::string fullCaption = view.Caption(state);
    const double fullCells = Seconds(view, state, silent, DrawMethod2D::CellByCell, 10);
    std::printf("whole page, pixel by pixel: %.3f s  (%s)\n", fullPixels, fullCaption.c_str());
    std::printf("whole page, cell by cell:   %.3f s  (%s)\n", fullCells, view.Caption(state).c_str());
    return 0;
}
