/*
 * A Qt canvas widget that turns mouse, wheel and key events into calls on the active CanvasTool
 * and the viewport, and shows the rendered drawing. Redraw renders the whole model into image_,
 * and paintEvent only copies that image and adds the tool's rubber band. Each mouse and wheel
 * handler records the divisor and centre first and calls AfterToolEvent last. AfterToolEvent
 * re-renders only when those values changed and replaces a finished tool by the pan tool. WithTool
 * and pendingTool_ keep a tool alive while its own call is running.
 */
#include "preproc/drawing/gui/DrawingArea.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "preproc/materials/MaterialSelection.h"
#include "preproc/drawing/gui/QtDrawingPainter.h"

namespace fento::gui {

namespace {

ToolEvent MakeToolEvent(const QMouseEvent* event) {
    ToolButton button = ToolButton::Left;
    // Left is the default. Right or middle is chosen when button() is that button, or when it is
    // the only button held; the second test covers move events, where button() reports none.
    // Middle is tested last and wins over right.
    if (event->button() == Qt::RightButton || event->buttons() == Qt::RightButton) button = ToolButton::Right;
    if (event->button() == Qt::MiddleButton || event->buttons() == Qt::MiddleButton) button = ToolButton::Middle;
    return {{event->position().x(), event->position().y()}, button,
            (event->modifiers() & Qt::ShiftModifier) != 0, (event->modifiers() & Qt::ControlModifier) != 0,
            false, event->timestamp()};
}

}  // namespace

DrawingArea::DrawingArea(PreprocModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("cdDrawbox1"));
    // Strong focus lets a click or Tab give keys to the canvas.
    setFocusPolicy(Qt::StrongFocus);
    // Mouse tracking delivers moves with no button held, which mouseMoveEvent reports through
    // MouseMoved.
    setMouseTracking(true);
    // The paint event covers the widget with the image, so Qt is told not to clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
    // SetTool also falls back to a pan tool, so each tool call finds one.
    tool_ = std::make_unique<PanTool>(viewport_);
}

void DrawingArea::Redraw() {
    // Every repaint binds each material box to its material by name; a box whose material has
    // left the list is told, not painted in a colour that looks like a material.
    if (RebindMaterials(model_.Document().Content(), model_.Materials()) > 0) emit MaterialNotFound();
    viewport_.SetSize(width(), height());
    // The image is at least 1×1, so a widget of zero size still gets a valid image to paint into.
    QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    {
        QPainter painter(&image);
        QtDrawingPainter canvas(painter, image.width(), image.height());
        RenderDrawing(model_, viewport_, canvas, options_);
    }
    image_ = std::move(image);
    update();
}

void DrawingArea::SetTool(std::unique_ptr<CanvasTool> tool) {
    if (!tool) tool = std::make_unique<PanTool>(viewport_);
    // Replacing tool_ inside a tool call would destroy the object that is still running, so the
    // new tool waits in pendingTool_. A later SetTool in the same call replaces the waiting tool.
    if (toolCalls_ > 0) pendingTool_ = std::move(tool);
    else tool_ = std::move(tool);
    update();
}

template <class Call>
void DrawingArea::WithTool(Call call) {
    // The counter allows nested calls; a waiting tool takes over only when the outermost call
    // returns.
    ++toolCalls_;
    call(*tool_);
    --toolCalls_;
    if (toolCalls_ == 0 && pendingTool_) tool_ = std::move(pendingTool_);
}

bool DrawingArea::event(QEvent* event) {
    // Tab belongs to the drawing's keys (the pick list), not to focus navigation.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            emit KeyDown(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void DrawingArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
    if (tool_)
        if (const auto band = tool_->Feedback()) {
            painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            const QPointF from(band->From.X, band->From.Y), to(band->To.X, band->To.Y);
            // The rectangle is normalized so that dragging up or to the left still draws it.
            if (band->IsLine) painter.drawLine(from, to);
            else painter.drawRect(QRectF(from, to).normalized());
        }
}

