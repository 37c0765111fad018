#pragma once
// QtDrawingPainter: the drawing canvas interface on a QPainter (an image, a widget or a
// printer). Colours arrive as 0x00BBGGRR and are converted here.

#include <QPainter>

#include "preproc/drawing/DrawingCanvas.h"

namespace fento::gui {

QColor DrawingColor(std::uint32_t bgr);

class QtDrawingPainter : public DrawingCanvas {
public:
    // The painter draws into a target of width × height pixels of the viewport.
    QtDrawingPainter(QPainter& painter, int width, int height)
        : painter_(painter), width_(width), height_(height) {}

    void Clear(std::uint32_t color) override;
    void Rectangle(double left, double top, double right, double bottom, const CanvasPen& pen,
                   const CanvasBrush& brush) override;
    void Line(double x1, double y1, double x2, double y2, const CanvasPen& pen) override;
    void Circle(double x, double y, double radius, const CanvasPen& pen,
                const CanvasBrush& brush) override;
    void Text(double x, double y, const std::string& text, std::uint32_t color) override;
    void Image(double left, double top, double right, double bottom, const std::string& bytes) override;

private:
    void Apply(const CanvasPen& pen, const CanvasBrush& brush);

    QPainter& painter_;
    int width_, height_;
};

}  // namespace fento::gui
