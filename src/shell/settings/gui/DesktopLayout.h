#pragma once
// The desktop file applied to the windows that exist and taken from them. Windows that this
// build does not have keep the placement that the file last gave them, so that writing the file
// loses nothing.

#include <QString>

#include <array>
#include <optional>

#include "shell/settings/DesktopFile.h"
#include "shell/gui/WindowRegistry.h"

class QWidget;

namespace fento::gui {

class DesktopLayout {
public:
    explicit DesktopLayout(WindowRegistry& registry) : registry_(registry) {}

    // Applies the placements of read that fit the screen to the registered windows, in line
    // order, up to the first bad line. Returns the number of windows changed.
    int Apply(const DesktopRead& read, int screenWidth, int screenHeight);

    // The present layout of the windows (tag and start-up flag from the arguments).
    DesktopContent Capture(const std::string& programTag, bool loadAtStartup) const;

private:
    WindowRegistry& registry_;
    std::array<std::optional<WindowPlacement>, DesktopWindowCount> lastRead_{};
};

}  // namespace fento::gui
