#pragma once
// The input-data writer and the direct transfer of the pre-processor's model.
//
// WriteInputText regenerates the whole input-data text from the exported model, the material
// list and the boundary-condition type definitions; the reader (InputDataReader.h) then fills
// the problem tables from it. Every text it writes for a model within the reader's ranges reads
// back without error. TransferPreprocessorModel copies the same model straight into the
// problem tables (used while a box is dragged) after the reader's range checks, so that a model
// the reader would refuse never reaches the tables.

#include <string>

#include "core/State.h"
#include "preproc/materials/MaterialList.h"
#include "preproc/model/ExportTables.h"

namespace fento {

// A material's number text (blanks around it allowed) as a number; false when it is no
// decimal number.
bool ParseMaterialNumber(std::string_view text, double& value);

// A value as the input-data text stores it: FormatValue, trimmed, unless that would change the
// value (FormatStoredValue), so that the reader takes back what the drawing holds.
std::string WriterValue(double x);

// The boundary conditions of the solver from the type definitions: count, value, surface
// resistance and kind (0 flux, 1 constant temperature, 3 time function). Function flags and
// colours stay as they are.
void BCTypesFromDefs(ProblemTables& problem);

// The input-data text (lines joined with '\n', no final line break). Also stores what the
// writer itself owns in the tables: each box's material name, shape flags ("*CYLZ", "*CYLY",
// "*CYLX", "*SPHERE*" in the upper-cased name) and colour, the running numbers of the export
// boxes, and the boundary conditions (BCTypesFromDefs).
std::string WriteInputText(State& state, ExportTables& model, const MaterialList& materials);

// Copies the model into the input mesh and the problem tables: segments, boxes (start
// temperature as it is, colour index k for a visible box and 0 for a hidden one), boundary
// conditions, surfaces, one set per surface and no resistance plane. Nothing is stored when a
// value lies outside the reader's ranges: false then, with the reason in error.
bool TransferPreprocessorModel(State& state, const ExportTables& model,
                               const MaterialList& materials, std::string& error);

}  // namespace fento
