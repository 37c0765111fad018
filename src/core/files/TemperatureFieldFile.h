#pragma once
// The temperature-field file (.IJK): little-endian IEEE single-precision records without any
// other header: 4.0, then the temperature (°C) of every cell of kind 1 or 2 for i = 1..Nx,
// j = 1..Ny, k = 1..Nz with k fastest, then CurrentTime (s), IterationCount and
// AccumulatedFlow (W). The file holds no grid sizes: it fits only the model it was written
// for, and reading checks nothing but the number of records.
//
// Both functions work on the grid in force (cell kinds prepared by the caller).

#include <filesystem>
#include <functional>
#include <string>

#include "core/State.h"
#include "platform/Diagnostics.h"

namespace fento {

// Called every 10000 values with the number done so far, so that the progress can be shown and
// pending window events can run; may be empty.
using ProgressPause = std::function<void(int done)>;

// The number of temperatures the file holds for the grid in force: its cells of kind 1 or 2.
int FieldCellCount(const NumericalGrid& grid);

// The file's bytes for the temperatures of the grid in force.
std::string TemperatureFieldBytes(const NumericalGrid& grid, const RunState& run);

// Writes the field atomically. Status-bar texts tell the progress; a failed write is reported
// and leaves an old file as it was. True when the file was written.
bool WriteTemperatureFile(const State& state, const std::filesystem::path& path,
                          platform::Diagnostics& diagnostics, const ProgressPause& pause = {});

// Reads a field into CellTemp in file order and sets TemperaturesFromFile and
// TemperaturesValid; the set flows are then not available until a run. With exactly the records of the model, the trailer sets CurrentTime,
// IterationCount and AccumulatedFlow. A file of another size fills the cells it can, takes
// nothing from its trailer, warns (too few / too many temperatures) and sets CurrentTime to 0.
// A file that cannot be read, or whose trailer holds a time that is no usable time (NaN, an
// infinity, beyond MaxFileTime), changes nothing and is reported; false then.
bool ReadTemperatureFile(State& state, const std::filesystem::path& path,
                         platform::Diagnostics& diagnostics, const ProgressPause& pause = {});

}  // namespace fento
