#pragma once
// The two preparations of the finite-difference model. The full preparation builds the grid,
// the cell map, the boundary cells and face lists, the conductances (W/K) and capacities
// (J/K) and the stable time step before a calculation; the light one builds the grid, the cell
// map, the boundary cells and face lists, and the conductances only where those in place are
// not the present input's, without info-log lines, for displays and temperature files. Both report failure through PreparationFailed, which the caller tests.

#include <cstdint>

#include "core/State.h"
#include "core/solver/StepReader.h"
#include "platform/Diagnostics.h"

namespace fento {

// What a full preparation is for. A run's checks how its boundaries use the time function (a
// steady run of a problem that needs the function is refused, a step list is started); a
// temperature field that is read into the cells needs the model only, whatever run follows,
// and the run's own preparation makes those checks when it starts.
enum class PreparationPurpose { Run, FieldTransfer };

// The full preparation. steps is the function-step list (null when there is none); it is read
// only in a transient run whose boundaries follow a step-wise function.
void PrepareMeshAndConductances(State& state, platform::Diagnostics& diagnostics,
                                StepReader* steps,
                                PreparationPurpose purpose = PreparationPurpose::Run);

// The light preparation. Conductances made for the present input are kept. Those of another
// input are replaced by the present input's when "Always reset temperatures when input
// changes" is ticked and temperatures are not kept, or when the cells take their start
// temperatures here; otherwise they stay as they are. Capacities are made with them; the
// stable time step, steady pseudo-capacities and function checks are left to the full
// preparation.
void PrepareCellMap(State& state);

// A key of everything in the input that shapes the model (mesh, boxes, empty boxes, heat
// sources, boundary conditions and surfaces, resistance planes): equal inputs give equal keys.
std::uint64_t ModelInputKey(const State& state);

}  // namespace fento
