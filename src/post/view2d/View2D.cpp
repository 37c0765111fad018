/*
 * Builds the 2-D view transforms. Each move, rotation or zoom is right-multiplied onto the view
 * matrix. Cut metres are scaled into view units, transformed, and mapped through the world window
 * to pixels; the inverse matrix maps pixels back to cut coordinates. ResetView2D needs the extents
 * from ComputeExtents2D and the page size from SetPageSize, and InversePoint2D needs a prior
 * PrepareInverse. Pixel mapping records overflow in ZoomLimitHit2D, which the next zoom consumes.
 */
#include "post/view2d/View2D.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "post/view2d/Cut2D.h"

namespace fento {

namespace {

Matrix3 Identity() {
    Matrix3 m{};
    for (int i = 0; i < 3; ++i) m[i][i] = 1;
    return m;
}

// Gauss-Jordan elimination with a pivot search; false for a singular matrix.
bool Invert(const Matrix3& matrix, Matrix3& result) {
    Matrix3 a = matrix;
    result = Identity();
    for (int col = 0; col < 3; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 3; ++row)
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
        if (std::fabs(a[pivot][col]) < 1e-300) return false;
        // Rows of the working copy and of the result are swapped together, so both go through the
        // same row operations.
        std::swap(a[pivot], a[col]);
        std::swap(result[pivot], result[col]);
        const double d = a[col][col];
        for (int k = 0; k < 3; ++k) {
            a[col][k] /= d;
            result[col][k] /= d;
        }
        // Elimination runs on rows both above and below the pivot, so a ends as the identity and
        // result as the inverse.
        for (int row = 0; row < 3; ++row) {
            if (row == col) continue;
            const double f = a[row][col];
            for (int k = 0; k < 3; ++k) {
                a[row][k] -= f * a[col][k];
                result[row][k] -= f * result[col][k];
            }
        }
    }
    return true;
}

}  // namespace

View2D::View2D() : ViewMatrix2D(Identity()) {}

void View2D::multiply(const Matrix3& m) {
    Matrix3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) r[i][j] += ViewMatrix2D[i][k] * m[k][j];
    ViewMatrix2D = r;
}

void View2D::ViewMove2D(double dx, double dy) {
    Matrix3 m = Identity();
    m[2][0] = dx;
    m[2][1] = dy;
    multiply(m);
}

void View2D::ViewRotate2D(double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    Matrix3 m = Identity();
    // With row vectors this gives x' = x·cos − y·sin and y' = x·sin + y·cos, so positive degrees
    // turn the picture counter-clockwise with y up.
    m[0][0] = std::cos(a);
    m[0][1] = std::sin(a);
    m[1][0] = -std::sin(a);
    m[1][1] = std::cos(a);
    multiply(m);
}

bool View2D::ViewZoom2D(double fx, double fy) {
    const bool limit = ZoomLimitHit2D;
    if (limit) fx = fy = 0.5;
    Matrix3 m = Identity();
    // Scales about the view origin, which the screen window places 40% of the way across.
    m[0][0] = fx;
    m[1][1] = fy;
    multiply(m);
    ZoomLimitHit2D = false;
    return limit;
}

void View2D::SetWindow2D(bool printer) {
    if (printer) {
        WorldX1 = -0.9;
        WorldY1 = -1.32;
        WorldX2 = 0.9;
        WorldY2 = 1.25;
    } else {
        // The screen window is 2 view units wide, and its height follows the page's aspect ratio
        // so that units are square. For example, 800 × 600 px gives r = 1.5, Y from −0.78 to 0.72,
        // and 400 px per unit on both axes.
        const float r = static_cast<float>(PageHeightPx) * (1.2f - (-0.8f)) / static_cast<float>(PageWidthPx);
        WorldX1 = -0.8;
        WorldY1 = -r / 2.0 - 0.03;
        WorldX2 = 1.2;
        WorldY2 = r / 2.0 - 0.03;
    }
    PixelsPerUnit2DX = PageWidthPx / (WorldX2 - WorldX1);
    PixelsPerUnit2DY = PageHeightPx / (WorldY2 - WorldY1);
}

