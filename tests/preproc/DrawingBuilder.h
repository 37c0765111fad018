#pragma once
// Builds pre-processor drawings in the (x,y) view for tests: boxes by their x, y and z
// extents in drawing units, with materials added to the model's list on first use.

#include <string>

#include "preproc/drawing/Generators.h"
#include "preproc/PreprocModel.h"
#include "preproc/drawing/ProgramObjects.h"

namespace fento::test {

struct Extent {
    std::int32_t X1, X2, Y1, Y2, Z1, Z2;
};

class DrawingBuilder {
public:
    explicit DrawingBuilder(PreprocModel& model) : model_(model) {}

    // A material: conductivity W/(m·K), capacity MJ/(m³·K) as the material file holds them.
    void Material(const std::string& name, const std::string& conductivity = "1",
                  const std::string& capacity = "1", std::int32_t color = 0x808080) {
        model_.Materials().Add(MakeMaterialRecord(name, conductivity, conductivity, capacity, color));
    }

    TPipeObj& Box(const Extent& e, const std::string& material, float startTemp = 0) {
        if (model_.Materials().IndexOfText(material) < 0) Material(material);
        auto& box = model_.Document().AddNew<TPipeObj>(Creator::cdLines1);
        box.X = e.X1, box.EndX = e.X2, box.Y = e.Y1, box.EndY = e.Y2;
        box.Z1 = e.Z1, box.Z2 = e.Z2;
        box.Name.SetText(material);
        box.MaterialIndex = model_.Materials().IndexOfText(material);
        box.StartTemp = startTemp;
        return box;
    }

    TPipeObj& HeatSource(const Extent& e, float watts) {
        TPipeObj& box = Box(e, "HEAT SOURCE (FENTO)");
        box.HeatSource = watts;
        return box;
    }

    TBCObj& BC(const Extent& e, int type, std::array<std::uint8_t, 6> sides = {1, 1, 1, 1, 1, 1}) {
        auto& box = model_.Document().AddNew<TBCObj>(Creator::cdLinesBC);
        box.X = e.X1, box.EndX = e.X2, box.Y = e.Y1, box.EndY = e.Y2;
        box.Z1 = e.Z1, box.Z2 = e.Z2;
        box.BCType = type;
        box.Sides = sides;
        return box;
    }

    TexpObj& ExpansionPoint(std::int32_t x, std::int32_t y, std::int32_t z) {
        auto& point = model_.Document().AddNew<TexpObj>(Creator::expLabel);
        point.X = x, point.Y = y, point.PointZ = z;
        return point;
    }

    TCutOutObj& CutOut(const Extent& e) {
        auto& box = model_.Document().AddNew<TCutOutObj>(Creator::cdLinesCutOut);
        box.X = e.X1, box.EndX = e.X2, box.Y = e.Y1, box.EndY = e.Y2;
        box.Z1 = e.Z1, box.Z2 = e.Z2;
        return box;
    }

private:
    PreprocModel& model_;
};

}  // namespace fento::test
