// The application shell's small windows: project notes, warning, reset and default-material
// dialogs, and questions in a batch run.

#include <QCheckBox>
#include <QLabel>
#include <QFile>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <random>

#include "ShellTestSupport.h"
#include "core/model/Grid.h"
#include "shell/system/gui/AboutBox.h"
#include "shell/settings/gui/DefaultMaterialDialog.h"
#include "shell/messages/gui/ProjectNotesWindow.h"
#include "shell/run/gui/ResetDialog.h"
#include "shell/messages/gui/WarningWindow.h"

using namespace fento;
using namespace fento::gui;
using fento::gui::test::Program;

namespace {
void WriteFile(const QString& path, int bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(bytes, 'x'));
}

// Runs the reset dialog, ticking and unticking as told, and presses OK or Cancel.
ResetChoice RunReset(ResetDialog& form, bool untickTemperatures, bool ok) {
    QTimer::singleShot(0, [&form, untickTemperatures, ok] {
        if (untickTemperatures) form.findChild<QCheckBox*>("ResetTemp")->setChecked(false);
        ok ? form.accept() : form.reject();
    });
    return form.RunResetDialog();
}
}  // namespace

class ShellWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void TypingANoteMakesTheProjectUnsavedAndTheTextIsCut() {
        State state;
        ProjectNotesWindow notes(state);
        QCOMPARE(notes.windowTitle(), QStringLiteral("Project notes"));
        notes.SetNotesText(QString(12000, 'a'));
        QCOMPARE(notes.NotesText().size(), ProjectNotesWindow::MaxLength);
        QVERIFY(state.Flags.ProjectSaved);  // text from a file leaves the project saved

