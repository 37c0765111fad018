// The recent-file entries of the File menu.

#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

#include "shell/problemfiles/gui/RecentFilesMenu.h"

// Each case builds a fresh menu holding one command, wraps it with an empty recent list capped at
// ten entries, and checks the entries, their labels and the signal.
class RecentFilesMenuTest : public QObject {
    Q_OBJECT

private slots:
    void EntriesFollowTheListBelowTheFileCommands() {
        QMenu menu;
        menu.addAction(QStringLiteral("E&xit"));
        fento::TRecentFileList list;
        list.MaxRecFiles = 10;
        fento::gui::RecentFilesMenu recent(menu, list);
        recent.Rebuild();
        // With an empty list, rebuilding adds nothing, not even a separator.
        QCOMPARE(menu.actions().size(), 1);

        recent.AddRecentFile("/p/a.dat");
        recent.AddRecentFile("/p/R&D.q7p");
        // Adding a.dat again keeps one entry for it, placed first, so three adds give a separator
        // plus two entries.
        recent.AddRecentFile("/p/a.dat");
        const QList<QAction*> actions = menu.actions();
        QCOMPARE(actions.size(), 4);
        QVERIFY(actions[1]->isSeparator());
        QCOMPARE(actions[2]->text(), QStringLiteral("&1 /p/a.dat"));
        // The ampersand in the path is doubled so Qt shows it literally rather than as a mnemonic,
        // while the leading "&2" makes 2 the entry's shortcut.
        QCOMPARE(actions[3]->text(), QStringLiteral("&2 /p/R&&D.q7p"));

        QSignalSpy chosen(&recent, &fento::gui::RecentFilesMenu::EntryChosen);
        actions[3]->trigger();
        QCOMPARE(chosen.count(), 1);
        // Triggering the second entry emits EntryChosen with its zero-based index, 1.
        QCOMPARE(chosen.at(0).at(0).toInt(), 1);
    }
};

QTEST_MAIN(RecentFilesMenuTest)
#include "RecentFilesMenuTest.moc"
