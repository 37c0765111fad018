// The recent-file list stored through QSettings: the INI file's section and value names.

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QSet>
#include <QtTest>

#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "shell/problemfiles/RecentFileList.h"
#include "shell/settings/gui/QtSettingsStore.h"

// Qt test object. Each private slot is one test case, run by QTEST_GUILESS_MAIN below.
class QtSettingsStoreTest : public QObject {
    Q_OBJECT

private slots:
    // A stale File7 is written first. After two additions the INI section must hold only File1,
    // File2 and Num, newest first, so the whole section is rewritten. A & in a path is stored as
    // it stands.
    void RecentFilesAreStoredInTheirIniFileAndReadBack() {
        QTemporaryDir home;
        // Points the user-scope INI path at a temporary folder, so the file lands under home/FENTO
        // and no real user settings are touched.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
        fento::gui::QtSettingsStore store;
        store.WriteValue("RecFile", "RecentFiles", "File7", "stale");

        fento::TRecentFileList list(&store);
        list.IniFileName = "RecFile";
        list.MaxRecFiles = 10;
        list.AddRecentFile("/work/Wall.dat");
        list.AddRecentFile("/work/R&D/plate.Q7P");

        QFile ini(home.path() + "/FENTO/RecFile.ini");
        QVERIFY(ini.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(ini.readAll());
        QCOMPARE(text.trimmed(), QStringLiteral("[RecentFiles]\nFile1=/work/R&D/plate.Q7P\n"
                                                "File2=/work/Wall.dat\nNum=2"));

        // A second list on the same store reads the file back and must give the same paths in the
        // same order.
        fento::TRecentFileList reloaded(&store);
        reloaded.IniFileName = "RecFile";
        reloaded.MaxRecFiles = 10;
        reloaded.Load();
        QCOMPARE(reloaded.Paths(), list.Paths());
    }

    // Twelve programs of one user (parallel project jobs) each add their file at the same
    // moment: the list holds the ten most recent of them, each once, and its count matches.
    void ParallelProgramsKeepTheListWhole() {
        // Each child loads the list and then blocks reading the pipe. Once the parent closes its
        // ends, every read returns at end of file together, so all twelve add their paths at
        // nearly the same moment.
        QTemporaryDir home;
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
        constexpr int Programs = 12;
        int gate[2];
        QCOMPARE(pipe(gate), 0);
        std::vector<pid_t> children;
        for (int n = 0; n < Programs; ++n) {
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                close(gate[1]);
                fento::gui::QtSettingsStore store;
                fento::TRecentFileList list(&store);
                list.IniFileName = "RecFile";
                list.MaxRecFiles = 10;
                list.Load();
                char byte;
                (void)!read(gate[0], &byte, 1);  // all start together once the gate closes
                list.AddRecentFile("/work/par" + std::to_string(n) + ".q7p");
                // _exit ends the child without running the exit handlers it shares with the parent
                // through fork.
                _exit(0);
            }
            children.push_back(child);
        }
        // The children closed their own write ends, so closing the parent's write end is what
        // releases their reads.
        close(gate[0]);
        close(gate[1]);
        for (const pid_t child : children) {
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        QSettings ini(home.path() + "/FENTO/RecFile.ini", QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("RecentFiles"));
        QCOMPARE(ini.value(QStringLiteral("Num")).toString(), QStringLiteral("10"));
        // Ten File entries plus Num make eleven keys, so interleaved writes left no stale or extra
        // entry.
        QCOMPARE(ini.childKeys().size(), 11);
        QSet<QString> paths;
        for (int n = 1; n <= 10; ++n) {
            const QString path = ini.value(QStringLiteral("File%1").arg(n)).toString();
            QVERIFY2(path.startsWith(QStringLiteral("/work/par")), qPrintable(path));
            paths.insert(path);
        }
        // Ten distinct paths show that no program's path was stored twice.
        QCOMPARE(paths.size(), 10);
    }
};

QTEST_GUILESS_MAIN(QtSettingsStoreTest)
#include "QtSettingsStoreTest.moc"
