#pragma once
// Lookups on the prepared grid that the result evaluation needs: the conductivity of a cell
// (CellConductivity, through the owning box of the cell map) and the cell at a coordinate
// (CellIndexAt). Both belong to the grid and the cell map.

#include "core/CellModel.h"
#include "core/MeshGeometry.h"
