#include "shell/gui/WindowRegistry.h"

namespace fento::gui {

void WindowRegistry::Register(int order, const QString& variable, Factory factory) {
    entries_.emplace(order, Entry{variable, std::move(factory), nullptr});
}

void WindowRegistry::CreateAll(QWidget* mainWindow, const Progress& progress) {
    for (auto& [order, entry] : entries_) {
        if (entry.Window) continue;
        entry.Window = entry.Create(mainWindow);
        entry.Window->setObjectName(entry.Variable);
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
