#pragma once
// The program's other windows as the core's windows reach them: by their variable name
// ("Setsform", "Optform", "ScreenUpdateForm", ...). The application shell implements it over
// the windows it creates; a window that is not built yet is simply not found, and the caller
// then does nothing.

#include <QString>

class QWidget;

namespace fento::gui {

class WindowDirectory {
public:
    virtual ~WindowDirectory() = default;

    // A created window, or nullptr.
    virtual QWidget* Find(const QString& variable) const = 0;

    // Visible and not minimised.
    bool IsShowing(const QString& variable) const;
    // Shows the window (when it is there), brings it to the front and activates it.
    void ShowAndRaise(const QString& variable) const;
};

}  // namespace fento::gui
