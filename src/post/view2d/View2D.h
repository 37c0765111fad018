#pragma once
// The 2-D view: a 3 × 3 view matrix acting on row vectors [x y 1] (translation in row 2), the
// normalising scales, the world window that fills the page, and the mapping of transformed
// points to pixels and back. Cut coordinates u, v are metres; view units are normalised.

#include <array>
#include <cmath>

namespace fento {

class Cut2D;

using Matrix3 = std::array<std::array<double, 3>, 3>;

// Mapped pixel coordinates beyond ±MapLimit2D are clamped and set ZoomLimitHit2D.
inline constexpr double MapLimit2D = 100000;

class View2D {
public:
    View2D();

    Matrix3 ViewMatrix2D{};
    double Scale2DX = 1, Scale2DY = 1;
    double Extent2DX = 1, Extent2DY = 1;
    double WorldX1 = -0.8, WorldY1 = -0.5, WorldX2 = 1.2, WorldY2 = 0.5;
    int PageWidthPx = 1, PageHeightPx = 1;
    double PixelsPerUnit2DX = 1, PixelsPerUnit2DY = 1;
    bool ZoomLimitHit2D = false;

    // ViewMatrix2D := ViewMatrix2D · M for a move (view units), a rotation (degrees) or a
    // zoom. While ZoomLimitHit2D is set a zoom halves the view whatever was asked, clears the
    // flag and returns true (the caller tells "Zoom limit reached!").
    void ViewMove2D(double dx, double dy);
    void ViewRotate2D(double degrees);
    bool ViewZoom2D(double fx, double fy);

    // The page in pixels, then the world window (screen or printer layout) and the factors.
    void SetPageSize(int width, int height) {
        PageWidthPx = width > 0 ? width : 1;
        PageHeightPx = height > 0 ? height : 1;
    }
    void SetWindow2D(bool printer);
    // Extents from the cut; unless maximize both are 1.1 × the longer side.
    void ComputeExtents2D(const Cut2D& cut, bool maximize);
    void ResetView2D(bool printer);
    // Moves the cut near the lower left of the window and zooms by 1.3.
    void InitialFraming2D(const Cut2D& cut);

    // Transformed point of cut point (u, v).
    void TransformPoint2D(double u, double v, double& x, double& y) const;
    // Pixel coordinate before rounding and flipping, clamped.
    double MapX2D(double x);
    double MapY2D(double y);
    // Window pixel of a transformed point (y down), rounding ties to even.
    int PixelX(double x) { return static_cast<int>(std::nearbyint(MapX2D(x))); }
    int PixelY(double y) { return PageHeightPx - static_cast<int>(std::nearbyint(MapY2D(y))); }
    bool InWorldWindow(double x, double y) const {
        return x >= WorldX1 && x <= WorldX2 && y >= WorldY1 && y <= WorldY2;
    }

    // Inverts the view matrix for InversePoint2D; once per drawing. False for a singular
    // matrix (InversePoint2D then gives NaN).
    bool PrepareInverse();
    // The cut point under pixel (px, py) (y down), by the inverse of the last PrepareInverse.
    void InversePoint2D(double px, double py, double& u, double& v) const;

    // Zoom factor of a left-button drag step of dy pixels (down positive) in a client area of
    // the given height, kept positive.
    static double DragZoomFactor(int dy, int clientHeight);

private:
    void multiply(const Matrix3& m);
    Matrix3 inverse_{};
    bool inverseValid_ = false;
};

}  // namespace fento
