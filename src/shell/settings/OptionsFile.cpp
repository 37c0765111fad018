/*
 * Keeps a problem's solver and time-function settings in a companion .OPT file. OptionFileText
 * renders the settings as backslash-key lines. SaveOptionFile turns them into CR LF Windows-1252
 * and writes them atomically. ReadOptionFile decodes an existing file and hands it to
 * ApplyOptionText, which looks up each key case-insensitively, range-checks the numbers and
 * reports through diagnostics. Both paths end in TakeOptionSnapshot, and OptionsChanged compares
 * freshly rendered text with that snapshot. The listener is asked to load a steps file or to show
 * the options, and is told when the file cannot be read.
 */
#include "shell/settings/OptionsFile.h"

#include <cmath>
#include <limits>
#include <vector>

#include "core/Helpers.h"
#include "core/NumberText.h"
#include "core/SettingLimits.h"
#include "platform/FileIO.h"
#include "platform/TextCodec.h"
#include "shell/inputdata/GeneralNumber.h"
#include "shell/problemfiles/ProblemFileNames.h"

namespace fento {

namespace {

// Values are cut to this many characters after the key: 30 for numbers and 100 for file names.
constexpr std::size_t NumberValueLength = 30;
constexpr std::size_t NameValueLength = 100;

std::string GeneralPadded(double value, int precision) {
    return FormatGeneralPadded(value, precision, 10);
}

// The readable time after " <=> " is for people; readers take only the first token, which is the
// number.
std::string TimeValue(double seconds) {
    return GeneralPadded(seconds, 10) + " <=> " + SecondsToTimeStr(seconds);
}

// When several flags are set, the first in this order wins. With none set, the type is written as
// 1.
int StopCriterionNumber(const SolverSettings& solver) {
    if (solver.StopOnFlows) return 1;
    if (solver.StopOnTemps) return 2;
    if (solver.StopOnIterations) return 3;
    if (solver.StopOnInternalFlowSum) return 4;
    return 1;
}

// The first length characters (code points) of a UTF-8 text.
std::string_view CutCharacters(std::string_view text, std::size_t length) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Continuation bytes (10xxxxxx) are not counted, so a cut never splits a character.
        // Cutting "éa" to 1 keeps both bytes of é and drops the a.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (characters == length) return text.substr(0, i);
        ++characters;
    }
    return text;
}

bool FindOptionValue(std::string_view text, std::string_view key, std::size_t length,
                     std::string_view& value) {
    // Only ASCII letters are lowered, which keeps byte positions equal; the position found in the
    // lowered copy therefore also indexes the original text.
    const std::string lowerText = [&] {
        std::string lower(text);
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return lower;
    }();
    std::string lowerKey(key);
    for (char& c : lowerKey)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // The first occurrence anywhere wins, even in the middle of a line or inside another value.
    const auto at = lowerText.find(lowerKey);
    if (at == std::string::npos) return false;
    std::string_view rest = text.substr(at + key.size());
    // The value runs from just after the key to the line end, at the first CR or LF.
    rest = rest.substr(0, rest.find_first_of("\r\n"));
    value = CutCharacters(rest, length);
    return true;
}

std::string_view FirstToken(std::string_view value) {
    value = Trim(value);
    // For example, "  0.5 rest" gives "0.5".
    return value.substr(0, value.find_first_of(" \t"));
}

// Reals that a single-precision setting cannot hold are refused like text that does not convert.
bool ReadOptionFloat(std::string_view text, std::string_view key, float& setting) {
    double value = 0;
    if (!ReadOptionReal(text, key, value)) return false;
    // When false is returned, the setting keeps its old value.
    if (std::abs(value) > std::numeric_limits<float>::max()) return false;
    setting = static_cast<float>(value);
    return true;
}

constexpr std::string_view FromOptions = "the options file";

// The first word of a key's value as it stands in the text; false when the key is not there.
bool FindOptionToken(std::string_view text, std::string_view key, std::string_view& token) {
    std::string_view found;
    if (!FindOptionValue(text, key, NumberValueLength, found)) return false;
    token = FirstToken(found);
    return true;
}

// A number that the options dialogs keep within a range: a value outside it, or one that is no
// number ("abc", or no whole number for a count), is named as written and the setting takes its
// default. Intervals the run divides by are at least 1.
void ReadOptionInRange(std::string_view text, std::string_view key, int low, int high, int fallback,
                       std::string_view what, int& setting, platform::Diagnostics& diagnostics) {
    std::string_view token;
    // A missing key leaves the setting as it is, with no message.
    if (!FindOptionToken(text, key, token)) return;
    int value = 0;
    if (!TryParseInt(token, value)) {
        TellNoNumber(what, FromOptions, token, low, high, fallback, diagnostics);
        setting = fallback;
        return;
    }
    // KeepInRange receives the parsed value and the bounds; whatever it leaves in value becomes
    // the setting.
    KeepInRange(value, low, high, fallback, what, FromOptions, diagnostics);
    setting = value;
}

