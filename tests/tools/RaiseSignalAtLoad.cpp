// Sends a program the signal whose number FENTO_RAISE_AT_LOAD holds in its first moments, before
// its main runs: the moments of a batch job that a test can hit every time this way and only by
// luck with kill.
//   LD_AUDIT=<this library>    while the dynamic loader begins to load the program's libraries
//   LD_PRELOAD=<this library>  while the libraries are being initialised

#include <link.h>

#include <csignal>
#include <cstdlib>

namespace {

bool raised = false;

void RaiseNamedSignal() {
    const char* number = std::getenv("FENTO_RAISE_AT_LOAD");
    if (raised || number == nullptr || *number == '\0') return;
    raised = true;
    std::raise(std::atoi(number));
}

[[gnu::constructor]] void RaiseSignalAtInitialisation() { RaiseNamedSignal(); }

}  // namespace

// The dynamic loader calls it first of all, as it takes the library as an auditor.
extern "C" unsigned la_version(unsigned) {
    RaiseNamedSignal();
    return LAV_CURRENT;
}
