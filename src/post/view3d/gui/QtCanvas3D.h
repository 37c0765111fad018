#pragma once
// The 3-D view's canvas on a QPainter: colours 0x00BBGGRR are turned into Qt's here, and
// nowhere else; no antialiasing.

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "post/view3d/Canvas3D.h"

namespace fento::gui {

// 0x00BBGGRR → QColor.
inline QColor ColourOf(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

class QtCanvas3D : public Canvas3D {
public:
    // painter: active on the view's image of width × height pixels; font: the view's font.
    QtCanvas3D(QPainter& painter, int width, int height, const QFont& font);

    void FillBackground(std::uint32_t colour) override;
    void Polygon(const int* x, const int* y, int count, std::uint32_t fill, std::uint32_t pen) override;
    void Line(int x1, int y1, int x2, int y2, std::uint32_t pen, PenStyle style) override;
    void Text(int x, int y, std::string_view text, std::uint32_t colour, std::uint32_t background) override;
    TextSize MeasureText(std::string_view text) override;

private:
    QPainter& painter_;
    int width_, height_;
    QFontMetrics metrics_;
};

}  // namespace fento::gui
