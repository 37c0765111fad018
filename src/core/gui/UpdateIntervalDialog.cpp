/*
 * Builds the dialog that sets how often the display is refreshed, with three radio rows, each
 * paired with the field for its own pacing value. A click on a row goes through UpdateindexClick,
 * which checks the mode against the state, stores it and redraws the rows through ShowMode.
 * FormShow refills every field from State::Solver whenever the program shows the window. A close
 * must first pass FormCloseQuery in done; the hide that follows calls FormHide, which gathers the
 * fields into an UpdateIntervalEntry for ApplyUpdateInterval.
 */
#include "core/gui/UpdateIntervalDialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/Helpers.h"
#include "core/solver/UpdateInterval.h"
#include "core/gui/NumberField.h"

namespace fento::gui {

UpdateIntervalDialog::UpdateIntervalDialog(State& state, SolveWindowLink& solve,
                                     platform::Diagnostics& diagnostics, QWidget* parent)
    : QDialog(parent, Qt::Dialog),
      state_(state),
      solve_(solve),
      diagnostics_(diagnostics) {
    setWindowTitle(QStringLiteral("Update interval for screen/recorder"));
    setObjectName(QStringLiteral("ScreenUpdateForm"));

    auto* group = new QGroupBox(this);
    auto* grid = new QGridLayout(group);
    Updateindex = new QButtonGroup(this);
    L_iterscreenupdate = new NumberField(NumberField::Kind::Integer, 1, 10000, 0, group);
    L_cputimeinterval = new NumberField(NumberField::Kind::Integer, 1, 100, 0, group);
    TransTimeStr = new QLineEdit(group);
    TransTimeStr->setToolTip(QStringLiteral("y=year q=month d=day h=hour m=minute s=second"));
    // A row's place here becomes its button's id in Updateindex, so ids 0, 1 and 2 are the mode
    // numbers ScreenUpdateMode stores and ShowMode enables by.
    const std::pair<const char*, QWidget*> rows[] = {
        {"iterations between update:", L_iterscreenupdate},
        {"CPU-time interval in seconds:", L_cputimeinterval},
        {"Simulation time (transient) as time string:", TransTimeStr}};
    int mode = 0;
    for (const auto& [caption, field] : rows) {
        // The accessible name is the caption without its final colon, e.g. "iterations between
        // update".
        field->setAccessibleName(QString::fromLatin1(caption).chopped(1));
        auto* button = new QRadioButton(QString::fromLatin1(caption), group);
        Updateindex->addButton(button, mode);
        grid->addWidget(button, mode, 0);
        grid->addWidget(field, mode, 1);
        ++mode;
    }
    connect(Updateindex, &QButtonGroup::idClicked, this, &UpdateIntervalDialog::UpdateindexClick);

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &UpdateIntervalDialog::BitBtn1Click);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(BitBtn1);
    Refusal = NewRefusalLabel(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(Refusal);
    layout->addLayout(buttonRow);
    FormShow();
}

void UpdateIntervalDialog::ShowMode() {
    const int mode = state_.Solver.ScreenUpdateMode;
    // A stored mode with no button leaves the check as it was but still disables every field.
    if (QAbstractButton* button = Updateindex->button(mode)) {
        // The group's signals are blocked while the stored mode is checked, so showing a mode is
        // not taken for a choice.
        const QSignalBlocker blocker(Updateindex);
        button->setChecked(true);
    }
    // Only the selected mode's field is editable; mode 1, for example, enables just the CPU-time
    // field.
    L_iterscreenupdate->setEnabled(mode == 0);
    L_cputimeinterval->setEnabled(mode == 1);
    TransTimeStr->setEnabled(mode == 2);
}

void UpdateIntervalDialog::SetUpdateMode(int mode) {
    // Any other number is ignored and leaves the state unchanged.
    if (mode < 0 || mode > 2) return;
    UpdateindexClick(mode);
}

void UpdateIntervalDialog::UpdateindexClick(int mode) {
    // A refused mode is replaced by mode 1 after the notice, so the state always receives a mode.
    if (!UpdateModeAllowed(state_, mode)) {
        diagnostics_.Notify(platform::MessageKind::Information, TransientOnlyModeText);
        mode = 1;
    }
    state_.Solver.ScreenUpdateMode = mode;
    // Every choice, even the mode already set, marks the project unsaved.
    state_.Flags.ProjectSaved = 0;
    ShowMode();
}

void UpdateIntervalDialog::showEvent(QShowEvent* event) {
    // Only a show made by the program refills the fields; a spontaneous show from the window
    // system keeps what was typed.
    if (!event->spontaneous()) {
        state_.Flags.ProjectSaved = 0;
        FormShow();
    }
    QDialog::showEvent(event);
}

void UpdateIntervalDialog::hideEvent(QHideEvent* event) {
    // As with showing, only a hide made by the program stores the fields.
    if (!event->spontaneous()) FormHide();
    QDialog::hideEvent(event);
}

void UpdateIntervalDialog::FormShow() {
    Refusal->hide();
    ShowMode();
    L_iterscreenupdate->SetValue(state_.Solver.ScreenUpdateIterations);
    L_cputimeinterval->SetValue(state_.Solver.ScreenUpdateCpuSeconds);
    TransTimeStr->setText(
        QString::fromStdString(SecondsToTimeStr(state_.Solver.ScreenUpdateSimInterval)));
}

// accept() passes through done, so OK is checked like every other close.
void UpdateIntervalDialog::BitBtn1Click() { accept(); }

bool UpdateIntervalDialog::FormCloseQuery() {
    if (!NumberField::ExplainFirstInvalid(*this, Refusal)) return false;
    // An empty message means the interval text is acceptable; otherwise it is the text shown to
    // the user.
    const std::string message = CheckSimIntervalText(TransTimeStr->text().toStdString());
    if (!message.empty()) {
        diagnostics_.Notify(platform::MessageKind::Information, message);
        TransTimeStr->setFocus();
        return false;
    }
    return true;
}

void UpdateIntervalDialog::FormHide() {
    UpdateIntervalEntry entry;
    // A field in error stores nothing new: the value already in the state is kept.
    entry.Iterations = L_iterscreenupdate->IsValid() ? int(L_iterscreenupdate->Value())
                                                     : state_.Solver.ScreenUpdateIterations;
    entry.CpuSeconds = L_cputimeinterval->IsValid() ? int(L_cputimeinterval->Value())
                                                    : state_.Solver.ScreenUpdateCpuSeconds;
    const std::string interval = TransTimeStr->text().toStdString();
    // An interval text that fails the check is handed on as 0 seconds.
    entry.SimInterval = CheckSimIntervalText(interval).empty() ? TimeStrToSeconds(interval) : 0;
    ApplyUpdateInterval(state_, entry, solve_, diagnostics_);
}

void UpdateIntervalDialog::done(int result) {
    // OK, Escape and the title bar's X close alike: the fields are stored when the window hides,
    // and only an entry in error keeps it open.
    if (!FormCloseQuery()) return;
    QDialog::done(result);
}

}  // namespace fento::gui
