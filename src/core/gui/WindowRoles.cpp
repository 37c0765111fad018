#include "core/gui/WindowRoles.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <utility>

#include "core/gui/WindowOwnerHint.h"

namespace fento::gui {

namespace {

QPointer<QWidget> mainWindowOfProgram;
// The window HandFocusBack gave the focus to, until a window of the program has the focus again.
QPointer<QWidget> focusOnItsWayBack;

// The frame last seen on a shown window; until then a frame with a title bar that is rather
// too high than too low, so that a first placement never puts a title bar off the screen.
QMargins lastSeenFrame(4, 30, 4, 4);

// Platforms without a window manager (the offscreen one of the tests) have no frame to guess
// before a window is shown.
bool DrawsFrames() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void SetRole(QWidget* window, Qt::WindowType kind) {
    Qt::WindowFlags flags = window->windowFlags();
    flags &= ~Qt::WindowType_Mask;
    flags &= ~Qt::WindowStaysOnTopHint;
    flags |= kind;
    if (flags != window->windowFlags()) window->setWindowFlags(flags);
}

QRect MainMenuAreaFor(const QWidget* window);

// Whether a frame lies partly off its screen or over the main window's menu bar.
bool FrameOutOfPlace(const QWidget* window, const QRect& frame) {
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen) screen = window->screen();
    if (!screen) return false;
    return KeepFrameOnScreen(frame, screen->availableGeometry(), MainMenuAreaFor(window)) != frame;
}

// The place a window was given before the window manager had framed it: its frame's top-left
// corner and its client area's size, as asked for (not yet kept on the screen with the real
// frame).
constexpr const char* WantedPlaceProperty = "fentoWantedPlace";
// The client size the window was given with it: a window resized since (by its own content at
// its first showing) keeps its new size.
constexpr const char* GivenSizeProperty = "fentoGivenSize";

// The place still to be taken by a window placed before it had a frame (null when none).
QRect PendingPlace(const QWidget* window) {
    const QVariant wanted = window->property(WantedPlaceProperty);
    if (!wanted.isValid()) return {};
    QRect place = wanted.toRect();
    if (window->size() != window->property(GivenSizeProperty).toSize()) place.setSize(window->size());
    return place;
}

// The frame the window system has given a shown window, or none yet. The widget's own copy of
// the frame (frameGeometry, pos) is not brought up to date when the window manager frames a
// window whose native window was made before it was first shown; the window handle's is.
constexpr const char* LastFrameProperty = "fentoLastFrame";

QMargins ShownFrame(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    if (!DrawsFrames() || !window->isVisible() || !handle || !handle->handle()) return {};
    const QMargins margins = handle->frameMargins();
    if (margins.top() <= 0) return {};
    // Kept for when the window is hidden: the handle forgets its frame then, and the widget's
    // copy may never have had it.
    if (!window->isMaximized() && !window->isFullScreen())
        const_cast<QWidget*>(window)->setProperty(LastFrameProperty, QVariant::fromValue(margins));
    return margins;
}

bool HasShownFrame(const QWidget* window) { return ShownFrame(window).top() > 0; }

// The frame of a window that has been framed, as the window handle or else the widget knows it
// (the widget keeps it after the window was hidden); none for a window never framed.
QMargins KnownFrame(const QWidget* window) {
    QMargins margins = ShownFrame(window);
    if (margins.top() > 0) return margins;
    if (const QVariant last = window->property(LastFrameProperty); last.isValid() && !window->isVisible())
        return last.value<QMargins>();
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    margins = QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                       frame.bottom() - client.bottom());
    return margins.top() > 0 ? margins : QMargins();
}

// Once the window manager has framed a window that was placed before it had a frame, the
// window gets its place again with the real frame: the frame's corner where it was asked for,
// the whole frame on the screen and off the main menu bar.
void PlaceOnceFramed(QWidget* window) {
    const QRect wanted = PendingPlace(window);
    if (wanted.isNull() || !window->isVisible() || !HasShownFrame(window)) return;
    window->setProperty(WantedPlaceProperty, QVariant());
    FrameMargins(window);  // the windows placed after it expect this frame
    if (window->isMaximized() || window->isFullScreen()) return;
    PlaceOnScreen(window, wanted);
}

