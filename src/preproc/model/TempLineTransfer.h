#pragma once
// The temperature lines of the drawing as the curve along a line uses them: a drawn line found
// by its number and converted into model coordinates (m from the low corner of the material
// boxes, y and z counted from the largest drawn coordinate) and into pre-processor coordinates
// (m from the reference mark, growing upwards as the displays show them).

#include <array>
#include <optional>

#include "preproc/PreprocModel.h"

namespace fento {

class TTempLineObj;

struct TempLineEnds {
    std::array<float, 6> Post{};  // x1, y1, z1, x2, y2, z2, model coordinates
    std::array<float, 6> Pre{};   // the same in pre-processor coordinates
};

// The temperature line numbered n, or nullptr.
const TTempLineObj* FindTempLine(const DrawingContent& drawing, int n);

// Whether the geometry update has measured the drawing (the extents of its material boxes and
// an input mesh exist): without it a drawn line has no model coordinates.
bool TempLinesConvertible(const PreprocModel& model);

// The ends of line. The coordinates of the axis the present view shows vertically are the
// drawn ones; those of the hidden axis are the line's stored extents.
TempLineEnds TransferTempLine(const PreprocModel& model, const TTempLineObj& line);

}  // namespace fento
