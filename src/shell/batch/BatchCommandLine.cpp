#include "shell/batch/BatchCommandLine.h"

#include <cmath>
#include <limits>

#include "core/Helpers.h"
#include "core/SettingLimits.h"
#include "core/NumberText.h"
#include "platform/FileIO.h"
#include "shell/batch/BatchLogFile.h"
#include "shell/inputdata/GeneralNumber.h"
#include "shell/problemfiles/ProblemFileNames.h"

namespace fento {

namespace {

std::string LowerCaseAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// A text of the command line as the log and the batch window show it: a control character
// (a line end typed into an argument) is written as an escape, so that no argument can add a
// line of its own to the log.
std::string Visible(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            shown += c;
            continue;
        }
        switch (c) {
            case '\n': shown += "\\n"; break;
            case '\r': shown += "\\r"; break;
            case '\t': shown += "\\t"; break;
            default: {
                static constexpr char Digits[] = "0123456789ABCDEF";
                shown += "\\x";
                shown += Digits[byte >> 4];
                shown += Digits[byte & 0xF];
            }
        }
    }
    return shown;
}

// True when the last part of a path is empty or only dots ("...", "sub/", ".."): it names no
// file of its own.
bool NamesNoFile(std::string_view path) {
    const std::string_view name = FileNamePart(path);
    return name.find_first_not_of('.') == std::string_view::npos;
}

std::string ValueAfter(const std::vector<std::string>& arguments, std::size_t position) {
    return position + 1 < arguments.size() ? arguments[position + 1] : std::string();
}

std::filesystem::path InDirectory(const std::filesystem::path& directory, const std::string& name) {
    std::filesystem::path path(name);
    return path.is_relative() ? directory / path : path;
}

std::string TimeText(double seconds) {
    return FormatGeneralPadded(seconds, 10) + " <=> " + SecondsToTimeStr(seconds);
}

std::string StopTimeNotGood(const std::string& word, double stopTime) {
    return word + " - Transient analysis. Stop time not good!!! Using input data..." + TimeText(stopTime);
}

void ResetBatchFlags(SharedFlags& flags) {
    flags.BatchMode = 0;
    flags.BatchMinimize = 0;
    flags.BatchNoWait = 0;
    flags.BatchShowFlows = 1;
    flags.BatchAutoMesh = 0;
}

// A memo line that says the job does something else than it was asked (a start field that is
// not there, an end time that is none). Without a display nobody reads the memo: the note
// goes to the batch log as a warning, which the job also tells on standard error.
void Note(const State& state, platform::Diagnostics& diagnostics, BatchCommandLine& command,
          const std::string& text) {
    command.MemoLines.push_back(text);
    if (state.Flags.BatchWithoutDisplay) diagnostics.Notify(platform::MessageKind::Warning, text);
}

void ReadRunKeywords(State& state, platform::Diagnostics& diagnostics, BatchCommandLine& command,
                     const std::filesystem::path& launchDirectory) {
    const std::vector<std::string>& arguments = command.Arguments;
    for (std::size_t n = 0; n < arguments.size(); ++n) {
        const std::string word = LowerCaseAscii(arguments[n]);
        const std::string value = ValueAfter(arguments, n);
        if (word == "t") {
            command.Steady = false;
            state.Shell.BatchStopTime = TimeStrToSeconds(value);
            // A value that is no usable time ("nan", "inf", 1e300) is not good either, nor is
            // one before the start (a run would go on to the options' end time instead).
            if (!IsUsableTime(state.Shell.BatchStopTime) || state.Shell.BatchStopTime < 0)
                state.Shell.BatchStopTime = 0;
            if (state.Shell.BatchStopTime != 0) {
                command.MemoLines.push_back(word + " - Transient analysis. Stop time=" +
                                            TimeText(state.Shell.BatchStopTime));
                command.StopTimeNote = {};
            } else {
                // The end time of the problem's options is known once the file is open; the
                // note then tells it.
                command.StopTimeNote = {command.MemoLines.size(), word};
                command.MemoLines.push_back(StopTimeNotGood(word, state.Solver.StopTime));
            }
        } else if (word == "s") {
            command.Steady = true;
            command.MemoLines.push_back(word + " - Steady state analysis.");
        } else if (word == "x") {
            const std::filesystem::path path = InDirectory(launchDirectory, value);
            if (!value.empty() && FileExists(path)) {
                state.Flags.BatchInTemperatureFile = path.string();
                command.MemoLines.push_back(word + " - Input temperature field file: " + Visible(value));
            } else {
                state.Flags.BatchInTemperatureFile.clear();
                Note(state, diagnostics, command,
                     word + " - BAD! Input temperature field file not found: " + Visible(value));
            }
        } else if (word == "y") {
            state.Flags.BatchOutTemperatureFile =
                value.empty() ? std::string() : InDirectory(launchDirectory, value).string();
            command.MemoLines.push_back(
                word + " - Output temperature field will be written to file: " + Visible(value));
        }
    }
}