// A shown window placed before it had a frame is looked at until the window manager has framed
// it: the frame can come after the window's first exposure, and on a busy desktop much later.
void WatchForFrame(QWidget* window) {
    static constexpr const char* Name = "fentoFrameWatch";
    if (auto* running = window->findChild<QTimer*>(QLatin1String(Name), Qt::FindDirectChildrenOnly)) {
        running->setProperty("deadline", QDateTime::currentMSecsSinceEpoch() + 10000);
        return;
    }
    auto* timer = new QTimer(window);
    timer->setObjectName(QLatin1String(Name));
    timer->setInterval(20);
    timer->setProperty("deadline", QDateTime::currentMSecsSinceEpoch() + 10000);
    QObject::connect(timer, &QTimer::timeout, window, [window, timer] {
        PlaceOnceFramed(window);
        if (!window->property(WantedPlaceProperty).isValid() ||
            QDateTime::currentMSecsSinceEpoch() > timer->property("deadline").toLongLong()) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// The place a window had when last seen neither maximised nor minimised (NormalWindowPlace),
// and the one before it: the window manager may hand the program a maximised window's new size
// before it says that the window is maximised, and that size is then taken back.
constexpr const char* NormalPlaceProperty = "fentoNormalPlace";
constexpr const char* PlaceBeforeProperty = "fentoPlaceBefore";
constexpr Qt::WindowStates NotNormal = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

void NoteNormalPlace(QWidget* window) {
    if (!window->isVisible() || (window->windowState() & NotNormal) || !HasShownFrame(window)) return;
    const QRect place = WindowPlace(window);
    const QRect last = window->property(NormalPlaceProperty).toRect();
    if (place == last) return;
    window->setProperty(PlaceBeforeProperty, last);
    window->setProperty(NormalPlaceProperty, place);
}

// Taken back only when the last place is a maximised one: as wide and as high, with its frame,
// as the available screen, which a normal window kept on the screen never is unless it fills
// it. A window manager that says the window is maximised before it sends the new size leaves the
// last place a normal one of the same size (a window moved and then maximised), which is kept.
void TakeBackMaximisedPlace(QWidget* window) {
    if (!(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return;
    const QRect last = window->property(NormalPlaceProperty).toRect();
    if (!last.isValid() || last.size() != window->size() || !window->screen()) return;
    const QSize framed = last.size().grownBy(FrameMargins(window));
    const QSize available = window->screen()->availableGeometry().size();
    if (framed.width() >= available.width() && framed.height() >= available.height())
        window->setProperty(NormalPlaceProperty, window->property(PlaceBeforeProperty));
}

// Tells the window manager, each time a secondary window of the normal kind has been shown,
// that its parent's window owns it (for dialogs and tool windows Qt does so itself).
class OwnerKeeper : public QObject {
public:
    static constexpr const char* Name = "fentoOwnerKeeper";
    explicit OwnerKeeper(QWidget* window) : QObject(window) {
        setObjectName(QLatin1String(Name));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWidget*>(parent());
        // The window manager frames a window before it maps it: when the window is exposed,
        // its frame is known.
        if (event->type() == QEvent::Expose && watched == window->windowHandle()) {
            ShownFrame(window);  // remembered for when the window is hidden
            PlaceOnceFramed(window);
            // Exposed, the window is one the window manager has taken on: the owner written
            // before may have come too early for it to keep the window above the owner (a
            // dialog shown together with its view); written again now, it holds.
            if (window->windowHandle()->isExposed() && std::exchange(ownerToConfirm_, false)) WriteOwnerWhenShown();
        }
        if (event->type() == QEvent::Show && watched == parent()) {
            // Wherever its first place came from (its own rule, the desktop file or none), a
            // window opens with its whole frame on the screen and off the main menu bar.
            // A window that no rule placed opens in the middle of the screen.
            auto* shown = static_cast<QWidget*>(watched);
            if (!std::exchange(placed_, true) && DrawsFrames() && !shown->property(WantedPlaceProperty).isValid()) {
                // (A window placed before it had a frame gets its place again once it has one:
                // PlaceOnceFramed.)
                QRect wanted(FramePosition(shown), shown->size());
                QRect frame(wanted.topLeft(), shown->size().grownBy(FrameMargins(shown)));
                if (!shown->testAttribute(Qt::WA_Moved) && shown->screen()) {
                    frame.moveCenter(shown->screen()->availableGeometry().center());
                    wanted.moveTopLeft(frame.topLeft());
                }
                // A window whose place is right keeps it exactly as it was given.
                if (!shown->testAttribute(Qt::WA_Moved) || FrameOutOfPlace(shown, frame))
                    PlaceOnScreen(shown, wanted);
            }
            if (shown->property(WantedPlaceProperty).isValid()) WatchForFrame(shown);
            if (QWindow* handle = shown->windowHandle(); handle && handle != watchedHandle_) {
                handle->installEventFilter(this);
                watchedHandle_ = handle;
            }
            ownerToConfirm_ = true;
            WriteOwnerWhenShown();
        }
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && watched == parent())
            NoteNormalPlace(window);
        if (event->type() == QEvent::WindowStateChange && watched == parent()) TakeBackMaximisedPlace(window);
        // A window minimised alone lost its owner (MinimisedAlone); restored, it gets it back.
        if (event->type() == QEvent::WindowStateChange && watched == parent()) {
            const auto* change = static_cast<QWindowStateChangeEvent*>(event);
            if ((change->oldState() & Qt::WindowMinimized) && !window->isMinimized()) WriteOwnerWhenShown();
        }
        return false;
    }

private:
    // After the window system has shown the window: Qt clears the owner of a window of the
    // normal kind while it does. A show handler that lets events run (a view that draws its
    // first picture) runs this before the window system has the window: it is written once the
    // window's handle is shown. Qt writes the owner of dialogs and tool windows itself, at a
    // moment when the window manager may not keep them above it yet (a dialog shown together
    // with a view that gets its own owner only now); theirs is written again here too, as for
    // a window restored from being minimised alone (it is not shown again).
    void WriteOwnerWhenShown() {
        QTimer::singleShot(0, this, [this] {
            auto* window = static_cast<QWidget*>(parent());
            if (!window->isVisible() || !window->parentWidget()) return;
            const QWindow* handle = window->windowHandle();
            // An owner shown in the same step is waited for as well (a hidden one is not).
            const QWidget* owner = window->parentWidget()->window();
            const bool ownerComing = owner->isVisible() && owner->windowHandle() && !owner->windowHandle()->isVisible();
            if (!handle || !handle->isVisible() || ownerComing) {
                WriteOwnerWhenShown();
                return;
            }
            WriteWindowOwner(window, window->parentWidget());
            TellOwnedWindows(window);
        });
    }

    // The window manager keeps a shown dialog above its owner only from the owner it was told
    // of: a dialog shown with a window that got its own owner just now is not kept above the
    // main window, and one left open while its owner was closed (closing destroys the native
    // window) names a window that no longer exists. The owner is told to them again.
    static void TellOwnedWindows(QWidget* window) {
        for (QWidget* owned : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QWindow* handle = owned->windowHandle();
            if (owned->isWindow() && owned->isVisible() && !owned->isMinimized() && handle && handle->isVisible())
                WriteWindowOwner(owned, window);
        }
    }

    bool placed_ = false;
    bool ownerToConfirm_ = false;
    QPointer<QWindow> watchedHandle_;
};

// The one of main's own windows that window belongs to (window itself, or the window of the
// program that owns it), or null when window is main or none of main's.
QWidget* OwnWindowOf(QWidget* window, const QWidget* main) {
    QWidget* own = window ? window->window() : nullptr;
    while (own && own != main) {
        QWidget* owner = own->parentWidget() ? own->parentWidget()->window() : nullptr;
        if (owner == main) return own;
        own = owner;
    }
    return nullptr;
}

// The window manager minimises a window together with the window that owns it, and that one
// with every window it owns: minimising one secondary window takes the main window and all the
// others with it. When the window manager minimises the main window, the window meant is the
// one a taskbar (or another program) has just asked it to minimise; with no such request, it
// was a window's own minimise button, which makes that window the active one first. A secondary
// window meant loses its owner, so that it stays minimised alone, and the main window comes
// back in the state it had, the other windows with it. The main window itself asked for takes
// every window with it, as does the program's own minimising (another application became
// active).
class MinimisedAlone : public QObject {
public:
    explicit MinimisedAlone(QWidget* main) : QObject(main) {
        main->installEventFilter(this);
        WatchMinimiseRequests();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != parent() || event->type() != QEvent::WindowStateChange || !event->spontaneous())
            return false;
        auto* main = static_cast<QWidget*>(parent());
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        if (!main->isMinimized() || (change->oldState() & Qt::WindowMinimized)) return false;
        QWidget* asked = TakeMinimiseRequest();
        if (asked && asked->window() == main) return false;
        const QPointer<QWidget> minimised = OwnWindowOf(asked ? asked : QApplication::activeWindow(), main);
        if (!minimised) return false;
        QTimer::singleShot(0, this, [this, minimised] {
            auto* main = static_cast<QWidget*>(parent());
            if (!minimised || !minimised->isVisible() || !main->isMinimized()) return;
            ClearWindowOwner(minimised);
            if (!minimised->isMinimized()) minimised->showMinimized();
            main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
        });
        return false;
    }
};

// Places its window once, when it is first shown (before the window system maps it).
class FirstShowPlacer : public QObject {
public:
    static constexpr const char* Name = "fentoFirstShowPlacer";
    FirstShowPlacer(QWidget* window, std::function<QRect()> wanted)
        : QObject(window), wanted_(std::move(wanted)) {
        setObjectName(QLatin1String(Name));
        window->installEventFilter(this);
    }

protected:
    // Only the widget is watched: a window placed here is shown already, and PlaceOnScreen
    // looks for its frame itself (WatchForFrame).
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto* window = static_cast<QWidget*>(watched);
            window->removeEventFilter(this);
            const QRect wanted = wanted_();
            if (!wanted.isNull()) PlaceOnScreen(window, wanted);
            deleteLater();
        }
        return false;
    }

private:
    std::function<QRect()> wanted_;
};

QScreen* ScreenFor(const QWidget* window, const QPoint& point) {
    if (QScreen* screen = QGuiApplication::screenAt(point)) return screen;
    if (window && window->screen()) return window->screen();
    return QGuiApplication::primaryScreen();
}

// Moves a dialog beside the window that asks when, where the dialog put itself (centred over
// that window), it would hide the window's whole width. The dialog takes its size and its centred
// place in its own show handler; the place beside is given right after, before the window system
// maps it.
class BesideWhenCovering : public QObject {
public:
    BesideWhenCovering(QDialog* dialog, QWidget* window) : QObject(dialog), window_(window) {
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != parent() || event->type() != QEvent::Show || event->spontaneous()) return false;
        auto* dialog = static_cast<QDialog*>(parent());
        dialog->removeEventFilter(this);
        QCoreApplication::sendEvent(dialog, event);
        PlaceBeside(dialog);
        deleteLater();
        return true;
    }

private:
    void PlaceBeside(QDialog* dialog) const {
        if (!window_ || !window_->isVisible() || window_->isMinimized()) return;
        const QRect asking = FrameRect(window_);
        const QSize size = dialog->size().grownBy(FrameMargins(dialog));
        if (size.width() < asking.width()) return;
        const QScreen* screen = ScreenFor(window_, asking.center());
        if (!screen) return;
        const QRect available = screen->availableGeometry();
        QRect place(QPoint(asking.right() + 1, asking.top()), size);
        if (place.right() > available.right()) place.moveRight(asking.left() - 1);
        if (place.left() < available.left()) return;
        PlaceOnScreen(dialog, QRect(place.topLeft(), QSize()));
    }

    QPointer<QWidget> window_;
};

}  // namespace

