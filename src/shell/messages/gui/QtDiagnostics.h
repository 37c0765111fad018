#pragma once
// platform::Diagnostics for the windows: message-window and info-log lines go to their windows,
// status texts to the main window's status bar, message boxes to QMessageBox, which stays above
// every window of the program (those kept above the main window included) and has the default
// answer on its Enter key. In a batch run no box is shown: every question takes its default
// answer, and question and answer go to the batch log; only a question the person asked for by
// pressing a button is put to the person.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/BatchLog.h"
#include "core/State.h"
#include "platform/Diagnostics.h"

class QWidget;

namespace fento::gui {

class QtDiagnostics : public platform::Diagnostics, public BatchLog {
public:
    using LineSink = std::function<void(std::string_view)>;
    using Asker = std::function<platform::Button(platform::MessageKind, std::string_view,
                                                 unsigned buttons, platform::Button defaultButton)>;

    explicit QtDiagnostics(const State& state);

    void MessageLine(std::string_view line) override;
    void ClearMessages() override {
        if (messageClearer_) messageClearer_();
    }
    void InfoLogLine(std::string_view line) override;
    void WarningLine(std::string_view line) override;
    platform::Button MessageBox(platform::MessageKind kind, std::string_view text, unsigned buttons,
                                platform::Button defaultButton) override;
    // Outside batch runs and without an asker, a box with that caption.
    void NotifyCaptioned(platform::MessageKind kind, std::string_view caption, std::string_view text) override;
    void StatusText(std::string_view text) override;
    // Outside batch runs, through the window shower.
    void ShowWindow(std::string_view variable) override;
    // Asks even in a batch run; there the question and the answer also go to the batch log.
    platform::Button AskPerson(platform::MessageKind kind, std::string_view text, unsigned buttons,
                               platform::Button defaultButton) override;

    // Where the lines go; without a sink they go to standard error.
    void SetMessageSink(LineSink sink) { messageSink_ = std::move(sink); }
    // Who empties the message window.
    void SetMessageClearer(std::function<void()> clearer) { messageClearer_ = std::move(clearer); }
    void SetInfoLogSink(LineSink sink) { infoLogSink_ = std::move(sink); }
    void SetWarningSink(LineSink sink) { warningSink_ = std::move(sink); }
    void SetStatusSink(LineSink sink) { statusSink_ = std::move(sink); }
    // The batch log; without one, batch lines go to standard error.
    void SetBatchLogSink(LineSink sink) { batchLogSink_ = std::move(sink); }
    // Who answers message boxes outside batch runs; QMessageBox over parent by default.
    void SetAsker(Asker asker) { asker_ = std::move(asker); }
    // While set (a batch job until its run has started or it failed, batch mode or not), every
    // question takes its default answer without a box, also one meant for the person, and the
    // log says that the job answered it.
    void SetJobAnswers(bool jobAnswers) { jobAnswers_ = jobAnswers; }
    // Who shows a window by its variable name.
    void SetWindowShower(LineSink shower) { windowShower_ = std::move(shower); }
    void SetDialogParent(QWidget* parent) { parent_ = parent; }

    // The text of the last message box asked for, whoever answered it; empty after Forget.
    const std::string& LastBoxText() const { return lastBoxText_; }
    // True when LastBoxText has gone to the batch log (as a batch run's notice does).
    bool LastBoxTextLogged() const { return lastBoxTextLogged_; }
    void ForgetLastBoxText() {
        lastBoxText_.clear();
        lastBoxTextLogged_ = false;
        batchNotices_.clear();
    }
    // The notices (boxes with only OK) that a batch run wrote to its log since the last
    // ForgetLastBoxText, in order: what a failed job tells on standard error, and the warnings
    // (a value of a file put back to its default) a job tells there whatever its end.
    struct BatchNotice {
        platform::MessageKind Kind;
        std::string Text;
    };
    const std::vector<BatchNotice>& BatchNotices() const { return batchNotices_; }
    // Told of each notice as a batch run writes it to its log.
    void SetBatchNoticeListener(std::function<void(const BatchNotice&)> listener) {
        noticeListener_ = std::move(listener);
    }

    // A line for the batch log (batch runs only).
    void BatchLogLine(std::string_view line);
    void AppendBatchLog(std::string_view line) override { BatchLogLine(line); }

private:
    // A question or notice that nobody is asked: the default answer, logged as the job's.
    platform::Button AnswerForTheJob(platform::MessageKind kind, std::string_view text, unsigned buttons,
                                     platform::Button defaultButton);
    platform::Button AskWithMessageBox(platform::MessageKind kind, std::string_view text,
                                       unsigned buttons, platform::Button defaultButton,
                                       std::string_view caption = "FENTO");

    const State& state_;
    LineSink messageSink_, infoLogSink_, warningSink_, statusSink_, batchLogSink_, windowShower_;
    Asker asker_;
    bool jobAnswers_ = false;
    std::function<void(const BatchNotice&)> noticeListener_;
    std::function<void()> messageClearer_;
    QWidget* parent_ = nullptr;
    std::string lastBoxText_;
    bool lastBoxTextLogged_ = false;
    std::vector<BatchNotice> batchNotices_;
};

// The name of a button as a batch log writes it ("Yes", "No", "Cancel", "OK", ...).
const char* ButtonName(platform::Button button);

}  // namespace fento::gui
