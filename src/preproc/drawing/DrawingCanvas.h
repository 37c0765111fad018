#pragma once
// DrawingCanvas: what the drawing renderer paints on. Coordinates are pixels of the target
// (origin top-left); colours are 0x00BBGGRR as the drawing and the material file keep them,
// converted by the painter that implements the interface.

#include <cstdint>
#include <string>

#include "core/PenStyle.h"

namespace fento {

struct CanvasPen {
    std::uint32_t Color = 0;
    PenStyle Style = PenStyle::Solid;
    int Width = 1;
};

// A fill: none, solid, or one of the hatches of the material list's brush styles (2..7).
struct CanvasBrush {
    enum class Kind { None, Solid, Hatch };
    Kind Fill = Kind::None;
    std::uint32_t Color = 0;
    int Hatch = 0;  // 2..7 for Kind::Hatch
};

class DrawingCanvas {
public:
    virtual ~DrawingCanvas() = default;
    // The whole target in one colour.
    virtual void Clear(std::uint32_t color) = 0;
    // An axis-parallel rectangle, left <= right and top <= bottom.
    virtual void Rectangle(double left, double top, double right, double bottom,
                           const CanvasPen& pen, const CanvasBrush& brush) = 0;
    virtual void Line(double x1, double y1, double x2, double y2, const CanvasPen& pen) = 0;
    virtual void Circle(double x, double y, double radius, const CanvasPen& pen,
                        const CanvasBrush& brush) = 0;
    // Text with its top-left corner at (x, y); UTF-8.
    virtual void Text(double x, double y, const std::string& text, std::uint32_t color) = 0;
    // An encoded picture (as imported) stretched over the rectangle; canvases that cannot
    // decode pictures leave it out.
    virtual void Image(double left, double top, double right, double bottom, const std::string& bytes) {
        (void)left, (void)top, (void)right, (void)bottom, (void)bytes;
    }
};

}  // namespace fento
