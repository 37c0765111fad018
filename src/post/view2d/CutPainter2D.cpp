/*
 * Draws cut points onto the canvas by first passing each through the view's 2-D transform and then
 * its pixel mapping in Pixel, so every primitive here shares that one path. The text helpers
 * measure the text, work out its top-left pixel from the anchor point, and then hand it to TextAt,
 * which draws a boxed text when a box colour is given and a bare one otherwise.
 */
#include "post/view2d/CutPainter2D.h"

namespace fento {

// The order matters: TransformPoint2D gives view coordinates, and only those can go to PixelX and
// PixelY.
void CutPainter2D::Pixel(double u, double v, int& px, int& py) {
    double x = 0, y = 0;
    view_.TransformPoint2D(u, v, x, y);
    px = view_.PixelX(x);
    py = view_.PixelY(y);
}

void CutPainter2D::Line(double u1, double v1, double u2, double v2, Colour pen) {
    int x1, y1, x2, y2;
    Pixel(u1, v1, x1, y1);
    Pixel(u2, v2, x2, y2);
    canvas_.Line(x1, y1, x2, y2, pen, PenStyle::Solid);
}

void CutPainter2D::Point(double u, double v, Colour colour) {
    int x, y;
    Pixel(u, v, x, y);
    if (printing_) canvas_.Line(x, y, x + 1, y + 1, colour, PenStyle::Solid);
    else canvas_.Line(x, y, x, y, colour, PenStyle::Solid);
}

void CutPainter2D::FilledPolygon(const double* u, const double* v, int count, Colour colour) {
    int x[8], y[8];
    // The pixel buffers hold eight vertices, so any points past the eighth are ignored; a count of
    // 10 draws the first 8.
    count = count > 8 ? 8 : count;
    for (int c = 0; c < count; ++c) Pixel(u[c], v[c], x[c], y[c]);
    canvas_.Polygon(x, y, count, colour, colour);
}

void CutPainter2D::TextAt(int x, int y, const std::string& text, Colour colour, std::optional<Colour> box) {
    if (box) canvas_.Text(x, y, text, colour, *box);
    else canvas_.PlainText(x, y, text, colour);
}

void CutPainter2D::TextCentred(double u, double v, const std::string& text, Colour colour,
                               std::optional<Colour> box) {
    int x, y;
    Pixel(u, v, x, y);
    const TextSize size = canvas_.MeasureText(text);
    // Half the measured size is taken off both axes; a 40 × 12 text at pixel (100, 50) gets its
    // top-left corner at (80, 44).
    TextAt(x - size.Width / 2, y - size.Height / 2, text, colour, box);
}

void CutPainter2D::TextLeft(double u, double v, const std::string& text, Colour colour,
                            std::optional<Colour> box) {
    int x, y;
    Pixel(u, v, x, y);
    const TextSize size = canvas_.MeasureText(text);
    TextAt(x, y - size.Height / 2, text, colour, box);
}

void CutPainter2D::LabelTowards(double u1, double v1, double u2, double v2, const std::string& text,
                                Colour colour, std::optional<Colour> box) {
    int x1, y1, x2, y2;
    Pixel(u1, v1, x1, y1);
    Pixel(u2, v2, x2, y2);
    const TextSize size = canvas_.MeasureText(text);
    const int across = size.Width / 2 + 5;
    const int along = size.Height / 2 + (printing_ ? 10 : 0);
    // Example: a 30 × 10 text from pixel (100, 100) towards (150, 80) on screen gives across 20
    // and along 5, so the centre is at (120, 95) and the top-left corner at (105, 90).
    const int cx = x1 + (x2 > x1 ? across : x2 < x1 ? -across : 0);
    const int cy = y1 + (y2 > y1 ? along : y2 < y1 ? -along : 0);
    TextAt(cx - size.Width / 2, cy - size.Height / 2, text, colour, box);
}

}  // namespace fento
