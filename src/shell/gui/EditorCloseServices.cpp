/*
 * Answers the close query from the editor's document and from the step list and record windows
 * looked up in the registry. A window that is not there has nothing to save, so the close goes on.
 */
#include "shell/gui/EditorCloseServices.h"

#include <QPlainTextEdit>
#include <QTextDocument>

#include "core/gui/TStepsForm.h"
#include "post/gui/TRecordForm1.h"
#include "shell/gui/WindowRegistry.h"

namespace fento::gui {

// Each text block is one line, so an empty editor still counts one.
int EditorCloseServices::InputTextLineCount() const { return editor_->document()->blockCount(); }

bool EditorCloseServices::InputTextModified() const { return editor_->document()->isModified(); }

bool EditorCloseServices::QuerySaveSteps() {
    auto* steps = registry_.Get<TStepsForm>(QStringLiteral("StepsForm"));
    return !steps || steps->QuerySaveSteps();
}

bool EditorCloseServices::QuerySaveRecord() {
    auto* record = registry_.Get<TRecordForm1>(QStringLiteral("RecordForm1"));
    return !record || record->QuerySaveRecord();
}

}  // namespace fento::gui
