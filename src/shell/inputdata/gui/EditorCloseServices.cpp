#include "shell/inputdata/gui/EditorCloseServices.h"

#include <QPlainTextEdit>
#include <QTextDocument>

#include "core/gui/FunctionStepsWindow.h"
#include "shell/run/gui/RecordWindowLink.h"
#include "shell/gui/WindowRegistry.h"
#include "shell/messages/gui/WindowDiagnostics.h"

namespace fento::gui {

int EditorCloseServices::InputTextLineCount() const { return editor_->document()->blockCount(); }

bool EditorCloseServices::InputTextModified() const { return editor_->document()->isModified(); }

bool EditorCloseServices::QuerySaveSteps() {
    auto* steps = registry_.Get<FunctionStepsWindow>(QStringLiteral("StepsForm"));
    if (!steps) return true;
    // The question about the step list comes up over its window, which comes to the front with
    // it (the window manager raises a question together with the window it belongs to).
    const MessageBoxOpener opener(steps);
    return steps->QuerySaveSteps();
}

bool EditorCloseServices::QuerySaveRecord() {
    RecordWindowLink* record = FindRecordWindow(registry_);
    if (!record) return true;
    std::string failure;
    const bool mayClose = record->QuerySaveRecord(failure);
    if (!failure.empty()) RecordNotSaved(failure);
    return mayClose;
}

}  // namespace fento::gui
