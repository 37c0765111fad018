#pragma once
// The project notes ("Project notes"): free text of the project, at most 10000 characters,
// stored with the project. Any edit makes the project count as unsaved.

#include <QWidget>

#include "core/State.h"

class QPlainTextEdit;

namespace fento::gui {

class ProjectNotesWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int MaxLength = 10000;

    ProjectNotesWindow(State& state, QWidget* parent = nullptr);

    // The notes with CR LF line ends.
    QString NotesText() const;
    // Sets the text as a file gives it (CR LF line ends): cut to MaxLength, the project stays as
    // saved as it was.
    void SetNotesText(const QString& text);
    QPlainTextEdit* Memo1() const { return memo_; }

private:
    void Memo1Change();

    State& state_;
    QPlainTextEdit* memo_;
};

}  // namespace fento::gui
