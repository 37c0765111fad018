#pragma once
// The model export: the last step of a successful geometry update. It converts the drawn
// boxes and the input mesh into the problem tables (model sizes in metres, the numerical mesh,
// the exported material boxes, empty boxes, heat sources and boundary-condition surfaces, the
// cut-out box) and then either writes the input-data text or copies the model straight into
// the solver tables.

#include "core/State.h"
#include "platform/Diagnostics.h"
#include "preproc/model/GeometryUpdate.h"
#include "preproc/PreprocModel.h"
#include "preproc/model/ExportTables.h"

namespace fento {

// The export's model built from the geometry of the last update, without touching the state.
// coarse: one cell per used interval (the mesh used while dragging without text output).
// Material texts that are not numbers are reported (warnings) when warn is set.
ExportTables BuildExportTables(PreprocModel& model, const State& state,
                               platform::Diagnostics& diagnostics, bool coarse, bool warn);

// The cut-out box after it was drawn, moved or double-clicked: the drawing extents are taken
// again from the material boxes (their stored y and z extents), the post-processors' cut-out
// bounds (metres) from the last cut-out box; CutOutCount and CutOutMode follow the drawing.
void RefreshCutOutBounds(PreprocModel& model, DisplaySettings& display);

// ExportModel: runs only inside a successful update (UpdateGeometry calls it).
GeometryUpdateResult ExportModel(PreprocModel& model, State& state,
                                 platform::Diagnostics& diagnostics, bool writeText);

}  // namespace fento
