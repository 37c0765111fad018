#pragma once
// The printing progress window ("Printing") that the pre-processor shows while it prints the
// drawing. "Abort" asks the printout to stop.

#include <QWidget>

#include "core/State.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace fento::gui {

class PrintProgressWindow : public QWidget {
    Q_OBJECT
public:
    PrintProgressWindow(State& state, QWidget* parent = nullptr);

    void SetDocument(const QString& document, const QString& printer);
    void SetProgress(int percent, const QString& stateText);
    void AbortBtnClick();

private:
    State& state_;
    QLabel *printLab_, *printerLab_, *labState_;
    QProgressBar* progressBar_;
};

}  // namespace fento::gui
