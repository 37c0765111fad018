#include <gtest/gtest.h>

#include <cmath>

#include "post/view3d/ViewTransform.h"

using namespace fento;

// Rotations about each view axis, with the signs of the rotation table: a quarter turn moves
// one unit vector onto another.
TEST(ViewTransform, QuarterTurnsFollowTheRotationTable) {
    struct Case {
        int axis;
        ViewPoint from, to;
    } cases[] = {
        {2, {1, 0, 0}, {0, 1, 0}},
        {0, {0, 1, 0}, {0, 0, 1}},
        {1, {0, 0, 1}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        ViewTransform view;
        view.Rotate(c.axis, 90);
        const ViewPoint p = view.Transform(c.from.X, c.from.Y, c.from.Z);
        EXPECT_NEAR(p.X, c.to.X, 1e-12) << c.axis;
        EXPECT_NEAR(p.Y, c.to.Y, 1e-12) << c.axis;
        EXPECT_NEAR(p.Z, c.to.Z, 1e-12) << c.axis;
    }
}

// Later operations act in view space after the earlier ones: a translation after a scaling is
// not scaled.
TEST(ViewTransform, OperationsComposeOnTheRight) {
    ViewTransform view;
    view.Scale(2, 2, 2);
    view.Translate(1, 0, 0);
    const ViewPoint p = view.Transform(1, 0, 0);
    EXPECT_DOUBLE_EQ(p.X, 3);
}

TEST(ViewTransform, PixelCoordinatesBeyondTheSafeRangeAreReplacedAndFlagged) {
    ViewTransform view;
    view.SetupCanvasMapping(100, 100);
    view.WorldX1 = view.WorldY1 = 0;
    view.PixelsPerUnitX = view.PixelsPerUnitY = 1;
    struct Case {
        double x, pixel;
        bool limit;
    } cases[] = {{15000, 15000, false}, {15001, 10000, true}, {-15001, -10000, true},
                 {-15000, -15000, false}, {NAN, 10000, true}};
    for (const Case& c : cases) {
        view.ZoomLimitHit = false;
        EXPECT_EQ(view.MapX(c.x), c.pixel) << c.x;
        EXPECT_EQ(view.ZoomLimitHit, c.limit) << c.x;
    }
    // The y pixel is flipped and rounded half to even.
    EXPECT_EQ(view.PixelY(2.5), 98);
    EXPECT_EQ(view.PixelX(3.5), 4);
}

// While the zoom limit is hit any scaling zooms out by 0.9.
TEST(ViewTransform, AtTheZoomLimitScalingZoomsOut) {
    ViewTransform view;
    view.ZoomLimitHit = true;
    EXPECT_TRUE(view.Scale(5, 5, 5));
    EXPECT_DOUBLE_EQ(view.ViewMatrix[0][0], 0.9);
}

// Extents keep the model's proportions, or with "Maximize" fill a unit cube per axis.
TEST(ViewTransform, ExtentsKeepProportionsUnlessMaximized) {
    NumericalGrid grid;
    grid.TotalLengthX = 10, grid.TotalLengthY = 1, grid.TotalLengthZ = 1;
    ViewTransform view;
    view.ResetView(grid, false, false);
    EXPECT_DOUBLE_EQ(view.ScaleX, 1 / 11.0);
    EXPECT_DOUBLE_EQ(view.ScaleY, 1 / 11.0);
    EXPECT_FLOAT_EQ(view.AxisLengthX, 1.1f);
    EXPECT_FLOAT_EQ(view.AxisLengthY, 0.11f);
    view.ResetView(grid, true, false);
    EXPECT_DOUBLE_EQ(view.ScaleX, 1 / 10.0);
    EXPECT_DOUBLE_EQ(view.ScaleY, 1.0);
}

// A model of other lengths is fitted anew under the same rotation and zoom: its far corner
// lands where the far corner of the model fitted before did; the same lengths change nothing.
TEST(ViewTransform, RefitKeepsTheViewForAModelOfOtherLengths) {
    NumericalGrid small, large;
    small.TotalLengthX = 0.4f, small.TotalLengthY = 1.2f, small.TotalLengthZ = 1;
    large.TotalLengthX = 4, large.TotalLengthY = 12, large.TotalLengthZ = 10;
    ViewTransform view;
    view.ResetView(small, false, false);
    view.SetDefaultOrientation();
    view.Rotate(1, 20);
    const ViewPoint before = view.Transform(0.4 * view.ScaleX, 1.2 * view.ScaleY, 1 * view.ScaleZ);
    EXPECT_FALSE(view.RefitToModel(small, false));
    EXPECT_TRUE(view.RefitToModel(large, false));
    const ViewPoint after = view.Transform(4 * view.ScaleX, 12 * view.ScaleY, 10 * view.ScaleZ);
    EXPECT_NEAR(after.X, before.X, 1e-6);
    EXPECT_NEAR(after.Y, before.Y, 1e-6);
    EXPECT_NEAR(after.Z, before.Z, 1e-6);
    EXPECT_FLOAT_EQ(view.AxisLengthY, 1.1f);
}
