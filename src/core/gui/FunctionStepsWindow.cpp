/*
 * A window that edits the function step list as plain text and keeps lines_ equal to the editor's
 * lines after every change. steps_, built over lines_ and the run's steps, validates them and
 * reports back through the nested Listener, which sets the status label, highlights a line and
 * forwards the function value to the solve window. The File menu loads, saves and imports climate
 * files through the Ask… callbacks the constructor sets, and keeps the steps file name in
 * state_.Files, which also sets the caption.
 */
#include "core/gui/FunctionStepsWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "core/gui/TextEdit.h"
#include "core/DialogOpenScope.h"
#include "core/files/ClimateImport.h"
#include "core/files/FunctionStepsFile.h"
#include "core/gui/ClimateImportDialog.h"
#include "core/gui/WindowRoles.h"

namespace fento::gui {

namespace {

const QString StepsFilter = QStringLiteral("Function steps (*.fun)");

}  // namespace

// Holds a reference to the window, so the destructor detaches it from steps_ before the window
// goes.
class FunctionStepsWindow::Listener : public StepListListener {
public:
    explicit Listener(FunctionStepsWindow& form) : form_(form) {}
    void StepStatusChanged(std::string_view text) override {
        form_.StatusBar1->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    void StepLineMarked(int line, bool moveCaret) override { form_.MarkLine(line, moveCaret); }
    void FunctionValueTextChanged(std::string_view text) override {
        form_.solve_.ShowFunctionValue(text);
    }

private:
    FunctionStepsWindow& form_;
};

FunctionStepsWindow::FunctionStepsWindow(State& state, platform::Diagnostics& diagnostics, SolveWindowLink& solve,
                       QWidget* parent)
    : QMainWindow(parent, Qt::Window),
      state_(state),
      diagnostics_(diagnostics),
      solve_(solve),
      steps_(lines_, state.Run.Steps),
      listener_(std::make_unique<Listener>(*this)) {
    setWindowTitle(QStringLiteral("Function steps"));
    setObjectName(QStringLiteral("StepsForm"));
    // From here on steps_ reports status, marked lines and function values through the listener.
    steps_.SetListener(listener_.get());

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    EditSteps = new TextEdit(central);
    EditSteps->setLineWrapMode(QPlainTextEdit::NoWrap);
    // If no family of this name is installed, the TypeWriter hint lets the font system pick a
    // fixed-pitch face.
    QFont font(QStringLiteral("Monospace"));
    font.setStyleHint(QFont::TypeWriter);
    EditSteps->setFont(font);
    layout->addWidget(EditSteps);
    ProgressPanel = new QWidget(central);
    auto* progressRow = new QHBoxLayout(ProgressPanel);
    progressRow->addWidget(new QLabel(QStringLiteral("Reading file and converting..."), ProgressPanel));
    ProgressBar = new QProgressBar(ProgressPanel);
    ProgressBar->setRange(0, 100);
    progressRow->addWidget(ProgressBar);
    ProgressLabel = new QLabel(ProgressPanel);
    progressRow->addWidget(ProgressLabel);
    // Hidden until an import runs; ProgressScope in ImportClimate1Click shows and hides it.
    ProgressPanel->hide();
    layout->addWidget(ProgressPanel);
    setCentralWidget(central);
    StatusBar1 = new QLabel(QStringLiteral(" Not validated"), this);
    statusBar()->addWidget(StatusBar1, 1);
    // textChanged also fires on setPlainText, so loads and imports refill lines_ through the same
    // handler as typing.
    connect(EditSteps, &QPlainTextEdit::textChanged, this, &FunctionStepsWindow::EditStepsChange);
    BuildMenus();

    AskOpenFileName = [this](const QString& start) {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Open"), start, StepsFilter);
    };
    // Built by hand so that setDefaultSuffix adds .fun to a name typed without one; an empty
    // string means cancelled, and every caller gives up on it.
    AskSaveFileName = [this](const QString& start) {
        QFileDialog dialog(this, QStringLiteral("Save as"), start, StepsFilter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("fun"));
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    AskClimateFileName = [this](const QString& start) {
        return QFileDialog::getOpenFileName(
            this, QStringLiteral("Open"), start,
            QStringLiteral("Climatic files (*.dat);;Climatic files (*.*)"));
    };
    // Gives -1 on Cancel, which ImportClimate1Click rejects along with any index past the layout
    // names.
    AskClimateLayout = [this] {
        ClimateImportDialog dialog(this);
        return dialog.exec() == QDialog::Accepted ? dialog.ItemIndex() : -1;
    };
}

// Detaching first leaves steps_ with no pointer to the listener destroyed with this window.
FunctionStepsWindow::~FunctionStepsWindow() { steps_.SetListener(nullptr); }

void FunctionStepsWindow::BuildMenus() {
    File1 = menuBar()->addMenu(QStringLiteral("&File"));
    Open1 = File1->addAction(QStringLiteral("Open..."), this, &FunctionStepsWindow::Open1Click);
    Open1->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    Save1 = File1->addAction(QStringLiteral("Save"), this, [this] { Save1Click(); });
    Save1->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    SaveAs1 = File1->addAction(QStringLiteral("Save as..."), this, [this] { SaveAs1Click(); });
    File1->addSeparator();
    ImportClimate1 = File1->addAction(QStringLiteral("Import  climate file formats"), this,
                                      &FunctionStepsWindow::ImportClimate1Click);
    HowToShow1 = File1->addAction(QStringLiteral("How to show data graphically..."), this,
                                  &FunctionStepsWindow::HowToShow1Click);
    // Validate sits on the menu bar itself, not in a menu, so LockStepEditing disables it
    // separately.
    Validate1 = menuBar()->addAction(QStringLiteral("Validate"), this, [this] { ValidateSteps(); });
}

QString FunctionStepsWindow::StartFolder() const {
    return state_.Files.StartDir.empty() ? QDir::currentPath()
                                         : QString::fromStdString(state_.Files.StartDir);
}

// Rebuilds lines_ from the whole text on each change: "a\nb\n" gives three lines, the last empty,
// while empty text gives no line at all rather than one empty line.
void FunctionStepsWindow::EditStepsChange() {
    const QString text = EditSteps->toPlainText();
    lines_.clear();
    if (!text.isEmpty())
        for (const QString& line : text.split(QLatin1Char('\n'))) lines_.push_back(line.toStdString());
    // While the editor is read-only (see LockStepEditing) the text is only mirrored; nothing is
    // marked unvalidated or changed.
    if (EditSteps->isReadOnly()) return;
    StatusBar1->setText(QStringLiteral(" Not validated"));
    state_.Flags.InputChanged = 1;
}

void FunctionStepsWindow::SetEditorLines(const std::vector<std::string>& lines) {
    QStringList text;
    for (const std::string& line : lines) text.append(QString::fromStdString(line));
    // Setting the text fires EditStepsChange, which refills lines_ from it.
    EditSteps->setPlainText(text.join(QLatin1Char('\n')));
}

// line counts from 1; 0, a negative line or one past the end sets an empty list of marks and so
// clears any earlier highlight. The caret moves to the end of the marked line, and ErrorLineMarked
// is set, only when moveCaret asks and the caret is on another line.
void FunctionStepsWindow::MarkLine(int line, bool moveCaret) {
    QList<QTextEdit::ExtraSelection> marks;
    const QTextBlock block = EditSteps->document()->findBlockByNumber(line - 1);
    if (line > 0 && block.isValid()) {
        QTextEdit::ExtraSelection mark;
        mark.format.setBackground(QColor(255, 200, 200));
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        mark.cursor = QTextCursor(block);
        marks.append(mark);
        if (moveCaret && EditSteps->textCursor().blockNumber() != line - 1) {
            state_.Flags.ErrorLineMarked = 1;
            QTextCursor caret(block);
            caret.movePosition(QTextCursor::EndOfBlock);
            EditSteps->setTextCursor(caret);
        }
    }
    EditSteps->setExtraSelections(marks);
}

bool FunctionStepsWindow::ValidateSteps() { return steps_.ValidateSteps(diagnostics_); }

// Disabling the menu's title action as well keeps the File menu from opening; read-only stops
// EditStepsChange from flagging changes, and the viewport update repaints the editor in its
// disabled look at once.
void FunctionStepsWindow::LockStepEditing() {
    File1->setEnabled(false);
    File1->menuAction()->setEnabled(false);
    Validate1->setEnabled(false);
    EditSteps->setReadOnly(true);
    EditSteps->setEnabled(false);
    EditSteps->viewport()->update();
}

void FunctionStepsWindow::UnlockStepEditing() {
    File1->setEnabled(true);
    File1->menuAction()->setEnabled(true);
    Validate1->setEnabled(true);
    EditSteps->setReadOnly(false);
    EditSteps->setEnabled(true);
    EditSteps->viewport()->update();
}

void FunctionStepsWindow::SetStepsFileName(const std::string& name) {
    // fento::SetStepsFileName stores the name in state_.Files and returns the caption, e.g.
    // "Function 1 - WALL.FUN     ".
    setWindowTitle(QString::fromStdString(fento::SetStepsFileName(state_.Files, name)));
}

bool FunctionStepsWindow::SaveTo(const std::string& path) {
    // Writes lines_, which EditStepsChange keeps equal to the editor text; storing the steps file
    // name is left to the caller.
    const platform::FileResult result = SaveStepsFile(path, lines_);
    if (!result) {
        diagnostics_.Notify(platform::MessageKind::Error, result.Error);
        return false;
    }
    // Cleared only after a successful write, so a failed save still counts as unsaved.
    EditSteps->document()->setModified(false);
    return true;
}

// A failed read is reported and leaves the editor and the name as they were.
bool FunctionStepsWindow::LoadSteps(const std::string& path) {
    std::vector<std::string> lines;
    const platform::FileResult result = LoadStepsFile(path, lines);
    if (!result) {
        diagnostics_.Notify(platform::MessageKind::Error, result.Error);
        return false;
    }
    SetEditorLines(lines);
    EditSteps->document()->setModified(false);
    // While no steps file is named, this stores the default name rather than path.
    SetStepsFileName(path);
    return true;
}

// With unsaved edits the user is asked first: Cancel stops, Yes saves and stops if that save fails
// or is cancelled, No discards. Without edits the dialog starts on the steps file, taking the
// default name when none is set and that file exists.
void FunctionStepsWindow::Open1Click() {
    const DialogOpenScope dialogOpen(state_);
    QString start;
    if (EditSteps->document()->isModified()) {
        const platform::Button answer = diagnostics_.MessageBox(
            platform::MessageKind::Information, "Save current data?",
            platform::ButtonYes | platform::ButtonNo | platform::ButtonCancel, platform::ButtonYes);
        if (answer == platform::ButtonCancel) return;
        // A list that could not be saved is not replaced.
        if (answer == platform::ButtonYes && !Save1Click()) return;
    } else {
        std::string& name = state_.Files.FunctionFileName;
        const std::string defaultName = DefaultStepsFileName(state_.Files.CurrentFileName);
        std::error_code error;
        // The error_code overload turns a failed check into "absent" instead of throwing; a
        // relative default name is looked up from the current folder, and it stays stored even if
        // the dialog is then cancelled.
        if (name.empty() && std::filesystem::exists(defaultName, error)) name = defaultName;
        start = QString::fromStdString(name);
    }
    const QString chosen = AskOpenFileName(start);
    if (chosen.isEmpty()) return;
    std::vector<std::string> lines;
    const platform::FileResult result = LoadStepsFile(chosen.toStdString(), lines);
    if (!result) {
        diagnostics_.Notify(platform::MessageKind::Error, result.Error);
        return;
    }
    SetEditorLines(lines);
    EditSteps->document()->setModified(false);
    // The opened file becomes the steps file, so that Save writes back to it.
    state_.Files.FunctionFileName = chosen.toStdString();
    SetStepsFileName(chosen.toStdString());
}

bool FunctionStepsWindow::Save1Click() {
    // With no steps file named yet, Save becomes Save as.
    if (state_.Files.FunctionFileName.empty()) return SaveAs1Click();
    return SaveTo(state_.Files.FunctionFileName);
}

// A name without a folder is offered under StartFolder (an empty StartDir means the current
// folder); one with a folder is offered as it is. A missing name is replaced by the default, which
// stays stored even when the dialog is cancelled.
bool FunctionStepsWindow::SaveAs1Click() {
    const DialogOpenScope dialogOpen(state_);
    std::string& name = state_.Files.FunctionFileName;
    if (name.empty()) name = DefaultStepsFileName(state_.Files.CurrentFileName);
    const std::filesystem::path start = std::filesystem::path(name).has_parent_path()
                                            ? std::filesystem::path(name)
                                            : std::filesystem::path(StartFolder().toStdString()) / name;
    const QString chosen = AskSaveFileName(QString::fromStdString(start.string()));
    if (chosen.isEmpty() || !SaveTo(chosen.toStdString())) return false;
    SetStepsFileName(chosen.toStdString());
    // The stored steps file name has changed, so the project counts as unsaved.
    state_.Flags.ProjectSaved = 0;
    return true;
}

// True when the caller may go on: nothing was changed, the user chose No, or the save succeeded;
// Cancel, a cancelled dialog or a failed write give false. Yes always opens the save dialog on the
// stored name without the start folder Save as adds, and leaves ProjectSaved alone.
bool FunctionStepsWindow::QuerySaveSteps() {
    if (!EditSteps->document()->isModified()) return true;
    ShowInFront(this);
    const DialogOpenScope dialogOpen(state_);
    const platform::Button answer = diagnostics_.MessageBox(
        platform::MessageKind::Information, "Do you wish to save the changes in the function step list ?",
        platform::ButtonYes | platform::ButtonNo | platform::ButtonCancel, platform::ButtonYes);
    if (answer == platform::ButtonNo) return true;
    if (answer != platform::ButtonYes) return false;
    std::string& name = state_.Files.FunctionFileName;
    if (name.empty()) name = DefaultStepsFileName(state_.Files.CurrentFileName);
    const QString chosen = AskSaveFileName(QString::fromStdString(name));
    if (chosen.isEmpty() || !SaveTo(chosen.toStdString())) return false;
    SetStepsFileName(chosen.toStdString());
    return true;
}

// Asks for a layout, then a file, and imports into a copy of lines_, so the editor changes only
// when the import returns a different list; if it throws, the copy is simply dropped.
void FunctionStepsWindow::ImportClimate1Click() {
    const DialogOpenScope dialogOpen(state_);
    const int layout = AskClimateLayout();
    if (layout < 0 || layout >= int(ClimateLayoutNames.size())) return;
    const QString path = AskClimateFileName(StartFolder());
    if (path.isEmpty()) return;

    // Panel and cursor are restored on every way out, an exception included.
    struct ProgressScope {
        QWidget* Panel;
        explicit ProgressScope(QWidget* panel) : Panel(panel) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            Panel->show();
        }
        ~ProgressScope() {
            Panel->hide();
            QApplication::restoreOverrideCursor();
        }
    };
    ProgressBar->setValue(0);
    ProgressLabel->setText(QStringLiteral("0 %"));
    std::vector<std::string> imported = lines_;
    {
        const ProgressScope progress(ProgressPanel);
        // Lets the panel and the wait cursor appear before the import starts; user input stays
        // queued, so the text cannot be edited meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        ImportClimateFile(path.toStdString(), ClimateLayout(layout), imported, diagnostics_,
                          [this](int percent) {
                              // A file of more than a year of hourly records would pass 100 %.
                              const int shown = std::clamp(percent, 0, 100);
                              ProgressBar->setValue(shown);
                              ProgressLabel->setText(QStringLiteral("%1 %").arg(shown));
                              QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                          });
    }
    // An unchanged list leaves the editor and its modified flag as they were.
    if (imported == lines_) return;
    SetEditorLines(imported);
    // Setting the text marks the editor unmodified; an import is a change that a close or an
    // open must offer to save, as a typed one is.
    EditSteps->document()->setModified(true);
}

void FunctionStepsWindow::HowToShow1Click() {
    diagnostics_.Notify(platform::MessageKind::Information,
                        "Climate files may be viewed graphically by first loading a (*.FUN) file "
                        "in the recorder (menu item output/recorder) and then pressing item "
                        "\"Graphics\".");
}

}  // namespace fento::gui
