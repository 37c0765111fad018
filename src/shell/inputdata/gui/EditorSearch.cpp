#include "shell/inputdata/gui/EditorSearch.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace fento::gui {

namespace {

QTextDocument::FindFlags Flags(const SearchOptions& options) {
    QTextDocument::FindFlags flags;
    if (options.Backward) flags |= QTextDocument::FindBackward;
    if (options.MatchCase) flags |= QTextDocument::FindCaseSensitively;
    if (options.WholeWord) flags |= QTextDocument::FindWholeWords;
    return flags;
}

// Where a search begins: the caret, or the edge of the text for a global search.
QTextCursor Start(QPlainTextEdit& editor, const SearchOptions& options) {
    QTextCursor start = editor.textCursor();
    if (options.Global) start.movePosition(options.Backward ? QTextCursor::End : QTextCursor::Start);
    return start;
}

}  // namespace

bool FindInEditor(QPlainTextEdit& editor, const SearchOptions& options) {
    if (options.Text.isEmpty()) return false;
    const QTextCursor found = editor.document()->find(options.Text, Start(editor, options), Flags(options));
    if (found.isNull()) return false;
    editor.setTextCursor(found);
    return true;
}

bool ReplaceInEditor(QPlainTextEdit& editor, const SearchOptions& options, const QString& replacement,
                     const std::function<ReplaceAnswer()>& ask) {
    if (options.Text.isEmpty()) return true;
    QTextCursor from = Start(editor, options);
    from.clearSelection();
    for (;;) {
        QTextCursor found = editor.document()->find(options.Text, from, Flags(options));
        if (found.isNull()) return true;
        editor.setTextCursor(found);
        const ReplaceAnswer answer = ask();
        if (answer == ReplaceAnswer::Cancel) return false;
        const int start = found.selectionStart();
        if (answer == ReplaceAnswer::Yes) {
            found.insertText(replacement);
            editor.setTextCursor(found);
        }
        // Search on past the occurrence (or its replacement), so that a replacement that holds
        // the text is not found again.
        from = found;
        from.clearSelection();
        if (options.Backward) from.setPosition(start);
    }
}

}  // namespace fento::gui