void SetSecondaryWindowRole(QWidget* window, Qt::WindowType kind) {
    SetRole(window, kind);
    if (!window->findChild<QObject*>(QLatin1String(OwnerKeeper::Name), Qt::FindDirectChildrenOnly))
        new OwnerKeeper(window);
}

void SetPlainWindowRole(QWidget* window, Qt::WindowType kind) { SetRole(window, kind); }

QWidget* ActiveOrReturningWindow() {
    if (QWidget* active = QApplication::activeWindow()) return active;
    if (focusOnItsWayBack && focusOnItsWayBack->isVisible()) return focusOnItsWayBack.data();
    return nullptr;
}

QWidget* DialogParent(QWidget* asking) {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (asking && asking->window()->isVisible()) return asking->window();
    if (QWidget* active = ActiveOrReturningWindow()) return active;
    if (asking) return asking->window();
    return mainWindowOfProgram.data();
}

int ExecOver(QDialog* dialog, QWidget* asking) {
    QPointer<QWidget> over = DialogParent(asking);
    if (over && over->window() == dialog) over = nullptr;
    QPointer<QWidget> owner = dialog->parentWidget();
    QPointer<QDialog> alive = dialog;
    // The window that asks owns the dialog while it is open, so the window manager keeps the
    // dialog above it and not only above the main window.
    if (over && over != owner.data()) dialog->setParent(over, dialog->windowFlags());
    // Over the middle of the window that asks (or where it was last), never over the main
    // menu bar nor off the screen.
    if (!dialog->isVisible()) {
        QRect wanted(dialog->pos(), dialog->size());
        if (!dialog->testAttribute(Qt::WA_Moved) && over) {
            QRect frame(QPoint(), dialog->size().grownBy(FrameMargins(dialog)));
            frame.moveCenter(over->window()->frameGeometry().center());
            wanted.moveTopLeft(frame.topLeft());
        }
        PlaceOnScreen(dialog, wanted);
    }
    const int result = dialog->exec();
    if (alive && owner && dialog->parentWidget() != owner.data()) dialog->setParent(owner, dialog->windowFlags());
    HandFocusBack(over);
    return result;
}

