#pragma once
// Finding and replacing in the input-data editor. A search starts at the caret (after the
// selection going forward, before it going backward) or, with Global, at the start (end) of
// the text; a found occurrence becomes the editor's selection.

#include <QString>

#include <functional>

class QPlainTextEdit;

namespace fento::gui {

struct SearchOptions {
    QString Text;
    bool Backward = false;
    bool MatchCase = false;
    bool WholeWord = false;
    bool Global = true;
};

// Selects the next occurrence; false when there is none (the selection stays).
bool FindInEditor(QPlainTextEdit& editor, const SearchOptions& options);

// The answer to "Replace this occurrence?".
enum class ReplaceAnswer { Yes, No, Cancel };

// Replaces occurrences, asking at each selected one: Yes replaces it and searches on, No passes
// it and searches on, Cancel ends. Returns true when the search ran out of occurrences (not
// after Cancel).
bool ReplaceInEditor(QPlainTextEdit& editor, const SearchOptions& options, const QString& replacement,
                     const std::function<ReplaceAnswer()>& ask);

}  // namespace fento::gui
