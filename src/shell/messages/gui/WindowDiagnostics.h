#pragma once
// The program's diagnostics as one window uses them: every message box that the window asks
// for, its model code's included, opens over that window, so that it appears above it and
// hands the focus back to it when it closes. Lines, status texts and shown windows go on
// unchanged.

#include <QPointer>
#include <QWidget>

#include "core/gui/WindowRoles.h"
#include "platform/Diagnostics.h"

namespace fento::gui {

// While one lives, the message boxes of QtDiagnostics open over `opener`, unless a modal
// dialog is in front (a box asked from within a modal dialog belongs to that dialog).
class MessageBoxOpener {
public:
    explicit MessageBoxOpener(QWidget* opener);
    ~MessageBoxOpener();
    MessageBoxOpener(const MessageBoxOpener&) = delete;
    MessageBoxOpener& operator=(const MessageBoxOpener&) = delete;

    // The innermost opener that is still there and shown, or nullptr.
    static QWidget* Current();

private:
    QPointer<QWidget> previous_;
};

class WindowDiagnostics : public platform::Diagnostics {
public:
    WindowDiagnostics(platform::Diagnostics& inner, QWidget* window) : inner_(inner), window_(window) {}

    void MessageLine(std::string_view line) override { inner_.MessageLine(line); }
    void ClearMessages() override { inner_.ClearMessages(); }
    void InfoLogLine(std::string_view line) override { inner_.InfoLogLine(line); }
    void WarningLine(std::string_view line) override { inner_.WarningLine(line); }
    platform::Button MessageBox(platform::MessageKind kind, std::string_view text, unsigned buttons,
                                platform::Button defaultButton) override;
    void NotifyCaptioned(platform::MessageKind kind, std::string_view caption, std::string_view text) override;
    void StatusText(std::string_view text) override { inner_.StatusText(text); }
    void ShowWindow(std::string_view variable) override { inner_.ShowWindow(variable); }
    platform::Button AskPerson(platform::MessageKind kind, std::string_view text, unsigned buttons,
                               platform::Button defaultButton) override;
    void WriteMessage(std::string_view text) override { inner_.WriteMessage(text); }

private:
    platform::Diagnostics& inner_;
    QWidget* window_;
};

}  // namespace fento::gui
