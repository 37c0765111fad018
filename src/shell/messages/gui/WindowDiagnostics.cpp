/*
 * Sets a single process-wide current opener that message-box code reads through
 * MessageBoxOpener::Current. The three box-asking calls of WindowDiagnostics run inside an opener
 * scope for its window, and every other call goes straight to the inner diagnostics. Each scope
 * restores the opener that was current before it, so scopes must end in the reverse order of their
 * creation.
 */
#include "shell/messages/gui/WindowDiagnostics.h"

#include <QApplication>

namespace fento::gui {

namespace {
// The opener of the box being asked for; scopes nest (a box asked while another window's
// command runs belongs to the innermost).
QPointer<QWidget> currentOpener;
}  // namespace

MessageBoxOpener::MessageBoxOpener(QWidget* opener) : previous_(currentOpener) { currentOpener = opener; }

MessageBoxOpener::~MessageBoxOpener() { currentOpener = previous_; }

QWidget* MessageBoxOpener::Current() {
    QWidget* opener = currentOpener.data();
    // A QPointer reads null once its widget is destroyed, and a hidden opener is refused as well,
    // so a box is never parented to a window that is gone or off screen.
    return opener && opener->isVisible() ? opener : nullptr;
}

platform::Button WindowDiagnostics::MessageBox(platform::MessageKind kind, std::string_view text, unsigned buttons,
                                               platform::Button defaultButton) {
    const MessageBoxOpener opener(window_);
    return inner_.MessageBox(kind, text, buttons, defaultButton);
}

void WindowDiagnostics::NotifyCaptioned(platform::MessageKind kind, std::string_view caption,
                                        std::string_view text) {
    const MessageBoxOpener opener(window_);
    inner_.NotifyCaptioned(kind, caption, text);
}

platform::Button WindowDiagnostics::AskPerson(platform::MessageKind kind, std::string_view text, unsigned buttons,
                                              platform::Button defaultButton) {
    const MessageBoxOpener opener(window_);
    return inner_.AskPerson(kind, text, buttons, defaultButton);
}

}  // namespace fento::gui
