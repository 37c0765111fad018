#include "shell/run/RunControl.h"

#include <exception>
#include <filesystem>

#include "core/solver/AnalysisStart.h"
#include "core/solver/FunctionSteps.h"
#include "core/Helpers.h"
#include "core/SettingLimits.h"
#include "core/solver/ProblemReset.h"
#include "core/results/RunReport.h"
#include "platform/FileIO.h"
#include "shell/MainFrame.h"
#include "shell/problemfiles/ProblemFileNames.h"
#include "shell/run/OutputFileGuard.h"

namespace fento {

namespace {

using platform::Button;
using platform::MessageKind;

constexpr const char* SteadyCaption = "&Start steady-state calculation";
constexpr const char* TransientCaption = "&Start transient calculation";

bool Confirm(platform::Diagnostics& diagnostics, const std::string& text) {
    return diagnostics.MessageBox(MessageKind::Confirmation, text,
                                  platform::ButtonYes | platform::ButtonCancel,
                                  platform::ButtonYes) == platform::ButtonYes;
}

bool IsAdiabatic(const TBCTypeRecord& type) {
    return type.Kind == BCKindHeatFlow && type.Value == 0;
}

}  // namespace

RunControl::RunControl(State& state, platform::Diagnostics& diagnostics, BatchLog& batchLog,
                       RunWindows& windows)
    : state_(state), diagnostics_(diagnostics), batchLog_(batchLog), windows_(windows) {}

RunControl::~RunControl() = default;

FunctionSteps& RunControl::RunSteps() {
    if (steps_) return *steps_;
    steps_ = windows_.WindowSteps();
    if (!steps_) {
        ownSteps_ = std::make_unique<FunctionSteps>(state_.Problem.FunctionStepLines, state_.Run.Steps);
        steps_ = ownSteps_.get();
    }
    return *steps_;
}

std::string RunControl::NothingToSolveReason(const std::string& text) const {
    const std::string file = UpperFileName(state_.Files.CurrentFileName);
    std::string cause;
    if (!windows_.DrawingEmpty())
        cause = windows_.WhyNoInputData();
    else if (UpperExtension(file) == ".DAT")
        cause = "the input-data text " + file + " has fewer than two lines";
    else if (UpperExtension(file) == ".Q7P")
        cause = "the drawing of " + file + " holds no objects";
    return cause.empty() ? text : "Nothing to solve: " + cause + ".";
}

bool RunControl::CommonStartChecks(bool steady) {
    if (windows_.EditorLineCount() < 2) {
        const std::string text = windows_.DrawingEmpty()
                                     ? "Nothing to solve."
                                     : "Nothing to solve. Press <update> in the pre-processor.";
        diagnostics_.Notify(MessageKind::Information, text);
        if (state_.Flags.BatchMode) windows_.BatchRunFailed(NothingToSolveReason(text));
        return false;
    }
    if (!windows_.CommitBCTable()) return false;
    if (windows_.SolveWindowVisible()) {
        windows_.BringSolveWindowForward();
        if (state_.Flags.CalculationRunning) return false;
        // The window shows a finished run: close it and start again.
        windows_.PressSolveButton();
        steady ? Start1Click() : Starttransientanalysis1Click();
        return false;
    }
    if (!windows_.ValidateInput()) {
        if (state_.Flags.BatchMode) windows_.BatchRunFailed(windows_.StatusText());
        return false;
    }
    return true;
}

void RunControl::Start1Click() {
    if (!CommonStartChecks(true)) return;
    // The warning window speaks of the run about to start, not of one before it.
    windows_.ClearWarning();
    SolverSettings& solver = state_.Solver;
    const TBCTypeRecord& firstType = state_.Problem.BCTypes[1];
    if (state_.Run.LastAnalysisType == 2) {
        if (!state_.Flags.BatchMode && !state_.Flags.AutoMeshRunning) {
            if (!Confirm(diagnostics_, "Last simulation was transient. Start steady-state now?")) return;
            if (windows_.RecordEnabled()) windows_.ClearRecord(true);
        }
        state_.Flags.InputChanged = 1;
    }
    const std::string extension = std::filesystem::path(state_.Files.CurrentFileName).extension().string();
    if (!platform::EqualsIgnoringCase(extension, ".DAT") && !windows_.DrawingEmpty() &&
        windows_.HighestBCTypeUsed() < 2 && firstType.Kind == BCKindHeatFlow &&
        !Confirm(diagnostics_,
                 "The only used boundary condition type is a given heat flow. Do you want to continue?"))
        return;
    if (state_.Flags.AutoMeshRunning && !state_.Shell.StopCriterionAsked) {
        const bool flowQuestion = !solver.StopOnFlows && firstType.Kind == BCKindHeatFlow;
        const bool internalQuestion = solver.StopOnFlows && !IsAdiabatic(firstType);
        if (flowQuestion || internalQuestion) {
            state_.Shell.StopCriterionAsked = 1;
            windows_.ShowSteadyOptions();
            const Button answer = diagnostics_.MessageBox(
                MessageKind::Confirmation,
                flowQuestion
                    ? "It might be better to use a stop criterion for boundary heat flows here. Do "
                      "you want to change to this?"
                    : "The default boundary condition type is non-adiabatic. There might be a heat "
                      "flow through surfaces that have this boundary condition. The stop criterion "
                      "for heat flow does not take these surfaces into account (only explicitly "
                      "given surfaces (sets) are considered).  It might be better to use a stop "
                      "criterion for internal flows instead of the one for heat flow. Do you want "
                      "to use the stop criterion for internal flows instead?",
                platform::ButtonYes | platform::ButtonNo | platform::ButtonCancel, platform::ButtonNo);
            if (answer == platform::ButtonCancel) {
                state_.Shell.StopRequested = 1;
                return;
            }
            if (answer == platform::ButtonYes) {
                solver.StopOnFlows = flowQuestion ? 1 : 0;
                solver.StopOnInternalFlowSum = flowQuestion ? 0 : 1;
                solver.StopOnTemps = 0;
                solver.StopOnIterations = 0;
            }
            windows_.HideSteadyOptions();
        }
    }
    if (solver.StopOnFlows && !IsAdiabatic(firstType)) {
        windows_.ShowMessageWindow();
        windows_.ShowWarning(2);
    }
    if (!RecordColumnsAllowStart()) return;
    state_.Run.LastAnalysisType = 1;
    solver.AnalysisIsSteady = 1;
    RunCalculation();
}

void RunControl::Starttransientanalysis1Click() {
    if (state_.Flags.BatchMode && state_.Shell.BatchStopTime > 0)
        state_.Solver.StopTime = state_.Shell.BatchStopTime;
    if (!CommonStartChecks(false)) return;
    // The warning window speaks of the run about to start, not of one before it.
    windows_.ClearWarning();
    if (!TimesAllowStart()) return;
    if (state_.Run.LastAnalysisType == 1) {
        if (!state_.Flags.BatchMode) {
            if (!Confirm(diagnostics_, "Last simulation was for steady-state. Start transient now?"))
                return;
            if (windows_.RecordEnabled()) windows_.ClearRecord(true);
        }
        state_.Flags.InputChanged = 1;
    }
    if (!RecordColumnsAllowStart()) return;
    state_.Run.LastAnalysisType = 2;
    state_.Solver.AnalysisIsSteady = 0;
    RunCalculation();
}

bool RunControl::NothingToRun() {
    // A batch job's transient run from a field whose time has reached the end time would stop at
    // once and report success, having computed nothing. The end time counts from the start of
    // the field's own time, not from the field.
    RunState& run = state_.Run;
    const double stop = state_.Solver.StopTime;
    if (!state_.Flags.BatchMode || state_.Solver.AnalysisIsSteady || run.CurrentTime < stop) return false;
    const auto time = [](double seconds) { return SecondsToTimeStr(seconds) + " (" + FormatValue(seconds, true) + " s)"; };
    const std::string text = "Nothing to run: the temperature field the run starts from is at " + time(run.CurrentTime) +
                             " already, which is not before the end time " + time(stop) +
                             ". The end time counts from the start of the field's own time: an end time after " +
                             SecondsToTimeStr(run.CurrentTime) + " runs on from the field.";
    diagnostics_.Notify(MessageKind::Error, text);
    state_.Output.OutFile.Close();
    windows_.SetStatusText("Calculation could not be started...");
    windows_.BatchRunFailed(text);
    return true;
}

bool RunControl::TimesAllowStart() {
    // The run steps from the present time to the stop time: with either of them no number, or
    // far beyond any run, it would never end (or end at once, having computed nothing).
    const double current = state_.Run.CurrentTime, stop = state_.Solver.StopTime;
    if (IsUsableTime(current) && IsUsableTime(stop)) return true;
    const std::string text = "The simulated time (" + FormatValue(current, true) +
                             " s) or the stop time (" + FormatValue(stop, true) +
                             " s) is not a usable time. The calculation was not started.";
    diagnostics_.Notify(MessageKind::Error, text);
    if (state_.Flags.BatchMode) windows_.BatchRunFailed(text);
    return false;
}

bool RunControl::CheckRecordColumns() {
    if (!windows_.RecordEnabled()) return true;
    std::string refused;
    for (const int column : windows_.RecordColumnsWithoutSurfaces()) {
        refused += (refused.empty() ? "" : ", ") + std::to_string(column);
        diagnostics_.Notify(MessageKind::Information,
                            "There are no valid sets in the record list for column " +
                                std::to_string(column) + " !");
    }
    // The status bar keeps why nothing runs after the boxes are gone.
    if (!refused.empty())
        windows_.SetStatusText("Calculation not started: no valid sets in the record list for column " + refused);
    return refused.empty();
}

bool RunControl::RecordColumnsAllowStart() {
    // A record column without a valid surface list would record nothing: the run the person
    // asked to record is not started, and the status says why.
    if (CheckRecordColumns()) return true;
    if (state_.Flags.BatchMode) windows_.BatchRunFailed("There are no valid sets in the record list.");
    return false;
}

bool RunControl::PrepareModel() {
    windows_.SetBusy(true);
    windows_.SetStatusText(" Preparing for analysis. Please wait... ");
    windows_.ProcessPendingEvents();
    windows_.ClearInfoLog();
    LogSolverSettings(state_, diagnostics_);
    steps_ = nullptr;
    state_.Run.PreparationFailure.clear();
    // A failed preparation reports the time it took as its CPU time; no run has started.
    StartPreparationClock(state_);
    StartAnalysis(state_, diagnostics_, RunSteps());
    windows_.SetBusy(false);
    if (!state_.Run.PreparationFailed) return true;
    if (state_.Solver.WriteToFile) StopCalcClock(state_, diagnostics_, batchLog_);
    state_.Run.LastAnalysisType = 0;
    state_.Flags.InputChanged = 1;
    windows_.SetStatusText("Calculation could not be started...");
    state_.Run.PreparationFailed = 0;
    windows_.UnlockUserInterface();
    if (state_.Flags.BatchMode)
        windows_.BatchRunFailed(state_.Run.PreparationFailure.empty() ? "Calculation could not be started..."
                                                                      : state_.Run.PreparationFailure);
    return false;
}

bool RunControl::StoppedBySignal() {
    // The preparation lets events in, and with them a batch job's stop signal: a run asked to
    // stop before it began does not begin (no start line, no iteration). A batch job lets the
    // events in once more here, right before the start, so that a signal that came meanwhile
    // counts too.
    if (state_.Flags.BatchMode) windows_.ProcessPendingEvents();
    const std::string& reason = state_.Shell.StopSignalReason;
    if (reason.empty()) return false;
    state_.Output.OutFile.Close();
    windows_.SetStatusText("Calculation could not be started...");
    // An automatic mesh reports the reason after its result text.
    if (state_.Flags.BatchMode && !state_.Flags.AutoMeshRunning) windows_.BatchRunFailed(reason);
    return true;
}

void RunControl::RunCalculation() {
    RunState& run = state_.Run;
    if (StoppedBySignal()) return;
    // The run prepares the grid again: the 2-D cut is built anew from it.
    state_.Flags.Post2DDataReady = 0;
    ResetIterationCounters(state_);
    state_.Shell.FirstDisplayPending = 1;
    std::string clash = OutputFileClash(state_);
    if (clash.empty()) clash = BatchFileClash(state_);
    if (!clash.empty()) {
        diagnostics_.Notify(MessageKind::Error, clash);
        windows_.SetStatusText("Calculation could not be started...");
        if (state_.Flags.BatchMode) windows_.BatchRunFailed(clash);
        return;
    }
    if (std::string failure; !OpenOutputFile(state_, diagnostics_, &failure)) {
        // Without its output file the run would lose what it was asked to write.
        windows_.SetStatusText("Calculation could not be started...");
        if (state_.Flags.BatchMode) windows_.BatchRunFailed(failure);
        return;
    }
    if (state_.Flags.InputChanged && (run.SteadyInProgress || run.TransientInProgress)) {
        run.SteadyInProgress = run.TransientInProgress = 0;
        windows_.SetStartCaptions(SteadyCaption, TransientCaption);
    }
    if (!run.SteadyInProgress && !run.TransientInProgress && !PrepareModel()) return;
    // A preparation that could not keep the temperatures (another grid, or the start
    // temperatures asked for) gives a field on which no time has passed: the run counts its
    // time and iterations from 0, not on from those of the field it replaced. Where the
    // temperatures were kept, the run goes on from them with their time and count.
    if (run.StartFieldPlaced) {
        run.CurrentTime = 0;
        run.IterationCount = 0;
        run.AccumulatedFlow = 0;
    }
    run.StartFieldPlaced = 0;
    if (NothingToRun()) return;
    (state_.Solver.AnalysisIsSteady ? run.SteadyInProgress : run.TransientInProgress) = 1;
    run.PreparationFailed = 0;
    state_.Flags.ResultsAvailable = 1;
    windows_.LockUserInterface();
    if (!state_.Flags.AutoMeshRunning)
        windows_.SetCaption(SolvingCaptionText(state_.Files.CurrentFileName));
    if (StoppedBySignal()) {
        windows_.UnlockUserInterface();
        return;
    }
    StartCalcClock(state_, batchLog_);
    windows_.SetStatusText(" Analysis started " + state_.Output.Clock.RunClockTime);
    if (!state_.Flags.GeometryUpToDate && !windows_.DrawingEmpty()) {
        for (const char* line : {"WARNING", "  The content in the pre-processor has changed.",
                                 "  Simulation is currently made using previous data.",
                                 "  Click <Update not made> in the pre-processor to",
                                 "  update the geometry before starting a simulation."})
            diagnostics_.MessageLine(line);
        windows_.ShowMessageWindow();
        windows_.ShowWarning(1);
    }
    run.SorNewDiff = 1;
    run.HeatBalanceError = 1;
    run.SorGoingDown = 0;

    std::string failure;
    try {
        windows_.RunSolveWindow(RunSteps());
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "Unknown error";
    }
    windows_.HideOutputViewer();
    if (state_.Flags.AutoMeshRunning || state_.Shell.NotifyWhenSolved) windows_.BringApplicationToFront();
    run.PreparationFailed = 0;
    windows_.UnlockUserInterface();
    const bool clockOk = StopCalcClock(state_, diagnostics_, batchLog_);
    const RunClock& clock = state_.Output.Clock;
    std::string status = windows_.StatusText() + " and stopped " + clock.RunClockTime +
                         "     CPU=" + SecondsToTimeStr(clock.ElapsedSeconds);
    if (clock.ElapsedSeconds != 0) status += "     ICPS=" + std::to_string(clock.CellIterationsPerSecond);
    windows_.SetStatusText(status);
    if (!failure.empty()) throw RunFailure(failure);
    if (!clockOk && state_.Flags.BatchMode) windows_.BatchRunFailed("The output file could not be written.");
}

void RunControl::ResetCalculation() {
    windows_.HideSolveWindow();
    state_.Run.SteadyInProgress = state_.Run.TransientInProgress = 0;
    windows_.EnableStartItems();
    windows_.SetStartCaptions(SteadyCaption, TransientCaption);
    state_.Run.CurrentTime = 0;
    state_.Run.AccumulatedFlow = 0;
    state_.Run.IterationCount = 0;
}

void RunControl::Reset1Click() {
    if (diagnostics_.MessageBox(MessageKind::Confirmation, "Reset calculation?",
                                platform::ButtonYes | platform::ButtonNo,
                                platform::ButtonNo) == platform::ButtonYes)
        ResetCalculation();
}

void RunControl::ResetAllClick() {
    bool resetCalc = false, resetTemp = false, clearRecorder = false;
    if (!windows_.RunResetDialog(resetCalc, resetTemp, clearRecorder)) return;
    if (resetCalc) ResetCalculation();
    if (resetTemp) windows_.ResetTemperatures();
    if (clearRecorder) windows_.ClearRecord(false);
}

void RunControl::RestoreAfterCalcClick() {
    const Button answer = diagnostics_.MessageBox(
        MessageKind::Confirmation,
        "A calculation may be performed in the background by minimizing FENTO. You can work "
        "simultaneously in other programs (e.g. WORD). Do you want to restore FENTO when the "
        "calculation is finished?",
        platform::ButtonYes | platform::ButtonNo, platform::ButtonYes);
    state_.Shell.NotifyWhenSolved = answer == platform::ButtonYes;
}

}  // namespace fento
