/*
 * Edits the problem's time function: its type (sinusoidal, step-wise constant or step-wise linear)
 * and the four sine parameters. A type click writes state_.Problem.TimeFunction at once through
 * g1Click. The sine fields are stored only when the dialog closes, through done and
 * FormCloseQuery. Phase and period can each be typed as seconds or as a time string, and Pair
 * keeps the two in step. The step-wise types disable the sine fields and enable "=>", which closes
 * this dialog and shows the step-wise function window.
 */
#include "core/gui/TimeFunctionDialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/Helpers.h"
#include "core/NumberText.h"
#include "core/solver/UpdateInterval.h"
#include "core/gui/NumberField.h"
#include "core/gui/FunctionStepsWindow.h"
#include "core/gui/WindowRoles.h"

namespace fento::gui {

namespace {
// Bound for the real fields. F1 and F2 are narrowed to float when stored, and this bound keeps
// them inside float range.
constexpr double SingleMax = 3.4e38;

void Pair(NumberField* seconds, QLineEdit* timeText) {
    // textEdited fires on typing only, not on setText. Because of this, one handler updating the
    // other field does not start the reverse handler.
    QObject::connect(seconds, &QLineEdit::textEdited, timeText, [seconds, timeText] {
        // The time string follows any number typed, also one the field refuses as out of
        // range (a period of 0 reads "0s"), so that the pair never shows two different times.
        if (double value = 0; seconds->TextNumber(value))
            timeText->setText(QString::fromStdString(SecondsToTimeStr(value)));
    });
    QObject::connect(timeText, &QLineEdit::textEdited, seconds, [seconds, timeText] {
        seconds->SetValue(TimeStrToSeconds(timeText->text().toStdString()));
    });
}
}  // namespace

TimeFunctionDialog::TimeFunctionDialog(State& state, platform::Diagnostics& diagnostics, FunctionStepsWindow* stepsForm,
                     QWidget* parent)
    : QDialog(parent, Qt::Dialog),
      state_(state),
      diagnostics_(diagnostics),
      stepsForm_(stepsForm) {
    setWindowTitle(QStringLiteral("Function"));
    setObjectName(QStringLiteral("FuncForm"));

    auto* typeGroup = new QGroupBox(QStringLiteral("Function type"), this);
    typeGroup->setObjectName(QStringLiteral("g1"));
    TypeGroup = typeGroup;
    auto* typeColumn = new QVBoxLayout(typeGroup);
    g1 = new QButtonGroup(this);
    int index = 0;
    for (const char* caption : {"Sinusoidal", "Step-wise constant", "Step-wise linear"}) {
        auto* button = new QRadioButton(QString::fromLatin1(caption), typeGroup);
        g1->addButton(button, index++);
        typeColumn->addWidget(button);
    }
    g1->button(0)->setChecked(true);
    connect(g1, &QButtonGroup::idClicked, this, &TimeFunctionDialog::g1Click);

    g2 = new QGroupBox(QStringLiteral("Sinusoidal function"), this);
    auto* grid = new QGridLayout(g2);
    grid->addWidget(new QLabel(QStringLiteral("T(t)=f1+f2*sin[2*PI*(t-t0)/tp] "), g2), 0, 0, 1, 4);
    L_f1 = new NumberField(NumberField::Kind::Real, -SingleMax, SingleMax, 4, g2);
    l_f2 = new NumberField(NumberField::Kind::Real, -SingleMax, SingleMax, 4, g2);
    l_t0 = new NumberField(NumberField::Kind::Real, -SingleMax, SingleMax, 4, g2);
    // The period must be at least 0.001. A typed value of 0 or less is caught earlier, in
    // FormCloseQuery, with its own message.
    l_tp = new NumberField(NumberField::Kind::Real, 0.001, SingleMax, 4, g2);
    l_t0Str = new QLineEdit(g2);
    l_tpstr = new QLineEdit(g2);
    const QString hint = QStringLiteral("y=year q=month d=day h=hour m=minute s=second");
    l_t0Str->setToolTip(hint);
    l_tpstr->setToolTip(hint);
    const std::pair<const char*, NumberField*> fields[] = {
        {"f1 (average)", L_f1}, {"f2 (amplitude)", l_f2}, {"t0 (phase)", l_t0}, {"tp (period)", l_tp}};
    int row = 1;
    for (const auto& [caption, field] : fields) {
        field->setAccessibleName(QString::fromLatin1(caption));
        grid->addWidget(new QLabel(QString::fromLatin1(caption), g2), row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    }
    // Rows 3 and 4 hold t0 and tp (row 1 is f1), so each time string sits beside its number.
    grid->addWidget(new QLabel(QStringLiteral("or"), g2), 3, 2);
    grid->addWidget(l_t0Str, 3, 3);
    grid->addWidget(new QLabel(QStringLiteral("or"), g2), 4, 2);
    grid->addWidget(l_tpstr, 4, 3);
    auto* tips = new QGroupBox(QStringLiteral("Tip for variation:  "), g2);
    auto* tipColumn = new QVBoxLayout(tips);
    tipColumn->addWidget(new QLabel(QStringLiteral("Daily:    t0=6h, tp=1d"), tips));
    tipColumn->addWidget(new QLabel(QStringLiteral("Yearly:  t0=3q, tp=1y"), tips));
    grid->addWidget(tips, 5, 0, 1, 4);
    Pair(l_t0, l_t0Str);
    Pair(l_tp, l_tpstr);

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("=>"), this);
    // Stays disabled until ApplyTypeChoice sees a step-wise type.
    Button2->setEnabled(false);
    connect(BitBtn1, &QPushButton::clicked, this, &TimeFunctionDialog::BitBtn1Click);
    connect(Button2, &QPushButton::clicked, this, &TimeFunctionDialog::Button2Click);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button2);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    Refusal = NewRefusalLabel(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(typeGroup);
    layout->addWidget(g2);
    layout->addWidget(Refusal);
    layout->addLayout(buttons);
    FormShow();
}

void TimeFunctionDialog::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) FormShow();
    QDialog::showEvent(event);
}

