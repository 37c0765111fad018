#include "shell/messages/gui/QtDiagnostics.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include <cstdio>
#include <utility>

#include "core/gui/WindowRoles.h"
#include "shell/messages/gui/WindowDiagnostics.h"

namespace fento::gui {

namespace {

// Lines that come before their window is there (a damaged material file read as the windows
// are made) go to standard error, named as every line the program writes there.
void ToStandardError(std::string_view line) {
    std::fputs("FENTO: ", stderr);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

constexpr std::pair<platform::Button, QMessageBox::StandardButton> ButtonMap[] = {
    {platform::ButtonOk, QMessageBox::Ok},         {platform::ButtonCancel, QMessageBox::Cancel},
    {platform::ButtonYes, QMessageBox::Yes},       {platform::ButtonNo, QMessageBox::No},
    {platform::ButtonAbort, QMessageBox::Abort},   {platform::ButtonRetry, QMessageBox::Retry},
    {platform::ButtonIgnore, QMessageBox::Ignore}, {platform::ButtonYesToAll, QMessageBox::YesToAll},
    {platform::ButtonNoToAll, QMessageBox::NoToAll},
};

}  // namespace

const char* ButtonName(platform::Button button) {
    switch (button) {
        case platform::ButtonOk: return "OK";
        case platform::ButtonCancel: return "Cancel";
        case platform::ButtonYes: return "Yes";
        case platform::ButtonNo: return "No";
        case platform::ButtonAbort: return "Abort";
        case platform::ButtonRetry: return "Retry";
        case platform::ButtonIgnore: return "Ignore";
        case platform::ButtonYesToAll: return "Yes to all";
        case platform::ButtonNoToAll: return "No to all";
        default: return "none";
    }
}

QtDiagnostics::QtDiagnostics(const State& state) : state_(state) {}

void QtDiagnostics::MessageLine(std::string_view line) {
    if (messageSink_) messageSink_(line);
    else ToStandardError(line);
}

void QtDiagnostics::InfoLogLine(std::string_view line) {
    if (infoLogSink_) infoLogSink_(line);
    else ToStandardError(line);
}

void QtDiagnostics::WarningLine(std::string_view line) {
    if (warningSink_) warningSink_(line);
    else ToStandardError(line);
}

void QtDiagnostics::StatusText(std::string_view text) {
    if (statusSink_) statusSink_(text);
}

void QtDiagnostics::BatchLogLine(std::string_view line) {
    // Whoever writes it (a batch run's box, the asker of a job that is not yet one).
    if (line == lastBoxText_) lastBoxTextLogged_ = true;
    if (batchLogSink_) batchLogSink_(line);
    else ToStandardError(line);
}

void QtDiagnostics::ShowWindow(std::string_view variable) {
    if (!state_.Flags.BatchMode && windowShower_) windowShower_(variable);
}

platform::Button QtDiagnostics::AskPerson(platform::MessageKind kind, std::string_view text,
                                          unsigned buttons, platform::Button defaultButton) {
    if (jobAnswers_) {
        lastBoxText_ = text;
        lastBoxTextLogged_ = false;
        return AnswerForTheJob(kind, text, buttons, defaultButton);
    }
    const platform::Button answer = asker_ ? asker_(kind, text, buttons, defaultButton)
                                           : AskWithMessageBox(kind, text, buttons, defaultButton);
    if (state_.Flags.BatchMode) BatchLogLine(std::string(text) + " -> " + ButtonName(answer));
    return answer;
}

platform::Button QtDiagnostics::MessageBox(platform::MessageKind kind, std::string_view text,
                                           unsigned buttons, platform::Button defaultButton) {
    lastBoxText_ = text;
    lastBoxTextLogged_ = false;
    if (state_.Flags.BatchMode || jobAnswers_) return AnswerForTheJob(kind, text, buttons, defaultButton);
    if (asker_) return asker_(kind, text, buttons, defaultButton);
    return AskWithMessageBox(kind, text, buttons, defaultButton);
}

platform::Button QtDiagnostics::AnswerForTheJob(platform::MessageKind kind, std::string_view text,
                                                unsigned buttons, platform::Button defaultButton) {
    // Nobody is there to answer: the default answer stands, and the log says that the job gave
    // it, so that nobody reads it as a person's.
    std::string line(text);
    if (buttons != platform::ButtonOk) {
        line += std::string(" -> ") + ButtonName(defaultButton) + " (answered by the batch job)";
        BatchLogLine(line);
        return defaultButton;
    }
    batchNotices_.push_back({kind, line});
    BatchLogLine(line);
    if (noticeListener_) noticeListener_(batchNotices_.back());
    return defaultButton;
}

void QtDiagnostics::NotifyCaptioned(platform::MessageKind kind, std::string_view caption,
                                    std::string_view text) {
    if (state_.Flags.BatchMode || jobAnswers_ || asker_) {
        Notify(kind, text);
        return;
    }
    lastBoxText_ = text;
    lastBoxTextLogged_ = false;
    AskWithMessageBox(kind, text, platform::ButtonOk, platform::ButtonOk, caption);
}

platform::Button QtDiagnostics::AskWithMessageBox(platform::MessageKind kind, std::string_view text,
                                                  unsigned buttons, platform::Button defaultButton,
                                                  std::string_view caption) {
    // Over the window that asks (or the active one): the box then comes up above every window
    // of the program as the active window. Just after a file dialog closed there may be no
    // active window yet; the window the focus is going back to then asks.
    QWidget* over = DialogParent(MessageBoxOpener::Current());
    if (!over) over = parent_;
    QMessageBox box(over);
    box.setWindowTitle(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
    box.setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    switch (kind) {
        case platform::MessageKind::Information: box.setIcon(QMessageBox::Information); break;
        case platform::MessageKind::Warning: box.setIcon(QMessageBox::Warning); break;
        case platform::MessageKind::Error: box.setIcon(QMessageBox::Critical); break;
        case platform::MessageKind::Confirmation: box.setIcon(QMessageBox::Question); break;
    }
    QMessageBox::StandardButtons standard;
    for (const auto& [ours, theirs] : ButtonMap)
        if (buttons & ours) standard |= theirs;
    if (standard == QMessageBox::NoButton) standard = QMessageBox::Ok;
    box.setStandardButtons(standard);
    for (const auto& [ours, theirs] : ButtonMap)
        if (ours == defaultButton) box.setDefaultButton(theirs);
    OpenBesideWhenCovering(&box, over);
    const int answer = box.exec();
    HandFocusBack(over);
    for (const auto& [ours, theirs] : ButtonMap)
        if (answer == theirs) return ours;
    // Closed without a button (Escape, window close): the cancelling answer where there is one.
    if (buttons & platform::ButtonCancel) return platform::ButtonCancel;
    if (buttons & platform::ButtonNo) return platform::ButtonNo;
    return defaultButton;
}

}  // namespace fento::gui
