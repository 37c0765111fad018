/*
 * Implements the 3-D view's matrix operations, the mapping of transformed points to window pixels
 * and the fitting of the model into the view. Translate, Rotate and Scale each multiply ViewMatrix
 * on the right, so with row vectors each new step acts after everything already in the matrix.
 * MapX and MapY clamp runaway coordinates and set ZoomLimitHit, and Scale then overrides the
 * requested factor with 0.9. ResetView depends on ViewWidth and ViewHeight, so SetupCanvasMapping
 * must run before it for the pixels per unit to match the canvas.
 */
#include "post/view3d/ViewTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fento {

void MatrixIdentity(Matrix4& matrix) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) matrix[i][j] = i == j ? 1.0 : 0.0;
}

void MatrixMultiply(const Matrix4& a, const Matrix4& b, Matrix4& result) {
    // The copies are needed because result may be a or b; without them, the first entries written
    // would corrupt operands still being read.
    const Matrix4 left = a, right = b;  // result may be either operand
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += left[i][k] * right[k][j];
            result[i][j] = sum;
        }
}

ViewTransform::ViewTransform() { MatrixIdentity(ViewMatrix); }

void ViewTransform::Translate(double dx, double dy, double dz) {
    Matrix4 t;
    MatrixIdentity(t);
    // Row-vector convention: the translation goes in the bottom row, not the last column.
    t[3][0] = dx, t[3][1] = dy, t[3][2] = dz;
    MatrixMultiply(ViewMatrix, t, ViewMatrix);
}

void ViewTransform::Rotate(int axis, double degrees) {
    const double a = degrees * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
    Matrix4 r;
    MatrixIdentity(r);
    switch (axis) {
    // Example: about z (case 2) by 90°, c = 0 and s = 1, so the point (1, 0, 0) becomes row 0 of
    // r, (0, 1, 0).
    case 0: r[1][1] = c, r[2][2] = c, r[1][2] = s, r[2][1] = -s; break;
    case 1: r[0][0] = c, r[2][2] = c, r[0][2] = -s, r[2][0] = s; break;
    case 2: r[0][0] = c, r[1][1] = c, r[0][1] = s, r[1][0] = -s; break;
    // An unknown axis leaves the matrix unchanged.
    default: return;
    }
    MatrixMultiply(ViewMatrix, r, ViewMatrix);
}

bool ViewTransform::Scale(double sx, double sy, double sz) {
    // Scale never clears the flag, so every later zoom shrinks the picture by 0.9 until the caller
    // resets it.
    const bool limited = ZoomLimitHit;
    if (limited) sx = sy = sz = 0.9;
    Matrix4 d;
    MatrixIdentity(d);
    d[0][0] = sx, d[1][1] = sy, d[2][2] = sz;
    MatrixMultiply(ViewMatrix, d, ViewMatrix);
    return limited;
}

ViewPoint ViewTransform::Transform(double x, double y, double z) const {
    const Matrix4& m = ViewMatrix;
    // The fourth column of the matrix is never read, because every matrix is affine.
    return {x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0],
            x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1],
            x * m[0][2] + y * m[1][2] + z * m[2][2] + m[3][2]};
}

namespace {
double Clamp(double pixel, bool& limitHit) {
    // NaN is treated as beyond the range: it cannot be drawn either.
    if (pixel < -MapLimit) {
        limitHit = true;
        return -MapReplacement;
    }
    // NaN fails the first comparison, so it is caught explicitly and replaced by +MapReplacement.
    if (pixel > MapLimit || std::isnan(pixel)) {
        limitHit = true;
        return MapReplacement;
    }
    return pixel;
}
}  // namespace

