#pragma once
// The main window's close query: may the program end now? It asks, in this order, whether to
// save the project, the input-data text, the function steps, the temperature field and the
// record. The file commands and the later windows answer through CloseQueryServices; a service
// that is not there yet keeps its question out (the project and text saves report false, the
// three later questions allow closing).

#include <optional>
#include <string>

#include "core/State.h"
#include "platform/Diagnostics.h"

namespace fento {

class CloseQueryServices {
public:
    virtual ~CloseQueryServices() = default;

    // Project files (.Q7P).
    virtual bool ProjectFilesAvailable() const { return false; }
    virtual bool DrawingIsEmpty() const { return true; }
    // The save dialog for a new project; nothing when the person cancels it.
    virtual std::optional<std::string> AskProjectFileName() { return std::nullopt; }
    // Saves the project under path (also the current file name, recent list, ProjectSaved).
    virtual bool SaveProjectAs(const std::string& path) { (void)path; return false; }
    // Saves the project under the current file name ("Save").
    virtual bool SaveProject() { return false; }

    // The input-data text (.DAT).
    virtual int InputTextLineCount() const { return 0; }
    // The text was edited, or the options differ from the last options file.
    virtual bool InputTextModified() const { return false; }
    virtual std::optional<std::string> AskInputFileName() { return std::nullopt; }
    virtual bool SaveInputTextAs(const std::string& path) { (void)path; return false; }
    virtual bool SaveInputText() { return false; }

    // Questions of the function steps, the temperature field and the record; true: may close.
    virtual bool QuerySaveSteps() { return true; }
    virtual bool QueryRewriteTemperatureFile() { return true; }
    virtual bool QuerySaveRecord() { return true; }
};

// True when the program may close. Questions go through diagnostics (Yes/No/Cancel, default
// No, so that an unattended run neither blocks nor writes files it was not asked to).
// A save that fails keeps the program open.
bool QueryClose(State& state, platform::Diagnostics& diagnostics, CloseQueryServices& services);

}  // namespace fento
