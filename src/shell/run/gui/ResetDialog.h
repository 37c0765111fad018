#pragma once
// The reset dialog ("Reset (F8)"): which parts of a calculation to reset. "Clear recorder
// list" is offered only while recording is on and the record holds text.

#include <QDialog>

#include <functional>

class QCheckBox;

namespace fento::gui {

struct ResetChoice {
    bool Cancelled = true;
    bool ResetCalc = false;
    bool ResetTemp = false;
    bool ClearRecorder = false;
};

class ResetDialog : public QDialog {
    Q_OBJECT
public:
    explicit ResetDialog(QWidget* parent = nullptr);

    // Whether the record window has recording on and lines to clear; the record window sets it.
    void SetRecordHasLines(std::function<bool()> recordHasLines) {
        recordHasLines_ = std::move(recordHasLines);
    }

    // Shows the dialog modally; OK gives the three box states, any other close Cancelled.
    ResetChoice RunResetDialog();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCheckBox *resetCalc_, *resetTemp_, *resetRecorder_;
    std::function<bool()> recordHasLines_;
};

}  // namespace fento::gui
