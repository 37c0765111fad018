#include "shell/CloseQuery.h"
#include "shell/problemfiles/ProblemFileNames.h"

#include <filesystem>

#include "platform/FileIO.h"

namespace fento {

namespace {

using platform::Button;
using platform::MessageKind;

bool HasExtension(const std::string& path, const char* extension) {
    return platform::EqualsIgnoringCase(std::filesystem::path(path).extension().string(), extension);
}

// Enter saves: a question that can discard work never has discarding as its default.
Button AskSave(platform::Diagnostics& diagnostics, const std::string& text) {
    return diagnostics.MessageBox(MessageKind::Information, text,
                                  platform::ButtonYes | platform::ButtonNo | platform::ButtonCancel,
                                  platform::ButtonYes);
}

// Step 2: the project. Returns whether the program may close. A batch job leaves its project
// as it found it (nobody is there to choose a name or to want it rewritten), so it asks
// nothing: a question it answered itself would stand in its log as though someone was asked.
bool QueryProject(State& state, platform::Diagnostics& diagnostics, CloseQueryServices& services) {
    const std::string& file = state.Files.CurrentFileName;
    if (state.Flags.ProjectSaved || state.Flags.BatchMode || !HasExtension(file, ".Q7P") ||
        !services.ProjectFilesAvailable())
        return true;
    if (UpperFileName(file) == "UNTITLED.Q7P") {
        const Button answer = AskSave(diagnostics, "Do you wish to save current project?");
        if (answer != platform::ButtonYes) return answer == platform::ButtonNo;
        state.Flags.DialogOpen = 1;
        const std::optional<std::string> path = services.AskProjectFileName();
        state.Flags.DialogOpen = 0;
        return path && services.SaveProjectAs(*path);
    }
    const Button answer =
        AskSave(diagnostics, "Do you wish to save the changes in project " + UpperFileName(file) + "?");
    if (answer != platform::ButtonYes) return answer == platform::ButtonNo;
    return services.SaveProject();
}

// Step 3: the input-data text.
bool QueryInputText(State& state, platform::Diagnostics& diagnostics,
                    CloseQueryServices& services) {
    const std::string& file = state.Files.CurrentFileName;
    if (!HasExtension(file, ".DAT") || state.Flags.BatchMode || services.InputTextLineCount() <= 1 ||
        !services.InputTextModified())
        return true;
    if (UpperFileName(file) == "UNTITLED.DAT") {
        const Button answer = AskSave(diagnostics, "Do you wish to save text file (DAT)?");
        if (answer != platform::ButtonYes) return answer == platform::ButtonNo;
        state.Flags.DialogOpen = 1;
        const std::optional<std::string> path = services.AskInputFileName();
        state.Flags.DialogOpen = 0;
        return path && services.SaveInputTextAs(*path);
    }
    const Button answer = AskSave(
        diagnostics, "Do you wish to save the changes in text file " + UpperFileName(file) + "?");
    if (answer != platform::ButtonYes) return answer == platform::ButtonNo;
    return services.SaveInputText();
}

}  // namespace

bool QueryClose(State& state, platform::Diagnostics& diagnostics, CloseQueryServices& services) {
    if (state.Flags.CalculationRunning) {
        diagnostics.Notify(MessageKind::Information, "Stop calculation before quitting FENTO");
        return false;
    }
    bool canClose = QueryProject(state, diagnostics, services);
    if (canClose) canClose = QueryInputText(state, diagnostics, services);
    state.Flags.DialogOpen = 0;
    if (!canClose) return false;

    const std::string functionFileName = state.Files.FunctionFileName;
    if (!services.QuerySaveSteps()) return false;
    // The project names its steps file: keep it in step when the steps were saved under a new
    // name, but only for a saved, named project with a drawing.
    const std::string& file = state.Files.CurrentFileName;
    if (state.Files.FunctionFileName != functionFileName && services.ProjectFilesAvailable() &&
        HasExtension(file, ".Q7P") && UpperFileName(file) != "UNTITLED.Q7P" &&
        !services.DrawingIsEmpty()) {
        if (!services.SaveProject()) return false;
        state.Flags.ProjectSaved = 1;
    }
    if (UpperFileName(file) != "UNTITLED.Q7P" && !services.QueryRewriteTemperatureFile())
        return false;
    return services.QuerySaveRecord();
}

}  // namespace fento
