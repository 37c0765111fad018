#pragma once
// The drawing primitives of the 2-D view that take points of the cut (2-D coordinates u, v in
// metres, Cut2D) and draw them through the view's transform and pixel mapping onto a canvas.
// On the printer a point is a one-pixel line to the pixel below right, and labels keep a
// larger distance from their point.

#include <optional>
#include <string>

#include "post/view2d/Canvas2D.h"
#include "post/ColourScale.h"
#include "post/view2d/View2D.h"

namespace fento {

class CutPainter2D {
public:
    CutPainter2D(View2D& view, Canvas2D& canvas, bool printing)
        : view_(view), canvas_(canvas), printing_(printing) {}

    bool Printing() const { return printing_; }
    View2D& View() { return view_; }
    Canvas2D& Canvas() { return canvas_; }

    // Window pixel (y down) of a cut point.
    void Pixel(double u, double v, int& px, int& py);

    virtual ~CutPainter2D() = default;

    virtual void Line(double u1, double v1, double u2, double v2, Colour pen);
    void Point(double u, double v, Colour colour);
    // A closed polygon of count cut points, filled and outlined in one colour.
    void FilledPolygon(const double* u, const double* v, int count, Colour colour);
    // A text centred on a point; box: the colour of a box behind it, none for a bare text.
    void TextCentred(double u, double v, const std::string& text, Colour colour,
                     std::optional<Colour> box = std::nullopt);
    // A text with its left edge at the point, vertically centred on it.
    void TextLeft(double u, double v, const std::string& text, Colour colour,
                  std::optional<Colour> box = std::nullopt);
    // The label of point 1 placed towards point 2: its centre moves from point 1 by half the
    // text width + 5 pixels across and half the text height (+ 10 on the printer) along, in
    // the direction of point 2; no move along an axis where both map to the same pixel.
    void LabelTowards(double u1, double v1, double u2, double v2, const std::string& text,
                      Colour colour, std::optional<Colour> box = std::nullopt);
    // A text at a pixel position (top-left corner).
    void TextAt(int x, int y, const std::string& text, Colour colour, std::optional<Colour> box);

private:
    View2D& view_;
    Canvas2D& canvas_;
    bool printing_;
};

}  // namespace fento
