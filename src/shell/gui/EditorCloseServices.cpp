#include "shell/gui/EditorCloseServices.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace fento::gui {

int EditorCloseServices::InputTextLineCount() const { return editor_->document()->blockCount(); }

bool EditorCloseServices::InputTextModified() const { return editor_->document()->isModified(); }

}  // namespace fento::gui
