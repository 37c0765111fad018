#pragma once
// TcdDrawbox: the drawing canvas of the pre-processor window. It keeps the viewport and the
// active tool, renders the drawing into an image whenever something changes, and a paint event
// only copies that image. Mouse events go to the tool; keys (Tab included) go to the window.

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

#include "preproc/CanvasTool.h"
#include "preproc/DrawingRenderer.h"
#include "preproc/DrawingViewport.h"

namespace fento {
class PreprocModel;
}

namespace fento::gui {

class TcdDrawbox : public QWidget {
    Q_OBJECT
public:
    TcdDrawbox(PreprocModel& model, QWidget* parent = nullptr);

    DrawingViewport& Viewport() { return viewport_; }
    RenderOptions& Options() { return options_; }
    const QImage& Image() const { return image_; }

    // Renders the drawing again and repaints.
    void Redraw();
    // Makes tool the active one; a finished tool gives way to the pan tool.
    void SetTool(std::unique_ptr<CanvasTool> tool);
    CanvasTool* Tool() const { return tool_.get(); }

signals:
    // The zoom or the scroll position changed.
    void ViewportChanged();
    // The rounded mouse position changed (pixels of the canvas).
    void MouseMoved(PixelPoint pixel);
    void KeyDown(QKeyEvent* event);
    void ToolFinished();
    void Resized();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void AfterToolEvent(int divisorBefore, DrawingPointF centreBefore);

    PreprocModel& model_;
    DrawingViewport viewport_;
    RenderOptions options_;
    std::unique_ptr<CanvasTool> tool_;
    QImage image_;
};

}  // namespace fento::gui
