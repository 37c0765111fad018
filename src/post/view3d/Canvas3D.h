#pragma once
// What the 3-D view draws on: filled polygons, lines and texts in window pixels (y down),
// colours 0x00BBGGRR. The window paints onto an image; tests record the calls. The canvas
// also reports the size of a text in its present font.

#include <cstdint>
#include <string_view>

#include "core/PenStyle.h"

namespace fento {

struct TextSize {
    int Width = 0, Height = 0;
};

class Canvas3D {
public:
    virtual ~Canvas3D() = default;
    // Fills the whole view area.
    virtual void FillBackground(std::uint32_t colour) = 0;
    // A closed polygon of count corners, filled with fill and outlined with pen.
    virtual void Polygon(const int* x, const int* y, int count, std::uint32_t fill,
                         std::uint32_t pen) = 0;
    virtual void Line(int x1, int y1, int x2, int y2, std::uint32_t pen, PenStyle style) = 0;
    // A text (UTF-8) with its top-left corner at (x, y), over an opaque background of the
    // given colour.
    virtual void Text(int x, int y, std::string_view text, std::uint32_t colour,
                      std::uint32_t background) = 0;
    virtual TextSize MeasureText(std::string_view text) = 0;
};

}  // namespace fento
