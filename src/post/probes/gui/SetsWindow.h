#pragma once
// The sets window "Flows and temperatures for sets (F11)": the sets text as plain text, with
// "Details" (where each set's extreme temperatures lie) and "Copy to clipboard". The text is
// built once per refresh of a run (evaluated for display, between iterations), when the window
// is shown, on "Details", and when the results change outside a run; never in a paint event.

#include <QWidget>

#include "core/gui/SolveWindow.h"
#include "core/State.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace fento::gui {

class SetsWindow : public QWidget, public RunRefreshListener {
    Q_OBJECT
public:
    SetsWindow(State& state, QWidget* parent = nullptr);

    // Rebuilds the text (during a run only from the run's refresh).
    void WriteSetsText();
    // "Copy to clipboard": the whole text.
    void Button1Click();

    QString Text() const;
    QCheckBox* Details() const { return details_; }

    void RunRefresh(State& state) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    State& state_;
    QCheckBox* details_;
    QPushButton* copy_;
    QPlainTextEdit* memo_;
    QTimer* follow_;
};

}  // namespace fento::gui