// A bound of a keyword's range: whole numbers in full (an optstep bound is no "2.15E+009").
std::string BoundText(double bound) {
    if (std::abs(bound) < 1e15 && bound == std::trunc(bound))
        return std::to_string(static_cast<long long>(bound));
    return FormatStoredValue(bound);
}

// The whole value must be a number within low..high; false (reported) otherwise. A number
// outside the range is named as it was typed, with the range, so that the script's author sees
// what to change.
bool ReadNumberValue(const std::string& word, const std::string& value, const char* what,
                     double low, double high, BatchCommandLine& command,
                     platform::Diagnostics& diagnostics, double& number) {
    const bool isNumber = TryParseReal(value, number);
    if (isNumber && number >= low && number <= high) return true;
    std::string text = word + " Wrong parameter: " + what + ".";
    if (isNumber)
        text += " " + value + " is outside " + BoundText(low) + ".." + BoundText(high) + ".";
    command.MemoLines.push_back(text);
    diagnostics.Notify(platform::MessageKind::Information, text);
    return false;
}

}  // namespace

BatchCommandLine BeginBatchCommandLine(State& state, platform::Diagnostics& diagnostics,
                                       const std::vector<std::string>& arguments,
                                       const std::filesystem::path& launchDirectory, BatchLog& batchLog) {
    ResetBatchFlags(state.Flags);
    BatchCommandLine command;
    command.Arguments = arguments;
    // The line the batch window shows: every argument in lower case.
    for (const std::string& argument : arguments) {
        if (!command.ArgumentLine.empty()) command.ArgumentLine += ' ';
        command.ArgumentLine += LowerCaseAscii(argument);
    }
    if (arguments.empty()) return command;

    command.File = arguments.front();
    const bool extensionAdded = !FileNameHasDot(command.File);
    if (extensionAdded) command.File += ".Q7P";
    command.FilePath = InDirectory(launchDirectory, command.File);
    // A problem file is found whatever the case of its name, as typed or with the extension we
    // add ("corner.q7p" and "corner" both find CORNER.Q7P).
    if (!FileExists(command.FilePath))
        if (auto found = platform::FindFileCaseInsensitive(command.FilePath.parent_path(),
                                                           command.FilePath.filename().string()))
            command.FilePath = *found;
    const std::string extension = UpperExtension(command.File);
    command.Action = BatchAction::Refused;
    if (extension != ".Q7P" && extension != ".DAT") {
        diagnostics.Notify(platform::MessageKind::Information,
                           "Wrong parameters for batch simulation. File extension should be .Q7P "
                           "or .DAT for " + Visible(command.File));
        return command;
    }
    command.IsProject = extension == ".Q7P";
    // A file that is there but no file to read (a FIFO, a device, a folder, a loop of links, a
    // link another user put in /tmp) is named with why, as its reader would name it.
    const platform::FileResult readable = platform::CheckReadableFile(command.FilePath);
    if (!readable) {
        std::error_code error;
        const bool there = std::filesystem::exists(command.FilePath, error) ||
                           (error && error != std::errc::no_such_file_or_directory);
        const std::string pathText = command.FilePath.string();
        const std::string why = there && readable.Error.starts_with(pathText)
                                    ? Visible(command.File) + readable.Error.substr(pathText.size())
                                    : "";
        diagnostics.Notify(platform::MessageKind::Information,
                           why.empty() ? "Could not find " + Visible(command.File) : why);
        return command;
    }
    if (arguments.size() == 1) {
        command.Action = BatchAction::Open;
        return command;
    }
    command.Action = BatchAction::Run;
    state.Flags.BatchMode = 1;
    // The job's lines start with its arguments: what opening the problem reports (a value of
    // its options file put back to its default), a refused keyword and the run follow them.
    batchLog.AppendBatchLog("");
    batchLog.AppendBatchLog(Visible(UpperCaseAscii(command.ArgumentLine)));
    command.MemoLines.push_back("Input file: " + Visible(UpperCaseAscii(command.File)));
    ReadRunKeywords(state, diagnostics, command, launchDirectory);
    return command;
}

