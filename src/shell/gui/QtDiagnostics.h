#pragma once
// platform::Diagnostics for the windows: message-window and info-log lines go to their windows,
// status texts to the main window's status bar, message boxes to QMessageBox. In a batch run no
// box is shown: every question takes its default answer, and question and answer go to the
// batch log.

#include <functional>
#include <string>
#include <string_view>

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
    void InfoLogLine(std::string_view line) override;
    platform::Button MessageBox(platform::MessageKind kind, std::string_view text, unsigned buttons,
                                platform::Button defaultButton) override;
    void StatusText(std::string_view text) override;

    // Where the lines go; without a sink they go to standard error.
    void SetMessageSink(LineSink sink) { messageSink_ = std::move(sink); }
    void SetInfoLogSink(LineSink sink) { infoLogSink_ = std::move(sink); }
    void SetStatusSink(LineSink sink) { statusSink_ = std::move(sink); }
    // The batch log; without one, batch lines go to standard error.
    void SetBatchLogSink(LineSink sink) { batchLogSink_ = std::move(sink); }
    // Who answers message boxes outside batch runs; QMessageBox over parent by default.
    void SetAsker(Asker asker) { asker_ = std::move(asker); }
    void SetDialogParent(QWidget* parent) { parent_ = parent; }

    // A line for the batch log (batch runs only).
    void BatchLogLine(std::string_view line);
    void AppendBatchLog(std::string_view line) override { BatchLogLine(line); }

private:
    platform::Button AskWithMessageBox(platform::MessageKind kind, std::string_view text,
                                       unsigned buttons, platform::Button defaultButton);

    const State& state_;
    LineSink messageSink_, infoLogSink_, statusSink_, batchLogSink_;
    Asker asker_;
    QWidget* parent_ = nullptr;
};

// The name of a button as a batch log writes it ("Yes", "No", "Cancel", "OK", ...).
const char* ButtonName(platform::Button button);

}  // namespace fento::gui
