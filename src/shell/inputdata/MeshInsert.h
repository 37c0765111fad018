#pragma once
// "Insert mesh coordinate": splits one input-mesh segment of a validated input-data text in
// two (or adds a first segment) and raises every mesh index at or above the insertion index on
// that axis by one. The text is edited token by token: everything outside the edited tokens
// stays as it was.

#include <string>
#include <vector>

#include "core/State.h"

namespace fento {

// "Value must be between 0 and <count> in x-dir" (y-dir, z-dir) when index lies outside
// 0..segment count of axis (1 x, 2 y, 3 z) in the validated tables; empty when it fits.
std::string MeshInsertIndexError(const State& state, int axis, int index);

// RenumberAfterMeshInsert on the lines of a text that the reader has just validated into
// state (the tables give the counts and values). Index 0 adds a first segment of one cell
// with the first segment's expansion factor and length; index s splits segment s: its c cells
// become b and c - b (b = c / 2 rounded half to even, each at least 1), its factor is kept and
// its length halved. The segment count of the axis in the tables grows by one. Returns the
// lines as they were before, which "Undo insert" puts back.
std::vector<std::string> RenumberAfterMeshInsert(State& state, std::vector<std::string>& lines,
                                                 int axis, int index);

}  // namespace fento
