#pragma once
// The drawing area of the 2-D window: paints the last finished image and passes mouse and
// key events on. It never computes in a paint event.

#include <QImage>
#include <QWidget>

namespace fento::gui {

class ViewArea2D : public QWidget {
    Q_OBJECT
public:
    explicit ViewArea2D(QWidget* parent = nullptr);

    QImage Image;  // the picture, RGB32, the size of the area
    // The last finished picture, shown instead of Image while SnapshotShown (a drawing runs
    // while the left button is held in another window) and the sizes agree.
    QImage Snapshot;
    bool SnapshotShown = false;

signals:
    void MousePressed(QMouseEvent* event);
    void MouseMoved(QMouseEvent* event);
    void MouseReleased(QMouseEvent* event);
    void Resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override { emit MousePressed(event); }
    void mouseMoveEvent(QMouseEvent* event) override { emit MouseMoved(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { emit MouseReleased(event); }
    void resizeEvent(QResizeEvent*) override { emit Resized(); }
};

}  // namespace fento::gui
