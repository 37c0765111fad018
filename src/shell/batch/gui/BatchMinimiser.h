#pragma once
// Keeps a batch job started with "min" minimised: every window of the program that is shown,
// or brought back from its minimised state, from the start of the run on (the solve window, the
// 3-D view and the message window the run opens, the main window that the start-up maximises)
// is minimised again. It lives as long as the application.

#include <QObject>

namespace fento::gui {

class BatchMinimiser : public QObject {
    Q_OBJECT
public:
    // Minimises every shown window of the application now and every window shown later.
    static void Start();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit BatchMinimiser(QObject* parent) : QObject(parent) {}
};

}  // namespace fento::gui
