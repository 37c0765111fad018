#pragma once
// The warning window ("Warning"): explains, before a run, that the pre-processor's content has
// changed since the last update (kind 1) or that the default boundary condition is not
// adiabatic while the heat-flow stop criterion is chosen (kind 2).

#include <QWidget>

#include <string_view>

#include "core/State.h"

class QPlainTextEdit;

namespace fento::gui {

class WarningWindow : public QWidget {
    Q_OBJECT
public:
    WarningWindow(const State& state, QWidget* parent = nullptr);

    // Empties the text, fills it by kind and shows the window.
    void ShowWarning(int kind);
    // Adds one line to the text.
    void AddLine(std::string_view line);
    QString Text() const;

private:
    const State& state_;
    QPlainTextEdit* memo_;
};

}  // namespace fento::gui
