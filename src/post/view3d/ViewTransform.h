#pragma once
// The 3-D view's software pipeline: a 4 × 4 view matrix acting on row vectors ([x y z 1] · M,
// every matrix affine), the operations that change it, and the mapping of transformed points
// to window pixels. Model coordinates are metres, multiplied by ScaleX/Y/Z (1/Extent) before
// the matrix; the transformed plane is mapped so that WorldWindow fills the view area.

#include <array>

#include "core/model/Grid.h"

namespace fento {

using Matrix4 = std::array<std::array<double, 4>, 4>;

void MatrixIdentity(Matrix4& matrix);
// result := a · b; result may be a or b.
void MatrixMultiply(const Matrix4& a, const Matrix4& b, Matrix4& result);

struct ViewPoint {
    double X = 0, Y = 0, Z = 0;
};

// Pixel coordinates beyond ±MapLimit are replaced by ±MapReplacement and set ZoomLimitHit.
inline constexpr double MapLimit = 15000;
inline constexpr double MapReplacement = 10000;

class ViewTransform {
public:
    ViewTransform();

    Matrix4 ViewMatrix{};

    // Screen mapping: the view area in pixels and the rectangle of the transformed plane that
    // fills it (also the visibility rectangle of faces and boxes).
    int ViewLeft = 0, ViewBottom = 0, ViewWidth = 1, ViewHeight = 1;
    double WorldX1 = -1.3, WorldY1 = -0.7, WorldX2 = 1.6, WorldY2 = 1.2;
    double PixelsPerUnitX = 1, PixelsPerUnitY = 1;
    bool ZoomLimitHit = false;

    // Normalisation of the model (divisors in m) and the drawn axis lengths (normalised units).
    double ExtentX = 1, ExtentY = 1, ExtentZ = 1;
    double ScaleX = 1, ScaleY = 1, ScaleZ = 1;
    float AxisLengthX = 1, AxisLengthY = 1, AxisLengthZ = 1;
    // The model's total lengths (m) the extents were last computed from.
    std::array<float, 3> FittedLengths{};
    double DefaultTiltX = -65.0;   // degrees about x of the default orientation
    double DefaultTurnZ = -135.0;  // degrees about z

    // ViewMatrix := ViewMatrix · T (translation in view units).
    void Translate(double dx, double dy, double dz);
    // ViewMatrix := ViewMatrix · R, about view axis 0 x, 1 y, 2 z, angle in degrees.
    void Rotate(int axis, double degrees);
    // ViewMatrix := ViewMatrix · diag(sx, sy, sz, 1). While ZoomLimitHit is set the factor is
    // 0.9 whatever was asked; returns true then (the caller clears its abort flags).
    bool Scale(double sx, double sy, double sz);

    // [x y z 1] · ViewMatrix (x, y, z already multiplied by ScaleX/Y/Z).
    ViewPoint Transform(double x, double y, double z) const;

    // Pixel coordinate before the y flip, clamped to the safe range (sets ZoomLimitHit).
    double MapX(double x);
    double MapY(double y);
    // Window pixel of a transformed x or y: Round(MapX), ViewHeight − Round(MapY) (ties to even).
    int PixelX(double x);
    int PixelY(double y);
    bool InWorldWindow(double x, double y) const {
        return x >= WorldX1 && x <= WorldX2 && y >= WorldY1 && y <= WorldY2;
    }

    // The view area of width × height pixels (one logical unit per pixel).
    void SetupCanvasMapping(int width, int height);
    // WorldWindow by the visibility of the upper tool panel, and the pixels per unit.
    void SetWindowMapping(bool toolPanelVisible);
    // Extents and axis lengths from the model's total lengths; maximize normalises each axis
    // by its own length.
    void ComputeExtents(const NumericalGrid& grid, bool maximize);
    // Extents, identity matrix, scales and window mapping.
    void ResetView(const NumericalGrid& grid, bool maximize, bool toolPanelVisible);
    // A model of other lengths than the view was fitted to: extents and scales anew, so that
    // the whole model is seen; the rotation, zoom and shift of the view are kept. False when
    // the lengths are the fitted ones.
    bool RefitToModel(const NumericalGrid& grid, bool maximize);
    // The default rotation and zoom.
    void SetDefaultOrientation();
};

}  // namespace fento