// The same for a real setting, double or single; a value beyond what a single holds lies outside
// the range of a single setting.
template <typename Real>
void ReadOptionInRange(std::string_view text, std::string_view key, double low, double high,
                       Real fallback, std::string_view what, Real& setting,
                       platform::Diagnostics& diagnostics) {
    std::string_view token;
    if (!FindOptionToken(text, key, token)) return;
    double value = 0;
    if (!TryParseReal(token, value)) {
        TellNoNumber(what, FromOptions, token, low, high, static_cast<double>(fallback), diagnostics);
        setting = fallback;
        return;
    }
    // For a float setting, 1e39 exceeds the float maximum. It is reported against the range as the
    // double it was, and the fallback is stored, never an infinity from the cast.
    if (std::abs(value) > std::numeric_limits<Real>::max()) {
        KeepInRange(value, low, high, static_cast<double>(fallback), what, FromOptions, diagnostics);
        setting = fallback;
        return;
    }
    // The range check runs on the narrowed value, so it judges exactly what will be stored.
    Real kept = static_cast<Real>(value);
    KeepInRange(kept, low, high, fallback, what, FromOptions, diagnostics);
    setting = kept;
}

void ReadFunctionSettings(State& state, std::string_view text, OptionFileListener& listener,
                          platform::Diagnostics& diagnostics) {
    TTimeFunction& function = state.Problem.TimeFunction;
    int type = 0;
    // A type outside 1 to 3, or one that is no number, leaves the type unchanged with no message.
    // The type is read before the file name because the steps file is loaded only for types 2 and
    // 3.
    if (ReadOptionInt(text, "\\FUNCTION_TYPE=", type) && type >= 1 && type <= 3)
        function.FunctionType = static_cast<std::int16_t>(type);
    std::string name;
    if (ReadOptionString(text, "\\FUNCTION_FILENAME=", name)) {
        // The steps file is read where the name points, as the name was saved: a file opened
        // from another folder opens again.
        // A steps file moved along with the problem is found beside it.
        name = ReadFileNameAsHeld(name);
        state.Files.FunctionFileName = name;
        // Types 2 and 3 take their steps from the file; for type 1 only the name is kept.
        if (function.FunctionType == 2 || function.FunctionType == 3) {
            const std::filesystem::path path = ResolveReadFile(state.Files, name);
            state.Files.FunctionFileName = name;
            std::error_code error;
            // An error while testing the path is treated as file not found.
            if (std::filesystem::is_regular_file(path, error))
                listener.LoadStepsFile(path);
            else
                diagnostics.Notify(platform::MessageKind::Information,
                                   "Function steps file (" + name + ") not found");
        }
    }
    // These four values have no range check. A value that fails to read keeps the old one, and the
    // time lines are read by their first token only.
    ReadOptionFloat(text, "\\FUNCTION_f1=", function.F1);
    ReadOptionFloat(text, "\\FUNCTION_f2=", function.F2);
    ReadOptionReal(text, "\\FUNCTION_t0=", function.T0);
    ReadOptionReal(text, "\\FUNCTION_tp=", function.Tp);
}

}  // namespace

