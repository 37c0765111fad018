#pragma once
// The options file B.OPT beside an input-data text: the solver, update, output and time-function
// settings as 20 key lines ("\KEY=value"), CR LF between lines and none after the last.
// Reading looks each key up anywhere in the text without regard to case; a missing key or a
// value that does not convert leaves its setting as it was. A snapshot of the text last read
// or written tells whether the settings have changed since.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/State.h"
#include "platform/Diagnostics.h"

namespace fento {

// What reading an options file asks of the windows. Methods do nothing by default.
class OptionFileListener {
public:
    virtual ~OptionFileListener() = default;
    // A step-wise time function names this existing steps file: load it into the steps list
    // and make it the steps list's file.
    virtual void LoadStepsFile(const std::filesystem::path& path) { (void)path; }
    // The options file was missing and is being created: show the options window.
    virtual void ShowOptions() {}
    // The options file is there but could not be read (reason names it and why): the settings
    // stay as they were, which a batch job must not take for the problem's own.
    virtual void OptionFileUnreadable(const std::string& reason) { (void)reason; }
};

// The options text of the settings in force: 20 lines joined by '\n', no line end at the end.
std::string OptionFileText(const State& state);

// One key lookup each ("\RELAXATION=" and so on, with backslash and '='): the value is the rest
// of the line after the first match, cut to 30 characters for numbers and 100 for names.
// Numbers: the first blank-delimited token of the trimmed value; names: the trimmed value, an
// empty name counts as missing. False when the key is missing or the value does not convert.
bool ReadOptionReal(std::string_view text, std::string_view key, double& value);
bool ReadOptionInt(std::string_view text, std::string_view key, int& value);
bool ReadOptionString(std::string_view text, std::string_view key, std::string& value);

// Applies an options text to the settings, key by key in the file's reading order.
void ApplyOptionText(State& state, std::string_view text, OptionFileListener& listener,
                     platform::Diagnostics& diagnostics);

enum class OptionSaveResult {
    Saved,     // written; the snapshot taken
    NotSaved,  // the current file takes no options file (UNTITLED.DAT or an .OPT file)
    Failed,    // the write failed and was reported; the old file is left
};

// Saves the options text as the problem's options file, when the current file takes one.
OptionSaveResult SaveOptionFile(State& state, platform::Diagnostics& diagnostics);

// Reads the problem's options file into the settings, or creates it from the settings in force
// when it is missing; takes the snapshot in both cases. Returns the options text shown.
std::string ReadOptionFile(State& state, OptionFileListener& listener,
                           platform::Diagnostics& diagnostics);

void TakeOptionSnapshot(State& state);
// True when the options text of the settings in force differs from the snapshot.
bool OptionsChanged(const State& state);

// The caption of the options window: "Current options (B.OPT)".
std::string OptionsWindowCaption(const FileNames& files);

}  // namespace fento
