#pragma once
// CanvasTool: one interaction of the drawing canvas (pan, zoom, select, draw a box ...). The
// canvas widget forwards its mouse events in pixels; a tool changes the viewport or the drawing
// and says what to show while it works. One tool is active at a time.

#include <cstdint>
#include <optional>
#include <string>

#include "preproc/drawing/DrawingViewport.h"

namespace fento {

enum class ToolButton { Left, Right, Middle };

struct ToolEvent {
    PixelPoint Pixel;
    ToolButton Button = ToolButton::Left;
    bool Shift = false;
    bool Control = false;
    bool DoubleClick = false;  // a press that is the second click of a double-click
    std::uint64_t Time = 0;    // when the event happened, ms on the event source's clock
};

// A rubber-band rectangle in pixels that the canvas draws over the image.
struct RubberBand {
    PixelPoint From, To;
    bool IsLine = false;  // a line from From to To instead of a rectangle
};

class CanvasTool {
public:
    virtual ~CanvasTool() = default;
    // The status text while the tool is active.
    virtual std::string Name() const = 0;
    virtual void Press(const ToolEvent& event) { (void)event; }
    virtual void Move(const ToolEvent& event) { (void)event; }
    virtual void Release(const ToolEvent& event) { (void)event; }
    // What to draw over the drawing now, if anything.
    virtual std::optional<RubberBand> Feedback() const { return std::nullopt; }
    // True when the tool has done its work and the canvas returns to its previous tool.
    virtual bool Finished() const { return false; }
};

// Pan: dragging with any button moves the drawing with the mouse.
class PanTool : public CanvasTool {
public:
    explicit PanTool(DrawingViewport& viewport) : viewport_(viewport) {}
    std::string Name() const override { return "Pan"; }
    void Press(const ToolEvent& event) override;
    void Move(const ToolEvent& event) override;
    void Release(const ToolEvent& event) override;

private:
    DrawingViewport& viewport_;
    std::optional<PixelPoint> last_;
};

// Zoom: a rectangle dragged with the left button is fitted into the canvas; a click without a
// drag zooms in twice around the point; the right button zooms out twice. One zoom, then the
// tool is finished.
class ZoomTool : public CanvasTool {
public:
    explicit ZoomTool(DrawingViewport& viewport) : viewport_(viewport) {}
    std::string Name() const override { return "Zoom"; }
    void Press(const ToolEvent& event) override;
    void Move(const ToolEvent& event) override;
    void Release(const ToolEvent& event) override;
    std::optional<RubberBand> Feedback() const override { return band_; }
    bool Finished() const override { return finished_; }

private:
    DrawingViewport& viewport_;
    std::optional<RubberBand> band_;
    bool finished_ = false;
};

}  // namespace fento
