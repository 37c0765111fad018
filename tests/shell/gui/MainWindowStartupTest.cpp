// Start-up and shut-down of the main window: creation order and defaults, the first start
// without a desktop file, a desktop file written at close and applied at the next start, and
// the close query.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

#include <map>

#include "ShellTestSupport.h"
#include "core/gui/WindowRoles.h"
#include "shell/MainFrame.h"
#include "shell/messages/gui/MessageWindow.h"
#include "shell/settings/DesktopFile.h"
#include "shell/settings/gui/DefaultMaterialDialog.h"
#include "shell/settings/gui/DesktopLayout.h"

using namespace fento;
using namespace fento::gui;
using fento::gui::test::Program;

namespace {

// Closes the default-material dialog as soon as it runs.
void DismissDefaultMaterialDialog(Program& program) {
    QTimer::singleShot(0, [&program] {
        if (auto* dialog = program.registry.Get<DefaultMaterialDialog>(QStringLiteral("Defaultmtlform")))
            dialog->reject();
    });
}

// Writes a desktop file read at start-up into folder: the given lines by their line number
// (4 to 17), every other window line as other.
bool WriteDesktopFile(const QTemporaryDir& folder, const std::map<int, QByteArray>& lines, const QByteArray& other) {
    QFile file(folder.filePath("FENTO.DES"));
    if (!file.open(QIODevice::WriteOnly)) return false;
    QByteArray text = "FENTO 6.03 \r\n3921\r\n1 (Read file at startup: 1=yes 0=no)\r\n";
    for (int line = 4; line <= 17; ++line) {
        const auto given = lines.find(line);
        text += (given != lines.end() ? given->second : other) + "\r\n";
    }
    return file.write(text) == text.size();
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Services whose project question the test can answer.
struct ProjectServices : CloseQueryServices {
    int* asked;
    explicit ProjectServices(int* askedCount) : asked(askedCount) {}
    bool ProjectFilesAvailable() const override { return true; }
    std::optional<std::string> AskProjectFileName() override {
        ++*asked;
        return std::nullopt;
    }
};

// Notes the size of a window when it is shown.
class ShowWatcher : public QObject {
public:
    ShowWatcher(QWidget* window, QSize* sizeWhenShown) : QObject(window), size_(sizeWhenShown) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) *size_ = static_cast<QWidget*>(watched)->size();
        return false;
    }

private:
    QSize* size_;
};

}  // namespace

class MainWindowStartupTest : public QObject {
    Q_OBJECT
private slots:
    void CreatesTheWindowsInOrderWithTheirDefaults() {
        QTemporaryDir folder;
        Program program(folder.path());
        QCOMPARE(program.registry.CreatedOrder(),
                 (QList<QString>{"BatchForm", "UpdateForm", "Defaultmtlform", "AboutBoxForm", "Debug", "solvefm", "MemoLogForm1", "Optform", "Transoptform", "Setsform", "SettForm", "EditOutForm", "AskTempForm", "Matlabform", "Matlab2dForm", "ScreenUpdateForm", "insertmeshform", "StepsForm", "FuncForm", "optfileform", "SysInfoForm", "PrintDlg",
                                 "WarningForm", "RecordForm1", "Chart1form", "GetRecForm1", "ResetForm", "NotesForm"}));
        QCOMPARE(program.main->windowTitle().toStdString(), CaptionText("UNTITLED.Q7P"));
        QCOMPARE(program.state.Files.StartDir, folder.path().toStdString() + "/");
        QCOMPARE(program.main->StatusText(), "Current dir: " + folder.path());
        QCOMPARE(program.state.Problem.BCTypes[3].Color, 0xF19E4B);
        QCOMPARE(program.state.Files.InitialMaterialFile, std::string("DEFAULT.MTL"));
        QVERIFY(program.main->Editor1()->isVisibleTo(program.main.get()));
    }

