#include "shell/batch/gui/BatchMinimiser.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace fento::gui {

namespace {

// After the event that showed or restored the window has been handled: a state set inside the
// handling of a show would be overwritten by the rest of it.
void MinimiseLater(QWidget* window) {
    QPointer<QWidget> guarded(window);
    QTimer::singleShot(0, window, [guarded] {
        if (guarded && guarded->isVisible() && !guarded->isMinimized())
            guarded->setWindowState(guarded->windowState() | Qt::WindowMinimized);
    });
}

}  // namespace

void BatchMinimiser::Start() {
    static BatchMinimiser* minimiser = nullptr;
    if (!minimiser) {
        minimiser = new BatchMinimiser(qApp);
        qApp->installEventFilter(minimiser);
    }
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) MinimiseLater(window);
}

bool BatchMinimiser::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Show || type == QEvent::WindowStateChange) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->isWindow() && !widget->isMinimized()) MinimiseLater(widget);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace fento::gui
