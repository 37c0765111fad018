#pragma once
// The drawing tools of the pre-processor's canvas, one class per interaction: SelectTool picks,
// moves and resizes objects and selects by rubber band; BoxTool drags material boxes,
// boundary-condition boxes and the cut-out box; PointTool places the reference point, an
// expansion point or a picture; LineTool draws a temperature line. Each turns pixels into
// drawing units through the viewport (on the grid of 10 units while "Snap to grid" is ticked)
// and leaves what the drawing does to the DrawingEditor.

#include <optional>
#include <vector>

#include "preproc/drawing/CanvasTool.h"
#include "preproc/drawing/DrawingEditor.h"
#include "preproc/drawing/DrawingRenderer.h"

namespace fento {

// The drawing point under pixel, on the grid of 10 when snap is on (ties to even), within the
// 32-bit range.
DrawingPoint SnappedPoint(const DrawingViewport& viewport, PixelPoint pixel, bool snap);

class SelectTool : public CanvasTool {
public:
    // With rectangleOnly every press starts a selection rectangle (the multi-select tool).
    SelectTool(DrawingEditor& editor, const DrawingViewport& viewport, const RenderOptions& options,
               bool rectangleOnly = false)
        : editor_(editor), viewport_(viewport), options_(options), rectangleOnly_(rectangleOnly) {}
    std::string Name() const override { return "Select"; }
    void Press(const ToolEvent& event) override;
    void Move(const ToolEvent& event) override;
    void Release(const ToolEvent& event) override;
    std::optional<RubberBand> Feedback() const override { return band_; }

    // Handles on the corners of selected objects are grabbed within this many pixels.
    static constexpr double HandleReach = 5;
    // With "Use sticky objects" a pressed object stays where it is until the button has been
    // held this long (ms): a click that slips a little moves nothing.
    static constexpr std::uint64_t StickyDelay = 300;

private:
    // What a drag moves: the object and its points as they were at the press.
    struct Moved {
        TcdObject* Object;
        std::int32_t X, Y, EndX, EndY;
    };
    void StartDrag(DrawingPoint at);
    void Drag(DrawingPoint at);
    bool GrabHandle(PixelPoint pixel);
    // Whether the drag may move the objects at the time of event.
    bool Unstuck(const ToolEvent& event) const;

    DrawingEditor& editor_;
    const DrawingViewport& viewport_;
    const RenderOptions& options_;
    const bool rectangleOnly_;
    std::optional<RubberBand> band_;
    bool dragging_ = false;
    bool moved_ = false;
    bool shiftPress_ = false;
    TcdObject* pressed_ = nullptr;
    DrawingPoint start_{}, last_{};
    std::uint64_t pressTime_ = 0;
    std::vector<Moved> originals_;
    // A resize drags one corner of one object: which of its coordinates follow the mouse.
    TLineObj* resized_ = nullptr;
    bool resizeFirstX_ = false, resizeFirstY_ = false;
};

// Rectangles: kind MaterialBox, BCBox or CutOut.
class BoxTool : public CanvasTool {
public:
    BoxTool(DrawingEditor& editor, const DrawingViewport& viewport, ToolKind kind)
        : editor_(editor), viewport_(viewport), kind_(kind) {}
    std::string Name() const override { return "Box"; }
    void Press(const ToolEvent& event) override;
    void Move(const ToolEvent& event) override;
    void Release(const ToolEvent& event) override;
    std::optional<RubberBand> Feedback() const override;

private:
    DrawingEditor& editor_;
    const DrawingViewport& viewport_;
    ToolKind kind_;
    std::optional<DrawingPoint> start_;
    DrawingPoint end_{};
};

// kind: ReferencePoint, ExpansionPoint or Picture. One click places one object.
class PointTool : public CanvasTool {
public:
    PointTool(DrawingEditor& editor, const DrawingViewport& viewport, ToolKind kind)
        : editor_(editor), viewport_(viewport), kind_(kind) {}
    std::string Name() const override { return "Point"; }
    void Press(const ToolEvent& event) override;

private:
    DrawingEditor& editor_;
    const DrawingViewport& viewport_;
    ToolKind kind_;
};

// A temperature line from the press to the release.
class LineTool : public CanvasTool {
public:
    LineTool(DrawingEditor& editor, const DrawingViewport& viewport) : editor_(editor), viewport_(viewport) {}
    std::string Name() const override { return "Line"; }
    void Press(const ToolEvent& event) override;
    void Move(const ToolEvent& event) override;
    void Release(const ToolEvent& event) override;
    std::optional<RubberBand> Feedback() const override;

private:
    DrawingEditor& editor_;
    const DrawingViewport& viewport_;
    std::optional<DrawingPoint> start_;
    DrawingPoint end_{};
};

}  // namespace fento
