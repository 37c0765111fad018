#include "shell/gui/WindowRegistry.h"

#include "core/gui/WindowRoles.h"

namespace fento::gui {

namespace {

// The windows that do not stay above the main window: the material editor and the default
// material dialog (find, replace and the climate import set their own role).
bool IsPlainWindow(const QString& variable) {
    return variable == QLatin1String("MatEditForm") || variable == QLatin1String("Defaultmtlform");
}

void GiveRole(QWidget* window, QWidget* mainWindow, const QString& variable) {
    if (window == mainWindow || !window->isWindow()) return;
    if (IsPlainWindow(variable)) SetPlainWindowRole(window, window->windowType());
    else SetSecondaryWindowRole(window, window->windowType());
}

}  // namespace

void WindowRegistry::Register(int order, const QString& variable, Factory factory) {
    entries_.emplace(order, Entry{variable, std::move(factory), nullptr});
}

void WindowRegistry::CreateAll(QWidget* mainWindow, const Progress& progress) {
    if (mainWindow && !ProgramMainWindow()) SetMainWindow(mainWindow);
    for (auto& [order, entry] : entries_) {
        if (entry.Window) continue;
        entry.Window = entry.Create(mainWindow);
        // A window made by another one that is not there (a view's own dialog) has no entry.
        if (!entry.Window) continue;
        entry.Window->setObjectName(entry.Variable);
        GiveRole(entry.Window, mainWindow, entry.Variable);
        createdOrder_.push_back(entry.Variable);
        if (progress) progress(order);
    }
}

QWidget* WindowRegistry::Find(const QString& variable) const {
    for (const auto& [order, entry] : entries_)
        if (entry.Variable == variable) return entry.Window;
    return nullptr;
}

}  // namespace fento::gui
