#include "core/gui/TransientOptionsDialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/Helpers.h"
#include "core/SettingLimits.h"
#include "core/gui/NumberField.h"
#include "core/gui/WidgetHelpers.h"

namespace fento::gui {

namespace {
const char* const TimeStringHint = "y=year q=month d=day h=hour m=minute s=second";

QGroupBox* TimeGroup(const QString& title, NumberField*& seconds, QLineEdit*& timeText,
                     double low, double high, QWidget* parent) {
    auto* group = new QGroupBox(title, parent);
    auto* form = new QFormLayout(group);
    timeText = new QLineEdit(group);
    timeText->setToolTip(QString::fromLatin1(TimeStringHint));
    seconds = new NumberField(NumberField::Kind::Real, low, high, 6, group);
    form->addRow(QStringLiteral("As time string:"), timeText);
    form->addRow(QStringLiteral("In seconds:"), seconds);
    return group;
}
}  // namespace

TransientOptionsDialog::TransientOptionsDialog(State& state, SolveWindowLink& solve, QWidget* parent)
    : QDialog(parent, Qt::Dialog), state_(state), solve_(solve) {
    setWindowTitle(QStringLiteral("Options transient calculation"));
    setObjectName(QStringLiteral("Transoptform"));
    auto* stopGroup =
        TimeGroup(QStringLiteral("Simulation stop time"), L_SimTime, StopTimeStr, MinStopTime, MaxFileTime, this);
    auto* currentGroup =
        TimeGroup(QStringLiteral("Current time"), L_CurTime, CurTimeStr, -MaxFileTime, MaxFileTime, this);
    Pair(L_SimTime, StopTimeStr);
    Pair(L_CurTime, CurTimeStr);
    L_SimTime->setAccessibleName(QStringLiteral("Simulation stop time in seconds"));
    L_CurTime->setAccessibleName(QStringLiteral("Current time in seconds"));
    Refusal = NewRefusalLabel(this);

    okbtn = new QPushButton(QStringLiteral("Apply"), this);
    okbtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    connect(okbtn, &QPushButton::clicked, this, &TransientOptionsDialog::okbtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TransientOptionsDialog::CancelBtnClick);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(okbtn);
    buttonRow->addWidget(CancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stopGroup);
    layout->addWidget(currentGroup);
    layout->addWidget(Refusal);
    layout->addLayout(buttonRow);
    // The fields alone would make the window narrower than its title, which the title bar
    // would then cut ("Options tra... calculation").
    setMinimumWidth(TitleBarWidth(*this));
    FormShow();
}

void TransientOptionsDialog::Pair(NumberField* seconds, QLineEdit* timeText) {
    // textEdited fires for typing only, so setting one field from the other does not echo back.
    connect(seconds, &QLineEdit::textEdited, timeText, [seconds, timeText] {
        // The time string follows any number typed, also one the field refuses as out of
        // range (a period of 0 reads "0s"), so that the pair never shows two different times.
        if (double value = 0; seconds->TextNumber(value))
            timeText->setText(QString::fromStdString(SecondsToTimeStr(value)));
        timeText->setStyleSheet(seconds->styleSheet());
    });
    // The times a run can take: a time string beyond them turns red with its seconds.
    connect(timeText, &QLineEdit::textEdited, seconds, [seconds, timeText] {
        seconds->SetValue(TimeStrToSeconds(timeText->text().toStdString()));
        timeText->setStyleSheet(seconds->styleSheet());
    });
}

void TransientOptionsDialog::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) FormShow();
    QDialog::showEvent(event);
}

void TransientOptionsDialog::ShowStopTime() {
    L_SimTime->SetValue(state_.Solver.StopTime);
    StopTimeStr->setText(QString::fromStdString(SecondsToTimeStr(state_.Solver.StopTime)));
    StopTimeStr->setStyleSheet(L_SimTime->styleSheet());
}

void TransientOptionsDialog::ShowCurrentTime() {
    L_CurTime->SetValue(state_.Run.CurrentTime);
    CurTimeStr->setText(QString::fromStdString(SecondsToTimeStr(state_.Run.CurrentTime)));
    CurTimeStr->setStyleSheet(L_CurTime->styleSheet());
}

void TransientOptionsDialog::FormShow() {
    Refusal->hide();
    ShowStopTime();
    ShowCurrentTime();
    const bool idle = !state_.Flags.CalculationRunning;
    L_CurTime->setEnabled(idle);
    CurTimeStr->setEnabled(idle);
}

void TransientOptionsDialog::okbtnClick() {
    if (!NumberField::ExplainFirstInvalid(*this, Refusal)) return;
    state_.Solver.StopTime = L_SimTime->Value();
    // During a run the current-time fields only echo the run; writing them back would move the
    // simulated time backwards to the last display refresh.
    if (!state_.Flags.CalculationRunning && L_CurTime->IsValid())
        state_.Run.CurrentTime = L_CurTime->Value();
    accept();
    solve_.RepaintIfVisible();
}

void TransientOptionsDialog::CancelBtnClick() {
    ShowStopTime();
    reject();
}

}  // namespace fento::gui
