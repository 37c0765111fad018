#include "shell/gui/ActivationOrder.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

#include "core/gui/WindowRoles.h"

namespace fento::gui {

ActivationOrder::ActivationOrder(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

bool ActivationOrder::eventFilter(QObject* watched, QEvent* event) {
    // Every window that becomes the active one is told so, by the window system or by the
    // application (after a modal dialog has closed).
    if (event->type() == QEvent::WindowActivate)
        if (auto* window = qobject_cast<QWidget*>(watched); window && window->isWindow()) BroughtToFront(window);
    return QObject::eventFilter(watched, event);
}

void ActivationOrder::BroughtToFront(QWidget* window) {
    order_.removeAll(QPointer<QWidget>(window));
    order_.removeAll(QPointer<QWidget>());
    order_.append(window);
}

QList<QWidget*> ActivationOrder::BackToFront(QList<QWidget*> windows) const {
    auto rank = [this](QWidget* window) { return order_.indexOf(QPointer<QWidget>(window)); };
    std::stable_sort(windows.begin(), windows.end(),
                     [&](QWidget* a, QWidget* b) { return rank(a) < rank(b); });
    return windows;
}

namespace {

// Whether other is one of window's own windows (its dialogs): they stand above it and do not hide it.
bool OwnedBy(const QWidget* other, const QWidget* window) {
    for (const QWidget* owner = other->parentWidget(); owner; owner = owner->parentWidget())
        if (owner == window) return true;
    return false;
}

}  // namespace

bool ActivationOrder::Covered(const QWidget* window, const QWidget* ignored) const {
    const QRect area = FrameRect(window);
    qsizetype after = 0;
    for (qsizetype i = 0; i < order_.size(); ++i)
        if (order_[i] == window) after = i + 1;
    for (qsizetype i = after; i < order_.size(); ++i) {
        const QWidget* other = order_[i];
        if (!other || other == window || other == ignored || OwnedBy(other, window)) continue;
        if (other->isVisible() && !other->isMinimized() && FrameRect(other).intersects(area)) return true;
    }
    return false;
}

}  // namespace fento::gui
