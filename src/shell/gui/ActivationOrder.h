#pragma once
// ActivationOrder: the order in which the program's windows were last made active. A window
// kept above the main window is covered only by a window made active after it that overlaps it; the
// main window's commands use this to tell a window in front from one that is only shown.
// A window the program raises counts as in front from then on.

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace fento::gui {

class ActivationOrder : public QObject {
public:
    explicit ActivationOrder(QObject* parent);

    // True when a shown window other than `window` and `ignored` was made active after `window`
    // (or at all, when `window` never was) and overlaps it; `window`'s own dialogs do not count.
    bool Covered(const QWidget* window, const QWidget* ignored) const;
    // The program raised window above the others (the window system may activate it later).
    void BroughtToFront(QWidget* window);
    // `windows` from the back to the front as they were last made active: windows never made
    // active first, in the order given, the most recently active one last.
    QList<QWidget*> BackToFront(QList<QWidget*> windows) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPointer<QWidget>> order_;  // least recently active first
};

}  // namespace fento::gui
