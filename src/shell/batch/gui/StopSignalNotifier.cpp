#include "shell/batch/gui/StopSignalNotifier.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace fento::gui {

namespace {

// The pipe between the handler and the event loop: [0] read, [1] write.
int pipeEnds[2] = {-1, -1};

extern "C" void WriteSignalToPipe(int signalNumber) {
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a signal that will be read: nothing is lost by dropping this one.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = savedErrno;
}

// The notifier in use, if any.
StopSignalNotifier* installedNotifier = nullptr;

// A closed terminal or session (SIGHUP) ends a job as SIGTERM does.
constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};

}  // namespace

bool StopSignalNotifier::InstallHandlers() {
    if (pipeEnds[0] >= 0) return true;
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipeEnds[0] = pipeEnds[1] = -1;
        return false;
    }
    // The handler stays for every later signal: a second one while the run stops (a closed
    // terminal sends two SIGHUPs) reaches the pipe too and is absorbed there, instead of ending
    // the process in the middle of a line of its files.
    struct sigaction action {};
    action.sa_handler = WriteSignalToPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : StopSignals) {
        // A signal ignored when the job started (SIGHUP under nohup, SIGINT in a script's
        // background job) was meant not to reach it: it stays ignored.
        struct sigaction present {};
        if (::sigaction(signalNumber, nullptr, &present) == 0 && present.sa_handler == SIG_IGN) continue;
        ::sigaction(signalNumber, &action, nullptr);
    }
    return true;
}

StopSignalNotifier::StopSignalNotifier(QObject* parent) : QObject(parent) {
    if (!InstallHandlers()) return;
    // A signal that came before this point waits in the pipe and is read at once.
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &StopSignalNotifier::ReadPipe);
    installedNotifier = this;
}

void StopSignalNotifier::DeliverPending() {
    if (installedNotifier) installedNotifier->ReadPipe();
}

StopSignalNotifier::~StopSignalNotifier() {
    if (installedNotifier == this) installedNotifier = nullptr;
    if (!notifier_) return;
    // What the job had to write is written by now; a signal from here to the exit is ignored
    // rather than turning the job's status into a death by signal. The handler goes before the
    // pipe closes, so that it never writes into a file that reuses the pipe's number.
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : StopSignals) ::sigaction(signalNumber, &action, nullptr);
    delete notifier_;
    notifier_ = nullptr;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

const char* StopSignalNotifier::SignalName(int signalNumber) {
    switch (signalNumber) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        case SIGHUP: return "SIGHUP";
        default: return "a signal";
    }
}

void StopSignalNotifier::ReadPipe() {
    unsigned char byte = 0;
    while (::read(pipeEnds[0], &byte, 1) == 1) emit Received(byte);
}

}  // namespace fento::gui
