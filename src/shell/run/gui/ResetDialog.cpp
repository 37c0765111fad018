/*
 * Builds a modal dialog of three tick boxes and reads their states back as a ResetChoice. Whether
 * the recorder box is offered depends on a callback that the record window installs. showEvent
 * re-ticks the boxes and shows or hides the recorder box on every opening. RunResetDialog reads
 * the boxes only after OK.
 */
#include "shell/run/gui/ResetDialog.h"

#include "core/gui/WindowRoles.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace fento::gui {

namespace {
// Adds a ticked box under the object name given. When note is not null, an indented label goes
// beneath it. The box is returned so its state can be read later.
QCheckBox* AddBox(QVBoxLayout* layout, QWidget* parent, const char* name, const char* caption,
                  const char* note) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setChecked(true);
    layout->addWidget(box);
    if (note) {
        auto* label = new QLabel(QString::fromUtf8(note), parent);
        label->setIndent(20);
        layout->addWidget(label);
    }
    return box;
}
}  // namespace

ResetDialog::ResetDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Reset (F8)"));
    auto* layout = new QVBoxLayout(this);
    resetCalc_ = AddBox(layout, this, "ResetCalc", "Reset calculation",
                        "(Simulation time/iterations will be set to zero)");
    resetTemp_ = AddBox(layout, this, "ResetTemp", "Reset temperatures",
                        "(Temperatures will be set to initial values)");
    resetRecorder_ = AddBox(layout, this, "ResetRecorder", "Clear recorder list", nullptr);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void ResetDialog::showEvent(QShowEvent* event) {
    // Every opening starts with all choices ticked.
    resetCalc_->setChecked(true);
    resetTemp_->setChecked(true);
    // An unset callback counts as false, so without the record window the recorder box stays
    // hidden and unticked.
    const bool offer = recordHasLines_ && recordHasLines_();
    resetRecorder_->setChecked(offer);
    resetRecorder_->setVisible(offer);
    QDialog::showEvent(event);
}

ResetChoice ResetDialog::RunResetDialog() {
    ResetChoice choice;
    // Cancel, or closing the window, returns the default ResetChoice: Cancelled is true and every
    // reset is false.
    if (ExecOver(this) != QDialog::Accepted) return choice;
    choice.Cancelled = false;
    choice.ResetCalc = resetCalc_->isChecked();
    choice.ResetTemp = resetTemp_->isChecked();
    // A hidden box never asks for clearing, whatever its checked state.
    choice.ClearRecorder = !resetRecorder_->isHidden() && resetRecorder_->isChecked();
    return choice;
}

}  // namespace fento::gui
