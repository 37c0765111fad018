// Redrawing a drawing of 500 material boxes into the canvas image (renderer and painting), as
// the pre-processor's canvas does after every change. Milliseconds per redraw.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <cstdio>
#include <string>

#include "preproc/drawing/DrawingRenderer.h"
#include "preproc/drawing/Generators.h"
#include "preproc/PreprocModel.h"
#include "preproc/drawing/ProgramObjects.h"
#include "preproc/drawing/ViewSwitch.h"
#include "preproc/drawing/gui/QtDrawingPainter.h"

// The drawing is built the same way as in the drag benchmark, except that the materials take a
// sixth argument and the boxes keep their default Y1, Y2, Z1 and Z2.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    using namespace fento;
    PreprocModel model;
    // The sixth argument is m % 8, with 1 replaced by 0: m = 9 gives 0, m = 10 gives 2, m = 8
    // gives 0.
    for (int m = 0; m < 20; ++m)
        model.Materials().Add(MakeMaterialRecord("M" + std::to_string(m), "1", "1", "1", 0x101010 * m,
                                                 static_cast<std::uint8_t>(m % 8 == 1 ? 0 : m % 8)));
    // The boxes lie in 25 columns and 20 rows, each 380 wide on a 400 pitch and 290 tall on a 300
    // pitch. For example, box 212 is column 12, row 8, X 4800..5180 and Y 2400..2690.
    for (int i = 0; i < 500; ++i) {
        auto& box = model.Document().AddNew<TPipeObj>(Creator::cdLines1);
        const int column = i % 25, row = i / 25;
        box.X = column * 400, box.EndX = column * 400 + 380;
        box.Y = row * 300, box.EndY = row * 300 + 290;
        box.Name.SetText("M" + std::to_string(i % 20));
        box.MaterialIndex = model.Materials().IndexOfText(box.Name.Text());
    }
    DrawingViewport viewport;
    viewport.SetSize(1200, 800);
    // The extents are dereferenced without a check, so the document must already hold objects.
    viewport.Fit(*DrawingExtents(model.Document().Content()));
    QImage image(1200, 800, QImage::Format_RGB32);
    constexpr int runs = 200;
    const auto start = std::chrono::steady_clock::now();
    for (int run = 0; run < runs; ++run) {
        // A new painter for each run opens and closes painting on the image inside the timed loop,
        // as one canvas redraw would.
        QPainter painter(&image);
        gui::QtDrawingPainter canvas(painter, image.width(), image.height());
        RenderDrawing(model, viewport, canvas);
    }
    // The mean per redraw, painter setup included.
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / runs;
    std::printf("Redraw of 500 boxes into a 1200 x 800 image: %.2f ms\n", ms);
    return 0;
}
