#pragma once
// The geometry update: turns the drawing into the table of drawn boxes and the input mesh,
// checks the drawing against the program's limits and, when everything is within them, runs
// the model export (ModelExport.h). A failed update says why through the diagnostics, sets
// UpdateFailed and leaves the problem tables and the input-data text as they were.
//
// An update either writes the input-data text (writeText: after an edit, "<Update>") or is
// the live update while a material or boundary-condition box is dragged (writeText false):
// that one deletes nothing and keeps the selection; zero-size objects are then left out until
// the drag ends, when the next update deletes them (without an undo step of its own).

#include <string>

#include "core/State.h"
#include "platform/Diagnostics.h"
#include "preproc/PreprocModel.h"

namespace fento {

struct GeometryUpdateResult {
    bool Exported = false;     // the checks passed and the export ran
    bool TextWritten = false;  // Text holds the new input-data text for the editor
    std::string Text;          // lines joined with '\n'
    // The model was copied into the problem tables directly (writeText false). When the copy
    // refused the model, TransferError says why and the tables are as they were.
    bool Transferred = false;
    std::string TransferError;
};

// A material, boundary-condition or cut-out box drawn without width or height. The update
// deletes such objects. The extent along the axis the view hides does not count: a
// boundary-condition plate has none, nor has a box read from a MORVA drawing until it is given
// one, and neither may vanish.
bool IsZeroSizeObject(const TcdObject& object);

// UpdateGeometry. Does nothing while a calculation runs.
GeometryUpdateResult UpdateGeometry(PreprocModel& model, State& state,
                                    platform::Diagnostics& diagnostics, bool writeText);

// AutoUpdateGeometry: the update with text after an edit, only while the Lock is up and
// "Update text editor upon changes" is ticked.
GeometryUpdateResult AutoUpdateGeometry(PreprocModel& model, State& state,
                                        platform::Diagnostics& diagnostics);

// The "<Update>" command: releases the Lock (asking first unless an automatic mesh runs),
// refuses during a calculation, then updates with text.
GeometryUpdateResult UpdateCommand(PreprocModel& model, State& state,
                                   platform::Diagnostics& diagnostics);

}  // namespace fento
