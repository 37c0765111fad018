/*
 * Implements SystemClock on the computer's clocks: a steady clock for elapsed time, the process
 * CPU-time clock, and the local calendar time formatted into the date and time-of-day texts.
 */
#include "core/results/RunClock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace fento {

namespace {
std::tm LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the tm owned by this call rather than a shared static buffer.
    localtime_r(&now, &local);
    return local;
}
}  // namespace

double SystemClock::MonotonicSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double SystemClock::CpuSeconds() const {
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    return static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) * 1e-9;
}

std::string SystemClock::DateText() const {
    const std::tm local = LocalTimeNow();
    char text[32];
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    return text;
}

std::string SystemClock::TimeText() const {
    const std::tm local = LocalTimeNow();
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

}  // namespace fento
