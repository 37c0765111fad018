#pragma once
// The 2-D view's canvas on a paint device: primitives through a QPainter without
// antialiasing. On an image the pixel-by-pixel field writes the image's own pixels (the
// painter is ended meanwhile, so only one painter is ever active on the image); on a printer
// or an SVG page the view draws the field cell by cell and asks for no pixels.

#include <QFont>
#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

#include "post/view2d/Canvas2D.h"

namespace fento::gui {

class QtCanvas2D : public Canvas2D {
public:
    QtCanvas2D(QImage& image, const QFont& font);
    // A canvas on an active painter of another device (printer, SVG generator).
    QtCanvas2D(QPainter& painter, const QRect& page, const QFont& font);
    ~QtCanvas2D() override;

    void FillBackground(std::uint32_t colour) override;
    void Polygon(const int* x, const int* y, int count, std::uint32_t fill, std::uint32_t pen) override;
    void Line(int x1, int y1, int x2, int y2, std::uint32_t pen, PenStyle style) override;
    void Text(int x, int y, std::string_view text, std::uint32_t colour, std::uint32_t background) override;
    void PlainText(int x, int y, std::string_view text, std::uint32_t colour) override;
    TextSize MeasureText(std::string_view text) override;
    PixelBuffer BeginPixels() override;
    void EndPixels() override;
    void SetPenWidth(int width) override { penWidth_ = width < 0 ? 0 : width; }

private:
    QPainter& painter();
    QPen pen(std::uint32_t colour) const;
    QImage* image_ = nullptr;
    QPainter* external_ = nullptr;
    QRect page_;
    QFont font_;
    std::unique_ptr<QPainter> painter_;
    std::vector<std::uint32_t> scratch_;
    int penWidth_ = 1;
};

// 0x00BBGGRR → QColor.
QColor ToQColor(std::uint32_t colour);

}  // namespace fento::gui
