#pragma once
// The solve window ("Solving..."): the progress display of a calculation and the place where it
// runs. The run driver shows it and then calls RunCalculation, which loops until the run ends.
// At every display refresh the window updates its labels and meters and tells the windows that
// follow a run (record, sets, probe, curves, post-processors) through RunRefreshListener.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "core/solver/IterationServices.h"
#include "core/solver/SolveLoop.h"
#include "core/solver/SolveWindowLink.h"
#include "core/State.h"
#include "platform/Diagnostics.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace fento {
class FunctionSteps;
}

namespace fento::gui {

class WindowDirectory;

// A window that follows a run: refreshed at every display refresh of the solve window.
class RunRefreshListener {
public:
    virtual ~RunRefreshListener() = default;
    virtual void RunStarting(State& state) { (void)state; }
    virtual void RunRefresh(State& state) { (void)state; }
};

class SolveWindow : public QWidget,
                 public SolveWindowObserver,
                 public RunObserver,
                 public SolveWindowLink {
    Q_OBJECT
public:
    SolveWindow(State& state, platform::Diagnostics& diagnostics, const WindowDirectory& windows,
             QWidget* parent = nullptr);
    ~SolveWindow() override;

    void AddRefreshListener(RunRefreshListener* listener) { listeners_.push_back(listener); }

    // Runs the calculation; returns when it has ended. The window must be shown.
    void RunCalculation(FunctionSteps& steps, IterationServices& services);
    bool Running() const { return loop_ != nullptr; }

    void Button1Click();
    void CalculationDone();
    // What a repaint refreshes: the stop criterion (a transient run: its stop time and the
    // progress), the relaxation field and "Show flows". The solve window is repainted when it
    // is shown, when a run starts and when an option window applies new values.
    void FormPaint();
    // The batch window's part: "Yes" to "Do you want to stop batch job?" closes it (ending
    // batch mode), and the countdown before a finished batch run closes the program shows there.
    void SetBatchHooks(std::function<void()> stopBatchJob, std::function<void(int)> countdown) {
        stopBatchJob_ = std::move(stopBatchJob);
        batchCountdown_ = std::move(countdown);
    }
    // The batch window's cancel button: the shutdown countdown stops while it asks, and starts
    // again from 10 s when the job goes on.
    void StopBatchCountdown();
    void RestartBatchCountdown();

    // Controls the tests read.
    QString LabelText(const char* name) const;
    QPushButton* Button1() const { return button1_; }
    float RelaxationShown() const;
    void SetRelaxationText(const QString& text);  // as if typed into L_w
    void StepRelaxation(bool up);                 // the spinner

    // SolveWindowObserver.
    void ShowRunStart(const State& state) override;
    void ShowTimeStep(const State& state) override;
    void SetUpdateTimer(int milliseconds) override;
    void RunStarting(State& state) override;
    void Refresh(State& state) override;
    void RunEnded(const State& state, bool stoppedByUser) override;
    // RunObserver.
    void ProcessPendingEvents() override;
    void RelaxationChanged(float coefficient) override;
    void InternalFlowProgressText(std::string_view text) override;
    // SolveWindowLink: the option windows during a run.
    void StartUpdateTimer() override;
    void StopUpdateTimer() override;
    void ShowTimeStep(std::string_view text) override;
    void ShowFunctionValue(std::string_view text) override;
    void RepaintIfVisible() override;

signals:
    // A run has ended; stoppedByUser is false when it reached its end by itself.
    void CalculationEnded(bool stoppedByUser);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* AddLabel(QWidget* parent, const char* name, const QString& text = {});
    void ShowMeter(QProgressBar* meter, QLabel* scale, float value);
    void StoreRelaxation(float value);
    void ShowWindow(const char* variable);
    // "Show flows" watches the sets window once it is built, and shows whether it is shown.
    void FollowSetsWindow();
    void ShowSetsWindowState();

    State& state_;
    platform::Diagnostics& diagnostics_;
    const WindowDirectory& windows_;
    std::unique_ptr<SolveLoop> loop_;
    IterationServices* services_ = nullptr;
    std::vector<RunRefreshListener*> listeners_;
    QString runCaption_;  // "Transient calculation" or "Steady-state calculation"
    std::function<void()> stopBatchJob_;
    std::function<void(int)> batchCountdown_;
    int batchSecondsLeft_ = 0;

    QLabel *donestr_, *doneImg_, *dtstring_, *functionStr_, *lStrStopCrit_, *labelPercent_,
        *lIter_, *lStopCrit_, *lCrit_, *lMet1Percent_, *lRelDiff_, *lMet2Percent_, *lTmax_,
        *lTmin_, *lSumQ_, *lSumPosQ_, *tempPanel_, *waitpanel_;
    QGroupBox *funcBox_, *relaxBox_, *groupBox3_;
    QLineEdit* lW_;
    QProgressBar *meter1_, *meter2_;
    QCheckBox *checkBoxShowsets_, *checkBoxTurbo_;
    QPointer<QWidget> setsWindow_;  // the sets window that "Show flows" follows
    QPushButton* button1_;
    QTimer *closeTimer1_, *updateTimer_, *shutDownTimer_, *countDownTimer_;
};

}  // namespace fento::gui
