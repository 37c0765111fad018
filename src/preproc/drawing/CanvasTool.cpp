/*
 * Implements the pan and zoom canvas tools. Pan remembers the last pixel seen and scrolls the
 * viewport by each move's offset from it. Zoom tracks a rubber band while the left button drags.
 * On release it either zooms out with the right button, zooms in around a click, or fits the
 * dragged rectangle, and then reports itself finished.
 */
#include "preproc/drawing/CanvasTool.h"

#include <algorithm>
#include <cmath>

namespace fento {

void PanTool::Press(const ToolEvent& event) { last_ = event.Pixel; }

void PanTool::Move(const ToolEvent& event) {
    // Moves without a preceding press do nothing; for example a last point of (100,50) and a move
    // to (110,45) scroll by (10,-5).
    if (!last_) return;
    viewport_.ScrollPixels(event.Pixel.X - last_->X, event.Pixel.Y - last_->Y);
    last_ = event.Pixel;
}

void PanTool::Release(const ToolEvent& event) {
    // The release position is applied as a final move; clearing last_ afterwards keeps later moves
    // without a press from scrolling.
    Move(event);
    last_.reset();
}

namespace {

// A drag shorter than this, in pixels, is a click.
constexpr double ClickSlack = 4;

}  // namespace

void ZoomTool::Press(const ToolEvent& event) {
    if (event.Button == ToolButton::Left) band_ = RubberBand{event.Pixel, event.Pixel};
}

void ZoomTool::Move(const ToolEvent& event) {
    if (band_) band_->To = event.Pixel;
}

void ZoomTool::Release(const ToolEvent& event) {
    if (event.Button == ToolButton::Right) {
        // A right release zooms out around the pointer even when no band was started.
        viewport_.ZoomAt(viewport_.Divisor() * 2, event.Pixel);
        finished_ = true;
        return;
    }
    if (!band_) return;
    band_->To = event.Pixel;
    const RubberBand band = *band_;
    band_.reset();
    finished_ = true;
    // Both axes under 4 pixels count as a click: a drag from (10,10) to (13,12) zooms in. The
    // halved divisor never drops below 1, so a divisor of 1 stays 1 and a divisor of 3 becomes 1.
    if (std::abs(band.To.X - band.From.X) < ClickSlack && std::abs(band.To.Y - band.From.Y) < ClickSlack) {
        viewport_.ZoomAt(std::max(1, viewport_.Divisor() / 2), event.Pixel);
        return;
    }
    // min/max let the drag go in any direction; floor and ceil widen the integer rectangle so that
    // it still contains both corners.
    const DrawingPointF a = viewport_.ToDrawing(band.From);
    const DrawingPointF b = viewport_.ToDrawing(band.To);
    viewport_.Fit({static_cast<std::int64_t>(std::floor(std::min(a.X, b.X))),
                   static_cast<std::int64_t>(std::floor(std::min(a.Y, b.Y))),
                   static_cast<std::int64_t>(std::ceil(std::max(a.X, b.X))),
                   static_cast<std::int64_t>(std::ceil(std::max(a.Y, b.Y)))});
}

}  // namespace fento