void OpenBesideWhenCovering(QDialog* dialog, QWidget* window) {
    if (dialog && window && window->window() != dialog) new BesideWhenCovering(dialog, window->window());
}

void HandFocusBack(QWidget* window) {
    const QWidget* active = QApplication::activeWindow();
    if (!window || !window->isVisible() || (active && active->isVisible())) return;
    window->activateWindow();
    // The window manager gives the focus asynchronously: a question that follows at once (a
    // file dialog after "Do you want to try reading this file?") asks from this window, not
    // from the main window.
    static QPointer<QApplication> watchedApp;
    if (watchedApp != qApp) {
        watchedApp = qApp;
        QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
            if (now) focusOnItsWayBack.clear();
        });
    }
    focusOnItsWayBack = window->window();
}

void ShowInFront(QWidget* window) {
    if (!window) return;
    if (window->isMinimized()) window->showNormal();
    else window->show();
    window->raise();
    window->activateWindow();
}

namespace {
// The main window's maximised or full-screen state when the program minimised it.
constexpr const char* StateBeforeMinimiseProperty = "fentoStateBeforeMinimise";

// The window manager maps an iconic window again when asked, but a request for a window still
// mapped is lost: a program brought back after it asked to be minimised and before the window
// manager did so would stay minimised. Until the window manager has said that the main window
// is minimised (or for a few seconds at most), it is asked again when it says so.
class BackWhenMinimised : public QObject {
public:
    static constexpr const char* Name = "fentoBackWhenMinimised";
    explicit BackWhenMinimised(QWidget* main) : QObject(main) {
        setObjectName(QLatin1String(Name));
        main->installEventFilter(this);
        QTimer::singleShot(5000, this, &QObject::deleteLater);
    }
    static void Drop(QWidget* main) {
        delete main->findChild<BackWhenMinimised*>(QLatin1String(Name), Qt::FindDirectChildrenOnly);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* main = static_cast<QWidget*>(parent());
        if (watched == main && event->type() == QEvent::WindowStateChange && main->isMinimized()) {
            AskWindowManagerToRestore(main);
            main->raise();
            main->activateWindow();
            deleteLater();
        }
        return false;
    }
};
}  // namespace

