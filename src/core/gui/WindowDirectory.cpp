/*
 * Builds the visibility check and the bring-to-front on Find, so both look windows up through the
 * shell's single override.
 */
#include "core/gui/WindowDirectory.h"

#include <QWidget>

#include "core/gui/WindowRoles.h"

namespace fento::gui {

bool WindowDirectory::IsShowing(const QString& variable) const {
    const QWidget* window = Find(variable);
    return window && window->isVisible() && !window->isMinimized();
}

void WindowDirectory::ShowAndRaise(const QString& variable) const {
    ShowInFront(Find(variable));
}

}  // namespace fento::gui
