// The file side of the main window as a person reaches it: the editor menu saves, opens and
// renews input-data texts with their options files and recent entries, the close query saves an
// edited text, and the File and Solve menus save, reset and load temperature fields.

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <cstdlib>

#include "../../gui/ShellTestSupport.h"
#include "shell/gui/FentoApplication.h"
#include "shell/batch/CommandLineRun.h"
#include "shell/problemfiles/gui/MainFileCommands.h"
#include "shell/batch/gui/BatchWindow.h"
#include "core/gui/SolveWindow.h"

using namespace fento;
using namespace fento::gui;
using fento::gui::test::AnswerFileDialogs;
using fento::gui::test::SampleWallText;
using fento::gui::test::ShownProgram;

namespace {

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A started program whose file dialogs answer with the paths the test puts in.
struct FileProgram : ShownProgram {
    explicit FileProgram(const QTemporaryDir& folder) : ShownProgram(folder) {
        boxes.clear();
        AnswerFileDialogs(*main, chosen);
    }
    void Press(const char* item) { main->Action(item)->trigger(); }
    QStringList RecentEntries() const {
        QStringList entries;
        // Recent entries are "&n path"; the menu's own items start with "&" too.
        for (QAction* action : main->Action("File2")->menu()->actions())
            if (QRegularExpression(QStringLiteral("^&\\d ")).match(action->text()).hasMatch())
                entries << action->text();
        return entries;
    }
    std::deque<std::string> chosen;
};

}  // namespace

class MainFileCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void TextsAreSavedRenewedAndReopenedFromTheMenus() {
        QTemporaryDir folder;
        FileProgram program(folder);
        program.main->Editor1()->setPlainText(SampleWallText());
        const QString wall = folder.filePath("Wall.dat");
        program.chosen.push_back(wall.toStdString());
        program.Press("SavetextfileDAT1");  // not yet named: asks where
        QVERIFY(FileBytes(wall).startsWith("% \\VERSION 6.03"));
        QVERIFY(QFileInfo::exists(folder.filePath("WALL.OPT")));
        QVERIFY(program.main->windowTitle().contains("WALL.DAT"));
        QCOMPARE(program.RecentEntries(), QStringList{"&1 " + wall});

        program.Press("New2");
        QVERIFY(program.main->Editor1()->toPlainText().isEmpty());
        QVERIFY(program.main->windowTitle().contains("UNTITLED.DAT"));

