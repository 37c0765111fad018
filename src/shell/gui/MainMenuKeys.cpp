#include "shell/gui/MainMenuKeys.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QShortcutEvent>
#include <QWindow>

namespace fento::gui {

namespace {

// Watches the keys of the whole application for one main window.
class MainMenuKeyRouter : public QObject {
public:
    MainMenuKeyRouter(QMainWindow& main, QList<QAction*> items) : QObject(&main), main_(&main) {
        for (QAction* item : items) items_.append(item);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            keyWindow_ = KeyWindow(watched);
            return KeepTableEditKey(watched, event);
        }
        if (event->type() == QEvent::Shortcut) return GiveKeyToWindowInFront(watched, event);
        return false;
    }

private:
    // F2 on a table's cell that it edits on that key opens the cell's editor there, ahead of
    // the report preview that the key starts from every other window (and from a list of
    // fixed items).
    static bool KeepTableEditKey(QObject* watched, QEvent* event) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto* table = qobject_cast<QAbstractItemView*>(watched);
        if (key->key() != Qt::Key_F2 || key->modifiers() != Qt::NoModifier || !table ||
            !(table->editTriggers() & QAbstractItemView::EditKeyPressed))
            return false;
        const QModelIndex cell = table->currentIndex();
        if (!cell.isValid() || !(cell.flags() & Qt::ItemIsEditable)) return false;
        event->accept();
        return true;
    }

    bool IsProgramWideItem(const QObject* object) const {
        for (const QPointer<QAction>& item : items_)
            if (item == object) return true;
        return false;
    }

    bool IsProgramWideKey(const QKeySequence& key) const {
        for (const QPointer<QAction>& item : items_)
            if (item && item->shortcuts().contains(key)) return true;
        return false;
    }

    // A key that the window in front has a command of its own for is that window's, whether
    // the key reached one of the main menu's program-wide items alone or together with the
    // window's command (Qt then calls the key ambiguous and would run neither).
    bool GiveKeyToWindowInFront(QObject* watched, QEvent* event) {
        auto* action = qobject_cast<QAction*>(watched);
        if (!action) return false;
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        QWidget* front = keyWindow_ ? keyWindow_.data() : QApplication::activeWindow();
        if (!front || front == main_) return false;
        const bool mainItem = IsProgramWideItem(action);
        if (!mainItem && !(shortcut->isAmbiguous() && IsProgramWideKey(shortcut->key()))) return false;
        QList<QAction*> own;
        for (QAction* candidate : front->findChildren<QAction*>())
            if (!IsProgramWideItem(candidate) && candidate->shortcuts().contains(shortcut->key()))
                own.append(candidate);
        if (own.isEmpty()) return false;
        if (!mainItem && !own.contains(action)) return false;
        for (QAction* candidate : own) {
            if (candidate->isEnabled()) {
                candidate->trigger();
                break;
            }
        }
        return true;
    }

    // The window a key was pressed in: the key is offered to the focus widget (or the window)
    // there before any shortcut is looked for.
    static QWidget* KeyWindow(QObject* watched) {
        if (auto* widget = qobject_cast<QWidget*>(watched)) return widget->window();
        if (auto* window = qobject_cast<QWindow*>(watched))
            for (QWidget* topLevel : QApplication::topLevelWidgets())
                if (topLevel->windowHandle() == window) return topLevel;
        return nullptr;
    }

    QPointer<QMainWindow> main_;
    QPointer<QWidget> keyWindow_;
    QList<QPointer<QAction>> items_;
};

}  // namespace

void MakeKeysProgramWide(QMainWindow& main, std::initializer_list<const char*> itemNames) {
    QList<QAction*> items;
    for (const char* name : itemNames) {
        if (auto* item = main.findChild<QAction*>(QString::fromLatin1(name))) {
            item->setShortcutContext(Qt::ApplicationShortcut);
            items.append(item);
        }
    }
    qApp->installEventFilter(new MainMenuKeyRouter(main, items));
}

}  // namespace fento::gui