    void FirstStartWithoutDesktopFileAsksForTheMaterialAndWritesTheFileAtClose() {
        QTemporaryDir folder;
        Program program(folder.path());
        program.main->show();
        DismissDefaultMaterialDialog(program);
        program.main->FirstActivation();
        QCOMPARE(program.main->StatusText(),
                 QStringLiteral("Desktop file FENTO.DES not found. Will be created..."));
        QVERIFY(program.Asked(
            "Please select the default material file for FENTO in the next window. You can choose "
            "from English and German files.\n\n If you do not wish to choose now the following "
            "will be used: DEFAULT.MTL."));
        auto* debug = program.registry.Get<MessageWindow>("Debug");
        QVERIFY(debug->isVisible());
        QVERIFY(debug->Text().startsWith("Tips to create and solve a problem:\n"));
        // The tip for "BC" says where a BC box goes: drawn across the face it would leave
        // that face adiabatic.
        QVERIFY(debug->Text().contains("  2. Draw boundary conditions boxes using \"BC\" in the air,\n"
                                       "     touching the face that gets the condition\n"));

        QVERIFY(program.main->close());
        const QByteArray written = ReadAll(folder.filePath("FENTO.DES"));
        QVERIFY(written.startsWith("FENTO 6.03 \r\n3921\r\n1 (Read file at startup: 1=yes 0=no)\r\n"));
        QVERIFY(written.contains(" 1  Message window\r\n"));
    }

    void AWrittenDesktopFileRestoresTheLayout() {
        QTemporaryDir folder;
        QVERIFY(WriteDesktopFile(folder, {{7, "700 30 0  Solveform"}, {14, "40 50 300 200 0  Message window"}},
                                 "1 1 5 5 0  x"));

        Program program(folder.path());
        program.main->show();
        program.main->FirstActivation();
        auto* debug = program.registry.Get<MessageWindow>("Debug");
        QCOMPARE(debug->pos(), QPoint(40, 50));
        QCOMPARE(debug->size(), QSize(300, 200));
        QVERIFY(program.state.Flags.DesktopLoaded);
        QVERIFY(program.boxes.empty());  // no first-start question

        // The solve window is not in this build: its line is written back as it was read.
        QVERIFY(program.main->close());
        QVERIFY(ReadAll(folder.filePath("FENTO.DES")).contains("\r\n700 30 0  Solveform\r\n"));
    }

    // The record window places itself at its first showing; shown by the file, it stays at the
    // file's place and size.
    void AWindowShownByTheFileStaysAtTheFilesPlace() {
        QTemporaryDir folder;
        QVERIFY(WriteDesktopFile(folder, {{9, "40 100 740 450 1  Recorder"}}, "0 0 0 0 0  x"));

        Program program(folder.path());
        program.main->show();
        program.main->FirstActivation();
        QWidget* record = program.registry.Find(QStringLiteral("RecordForm1"));
        QVERIFY(record->isVisible());
        QCOMPARE(FramePosition(record), QPoint(40, 100));  // the frame's corner, as the file keeps it
        QCOMPARE(record->size(), QSize(740, 450));
    }

