#pragma once
// Temperatures at the faces of cells: the temperature of the face between a cell and one of
// its six neighbours, the heat-flux density through it, and the temperatures at its four
// corners. Temperatures °C, flux densities W/m² (positive into the cell).

#include "core/model/Grid.h"
#include "core/State.h"
#include "platform/Diagnostics.h"

namespace fento {

// Scans entries 1..count for cell (i, j, k); the first entry of kind 1 gives its Value and one
// of kind 3 the present time-function value. False (value 0) when there is none.
bool FindFaceEntryValue(const State& state, const FaceList& list, int count, int i, int j, int k,
                        float& value);

// The same scan for an entry of kind 0 (a heat-flux density, W/m²).
bool FindFaceEntryFlux(const FaceList& list, int count, int i, int j, int k, float& value);

// Temperature of the face between cell (i, j, k) and its face neighbour (ni, nj, nk).
// factor: the heat-flux density through the face into the cell (W/m²) where the neighbour
// gives one, else 1. noValue: set when an internal-corner neighbour has no entry for the face.
float FaceTemperature(const State& state, platform::Diagnostics& diagnostics, int i, int j, int k,
                      int ni, int nj, int nk, float& factor, bool& noValue);

// Which heat-flux value FaceTempAndFlux shows.
enum class FluxDisplay {
    AllComponents,   // |q|
    Perpendicular,   // the component along the face normal
    AlongPlane,      // the length of the two components in the face plane
    Temperature,     // no flux: the face temperature
};

// For the heat-flux display of a face: evaluates the point at the centre of the face between
// cell (i, j, k) and its neighbour, and gives in shown the value that display selects.
// Returns the cell temperature; noValue is cleared.
float FaceTempAndFlux(State& state, platform::Diagnostics& diagnostics, int i, int j, int k,
                      int ni, int nj, int nk, FluxDisplay display, float& shown, bool& noValue);

// Temperatures at the four corners of the face between cell c = (i, j, k) and its neighbour
// n, whose face temperature is tf. With u, v the in-plane axes (y, z for an x face; x, z for y;
// x, y for z): c1 at (u−, v−), c2 at (u−, v+), c3 at (u+, v+), c4 at (u+, v−), each a mean of
// tf and the faces of the three cells beside c that share the corner, weighted by conductivity
// over the distance to the corner.
void CornerTemperatures(const State& state, platform::Diagnostics& diagnostics, float tf,
                        float& c1, float& c2, float& c3, float& c4, int i, int j, int k, int ni,
                        int nj, int nk);

}  // namespace fento
