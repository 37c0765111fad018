#include "shell/settings/gui/DesktopLayout.h"

#include <QWidget>

#include "core/gui/WindowRoles.h"

namespace fento::gui {

int DesktopLayout::Apply(const DesktopRead& read, int screenWidth, int screenHeight) {
    int changed = 0;
    for (int n = 0; n < DesktopWindowCount; ++n) {
        if (!read.Windows[n]) break;
        const DesktopLineKind& kind = DesktopLines()[n];
        const WindowPlacement& placement = *read.Windows[n];
        if (!PlacementFitsScreen(placement, kind.WritesSize, screenWidth, screenHeight)) continue;
        lastRead_[n] = placement;
        QWidget* window = registry_.Find(QString::fromLatin1(kind.WindowName));
        if (!window) continue;
        // The file holds the frame's corner and the client size; the whole frame is kept on
        // the screen and off the main window's menu bar.
        const QSize size = kind.WritesSize ? QSize(placement.Width, placement.Height) : QSize();
        PlaceOnScreen(window, QRect(QPoint(placement.Left, placement.Top), size));
        if (kind.AppliesVisibility) window->setVisible(placement.Visible);
        ++changed;
    }
    return changed;
}

DesktopContent DesktopLayout::Capture(const std::string& programTag, bool loadAtStartup) const {
    DesktopContent content;
    content.ProgramTag = programTag;
    content.LoadAtStartup = loadAtStartup;
    for (int n = 0; n < DesktopWindowCount; ++n) {
        const QWidget* window = registry_.Find(QString::fromLatin1(DesktopLines()[n].WindowName));
        if (window) {
            const QPoint corner = FramePosition(window);
            content.Windows[n] = {corner.x(), corner.y(), window->width(), window->height(),
                                  window->isVisible()};
        } else if (lastRead_[n]) {
            content.Windows[n] = *lastRead_[n];
        }
    }
    return content;
}

}  // namespace fento::gui
