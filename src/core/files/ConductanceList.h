#pragma once
// The conductance list (.con): for every cell of kind 1 or 2, in the order of the
// temperature-field file, its capacity (J/K), its six face conductances (W/K) and its
// temperature (°C), as text for checking the model outside the program.
//
//   <Nx> =Nx
//   <Ny> =Ny
//   <Nz> =Nz
//   <count> =Number of computational cells
//   i j k   C(i,j,k)   K(i-1/2,j,k) … T(i,j,k)
//   i j k C Kx- Kx+ Ky- Ky+ Kz- Kz+ T        one line per cell, numbers as trimmed FormatValue

#include <filesystem>
#include <string>

#include "core/State.h"
#include "core/files/TemperatureFieldFile.h"
#include "platform/Diagnostics.h"

namespace fento {

// The list's text, lines ended by '\n'.
std::string ConductanceListText(const NumericalGrid& grid, int computationalCellCount,
                                const ProgressPause& pause = {});

// The questions before writing the list: refused while a calculation runs or when there are
// no results; asks before writing pseudo-capacities of a steady run and before a big file.
// True when the list is to be written.
bool ConfirmConductanceList(const State& state, platform::Diagnostics& diagnostics);

// Writes the list atomically with CR LF line ends; a failure is reported. True when written.
bool WriteConductanceList(const State& state, const std::filesystem::path& path,
                          platform::Diagnostics& diagnostics, const ProgressPause& pause = {});

}  // namespace fento