void DrawingArea::resizeEvent(QResizeEvent*) {
    viewport_.SetSize(width(), height());
    Redraw();
    emit Resized();
}

void DrawingArea::AfterToolEvent(int divisorBefore, DrawingPointF centreBefore) {
    const DrawingPointF centre = viewport_.Centre();
    // The drawing is re-rendered only when zoom or centre changed. Otherwise update repaints the
    // cached image with the tool's new rubber band.
    if (viewport_.Divisor() != divisorBefore || centre.X != centreBefore.X || centre.Y != centreBefore.Y) {
        Redraw();
        emit ViewportChanged();
    } else {
        update();
    }
    // A finished tool gives way to the pan tool here, outside any tool call, so the swap takes
    // effect at once.
    if (tool_ && tool_->Finished()) {
        SetTool(nullptr);
        emit ToolFinished();
    }
}

void DrawingArea::mousePressEvent(QMouseEvent* event) {
    // Focus moves here so that keys pressed after the click go to the canvas.
    setFocus();
    mouseInside_ = true;
    const int divisor = viewport_.Divisor();
    const DrawingPointF centre = viewport_.Centre();
    const ToolEvent toolEvent = MakeToolEvent(event);
    WithTool([&](CanvasTool&) {
        // The window's handler sees the press first and can withhold it. A tool that the handler
        // sets meanwhile takes over only after this call, so the press still goes to the old tool.
        if (!mouseDown_ || mouseDown_(toolEvent)) tool_->Press(toolEvent);
    });
    AfterToolEvent(divisor, centre);
}

void DrawingArea::mouseDoubleClickEvent(QMouseEvent* event) {
    const int divisor = viewport_.Divisor();
    const DrawingPointF centre = viewport_.Centre();
    ToolEvent toolEvent = MakeToolEvent(event);
    toolEvent.DoubleClick = true;
    // The tool receives the double click as a press marked as such. The window's down handler is
    // not consulted, and focus is not taken.
    WithTool([&](CanvasTool& tool) { tool.Press(toolEvent); });
    AfterToolEvent(divisor, centre);
}

void DrawingArea::mouseMoveEvent(QMouseEvent* event) {
    mouseInside_ = true;
    const int divisor = viewport_.Divisor();
    const DrawingPointF centre = viewport_.Centre();
    // The tool sees only drags. Plain moves, which mouse tracking delivers, only report the
    // position.
    if (event->buttons() != Qt::NoButton) WithTool([&](CanvasTool& tool) { tool.Move(MakeToolEvent(event)); });
    emit MouseMoved({event->position().x(), event->position().y()});
    AfterToolEvent(divisor, centre);
}

void DrawingArea::mouseReleaseEvent(QMouseEvent* event) {
    const int divisor = viewport_.Divisor();
    const DrawingPointF centre = viewport_.Centre();
    const ToolEvent toolEvent = MakeToolEvent(event);
    WithTool([&](CanvasTool& tool) {
        tool.Release(toolEvent);
        if (mouseUp_) mouseUp_(toolEvent);
    });
    AfterToolEvent(divisor, centre);
}

void DrawingArea::leaveEvent(QEvent* event) {
    mouseInside_ = false;
    QWidget::leaveEvent(event);
    emit MouseLeft();
}

void DrawingArea::wheelEvent(QWheelEvent* event) {
    // Integer division drops any delta under one notch of 120, as fine-grained wheels send, and
    // then nothing happens.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0) return;
    const int divisor = viewport_.Divisor();
    const DrawingPointF centre = viewport_.Centre();
    // One notch away from the person zooms out by a tenth of the divisor (at least one step).
    const int change = std::max(1, divisor / 10) * -steps;
    // Example: at divisor 35, one notch forward gives a change of -3 and a divisor of 32. At
    // divisor 5 the step is still 1.
    viewport_.ZoomAt(divisor + change, {event->position().x(), event->position().y()});
    AfterToolEvent(divisor, centre);
}

// Every other key goes to the window through the same signal as Tab.
void DrawingArea::keyPressEvent(QKeyEvent* event) { emit KeyDown(event); }

}  // namespace fento::gui