void MinimiseProgram(QWidget* main) {
    if (!main || main->isMinimized()) return;
    BackWhenMinimised::Drop(main);
    main->setProperty(StateBeforeMinimiseProperty,
                      static_cast<int>(main->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)));
    if (!AskWindowManagerToMinimise(main)) main->showMinimized();
}

void BringProgramBack(QWidget* main) {
    if (!main) return;
    const QVariant before = main->property(StateBeforeMinimiseProperty);
    main->setProperty(StateBeforeMinimiseProperty, QVariant());
    // The window manager brings the window back as it minimised it. Without one, the state is
    // put back from what it was before the minimise, not from what the window reports on the
    // way, which may be neither.
    BackWhenMinimised::Drop(main);
    if (AskWindowManagerToRestore(main)) {
        // Asked to be minimised and not yet said to be: the request may be on its way still.
        if (before.isValid() && !main->isMinimized()) new BackWhenMinimised(main);
    } else if (main->isMinimized()) {
        const Qt::WindowStates kept = before.isValid() ? Qt::WindowStates(before.toInt())
                                                       : main->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
        main->setWindowState((main->windowState() & ~NotNormal) | kept);
    }
    main->raise();
    main->activateWindow();
}

void SetMainWindow(QWidget* mainWindow) {
    if (mainWindow && mainWindow != mainWindowOfProgram) new MinimisedAlone(mainWindow);
    mainWindowOfProgram = mainWindow;
}