        // The recent entry opens the text again, under the name it was saved as.
        program.main->Action("File2")->menu()->actions().last()->trigger();
        QVERIFY(program.main->Editor1()->toPlainText().contains("thermal bridge"));
        QCOMPARE(program.state.Files.CurrentFileName, wall.toStdString());
        QCOMPARE(program.main->StatusText(), QStringLiteral(" Validation OK"));
        QCOMPARE(program.RecentEntries(), QStringList{"&1 " + wall});
    }

    // The version line that a save puts at the top is the program's, not an edit: a finished
    // run keeps its results and the next start continues it.
    void SavingAddsTheVersionLineAndKeepsAFinishedRun() {
        QTemporaryDir folder;
        const QString wall = folder.filePath("wall.dat");
        QFile file(wall);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(SampleWallText().section('\n', 1).toLatin1());  // without its version line
        file.close();
        FileProgram program(folder);
        program.main->fileCommands().OpenInputDataFile(wall.toStdString());
        program.main->Editor1()->appendPlainText("; edited");
        State& state = program.state;
        state.Flags.InputChanged = 0;
        state.Flags.ResultsAvailable = 1;
        state.Flags.TemperaturesValid = 1;
        state.Run.SteadyInProgress = 1;
        program.Press("SavetextfileDAT1");
        QVERIFY(FileBytes(wall).startsWith("% \\VERSION 6.03 (internal info)\r\n"));
        QVERIFY(FileBytes(wall).contains("; edited"));
        QCOMPARE(state.Flags.InputChanged, std::uint8_t{0});
        QCOMPARE(state.Flags.ResultsAvailable, std::uint8_t{1});
        QCOMPARE(state.Flags.TemperaturesValid, std::uint8_t{1});
        QCOMPARE(state.Run.SteadyInProgress, std::uint8_t{1});
    }

    // Saving a text that has been made write-protected since it was opened is refused with
    // the reason, and nothing is written: neither the text nor its backup.
    void AWriteProtectedTextIsRefusedBeforeABackupIsMade() {
        QTemporaryDir folder;
        const QString wall = folder.filePath("wall.dat");
        QFile file(wall);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(SampleWallText().toLatin1());
        file.close();
        FileProgram program(folder);
        program.main->fileCommands().OpenInputDataFile(wall.toStdString());
        const QByteArray before = FileBytes(wall);
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        program.main->Editor1()->appendPlainText("; edited");
        program.boxes.clear();
        program.Press("SavetextfileDAT1");
        QCOMPARE(program.boxes.size(), std::size_t(1));
        QCOMPARE(program.boxes[0].Kind, platform::MessageKind::Error);
        QVERIFY(program.boxes[0].Text.starts_with("Could not save "));
        QCOMPARE(FileBytes(wall), before);
        QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("*.BAK"), QStringLiteral("*.bak")}, QDir::Files),
                 QStringList());
    }

    // A reset of the problem says "Please wait..." in the main window's caption.
    void ResettingTheProblemAsksToWait() {
        QTemporaryDir folder;
        FileProgram program(folder);
        QStringList captions;
        QObject::connect(program.main.get(), &QWidget::windowTitleChanged,
                         [&captions](const QString& title) { captions << title; });
        program.Press("New2");
        QVERIFY(captions.contains(QStringLiteral("Please wait...")));
        QVERIFY(program.main->windowTitle().contains("UNTITLED.DAT"));
    }

    void TheCloseQuerySavesAnEditedTextAndCancelKeepsItOpen() {
        QTemporaryDir folder;
        const QString wall = folder.filePath("wall.dat");
        QFile file(wall);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(SampleWallText().toLatin1());
        file.close();
        FileProgram program(folder);
        program.main->fileCommands().OpenInputDataFile(wall.toStdString());
        program.main->Editor1()->appendPlainText("; edited");

        program.answers = {platform::ButtonCancel};
        QVERIFY(!program.main->FormCloseQuery());
        program.answers = {platform::ButtonYes};
        QVERIFY(program.main->FormCloseQuery());
        QVERIFY(program.Asked("Do you wish to save the changes in text file WALL.DAT?"));
        QVERIFY(FileBytes(wall).contains("; edited"));
        // Saved back to the file that was opened, not to an upper-cased twin.
        QVERIFY(!QFileInfo::exists(folder.filePath("WALL.DAT")));
    }

    void TemperatureFieldsAreSavedResetAndLoadedFromTheMenus() {
        QTemporaryDir folder;
        FileProgram program(folder);
        program.main->Editor1()->setPlainText(SampleWallText());
        program.Press("Start1");
        QVERIFY(program.state.Run.SteadyInProgress);
        program.registry.Find("solvefm")->close();

        const QString solved = folder.filePath("solved.ijk"), start = folder.filePath("start.ijk"),
                      again = folder.filePath("again.ijk");
        program.chosen = {solved.toStdString()};
        program.Press("WriteTempijk");
        program.answers = {platform::ButtonYes};
        program.Press("ResetTemp");
        QVERIFY(program.Asked("Reset temperatures to initial ones?"));
        program.chosen = {start.toStdString(), solved.toStdString(), again.toStdString()};
        program.Press("WriteTempijk");
        program.Press("ReadTempijk");
        program.Press("WriteTempijk");
        QVERIFY(!FileBytes(solved).isEmpty());
        QVERIFY(FileBytes(start) != FileBytes(solved));
        QCOMPARE(FileBytes(again), FileBytes(solved));
    }

    void OptionsAndOutputWindowsOpenFromTheMenus() {
        QTemporaryDir folder;
        FileProgram program(folder);
        program.Press("Showoptionsfile1");
        QVERIFY(program.registry.Find("optfileform")->isVisible());
        program.Press("Outputfileoptions1");
        QVERIFY(program.registry.Find("SettForm")->isVisible());
        // No output file yet: the viewer stays closed and says why.
        program.Press("Viewoutputfile1");
        QVERIFY(!program.registry.Find("EditOutForm")->isVisible());
        QVERIFY(program.Asked("Output file " + program.state.Files.OutputFileName + " not found."));
    }

    // An open options view follows the problem: another text opened shows that text's options
    // file and options, and a save under another name names the new options file.
    void AnOpenOptionsViewFollowsTheProblem() {
        QTemporaryDir folder;
        FileProgram program(folder);
        program.main->Editor1()->setPlainText(SampleWallText());
        program.chosen = {folder.filePath("first.dat").toStdString()};
        program.Press("SavetextfileDAT1");
        program.state.Solver.MaxIterations = 4321;
        program.chosen = {folder.filePath("second.dat").toStdString()};
        program.Press("SavetextfileDATAs1");
        QVERIFY(QFileInfo::exists(folder.filePath("SECOND.OPT")));

        program.Press("Showoptionsfile1");
        QWidget* view = program.registry.Find("optfileform");
        auto* text = view->findChild<QPlainTextEdit*>();
        QVERIFY(view->isVisible());
        QCOMPARE(view->windowTitle(), QStringLiteral("Current options (SECOND.OPT)"));
        QVERIFY(text->toPlainText().contains("4321"));

        program.chosen = {folder.filePath("first.dat").toStdString()};
        program.answers = {platform::ButtonNo};  // do not save the present text
        program.Press("OpentextfileDAT1");
        QCOMPARE(program.state.Files.CurrentFileName, folder.filePath("first.dat").toStdString());
        QTRY_COMPARE(view->windowTitle(), QStringLiteral("Current options (FIRST.OPT)"));
        QVERIFY(!text->toPlainText().contains("4321"));

        program.chosen = {folder.filePath("third.dat").toStdString()};
        program.Press("SavetextfileDATAs1");
        QTRY_COMPARE(view->windowTitle(), QStringLiteral("Current options (THIRD.OPT)"));
    }

    void ABatchJobShowsItsWindowCountsDownAndCanBeCancelled() {
        QTemporaryDir folder;
        QFile file(folder.filePath("wall.dat"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(SampleWallText().toLatin1());
        file.close();
        FileProgram program(folder);
        const auto outcome = ProcessCommandLine(program.state, program.diagnostics,
                                                program.main->fileCommands(), {"wall.dat", "S"},
                                                folder.path().toStdString());
        QCOMPARE(outcome, CommandLineOutcome::Started);
        QVERIFY(program.state.Run.SteadyInProgress);
        auto* batch = program.registry.Get<BatchWindow>("BatchForm");
        QVERIFY(batch->isVisible());
        QCOMPARE(batch->L1->text(), QStringLiteral("wall.dat s"));
        QVERIFY(batch->Memo1->toPlainText().startsWith("Input file: WALL.DAT\n"));
        QVERIFY(batch->Memo1->toPlainText().contains("Log file: BatchLog.txt"));
        // The finished run counts down to the shutdown in the batch window.
        QTRY_VERIFY(batch->L2->text().startsWith("Simulation finished. "));
        QVERIFY(batch->L2->text().endsWith(" seconds to shutdown - cancel batch job to interrupt!"));
        // The person pressed the button: the question is put to them, batch mode or not.
        program.answers = {platform::ButtonYes};
        batch->Button1->click();
        QVERIFY(program.Asked("Do you want to stop batch job?"));
        QVERIFY(std::find(program.batchLog.begin(), program.batchLog.end(),
                          "Do you want to stop batch job? -> Yes") != program.batchLog.end());
        QVERIFY(!batch->isVisible());
        QVERIFY(!program.state.Flags.BatchMode);
    }

    // "min" minimises the program while the job runs: the main, batch and solve windows and any
    // other window that is open (here one standing for a post-processor).
    void ABatchJobWithMinMinimisesEveryWindow() {
        QTemporaryDir folder;
        QFile file(folder.filePath("wall.dat"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(SampleWallText().toLatin1());
        file.close();
        FileProgram program(folder);
        QWidget view(program.main.get(), Qt::Window);
        view.setObjectName("view");
        view.show();
        auto* batch = program.registry.Get<BatchWindow>("BatchForm");
        auto* solve = program.registry.Get<SolveWindow>("solvefm");
        // What the windows are at the first refresh of the run.
        struct Look : RunRefreshListener {
            std::vector<QWidget*> windows;
            QStringList shown, minimised;
            void RunRefresh(State&) override {
                if (!shown.isEmpty() || !minimised.isEmpty()) return;
                for (QWidget* window : windows) {
                    if (window->isVisible()) shown << window->objectName();
                    if (window->isMinimized()) minimised << window->objectName();
                }
            }
        } look;
        look.windows = {program.main.get(), batch, solve, &view};
        solve->AddRefreshListener(&look);
        const auto outcome = ProcessCommandLine(program.state, program.diagnostics,
                                                program.main->fileCommands(), {"wall.dat", "s", "min"},
                                                folder.path().toStdString());
        QCOMPARE(outcome, CommandLineOutcome::Started);
        const QStringList all{program.main->objectName(), batch->objectName(), solve->objectName(), "view"};
        QCOMPARE(look.shown, all);
        QCOMPARE(look.minimised, all);
        program.answers = {platform::ButtonYes};
        batch->Button1->click();
    }
};

int main(int argc, char** argv) {
    // The recent-file list is kept per user: the test keeps its own.
    QTemporaryDir config;
    setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
    FentoApplication application(argc, argv);
    MainFileCommandsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "MainFileCommandsTest.moc"
