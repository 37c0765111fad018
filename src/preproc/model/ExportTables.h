#pragma once
// ExportTables: the model that the pre-processor's export hands to the input-data writer and
// to the direct transfer into the problem tables. Segments, boxes and surfaces are held in
// vectors (segment s, box k at index s-1, k-1); mesh indices follow the input-data text's
// convention (x from the smallest, y and z from the largest drawing coordinate).

#include <array>
#include <vector>

#include "core/ProblemTables.h"

namespace fento {

struct ExportedAxis {
    std::vector<int> Cells;        // numerical cells per segment
    std::vector<float> Lengths;    // m
    std::vector<float> Expansion;  // expansion factor per segment

    int SegmentCount() const { return static_cast<int>(Cells.size()); }
};

struct ExportTables {
    std::array<ExportedAxis, 3> Axes;        // x, y, z
    std::array<float, 3> ModelLength{};      // m, the used extent per axis
    std::vector<TExportBoxRecord> Boxes;     // material boxes proper, export order
    std::vector<TEmptyBoxRecord> EmptyBoxes;
    std::vector<THeatSourceRecord> HeatSources;
    std::vector<TBCSurfaceRecord> BCSurfaces;
};

}  // namespace fento