QWidget* ProgramMainWindow() { return mainWindowOfProgram.data(); }

QMargins FrameMargins(const QWidget* window) {
    if (window) {
        const QMargins margins = KnownFrame(window);
        if (margins.top() > 0) {
            // A maximised window has no borders: it tells nothing of the others' frames.
            if (DrawsFrames() && window->isVisible() && !window->isMaximized()) lastSeenFrame = margins;
            return margins;
        }
    }
    // Not shown yet: the window manager's frame is not known before the window is mapped.
    return DrawsFrames() ? lastSeenFrame : QMargins();
}

QRect KeepFrameOnScreen(QRect frame, const QRect& available, const QRect& keepFree) {
    if (available.isEmpty() || frame.isEmpty()) return frame;
    frame.setWidth(std::min(frame.width(), available.width()));
    frame.setHeight(std::min(frame.height(), available.height()));
    if (!keepFree.isEmpty() && frame.intersects(keepFree)) {
        frame.moveTop(keepFree.bottom() + 1);
        // Below the menu bar there may be less room than the window asks for: it is shortened,
        // never pushed back over the menu bar.
        const int room = available.bottom() - frame.top() + 1;
        if (room >= 1 && frame.height() > room) frame.setHeight(room);
    }
    if (frame.right() > available.right()) frame.moveRight(available.right());
    if (frame.left() < available.left()) frame.moveLeft(available.left());
    if (frame.bottom() > available.bottom()) frame.moveBottom(available.bottom());
    if (frame.top() < available.top()) frame.moveTop(available.top());
    return frame;
}

QRect MainMenuArea() {
    auto* main = qobject_cast<QMainWindow*>(mainWindowOfProgram.data());
    if (!main) return {};
    QWidget* bar = main->menuWidget();
    if (!bar || bar->isHidden()) return {};
    const QMargins frame = FrameMargins(main);
    QRect client = main->geometry();
    if (!main->isVisible() || main->isMaximized()) {
        // Shown maximised (or not yet shown, as at start-up, where it will be): the menu bar
        // runs across the top of the available screen.
        if (QScreen* screen = ScreenFor(main, client.center())) {
            const QRect available = screen->availableGeometry();
            client = available.marginsRemoved(frame);
        }
    }
    const int barHeight = bar->isVisible() ? bar->height() : bar->sizeHint().height();
    return QRect(QPoint(client.left() - frame.left(), client.top() - frame.top()),
                 QPoint(client.right() + frame.right(), client.top() + barHeight - 1));
}

namespace {

QRect MainMenuAreaFor(const QWidget* window) {
    return window == mainWindowOfProgram.data() ? QRect() : MainMenuArea();
}

}  // namespace

