#include "post/records/gui/RecordWindows.h"

#include "core/gui/WindowRoles.h"

#include <algorithm>

#include "core/gui/SolveWindow.h"
#include "post/probes/gui/PointProbeWindow.h"
#include "post/records/gui/RecordChartWindow.h"
#include "post/records/gui/SurfaceListDialog.h"
#include "post/records/gui/RecordWindow.h"
#include "post/probes/gui/SetsWindow.h"
#include "shell/gui/MainWindow.h"
#include "shell/gui/WindowRegistry.h"

namespace fento::gui {

namespace {

// Adds window to the solve window's refresh; the solve window is made before these windows.
template <class Window>
Window* FollowRuns(WindowRegistry& registry, Window* window) {
    if (auto* solve = registry.Get<SolveWindow>(QStringLiteral("solvefm"))) solve->AddRefreshListener(window);
    return window;
}

}  // namespace

void RegisterRecordWindows(WindowRegistry& registry, State& state, platform::Diagnostics& diagnostics) {
    // Temperatures replaced without a run (reset, read from a field file, another grid) are
    // shown at once, as the result views show them, not at the windows' next look.
    registry.Register(OrderSetsform, QStringLiteral("Setsform"), [&](QWidget* main) {
        auto* sets = FollowRuns(registry, new SetsWindow(state, main));
        if (auto* mainForm = qobject_cast<MainWindow*>(main))
            QObject::connect(mainForm, &MainWindow::ResultsReplaced, sets, [sets, &state] { sets->RunRefresh(state); });
        return sets;
    });
    registry.Register(OrderAskTempForm, QStringLiteral("AskTempForm"), [&](QWidget* main) {
        auto* probe = FollowRuns(registry, new PointProbeWindow(state, main));
        if (auto* mainForm = qobject_cast<MainWindow*>(main))
            QObject::connect(mainForm, &MainWindow::ResultsReplaced, probe, [probe, &state] { probe->RunRefresh(state); });
        return probe;
    });
    registry.Register(OrderRecordForm1, QStringLiteral("RecordForm1"), [&](QWidget* main) {
        auto* record = FollowRuns(registry, new RecordWindow(state, diagnostics, registry, main));
        // First placement: at the left edge, from a third of the main window's client height
        // down to its bottom. The main window is maximised only after the windows are made, so
        // the place is taken again from its real height when the record window first shows
        // (unless the desktop file placed it).
        if (main) {
            auto place = [main, record] {
                const int client = main->height();
                const int top = client / 3;
                const QMargins frame = FrameMargins(record);
                return QRect(1, top, record->width(), std::max(1, client - top - frame.top() - frame.bottom()));
            };
            const QRect first = place();
            record->move(first.topLeft());
            record->resize(first.size());
            PlaceAtFirstShow(record, [&state, place]() { return state.Flags.DesktopLoaded ? QRect() : place(); });
        }
        if (auto* mainForm = qobject_cast<MainWindow*>(main))
            QObject::connect(mainForm, &MainWindow::UserInterfaceLocked, record, [record](bool locked) {
                locked ? record->LockRecordEditing() : record->UnlockRecordEditing();
            });
        return record;
    });
    registry.Register(OrderChart1form, QStringLiteral("Chart1form"), [&](QWidget* main) {
        auto* record = registry.Get<RecordWindow>(QStringLiteral("RecordForm1"));
        auto* chart = new RecordChartWindow(state, record->recorder(), main);
        // First showing: right of the record window's frame as it is then, level with its top
        // (the desktop file's place replaces this).
        PlaceAtFirstShow(chart, [record] {
            const QRect frame = FrameRect(record);
            return QRect(QPoint(frame.right() + 1, frame.top()), QSize());
        });
        // The first reading error of a refresh shows in the record window at its line.
        QObject::connect(chart, &RecordChartWindow::ReadingError, record, &RecordWindow::ShowReadingError);
        return chart;
    });
    registry.Register(OrderGetRecForm1, QStringLiteral("GetRecForm1"),
                      [&](QWidget* main) {
                          // The record window opens it: it closes back onto the record window.
                          QWidget* record = registry.Find(QStringLiteral("RecordForm1"));
                          return new SurfaceListDialog(state, record ? record : main);
                      });
}

}  // namespace fento::gui
