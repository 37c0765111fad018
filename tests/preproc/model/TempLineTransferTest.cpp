// A drawn temperature line in model and pre-processor coordinates, in both views.

#include <gtest/gtest.h>

#include "preproc/drawing/Generators.h"
#include "preproc/drawing/ProgramObjects.h"
#include "preproc/model/TempLineTransfer.h"

using namespace fento;

TEST(TempLineTransfer, DrawnLineInModelAndPreprocessorCoordinates) {
    PreprocModel model;
    EXPECT_FALSE(TempLinesConvertible(model));  // no update has measured the drawing
    PreprocGeometry& geometry = model.Geometry();
    geometry.DrawingMinX = 0, geometry.DrawingMaxX = 400;
    geometry.DrawingMaxY = 400, geometry.DrawingMaxZ = 100;
    geometry.Mesh[1].Lines = {400, 0};
    EXPECT_TRUE(TempLinesConvertible(model));
    PreprocSettings& settings = model.Settings();
    settings.DrawingScaleFactor = 10;  // 1 unit = 1 mm
    settings.RefMarkX = 100, settings.RefMarkY = 400, settings.RefMarkZ = 100;

    auto& other = model.Document().AddNew<TTempLineObj>(Creator::LineDependsTemp1);
    other.LineNumber = 1;
    auto& line = model.Document().AddNew<TTempLineObj>(Creator::LineDependsTemp1);
    line.LineNumber = 2;
    line.X = 100, line.Y = 200, line.EndX = 300, line.EndY = 150;  // drawn
    line.Y1 = 380, line.Y2 = 390, line.Z1 = 50, line.Z2 = 40;       // stored extents
    EXPECT_EQ(FindTempLine(model.Document().Content(), 2), &line);
    EXPECT_EQ(FindTempLine(model.Document().Content(), 3), nullptr);

    struct Case {
        DrawingView view;
        std::array<float, 6> post, pre;
    } const cases[] = {
        // (x,y): y drawn, z from the stored extents
        {DrawingView::XY, {0.1f, 0.2f, 0.05f, 0.3f, 0.25f, 0.06f}, {0, 0.2f, 0.05f, 0.2f, 0.25f, 0.06f}},
        // (x,z): z drawn, y from the stored extents
        {DrawingView::XZ, {0.1f, 0.02f, -0.1f, 0.3f, 0.01f, -0.05f}, {0, 0.02f, -0.1f, 0.2f, 0.01f, -0.05f}},
    };
    for (const Case& c : cases) {
        settings.View = c.view;
        const TempLineEnds ends = TransferTempLine(model, line);
        for (int n = 0; n < 6; ++n) {
            EXPECT_NEAR(ends.Post[n], c.post[n], 1e-6) << n;
            EXPECT_NEAR(ends.Pre[n], c.pre[n], 1e-6) << n;
        }
    }
}
