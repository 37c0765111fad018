// The recent-file list stored through QSettings: the INI file's section and value names.

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "shell/problemfiles/RecentFileList.h"
#include "shell/settings/gui/QtSettingsStore.h"

class QtSettingsStoreTest : public QObject {
    Q_OBJECT

private slots:
    void RecentFilesAreStoredInTheirIniFileAndReadBack() {
        QTemporaryDir home;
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

        fento::TRecentFileList reloaded(&store);
        reloaded.IniFileName = "RecFile";
        reloaded.MaxRecFiles = 10;
        reloaded.Load();
        QCOMPARE(reloaded.Paths(), list.Paths());
    }
};

QTEST_GUILESS_MAIN(QtSettingsStoreTest)
#include "QtSettingsStoreTest.moc"