std::string OptionFileText(const State& state) {
    const SolverSettings& solver = state.Solver;
    const TTimeFunction& function = state.Problem.TimeFunction;
    // The key order is fixed. OUTPUT_REWRITE writes 1 for OutputFileAction 0, and the reader maps
    // it back with the same inversion.
    const std::vector<std::string> lines = {
        std::string("\\VERSION=") + ProgramVersion,
        "\\RELAXATION=" + FormatValue(solver.RelaxationCoeff, true),
        "\\STOPCRIT_TYPE=" + std::to_string(StopCriterionNumber(solver)) + " (1=Q 2=T 3=ITER)",
        "\\STOPCRIT_FLOW=" + GeneralPadded(solver.FlowCriterion, 5),
        "\\STOPCRIT_TEMP=" + GeneralPadded(solver.TempCriterion, 5),
        "\\STOPCRIT_ITER=" + std::to_string(solver.MaxIterations),
        "\\STOPCRIT_TIME=" + TimeValue(solver.StopTime),
        "\\SCREENUPDATE_CPUCHOSEN=" + std::string(solver.ScreenUpdateMode == 1 ? "1" : "0"),
        "\\SCREENUPDATE_STEP=" + std::to_string(solver.ScreenUpdateIterations),
        "\\SCREENUPDATE_CPUTIMESTEP=" + std::to_string(solver.ScreenUpdateCpuSeconds),
        "\\OUTPUT_STEP=" + std::to_string(solver.OutputStep),
        "\\OUTPUT_WRITETOFILE=" + std::string(solver.WriteToFile ? "1" : "0"),
        "\\OUTPUT_REWRITE=" + std::string(solver.OutputFileAction == 0 ? "1" : "0"),
        "\\OUTPUT_FILENAME=" + state.Files.OutputFileName,
        "\\FUNCTION_TYPE=" + std::to_string(function.FunctionType),
        "\\FUNCTION_FILENAME=" + state.Files.FunctionFileName,
        "\\FUNCTION_f1=" + GeneralPadded(function.F1, 10),
        "\\FUNCTION_f2=" + GeneralPadded(function.F2, 10),
        "\\FUNCTION_t0=" + TimeValue(function.T0),
        "\\FUNCTION_tp=" + TimeValue(function.Tp),
    };
    std::string text;
    // Lines are joined by LF with no final line end. The snapshot holds this form, and
    // SaveOptionFile adds the CRs.
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (n > 0) text += '\n';
        text += lines[n];
    }
    return text;
}

bool ReadOptionReal(std::string_view text, std::string_view key, double& value) {
    std::string_view found;
    if (!FindOptionValue(text, key, NumberValueLength, found)) return false;
    double converted = 0;
    // On failure, value keeps whatever it held.
    if (!TryParseReal(FirstToken(found), converted)) return false;
    value = converted;
    return true;
}

bool ReadOptionInt(std::string_view text, std::string_view key, int& value) {
    std::string_view found;
    if (!FindOptionValue(text, key, NumberValueLength, found)) return false;
    int converted = 0;
    if (!TryParseInt(FirstToken(found), converted)) return false;
    value = converted;
    return true;
}

bool ReadOptionString(std::string_view text, std::string_view key, std::string& value) {
    std::string_view found;
    if (!FindOptionValue(text, key, NameValueLength, found)) return false;
    found = Trim(found);
    // A key followed only by blanks counts as absent, so an empty name in the file never clears
    // the current one.
    if (found.empty()) return false;
    value = std::string(found);
    return true;
}

void ApplyOptionText(State& state, std::string_view text, OptionFileListener& listener,
                     platform::Diagnostics& diagnostics) {
    SolverSettings& solver = state.Solver;
    // A default-constructed SolverSettings supplies every fallback.
    const SolverSettings defaults;
    // A relaxation or criterion out of range would make a steady run go on for ever.
    ReadOptionInRange(text, "\\RELAXATION=", MinRelaxationCoeff, MaxRelaxationCoeff,
                      defaults.RelaxationCoeff, "relaxation coefficient", solver.RelaxationCoeff,
                      diagnostics);
    ReadOptionInRange(text, "\\STOPCRIT_FLOW=", MinStopCriterion, MaxStopCriterion,
                      defaults.FlowCriterion, "heat-flow stop criterion", solver.FlowCriterion,
                      diagnostics);
    ReadOptionInRange(text, "\\STOPCRIT_TEMP=", MinStopCriterion, MaxStopCriterion,
                      defaults.TempCriterion, "temperature stop criterion", solver.TempCriterion,
                      diagnostics);
    ReadOptionInRange(text, "\\STOPCRIT_TIME=", MinStopTime, MaxFileTime, defaults.StopTime,
                      "stop time", solver.StopTime, diagnostics);
    ReadOptionInRange(text, "\\STOPCRIT_ITER=", MinIterationLimit, MaxIterationLimit,
                      defaults.MaxIterations, "iteration limit", solver.MaxIterations, diagnostics);
    int number = 0;
    // Exactly one stop flag is set: 1 means flows, 2 temperatures, 4 internal flow sum, and any
    // other number, such as 3 or 7, means iterations. A missing or non-numeric type leaves all
    // four flags as they were.
    if (ReadOptionInt(text, "\\STOPCRIT_TYPE=", number)) {
        solver.StopOnFlows = number == 1;
        solver.StopOnTemps = number == 2;
        solver.StopOnInternalFlowSum = number == 4;
        solver.StopOnIterations = number != 1 && number != 2 && number != 4;
    }
    // Any number other than 1 gives mode 0.
    if (ReadOptionInt(text, "\\SCREENUPDATE_CPUCHOSEN=", number))
        solver.ScreenUpdateMode = number == 1 ? 1 : 0;
    ReadOptionInRange(text, "\\SCREENUPDATE_STEP=", MinScreenUpdateIterations,
                      MaxScreenUpdateIterations, defaults.ScreenUpdateIterations,
                      "screen update step", solver.ScreenUpdateIterations, diagnostics);
    ReadOptionInRange(text, "\\SCREENUPDATE_CPUTIMESTEP=", MinScreenUpdateCpuSeconds,
                      MaxScreenUpdateCpuSeconds, defaults.ScreenUpdateCpuSeconds,
                      "screen update time step", solver.ScreenUpdateCpuSeconds, diagnostics);
    ReadOptionInRange(text, "\\OUTPUT_STEP=", 1, std::numeric_limits<int>::max(), defaults.OutputStep,
                      "output step", solver.OutputStep, diagnostics);
    if (ReadOptionInt(text, "\\OUTPUT_WRITETOFILE=", number)) solver.WriteToFile = number == 1;
    if (ReadOptionInt(text, "\\OUTPUT_REWRITE=", number))
        solver.OutputFileAction = number == 1 ? 0 : 1;
    std::string name;
    if (ReadOptionString(text, "\\OUTPUT_FILENAME=", name)) {
        // Only the bare name is kept; if nothing is left, the current output name stays.
        name = BareFileName(name);
        if (!name.empty()) state.Files.OutputFileName = name;
    }
    // Function settings come last; they may ask the listener to load a steps file.
    ReadFunctionSettings(state, text, listener, diagnostics);
}

