// fento: starts the program, fento-program beside it, with the same arguments in the same
// process (exec), so that whoever started fento keeps talking to the program: its process id,
// its signals, its exit status. A batch job's stop signals are blocked from the launcher's first
// instruction; the program takes them over (see ProgramLaunch.h).

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "ProgramLaunch.h"

int main(int argc, char* argv[]) {
    using namespace fento::app;
    if (IsBatchCommandLine(argc)) {
        sigset_t present;
        sigset_t block;
        sigemptyset(&block);
        unsigned blocked = 0;
        if (sigprocmask(SIG_BLOCK, nullptr, &present) == 0)
            for (const int signalNumber : StopSignals)
                if (!sigismember(&present, signalNumber)) {
                    sigaddset(&block, signalNumber);
                    blocked |= 1u << signalNumber;
                }
        if (blocked != 0 && sigprocmask(SIG_BLOCK, &block, nullptr) == 0)
            setenv(BlockedStopSignalsVariable, std::to_string(blocked).c_str(), 1);
    }
    // The launcher's own folder, as the system knows it, else as it was called.
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string launcher = argv[0] != nullptr ? argv[0] : "";
    if (length > 0) launcher.assign(self, static_cast<std::size_t>(length));
    const std::size_t slash = launcher.rfind('/');
    const std::string program =
        (slash == std::string::npos ? std::string("./") : launcher.substr(0, slash + 1)) + ProgramFileName;
    execv(program.c_str(), argv);
    std::fprintf(stderr, "FENTO: %s could not be started: %s\n", program.c_str(), std::strerror(errno));
    return 127;
}
