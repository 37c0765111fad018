/*
 * Stands in for the editor that ValidateInput reads. The text is a vector of lines numbered from
 * 1, and every override only reads or writes a public field. A test sets Editing, PanelVisible and
 * DrawingEmpty beforehand, then inspects the caret, marker, status, caption and closed flag
 * afterwards.
 */
#pragma once
// An input editor over a plain list of lines that records what the reader did to it.

#include <sstream>
#include <string>
#include <vector>

#include "shell/inputdata/InputEditor.h"

namespace fento {

class FakeInputEditor : public InputEditor {
public:
    std::vector<std::string> Lines{""};
    // Line numbers are 1-based, as the index shift in LineText shows, so the caret starts on the
    // first line.
    int Caret = 1;
    int Marker1 = 0;  // 0: cleared
    bool Editing = false;
    bool PanelVisible = true;
    bool DrawingEmpty = false;
    bool PostProcessorsClosed = false;
    std::string StatusText;
    StatusBarColor StatusColor = StatusBarColor::ButtonFace;
    std::string ViewSetsCaption;

    // Lines of text split at "\n"; a final "\n" leaves an empty last line.
    void SetText(const std::string& text) {
        Lines.clear();
        std::string line;
        std::istringstream stream(text);
        while (std::getline(stream, line)) Lines.push_back(line);
        // getline yields nothing for empty text, so "" gives one empty line, and "a\nb\n" gives
        // "a", "b" and "".
        if (text.empty() || text.back() == '\n') Lines.emplace_back();
    }

    int LineCount() const override { return static_cast<int>(Lines.size()); }
    std::string LineText(int line) const override { return Lines.at(static_cast<std::size_t>(line - 1)); }
    void SetMarker1(int line) override { Marker1 = line; }
    void ClearMarker1() override { Marker1 = 0; }
    int CaretLine() const override { return Caret; }
    void MoveCaretToLineEnd(int line) override { Caret = line; }
    void AppendLineBreak() override {
        Lines.emplace_back();
        // The caret lands on the line before the new empty one: for example, 37 lines become 38
        // with the caret on 37.
        Caret = LineCount() - 1;
    }
    // Counts as editing only while the panel is shown, whatever Editing holds.
    bool UserIsEditing() const override { return Editing && PanelVisible; }
    bool EditorPanelVisible() const override { return PanelVisible; }
    void ShowEditorPanel() override { PanelVisible = true; }
    void SetStatusText(std::string_view text) override { StatusText = text; }
    void SetStatusColor(StatusBarColor color) override { StatusColor = color; }
    bool PreprocessorDrawingEmpty() const override { return DrawingEmpty; }
    void ClosePostProcessors() override { PostProcessorsClosed = true; }
    void SetViewSetsCaption(std::string_view caption) override { ViewSetsCaption = caption; }
};

}  // namespace fento
