#pragma once
// The warning window ("Warning"): explains, beside a run, that the pre-processor's content has
// changed since the last update (kind 1), that the default boundary condition is not adiabatic
// while the heat-flow stop criterion is chosen (kind 2), and what the preparation found (surfaces
// that overlap). It says only what is true of the run it stands beside: each run starts it empty.

#include <QWidget>

#include <string_view>

#include "core/State.h"

class QPlainTextEdit;

namespace fento::gui {

class WarningWindow : public QWidget {
    Q_OBJECT
public:
    WarningWindow(const State& state, QWidget* parent = nullptr);

    // Adds the text of kind to what the window says of the present run and shows the window.
    // The notice that the run uses the model before the pre-processor's changes (kind 1) comes
    // first, and only while the pre-processor is out of date.
    void ShowWarning(int kind);
    // A new run begins, or another problem: the window empties and hides.
    void ClearWarning();
    // Adds one line to the text.
    void AddLine(std::string_view line);
    QString Text() const;

private:
    const State& state_;
    QPlainTextEdit* memo_;
};

}  // namespace fento::gui
