/*
 * Edits the solver settings of a steady-state run: which stop criterion applies and its value, the
 * over-relaxation coefficient and whether it is optimized. The constructor builds the controls and
 * fills them through FormShow, which runs again at each show the program asks for. Apply validates
 * every field, StoreValues copies them into state_.Solver, and the solve window is repainted.
 * Every close goes through done, which refuses while a field is in error. Only the "Optimize
 * during calculation" box writes the state at once, so Cancel does not undo it.
 */
#include "core/gui/SteadyStateOptionsDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/gui/NumberField.h"

namespace fento::gui {

SteadyStateOptionsDialog::SteadyStateOptionsDialog(State& state, SolveWindowLink& solve, QWidget* parent)
    : QDialog(parent, Qt::Dialog), state_(state), solve_(solve) {
    setWindowTitle(QStringLiteral("Options for steady-state"));
    setObjectName(QStringLiteral("Optform"));

    auto* criterion = new QGroupBox(QStringLiteral("Stop criterion"), this);
    auto* grid = new QGridLayout(criterion);
    TempButton = new QRadioButton(
        QStringLiteral("Temperatures:                                      %"), criterion);
    FlowButton = new QRadioButton(
        QStringLiteral("Boundary flows:                                    %"), criterion);
    IterButton = new QRadioButton(
        QStringLiteral("Number of iterations:                                     "), criterion);
    QNormButton = new QRadioButton(
        QStringLiteral("Sum internal flows:                                W"), criterion);
    // Criteria are edited in per cent with four decimals between 0 and 100; the iteration limit is
    // an integer from 1 to 100000000.
    L_crittemp = new NumberField(NumberField::Kind::Real, 0, 100, 4, criterion);
    L_critflow = new NumberField(NumberField::Kind::Real, 0, 100, 4, criterion);
    L_crititer = new NumberField(NumberField::Kind::Integer, 1, 100000000, 0, criterion);
    L_QNormCrit = new NumberField(NumberField::Kind::Real, 0, 100, 4, criterion);
    // Button ids are the row numbers 0 to 3. A QButtonGroup is exclusive by default, so one
    // criterion radio is checked at a time.
    auto* buttons = new QButtonGroup(this);
    const std::pair<QRadioButton*, NumberField*> rows[] = {
        {TempButton, L_crittemp}, {FlowButton, L_critflow},
        {IterButton, L_crititer}, {QNormButton, L_QNormCrit}};
    int row = 0;
    for (const auto& [button, field] : rows) {
        // The accessible name is the button text before its first colon, so "Temperatures:   %"
        // gives "Temperatures".
        field->setAccessibleName(button->text().section(QLatin1Char(':'), 0, 0));
        buttons->addButton(button, row);
        grid->addWidget(button, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    }
    // idClicked follows user clicks only, so FormShow calls EnableCriterionFields itself after
    // setting the radios.
    connect(buttons, &QButtonGroup::idClicked, this, [this] { EnableCriterionFields(); });

    auto* relaxation = new QGroupBox(QStringLiteral("Over-relaxation coefficient"), this);
    auto* relaxationRow = new QHBoxLayout(relaxation);
    relaxationRow->addWidget(new QLabel(QStringLiteral("Omega (1.0-2.0):"), relaxation));
    L_w = new NumberField(NumberField::Kind::Real, 1.0, 2.0, 4, relaxation);
    L_w->setAccessibleName(QStringLiteral("Omega (1.0-2.0)"));
    relaxationRow->addWidget(L_w);
    Optimizew1 = new QCheckBox(QStringLiteral("Optimize during calculation"), relaxation);
    relaxationRow->addWidget(Optimizew1);
    // The box writes the state as soon as it is toggled, not on Apply.
    connect(Optimizew1, &QCheckBox::toggled, this,
            [this](bool on) { state_.Solver.OptimizeRelaxation = on ? 1 : 0; });

    BitBtn1 = new QPushButton(QStringLiteral("Apply"), this);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    connect(BitBtn1, &QPushButton::clicked, this, &SteadyStateOptionsDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &SteadyStateOptionsDialog::BitBtn2Click);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(BitBtn1);
    buttonRow->addWidget(BitBtn2);

    Refusal = NewRefusalLabel(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(criterion);
    layout->addWidget(relaxation);
    layout->addWidget(Refusal);
    layout->addLayout(buttonRow);
    FormShow();
}

void SteadyStateOptionsDialog::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system, such as restoring a minimized window.
    // Only a show the program asks for refills the fields, so restoring keeps edits that have not
    // been applied yet.
    if (!event->spontaneous()) FormShow();
    QDialog::showEvent(event);
}

void SteadyStateOptionsDialog::FormShow() {
    const SolverSettings& solver = state_.Solver;
    TempButton->setChecked(solver.StopOnTemps != 0);
    FlowButton->setChecked(solver.StopOnFlows != 0);
    IterButton->setChecked(solver.StopOnIterations != 0);
    QNormButton->setChecked(solver.StopOnInternalFlowSum != 0);
    // Single-precision fractions are shown in per cent from their float value, so that 1e-4
    // reads 0.01 and not 0.0099999997.
    L_critflow->SetValue(double(solver.FlowCriterion * 100.0f));
    L_crittemp->SetValue(double(solver.TempCriterion * 100.0f));
    L_crititer->SetValue(solver.MaxIterations);
    L_QNormCrit->SetValue(solver.InternalFlowSumCriterion);
    L_w->SetValue(solver.RelaxationCoeff);
    Refusal->hide();
    {
        // The blocker stops filling the box from the state from running the toggled handler, which
        // would write the state back.
        const QSignalBlocker blocker(Optimizew1);
        Optimizew1->setChecked(solver.OptimizeRelaxation != 0);
    }
    EnableCriterionFields();
}

void SteadyStateOptionsDialog::EnableCriterionFields() {
    L_crittemp->setEnabled(TempButton->isChecked());
    L_critflow->setEnabled(FlowButton->isChecked());
    L_crititer->setEnabled(IterButton->isChecked());
    L_QNormCrit->setEnabled(QNormButton->isChecked());
}

void SteadyStateOptionsDialog::StoreValues() {
    SolverSettings& solver = state_.Solver;
    // A copy taken before storing, compared below to see whether the stop criterion changed.
    const SolverSettings before = solver;
    // The project is marked unsaved on every Apply, even when no value differs.
    state_.Flags.ProjectSaved = 0;
    solver.StopOnTemps = TempButton->isChecked();
    solver.StopOnFlows = FlowButton->isChecked();
    solver.StopOnIterations = IterButton->isChecked();
    solver.StopOnInternalFlowSum = QNormButton->isChecked();
    // A field that is disabled and in error keeps the stored value.
    if (L_QNormCrit->IsValid()) solver.InternalFlowSumCriterion = float(L_QNormCrit->Value());
    // The per cent value is divided in double and then narrowed: 0.01 typed becomes 0.0001, then
    // 1e-4 as a float, which FormShow shows again as 0.01.
    if (L_critflow->IsValid()) solver.FlowCriterion = float(L_critflow->Value() / 100);
    if (L_crittemp->IsValid()) solver.TempCriterion = float(L_crittemp->Value() / 100);
    if (L_crititer->IsValid()) solver.MaxIterations = int(L_crititer->Value());
    if (L_w->IsValid()) solver.RelaxationCoeff = float(L_w->Value());

    // Successive hits of the old criterion say nothing about the new one.
    const bool criterionChanged =
        before.StopOnTemps != solver.StopOnTemps || before.StopOnFlows != solver.StopOnFlows ||
        before.StopOnIterations != solver.StopOnIterations ||
        before.StopOnInternalFlowSum != solver.StopOnInternalFlowSum ||
        before.FlowCriterion != solver.FlowCriterion ||
        before.TempCriterion != solver.TempCriterion ||
        before.InternalFlowSumCriterion != solver.InternalFlowSumCriterion;
    // Changing only the iteration limit or omega keeps the count of hits. The count is reset only
    // while a calculation runs.
    if (criterionChanged && state_.Flags.CalculationRunning) state_.Run.StopCriterionHits = 0;
}

void SteadyStateOptionsDialog::BitBtn1Click() {
    // Validation comes first, so nothing is stored while a field is in error; accept then passes
    // done's own check.
    if (!NumberField::ExplainFirstInvalid(*this, Refusal)) return;
    StoreValues();
    accept();
    // The repaint lets the solve window show the new stop criterion and relaxation coefficient
    // during a run.
    solve_.RepaintIfVisible();
}

void SteadyStateOptionsDialog::BitBtn2Click() { reject(); }

// accept, reject, Escape and closing the window all end here; returning early keeps the dialog
// open.
void SteadyStateOptionsDialog::done(int result) {
    if (!NumberField::ExplainFirstInvalid(*this, Refusal)) return;
    QDialog::done(result);
}

}  // namespace fento::gui
