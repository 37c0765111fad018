#pragma once
// What the launcher `fento` and the program it starts agree on. The launcher is a small static
// executable: it runs its first instruction at once, where the program itself first waits for
// the dynamic loader to load and relocate Qt and the rest (a tenth of a second and more on a
// busy machine). A batch job's stop signals are blocked there and handed across exec, pending
// if they came, to the program, which catches them from before its main and unblocks them.

#include <csignal>

namespace fento::app {

// The program, beside the launcher.
inline constexpr const char* ProgramFileName = "fento-program";

// The environment variable that tells the program which of SIGINT, SIGTERM and SIGHUP the
// launcher blocked (their numbers as bits of a decimal number); the program unblocks those and
// removes the variable. A signal that the launcher found blocked stays blocked.
inline constexpr const char* BlockedStopSignalsVariable = "FENTO_BLOCKED_STOP_SIGNALS";

inline constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A batch job is a command line with two arguments or more.
inline bool IsBatchCommandLine(int argc) { return argc - 1 >= 2; }

}  // namespace fento::app
