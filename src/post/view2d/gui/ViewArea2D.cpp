/*
 * Paints the area by copying only the exposed rectangle from a stored image; nothing is computed
 * here.
 */
#include "post/view2d/gui/ViewArea2D.h"

#include <QPaintEvent>
#include <QPainter>

namespace fento::gui {

ViewArea2D::ViewArea2D(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ViewArea"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(60, 60);
}

void ViewArea2D::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // A snapshot whose size differs from Image is ignored.
    const QImage& shown = SnapshotShown && Snapshot.size() == Image.size() ? Snapshot : Image;
    if (shown.isNull()) painter.fillRect(event->rect(), Qt::white);
    else painter.drawImage(event->rect(), shown, event->rect());
}

}  // namespace fento::gui
