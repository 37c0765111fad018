#pragma once
// The readable table from which the build writes the program's own DEFAULT.MTL. One material
// per line: name | conductivity W/(m·K) | volumetric heat capacity MJ/(m³·K) | colour; the
// colour as 0xRRGGBB (as people write colours) or as a decimal 0x00BBGGRR value. Blank lines
// and lines beginning with '#' are ignored. Texts are UTF-8.

#include <optional>
#include <string>
#include <string_view>

#include "preproc/materials/MaterialList.h"

namespace fento {

// The materials of the table. On failure error names the line and what is wrong with it:
// a missing field, a number that is not above zero or too long for its field, a name too long
// or already in the table.
std::optional<MaterialList> ReadMaterialSourceTable(std::string_view text, std::string& error);

}  // namespace fento
