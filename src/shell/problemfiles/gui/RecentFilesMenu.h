#pragma once
// The recent-file entries at the end of the File menu: a separator, then "&1 path", "&2 path" …
// rebuilt from the list whenever it changes. Choosing an entry emits its position.

#include <QObject>
#include <QList>

#include "shell/problemfiles/RecentFileList.h"

class QAction;
class QMenu;

namespace fento::gui {

class RecentFilesMenu : public QObject {
    Q_OBJECT
public:
    RecentFilesMenu(QMenu& fileMenu, TRecentFileList& list, QObject* parent = nullptr);

    // Removes the old entries and adds one per path of the list.
    void Rebuild();
    // Adds a path to the list and rebuilds the entries.
    void AddRecentFile(const std::string& path);

signals:
    void EntryChosen(int position);

private:
    QMenu& menu_;
    TRecentFileList& list_;
    QList<QAction*> entries_;  // the separator first
};

}  // namespace fento::gui
