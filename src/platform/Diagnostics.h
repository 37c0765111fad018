#pragma once
// How model code reaches a person: message-window and info-log lines, message boxes with
// buttons and a default answer, and the status bar. The windows implement it with Qt; batch
// runs answer every question with its default; tests record what was said.
// Texts are UTF-8.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace fento::platform {

enum class MessageKind { Information, Warning, Error, Confirmation };

// Buttons of a message box; several are combined with |.
enum Button : unsigned {
    ButtonNone = 0,
    ButtonOk = 1u << 0,
    ButtonCancel = 1u << 1,
    ButtonYes = 1u << 2,
    ButtonNo = 1u << 3,
    ButtonAbort = 1u << 4,
    ButtonRetry = 1u << 5,
    ButtonIgnore = 1u << 6,
    ButtonYesToAll = 1u << 7,
    ButtonNoToAll = 1u << 8,
};

class Diagnostics {
public:
    virtual ~Diagnostics() = default;

    // One line in the message window.
    virtual void MessageLine(std::string_view line) { (void)line; }
    // Empties the message window.
    virtual void ClearMessages() {}
    // One line in the info log.
    virtual void InfoLogLine(std::string_view line) { (void)line; }
    // One line added to the warning window's text (the window is shown with ShowWindow).
    virtual void WarningLine(std::string_view line) { (void)line; }
    // A message box of a kind with the given buttons; returns the button chosen.
    // Implementations that cannot ask a person return defaultButton.
    virtual Button MessageBox(MessageKind kind, std::string_view text, unsigned buttons,
                              Button defaultButton) {
        (void)kind, (void)text, (void)buttons;
        return defaultButton;
    }
    // Text of the main status bar.
    virtual void StatusText(std::string_view text) { (void)text; }
    // Shows a window of the program, named by its variable ("ScreenUpdateForm", "StepsForm",
    // "Debug" for the message window), so that the person sees what a message refers to.
    // Nothing where there are no windows.
    virtual void ShowWindow(std::string_view variable) { (void)variable; }
    // A question that the person asked for by pressing a button ("Cancel batch job"): put to
    // the person even in a batch run. Where no one can be asked, as MessageBox.
    virtual Button AskPerson(MessageKind kind, std::string_view text, unsigned buttons,
                             Button defaultButton) {
        return MessageBox(kind, text, buttons, defaultButton);
    }
    // A diagnostic text handed to the message window, which keeps it to itself: nothing is
    // shown.
    virtual void WriteMessage(std::string_view text) { (void)text; }

    // A notice with only an OK button.
    void Notify(MessageKind kind, std::string_view text) {
        MessageBox(kind, text, ButtonOk, ButtonOk);
    }
    // A notice with only an OK button whose box bears caption instead of the program's name.
    virtual void NotifyCaptioned(MessageKind kind, std::string_view caption, std::string_view text) {
        (void)caption;
        Notify(kind, text);
    }
};

// Keeps every event for tests, and answers questions from a script (then by default).
class RecordingDiagnostics : public Diagnostics {
public:
    struct Box {
        MessageKind Kind;
        std::string Text;
        unsigned Buttons;
        Button Default;
        Button Answer;
        std::string Caption;  // empty: the program's name
    };

    std::vector<std::string> MessageLines;
    std::vector<std::string> InfoLogLines;
    std::vector<std::string> WarningLines;
    std::vector<Box> Boxes;
    std::vector<std::string> StatusTexts;
    std::vector<std::string> ShownWindows;
    std::vector<std::string> WrittenMessages;
    std::deque<Button> ScriptedAnswers;  // consumed in order by MessageBox
    int MessagesCleared = 0;

    void MessageLine(std::string_view line) override { MessageLines.emplace_back(line); }
    // The lines go, as from the window; MessagesCleared counts how often.
    void ClearMessages() override {
        MessageLines.clear();
        ++MessagesCleared;
    }
    void InfoLogLine(std::string_view line) override { InfoLogLines.emplace_back(line); }
    void WarningLine(std::string_view line) override { WarningLines.emplace_back(line); }
    Button MessageBox(MessageKind kind, std::string_view text, unsigned buttons,
                      Button defaultButton) override {
        Button answer = defaultButton;
        if (!ScriptedAnswers.empty()) {
            answer = ScriptedAnswers.front();
            ScriptedAnswers.pop_front();
        }
        Boxes.push_back({kind, std::string(text), buttons, defaultButton, answer, {}});
        return answer;
    }
    void NotifyCaptioned(MessageKind kind, std::string_view caption, std::string_view text) override {
        Notify(kind, text);
        Boxes.back().Caption = caption;
    }
    void StatusText(std::string_view text) override { StatusTexts.emplace_back(text); }
    void ShowWindow(std::string_view variable) override { ShownWindows.emplace_back(variable); }
    void WriteMessage(std::string_view text) override { WrittenMessages.emplace_back(text); }
};

}  // namespace fento::platform
