#include "shell/settings/gui/DesktopLayout.h"

#include <QWidget>

#include <array>

#include "core/gui/WindowRoles.h"

namespace fento::gui {

int DesktopLayout::Apply(const DesktopRead& read, int screenWidth, int screenHeight) {
    // Every window is placed before any is shown: showing one window can show others with it
    // (the pre-processor opens the pick list), and a window mapped at its old place and moved
    // at once can end up at the old size, as the window manager's answer to the mapping comes
    // after the move.
    std::array<QWidget*, DesktopWindowCount> placed{};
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
        // The file's place holds when the window is shown below, before the file counts as
        // loaded: a window that places itself at its first showing does not move away from it.
        KeepPlaceAtFirstShow(window);
        placed[n] = window;
        ++changed;
    }
    for (int n = 0; n < DesktopWindowCount; ++n)
        if (placed[n] && DesktopLines()[n].AppliesVisibility) placed[n]->setVisible(read.Windows[n]->Visible);
    return changed;
}

DesktopContent DesktopLayout::Capture(const std::string& programTag, bool loadAtStartup) const {
    DesktopContent content;
    content.ProgramTag = programTag;
    content.LoadAtStartup = loadAtStartup;
    for (int n = 0; n < DesktopWindowCount; ++n) {
        const QWidget* window = registry_.Find(QString::fromLatin1(DesktopLines()[n].WindowName));
        if (window) {
            // A window never shown since it was placed keeps the place it was given; a maximised
            // one keeps the place it comes back to when restored (maximised, it would not fit
            // the screen's checks at the next start).
            const QRect place = NormalWindowPlace(window);
            content.Windows[n] = {place.left(), place.top(), place.width(), place.height(), window->isVisible()};
        } else if (lastRead_[n]) {
            content.Windows[n] = *lastRead_[n];
        }
    }
    return content;
}

}  // namespace fento::gui