    // Showing the pre-processor shows the pick list with it. Each window must already stand at
    // its place from the file when anything shows it: a window mapped at its old size and
    // resized at once can keep the old size on a real desktop.
    void EveryWindowIsPlacedBeforeAnyIsShown() {
        class ShowsCompanion : public QWidget {
        public:
            QWidget* companion = nullptr;

        protected:
            void showEvent(QShowEvent* event) override {
                QWidget::showEvent(event);
                if (companion) companion->show();
            }
        };
        WindowRegistry registry;
        QWidget main;
        registry.Register(2, QStringLiteral("MatListForm"), [](QWidget*) {
            auto* pickList = new QWidget;
            pickList->setGeometry(900, 70, 702, 333);  // its own first place
            return pickList;
        });
        registry.Register(3, QStringLiteral("PreprocForm"), [&registry](QWidget*) {
            auto* drawing = new ShowsCompanion;
            drawing->companion = registry.Find(QStringLiteral("MatListForm"));
            return drawing;
        });
        registry.CreateAll(&main);
        QWidget* pickList = registry.Find(QStringLiteral("MatListForm"));
        QSize sizeWhenShown;
        new ShowWatcher(pickList, &sizeWhenShown);

        const DesktopRead read = ParseDesktopFile(
            "FENTO 6.03 \r\n3921\r\n1 (Read file at startup: 1=yes 0=no)\r\n"
            "100 120 700 600 1  Pre-proc\r\n0 0 0 0 0\r\n0 0 0 0 0\r\n0 0 0\r\n"
            "850 300 600 300 1  Material list\r\n");
        DesktopLayout layout(registry);
        layout.Apply(read, 1600, 1000);
        QVERIFY(pickList->isVisible());
        QCOMPARE(sizeWhenShown, QSize(600, 300));
        QCOMPARE(pickList->size(), QSize(600, 300));
        delete registry.Find(QStringLiteral("PreprocForm"));
        delete pickList;
    }

