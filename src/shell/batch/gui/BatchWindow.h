#pragma once
// The batch window: what the command line asked for, the shutdown countdown and the button
// that cancels the batch job. Closing it ends batch mode, so that nothing closes the program.

#include <QDialog>

#include "core/State.h"
#include "platform/Diagnostics.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace fento::gui {

class BatchWindow : public QDialog {
    Q_OBJECT
public:
    BatchWindow(State& state, platform::Diagnostics& diagnostics, QWidget* parent = nullptr);

    QLabel* L1;               // the argument line
    QLabel* L2;               // the shutdown countdown
    QPushButton* Button1;     // "Cancel batch job"
    QPlainTextEdit* Memo1;    // one line per understood argument

    void Button1Click();

signals:
    // The solve window's countdown and shutdown timers stop, or restart the countdown from 10 s.
    void CountdownStopped();
    void CountdownRestarted();

public:
    // Every way the window closes (the button, the window's close, Escape) ends batch mode.
    void done(int result) override;

private:
    State& state_;
    platform::Diagnostics& diagnostics_;
};

}  // namespace fento::gui
