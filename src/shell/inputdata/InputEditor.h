#pragma once
// fento::InputEditor: what the input-data reader needs of the main window's text editor and of
// the window around it. The main window implements it over its Qt editor; tests use a plain
// list of lines. Lines are numbered from 1 as the editor shows them; a text that ends with a
// line break has an empty last line, and an empty editor holds one empty line. Texts are UTF-8.

#include <string>
#include <string_view>

namespace fento {

// Colours of the main window's status bar.
enum class StatusBarColor { ButtonFace, Red };

class InputEditor {
public:
    virtual ~InputEditor() = default;

    // The text.
    virtual int LineCount() const = 0;
    virtual std::string LineText(int line) const = 0;  // without its line break; 1..LineCount()

    // Position marker 1 (the mark of the error line), always at column 1.
    virtual void SetMarker1(int line) = 0;
    virtual void ClearMarker1() = 0;

    // The caret.
    virtual int CaretLine() const = 0;
    virtual void MoveCaretToLineEnd(int line) = 0;

    // Appends a line break to the last line: the caret goes to the start of the last line, to its
    // end, a line break is inserted (whatever the typing mode), and the caret goes up one line and
    // to its end again. The edit reaches the change handling like any other edit.
    virtual void AppendLineBreak() = 0;

    // The editor panel is visible and the editor has the keyboard focus: the user is editing.
    virtual bool UserIsEditing() const = 0;
    virtual bool EditorPanelVisible() const = 0;
    virtual void ShowEditorPanel() = 0;  // as the "Show editor" toggle does

    // The main window's status bar.
    virtual void SetStatusText(std::string_view text) = 0;
    virtual void SetStatusColor(StatusBarColor color) = 0;

    // The window around the editor.
    virtual bool PreprocessorDrawingEmpty() const = 0;
    virtual void ClosePostProcessors() = 0;  // the 3-D and the 2-D post-processor
    virtual void SetViewSetsCaption(std::string_view caption) = 0;
};

}  // namespace fento
