// FENTO: three-dimensional heat conduction in solids built from boxes.
//
//   fento                      starts with an empty problem
//   fento problem.dat          opens an input-data text
//   fento project.q7p          opens a project (a name without extension is a .Q7P)
//   fento problem.dat s ...    runs a batch job (see the keywords of the command line); the
//                              exit status is 0 only when the run ended by itself
// This is fento-program; the launcher fento (Launcher.cpp) starts it in its own process.

#include <QDir>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTimer>
#include <QtGlobal>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "DisplayProbe.h"
#include "ProgramLaunch.h"

#include "preproc/PreprocModel.h"
#include "preproc/automesh/gui/AutoMeshWindows.h"
#include "preproc/gui/PreprocWindows.h"
#include "core/State.h"
#include "core/gui/SolveWindow.h"
#include "core/results/RunReport.h"
#include "core/solver/SolveLoop.h"
#include "shell/batch/BatchLogFile.h"
#include "shell/batch/CommandLineRun.h"
#include "shell/problemfiles/ProblemFileNames.h"
#include "shell/problemfiles/TemperatureFieldCommands.h"
#include "shell/run/gui/RecordWindowLink.h"
#include "shell/gui/FentoApplication.h"
#include "shell/problemfiles/gui/MainFileCommands.h"
#include "shell/messages/gui/QtDiagnostics.h"
#include "post/gui/PostWindows.h"
#include "post/records/gui/RecordWindows.h"
#include "post/gui/ProjectWindowLink.h"
#include "shell/gui/Startup.h"
#include "shell/batch/gui/StopSignalNotifier.h"
#include "shell/gui/SplashScreen.h"
#include "shell/gui/WindowRegistry.h"

namespace {

// How a batch job went: it succeeds only when its run ended by itself and nothing failed.
struct BatchOutcome {
    bool Requested = false;
    bool Failed = false;
    bool RunEnded = false;
};

// Sets a flag for as long as it lives.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

// The batch log as the command line writes a job's start lines to it (an empty line, then the
// argument line; nothing else goes this way): what came before the job had a log follows them.
class JobStartLines : public fento::BatchLog {
public:
    JobStartLines(fento::gui::QtDiagnostics& log, std::function<void()> afterArgumentLine)
        : log_(log), afterArgumentLine_(std::move(afterArgumentLine)) {}
    void AppendBatchLog(std::string_view line) override {
        writing_ = true;
        log_.BatchLogLine(line);
        writing_ = false;
        if (!line.empty()) afterArgumentLine_();
    }
    // True while a start line is written.
    bool Writing() const { return writing_; }

private:
    fento::gui::QtDiagnostics& log_;
    std::function<void()> afterArgumentLine_;
    bool writing_ = false;
};

// A batch job's standard error carries its own messages only: the platform's notes and warnings
// (fonts, runtime folders, window hints of the offscreen platform) are dropped; critical errors
// and fatal ones still go out.
QtMessageHandler platformMessageHandler = nullptr;

// What a batch job on an X display does when the display goes away; it ends the program.
std::function<void()> displayLost;

void BatchMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Qt's X platform ends the program (exit status 1) right after this warning, whether it
    // found the broken connection itself or through the X library's I/O error handler: no event
    // is handled after it. The job ends here, as it chooses, with its files whole.
    if (type == QtWarningMsg && displayLost && text.startsWith(QLatin1String("The X11 connection broke"))) {
        const std::function<void()> handler = std::move(displayLost);
        displayLost = nullptr;
        handler();
    }
    if (type == QtCriticalMsg || type == QtFatalMsg) platformMessageHandler(type, context, text);
}

