#pragma once
// DrawingArea: the drawing canvas of the pre-processor window. It keeps the viewport and the
// active tool, renders the drawing into an image whenever something changes, and a paint event
// only copies that image. Mouse events go to the tool; keys (Tab included) go to the window.

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

#include "preproc/drawing/CanvasTool.h"
#include "preproc/drawing/DrawingRenderer.h"
#include "preproc/drawing/DrawingViewport.h"

namespace fento {
class PreprocModel;
}

namespace fento::gui {

class DrawingArea : public QWidget {
    Q_OBJECT
public:
    DrawingArea(PreprocModel& model, QWidget* parent = nullptr);

    DrawingViewport& Viewport() { return viewport_; }
    RenderOptions& Options() { return options_; }
    const QImage& Image() const { return image_; }

    // Renders the drawing again and repaints.
    void Redraw();
    // Makes tool the active one; a finished tool gives way to the pan tool. A tool that is
    // replaced while it handles an event is kept until the event has been handled.
    void SetTool(std::unique_ptr<CanvasTool> tool);
    CanvasTool* Tool() const { return pendingTool_ ? pendingTool_.get() : tool_.get(); }

    // The window's handlers around the tool: down before the tool sees a press (false: the
    // press is not passed on), up after the tool has seen a release.
    void SetMouseHandlers(std::function<bool(const ToolEvent&)> down, std::function<void(const ToolEvent&)> up) {
        mouseDown_ = std::move(down);
        mouseUp_ = std::move(up);
    }
    // Whether the mouse is over the canvas now, as the last mouse events tell.
    bool MouseInside() const { return mouseInside_; }

signals:
    // The zoom or the scroll position changed.
    void ViewportChanged();
    // The rounded mouse position changed (pixels of the canvas).
    void MouseMoved(PixelPoint pixel);
    void KeyDown(QKeyEvent* event);
    void ToolFinished();
    void Resized();
    void MouseLeft();
    // A repaint found a material box whose material is not in the material list.
    void MaterialNotFound();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void AfterToolEvent(int divisorBefore, DrawingPointF centreBefore);
    // Runs one call of the tool; a tool set meanwhile takes over afterwards.
    template <class Call>
    void WithTool(Call call);

    PreprocModel& model_;
    DrawingViewport viewport_;
    RenderOptions options_;
    std::unique_ptr<CanvasTool> tool_;
    std::unique_ptr<CanvasTool> pendingTool_;
    int toolCalls_ = 0;
    bool mouseInside_ = false;
    std::function<bool(const ToolEvent&)> mouseDown_;
    std::function<void(const ToolEvent&)> mouseUp_;
    QImage image_;
};

}  // namespace fento::gui