void TimeFunctionDialog::FormShow() {
    const TTimeFunction& function = state_.Problem.TimeFunction;
    L_f1->SetValue(function.F1);
    l_f2->SetValue(function.F2);
    l_t0->SetValue(function.T0);
    l_tp->SetValue(function.Tp);
    // The strings are made from Value(), so they show the number the field holds after SetValue.
    l_t0Str->setText(QString::fromStdString(SecondsToTimeStr(l_t0->Value())));
    l_tpstr->setText(QString::fromStdString(SecondsToTimeStr(l_tp->Value())));
    // Stored types 1 to 3 pick buttons 0 to 2. Any other value shows the sinusoidal button without
    // changing the stored type.
    const int index = function.FunctionType >= 1 && function.FunctionType <= 3
                          ? function.FunctionType - 1 : 0;
    {
        const QSignalBlocker blocker(g1);
        g1->button(index)->setChecked(true);
    }
    Refusal->hide();
    // Showing the window changes nothing: the input is marked changed only by a choice.
    ApplyTypeChoice(index);
}

void TimeFunctionDialog::ApplyTypeChoice(int index) {
    const bool sine = index == 0;
    // g2 is disabled along with the sine fields, so the whole sinusoidal box greys out for a
    // step-wise type.
    for (QWidget* field : {static_cast<QWidget*>(L_f1), static_cast<QWidget*>(l_f2),
                           static_cast<QWidget*>(l_t0), static_cast<QWidget*>(l_tp),
                           static_cast<QWidget*>(g2)})
        field->setEnabled(sine);
    Button2->setEnabled(!sine);
}

void TimeFunctionDialog::g1Click(int index) {
    static constexpr char Letters[] = {'A', 'B', 'C'};
    // Ids outside the three buttons change nothing.
    if (index < 0 || index > 2) return;
    state_.Flags.InputChanged = 1;
    // Button index 1 stores type 2 and letter 'B'; the stored type counts from 1.
    state_.Problem.TimeFunction.FunctionType = std::int16_t(index + 1);
    state_.Problem.TimeFunction.Letter = Letters[index];
    ApplyTypeChoice(index);
}

void TimeFunctionDialog::BitBtn1Click() {
    // Only OK checks the time strings; Escape and the title bar close through done without this
    // check. The strings themselves are never stored. The first invalid string gets focus.
    for (QLineEdit* field : {l_t0Str, l_tpstr}) {
        if (!IsValidTimeStr(field->text().toStdString())) {
            field->setFocus();
            diagnostics_.Notify(platform::MessageKind::Information, InvalidTimeStringText);
            return;
        }
    }
    // accept goes through done, which checks and stores the numeric fields.
    accept();
}

bool TimeFunctionDialog::FormCloseQuery() {
    // The period is checked before anything is stored, so that a sine never gets tp <= 0. The
    // step-wise types do not use it.
    double period = 0;
    // Text that does not parse skips this check and is left to ExplainFirstInvalid. For -5, the
    // person sees this message rather than the range refusal.
    if (g1->checkedId() == 0 && TryParseReal(Trim(l_tp->text().toStdString()), period) &&
        period <= 0) {
        diagnostics_.Notify(platform::MessageKind::Information, "tp must be greater than zero");
        l_tp->setFocus();
        return false;
    }
    if (!NumberField::ExplainFirstInvalid(*this, Refusal)) return false;
    TTimeFunction& function = state_.Problem.TimeFunction;
    // Each field is stored only if valid. F1 and F2 are narrowed to float; t0 and tp are not cast.
    if (L_f1->IsValid()) function.F1 = float(L_f1->Value());
    if (l_f2->IsValid()) function.F2 = float(l_f2->Value());
    if (l_t0->IsValid()) function.T0 = l_t0->Value();
    if (l_tp->IsValid()) function.Tp = l_tp->Value();
    return true;
}

void TimeFunctionDialog::done(int result) {
    // Every way of closing (OK, Escape, the title bar's X) stores the fields; only a field in
    // error or a period of 0 keeps the window open, so that a run never uses values other than
    // those the person last saw here.
    if (!FormCloseQuery()) return;
    QDialog::done(result);
}

// Disables the whole type box, so no click can change the type while it is locked.
void TimeFunctionDialog::LockTypeChoice(bool locked) { TypeGroup->setEnabled(!locked); }

void TimeFunctionDialog::Button2Click() {
    accept();
    // If the dialog is still visible, done refused to close it, and the step-wise window is not
    // shown. A null stepsForm_ also stops here.
    if (isVisible() || stepsForm_ == nullptr) return;
    ShowInFront(stepsForm_);
}

}  // namespace fento::gui
