#pragma once
// "Current options": the options text of the settings in force, read-only.

#include <QWidget>

#include "core/State.h"

class QPlainTextEdit;

namespace fento::gui {

class CurrentOptionsWindow : public QWidget {
    Q_OBJECT
public:
    explicit CurrentOptionsWindow(State& state, QWidget* parent = nullptr);

    QPlainTextEdit* EditorOPT;
    // Puts a text into the window with the caret at its start.
    void SetText(const std::string& text);
    // Names the problem's options file in the caption and shows the present options.
    void Refresh();

protected:
    // Refreshes.
    void showEvent(QShowEvent* event) override;

private:
    State& state_;
};

}  // namespace fento::gui
