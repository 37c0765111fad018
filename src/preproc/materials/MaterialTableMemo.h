#pragma once
// The material table of the printed report: each distinct material of the drawing's material
// boxes once, with its conductivity and heat capacity.

#include <string>
#include <vector>

#include "preproc/drawing/DrawingContent.h"
#include "preproc/materials/MaterialList.h"

namespace fento {

// FillMaterialTableMemo: the lines of the table (UTF-8): two header lines, then one line per
// material of the first 500 material boxes whose index names an entry of list.
std::vector<std::string> FillMaterialTableMemo(const DrawingContent& drawing,
                                               const MaterialList& list);

}  // namespace fento
