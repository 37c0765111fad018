#pragma once
// What the model export takes from the material list for the boxes of the drawing: for each
// material box, in drawing order, the position of its material in the list and the values the
// model is made of (the two conductivities, the heat capacity and the colour). Two snapshots
// that differ mean that the tables exported before no longer describe the drawing.

#include <cstdint>
#include <string>
#include <vector>

#include "preproc/drawing/DrawingContent.h"
#include "preproc/materials/MaterialList.h"

namespace fento {

struct DrawnMaterial {
    int Index = -1;  // in the material list; -1 when the box's name is not there
    std::string ConductivityX, ConductivityY, Capacity;
    std::int32_t Color = 0;
    bool operator==(const DrawnMaterial&) const = default;
};

std::vector<DrawnMaterial> DrawnMaterials(const DrawingContent& content, const MaterialList& list);

}  // namespace fento
