/*
 * Shows a solver run as it progresses and lets the person steer and stop it. RunCalculation
 * creates a SolveLoop with this window as its view and runs it, and the update timer forwards its
 * ticks to that loop. The public show and refresh methods take the run's state and fill the
 * labels. The window and the run share state_: the Stop button sets Run.StopCalculation and
 * Shell.StopRequested, the relaxation controls write Solver.RelaxationCoeff, and
 * Flags.CalculationRunning decides whether the window may close. In batch mode, a run that ends on
 * its own closes the parent window, either at once or after a ten-second countdown.
 */
#include "core/gui/SolveWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/Helpers.h"
#include "core/NumberText.h"
#include "core/SettingLimits.h"
#include "core/solver/SolveTexts.h"
#include "core/gui/WindowDirectory.h"
#include "core/results/DisplaySetFlows.h"
#include "core/gui/GuiText.h"

namespace fento::gui {

namespace {
QString Value(double x) { return Q(FormatValue(x, true)); }
// Four decimals, so 1.6 shows as "1.6000".
QString RelaxationText(float value) { return QString::number(value, 'f', 4); }
// SecondsToTimeStr cut to a number of characters.
QString TimeText(double seconds, int maxLength) {
    return Q(SecondsToTimeStr(seconds)).left(maxLength);
}
}  // namespace

// CustomizeWindowHint limits the frame to the hints listed: a title, a system menu and a minimise
// button.
SolveWindow::SolveWindow(State& state, platform::Diagnostics& diagnostics, const WindowDirectory& windows,
                   QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint),
      state_(state), diagnostics_(diagnostics), windows_(windows) {
    setWindowTitle(QStringLiteral("Solving..."));
    auto* layout = new QGridLayout(this);

    auto* top = new QHBoxLayout;
    // Each label gets an object name, which LabelText uses to look it up.
    donestr_ = AddLabel(this, "Donestr", QStringLiteral("Done"));
    doneImg_ = AddLabel(this, "DoneImg", QString::fromUtf8("\u2714"));
    dtstring_ = AddLabel(this, "dtstring");
    tempPanel_ = AddLabel(this, "TempPanel", QStringLiteral("N="));
    tempPanel_->setFrameShape(QFrame::Panel);
    top->addWidget(doneImg_);
    top->addWidget(donestr_);
    top->addWidget(dtstring_, 1);
    top->addWidget(tempPanel_);
    layout->addLayout(top, 0, 0, 1, 2);

    groupBox3_ = new QGroupBox(QStringLiteral("Iterations "), this);
    auto* iterations = new QVBoxLayout(groupBox3_);
    lIter_ = AddLabel(groupBox3_, "L_iter");
    lStopCrit_ = AddLabel(groupBox3_, "L_stopcrit");
    iterations->addWidget(lIter_);
    iterations->addWidget(lStopCrit_);
    layout->addWidget(groupBox3_, 1, 0);

    auto* criterion = new QGroupBox(QStringLiteral("Stop criterion "), this);
    criterion->setObjectName(QStringLiteral("GroupBox2"));
    auto* criterionLayout = new QVBoxLayout(criterion);
    lStrStopCrit_ = AddLabel(criterion, "L_strstopcrit");
    labelPercent_ = AddLabel(criterion, "LabelPercent");
    auto* stopcritbtn = new QPushButton(QStringLiteral("Stop criterion"), criterion);
    stopcritbtn->setObjectName(QStringLiteral("stopcritbtn"));
    criterionLayout->addWidget(lStrStopCrit_);
    criterionLayout->addWidget(labelPercent_);
    criterionLayout->addWidget(stopcritbtn);
    layout->addWidget(criterion, 1, 1);
    // The option window is chosen when the button is clicked, steady or transient, from the
    // current settings.
    connect(stopcritbtn, &QPushButton::clicked, this, [this] {
        ShowWindow(state_.Solver.AnalysisIsSteady ? "Optform" : "Transoptform");
    });

    auto* errors = new QGroupBox(QStringLiteral("Errors "), this);
    errors->setObjectName(QStringLiteral("GroupBox1"));
    auto* errorLayout = new QGridLayout(errors);
    lCrit_ = AddLabel(errors, "L_Crit");
    lMet1Percent_ = AddLabel(errors, "L_met1percent");
    lRelDiff_ = AddLabel(errors, "L_RelDiff");
    lMet2Percent_ = AddLabel(errors, "L_met2percent");
    meter1_ = new QProgressBar(errors);
    meter1_->setObjectName(QStringLiteral("OvcMeter1"));
    meter2_ = new QProgressBar(errors);
    meter2_->setObjectName(QStringLiteral("OvcMeter2"));
    // Both meters run from 0 to 100 and show no text. ShowMeter sets their position and colour and
    // writes the scale beside them.
    for (QProgressBar* meter : {meter1_, meter2_}) {
        meter->setRange(0, 100);
        meter->setValue(0);
        meter->setTextVisible(false);
    }
    errorLayout->addWidget(new QLabel(QStringLiteral("Q:"), errors), 0, 0);
    errorLayout->addWidget(lCrit_, 0, 1);
    errorLayout->addWidget(meter1_, 0, 2);
    errorLayout->addWidget(lMet1Percent_, 0, 3);
    errorLayout->addWidget(new QLabel(QStringLiteral("T:"), errors), 1, 0);
    errorLayout->addWidget(lRelDiff_, 1, 1);
    errorLayout->addWidget(meter2_, 1, 2);
    errorLayout->addWidget(lMet2Percent_, 1, 3);
    layout->addWidget(errors, 2, 0, 1, 2);

    auto* temps = new QGroupBox(QStringLiteral("Node temp. "), this);
    temps->setObjectName(QStringLiteral("TempBox"));
    auto* tempLayout = new QGridLayout(temps);
    lTmax_ = AddLabel(temps, "L_Tmax");
    lTmin_ = AddLabel(temps, "L_Tmin");
    tempLayout->addWidget(new QLabel(QStringLiteral("Max="), temps), 0, 0);
    tempLayout->addWidget(lTmax_, 0, 1);
    tempLayout->addWidget(new QLabel(QStringLiteral("Min="), temps), 1, 0);
    tempLayout->addWidget(lTmin_, 1, 1);
    layout->addWidget(temps, 3, 0);

    auto* flows = new QGroupBox(QStringLiteral("Boundary flows "), this);
    flows->setObjectName(QStringLiteral("GroupBox4"));
    auto* flowLayout = new QGridLayout(flows);
    lSumQ_ = AddLabel(flows, "L_sumQ");
    lSumPosQ_ = AddLabel(flows, "L_sumposQ");
    flowLayout->addWidget(new QLabel(QStringLiteral("Net heat flow:"), flows), 0, 0);
    flowLayout->addWidget(lSumQ_, 0, 1);
    flowLayout->addWidget(new QLabel(QStringLiteral("Sum pos. flows:"), flows), 1, 0);
    flowLayout->addWidget(lSumPosQ_, 1, 1);
    checkBoxShowsets_ = new QCheckBox(QStringLiteral("Show flows"), flows);
    checkBoxShowsets_->setObjectName(QStringLiteral("CheckBoxShowsets"));
    flowLayout->addWidget(checkBoxShowsets_, 2, 0, 1, 2);
    layout->addWidget(flows, 3, 1);
    // The handler listens to clicked, which only a person's click emits, so setting the box in
    // ShowSetsWindowState does not loop back here. FollowSetsWindow first attaches to the current
    // sets window. If there is none, ShowSetsWindowState turns the box back off.
    connect(checkBoxShowsets_, &QCheckBox::clicked, this, [this](bool checked) {
        FollowSetsWindow();
        if (setsWindow_) setsWindow_->setVisible(checked);
        ShowSetsWindowState();
    });

    relaxBox_ = new QGroupBox(QStringLiteral("Relaxation"), this);
    relaxBox_->setObjectName(QStringLiteral("relaxBox"));
    auto* relaxLayout = new QHBoxLayout(relaxBox_);
    lW_ = new QLineEdit(relaxBox_);
    lW_->setObjectName(QStringLiteral("L_w"));
    // No input mask: a value is typed in any form ("1.6", "2.5") and rewritten with four
    // decimals when the field is left or Enter is pressed.
    auto* up = new QToolButton(relaxBox_);
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton(relaxBox_);
    down->setArrowType(Qt::DownArrow);
    relaxLayout->addWidget(lW_);
    relaxLayout->addWidget(up);
    relaxLayout->addWidget(down);
    layout->addWidget(relaxBox_, 4, 0);
    connect(up, &QToolButton::clicked, this, [this] { StepRelaxation(true); });
    connect(down, &QToolButton::clicked, this, [this] { StepRelaxation(false); });
    // Leaving the field or pressing Enter stores the typed text through SetRelaxationText.
    connect(lW_, &QLineEdit::editingFinished, this, [this] { SetRelaxationText(lW_->text()); });

    funcBox_ = new QGroupBox(this);
    funcBox_->setObjectName(QStringLiteral("FuncBox"));
    auto* funcLayout = new QHBoxLayout(funcBox_);
    functionStr_ = AddLabel(funcBox_, "FunctionStr", QStringLiteral("="));
    auto* funcbtn = new QPushButton(QStringLiteral("Funct. value"), funcBox_);
    funcbtn->setObjectName(QStringLiteral("funcbtn"));
    funcLayout->addWidget(new QLabel(QStringLiteral("T="), funcBox_));
    funcLayout->addWidget(functionStr_);
    funcLayout->addWidget(funcbtn);
    layout->addWidget(funcBox_, 4, 1);
    connect(funcbtn, &QPushButton::clicked, this, [this] { ShowWindow("FuncForm"); });

    auto* bottom = new QHBoxLayout;
    checkBoxTurbo_ = new QCheckBox(QStringLiteral("Turbo"), this);
    checkBoxTurbo_->setObjectName(QStringLiteral("CheckBoxTurbo"));
    // The box starts checked. showEvent copies its state into Flags.TurboMode, and each click
    // writes it again.
    checkBoxTurbo_->setChecked(true);
    connect(checkBoxTurbo_, &QCheckBox::clicked, this,
            [this](bool checked) { state_.Flags.TurboMode = checked; });
    auto* screenupbtn = new QPushButton(QStringLiteral("update"), this);
    screenupbtn->setObjectName(QStringLiteral("screenupbtn"));
    connect(screenupbtn, &QPushButton::clicked, this, [this] { ShowWindow("ScreenUpdateForm"); });
    button1_ = new QPushButton(QStringLiteral("OK"), this);
    button1_->setObjectName(QStringLiteral("Button1"));
    connect(button1_, &QPushButton::clicked, this, &SolveWindow::Button1Click);
    waitpanel_ = AddLabel(this, "waitpanel", QStringLiteral("Please wait..."));
    waitpanel_->hide();
    bottom->addWidget(checkBoxTurbo_);
    bottom->addWidget(screenupbtn);
    bottom->addWidget(waitpanel_, 1);
    bottom->addWidget(button1_);
    layout->addLayout(bottom, 5, 0, 1, 2);

    // Closes the window from a timer, 1 ms after RunEnded starts it, rather than inside RunEnded.
    closeTimer1_ = new QTimer(this);
    closeTimer1_->setSingleShot(true);
    closeTimer1_->setInterval(1);
    connect(closeTimer1_, &QTimer::timeout, this, &QWidget::close);
    updateTimer_ = new QTimer(this);
    // A tick only reaches the loop while one exists, which is while RunCalculation is running.
    connect(updateTimer_, &QTimer::timeout, this, [this] {
        if (loop_) loop_->UpdateTimerTimer();
    });
    // Ten seconds after it starts, the parent window is closed, but only if this is still a batch
    // run, the window is visible and no stop was requested. The countdown stops either way.
    shutDownTimer_ = new QTimer(this);
    shutDownTimer_->setSingleShot(true);
    shutDownTimer_->setInterval(10000);
    connect(shutDownTimer_, &QTimer::timeout, this, [this] {
        countDownTimer_->stop();
        if (state_.Flags.BatchMode && isVisible() && !state_.Shell.StopRequested && parentWidget())
            parentWidget()->close();
    });
    // Each second lowers batchSecondsLeft_ and passes it to batchCountdown_ when one is set.
    countDownTimer_ = new QTimer(this);
    countDownTimer_->setInterval(1000);
    connect(countDownTimer_, &QTimer::timeout, this, [this] {
        --batchSecondsLeft_;
        if (batchCountdown_) batchCountdown_(batchSecondsLeft_);
    });
    // The labels start empty.
    lSumPosQ_->clear();
    lSumQ_->clear();
    functionStr_->clear();
}

SolveWindow::~SolveWindow() = default;

QLabel* SolveWindow::AddLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Returns an empty text when no label has that object name.
QString SolveWindow::LabelText(const char* name) const {
    const QLabel* label = findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

// Does nothing when the automatic-mesh window or its label is not found.
void SolveWindow::InternalFlowProgressText(std::string_view text) {
    // The automatic-mesh window shows how far the internal-flow criterion has come.
    if (QWidget* autoMesh = windows_.Find(QStringLiteral("CENForm")))
        if (auto* label = autoMesh->findChild<QLabel*>(QStringLiteral("CENRel")))
            label->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void SolveWindow::ShowWindow(const char* variable) { windows_.ShowAndRaise(QString::fromLatin1(variable)); }

// ---- Start of a run ----------------------------------------------------------------------

void SolveWindow::showEvent(QShowEvent* event) {
    // Each showing rereads the turbo box, resets the first meter and redraws the settings texts.
    QWidget::showEvent(event);
    state_.Flags.TurboMode = checkBoxTurbo_->isChecked();
    meter1_->setValue(0);
    FormPaint();
}

void SolveWindow::RunCalculation(FunctionSteps& steps, IterationServices& services) {
    if (loop_) return;  // a second start while a run goes on
    services_ = &services;
    loop_ = std::make_unique<SolveLoop>(state_, steps, services, diagnostics_, *this);
    // Reset clears loop_ and services_ when this function leaves, whether Run returns or throws.
    // After that, the update timer and CalculationDone no longer reach the finished loop, and a
    // later start is accepted.
    struct Reset {
        SolveWindow* window;
        ~Reset() {
            window->loop_.reset();
            window->services_ = nullptr;
        }
    } reset{this};
    loop_->Run();
}

// Clears the done markers, wait panel and old criteria. It then switches the layout between steady
// (relaxation box, stop criterion) and transient (time step, function value when a time function
// is used, progress toward the stop time).
void SolveWindow::ShowRunStart(const State& state) {
    const bool steady = state.Solver.AnalysisIsSteady;
    donestr_->hide();
    doneImg_->hide();
    dtstring_->setVisible(!steady);
    tempPanel_->setText(QStringLiteral("N=") + QString::number(state.Run.ComputationalCellCount));
    waitpanel_->hide();
    lStopCrit_->clear();
    lCrit_->clear();
    lRelDiff_->clear();
    funcBox_->hide();
    if (!steady) {
        relaxBox_->hide();
        funcBox_->setVisible(state.Run.TimeFunctionUsed);
        ShowTimeStep(state);
        groupBox3_->setTitle(QStringLiteral("Iterations and current time"));
        runCaption_ = QStringLiteral("Transient calculation");
        labelPercent_->show();
        lStrStopCrit_->setText(QStringLiteral("t = ") + Value(state.Solver.StopTime) + QStringLiteral(" s"));
        lStopCrit_->setText(QStringLiteral("t=") + TimeText(state.Run.CurrentTime, 16));
        labelPercent_->setText(Q(TransientProgressText(state.Run.CurrentTime, state.Solver.StopTime, false)));
    } else {
        relaxBox_->show();
        groupBox3_->setTitle(QStringLiteral("Iterations"));
        runCaption_ = QStringLiteral("Steady-state calculation");
        labelPercent_->hide();
        lStrStopCrit_->setText(Q(StopCriterionText(state.Solver)));
    }
    setWindowTitle(runCaption_);
    lW_->setText(RelaxationText(state.Solver.RelaxationCoeff));
    lIter_->clear();
    button1_->setText(QStringLiteral("Stop calculation"));
    button1_->setEnabled(true);
    FormPaint();
    // Pending events are handled here so that the prepared window is painted before the caller
    // continues.
    QCoreApplication::processEvents();
}

void SolveWindow::ShowTimeStep(const State& state) {
    // A time step of zero or less falls back to the stable step, so TimeStep 0 with StableTimeStep
    // 0.5 shows 0.5. The text is cut to 17 characters.
    dtstring_->setText(QStringLiteral("dt=") + TimeText(state.Run.TimeStep > 0 ? state.Run.TimeStep
                                                                                : state.Run.StableTimeStep,
                                                        17));
}

void SolveWindow::SetUpdateTimer(int milliseconds) {
    // A zero or negative interval stops the timer instead of starting it.
    if (milliseconds > 0) updateTimer_->start(milliseconds);
    else updateTimer_->stop();
}

void SolveWindow::RunStarting(State& state) {
    // Listeners hear of the run before the window comes to the front.
    for (RunRefreshListener* listener : listeners_) listener->RunStarting(state);
    show();
    raise();
}

void SolveWindow::ProcessPendingEvents() { QCoreApplication::processEvents(); }

// ---- Refresh -----------------------------------------------------------------------------

void SolveWindow::ShowMeter(QProgressBar* meter, QLabel* scale, float value) {
    const MeterReading reading = ReadMeter(value);
    // Color is unpacked with its lowest byte as red, the next as green and the third as blue, so
    // 0x0000FF gives pure red.
    const QColor color(reading.Color & 0xFF, (reading.Color >> 8) & 0xFF, (reading.Color >> 16) & 0xFF);
    meter->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: %1; }").arg(color.name()));
    meter->setValue(reading.Position);
    scale->setText(Q(reading.Scale));
}

void SolveWindow::Refresh(State& state) {
    const RunState& run = state.Run;
    const bool steady = state.Solver.AnalysisIsSteady;
    lIter_->setText(QString::number(run.IterationCount));
    lTmax_->setText(Value(run.MaxCellTemp) + QString::fromUtf8("°C"));
    lTmin_->setText(Value(run.MinCellTemp) + QString::fromUtf8("°C"));
    if (!steady) {
        functionStr_->setText(Value(state.Problem.TimeFunction.Value));
        lStopCrit_->setText(QStringLiteral("t=") + TimeText(run.CurrentTime, 16));
        labelPercent_->setText(Q(TransientProgressText(run.CurrentTime, state.Solver.StopTime, true)));
    }
    // The flows at this refresh: a transient run evaluates its sets only after its first
    // iteration, and a steady run only every few iterations.
    const SetFlowReading flows = ReadSetFlowsForDisplay(state);
    // Both error figures are fractions multiplied by 100 for the labels; the meters below get them
    // unscaled.
    lRelDiff_->setText(Value(run.MaxRelTempChange * 100.0) + QStringLiteral("%"));
    lCrit_->setText(Value(flows.HeatBalanceError * 100.0) + QStringLiteral("%"));
    // The progress goes into this window's own caption, which a minimised program shows in
    // the task bar; the other windows keep theirs.
    setWindowTitle(runCaption_ + QStringLiteral(" - ") + (steady ? lCrit_->text() : labelPercent_->text()).trimmed());
    ShowMeter(meter1_, lMet1Percent_, flows.HeatBalanceError);
    ShowMeter(meter2_, lMet2Percent_, run.MaxRelTempChange);
    if (steady) {
        // A steady run shows how many stop-criterion hits it has counted, against a fixed 30.
        lStopCrit_->setText(QStringLiteral("(Stopcrit no.=") + QString::number(run.StopCriterionHits) +
                            QStringLiteral("/30)"));
        // With the internal-flow criterion on, the criterion line is replaced by the current sum
        // against its limit.
        if (state.Solver.StopOnInternalFlowSum)
            lStrStopCrit_->setText(QStringLiteral("Sum int Q=") + Value(run.SumInternalFlow) +
                                   QStringLiteral(" < ") +
                                   Value(state.Solver.InternalFlowSumCriterion) + QStringLiteral(" W"));
    }
    lSumPosQ_->setText(Value(flows.PositiveSetFlow) + QStringLiteral(" W"));
    lSumQ_->setText(Value(flows.NetSetFlow) + QStringLiteral(" W"));
    // Listeners refresh only after this window's labels are written.
    for (RunRefreshListener* listener : listeners_) listener->RunRefresh(state);
    // The final refresh brings the window back in front of the windows that followed the run.
    if (!state.Flags.CalculationRunning) {
        show();
        raise();
    }
}

void SolveWindow::RelaxationChanged(float coefficient) { lW_->setText(RelaxationText(coefficient)); }

// The interval comes from the CPU-seconds setting through UpdateTimerMilliseconds.
void SolveWindow::StartUpdateTimer() { updateTimer_->start(UpdateTimerMilliseconds(state_.Solver.ScreenUpdateCpuSeconds)); }

void SolveWindow::StopUpdateTimer() { updateTimer_->stop(); }

void SolveWindow::ShowTimeStep(std::string_view text) {
    dtstring_->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void SolveWindow::ShowFunctionValue(std::string_view text) {
    functionStr_->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

// A hidden window skips the work; update() queues a repaint.
void SolveWindow::RepaintIfVisible() {
    if (!isVisible()) return;
    FormPaint();
    update();
}

// Rebuilds the criterion and relaxation texts from the current settings and resyncs the "Show
// flows" box with the sets window.
void SolveWindow::FormPaint() {
    const SolverSettings& solver = state_.Solver;
    if (!solver.AnalysisIsSteady) {
        lStrStopCrit_->setText(QStringLiteral(" t = ") + TimeText(solver.StopTime, 19));
        labelPercent_->setText(Q(TransientProgressText(state_.Run.CurrentTime, solver.StopTime, false)));
    } else {
        lStrStopCrit_->setText(Q(StopCriterionText(solver)));
    }
    lW_->setText(RelaxationText(solver.RelaxationCoeff));
    FollowSetsWindow();
    ShowSetsWindowState();
}

// ---- "Show flows" ------------------------------------------------------------------------

// The box mirrors the sets window however it is shown or hidden (F11, its own close button,
// this box). It follows the window's show and hide events rather than the repaints of this
// window: a repaint comes inside the box's own click, before the click is reported, and would
// turn the box back before its handler sees it.
void SolveWindow::FollowSetsWindow() {
    QWidget* sets = windows_.Find(QStringLiteral("Setsform"));
    // Nothing changes while the directory returns the same widget. Otherwise the filter moves from
    // the old window to the new one, and a missing window leaves none watched.
    if (sets == setsWindow_) return;
    if (setsWindow_) setsWindow_->removeEventFilter(this);
    setsWindow_ = sets;
    if (sets) sets->installEventFilter(this);
}

void SolveWindow::ShowSetsWindowState() {
    // The blocker keeps the box's signals quiet while it is set from the sets window's state.
    const QSignalBlocker blocker(checkBoxShowsets_);
    checkBoxShowsets_->setChecked(windows_.IsShowing(QStringLiteral("Setsform")));
}

bool SolveWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only show, hide and window-state events of the sets window resync the box. Every event is
    // still passed on to the base class.
    if (watched == setsWindow_) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowStateChange: ShowSetsWindowState(); break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Relaxation --------------------------------------------------------------------------

float SolveWindow::RelaxationShown() const { return lW_->text().toFloat(); }

void SolveWindow::StoreRelaxation(float value) {
    // Values are held to 1..2, so a typed 2.5 stores and shows 2.0000. Every store marks the
    // project unsaved.
    value = std::clamp(value, 1.0f, 2.0f);
    state_.Solver.RelaxationCoeff = value;
    lW_->setText(RelaxationText(value));
    state_.Flags.ProjectSaved = 0;
}

void SolveWindow::SetRelaxationText(const QString& text) {
    double value = 0;
    // The text is trimmed and read with the program's number grammar.
    if (TryParseReal(Trim(text.toStdString()), value)) {
        StoreRelaxation(static_cast<float>(value));
        return;
    }
    // A text that is no number keeps the value in force, shown again before the person is told.
    StoreRelaxation(state_.Solver.RelaxationCoeff);
    diagnostics_.Notify(platform::MessageKind::Error, "Relaxation: enter a number from 1 to 2.");
}

void SolveWindow::StepRelaxation(bool up) {
    float value = state_.Solver.RelaxationCoeff;
    // Steps are 0.01 and are taken only inside the range. The clamp in StoreRelaxation catches
    // float drift, so 1.995 stepped up gives 2.0, not 2.005.
    if (up && value < 2.0f) value += 0.01f;
    if (!up && value > 1.0f) value -= 0.01f;
    StoreRelaxation(value);
}

// ---- End of a run ------------------------------------------------------------------------

void SolveWindow::Button1Click() {
    // In a batch run that is not an automatic-mesh run, a No answer returns without stopping
    // anything. Yes also stops the batch job through stopBatchJob_ when one is set.
    if (state_.Flags.BatchMode && !state_.Flags.BatchAutoMesh) {
        // Only a person presses Stop during a batch run: the question is put to them.
        if (diagnostics_.AskPerson(platform::MessageKind::Confirmation, "Do you want to stop batch job?",
                                   platform::ButtonYes | platform::ButtonNo,
                                   platform::ButtonNo) != platform::ButtonYes)
            return;
        if (stopBatchJob_) stopBatchJob_();
    }
    // Only the first press asks for a stop, disables the button and shows a busy cursor. Later
    // presses only set StopCalculation again.
    if (!state_.Run.StopCalculation) {
        state_.Shell.StopRequested = 1;
        button1_->setEnabled(false);
        QApplication::setOverrideCursor(Qt::BusyCursor);
    }
    state_.Run.StopCalculation = 1;
    // With no calculation running, the press closes the window.
    if (!state_.Flags.CalculationRunning) close();
}

void SolveWindow::StopBatchCountdown() {
    shutDownTimer_->stop();
    countDownTimer_->stop();
}

void SolveWindow::RestartBatchCountdown() {
    // The countdown starts again from 10 seconds, and the 10-second shutdown timer restarts beside
    // it.
    batchSecondsLeft_ = 10;
    shutDownTimer_->start();
    countDownTimer_->start();
}

void SolveWindow::CalculationDone() {
    // Forwarded only while a loop exists.
    if (loop_) loop_->CalculationDone();
}

void SolveWindow::RunEnded(const State& state, bool stoppedByUser) {
    // The button is re-enabled, and every stacked override cursor is popped, including the busy
    // cursor pushed by a Stop press.
    button1_->setEnabled(true);
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    // A run that ended on its own shows the done markers and turns the button into CLOSE. A run
    // stopped by the person is closed through closeTimer1_ instead.
    if (!stoppedByUser) {
        setWindowTitle(QStringLiteral("Calculation stopped"));
        dtstring_->hide();
        donestr_->show();
        doneImg_->show();
        button1_->setText(QStringLiteral("CLOSE"));
    }
    if (state.Flags.BatchMode && !state.Flags.BatchAutoMesh && isVisible() && !stoppedByUser) {
        // With BatchNoWait, the parent closes from a zero-delay timer run by the event loop.
        // Otherwise a ten-second countdown starts, which StopBatchCountdown can halt.
        if (state.Flags.BatchNoWait) {
            if (parentWidget()) QTimer::singleShot(0, parentWidget(), &QWidget::close);
        } else {
            batchSecondsLeft_ = 10;
            shutDownTimer_->start();
            countDownTimer_->start();
        }
    }
    waitpanel_->hide();
    if (stoppedByUser) closeTimer1_->start();
    // Listeners hear of the end only after the window has been set up for it.
    emit CalculationEnded(stoppedByUser);
}

void SolveWindow::closeEvent(QCloseEvent* event) {
    // While a run goes on and no stop was asked, a close is refused with a message. Once a stop is
    // asked, a close is refused with the wait panel shown.
    if (!state_.Run.StopCalculation && state_.Flags.CalculationRunning) {
        diagnostics_.Notify(platform::MessageKind::Information, "Stop calculation before closing!");
        event->ignore();
        return;
    }
    if (state_.Flags.CalculationRunning) {
        waitpanel_->show();
        event->ignore();
        return;
    }
    // Closing halts the batch timers so that they cannot close the parent later.
    shutDownTimer_->stop();
    countDownTimer_->stop();
    event->accept();
}

}  // namespace fento::gui
