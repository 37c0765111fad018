#pragma once
// Temperature and heat-flux density at any point of the body, interpolated inside one cell from
// the heat flows through its six faces. Flows W (positive in the + direction of their axis),
// flux densities W/m², temperatures °C, coordinates m.

#include "core/model/Grid.h"
#include "core/State.h"
#include "platform/Diagnostics.h"

namespace fento {

// Flow (W, + direction of the axis) through the face between a material cell (i, j, k) and an
// internal-corner cell on its low side (lowSide true: the corner's entries are in the Max list)
// or its high side (the Min list). area m², conductance W/K. Kind 0 gives ±area·q; kinds 1 and 3
// give ±conductance·(T − T of the cell). No entry gives 0.
float FaceListFlow(const State& state, const FaceList& list, int count, bool lowSide, float area,
                   float conductance, int cornerI, int cornerJ, int cornerK, int i, int j, int k);

// Flows through the low and the high face of cell (i, j, k) along axis (1 x, 2 y, 3 z), both
// counted in the + direction. found is cleared (and nothing else done) for a cell that is not
// material. A face towards a cell of a kind that carries no flow keeps −999999.
void CellFaceFlows(const State& state, int i, int j, int k, int axis, float& qLow, float& qHigh,
                   bool& found);

// Temperature at grid coordinates (x, y, z) (m from the low face of cell 1). A cell index of −1
// is looked up from its coordinate. found is false outside the grid, in a cell that is not
// material, and where the conductivity or a width is below 1e-20. The result is then 0 and
// "Outside area!" goes to the info log when logOutside is set (for points outside the grid);
// without conductivity or width it is 1.0 and "Get temp failed, report error #51" is handed to
// the message window's WriteMessage.
// The temperature is the cell's linear field held within the temperatures of the cell and of
// its faces, edges and corners on the point's side (behind the surface resistance of a held
// face; beside a face that takes a heat flux, the cell's temperature plus the flux's drop over
// the half cell); on a face held without surface resistance it is the held temperature.
// When found, PointFluxX/Y/Z of the run state hold the flux densities at the point.
float TempAtPoint(State& state, platform::Diagnostics& diagnostics, bool logOutside, bool& found,
                  int i, int j, int k, float x, float y, float z);

// TempAtPoint at (x, y, z), then, when not found, at the 26 points shifted by the relative
// amounts ±sx, ±sy, ±sz (a coordinate of 0 stays). On success x, y, z hold the point used.
float TempAtPointRetry(State& state, platform::Diagnostics& diagnostics, float& x, float& y,
                       float& z, float sx, float sy, float sz, bool& found);

// Temperature t and flux densities (qx, qy, qz) at user coordinates (m from the reference
// point). A point on a face between material and void, or slightly beyond the body (within a
// relative 1e-5), finds the material side. When not found, t and q are left as they were.
void TempAndFluxAtPoint(State& state, platform::Diagnostics& diagnostics, bool& found, float& t,
                        float& qx, float& qy, float& qz, float x, float y, float z);

}  // namespace fento