OptionSaveResult SaveOptionFile(State& state, platform::Diagnostics& diagnostics) {
    const std::string& current = state.Files.CurrentFileName;
    // Nothing is written, and no message is given, when there is no current file, when it is the
    // untitled text, or when the current file is itself an .OPT.
    if (current.empty() || current == UntitledTextName || UpperExtension(current) == ".OPT")
        return OptionSaveResult::NotSaved;
    const std::filesystem::path path = CompanionFile(state.Files, ".OPT");
    std::string bytes;
    // Each LF becomes CR LF before the text is encoded.
    for (char c : OptionFileText(state)) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    // On failure the snapshot is left as it was, so OptionsChanged still reports the unsaved
    // settings.
    if (auto result = platform::SaveFileAtomically(path, platform::Utf8ToCp1252(bytes)); !result) {
        diagnostics.Notify(platform::MessageKind::Error,
                           "Could not write options file " + path.string() + ": " + result.Error);
        return OptionSaveResult::Failed;
    }
    TakeOptionSnapshot(state);
    return OptionSaveResult::Saved;
}

std::string ReadOptionFile(State& state, OptionFileListener& listener,
                           platform::Diagnostics& diagnostics) {
    const std::filesystem::path path = CompanionFile(state.Files, ".OPT");
    std::string shown;
    std::error_code error;
    // An error from exists counts as a missing file, which leads to writing the defaults.
    if (std::filesystem::exists(path, error)) {
        std::string bytes;
        if (auto result = platform::ReadFileBytes(path, bytes, 1u << 20); !result) {
            // The file is there but unreadable: keep the settings and never overwrite it.
            const std::string reason = "Options file " + result.Error;
            diagnostics.Notify(platform::MessageKind::Error, reason);
            listener.OptionFileUnreadable(reason);
        } else {
            shown = platform::Cp1252ToUtf8(bytes);
            ApplyOptionText(state, shown, listener, diagnostics);
        }
    } else {
        // With no file, the current settings are shown and saved as the new file; the message
        // follows only a successful save.
        listener.ShowOptions();
        if (SaveOptionFile(state, diagnostics) == OptionSaveResult::Saved)
            diagnostics.Notify(platform::MessageKind::Information,
                               "Could not find " + path.string() +
                                   ". Default values are used in desktop. File has now been created.");
    }
    // The snapshot is taken on every path, so the settings just read or kept count as unchanged.
    TakeOptionSnapshot(state);
    // The file's own text is returned when it was read and is not empty; otherwise the text is
    // regenerated from the settings.
    return shown.empty() ? OptionFileText(state) : shown;
}

void TakeOptionSnapshot(State& state) { state.Files.OptionSnapshot = OptionFileText(state); }

bool OptionsChanged(const State& state) {
    // Both sides are rendered text, so only a change that alters the written form counts.
    return OptionFileText(state) != state.Files.OptionSnapshot;
}

std::string OptionsWindowCaption(const FileNames& files) {
    return "Current options (" + ProblemBaseName(files.CurrentFileName) + ".OPT)";
}

}  // namespace fento
