#include "core/gui/WindowDirectory.h"

#include <QWidget>

namespace fento::gui {

bool WindowDirectory::IsShowing(const QString& variable) const {
    const QWidget* window = Find(variable);
    return window && window->isVisible() && !window->isMinimized();
}

void WindowDirectory::ShowAndRaise(const QString& variable) const {
    if (QWidget* window = Find(variable)) {
        window->show();
        window->raise();
    }
}

}  // namespace fento::gui
