/*
 * Keeps the File menu's recent-file actions in step with the list: each rebuild drops the old
 * separator and actions and appends new ones, whose triggers emit the entry's zero-based position.
 */
#include "shell/problemfiles/gui/RecentFilesMenu.h"

#include <QAction>
#include <QMenu>

namespace fento::gui {

RecentFilesMenu::RecentFilesMenu(QMenu& fileMenu, TRecentFileList& list, QObject* parent)
    : QObject(parent), menu_(fileMenu), list_(list) {}

void RecentFilesMenu::Rebuild() {
    for (QAction* action : entries_) {
        menu_.removeAction(action);
        // deleteLater leaves the deletion to the event loop, so an action whose triggered handler
        // leads to a rebuild is not destroyed while its signal runs.
        action->deleteLater();
    }
    entries_.clear();
    if (list_.Paths().empty()) return;
    entries_.append(menu_.addSeparator());
    for (std::size_t n = 0; n < list_.Paths().size(); ++n) {
        const int position = static_cast<int>(n);
        QAction* action = menu_.addAction(
            QString::fromStdString(RecentEntryCaption(position + 1, list_.Paths()[n])));
        connect(action, &QAction::triggered, this, [this, position] { emit EntryChosen(position); });
        entries_.append(action);
    }
}

void RecentFilesMenu::AddRecentFile(const std::string& path) {
    list_.AddRecentFile(path);
    Rebuild();
}

}  // namespace fento::gui