        notes.Memo1()->moveCursor(QTextCursor::End);
        QTest::keyClicks(notes.Memo1(), "b");
        QVERIFY(!state.Flags.ProjectSaved);
        QCOMPARE(notes.NotesText().size(), ProjectNotesWindow::MaxLength);
    }

    void WarningTextsByKind() {
        State state;
        WarningWindow warning(state);
        warning.ShowWarning(1);  // geometry up to date: nothing to say
        QVERIFY(warning.Text().isEmpty());
        QVERIFY(warning.isVisible());
        state.Flags.GeometryUpToDate = 0;
        warning.ShowWarning(1);
        QVERIFY(warning.Text().startsWith("The content in the pre-processor has changed."));
        // Another run: the window starts empty and says what is true of this one.
        warning.ClearWarning();
        QVERIFY(warning.Text().isEmpty() && !warning.isVisible());
        warning.ShowWarning(2);
        QVERIFY(warning.Text().startsWith("INFO: The default boundary condition type is non-adiabatic.\n"));
        QVERIFY(warning.Text().endsWith("  stop criterion for temperatures instead of the one for heat flow."));
        // The same run on an out-of-date drawing: the notice comes first, the rest stays.
        warning.ShowWarning(1);
        QVERIFY(warning.Text().startsWith("The content in the pre-processor has changed."));
        QVERIFY(warning.Text().endsWith("  stop criterion for temperatures instead of the one for heat flow."));
        // The notice stands on its own light orange (10930928 as BGR); a corner of the memo below
        // the text shows it.
        auto* memo = warning.findChild<QPlainTextEdit*>("Memo1");
        QVERIFY(memo);
        const QImage picture = memo->viewport()->grab().toImage();
        QCOMPARE(picture.pixelColor(picture.width() - 4, picture.height() - 4), QColor(0xF0, 0xCA, 0xA6));
    }

    void ResetDialogGivesTheTickedChoices() {
        ResetDialog form;
        ResetChoice choice = RunReset(form, true, true);
        QVERIFY(!choice.Cancelled);
        QVERIFY(choice.ResetCalc);
        QVERIFY(!choice.ResetTemp);
        QVERIFY(!choice.ClearRecorder);  // no record window: not offered, reported unticked
        QVERIFY(RunReset(form, false, false).Cancelled);

        form.SetRecordHasLines([] { return true; });
        choice = RunReset(form, false, true);
        QVERIFY(choice.ResetCalc && choice.ResetTemp && choice.ClearRecorder);
    }

    void DefaultMaterialDialogListsAndWritesTheChoice() {
        QTemporaryDir folder;
        WriteFile(folder.filePath("en_din.mtl"), 3000);
        WriteFile(folder.filePath("ENGLISH.MTL"), 1024);
        Program program(folder.path());
        auto* dialog = program.registry.Get<DefaultMaterialDialog>("Defaultmtlform");
        dialog->show();
        QTreeWidget* list = dialog->ListView1();
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("ENGLISH.MTL"));
        QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("2"));
        QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("EN_DIN.MTL"));
        QCOMPARE(list->topLevelItem(1)->text(2), QStringLiteral("3"));
        QCOMPARE(list->topLevelItem(1)->text(4), QStringLiteral("In German"));
        // Each date is shown whole, and every column lies inside the dialog.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        for (int row = 0; row < 2; ++row) {
            const QString date = list->topLevelItem(row)->text(3);
            QVERIFY2(list->fontMetrics().horizontalAdvance(date) + 8 <= list->columnWidth(3), qPrintable(date));
        }
        QVERIFY(list->header()->length() <= list->viewport()->width());
        auto* set = dialog->findChild<QPushButton*>("Btnset");
        QVERIFY(!set->isEnabled());

        list->setCurrentItem(list->topLevelItem(0));
        QVERIFY(set->isEnabled());
        program.answers = {platform::ButtonYes};  // also open it now
        std::string loaded;
        dialog->SetMaterialFileLoader([&loaded](const std::string& path) { loaded = path; });
        set->click();
        QVERIFY(program.Asked("The default material file will now be ENGLISH.MTL when FENTO "
                              "starts. Do you also want to open this material file now?"));
        QCOMPARE(program.state.Files.InitialMaterialFile, std::string("ENGLISH.MTL"));
        QCOMPARE(program.state.Files.MaterialFileName, std::string("ENGLISH.MTL"));
        QCOMPARE(dialog->Label1Text(), QStringLiteral("Default file name: ENGLISH.MTL"));
        QVERIFY(QString::fromStdString(loaded).endsWith("/ENGLISH.MTL"));
        QFile written(folder.filePath("Default_MTL_Filename.txt"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().startsWith("ENGLISH.MTL\r\n\r\nENGLISH.MTL\r\nen_din.mtl\r\n\r\n"));

        // A file gone since the listing changes only the initial name and says so.
        QFile::remove(folder.filePath("en_din.mtl"));
        list->setCurrentItem(list->topLevelItem(1));
        dialog->BtnopenClick();
        QCOMPARE(program.state.Files.InitialMaterialFile, std::string("en_din.mtl"));
        QCOMPARE(program.state.Files.MaterialFileName, std::string("ENGLISH.MTL"));
        QVERIFY(program.Asked("Could not find " + program.state.Files.StartDir + "en_din.mtl."));
    }

    // Files are found and recorded under their names on disk, whatever their case; a start-up
    // directory without material files lists nothing, also with material files beside the
    // program.
    void DefaultMaterialDialogKeepsNamesOnDiskAndListsOnlyTheStartFolder() {
        QTemporaryDir folder;
        WriteFile(folder.filePath("Mixed.Mtl"), 10);
        const QString besideProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/BESIDE_THE_PROGRAM.MTL");
        WriteFile(besideProgram, 2048);
        const auto removeIt = qScopeGuard([&besideProgram] { QFile::remove(besideProgram); });
        Program program(folder.path());
        auto* dialog = program.registry.Get<DefaultMaterialDialog>("Defaultmtlform");
        std::string loaded;
        dialog->SetMaterialFileLoader([&loaded](const std::string& path) { loaded = path; });
        dialog->show();
        QTreeWidget* list = dialog->ListView1();
        QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("MIXED.MTL"));
        list->setCurrentItem(list->topLevelItem(0));
        program.answers = {platform::ButtonYes};
        dialog->findChild<QPushButton*>("Btnset")->click();
        QVERIFY(program.Asked("The default material file will now be Mixed.Mtl when FENTO "
                              "starts. Do you also want to open this material file now?"));
        QCOMPARE(program.state.Files.MaterialFileName, std::string("Mixed.Mtl"));
        QCOMPARE(loaded, QDir(folder.path()).filePath("Mixed.Mtl").toStdString());
        QFile written(folder.filePath("Default_MTL_Filename.txt"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().startsWith("Mixed.Mtl\r\n\r\nMixed.Mtl\r\n\r\n"));

        // Without a row chosen, the recorded name opens the file whatever the case it is given in.
        dialog->hide();
        program.state.Files.InitialMaterialFile = "MIXED.MTL";
        dialog->show();
        loaded.clear();
        dialog->BtnopenClick();
        QCOMPARE(program.state.Files.InitialMaterialFile, std::string("Mixed.Mtl"));
        QCOMPARE(loaded, QDir(folder.path()).filePath("Mixed.Mtl").toStdString());

        // No material file in the start-up directory: an empty list, and nothing to set or open.
        dialog->hide();
        QFile::remove(folder.filePath("Mixed.Mtl"));
        dialog->show();
        QCOMPARE(list->topLevelItemCount(), 0);
        QVERIFY(!dialog->findChild<QPushButton*>("Btnset")->isEnabled());
        QVERIFY(!dialog->findChild<QPushButton*>("Btnopen")->isEnabled());
    }

    // Once the update folder's address is set, a start now and then offers the check; Yes
    // shows the update window, which tells what the check found.
    void AStartOffersTheUpdateCheckOnceAnAddressIsSet() {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("FENTO"),
                           QStringLiteral("FENTO"));
        // Nothing listens there: the check fails at once and says so.
        settings.setValue(QStringLiteral("Updates/Folder"), QStringLiteral("https://127.0.0.1:1/UpdateInfo/FENTO/6/"));
        settings.sync();
        // A seed whose first draw falls in the fifth of the starts that offer the check.
        unsigned seed = 0;
        for (std::mt19937 draw(seed); std::uniform_int_distribution<int>(0, 99)(draw) >= 20; draw.seed(++seed)) {}
        QTemporaryDir folder;
        Program program(fento::gui::test::WithQuietDesktopFile(folder).path());
        program.state.Random.seed(seed);
        program.answers = {platform::ButtonYes};
        QTRY_VERIFY(program.Asked("Check for updates?"));
        QWidget* updates = program.registry.Find("UpdateForm");
        QVERIFY(updates->isVisible());
        QTRY_COMPARE(program.boxes.size(), std::size_t(2));  // the failed fetch
        settings.remove(QStringLiteral("Updates/Folder"));
        settings.sync();
    }

    void TheAboutBoxGivesTheMemoryNeedOfTheGridLimit() {
        QTemporaryDir folder;
        Program program(folder.path());
        auto* about = program.registry.Get<AboutBox>("AboutBoxForm");
        about->show();
        const QString expected = MaxCells == 130 ? QStringLiteral("Memory requirement: 87 MB")
                                                 : QStringLiteral("Memory requirement: 217 MB");
        QCOMPARE(about->Memreq->text(), expected);
        QVERIFY(about->Memreq->fontMetrics().horizontalAdvance(expected) <= about->Memreq->width());
    }

    void ABatchRunAnswersEveryQuestionWithItsDefaultAndLogsIt() {
        QTemporaryDir folder;
        Program program(folder.path());
        program.state.Flags.BatchMode = 1;
        program.answers = {platform::ButtonYes};
        const platform::Button answer = program.diagnostics.MessageBox(
            platform::MessageKind::Confirmation, "Check for updates?",
            platform::ButtonYes | platform::ButtonNo, platform::ButtonNo);
        QCOMPARE(answer, platform::ButtonNo);
        QVERIFY(program.boxes.empty());
        program.diagnostics.Notify(platform::MessageKind::Information, "Nothing to solve.");
        QCOMPARE(program.batchLog,
                 (std::vector<std::string>{"Check for updates? -> No (answered by the batch job)", "Nothing to solve."}));
    }
};

QTEST_MAIN(ShellWindowsTest)
#include "ShellWindowsTest.moc"
