#pragma once
// MainWindow.ProcessCommandLine: what the program does with its arguments once the main window
// is up. One argument opens the file; more run a batch job: the batch log gets its start lines,
// the file is opened, the keywords are applied and the run is started. The windows' part
// comes through CommandLineHost, which the main window implements.

#include <filesystem>
#include <string>
#include <vector>

#include "core/BatchLog.h"
#include "core/State.h"
#include "platform/Diagnostics.h"
#include "shell/batch/BatchCommandLine.h"

namespace fento {

class CommandLineHost {
public:
    virtual ~CommandLineHost() = default;
    virtual void OpenInputDataFile(const std::string& path) = 0;
    // Opens a project file and adds it to the recent-file list.
    virtual void OpenProjectFile(const std::string& path) = 0;
    // The batch window's argument line and list, and the main window's caption
    // "BATCH JOB STARTED".
    virtual void ShowBatchJob(const std::string& argumentLine,
                              const std::vector<std::string>& memoLines) = 0;
    // Batch keyword "r": recording on, into the record file recordFile (loaded first when it
    // exists, so that the run appends to it). False when the file is there but cannot be read:
    // the job has then failed with the reason and must not start.
    virtual bool StartBatchRecord(const std::filesystem::path& recordFile) {
        (void)recordFile;
        return true;
    }
    // True once the job has failed (opening its problem or its field went wrong): nothing more
    // is started.
    virtual bool BatchJobHasFailed() const { return false; }
    virtual void StartSteadyRun() = 0;
    virtual void StartTransientRun() = 0;
};

enum class CommandLineOutcome {
    Nothing,      // no arguments
    Opened,       // one argument: the file was opened
    Started,      // a batch run was started
    NotStarted,   // batch arguments that started nothing (reported)
};

// Handles the arguments (without the program name). Relative names are taken in
// launchDirectory; the batch log's start lines go to batchLog.
CommandLineOutcome ProcessCommandLine(State& state, platform::Diagnostics& diagnostics,
                                      CommandLineHost& host,
                                      const std::vector<std::string>& arguments,
                                      const std::filesystem::path& launchDirectory,
                                      BatchLog& batchLog);

// As above, with the batch log BatchLog.txt in the folder of the opened file.
CommandLineOutcome ProcessCommandLine(State& state, platform::Diagnostics& diagnostics,
                                      CommandLineHost& host,
                                      const std::vector<std::string>& arguments,
                                      const std::filesystem::path& launchDirectory);

}  // namespace fento