// True when Qt's Wayland platform plugin is installed (a Wayland display is no use without it).
bool WaylandPluginPresent() {
    QStringList folders{QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms")};
    if (const QByteArray own = qgetenv("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.isEmpty())
        folders.prepend(QString::fromLocal8Bit(own));
    for (const QString& folder : folders)
        if (!QDir(folder).entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty()) return true;
    return false;
}

// The field and the record of a batch run that ended by itself, written as the close writes
// them, without letting events run (there is no display to run them for any more).
class QuietFieldHost : public fento::TemperatureFieldHost {
public:
    explicit QuietFieldHost(fento::TemperatureFieldHost& host) : host_(host) {}
    bool ValidateInput() override { return host_.ValidateInput(); }
    void PrepareMeshAndConductances() override { host_.PrepareMeshAndConductances(); }
    void PrepareCellMap() override { host_.PrepareCellMap(); }
    std::optional<std::string> ChooseFileToOpen(const fento::FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> ChooseFileToSave(const fento::FileDialogRequest&) override { return std::nullopt; }
    void SetBusy(bool) override {}
    void SetCaption(const std::string&) override {}
    void UpdateCaption() override {}
    void LetEventsRun() override {}
    void RefreshResultWindows() override {}

private:
    fento::TemperatureFieldHost& host_;
};

// A batch job catches its stop signals from its first instruction on. The launcher blocked them
// before the dynamic loader went to work here; the handlers are put in place before main and
// before any library has run its initialisation (Qt's takes a while on a busy machine), and
// only then are the signals unblocked, so that one that came meanwhile reaches the handler
// rather than killing the job. The C library hands the pre-initialisation functions the command
// line and the environment, which is not yet reachable otherwise.
void TakeOverStopSignals(int argc, char**, char** environment) {
    if (!fento::app::IsBatchCommandLine(argc)) return;
    // Without its pipe nothing catches them, but a job whose signals stayed blocked could not be
    // stopped at all: they are unblocked all the same.
    fento::gui::StopSignalNotifier::InstallHandlers();
    const std::string_view name = fento::app::BlockedStopSignalsVariable;
    for (char** entry = environment; entry && *entry; ++entry) {
        const std::string_view text = *entry;
        if (!text.starts_with(name) || text.size() <= name.size() || text[name.size()] != '=') continue;
        unsigned blocked = 0;
        std::from_chars(text.data() + name.size() + 1, text.data() + text.size(), blocked);
        sigset_t unblock;
        sigemptyset(&unblock);
        for (const int signalNumber : fento::app::StopSignals)
            if (blocked & (1u << signalNumber)) sigaddset(&unblock, signalNumber);
        // The variable is the launcher's word to this process only.
        for (char** rest = entry; *rest; ++rest) rest[0] = rest[1];
        sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
        return;
    }
}
[[gnu::used, gnu::section(".preinit_array")]] void (*takeOverStopSignals)(int, char**, char**) = TakeOverStopSignals;

}  // namespace

int main(int argc, char* argv[]) {
    // The display is asked before Qt is, which would abort the program on one that does not
    // open. A batch job without a usable display runs on the offscreen platform, as on a
    // machine without one; the program started for its windows says that it needs one.
    const bool batchJob = argc - 1 >= 2;
    const char* displayName = std::getenv("DISPLAY");
    std::string displayNotice;
    {
        fento::app::DisplayEnvironment environment;
        environment.Display = displayName;
        environment.WaylandDisplay = std::getenv("WAYLAND_DISPLAY");
        environment.RuntimeDir = std::getenv("XDG_RUNTIME_DIR");
        environment.ChosenPlatform = std::getenv("QT_QPA_PLATFORM");
        environment.WaylandPluginPresent = WaylandPluginPresent();
        const fento::app::DisplayChoice display = fento::app::ChooseDisplay(environment);
        if (!display.Usable) {
            if (!batchJob) {
                std::fprintf(stderr, "FENTO: %s\n",
                             fento::app::NoDisplayLine(display, argc == 2 ? argv[1] : nullptr).c_str());
                return 1;
            }
            // Told once the job's log has its arguments; a job that never had a display is not.
            const bool displayNamed = (displayName && *displayName) || (environment.WaylandDisplay && *environment.WaylandDisplay);
            if (displayNamed)
                displayNotice = "The display could not be opened (" + display.Why +
                                "): the batch job runs without one, as on a machine without a display.";
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        } else if (!display.Platform.empty()) {
            setenv("QT_QPA_PLATFORM", display.Platform.c_str(), 1);
        }
    }
    if (batchJob) {
        // The handlers are in place since before main (nothing more is done here then); a stop
        // signal is acted on once the job's windows are there.
        fento::gui::StopSignalNotifier::InstallHandlers();
        platformMessageHandler = qInstallMessageHandler(BatchMessageHandler);
    }
    fento::gui::FentoApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    std::vector<std::string> commandLine;
    for (qsizetype n = 1; n < arguments.size(); ++n) commandLine.push_back(arguments[n].toStdString());

    BatchOutcome batch;
    batch.Requested = commandLine.size() >= 2;
    auto* splash = new fento::gui::SplashScreen;
    if (!batch.Requested) {
        splash->show();
        splash->repaint();
        QApplication::processEvents();
    }

    QApplication::setApplicationName(QStringLiteral("FENTO"));
    QApplication::setApplicationVersion(QString::fromLatin1(fento::ProgramVersion));
    fento::State state;
    fento::gui::QtDiagnostics diagnostics(state);
    fento::gui::MainWindow* main = nullptr;
    std::string earlyFailure;  // a failure before the main window was there to take it
    // Batch lines go to BatchLog.txt in the problem's folder. A batch job whose log cannot be
    // written fails: what it reports would go nowhere.
    const auto appendLine = [&](std::string_view line) {
        const auto written = fento::AppendBatchLogLine(fento::ProblemFolder(state.Files), line);
        if (written || !batch.Requested || batch.Failed) return;
        const std::string reason = "The batch log could not be written. " + written.Error;
        if (main)
            main->BatchRunFailed(reason);
        else if (earlyFailure.empty())
            earlyFailure = reason;
    };
    // Lines that come before the job's problem is open belong to the job's own log: they are
    // held until the problem's folder is known, or until the job fails without one (then the
    // current directory, where relative names of the command line are taken too, holds the log).
    std::vector<std::string> heldLines;
    bool holdLines = batch.Requested;
    const auto releaseHeldLines = [&] {
        holdLines = false;
        std::vector<std::string> lines;
        lines.swap(heldLines);
        for (const std::string& line : lines) appendLine(line);
    };
    // The start-up notices (those of a folder without a desktop file) come before the job has
    // taken up its command line: they follow the job's argument line, or, when the job is
    // refused before it has one, come before the refusal.
    bool commandLineBegun = false;
    bool startupNoticesTold = !batch.Requested;
    std::vector<std::string> startupNotices;
    const auto tellStartupNotices = [&] {
        startupNoticesTold = true;
        std::vector<std::string> lines;
        lines.swap(startupNotices);
        for (const std::string& line : lines) diagnostics.BatchLogLine(line);
    };
    JobStartLines jobStartLines(diagnostics, tellStartupNotices);
    diagnostics.SetBatchLogSink([&](std::string_view line) {
        if (!startupNoticesTold) {
            if (!commandLineBegun) {
                startupNotices.emplace_back(line);
                return;
            }
            if (!jobStartLines.Writing()) tellStartupNotices();
        }
        if (holdLines && fento::ProblemFolder(state.Files).empty()) {
            heldLines.emplace_back(line);
            return;
        }
        releaseHeldLines();
        appendLine(line);
    });
    // A failed job's standard error carries what the job was told on its way to the failure
    // (the notices of its log since its command line was taken up: a damaged file's reason, the
    // materials a drawing lacks, a limit it breaks), then the failure itself. A notice that the
    // failure line holds is not repeated on standard error; the failure line is not written to
    // the log when it only repeats the notice the log holds already. A job that succeeds tells
    // its warnings there (a value of its files put back to its default, a keyword value it
    // could not use).
    using Notice = fento::gui::QtDiagnostics::BatchNotice;
    const auto jobNotices = [&] {
        return commandLineBegun ? diagnostics.BatchNotices() : std::vector<Notice>{};
    };
    // A warning (a value put back to its default, a note of the batch window) reaches standard
    // error as it is made: a job that runs for a year, or is killed, has told it already.
    diagnostics.SetBatchNoticeListener([&](const Notice& notice) {
        if (commandLineBegun && notice.Kind == fento::platform::MessageKind::Warning)
            std::fprintf(stderr, "FENTO: %s\n", notice.Text.c_str());
    });
    const auto reportBatchFailure = [&](const std::string& reason) {
        tellStartupNotices();
        releaseHeldLines();
        const std::vector<Notice> notices = jobNotices();
        for (const Notice& notice : notices)
            if (notice.Kind != fento::platform::MessageKind::Warning && reason.find(notice.Text) == std::string::npos)
                std::fprintf(stderr, "FENTO: %s\n", notice.Text.c_str());
        const std::string& box = diagnostics.LastBoxText();
        const bool logged = diagnostics.LastBoxTextLogged() && !box.empty() && reason.ends_with(box);
        if (!logged) diagnostics.BatchLogLine(reason);
        std::fprintf(stderr, "FENTO: %s\n", reason.c_str());
    };
    if (batch.Requested) {
        state.Flags.BatchWithoutDisplay = QGuiApplication::platformName() == QLatin1String("offscreen");
        // From the first window on, nobody is there to answer: questions take their default
        // answers and go to the batch log, until the job has started or failed.
        state.Flags.BatchMode = 1;
        diagnostics.SetJobAnswers(true);
        if (!displayNotice.empty()) {
            std::fprintf(stderr, "FENTO: %s\n", displayNotice.c_str());
            diagnostics.BatchLogLine(displayNotice);
        }
    }
    fento::gui::WindowRegistry registry;
    fento::gui::RegisterShellWindows(registry, state, diagnostics);
    fento::PreprocModel preprocModel;
    fento::gui::RegisterPreprocWindows(registry, preprocModel, state, diagnostics);
    fento::gui::RegisterRecordWindows(registry, state, diagnostics);
    fento::gui::RegisterPostWindows(registry, state, diagnostics);
    fento::gui::RegisterLineAndReportWindows(registry, state, preprocModel, diagnostics);
    auto mainForm = fento::gui::CreateWindows(state, diagnostics, registry, splash);
    main = mainForm.get();
    fento::gui::LinkProjectFiles(*main, preprocModel);

    main->SetBatchFailureHandler([&](const std::string& reason) {
        // The first reason is the one that counts; what follows from it is not reported again.
        if (batch.Failed) return;
        batch.Failed = true;
        reportBatchFailure(reason);
        QTimer::singleShot(0, [] { QCoreApplication::exit(1); });
    });
    if (!earlyFailure.empty()) main->BatchRunFailed(earlyFailure);

    // SIGINT, SIGTERM and SIGHUP stop a batch job's run as the stop button does; the run closes
    // its output file and writes its stop line, then the job fails with the reason.
    // A batch job's automatic mesh ends its sequence on a signal: before its next level, or with
    // the running level, whose run writes its stop line. The reason follows the sequence's
    // result text as the log's last line.
    std::string interruption;
    bool autoMeshSequence = false;
    fento::gui::StopSignalNotifier* stopSignals = nullptr;
    const auto stopRun = [&state] {
        if (!state.Flags.CalculationRunning) return;
        if (!state.Run.StopCalculation) state.Shell.StopRequested = 1;
        state.Run.StopCalculation = 1;
    };
    QTimer stopper;  // also stops a run that starts after the signal came
    stopper.setInterval(50);
    QObject::connect(&stopper, &QTimer::timeout, stopRun);
    auto* solve = registry.Get<fento::gui::SolveWindow>(QStringLiteral("solvefm"));
    // A run that has ended by itself keeps its results whatever signal comes after it: a signal
    // during the wait before the close cuts the wait short, and the close writes the field and
    // the record as it would have after the wait. A job that does not wait is closing already.
    bool waitCutShort = false;
    const auto cutWaitShort = [&](int signalNumber) {
        if (waitCutShort || batch.Failed) return;
        waitCutShort = true;
        if (state.Flags.BatchNoWait) return;
        diagnostics.BatchLogLine(std::string("The wait before the close was cut short by ") +
                                 fento::gui::StopSignalNotifier::SignalName(signalNumber) +
                                 "; the run had ended by itself.");
        if (solve) solve->StopBatchCountdown();
        QTimer::singleShot(0, main, &QWidget::close);
    };
    int interruptionSignal = 0;
    if (batch.Requested) {
        stopSignals = new fento::gui::StopSignalNotifier(&application);
        QObject::connect(stopSignals, &fento::gui::StopSignalNotifier::Received, [&](int signalNumber) {
            // A job cancelled at its batch window (batch mode ended) has no wait to cut short.
            // Once the wait is cut short, or a job that does not wait is closing, the program
            // closes as after the wait, which ends batch mode: further signals change nothing.
            if (batch.RunEnded && (state.Flags.BatchMode || waitCutShort || state.Flags.BatchNoWait)) {
                cutWaitShort(signalNumber);
                return;
            }
            // Later signals are absorbed: the first one's stop is under way.
            if (!interruption.empty()) return;
            interruptionSignal = signalNumber;
            interruption = std::string("Batch job stopped by ") +
                           fento::gui::StopSignalNotifier::SignalName(signalNumber) + ".";
            stopper.start();
            // The running calculation stops; no run starts after this, not even one whose
            // preparation is under way.
            fento::StopBySignal(state, interruption);
            // Before the command line is handled the job fails once its file is open, so that
            // the reason follows the argument line in the problem's log. A run that is still
            // ending reports through CalculationEnded, which tells whether it ended by itself.
            if (commandLineBegun && !autoMeshSequence && !state.Flags.CalculationRunning &&
                !(solve && solve->Running()))
                main->BatchRunFailed(interruption);
        });
    }
    if (solve)
        QObject::connect(solve, &fento::gui::SolveWindow::CalculationEnded, [&](bool stoppedByUser) {
            // A batch job's automatic mesh succeeds by its sequence, not by one level's run.
            const bool endedByItself = state.Flags.BatchMode && !stoppedByUser && !state.Flags.BatchAutoMesh;
            if (!interruption.empty() && !endedByItself) {
                // After the run has written its stop line and closed its output file.
                if (!autoMeshSequence) QTimer::singleShot(0, [&] { main->BatchRunFailed(interruption); });
                return;
            }
            if (endedByItself) batch.RunEnded = true;
            // A signal that came as the run ended by itself: the results count, and the line
            // follows the run's stop line.
            if (!interruption.empty()) QTimer::singleShot(0, [&] { cutWaitShort(interruptionSignal); });
        });
    main->fileCommands().SetAutoMeshStarter([&] {
        if (!preprocModel.Document().Content().HasObjects()) {
            main->BatchRunFailed("The automatic mesh (aut) refines the pre-processor's drawing, and there is none: " +
                                 fento::UpperFileName(state.Files.CurrentFileName) +
                                 " brought no drawing. Run aut on the project file (.Q7P).");
            return;
        }
        std::string reason;
        bool finished = false;
        {
            const FlagScope sequence(autoMeshSequence);
            finished = fento::gui::RunBatchAutoMesh(registry, preprocModel, state, diagnostics,
                                                    diagnostics, *main, reason);
        }
        if (!interruption.empty() || !finished) {
            main->BatchRunFailed(interruption.empty() ? reason : interruption);
            return;
        }
        batch.RunEnded = true;
        // A job that must not wait closes when its sequence has ended. Otherwise the program
        // stays open with the results for the person at the display; a job without a display
        // has nobody to look at them and closes after the countdown, as after a plain run.
        if (state.Flags.BatchNoWait)
            QTimer::singleShot(0, main, &QWidget::close);
        else if (state.Flags.BatchWithoutDisplay && solve)
            solve->RestartBatchCountdown();
    });

    if (!commandLine.empty())
        main->SetCommandLineProcessor([&] {
            commandLineBegun = true;
            std::error_code error;
            const std::filesystem::path launchDirectory = std::filesystem::current_path(error);
            diagnostics.ForgetLastBoxText();
            const fento::CommandLineOutcome outcome =
                fento::ProcessCommandLine(state, diagnostics, main->fileCommands(), commandLine,
                                          launchDirectory, jobStartLines);
            if (!batch.Requested) return;
            diagnostics.SetJobAnswers(false);
            // A signal that came before the command line was handled is the reason (the first
            // reason is the one that counts).
            if (!interruption.empty()) main->BatchRunFailed(interruption);
            if (outcome == fento::CommandLineOutcome::Started) return;
            // The notice of the refusal; on a display the person who started the job is shown
            // it before the job ends.
            const std::string refusal = diagnostics.LastBoxText();
            if (!refusal.empty() && !main->BatchHasFailed() && !state.Flags.BatchWithoutDisplay)
                diagnostics.AskPerson(fento::platform::MessageKind::Information, refusal,
                                      fento::platform::ButtonOk, fento::platform::ButtonOk);
            main->BatchRunFailed(refusal.empty() ? "Batch job not started."
                                                 : "Batch job not started: " + refusal);
        });
    // A job on an X display that goes away is stopped as a closed terminal stops it: the run
    // writes its stop line and closes its output file, the reason ends the log and goes to
    // standard error, and no field or record is written. A run that had ended by itself keeps
    // its results: the field and the record are written as at the close. Nothing is left to
    // the event loop, which Qt ends with the connection.
    if (batch.Requested && QGuiApplication::platformName() == QLatin1String("xcb")) {
        const std::string display = displayName ? displayName : "";
        displayLost = [&, display] {
            if (batch.Failed) std::exit(1);  // its reason is told already
            if (batch.RunEnded && !state.Flags.CalculationRunning) {
                diagnostics.BatchLogLine("The display " + display +
                                         " was lost after the run had ended by itself; its results are written.");
                QuietFieldHost host(main->fileCommands());
                bool written = true;
                if (!state.Flags.BatchOutTemperatureFile.empty()) {
                    written = fento::WriteTemperatureFieldFile(state, diagnostics, host, state.Flags.BatchOutTemperatureFile);
                } else if (const auto field = fento::DefaultFieldFile(state.Files);
                           fento::FileExists(field) && host.ValidateInput()) {
                    written = fento::WriteTemperatureFieldFile(state, diagnostics, host, field);
                }
                if (auto* record = fento::gui::FindRecordWindow(registry)) {
                    std::string failure;
                    record->QuerySaveRecord(failure);
                    if (!failure.empty()) written = false;
                }
                if (!written) reportBatchFailure("The results of the finished run could not all be written.");
                std::fflush(stderr);
                std::exit(written ? 0 : 1);
            }
            const std::string reason = "Batch job stopped: its display " + display + " was lost.";
            batch.Failed = true;
            fento::StopBySignal(state, reason);
            if (state.Flags.CalculationRunning || state.Output.Clock.Started)
                fento::StopCalcClock(state, diagnostics, diagnostics);
            else
                state.Output.OutFile.Close();
            reportBatchFailure(reason);
            std::fflush(stderr);
            std::exit(1);
        };
    }
    main->showMaximized();
    int status = application.exec();
    displayLost = nullptr;
    tellStartupNotices();
    releaseHeldLines();
    if (batch.Requested) {
        if (batch.Failed) {
            status = status != 0 ? status : 1;
        } else if (!batch.RunEnded) {
            reportBatchFailure("Batch job ended before its run was complete.");
            status = 1;
        } else {
            status = 0;
        }
    }
    delete stopSignals;
    diagnostics.SetMessageSink({});
    diagnostics.SetInfoLogSink({});
    return status;
}
