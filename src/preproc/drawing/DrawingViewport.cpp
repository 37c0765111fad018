/*
 * Converts between canvas pixels and drawing units using one integer divisor and a centre point,
 * and changes both for zooming, scrolling and fitting. Every new divisor passes through
 * ClampDivisor, so it stays in 1..100. SetDivisor, ZoomAt, Fit and ZoomBack first store the
 * current divisor and centre in previous_, which is what ZoomBack restores.
 */
#include "preproc/drawing/DrawingViewport.h"

#include <algorithm>
#include <cmath>

#include "core/Helpers.h"

namespace fento {

namespace {

// Takes long long so that Fit's rounded-up ratio and 100 − position + 1 are clamped before
// narrowing to int; for example 0 becomes 1 and 101 becomes 100.
int ClampDivisor(long long divisor) {
    return static_cast<int>(std::clamp<long long>(divisor, DrawingViewport::MinDivisor,
                                                  DrawingViewport::MaxDivisor));
}

}  // namespace

void DrawingViewport::SetSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

// Example: divisor 10, width 400, centre X 0: drawing x 100 lands at 100 / 10 + 200 = pixel 210,
// and ToDrawing maps pixel 210 back to 100.
PixelPoint DrawingViewport::ToPixels(double x, double y) const {
    return {(x - centre_.X) / divisor_ + width_ / 2.0, (y - centre_.Y) / divisor_ + height_ / 2.0};
}

DrawingPointF DrawingViewport::ToDrawing(PixelPoint pixel) const {
    return {(pixel.X - width_ / 2.0) * divisor_ + centre_.X,
            (pixel.Y - height_ / 2.0) * divisor_ + centre_.Y};
}

void DrawingViewport::Remember() { previous_ = Zoom{divisor_, centre_}; }

void DrawingViewport::SetDivisor(int divisor) {
    const int clamped = ClampDivisor(divisor);
    // An unchanged divisor leaves previous_ alone, so ZoomBack still returns to the zoom before.
    if (clamped == divisor_) return;
    Remember();
    divisor_ = clamped;
}

void DrawingViewport::ZoomAt(int divisor, PixelPoint pixel) {
    const DrawingPointF fixed = ToDrawing(pixel);
    const int clamped = ClampDivisor(divisor);
    if (clamped == divisor_) return;
    Remember();
    divisor_ = clamped;
    // The point under the pixel stays under it.
    centre_.X = fixed.X - (pixel.X - width_ / 2.0) * divisor_;
    centre_.Y = fixed.Y - (pixel.Y - height_ / 2.0) * divisor_;
}

void DrawingViewport::ScrollPixels(double dx, double dy) {
    centre_.X -= dx * divisor_;
    centre_.Y -= dy * divisor_;
}

void DrawingViewport::Fit(const DrawingBounds& bounds) {
    Remember();
    const double usableWidth = std::max(1, width_ - 2 * FitMargin);
    const double usableHeight = std::max(1, height_ - 2 * FitMargin);
    // Example: a canvas 424 pixels wide leaves 400 usable; bounds 2000 units wide need 5 units per
    // pixel, so the divisor becomes 5. Empty bounds give 0, which is clamped to 1.
    const double needed = std::max(static_cast<double>(bounds.Right - bounds.Left) / usableWidth,
                                   static_cast<double>(bounds.Bottom - bounds.Top) / usableHeight);
    // The smallest whole divisor that shows everything, within the track bar's range.
    divisor_ = ClampDivisor(static_cast<long long>(std::ceil(std::min(needed, 1e6))));
    centre_ = {(static_cast<double>(bounds.Left) + static_cast<double>(bounds.Right)) / 2,
               (static_cast<double>(bounds.Top) + static_cast<double>(bounds.Bottom)) / 2};
}

bool DrawingViewport::ZoomBack() {
    if (!previous_) return false;
    const Zoom back = *previous_;
    // Storing the zoom being left means a second ZoomBack returns to it, so repeated calls toggle
    // between two zooms.
    Remember();
    divisor_ = back.Divisor;
    centre_ = back.Centre;
    return true;
}

int DrawingViewport::DivisorForPosition(int position) {
    return ClampDivisor(static_cast<long long>(MaxDivisor) - position + 1);
}

std::string DrawingViewport::ScaleText(float drawingScaleFactor) const {
    return "1:" + FormatValue(divisor_ / 10.0 * drawingScaleFactor, true);
}

}  // namespace fento
