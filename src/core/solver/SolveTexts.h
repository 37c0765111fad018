#pragma once
// The texts and meter readings that the solve window shows during a run.

#include <string>

#include "core/State.h"

namespace fento {

// The steady-state criterion: "Sum int Q < 0.001 W", "Error Q < 0.01%", "Error T < 0.01%" or
// "Iter = 100000".
std::string StopCriterionText(const SolverSettings& solver);

// Progress of a transient run: " 100%" at or after the stop time; below 0.01 % "<0.01%" (or
// " <0.01%" at a refresh); else " " + the per cent + "%".
std::string TransientProgressText(double currentTime, double stopTime, bool atRefresh);

// An error meter for v (a fraction): p = 100 v shown on a full scale of 100 %, 10 % or 1 %.
struct MeterReading {
    int Color;          // 0x00BBGGRR: red, yellow or green
    int Position;       // per cent of the bar, 0..100
    std::string Scale;  // "100%", "10%" or "1%"
};
MeterReading ReadMeter(float v);

}  // namespace fento