namespace {

// Gives window the frame rectangle placed. A window the window manager has not framed yet keeps
// wanted (frame corner and client size, as asked for) until it has been framed, and is placed
// again from it then.
void PlaceFrameRect(QWidget* window, const QRect& placed, const QRect& wanted) {
    const QMargins margins = FrameMargins(window);
    const QRect client(placed.topLeft() + QPoint(margins.left(), margins.top()), placed.size().shrunkBy(margins));
    if (window->isWindow() && DrawsFrames() && KnownFrame(window).top() <= 0) {
        // No frame yet: the client area is placed inside the frame the window manager is
        // expected to give.
        window->setGeometry(client);
        window->setProperty(WantedPlaceProperty, wanted);
        window->setProperty(GivenSizeProperty, window->size());
        if (window->isVisible()) WatchForFrame(window);
        return;
    }
    window->setProperty(WantedPlaceProperty, QVariant());
    if (!DrawsFrames() || !window->isWindow()) {
        // No window manager: Qt's own frame, if any, is the one move() counts with.
        if (client.size() != window->size()) window->resize(client.size());
        window->move(placed.topLeft());
        return;
    }
    // The client area, not the frame's corner through move(): the widget's idea of its frame
    // can be out of date (ShownFrame), the window handle's is not.
    window->setGeometry(client);
}

}  // namespace

QRect PlaceOnScreen(QWidget* window, QRect wanted) {
    if (!window) return {};
    const QMargins margins = FrameMargins(window);
    if (wanted.size().isEmpty()) wanted.setSize(window->size());
    const QRect frame(wanted.topLeft(), wanted.size().grownBy(margins));
    QScreen* screen = ScreenFor(window, frame.center());
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const QRect keepFree = MainMenuAreaFor(window);
    const QRect placed = KeepFrameOnScreen(frame, available, keepFree);
    PlaceFrameRect(window, placed, wanted);
    return placed;
}

void PlaceOnScreenWithin(QWidget* window, const QRect& placed) {
    if (!window) return;
    PlaceFrameRect(window, placed, QRect(placed.topLeft(), placed.size().shrunkBy(FrameMargins(window))));
}

}  // namespace fento::gui

namespace fento::gui {

QRect WindowPlace(const QWidget* window) {
    if (!window) return {};
    if (const QRect pending = PendingPlace(window); !pending.isNull()) return pending;
    // Framed: the client area's corner less the real frame. Never framed (nor placed): the
    // position it was given.
    const QMargins frame = KnownFrame(window);
    if (frame.top() <= 0) return QRect(window->pos(), window->size());
    return QRect(window->geometry().topLeft() - QPoint(frame.left(), frame.top()), window->size());
}

QPoint FramePosition(const QWidget* window) { return WindowPlace(window).topLeft(); }

QRect FrameRect(const QWidget* window) {
    if (!window) return {};
    const QRect place = WindowPlace(window);
    return QRect(place.topLeft(), place.size().grownBy(FrameMargins(window)));
}

QRect NormalWindowPlace(const QWidget* window) {
    if (!window || !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return WindowPlace(window);
    if (const QRect kept = window->property(NormalPlaceProperty).toRect(); kept.isValid()) return kept;
    // Never seen in the normal state: the normal client area Qt keeps, in the frame last seen.
    const QRect normal = window->normalGeometry();
    const QVariant last = window->property(LastFrameProperty);
    const QMargins frame = last.isValid() ? last.value<QMargins>() : (DrawsFrames() ? lastSeenFrame : QMargins());
    return QRect(normal.topLeft() - QPoint(frame.left(), frame.top()), normal.size());
}

void PlaceAtFirstShow(QWidget* window, std::function<QRect()> wanted) {
    if (window && wanted) new FirstShowPlacer(window, std::move(wanted));
}

void KeepPlaceAtFirstShow(QWidget* window) {
    if (!window) return;
    // Deleting the placer also takes its event filter off the window.
    for (QObject* placer : window->findChildren<QObject*>(QLatin1String(FirstShowPlacer::Name), Qt::FindDirectChildrenOnly))
        delete placer;
}

}  // namespace fento::gui
