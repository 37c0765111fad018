/*
 * Writes what a run reports about itself. OpenOutputFile opens the output file and writes the
 * header; OutputFilePath finds the file to append to without regard to case. StartCalcClock or
 * StartPreparationClock records the start on the state's RunClock. WriteSetReport evaluates the
 * sets and appends the set block while the file is open. StopCalcClock measures the run, writes
 * the closing lines and closes the file. All of these share the clock fields and OutFile in the
 * state, so a stop reports a duration only after a start in the same run.
 */
#include "core/results/RunReport.h"

#include <cmath>
#include <cstdint>
#include <filesystem>

#include "core/Helpers.h"
#include "platform/FileIO.h"

namespace fento {

namespace {

// Every number in the report goes through FormatValue with true, so all lines share one number
// format.
std::string Value(double x) { return FormatValue(x, true); }

// Cell iterations per second, cut toward zero; 0 where the figure is not a finite 64-bit value.
std::int64_t IterationRate(int cells, int iterations, double elapsed) {
    // Multiplying cells by iterations per second in double avoids int overflow; e.g. 10000 cells,
    // 500 iterations and 2.5 s give trunc(10000 × 200) = 2000000.
    const double rate = std::trunc(static_cast<double>(cells) * (iterations / elapsed));
    // The ±9.2e18 bounds keep the cast inside the int64 range (about 9.22e18), where converting an
    // out-of-range double would be undefined; NaN and infinities also give 0.
    if (!std::isfinite(rate) || rate < -9.2e18 || rate > 9.2e18) return 0;
    return static_cast<std::int64_t>(rate);
}

void WriteSetLines(OutputFile& file, int number, const TSetRecord& set) {
    // The density divides by set.Area; EvaluateSetFlows calls its afterSet callback only for sets
    // whose area is above 1e-20.
    file.WriteLine("Set=" + std::to_string(number) + " Q=" + Value(set.Q) + " W " +
                   Value(static_cast<double>(set.Q) / set.Area) + " W/m², ");
    file.WriteLine("  Tmin=" + Value(set.TMin) + " (x,y,z)=" + Value(set.TMinX) + "," +
                   Value(set.TMinY) + "," + Value(set.TMinZ));
    file.WriteLine("  Tmax=" + Value(set.TMax) + " (x,y,z)=" + Value(set.TMaxX) + "," +
                   Value(set.TMaxY) + "," + Value(set.TMaxZ));
}

}  // namespace

// Only the analysis kind and the stop flags are set; the criterion values and all other settings
// keep what they held.
void SetSteadyStateDefaults(State& state) {
    SolverSettings& solver = state.Solver;
    solver.AnalysisIsSteady = 1;
    solver.StopOnFlows = 1;
    solver.StopOnTemps = 0;
    solver.StopOnIterations = 0;
    solver.StopOnInternalFlowSum = 0;
}

void LogSolverSettings(const State& state, platform::Diagnostics& diagnostics) {
    if (state.Solver.AnalysisIsSteady)
        diagnostics.InfoLogLine("Successive over-relaxation coefficient=" +
                                Value(state.Solver.RelaxationCoeff));
    diagnostics.InfoLogLine("Input file=" + state.Files.CurrentFileName +
                            "  Output file=" + state.Files.OutputFileName);
}

std::filesystem::path OutputFilePath(const State& state, bool* existing) {
    namespace fs = std::filesystem;
    fs::path path = fs::path(state.Files.OutputFileName);
    if (existing) *existing = false;
    // Rewriting (any action but 1) uses the name as given; only appending looks for an existing
    // file.
    if (state.Solver.OutputFileAction != 1) return path;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const auto found = platform::FindFileCaseInsensitive(folder, path.filename().string());
    if (!found) return path;
    if (existing) *existing = true;
    // A bare file name keeps only the found file's name, so the result stays relative to the
    // current directory like the name it came from.
    return path.has_parent_path() ? *found : found->filename();
}

bool OpenOutputFile(State& state, platform::Diagnostics& diagnostics, std::string* failure) {
    if (!state.Solver.WriteToFile) return true;
    const std::string& name = state.Files.OutputFileName;
    bool append = false;
    const std::filesystem::path path = OutputFilePath(state, &append);
    // Appending to a missing file only notifies; append stays false, so Open then creates a new
    // file.
    if (state.Solver.OutputFileAction == 1 && !append)
        diagnostics.Notify(platform::MessageKind::Information,
                           "Output file " + name +
                               " not found for appending. A new file will be created in "
                               "current directory.");
    OutputFile& file = state.Output.OutFile;
    if (const platform::FileResult opened = file.Open(path, append); !opened) {
        const std::string text = "Cannot open the output file " + name + ". " + opened.Error;
        diagnostics.Notify(platform::MessageKind::Error, text);
        if (failure) *failure = text;
        return false;
    }
    // The header starts with an empty line, which separates runs appended to the same file.
    file.WriteLine("");
    file.WriteLine("Input file=" + state.Files.CurrentFileName);
    file.WriteLine("Output file=" + name);
    return true;
}

void StartCalcClock(State& state, BatchLog& batchLog) {
    RunClock& clock = state.Output.Clock;
    state.Run.RunIterations = 0;
    clock.RunClockDate = clock.Source->DateText();
    clock.RunClockTime = clock.Source->TimeText();
    // The start is taken from the monotonic source, so StopCalcClock's difference ignores changes
    // of the wall clock; the date and time texts serve only the lines written.
    clock.StartSeconds = clock.Source->MonotonicSeconds();
    clock.Started = true;
    if (state.Flags.BatchMode)
        batchLog.AppendBatchLog("    Calculation started at " + clock.RunClockTime + ", " +
                                clock.RunClockDate);
    OutputFile& file = state.Output.OutFile;
    if (state.Solver.WriteToFile && file.IsOpen()) {
        file.WriteLine("Date: " + clock.RunClockDate);
        file.WriteLine("Calculation started at " + clock.RunClockTime);
    }
}

void StartPreparationClock(State& state) {
    RunClock& clock = state.Output.Clock;
    // Unlike StartCalcClock, this leaves the date and time texts as they were and logs or writes
    // nothing.
    state.Run.RunIterations = 0;
    clock.StartSeconds = clock.Source->MonotonicSeconds();
    clock.Started = true;
}

bool StopCalcClock(State& state, platform::Diagnostics& diagnostics, BatchLog& batchLog) {
    RunClock& clock = state.Output.Clock;
    clock.RunClockDate = clock.Source->DateText();
    clock.RunClockTime = clock.Source->TimeText();
    // Started is read and then cleared, so a second StopCalcClock without a new start reports 0
    // duration and rate.
    const bool started = clock.Started;
    clock.Started = false;
    if (started) {
        // Milliseconds, as the clock lines have always been measured; a run within one
        // millisecond counts as 1 s so that the rate stays defined.
        const double measured = clock.Source->MonotonicSeconds() - clock.StartSeconds;
        // E.g. 2.3456 s becomes 2.346 s and 0.0004 s rounds to 0, which then counts as 1.0 s; the
        // negated test also turns a NaN into 1.0 s.
        double elapsed = std::nearbyint(measured * 1000.0) / 1000.0;
        if (!(elapsed > 0)) elapsed = 1.0;
        clock.ElapsedSeconds = elapsed;
        clock.CellIterationsPerSecond =
            IterationRate(state.Run.ComputationalCellCount, state.Run.RunIterations, elapsed);
    } else {
        clock.ElapsedSeconds = 0;
        clock.CellIterationsPerSecond = 0;
    }
    const std::string rateText = std::to_string(clock.CellIterationsPerSecond);
    if (state.Flags.BatchMode) {
        std::string line = "    Calculation stopped at " + clock.RunClockTime;
        if (started)
            line += ", CPU time=" + SecondsToTimeStr(clock.ElapsedSeconds) + " " + " ICPS=" +
                    rateText + " (iterated cells per second)";
        batchLog.AppendBatchLog(line + " Iter=" + std::to_string(state.Run.IterationCount));
    }
    OutputFile& file = state.Output.OutFile;
    if (state.Solver.WriteToFile && file.IsOpen()) {
        file.WriteLine("Calculation stopped at " + clock.RunClockTime);
        if (started)
            file.WriteLine("CPU time=" + SecondsToTimeStr(clock.ElapsedSeconds) + ", ICPS=" +
                           rateText + " (iterated cells per second)");
    }
    // The file is closed whether or not writing is on, and a failed close is the only way this
    // returns false.
    if (const platform::FileResult closed = file.Close(); !closed) {
        diagnostics.Notify(platform::MessageKind::Error,
                           "The output file " + state.Files.OutputFileName +
                               " could not be written completely. " + closed.Error);
        return false;
    }
    return true;
}

void WriteSetReport(State& state, platform::Diagnostics& diagnostics,
                    const PendingEventsHook& pendingEvents) {
    OutputFile& file = state.Output.OutFile;
    // The set flows are evaluated and stored in the run state even when nothing is written;
    // writing only decides whether the per-set lines and the summary block go out.
    const bool writing = state.Solver.WriteToFile && file.IsOpen();
    const auto writeSet = [&](int number) {
        if (writing) WriteSetLines(file, number, state.Problem.Sets[number]);
    };
    // Extremes are always evaluated here, and unlike CalcSetFlows the previous heat-balance error
    // is not copied first.
    const SetFlowTotals totals = EvaluateSetFlows(state, diagnostics, true, writeSet, pendingEvents);
    RunState& run = state.Run;
    run.NetSetFlow = totals.Net;
    run.AbsSetFlowSum = totals.Absolute;
    run.PositiveSetFlow = totals.Positive;
    if (!writing) return;

    const SolverSettings& solver = state.Solver;
    // With no set reported there is no area to divide by; the density is then given as 0.
    const double perArea = totals.Area > 0 ? static_cast<double>(totals.Net) / totals.Area : 0.0;
    file.WriteLine("sum Q (all sets)=" + Value(totals.Net) + " W " + Value(perArea) + " W/m2 ");
    file.WriteLine("Iter=" + std::to_string(run.IterationCount) + " (" +
                   std::to_string(solver.MaxIterations) + ")," + " (R)=" +
                   Value(run.MaxRelTempChange) + " (" + Value(solver.TempCriterion) + ")," +
                   " (F)=" + Value(run.HeatBalanceError) + " (" + Value(solver.FlowCriterion) +
                   ")");
    // Transient runs add the simulated time, both in seconds and through SecondsToTimeStr.
    if (!solver.AnalysisIsSteady)
        file.WriteLine("Time=" + Value(run.CurrentTime) + " sec, (" + Value(solver.StopTime) +
                       " sec), " + SecondsToTimeStr(run.CurrentTime) + " days, (" +
                       SecondsToTimeStr(solver.StopTime) + " days)");
    file.WriteLine(std::string(76, '-'));
}

void WriteBatchSetsText(BatchLog& batchLog, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) batchLog.AppendBatchLog("     " + line);
}

}  // namespace fento
