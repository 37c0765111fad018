/*
 * Tests QueryClose, which decides whether the program may close. It asks its questions through
 * platform::RecordingDiagnostics and calls save and query hooks on CloseQueryServices.
 * ScriptedServices answers those hooks from its fields and logs each call, so a test can check
 * which steps ran and in what order. ScriptedAnswers supply the buttons that the message boxes
 * return. The cases cover the order of the project or text save, the steps, the temperature file
 * and the record; a cancel or a failed step stops there and returns false. A running calculation
 * refuses closing outright.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/CloseQuery.h"

using namespace fento;
using platform::Button;

namespace {

// Records what the close query asked of the file commands and later windows.
struct ScriptedServices : CloseQueryServices {
    // Each hook appends its name here in call order, and the tests compare the whole list.
    std::vector<std::string> Calls;
    // Drawing is inverted into DrawingIsEmpty, and SaveOk is what every save hook returns.
    bool Projects = true, Drawing = true, SaveOk = true;
    bool StepsAnswer = true, TemperatureAnswer = true, RecordAnswer = true;
    // The name an accepted save-as dialog returns; resetting it makes the dialog return no name,
    // as a cancelled dialog does.
    std::optional<std::string> ChosenName = "/tmp/new.q7p";
    std::string* FunctionFileName = nullptr;  // set to change it while the steps are asked

    bool ProjectFilesAvailable() const override { return Projects; }
    bool DrawingIsEmpty() const override { return !Drawing; }
    std::optional<std::string> AskProjectFileName() override {
        Calls.push_back("ask project name");
        return ChosenName;
    }
    bool SaveProjectAs(const std::string& path) override {
        Calls.push_back("save project as " + path);
        return SaveOk;
    }
    bool SaveProject() override {
        Calls.push_back("save project");
        return SaveOk;
    }
    // Fixed answers: the input text always has 20 lines and is always modified.
    int InputTextLineCount() const override { return 20; }
    bool InputTextModified() const override { return true; }
    bool SaveInputText() override {
        Calls.push_back("save text");
        return SaveOk;
    }
    bool QuerySaveSteps() override {
        Calls.push_back("steps");
        // Writing through the pointer lets a test change the steps file name in State while the
        // close query runs.
        if (FunctionFileName) *FunctionFileName = "/tmp/NEW.FUN";
        return StepsAnswer;
    }
    bool QueryRewriteTemperatureFile() override {
        Calls.push_back("temperatures");
        return TemperatureAnswer;
    }
    bool QuerySaveRecord() override {
        Calls.push_back("record");
        return RecordAnswer;
    }
};

// A State with the given file name and ProjectSaved cleared, so the first question is whether to
// save.
State UnsavedProject(const std::string& name) {
    State state;
    state.Files.CurrentFileName = name;
    state.Flags.ProjectSaved = 0;
    return state;
}

}  // namespace

TEST(CloseQuery, RefusedWhileACalculationRuns) {
    State state;
    state.Flags.CalculationRunning = 1;
    platform::RecordingDiagnostics diagnostics;
    ScriptedServices services;
    // The refusal comes before any hook is called, so Calls stays empty.
    EXPECT_FALSE(QueryClose(state, diagnostics, services));
    ASSERT_EQ(diagnostics.Boxes.size(), 1u);
    EXPECT_EQ(diagnostics.Boxes[0].Text, "Stop calculation before quitting FENTO");
    EXPECT_TRUE(services.Calls.empty());
}

TEST(CloseQuery, AsksInOrderAndStopsAtTheFirstCancel) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<Button> answers;
        bool canClose;
        std::vector<std::string> calls;
        std::vector<std::string> questions;
    };
    // For an untitled project, Yes asks for a name and saves under it, No goes on without saving,
    // and Cancel stops before any hook. The expected calls of the untitled cases leave out the
    // temperature question that named files get after the steps. Named files are asked about by
    // their upper-cased base name, as a project for .q7p and as a text file for .dat.
    const Case cases[] = {
        {"untitled project saved under a new name", "UNTITLED.Q7P", {platform::ButtonYes}, true,
         {"ask project name", "save project as /tmp/new.q7p", "steps", "record"},
         {"Do you wish to save current project?"}},
        {"untitled project, No", "UNTITLED.Q7P", {platform::ButtonNo}, true, {"steps", "record"},
         {"Do you wish to save current project?"}},
        {"untitled project, Cancel: nothing later is asked", "UNTITLED.Q7P",
         {platform::ButtonCancel}, false, {}, {"Do you wish to save current project?"}},
        {"named project, Yes", "/p/wall.q7p", {platform::ButtonYes}, true,
         {"save project", "steps", "temperatures", "record"},
         {"Do you wish to save the changes in project WALL.Q7P?"}},
        {"named text, Yes", "/p/wall.dat", {platform::ButtonYes}, true,
         {"save text", "steps", "temperatures", "record"},
         {"Do you wish to save the changes in text file WALL.DAT?"}},
    };
    for (const Case& c : cases) {
        State state = UnsavedProject(c.file);
        platform::RecordingDiagnostics diagnostics;
        diagnostics.ScriptedAnswers.assign(c.answers.begin(), c.answers.end());
        ScriptedServices services;
        EXPECT_EQ(QueryClose(state, diagnostics, services), c.canClose) << c.name;
        EXPECT_EQ(services.Calls, c.calls) << c.name;
        std::vector<std::string> questions;
        for (const auto& box : diagnostics.Boxes) {
            questions.push_back(box.Text);
            EXPECT_EQ(box.Default, platform::ButtonYes) << c.name << ": Enter saves";
        }
        EXPECT_EQ(questions, c.questions) << c.name;
        // DialogOpen must be cleared again whatever the answer, Cancel included.
        EXPECT_FALSE(state.Flags.DialogOpen) << c.name;
    }
}

TEST(CloseQuery, AFailedOrCancelledSaveKeepsTheProgramOpen) {
    // A cancelled name dialog and a failed save both return false, and the last call is that step:
    // nothing after it is asked.
    for (const bool cancelDialog : {true, false}) {
        State state = UnsavedProject("UNTITLED.Q7P");
        platform::RecordingDiagnostics diagnostics;
        diagnostics.ScriptedAnswers = {platform::ButtonYes};
        ScriptedServices services;
        if (cancelDialog) services.ChosenName.reset();
        else services.SaveOk = false;
        EXPECT_FALSE(QueryClose(state, diagnostics, services));
        EXPECT_EQ(services.Calls.back().substr(0, 4), cancelDialog ? "ask " : "save");
    }
}

TEST(CloseQuery, LaterQuestionsCanKeepTheProgramOpen) {
    // No unsaved project is set up, so no box appears and the first call is the steps question. A
    // No to the temperature file returns false, and the record question is never reached.
    State state;
    state.Files.CurrentFileName = "/p/wall.q7p";
    platform::RecordingDiagnostics diagnostics;
    ScriptedServices services;
    services.TemperatureAnswer = false;
    EXPECT_FALSE(QueryClose(state, diagnostics, services));
    EXPECT_EQ(services.Calls, (std::vector<std::string>{"steps", "temperatures"}));
    EXPECT_TRUE(diagnostics.Boxes.empty());
}

TEST(CloseQuery, ReSavesOnlyANamedProjectWithADrawingWhenTheStepsFileChanged) {
    struct Case {
        std::string file;
        bool drawing;
        bool resaved;
    };
    // Only a named .q7p with a drawing is saved again after QuerySaveSteps changes the function
    // file name; no drawing, an untitled project or a .dat text leaves it unsaved. No unsaved
    // project is set up, so any "save project" call comes from that change.
    const Case cases[] = {{"/p/wall.q7p", true, true},
                          {"/p/wall.q7p", false, false},
                          {"UNTITLED.Q7P", true, false},
                          {"/p/wall.dat", true, false}};
    for (const Case& c : cases) {
        State state;
        state.Files.CurrentFileName = c.file;
        platform::RecordingDiagnostics diagnostics;
        ScriptedServices services;
        services.Drawing = c.drawing;
        services.FunctionFileName = &state.Files.FunctionFileName;
        EXPECT_TRUE(QueryClose(state, diagnostics, services));
        const bool resaved = std::find(services.Calls.begin(), services.Calls.end(),
                                       "save project") != services.Calls.end();
        EXPECT_EQ(resaved, c.resaved) << c.file << " " << c.drawing;
    }
}

TEST(CloseQuery, WithoutProjectFilesNoProjectQuestionIsAsked) {
    State state = UnsavedProject("UNTITLED.Q7P");
    platform::RecordingDiagnostics diagnostics;
    ScriptedServices services;
    // With no project files available, the unsaved untitled project raises no question and closing
    // is allowed.
    services.Projects = false;
    EXPECT_TRUE(QueryClose(state, diagnostics, services));
    EXPECT_TRUE(diagnostics.Boxes.empty());
}

TEST(CloseQuery, ABatchJobAsksNothingAboutItsProjectOrText) {
    // Batch mode skips the save question for untitled, named project and text files alike, and no
    // hook whose name contains "save" is called.
    for (const char* file : {"UNTITLED.Q7P", "/p/wall.q7p", "/p/wall.dat"}) {
        State state = UnsavedProject(file);
        state.Flags.BatchMode = 1;
        platform::RecordingDiagnostics diagnostics;
        ScriptedServices services;
        EXPECT_TRUE(QueryClose(state, diagnostics, services)) << file;
        EXPECT_TRUE(diagnostics.Boxes.empty()) << file;
        for (const std::string& call : services.Calls)
            EXPECT_EQ(call.find("save"), std::string::npos) << file << ": " << call;
    }
}
