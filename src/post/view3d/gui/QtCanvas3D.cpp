/*
 * Draws the 3-D view's primitives onto a caller-supplied QPainter, turning every 0x00BBGGRR colour
 * into a QColor through ColourOf. The constructor turns antialiasing off and sets the font once.
 * Text and MeasureText share one QFontMetrics built from that font, so a measured box matches the
 * drawn text.
 */
#include "post/view3d/gui/QtCanvas3D.h"

#include <QPoint>

namespace fento::gui {

QtCanvas3D::QtCanvas3D(QPainter& painter, int width, int height, const QFont& font)
    : painter_(painter), width_(width), height_(height), metrics_(font) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setFont(font);
}

void QtCanvas3D::FillBackground(std::uint32_t colour) {
    painter_.fillRect(0, 0, width_, height_, ColourOf(colour));
}

void QtCanvas3D::Polygon(const int* x, const int* y, int count, std::uint32_t fill, std::uint32_t pen) {
    QPoint points[8];
    // Points after the eighth are dropped, since the array holds eight.
    count = std::min(count, 8);
    for (int n = 0; n < count; ++n) points[n] = QPoint(x[n], y[n]);
    painter_.setPen(ColourOf(pen));
    painter_.setBrush(ColourOf(fill));
    painter_.drawPolygon(points, count);
}

void QtCanvas3D::Line(int x1, int y1, int x2, int y2, std::uint32_t pen, PenStyle style) {
    QPen qpen(ColourOf(pen));
    qpen.setStyle(style == PenStyle::Dashed   ? Qt::DashLine
                  : style == PenStyle::Dotted ? Qt::DotLine
                                              : Qt::SolidLine);
    painter_.setPen(qpen);
    painter_.drawLine(x1, y1, x2, y2);
}

void QtCanvas3D::Text(int x, int y, std::string_view text, std::uint32_t colour, std::uint32_t background) {
    // The length is passed explicitly because a string_view need not end in a null.
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    painter_.setBackgroundMode(Qt::OpaqueMode);
    painter_.setBackground(ColourOf(background));
    painter_.setPen(ColourOf(colour));
    // drawText takes a baseline, so adding the ascent makes y the top of the text.
    painter_.drawText(x, y + metrics_.ascent(), string);
    // Back to transparent, or later dashed and dotted lines would paint their gaps in the
    // background colour.
    painter_.setBackgroundMode(Qt::TransparentMode);
}

TextSize QtCanvas3D::MeasureText(std::string_view text) {
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return {metrics_.horizontalAdvance(string), metrics_.height()};
}

}  // namespace fento::gui
