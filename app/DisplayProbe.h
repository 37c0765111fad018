#pragma once
// Whether the program can open a display for its windows, found out before the application is
// made: Qt's platform plugin would abort the program (exit 134) on a display that cannot be
// opened. A batch job that has none runs on the offscreen platform; the program started for its
// windows says that it needs one.

#include <string>

namespace fento::app {

// What the environment offers. Null or empty texts count as unset.
struct DisplayEnvironment {
    const char* Display = nullptr;         // DISPLAY
    const char* WaylandDisplay = nullptr;  // WAYLAND_DISPLAY
    const char* RuntimeDir = nullptr;      // XDG_RUNTIME_DIR, where a Wayland socket is
    const char* ChosenPlatform = nullptr;  // QT_QPA_PLATFORM: a platform or a list "a;b"
    bool WaylandPluginPresent = false;     // Qt's Wayland platform plugin is installed
};

struct DisplayChoice {
    bool Usable = false;
    // A platform for QT_QPA_PLATFORM, so that Qt takes the display that opens; empty: leave it.
    std::string Platform;
    // Why none is usable: "DISPLAY=:999 cannot be opened", "neither DISPLAY nor WAYLAND_DISPLAY
    // is set".
    std::string Why;
};

// True when an X server accepts a connection at display (xcb).
bool XDisplayOpens(const char* display);
// True when a Wayland compositor listens at waylandDisplay (a socket name in runtimeDir, or a
// full path).
bool WaylandDisplayOpens(const char* waylandDisplay, const char* runtimeDir);

// The display the program can start its windows on, asking the displays themselves.
DisplayChoice ChooseDisplay(const DisplayEnvironment& environment);

// The one line that the program started for its windows writes when it has no display
// (problemFile: the file it was to open, or null).
std::string NoDisplayLine(const DisplayChoice& choice, const char* problemFile);

}  // namespace fento::app
