#pragma once
// The program's windows in their start-up order. Each window registers a factory under its
// place in the creation order and its variable name; CreateAll builds them in that order with
// the main window as parent. A window that is not built yet simply has no entry: code that
// reaches another window looks it up and does nothing when it is not there.

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>

#include "core/gui/WindowDirectory.h"

namespace fento::gui {

class WindowRegistry : public WindowDirectory {
public:
    using Factory = std::function<QWidget*(QWidget* mainWindow)>;
    using Progress = std::function<void(int order)>;

    // order: place in the creation order (the main window is 1); variable: the window's name.
    void Register(int order, const QString& variable, Factory factory);

    // Creates every registered window in order; progress is called after each one.
    void CreateAll(QWidget* mainWindow, const Progress& progress = {});

    // A created window, or nullptr.
    QWidget* Find(const QString& variable) const override;
    template <class Window>
    Window* Get(const QString& variable) const {
        return qobject_cast<Window*>(Find(variable));
    }
    // The variable names of the created windows, in creation order.
    QList<QString> CreatedOrder() const { return createdOrder_; }

private:
    struct Entry {
        QString Variable;
        Factory Create;
        QWidget* Window = nullptr;
    };
    std::multimap<int, Entry> entries_;
    QList<QString> createdOrder_;
};

}  // namespace fento::gui