// Example: WorldX1 = −0.9 and 400 pixels per unit give x = 0 → 0.9 · 400 + 0 = 360.
double ViewTransform::MapX(double x) { return Clamp((x - WorldX1) * PixelsPerUnitX + ViewLeft, ZoomLimitHit); }
double ViewTransform::MapY(double y) { return Clamp((y - WorldY1) * PixelsPerUnitY + ViewBottom, ZoomLimitHit); }
int ViewTransform::PixelX(double x) { return static_cast<int>(std::nearbyint(MapX(x))); }
// MapY counts upward from ViewBottom, and subtracting from ViewHeight turns it into a y-down
// window row.
int ViewTransform::PixelY(double y) { return ViewHeight - static_cast<int>(std::nearbyint(MapY(y))); }

void ViewTransform::SetupCanvasMapping(int width, int height) {
    ViewLeft = ViewBottom = 0;
    // At least 1, so that a collapsed widget still gives a nonzero pixels-per-unit value.
    ViewWidth = std::max(width, 1);
    ViewHeight = std::max(height, 1);
}

void ViewTransform::SetWindowMapping(bool toolPanelVisible) {
    if (toolPanelVisible) WorldX1 = -1.3, WorldY1 = -0.7, WorldX2 = 1.6, WorldY2 = 1.2;
    else WorldX1 = -0.9, WorldY1 = -0.7, WorldX2 = 1.1, WorldY2 = 1.0;
    // Example: with the panel the window is 2.9 units wide, so an 1160-pixel view gives 400 pixels
    // per unit.
    PixelsPerUnitX = ViewWidth / (WorldX2 - WorldX1);
    PixelsPerUnitY = ViewHeight / (WorldY2 - WorldY1);
}

void ViewTransform::ComputeExtents(const NumericalGrid& grid, bool maximize) {
    FittedLengths = {grid.TotalLengthX, grid.TotalLengthY, grid.TotalLengthZ};
    ExtentX = grid.TotalLengthX, ExtentY = grid.TotalLengthY, ExtentZ = grid.TotalLengthZ;
    double longest = std::max({ExtentX, ExtentY, ExtentZ});
    // A model without length (nothing read yet) is shown as a unit cube.
    if (!(longest > 0)) {
        ExtentX = ExtentY = ExtentZ = longest = 1;
    }
    // Example: lengths 2, 1, 0.5 give axes of 1.1, 0.55 and 0.275, so the longest axis reaches
    // 1.1.
    AxisLengthX = static_cast<float>(1.1 * grid.TotalLengthX / longest);
    AxisLengthY = static_cast<float>(1.1 * grid.TotalLengthY / longest);
    AxisLengthZ = static_cast<float>(1.1 * grid.TotalLengthZ / longest);
    // Without maximize, one common divisor keeps the model's proportions; with it, each axis is
    // divided by its own length and fills the view.
    if (!maximize) ExtentX = ExtentY = ExtentZ = 1.1 * longest;
    // A zero-length axis under maximize falls back to longest, so the reciprocal scales never
    // divide by zero.
    for (double* extent : {&ExtentX, &ExtentY, &ExtentZ})
        if (!(*extent > 0)) *extent = longest;
}

void ViewTransform::ResetView(const NumericalGrid& grid, bool maximize, bool toolPanelVisible) {
    ComputeExtents(grid, maximize);
    MatrixIdentity(ViewMatrix);
    ScaleX = 1 / ExtentX, ScaleY = 1 / ExtentY, ScaleZ = 1 / ExtentZ;
    SetWindowMapping(toolPanelVisible);
}

bool ViewTransform::RefitToModel(const NumericalGrid& grid, bool maximize) {
    // This is an exact float comparison; any change in a total length triggers a refit.
    if (FittedLengths == std::array<float, 3>{grid.TotalLengthX, grid.TotalLengthY, grid.TotalLengthZ}) return false;
    ComputeExtents(grid, maximize);
    ScaleX = 1 / ExtentX, ScaleY = 1 / ExtentY, ScaleZ = 1 / ExtentZ;
    return true;
}

void ViewTransform::SetDefaultOrientation() {
    // The turn about z comes first and the tilt about x is applied after it, because each rotation
    // is multiplied on the right.
    Rotate(2, DefaultTurnZ);
    Rotate(0, DefaultTiltX);
    Scale(0.8, 0.8, 0.8);
}

}  // namespace fento
