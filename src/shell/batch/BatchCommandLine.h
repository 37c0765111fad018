#pragma once
// The command line of the program: one argument opens a problem file, two or more run a batch
// job. The file comes first, then keywords, each followed by its value where it has one; the
// value of a keyword is always the next argument, and every argument (the file included) is
// also tested as a keyword. Keywords match without regard to case; file names and values keep
// theirs.
//
// A batch job goes in two steps around the opening of the file, because opening a text reads
// its options file, which the keywords of the second step override:
//   BeginBatchCommandLine  checks the file, writes the start lines of the batch log, sets the
//                          run kind, end time and field files;
//   (the caller opens the file)
//   FinishBatchCommandLine sets the solver keywords and says which run to start.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/BatchLog.h"
#include "core/State.h"
#include "platform/Diagnostics.h"

namespace fento {

enum class BatchAction {
    None,     // no arguments
    Open,     // one argument: open File
    Run,      // a batch job: open File, then FinishBatchCommandLine
    Refused,  // wrong extension or missing file; reported
};

enum class BatchStart { Steady, Transient, NotStarted };

struct BatchCommandLine {
    BatchAction Action = BatchAction::None;
    std::vector<std::string> Arguments;  // as given
    std::string File;                    // the first argument, ".Q7P" added when its name has no dot
    std::filesystem::path FilePath;      // File in the launch directory
    bool IsProject = false;              // a .Q7P file (else .DAT)
    bool Steady = true;
    std::string ArgumentLine;            // the arguments in lower case, joined by one blank
    std::vector<std::string> MemoLines;  // what the batch window lists
    // "r": the run records into BatchRecordFile (in the problem's folder), appending to it when
    // it exists.
    bool Record = false;
    // A "t" whose value is no time: the memo line (its index) that names the end time the run
    // keeps, and the keyword as typed; completed once the file is open.
    std::pair<std::size_t, std::string> StopTimeNote;
};

// Resets the batch flags, checks the file and reads "t", "s", "x" and "y". Without a display
// (BatchWithoutDisplay) the memo's notes of a start field that is not there and of an end time
// that is none are also warnings, which go to the batch log; the second once the file is open. Relative names are
// taken in launchDirectory; the field files of "x" and "y" are kept with it. For a job whose
// file is there, appends an empty line and the upper-cased argument line to the batch log
// (which finds its folder once the file is open).
BatchCommandLine BeginBatchCommandLine(State& state, platform::Diagnostics& diagnostics,
                                       const std::vector<std::string>& arguments,
                                       const std::filesystem::path& launchDirectory, BatchLog& batchLog);

// After the file has been opened: reads the remaining keywords. A keyword value that does not
// convert, or lies outside what the setting takes, is reported and starts nothing; BatchMode
// stays set.
BatchStart FinishBatchCommandLine(State& state, platform::Diagnostics& diagnostics,
                                  BatchCommandLine& command);

}  // namespace fento