BatchStart FinishBatchCommandLine(State& state, platform::Diagnostics& diagnostics,
                                  BatchCommandLine& command) {
    if (const auto& [line, word] = command.StopTimeNote; !word.empty()) {
        const std::string note = StopTimeNotGood(word, state.Solver.StopTime);
        command.MemoLines[line] = note;
        if (state.Flags.BatchWithoutDisplay) diagnostics.Notify(platform::MessageKind::Warning, note);
    }
    const std::vector<std::string>& arguments = command.Arguments;
    for (std::size_t n = 0; n < arguments.size(); ++n) {
        const std::string word = LowerCaseAscii(arguments[n]);
        const std::string value = ValueAfter(arguments, n);
        double number = 0;
        if (word == "y" && !value.empty() && NamesNoFile(value)) {
            // "y ..." would write a hidden field named only of dots, "y sub/" none at all.
            const std::string text = word + " Wrong parameter: temperature field file. \"" + Visible(value) +
                                     "\" names no file (its name is empty or only dots).";
            command.MemoLines.push_back(text);
            diagnostics.Notify(platform::MessageKind::Information, text);
            return BatchStart::NotStarted;
        }
        if (word == "r") {
            // The record file: the value's or else the problem's name, upper-cased, ".REC".
            state.Flags.BatchRecordFile =
                RecordFileNameFor(value.empty() ? state.Files.CurrentFileName : value, ".REC");
            if (state.Flags.BatchRecordFile.empty()) {
                // "r .." would write a hidden "...REC", "r .hidden" a hidden ".REC"; nothing
                // starts, as for a bad number.
                const std::string text =
                    word + " Wrong parameter: record file. \"" + Visible(value) + "\" names no file (" +
                    (NamesNoFile(value) ? std::string("its name is empty or only dots")
                                        : "its name before the extension is empty: the record file would be the hidden \".REC\"") +
                    ").";
                command.MemoLines.push_back(text);
                diagnostics.Notify(platform::MessageKind::Information, text);
                return BatchStart::NotStarted;
            }
            command.Record = true;
            command.MemoLines.push_back(word + " - Record output file: " + Visible(state.Flags.BatchRecordFile));
        } else if (word == "aut") {
            state.Flags.BatchAutoMesh = 1;
            command.MemoLines.push_back(word + " - automatic mesh");
        } else if (word == "min") {
            state.Flags.BatchMinimize = 1;
            command.MemoLines.push_back(word + " - minimize application");
        } else if (word == "nowait") {
            state.Flags.BatchNoWait = 1;
            command.MemoLines.push_back(word + " - do not wait 10 seconds");
        } else if (word == "noshowflows") {
            state.Flags.BatchShowFlows = 0;
            command.MemoLines.push_back(word + " - flows will not be written to logfile");
        } else if (word == "noopt") {
            state.Solver.OptimizeRelaxation = 0;
            command.MemoLines.push_back(word + " - no optimization of SOR");
        } else if (word == "optstep" || word == "optdelta" || word == "w") {
            const char* what = word == "optstep"    ? "optstep"
                               : word == "optdelta" ? "optdelta"
                                                    : "relaxation coeff";
            // The setting must hold the value; a relaxation coefficient outside 1..2 never
            // converges, so the run would not end.
            const double high = word == "optstep" ? std::numeric_limits<int>::max()
                                : word == "w"     ? MaxRelaxationCoeff
                                                  : std::numeric_limits<float>::max();
            const double low = word == "w" ? MinRelaxationCoeff : -high;
            // Nothing starts; the job stays a batch job, which asks no one as it ends.
            if (!ReadNumberValue(word, value, what, low, high, command, diagnostics, number))
                return BatchStart::NotStarted;
            if (word == "optstep") {
                state.Solver.OptStep = static_cast<int>(std::nearbyint(number));
                command.MemoLines.push_back(word + " - opt step: " +
                                            std::to_string(state.Solver.OptStep));
            } else if (word == "optdelta") {
                state.Solver.OptDelta = static_cast<float>(number);
                command.MemoLines.push_back(word + " - opt delta: " +
                                            FormatValue(state.Solver.OptDelta, false));
            } else {
                state.Flags.BatchMode = 1;
                command.Steady = true;
                state.Solver.RelaxationCoeff = static_cast<float>(number);
                command.MemoLines.push_back(word + " - Relaxation coeff:" +
                                            FormatValue(state.Solver.RelaxationCoeff, false));
            }
        }
    }
    if (!state.Flags.BatchMode) return BatchStart::NotStarted;

    command.MemoLines.push_back(std::string("Log file: ") + BatchLogName);
    return command.Steady ? BatchStart::Steady : BatchStart::Transient;
}

}  // namespace fento