void View2D::ComputeExtents2D(const Cut2D& cut, bool maximize) {
    Extent2DX = cut.TotXLen2d;
    Extent2DY = cut.TotYLen2d;
    if (!maximize) Extent2DX = Extent2DY = 1.1 * std::max(cut.TotXLen2d, cut.TotYLen2d);
    // The negated test also catches zero, negative and NaN lengths and sets them to 1, so
    // ResetView2D never divides by zero.
    if (!(Extent2DX > 0)) Extent2DX = 1;
    if (!(Extent2DY > 0)) Extent2DY = 1;
}

void View2D::ResetView2D(bool printer) {
    ViewMatrix2D = Identity();
    Scale2DX = 1 / Extent2DX;
    Scale2DY = 1 / Extent2DY;
    SetWindow2D(printer);
}

void View2D::InitialFraming2D(const Cut2D& cut) {
    double dx = -0.42, dy = -0.44;
    if (cut.TotXLen2d > 0 && cut.TotYLen2d > 0) {
        // The shorter side's offset is scaled by the side ratio. For example, a 2 × 0.5 cut moves
        // by −0.42 and −0.11.
        if (cut.TotXLen2d > cut.TotYLen2d) dy = -0.44 * cut.TotYLen2d / cut.TotXLen2d;
        else dx = -0.42 * cut.TotXLen2d / cut.TotYLen2d;
    }
    ViewMove2D(dx, dy);
    ViewZoom2D(1.3, 1.3);
}

void View2D::TransformPoint2D(double u, double v, double& x, double& y) const {
    const Matrix3& m = ViewMatrix2D;
    const double xs = u * Scale2DX, ys = v * Scale2DY;
    x = (xs * m[0][0] + ys * m[1][0] + m[2][0]) / m[2][2];
    y = (xs * m[0][1] + ys * m[1][1] + m[2][1]) / m[2][2];
}

double View2D::MapX2D(double x) {
    double p = (x - WorldX1) * PixelsPerUnit2DX;
    // The negated test also catches NaN, which ends at −MapLimit2D. The clamp keeps the later int
    // conversion in range, and the flag makes the next zoom halve the view.
    if (!(p >= -MapLimit2D && p <= MapLimit2D)) {
        p = p > 0 ? MapLimit2D : -MapLimit2D;
        ZoomLimitHit2D = true;
    }
    return p;
}

double View2D::MapY2D(double y) {
    double p = (y - WorldY1) * PixelsPerUnit2DY;
    if (!(p >= -MapLimit2D && p <= MapLimit2D)) {
        p = p > 0 ? MapLimit2D : -MapLimit2D;
        ZoomLimitHit2D = true;
    }
    return p;
}

bool View2D::PrepareInverse() {
    inverseValid_ = Invert(ViewMatrix2D, inverse_);
    return inverseValid_;
}

void View2D::InversePoint2D(double px, double py, double& u, double& v) const {
    if (!inverseValid_) {
        u = v = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    // Undoes the pixel mapping, including the y flip against the page height; PixelX's rounding is
    // not undone, so the point is the pixel's exact position.
    const double x = px / PixelsPerUnit2DX + WorldX1;
    const double y = (PageHeightPx - py) / PixelsPerUnit2DY + WorldY1;
    const Matrix3& m = inverse_;
    const double w = x * m[0][2] + y * m[1][2] + m[2][2];
    u = (x * m[0][0] + y * m[1][0] + m[2][0]) / w / Scale2DX;
    v = (x * m[0][1] + y * m[1][1] + m[2][1]) / w / Scale2DY;
}

double View2D::DragZoomFactor(int dy, int clientHeight) {
    // For example, dy = 30 in a 600 px area gives 1.15. A fast upward drag giving a negative
    // factor is floored at 0.1.
    const double f = 1 + 3.0 * dy / std::max(clientHeight, 1);
    return std::max(f, 0.1);
}

}  // namespace fento
