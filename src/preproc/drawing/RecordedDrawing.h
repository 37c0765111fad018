#pragma once
// RecordedDrawing: a canvas that keeps what the renderer paints, in order, to be played onto
// another canvas later and in parts, so that a printout can show its progress and stop between
// two parts.

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "preproc/drawing/DrawingCanvas.h"

namespace fento {

class RecordedDrawing : public DrawingCanvas {
public:
    void Clear(std::uint32_t color) override {
        Keep([=](DrawingCanvas& canvas) { canvas.Clear(color); });
    }
    void Rectangle(double left, double top, double right, double bottom, const CanvasPen& pen,
                   const CanvasBrush& brush) override {
        Keep([=](DrawingCanvas& canvas) { canvas.Rectangle(left, top, right, bottom, pen, brush); });
    }
    void Line(double x1, double y1, double x2, double y2, const CanvasPen& pen) override {
        Keep([=](DrawingCanvas& canvas) { canvas.Line(x1, y1, x2, y2, pen); });
    }
    void Circle(double x, double y, double radius, const CanvasPen& pen, const CanvasBrush& brush) override {
        Keep([=](DrawingCanvas& canvas) { canvas.Circle(x, y, radius, pen, brush); });
    }
    void Text(double x, double y, const std::string& text, std::uint32_t color) override {
        Keep([=](DrawingCanvas& canvas) { canvas.Text(x, y, text, color); });
    }
    void Image(double left, double top, double right, double bottom, const std::string& bytes) override {
        Keep([=](DrawingCanvas& canvas) { canvas.Image(left, top, right, bottom, bytes); });
    }

    // The number of primitives kept.
    std::size_t Count() const { return steps_.size(); }
    // Plays the primitives from..to-1 onto canvas, in the order they were painted.
    void Play(DrawingCanvas& canvas, std::size_t from, std::size_t to) const {
        for (std::size_t n = from; n < to && n < steps_.size(); ++n) steps_[n](canvas);
    }

private:
    void Keep(std::function<void(DrawingCanvas&)> step) { steps_.push_back(std::move(step)); }

    std::vector<std::function<void(DrawingCanvas&)>> steps_;
};

}  // namespace fento
