/*
 * Implements Canvas2D with Qt in two modes. On an image it opens its own painter lazily and ends
 * it before handing out raw pixels. On another device's active painter it draws through that
 * painter and hands out an empty pixel buffer. Colours arrive as 0x00BBGGRR and go through
 * ToQColor, and every outline pen takes the current pen width.
 */
#include "post/view2d/gui/QtCanvas2D.h"

#include <QFontMetrics>
#include <QPolygon>

namespace fento::gui {

// Red is the low byte and blue the third; the top byte is ignored. For example, 0x000080FF gives
// red 255, green 128, blue 0.
QColor ToQColor(std::uint32_t colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

// The page is the whole image, and no painter is opened until the first drawing call.
QtCanvas2D::QtCanvas2D(QImage& image, const QFont& font) : image_(&image), page_(image.rect()), font_(font) {}

// The caller's painter must already be active; this canvas neither begins nor ends it.
QtCanvas2D::QtCanvas2D(QPainter& painter, const QRect& page, const QFont& font)
    : external_(&painter), page_(page), font_(font) {
    external_->setRenderHint(QPainter::Antialiasing, false);
    external_->setFont(font_);
}

QtCanvas2D::~QtCanvas2D() = default;

// Creates the image painter on demand. After BeginPixels has reset it, the next drawing call opens
// a new one, so drawing can resume after the pixel writes.
QPainter& QtCanvas2D::painter() {
    if (external_) return *external_;
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(image_);
        painter_->setRenderHint(QPainter::Antialiasing, false);
        painter_->setFont(font_);
    }
    return *painter_;
}

QPen QtCanvas2D::pen(std::uint32_t colour) const {
    QPen p(ToQColor(colour));
    p.setWidth(penWidth_);
    return p;
}

void QtCanvas2D::FillBackground(std::uint32_t colour) { painter().fillRect(page_, ToQColor(colour)); }

// x and y must each hold count entries; the polygon is outlined with the pen and filled with the
// fill colour.
void QtCanvas2D::Polygon(const int* x, const int* y, int count, std::uint32_t fill, std::uint32_t colour) {
    QPolygon polygon(count);
    for (int c = 0; c < count; ++c) polygon.setPoint(c, x[c], y[c]);
    QPainter& p = painter();
    p.setPen(pen(colour));
    p.setBrush(ToQColor(fill));
    p.drawPolygon(polygon);
}

void QtCanvas2D::Line(int x1, int y1, int x2, int y2, std::uint32_t colour, PenStyle style) {
    QPainter& p = painter();
    QPen qpen = pen(colour);
    qpen.setStyle(style == PenStyle::Dashed ? Qt::DashLine : style == PenStyle::Dotted ? Qt::DotLine : Qt::SolidLine);
    p.setPen(qpen);
    // A zero-length line becomes a single point.
    if (x1 == x2 && y1 == y2) p.drawPoint(x1, y1);
    else p.drawLine(x1, y1, x2, y2);
}

// y is the top of the text box: the baseline goes at y plus the ascent. A background box as wide
// as the text and one line high is filled first.
void QtCanvas2D::Text(int x, int y, std::string_view text, std::uint32_t colour, std::uint32_t background) {
    QPainter& p = painter();
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetrics metrics(p.font(), p.device());
    p.fillRect(QRect(x, y, metrics.horizontalAdvance(s), metrics.height()), ToQColor(background));
    p.setPen(ToQColor(colour));
    p.drawText(x, y + metrics.ascent(), s);
}

// Placed like Text, with the same top-based y, but with no background box.
void QtCanvas2D::PlainText(int x, int y, std::string_view text, std::uint32_t colour) {
    QPainter& p = painter();
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetrics metrics(p.font(), p.device());
    p.setPen(ToQColor(colour));
    p.drawText(x, y + metrics.ascent(), s);
}

TextSize QtCanvas2D::MeasureText(std::string_view text) {
    QPainter& p = painter();
    const QFontMetrics metrics(p.font(), p.device());
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return {metrics.horizontalAdvance(s), metrics.height()};
}

// For an image, the painter is ended first, and the buffer points at the image's own pixels, each
// row counted in 32-bit words: a stride of 4000 bytes gives 1000. Otherwise a one-element scratch
// buffer is returned with zero width, height and stride.
PixelBuffer QtCanvas2D::BeginPixels() {
    if (image_) {
        painter_.reset();
        return {reinterpret_cast<std::uint32_t*>(image_->bits()), image_->width(), image_->height(),
                image_->bytesPerLine() / 4};
    }
    // A device without pixels of its own: a scratch page nobody shows.
    scratch_.assign(1, 0);
    return {scratch_.data(), 0, 0, 0};
}

// Nothing to end: the image painter reopens by itself on the next drawing call.
void QtCanvas2D::EndPixels() {}

}  // namespace fento::gui
