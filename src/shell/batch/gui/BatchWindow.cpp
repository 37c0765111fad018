/*
 * Builds the batch dialog with its labels, cancel button and read-only memo. The button pauses the
 * solve window's countdown while it asks for confirmation, then either closes the dialog or
 * restarts the countdown. Every path that closes the dialog ends in done, which clears BatchMode.
 */
#include "shell/batch/gui/BatchWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/gui/TextEdit.h"

namespace fento::gui {

BatchWindow::BatchWindow(State& state, platform::Diagnostics& diagnostics, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      state_(state),
      diagnostics_(diagnostics) {
    setWindowTitle(QStringLiteral("Batch"));
    L1 = new QLabel(this);
    L2 = new QLabel(this);
    Button1 = new QPushButton(QStringLiteral("Cancel batch job"), this);
    Memo1 = new TextEdit(this, TextEdit::Pastes::Nothing);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("FENTO will close when simulations stops. To cancel batch job press "
                       "button below."),
        this));
    auto* params = new QHBoxLayout;
    params->addWidget(new QLabel(QStringLiteral("Params:"), this));
    params->addWidget(L1, 1);
    layout->addLayout(params);
    layout->addWidget(L2);
    layout->addWidget(Button1);
    layout->addWidget(Memo1);
    connect(Button1, &QPushButton::clicked, this, &BatchWindow::Button1Click);
}

void BatchWindow::Button1Click() {
    // The countdown stops before the question, so the program cannot shut down while the question
    // waits for an answer.
    emit CountdownStopped();
    // The person pressed the button: the question is theirs to answer, batch run or not.
    const platform::Button answer = diagnostics_.AskPerson(
        platform::MessageKind::Confirmation, "Do you want to stop batch job?",
        platform::ButtonYes | platform::ButtonNo, platform::ButtonNo);
    // Yes goes through close() and so reaches done, which ends batch mode; No lets the countdown
    // run again from its start.
    if (answer == platform::ButtonYes)
        close();
    else
        emit CountdownRestarted();
}

void BatchWindow::done(int result) {
    // BatchMode is cleared here rather than in the button handler, so Escape and the window's own
    // close end batch mode too.
    state_.Flags.BatchMode = 0;
    QDialog::done(result);
}

}  // namespace fento::gui
