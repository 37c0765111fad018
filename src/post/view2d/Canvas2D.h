#pragma once
// What the 2-D view draws on: the primitives of the 3-D view's canvas, plus direct access to
// the pixels for the pixel-by-pixel field. Pixels are 0xFFRRGGBB words, rows top down.

#include <cstddef>
#include <cstdint>

#include "post/view3d/Canvas3D.h"

namespace fento {

struct PixelBuffer {
    std::uint32_t* Data = nullptr;
    int Width = 0, Height = 0;
    std::ptrdiff_t Stride = 0;  // words from one row to the next
    std::uint32_t* Row(int y) const { return Data + Stride * y; }
};

class Canvas2D : public Canvas3D {
public:
    // The pixels of the drawing area, valid until EndPixels; no other call comes between.
    virtual PixelBuffer BeginPixels() = 0;
    virtual void EndPixels() = 0;
    // Width of the lines that follow, in device pixels; 0 is the thinnest line the device has.
    virtual void SetPenWidth(int width) = 0;
    // A text with its top-left corner at (x, y), without a box behind it.
    virtual void PlainText(int x, int y, std::string_view text, std::uint32_t colour) = 0;
};

// 0x00BBGGRR → 0xFFRRGGBB.
inline std::uint32_t PixelOf(std::uint32_t colour) {
    return 0xFF000000u | ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

}  // namespace fento
