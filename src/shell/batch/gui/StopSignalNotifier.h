#pragma once
// Turns SIGINT, SIGTERM and SIGHUP into a Qt signal on the GUI thread, so that a batch job can stop its
// run as the stop button does instead of dying mid-line. The signal handler only writes the
// signal's number into a pipe (async-signal-safe); a socket notifier on the pipe's other end
// emits Received from the event loop, which the run loop keeps turning. The handlers stay
// installed: later signals reach the pipe as well, and the receiver decides what they do. A
// signal that was ignored when the process started keeps being ignored.

#include <QObject>

class QSocketNotifier;

namespace fento::gui {

class StopSignalNotifier : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; false (nothing installed) when the pipe cannot be made. One
    // instance at a time.
    explicit StopSignalNotifier(QObject* parent = nullptr);
    // Installs the handlers and their pipe alone, before anything else of the program runs, so
    // that a signal in the job's first moments is kept for the notifier rather than ending the
    // process. False when the pipe cannot be made. The notifier calls it itself; only
    // async-signal-safe calls, and none that needs another library initialised.
    static bool InstallHandlers();
    // Leaves the stop signals ignored up to the process's exit.
    ~StopSignalNotifier() override;
    bool Installed() const { return notifier_ != nullptr; }

    // Hands on at once the signals that have come but that the event loop has not read yet: a
    // check right before a run starts cannot wait for the loop's next turn. Nothing without an
    // installed notifier.
    static void DeliverPending();

    // "SIGINT", "SIGTERM" or "SIGHUP".
    static const char* SignalName(int signalNumber);

signals:
    void Received(int signalNumber);

private:
    void ReadPipe();
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace fento::gui
