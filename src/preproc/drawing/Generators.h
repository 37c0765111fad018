#pragma once
// The generators of the pre-processor window: each makes the drawn objects of one kind, has a
// fixed creator ID that every object record begins with, a layer for its objects and a counter
// group for their numbers. The registry lists them in the window's component order, which is
// also the order of the creator table in a written stream.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "preproc/drawing/KitObjects.h"

namespace fento {

class TPipeObj;

struct Generator {
    std::string_view Name;
    std::int16_t CreatorId;
    ObjectClass MakesClass;  // the class of the objects it makes
    int Layer;               // 1..8, 0 when none is given
    int CounterGroup;        // index into the object counters
};

// Creator IDs of the generators that the program's tools use.
namespace Creator {
inline constexpr std::int16_t cdLines1 = 112;
inline constexpr std::int16_t Matlabels = 113;
inline constexpr std::int16_t reflabel = 120;
inline constexpr std::int16_t cdPointsPic = 124;
inline constexpr std::int16_t cdLinesBC = 139;
inline constexpr std::int16_t cdLabelsBC1 = 140;
inline constexpr std::int16_t expLabel = 141;
inline constexpr std::int16_t cdLinesCutOut = 142;
inline constexpr std::int16_t cdPoints1 = 143;
inline constexpr std::int16_t LineDependsTemp1 = 144;
inline constexpr std::int16_t cdLabelsTempLine = 145;
}  // namespace Creator

// All generators in component order.
std::span<const Generator> Generators();

// The generator with this creator ID, or nullptr.
const Generator* FindGenerator(std::int16_t creatorId);

// The generator whose name equals name without regard to the case of A to Z, or nullptr.
const Generator* FindGeneratorByName(std::string_view name);

// A new object of the class that the generator makes, all fields zero except its creator ID.
std::unique_ptr<TcdObject> MakeObjectOfClass(ObjectClass objectClass);

// What the material-box generator gives every box it makes, before the box gets its material:
// 0..100 along the y and z axes (drawing units), shown in the post-processors, start
// temperature 0 °C and, should it be a heat source, 1 W. Boxes read from a file get none of this.
void SetNewMaterialBoxDefaults(TPipeObj& box);

}  // namespace fento
