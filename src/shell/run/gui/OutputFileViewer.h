#pragma once
// The read-only viewer of the output file ("View output file"), with "&Copy" (Ctrl+C).

#include <QMainWindow>

#include "core/State.h"

class QPlainTextEdit;

namespace fento::gui {

class OutputFileViewer : public QMainWindow {
    Q_OBJECT
public:
    explicit OutputFileViewer(State& state, QWidget* parent = nullptr);

    QPlainTextEdit* Editor1;
    void CopyClick();

protected:
    // With EditOutMode 1 the output file is loaded and named in the caption.
    void showEvent(QShowEvent* event) override;

private:
    State& state_;
};

}  // namespace fento::gui
