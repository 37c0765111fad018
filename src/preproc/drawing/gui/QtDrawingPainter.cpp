/*
 * Implements the drawing's canvas on a QPainter. Each shape call first sets the pen and brush from
 * the canvas values and then draws, and colours arrive as packed integers that DrawingColor
 * converts. Text is placed by its top edge, and images are decoded from encoded bytes.
 */
#include "preproc/drawing/gui/QtDrawingPainter.h"

#include <QImage>
#include <QString>

namespace fento::gui {

QColor DrawingColor(std::uint32_t bgr) {
    // The low byte is red, the next green and the next blue; the top byte is ignored. So 0x0000FF
    // gives red and 0xFF0000 gives blue.
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

namespace {

Qt::PenStyle QtPenStyle(PenStyle style) {
    switch (style) {
    case PenStyle::Dashed: return Qt::DashLine;
    case PenStyle::Dotted: return Qt::DotLine;
    // Any other style, solid included, draws a solid line.
    default: return Qt::SolidLine;
    }
}

// The material list's hatches 2..7: horizontal, vertical, both diagonals, cross, diagonal cross.
Qt::BrushStyle HatchStyle(int hatch) {
    switch (hatch) {
    case 2: return Qt::HorPattern;
    case 3: return Qt::VerPattern;
    case 4: return Qt::FDiagPattern;
    case 5: return Qt::BDiagPattern;
    case 6: return Qt::CrossPattern;
    // Every other number, 7 included, gives the diagonal cross.
    default: return Qt::DiagCrossPattern;
    }
}

}  // namespace

void QtDrawingPainter::Apply(const CanvasPen& pen, const CanvasBrush& brush) {
    // Pen and brush are set on every call, because the painter keeps the last ones between shapes.
    QPen qpen(DrawingColor(pen.Color));
    qpen.setStyle(QtPenStyle(pen.Style));
    qpen.setWidth(pen.Width);
    painter_.setPen(qpen);
    switch (brush.Fill) {
    case CanvasBrush::Kind::None: painter_.setBrush(Qt::NoBrush); break;
    case CanvasBrush::Kind::Solid: painter_.setBrush(DrawingColor(brush.Color)); break;
    case CanvasBrush::Kind::Hatch:
        painter_.setBrush(QBrush(DrawingColor(brush.Color), HatchStyle(brush.Hatch)));
        break;
    }
}

void QtDrawingPainter::Clear(std::uint32_t color) {
    painter_.fillRect(QRect(0, 0, width_, height_), DrawingColor(color));
}

void QtDrawingPainter::Rectangle(double left, double top, double right, double bottom,
                                 const CanvasPen& pen, const CanvasBrush& brush) {
    Apply(pen, brush);
    // The edges are turned into the origin and size that QRectF takes.
    painter_.drawRect(QRectF(left, top, right - left, bottom - top));
}

void QtDrawingPainter::Line(double x1, double y1, double x2, double y2, const CanvasPen& pen) {
    // A line is drawn with a default brush, since only the pen matters for it.
    Apply(pen, {});
    painter_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void QtDrawingPainter::Circle(double x, double y, double radius, const CanvasPen& pen,
                              const CanvasBrush& brush) {
    Apply(pen, brush);
    painter_.drawEllipse(QPointF(x, y), radius, radius);
}

void QtDrawingPainter::Text(double x, double y, const std::string& text, std::uint32_t color) {
    // Text uses a plain pen of its colour, not a canvas pen.
    painter_.setPen(DrawingColor(color));
    const QFontMetricsF metrics(painter_.font());
    // y is the top of the text but drawText takes the baseline, so the font's ascent is added:
    // with ascent 12, y 100 draws on baseline 112. The text is read as UTF-8.
    painter_.drawText(QPointF(x, y + metrics.ascent()), QString::fromStdString(text));
}

void QtDrawingPainter::Image(double left, double top, double right, double bottom, const std::string& bytes) {
    QImage image;
    // The image format is detected from the bytes; data that does not decode draws nothing.
    if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()))) return;
    // The image is scaled to fill the rectangle between the given corners.
    painter_.drawImage(QRectF(QPointF(left, top), QPointF(right, bottom)), image);
}

}  // namespace fento::gui
