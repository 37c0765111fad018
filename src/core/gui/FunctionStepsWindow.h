#pragma once
// "Function steps": the step list of the step-wise time functions as editable text, with its
// status line, the File menu (open, save, save as, climate import) and "Validate". The text is
// the list: the run reads its lines through Steps() while the editor is locked.

#include <QMainWindow>

#include <functional>
#include <string>
#include <vector>

#include "core/solver/FunctionSteps.h"
#include "core/solver/SolveWindowLink.h"
#include "core/State.h"
#include "platform/Diagnostics.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;

namespace fento::gui {

class FunctionStepsWindow : public QMainWindow {
    Q_OBJECT
public:
    FunctionStepsWindow(State& state, platform::Diagnostics& diagnostics, SolveWindowLink& solve,
               QWidget* parent = nullptr);
    ~FunctionStepsWindow() override;

    // The step list as the run reads it (validation, step reading, reports).
    FunctionSteps& Steps() { return steps_; }
    // "Validate": checks the list; the status line says the result.
    bool ValidateSteps();
    // Run start and end: the editor read-only and the File menu and "Validate" off, and back.
    void LockStepEditing();
    void UnlockStepEditing();
    // Asks to save a modified list before the program closes; false: closing stops.
    bool QuerySaveSteps();
    // Names the steps file (the default steps name while none is named) and shows it.
    void SetStepsFileName(const std::string& name);
    // Loads a steps file into the editor and names it (options and project files); false with
    // a message when it cannot be read.
    bool LoadSteps(const std::string& path);

    // File menu commands.
    void Open1Click();
    bool Save1Click();
    bool SaveAs1Click();
    void ImportClimate1Click();
    void HowToShow1Click();

    // The file dialogs and the layout choice (empty or -1: cancelled). Replaceable for tests.
    std::function<QString(const QString& start)> AskOpenFileName, AskSaveFileName,
        AskClimateFileName;
    std::function<int()> AskClimateLayout;

    QPlainTextEdit* EditSteps = nullptr;
    QLabel* StatusBar1 = nullptr;
    QMenu* File1 = nullptr;
    QAction* Open1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* SaveAs1 = nullptr;
    QAction* ImportClimate1 = nullptr;
    QAction* HowToShow1 = nullptr;
    QAction* Validate1 = nullptr;
    QWidget* ProgressPanel = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* ProgressLabel = nullptr;

private:
    class Listener;

    void BuildMenus();
    void EditStepsChange();
    void SetEditorLines(const std::vector<std::string>& lines);
    bool SaveTo(const std::string& path);
    void MarkLine(int line, bool moveCaret);
    QString StartFolder() const;

    State& state_;
    platform::Diagnostics& diagnostics_;
    SolveWindowLink& solve_;
    std::vector<std::string> lines_;  // the editor's lines, as the step list reads them
    FunctionSteps steps_;
    std::unique_ptr<Listener> listener_;
};

}  // namespace fento::gui
