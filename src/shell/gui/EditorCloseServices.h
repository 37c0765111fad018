#pragma once
// The close query's view of the input-data editor: how many lines it holds and whether the
// text was edited since it was last loaded or saved. The file commands derive from it and add
// the saves.

#include "shell/CloseQuery.h"

class QPlainTextEdit;

namespace fento::gui {

class EditorCloseServices : public CloseQueryServices {
public:
    explicit EditorCloseServices(const QPlainTextEdit* editor) : editor_(editor) {}
    int InputTextLineCount() const override;
    bool InputTextModified() const override;

private:
    const QPlainTextEdit* editor_;
};

}  // namespace fento::gui
