#pragma once
// The pre-processor's own File menu: New (clear the drawing), the geometry imports from project
// files (.Q7P) and MORVA drawings (.Q6P), alone or added to the drawing, and the export of the
// drawing. The file dialogs and the main window's input-data text are the main window's
// (ProblemFileHost); loading and saving go through the same pre-processor side as the main
// window's project commands (ProjectFileHost), so that both behave alike.

#include <string>

#include "core/State.h"
#include "platform/Diagnostics.h"
#include "preproc/PreprocModel.h"
#include "preproc/project/ProjectFile.h"
#include "shell/problemfiles/ProblemFileCommands.h"
#include "shell/problemfiles/ProjectFileCommands.h"

namespace fento {

// Which file an import reads.
enum class GeometrySource { Project, Morva };

// The question asked before every import.
std::string ImportQuestionText();

// The file dialogs of a drawing load, run by the main window's open dialog: "File <name> not
// found" over the drawing files, "Load Map File" over the map files. A batch job asks nothing.
DrawingFileDialogs DrawingLoadDialogs(const State& state, ProblemFileHost& files);

// Everything the commands reach.
struct PreprocFileContext {
    State& ProgramState;
    PreprocModel& Model;
    platform::Diagnostics& Diagnostics;
    ProblemFileHost& Files;
    ProjectFileHost& Project;
};

// "&New": a drawing with objects is cleared only after a question: "Save current data?" when
// the project is not saved (as the main window's New asks it), otherwise "Are you sure you
// want to clear the pre-processor?". Then the main window's input-data text and the drawing
// are cleared. False when nothing was cleared.
bool ClearPreprocessor(PreprocFileContext& context);

// "&Import geometry from Q7P" and "&Import geometry from Q6P (MORVA)" (add false), and their
// "... and add" forms (add true): the import question, the open dialog, the warning about the
// (x,z) plane for a MORVA drawing, then the load (which replaces the drawing, and for a
// project the settings) or the import-and-add (one undo step, the added boxes selected).
// A refused file was told about and changes nothing. DialogOpen is set from the question on
// and cleared whichever way the command ends. True when the drawing changed.
bool ImportGeometry(PreprocFileContext& context, GeometrySource source, bool add);

// "Export Q7P": the save dialog, then the drawing (with the settings block, unless the name
// ends in .Q6P) is written. The project's own name and its saved state do not change. True
// when a file was written.
bool ExportProject(PreprocFileContext& context);

}  // namespace fento
