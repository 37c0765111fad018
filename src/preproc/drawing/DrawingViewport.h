#pragma once
// DrawingViewport: how the drawing maps onto the canvas. A pixel holds Divisor() drawing units
// along both axes (zoom = 1 / divisor); the divisor is an integer 1..100, the range of the
// zoom track bar (position = 100 - divisor + 1), so that every zoom the viewport reaches, Fit
// included, is one the bar can show. Drawing y grows downwards, as pixel y does.

#include <cstdint>
#include <optional>
#include <string>

namespace fento {

// A rectangle in drawing units (Left <= Right, Top <= Bottom).
struct DrawingBounds {
    std::int64_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// A point in pixels of the canvas, origin at its top-left corner.
struct PixelPoint {
    double X = 0, Y = 0;
};

// A point in drawing units, not rounded.
struct DrawingPointF {
    double X = 0, Y = 0;
};

class DrawingViewport {
public:
    static constexpr int MinDivisor = 1;
    static constexpr int MaxDivisor = 100;
    // Free pixels kept around a fitted drawing on each side.
    static constexpr int FitMargin = 12;

    // Canvas size in pixels (at least 1 × 1).
    void SetSize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Drawing units per pixel, 1..100.
    int Divisor() const { return divisor_; }
    // The drawing point shown at the middle of the canvas.
    DrawingPointF Centre() const { return centre_; }
    void SetCentre(DrawingPointF centre) { centre_ = centre; }

    PixelPoint ToPixels(double x, double y) const;
    DrawingPointF ToDrawing(PixelPoint pixel) const;

    // Sets the divisor (clamped to 1..100) keeping the middle of the canvas; remembers the
    // previous zoom for ZoomBack.
    void SetDivisor(int divisor);
    // Sets the divisor keeping the drawing point under pixel where it is.
    void ZoomAt(int divisor, PixelPoint pixel);
    // Moves the drawing with the mouse by (dx, dy) pixels.
    void ScrollPixels(double dx, double dy);
    // Shows bounds as large as the divisor range allows, in the middle of the canvas.
    void Fit(const DrawingBounds& bounds);
    // Returns to the zoom before the last change of divisor or fit; false when there is none.
    bool ZoomBack();

    // Track bar position for the present divisor, and the divisor of a position (1..100).
    int TrackBarPosition() const { return MaxDivisor - divisor_ + 1; }
    static int DivisorForPosition(int position);

    // The scale label's text: "1:" + divisor / 10 × scale factor.
    std::string ScaleText(float drawingScaleFactor) const;

private:
    void Remember();

    int width_ = 1, height_ = 1;
    int divisor_ = 10;
    DrawingPointF centre_{};
    struct Zoom {
        int Divisor;
        DrawingPointF Centre;
    };
    std::optional<Zoom> previous_;
};

}  // namespace fento
