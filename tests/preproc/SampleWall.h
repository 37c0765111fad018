#pragma once
// The sample wall of examples/ drawn in millimetres (x through the wall, y along it, z its
// height): five material boxes, the inside and outside surfaces, and the numerical mesh that
// gives the text's cell counts.

#include "DrawingBuilder.h"
#include "core/State.h"

namespace fento::test {

inline void BuildSampleWall(State& state, PreprocModel& model) {
    DrawingBuilder d(model);
    d.Material("Gypsum plaster", "0.70", "1.4");
    d.Material("Brick", "0.60", "1.6");
    d.Material("Concrete column", "2.00", "2.2");
    d.Material("Mineral wool", "0.035", "0.05");
    d.Material("Render", "0.80", "1.5");
    d.Box({0, 15, 0, 1200, 0, 1000}, "Gypsum plaster", 10);
    d.Box({15, 255, 0, 1200, 0, 1000}, "Brick", 10);
    d.Box({15, 255, 500, 700, 0, 1000}, "Concrete column", 10);
    d.Box({255, 355, 0, 1200, 0, 1000}, "Mineral wool", 10);
    d.Box({355, 365, 0, 1200, 0, 1000}, "Render", 10);
    d.BC({0, 365, 0, 1200, 0, 1000}, 2, {1, 0, 0, 0, 0, 0});  // inside
    d.BC({0, 365, 0, 1200, 0, 1000}, 3, {0, 1, 0, 0, 0, 0});  // outside
    TBCTypeDef& inside = state.Problem.BCTypeDefs[2];
    inside.Value = 20, inside.SurfaceResistance = 0.13f;
    TBCTypeDef& outside = state.Problem.BCTypeDefs[3];
    outside.Value = -10, outside.SurfaceResistance = 0.04f;
    PreprocSettings& settings = model.Settings();
    settings.UseMesh = 1;
    settings.CellsInXDir = 73;
    settings.CellsInYDir = 72;
    settings.CellsInZDir = 1;
}

}  // namespace fento::test
