#pragma once
// The main window's frame as model code: the caption, the memory estimate, the start-up
// directories, the defaults that a new main window applies to the state, and the tips that the
// first start shows.

#include <cstddef>
#include <string>
#include <vector>

#include "core/State.h"

namespace fento {

// The about box's memory requirement for the grid limit N: Trunc(0.0169·N·32 + 6 + 1.7 + 8.96)
// + 1 megabytes, as "87 MB" for N = 130 and "217 MB" for N = 370.
std::string MemoryEstimateText(int gridLimit = MaxCells);

// "FENTO 6.03 (130x130x130)     NAME.Q7P     ": the file name without folder, upper-cased.
std::string CaptionText(const std::string& currentFileName, int gridLimit = MaxCells);

// The caption while a run goes on: "FENTO - solving NAME.Q7P ".
std::string SolvingCaptionText(const std::string& currentFileName);

// The start-up directory with a trailing separator (a root keeps its single one).
std::string WithTrailingSeparator(std::string directory);

// Defaults of a new main window: start-up directories from currentDirectory, the memory
// estimate, the ten boundary-condition types with their colours, the time function
// (F1 = F2 = 1, T0 = 0 s, Tp = 3600 s, sinusoidal), no function file, the input changed.
void ApplyMainWindowDefaults(State& state, const std::string& currentDirectory);

// Lines that the first start adds to the message window.
const std::vector<std::string>& StartupTips();

}  // namespace fento
