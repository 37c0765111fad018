#pragma once
// The close query's view of the input-data editor: how many lines it holds and whether the
// text was edited since it was last loaded or saved. The file commands derive from it and add
// the saves; the windows built so far ask their own questions.

#include <string>

#include "shell/CloseQuery.h"

class QPlainTextEdit;

namespace fento::gui {

class WindowRegistry;

class EditorCloseServices : public CloseQueryServices {
public:
    EditorCloseServices(const QPlainTextEdit* editor, const WindowRegistry& registry)
        : editor_(editor), registry_(registry) {}
    int InputTextLineCount() const override;
    bool InputTextModified() const override;
    // The function-steps window asks about its own list.
    bool QuerySaveSteps() override;
    // The record window asks about the record; a batch run's failed save goes to
    // RecordNotSaved.
    bool QuerySaveRecord() override;
    virtual void RecordNotSaved(const std::string& reason) { (void)reason; }

private:
    const QPlainTextEdit* editor_;
    const WindowRegistry& registry_;
};

}  // namespace fento::gui
