#pragma once
// What a run writes about itself: the output file (header, clock lines and the periodic set
// report), the run clock, the solver settings in the info log and the run lines of the batch
// log. Output-file text is UTF-8 here and Windows-1252 with CR LF in the file.

#include <filesystem>
#include <string>
#include <vector>

#include "core/BatchLog.h"
#include "core/results/SetFlows.h"
#include "core/State.h"
#include "platform/Diagnostics.h"

namespace fento {

// A new problem is a steady-state problem stopped by the heat-balance criterion.
void SetSteadyStateDefaults(State& state);

// Info-log lines of a run start: the relaxation coefficient (steady state) and the file names.
void LogSolverSettings(const State& state, platform::Diagnostics& diagnostics);

// With "Write to file": opens OutFile on OutputFileName, rewritten or appended as chosen (an
// append to a missing file says so and rewrites), and writes the run header (an empty line,
// "Input file=…", "Output file=…"). False, with an error message, when the file cannot be
// opened (the message also goes to failure when it is given); true otherwise (also when
// nothing is to be written).
bool OpenOutputFile(State& state, platform::Diagnostics& diagnostics, std::string* failure = nullptr);

// The file OpenOutputFile writes: OutputFileName as given (relative names in the current
// directory), or, when appending, an existing file of that name in any case. existing tells
// whether appending found one.
std::filesystem::path OutputFilePath(const State& state, bool* existing = nullptr);

// Starts the run clock: RunIterations := 0, the start date and time, the batch-log line in a
// batch run and the "Date:" and "Calculation started at" lines with "Write to file".
void StartCalcClock(State& state, BatchLog& batchLog);

// Starts the clock of a preparation without writing anything: StopCalcClock after a failed
// preparation then reports its duration (and no iterations); StartCalcClock restarts it for
// the run.
void StartPreparationClock(State& state);

// Stops the run clock: ElapsedSeconds (monotonic, at millisecond resolution, 1 s when not
// positive) and CellIterationsPerSecond, the batch-log line in a batch run and the closing lines
// of the output file, which is then closed. A clock that was not started in this run gives 0 for
// both and no CPU-time line. A write error of the output file is reported; returns false then.
bool StopCalcClock(State& state, platform::Diagnostics& diagnostics, BatchLog& batchLog);

// Evaluates every set as CalcSetFlows with extremes does (PrevHeatBalanceError stays) and,
// with "Write to file", writes the set report block into the output file.
void WriteSetReport(State& state, platform::Diagnostics& diagnostics,
                    const PendingEventsHook& pendingEvents = {});

// Each line, preceded by five blanks, to the batch log.
void WriteBatchSetsText(BatchLog& batchLog, const std::vector<std::string>& lines);

}  // namespace fento
