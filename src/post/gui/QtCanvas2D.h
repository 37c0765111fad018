#pragma once
// The 2-D view's canvas on a QImage: primitives through a QPainter without antialiasing, and
// the image's own pixels for the pixel-by-pixel field (the painter is ended meanwhile, so only
// one painter is ever active on the image).

#include <QFont>
#include <QImage>
#include <QPainter>

#include <memory>

#include "post/Canvas2D.h"

namespace fento::gui {

class QtCanvas2D : public Canvas2D {
public:
    QtCanvas2D(QImage& image, const QFont& font);
    ~QtCanvas2D() override;

    void FillBackground(std::uint32_t colour) override;
    void Polygon(const int* x, const int* y, int count, std::uint32_t fill, std::uint32_t pen) override;
    void Line(int x1, int y1, int x2, int y2, std::uint32_t pen, PenStyle style) override;
    void Text(int x, int y, std::string_view text, std::uint32_t colour, std::uint32_t background) override;
    TextSize MeasureText(std::string_view text) override;
    PixelBuffer BeginPixels() override;
    void EndPixels() override {}

private:
    QPainter& painter();
    QImage& image_;
    QFont font_;
    std::unique_ptr<QPainter> painter_;
};

// 0x00BBGGRR → QColor.
QColor ToQColor(std::uint32_t colour);

}  // namespace fento::gui
