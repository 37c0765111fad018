#pragma once
// Display-only preparation of the post-processors' cell map (PostCellKind): open neighbours of
// surface cells take the boundary kind of boundary-condition type 1, boundary-condition
// surfaces are marked into the map and their exposed areas (m²) computed. The solver's map
// (CellKind) is never touched.

#include "core/State.h"

namespace fento {

// Every void neighbour of a surface cell gets the boundary kind of type 1 (heat flow → 4,
// temperature → 3, time function → 11).
void MarkOpenNeighbours(State& state);

// Marks the cells on both sides of every boundary-condition surface where material meets an
// open cell, and sets each surface's Area to the area of those faces.
void MarkBCSurfaces(State& state);

// The whole map: material cells from the boxes (with the start temperatures where they are
// due), then the two marks above. The 3-D and 2-D views share the map and rebuild it each at
// their own time: one that left the marks out would leave the other's solid without a face.
void BuildDisplayMap(State& state);

}  // namespace fento
