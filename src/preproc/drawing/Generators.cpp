/*
 * Holds the fixed table of generators and looks generators up by creator ID or by name. It also
 * makes an empty object for an object class and fills in the defaults of a new material box. The
 * table is constant, and lookups return pointers into it that stay valid for the whole program.
 */
#include "preproc/drawing/Generators.h"

#include <array>

#include "platform/FileIO.h"
#include "preproc/drawing/ProgramObjects.h"

namespace fento {

namespace {

using C = ObjectClass;

// Each entry is name, creator ID, class of object made, layer and counter group. All creator IDs
// are different, so each ID finds exactly one entry; the Creator constants in the header repeat
// these IDs.
constexpr std::array<Generator, 22> Registry = {{
    {"cdLines1", 112, C::Pipe, 2, 0},
    {"Matlabels", 113, C::Label, 3, 1},
    {"reflabel", 120, C::ReferencePoint, 3, 0},
    {"cdPointsPic", 124, C::Picture, 1, 0},
    {"cdLines2", 133, C::Picture, 0, 0},
    {"cdLines3", 134, C::Picture, 0, 0},
    {"cdLinesBC", 139, C::BoundaryCondition, 4, 0},
    {"cdLabelsBC1", 140, C::Label, 4, 0},
    {"expLabel", 141, C::ExpansionPoint, 5, 0},
    {"cdLinesCutOut", 142, C::CutOut, 6, 0},
    {"cdPoints1", 143, C::Point, 8, 0},
    {"LineDependsTemp1", 144, C::TempLine, 7, 0},
    {"cdLabelsTempLine", 145, C::Label, 7, 0},
    {"DimLines1", 146, C::DimensionLine, 4, 0},
    {"DimLines2", 147, C::DimensionLine, 4, 0},
    {"cdTextlabsTLine", 148, C::TextLabel, 5, 0},
    {"BCPointLabel", 149, C::Label, 7, 0},
    {"cdPointsMatLab", 150, C::Point, 2, 0},
    {"LineDependsmatLabel", 151, C::Line, 5, 0},
    {"cdLabelsMatLab", 152, C::Label, 5, 0},
    {"cdPointsPoly", 153, C::Point, 2, 0},
    {"cdPolygons1", 154, C::Polygon, 2, 0},
}};

}  // namespace

std::span<const Generator> Generators() { return Registry; }

const Generator* FindGenerator(std::int16_t creatorId) {
    for (const Generator& generator : Registry)
        if (generator.CreatorId == creatorId) return &generator;
    return nullptr;
}

const Generator* FindGeneratorByName(std::string_view name) {
    // A linear scan over the 22 entries; the first entry whose name matches, ignoring case, wins.
    for (const Generator& generator : Registry)
        if (platform::EqualsIgnoringCase(generator.Name, name)) return &generator;
    return nullptr;
}

std::unique_ptr<TcdObject> MakeObjectOfClass(ObjectClass objectClass) {
    // Each class has a case, including Text and TextWithBreaks, which no generator here makes;
    // nullptr comes back only for a value outside the enum.
    switch (objectClass) {
    case C::Point: return std::make_unique<TPointObj>();
    case C::Line: return std::make_unique<TLineObj>();
    case C::Label: return std::make_unique<TLabelObj>();
    case C::Text: return std::make_unique<TTextObj>();
    case C::TextWithBreaks: return std::make_unique<TTextWbrkObj>();
    case C::TextLabel: return std::make_unique<TTxtLabObj>();
    case C::DimensionLine: return std::make_unique<TDimLineObj>();
    case C::Polygon: return std::make_unique<TPolygonObj>();
    case C::Pipe: return std::make_unique<TPipeObj>();
    case C::BoundaryCondition: return std::make_unique<TBCObj>();
    case C::CutOut: return std::make_unique<TCutOutObj>();
    case C::TempLine: return std::make_unique<TTempLineObj>();
    case C::ReferencePoint: return std::make_unique<TRefObj>();
    case C::ExpansionPoint: return std::make_unique<TexpObj>();
    case C::Picture: return std::make_unique<TPicObj>();
    }
    return nullptr;
}

void SetNewMaterialBoxDefaults(TPipeObj& box) {
    // Only these six fields are set; the box's coordinates and other fields keep whatever they
    // had.
    box.Y1 = 0, box.Y2 = 100, box.Z1 = 0, box.Z2 = 100;
    box.Hidden = 0;
    box.StartTemp = 0;
    box.HeatSource = 1;
}

}  // namespace fento
