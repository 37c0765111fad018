/*
 * Builds a separate top-level window that reports a printout's progress and offers Abort.
 * SetDocument fills the two name labels, and SetProgress moves the bar and replaces the state
 * line. AbortBtnClick only raises PrintAbortRequested in the shared State; the window stops
 * nothing itself.
 */
#include "shell/report/gui/PrintProgressWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace fento::gui {

PrintProgressWindow::PrintProgressWindow(State& state, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), state_(state) {
    setWindowTitle(QStringLiteral("Printing"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Printing"), this), 0, 0);
    printLab_ = new QLabel(this);
    layout->addWidget(printLab_, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("on"), this), 1, 0);
    printerLab_ = new QLabel(this);
    layout->addWidget(printerLab_, 1, 1);
    labState_ = new QLabel(this);
    layout->addWidget(labState_, 2, 0, 1, 2);
    progressBar_ = new QProgressBar(this);
    // Values outside 0 to 100 passed to SetProgress leave the bar unchanged.
    progressBar_->setRange(0, 100);
    layout->addWidget(progressBar_, 3, 0, 1, 2);
    auto* abort = new QPushButton(QStringLiteral("Abort"), this);
    abort->setObjectName(QStringLiteral("AbortBtn"));
    connect(abort, &QPushButton::clicked, this, &PrintProgressWindow::AbortBtnClick);
    layout->addWidget(abort, 4, 0, 1, 2, Qt::AlignHCenter);
}

void PrintProgressWindow::SetDocument(const QString& document, const QString& printer) {
    printLab_->setText(document);
    printerLab_->setText(printer);
}

void PrintProgressWindow::SetProgress(int percent, const QString& stateText) {
    progressBar_->setValue(percent);
    labState_->setText(stateText);
}

void PrintProgressWindow::AbortBtnClick() { state_.Shell.PrintAbortRequested = 1; }

}  // namespace fento::gui