    // A batch job's windows are on no screen here (the offscreen platform): its close leaves the
    // desktop file as it found it, or leaves it absent; the same close outside a batch job writes it.
    void ABatchJobWithoutAScreenLeavesTheDesktopFile() {
        const QByteArray text = "FENTO 6.03 \r\n3921\r\n0 (Read file at startup: 1=yes 0=no)\r\n"
                                "12 34 300 200 1  Main window\r\n";
        for (const bool present : {true, false}) {
            QTemporaryDir folder;
            const QString path = folder.filePath("FENTO.DES");
            if (present) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(text);
            }
            Program program(folder.path());
            program.state.Flags.BatchMode = 1;
            program.main->show();
            if (!present) DismissDefaultMaterialDialog(program);
            program.main->FirstActivation();
            QVERIFY(program.main->close());
            QCOMPARE(QFile::exists(path), present);
            if (present) QCOMPARE(ReadAll(path), text);
        }
    }

    // A write-protected desktop file is not replaced at the close (a save renames a new file
    // over it, which the folder would allow): the person is told, and the file stays as it was.
    void AWriteProtectedDesktopFileIsLeftAndSaysSo() {
        QTemporaryDir folder;
        const QString path = folder.filePath("FENTO.DES");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray text = "FENTO 6.03 \r\n3921\r\n0 (Read file at startup: 1=yes 0=no)\r\n";
        file.write(text);
        file.close();
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        Program program(folder.path());
        program.main->show();
        program.main->FirstActivation();
        QVERIFY(program.main->close());
        QVERIFY(program.Asked("Could not save file FENTO.DES. Make sure it is not write-protected!"));
        QCOMPARE(ReadAll(path), text);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter("FENTO.DES"),
                 QStringList{"FENTO.DES"});
    }

    // A bad window line is reported in the message window; the windows before it keep their
    // values, and a batch job goes on.
    void AMalformedWindowLineIsReportedAndTheProgramGoesOn() {
        QTemporaryDir folder;
        QFile file(folder.filePath("FENTO.DES"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("FENTO 6.03 \r\n3921\r\n1 (x)\r\n1 1 5 5 0  a\r\nten 20 30 40 1  b\r\n");
        file.close();
        Program program(folder.path());
        program.state.Flags.BatchMode = 1;
        program.main->show();
        program.main->FirstActivation();
        QVERIFY(!program.state.Flags.DesktopLoaded);
        QVERIFY(!program.main->BatchHasFailed());
        QVERIFY(program.registry.Get<MessageWindow>("Debug")->Text().contains("ERROR:"));
    }

    // A damaged desktop file at the start is reported where the person sees it: in a message
    // window as low as the one placed below the drawing on a common screen, the error lines stay
    // in view after the tips, and the tips follow them.
    void ADesktopFileErrorStaysInViewAfterTheTips() {
        QTemporaryDir folder;
        QVERIFY(WriteDesktopFile(folder, {{8, "850 300 six 300 1  Material list"}}, "0 0 0 0 0  x"));
        Program program(folder.path());
        auto* debug = program.registry.Get<MessageWindow>("Debug");
        debug->resize(480, 89);
        program.main->show();
        program.main->FirstActivation();
        QVERIFY(QTest::qWaitForWindowExposed(debug));
        QCOMPARE(debug->height(), 89);
        QPlainTextEdit* memo = debug->Memo1();
        const auto inView = [memo](const QString& line) {
            for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
                if (block.text() == line) return memo->viewport()->rect().contains(memo->cursorRect(QTextCursor(block)));
            return false;
        };
        QVERIFY(inView(QStringLiteral("ERROR:")));
        QVERIFY(inView(QStringLiteral("  Desktop file line 8: the window's numbers are expected.")));
        QVERIFY(memo->toPlainText().contains(QStringLiteral("Tips to create and solve a problem:")));
    }

    // The desktop save dialog adds ".DES" to a name typed without extension.
    void SavingTheDesktopAddsItsExtension() {
        QTemporaryDir folder;
        QFile file(folder.filePath("FENTO.DES"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("FENTO 6.03 \r\n3921\r\n0 (x)\r\n");
        file.close();
        Program program(folder.path());
        program.main->show();
        program.main->FirstActivation();
        QTimer::singleShot(0, [&folder, &program] {
            auto* dialog = program.main->findChild<QFileDialog*>("SaveDialogDSK");
            QVERIFY(dialog);
            QCOMPARE(dialog->defaultSuffix(), QStringLiteral("DES"));
            dialog->selectFile(folder.filePath("layout"));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        program.main->Action("Savedesktop1")->trigger();
        QVERIFY(ReadAll(folder.filePath("layout.DES")).startsWith("FENTO 6.03 \r\n"));
    }

    void ADesktopFileOfAnotherProgramIsRefused() {
        QTemporaryDir folder;
        QFile file(folder.filePath("FENTO.DES"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("MORVA 6.03 \r\n3921\r\n1 (x)\r\n");
        file.close();
        Program program(folder.path());
        program.main->show();
        program.main->FirstActivation();
        QVERIFY(program.Asked("Desktop file FENTO.DES not OK."));
        QVERIFY(!program.state.Flags.DesktopLoaded);
    }

    void StartupFlagZeroLeavesTheLayoutAndUnchecksTheItem() {
        QTemporaryDir folder;
        QFile file(folder.filePath("FENTO.DES"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("FENTO 6.03 \r\n3921\r\n0 (x)\r\n1 1 300 300 1  a\r\n");
        file.close();
        Program program(folder.path());
        program.main->show();
        program.main->FirstActivation();
        QVERIFY(!program.main->Action("Loaddesktopfileatstartup1")->isChecked());
        QVERIFY(!program.state.Flags.DesktopLoaded);
    }

    void CloseIsRefusedDuringARunAndByCancel() {
        QTemporaryDir folder;
        Program program(folder.path());
        program.main->show();
        program.state.Flags.CalculationRunning = 1;
        QVERIFY(!program.main->close());
        QVERIFY(program.Asked("Stop calculation before quitting FENTO"));
        program.state.Flags.CalculationRunning = 0;

        int dialogs = 0;
        program.main->SetCloseQueryServices(std::make_unique<ProjectServices>(&dialogs));
        program.state.Flags.ProjectSaved = 0;
        program.answers = {platform::ButtonCancel};
        QVERIFY(!program.main->close());
        QVERIFY(program.main->isVisible());
        QCOMPARE(dialogs, 0);
        QVERIFY(!QFile::exists(folder.filePath("FENTO.DES")));

        program.answers = {platform::ButtonYes};  // then the save dialog is cancelled
        QVERIFY(!program.main->close());
        QCOMPARE(dialogs, 1);
        QVERIFY(program.main->isVisible());
    }
};

QTEST_MAIN(MainWindowStartupTest)
#include "MainWindowStartupTest.moc"
