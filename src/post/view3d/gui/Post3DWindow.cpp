/*
 * Hosts the 3-D post-processing view in a main window, with a tool panel on top, the drawing area
 * and legend panels below it, and adopted dialogs. Keys, mouse drags, scroll bars and solver
 * refreshes all lead into RunCommand, which has the Post3DView apply a command code, applies the
 * window-side effects and calls DrawPicture. DrawPicture renders into an off-screen QImage through
 * QtCanvas3D, and the area's paint only copies that image to the screen. The flags drawing_,
 * redrawPending_ and resizePending_ let a drawing that processes events put off new requests until
 * it ends. Saving and copying images both use a grab of the central widget.
 */
#include "post/view3d/gui/Post3DWindow.h"
#include "platform/FileIO.h"

#include "core/gui/FontChoice.h"
#include "core/gui/WindowRoles.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "post/view3d/gui/LegendPanel.h"
#include "post/view3d/gui/CutOutDialog.h"
#include "post/view3d/gui/QtCanvas3D.h"
#include "post/view3d/gui/MaterialLegend3DDialog.h"
#include "post/view3d/gui/ColourScale3DDialog.h"
#include "post/gui/KeyState.h"

namespace fento::gui {

namespace {

// While a drawing runs: lets events run, and tells the build to stop when a key or button is
// held, the solid mode was switched off or a command asked for a new picture.
class DrawingProgress : public SolidProgress {
public:
    // Holds a reference to the window's redrawPending_, so a command handled inside processEvents
    // during the build is seen on the next check.
    DrawingProgress(Post3DView& view, const bool& redrawPending, std::function<void(const std::string&)> caption)
        : view_(view), redrawPending_(redrawPending), caption_(std::move(caption)) {}
    bool PendingEvents() override {
        QCoreApplication::processEvents();
        return view_.MouseDownFlag || view_.KeyDownFlag || view_.Fill == FillMode::None || redrawPending_;
    }
    void Progress(const std::string& text) override { caption_(text); }
    // Clearing the mouse flag stops a held mouse button from counting as a reason to stop in
    // PendingEvents.
    void FaceValueFailed() override { view_.MouseDownFlag = false; }
    bool LetEventsRun() override {
        QCoreApplication::processEvents();
        // Unlike PendingEvents, only a new redraw request counts here, not held keys, mouse
        // buttons or the fill mode.
        return redrawPending_;
    }

private:
    Post3DView& view_;
    const bool& redrawPending_;
    std::function<void(const std::string&)> caption_;
};

}  // namespace

Post3DWindow::Post3DWindow(State& state, platform::Diagnostics& diagnostics, ColourScale3DDialog* scaleDialog,
                     MaterialLegend3DDialog* materialDialog, QWidget* parent)
    : QMainWindow(parent, Qt::Window),
      state_(state),
      diagnostics_(diagnostics, this),
      scaleDialog_(scaleDialog),
      materialDialog_(materialDialog) {
    // Reparents both dialogs to this window and filters their Hide events, so the focus comes back
    // here when they close.
    AdoptDialog(scaleDialog);
    AdoptDialog(materialDialog);
    setWindowTitle(QStringLiteral("FENTO"));
    font_ = QFont(QStringLiteral("Times New Roman"));
    font_.setPixelSize(15);
    font_.setItalic(true);
    font_.setStyleStrategy(QFont::NoAntialias);
    // The standard colours, which the input-data reader maps box colour indices through.
    SetStandardColors(state_.Display);
    // The temperature scale starts at 0 to 20 with TempScaleReady cleared, so FormActivate
    // auto-scales it once the temperature fill is in force.
    view_.Scale.TScaleMin = 0, view_.Scale.TScaleMax = 20;
    state_.Flags.TempScaleReady = 0;
    state_.Flags.DisplayMapReady = 0;

    CreateMenus();
    CreateToolBar();
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    toolPanel_ = CreateToolPanel();
    column->addWidget(toolPanel_);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    area_ = new QWidget(central);
    area_->setObjectName(QStringLiteral("ViewArea"));
    // The area's paint in eventFilter fills every pixel itself, so Qt is told to skip erasing the
    // background first.
    area_->setAttribute(Qt::WA_OpaquePaintEvent);
    area_->setMouseTracking(false);
    // The area's paint and mouse events are handled in eventFilter rather than in a subclass.
    area_->installEventFilter(this);
    row->addWidget(area_, 1);
    row->addWidget(CreateLegends());
    column->addLayout(row, 1);
    setCentralWidget(central);
    setFocusPolicy(Qt::StrongFocus);

    animateTimer_ = new QTimer(this);
    animateTimer_->setInterval(10);
    connect(animateTimer_, &QTimer::timeout, this, &Post3DWindow::AnimationTick);
    resize(900, 650);
    SyncControls();
}

Post3DWindow::~Post3DWindow() = default;

// Maps Qt keys to the numeric command codes the view expects; for example, Key_Left gives 37. Keys
// not listed, and those outside the digit and letter ranges, give 0.
int Post3DWindow::CommandOfKey(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Escape: return 27;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_F1: return 112;
    case Qt::Key_F2: return 113;
    default: break;
    }
    // Digits and letters have the same codes in both.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) return qtKey;
    return 0;
}

namespace {
// Shift, Control and Alt (16 to 18) and F1 and F2 (112 and 113), as CommandOfKey returns them.
// These update the shift state, but their press runs no command and their release triggers no
// redraw.
bool IsModifierCommand(int code) { return code == 16 || code == 17 || code == 18 || code == 112 || code == 113; }

}  // namespace

// ---- Commands and drawing ----------------------------------------------------------------

void Post3DWindow::RunCommand(int code) {
    // A hidden window ignores every command, redraws included.
    if (!isVisible()) return;
    const CommandEffects effects = view_.ApplyCommand(state_, diagnostics_, code);
    ApplyEffects(effects);
    if (effects.Redraw) {
        // During a drawing the request is only flagged, which DrawPicture's loop and
        // DrawingProgress pick up; this keeps a second drawing from starting inside processEvents.
        if (drawing_) redrawPending_ = true;
        else DrawPicture();
    }
    // Runs after any drawing this command started, and before the controls are synced to the view.
    view_.CommandDone(code);
    SyncControls();
}

void Post3DWindow::ApplyEffects(const CommandEffects& effects) {
    if (effects.ResetScrollBars)
        for (int n = 1; n <= 6; ++n) {
            // The blocker keeps setValue from emitting valueChanged, so resetting the six bars
            // starts no further commands.
            const QSignalBlocker blocker(scrollBars_[n]);
            scrollBars_[n]->setValue(0);
        }
    if (effects.ChooseFont) {
        // DialogOpen is set only while the modal font dialog is open, and it is cleared before the
        // focus is taken back.
        state_.Flags.DialogOpen = 1;
        const std::optional<QFont> chosen = ChooseFont(font_, this);
        state_.Flags.DialogOpen = 0;
        TakeFocusBack();
        if (chosen) {
            font_ = *chosen;
            // The chosen font replaces font_ entirely, so NoAntialias is applied again.
            font_.setStyleStrategy(QFont::NoAntialias);
        }
        // The key that opened the dialog was released in the dialog: its release never ends the
        // key's hold here, and the picture that follows is drawn whole.
        view_.KeyDownFlag = false;
        view_.ShiftState = 0;
    }
}

bool Post3DWindow::LeftButtonDownAndActive() const {
    return (QGuiApplication::mouseButtons() & Qt::LeftButton) && isActiveWindow();
}

bool Post3DWindow::CaptionsAllowed() const {
    const bool leftDown = QGuiApplication::mouseButtons() & Qt::LeftButton;
    // Captions are held back while the left button is down and this window is not active, and also
    // when ScreenUpdateMode is 0 together with ScreenUpdateIterations 1.
    return (!leftDown || isActiveWindow()) &&
           !(state_.Solver.ScreenUpdateMode == 0 && state_.Solver.ScreenUpdateIterations == 1);
}

void Post3DWindow::DrawPicture() {
    // Each pass clears the request flag first, so only a request made during this pass causes
    // another one.
    do {
        redrawPending_ = false;
        if (resizePending_) {
            resizePending_ = false;
            // Display data are rebuilt here for a resize that was put off while a drawing ran.
            view_.PrepareData(state_, diagnostics_);
        }
        // The legends of the fill mode now in force take their place first, so that the
        // picture is drawn for the width they leave.
        BuildLegends();
        LayOutNow();
        drawing_ = true;
        ++drawingCount_;
        // expandedTo keeps a collapsed area at 1 by 1, so the image and the canvas never get a
        // zero size.
        const QSize size = area_->size().expandedTo(QSize(1, 1));
        // The mappings are rebuilt only when the size differs from the one the view last used.
        if (view_.View.ViewWidth != size.width() || view_.View.ViewHeight != size.height()) {
            view_.View.SetupCanvasMapping(size.width(), size.height());
            view_.View.SetWindowMapping(view_.ToolPanelVisible);
        }
        // Without a clear (a refresh during a run) the new picture is drawn over the last one.
        QImage back = view_.ClearsBackground(state_) || image_.size() != size
                          ? QImage(size, QImage::Format_RGB32)
                          : image_.copy();
        // A new image starts black, while a copy of the last picture keeps it as the background to
        // draw over.
        if (back.size() != image_.size() || view_.ClearsBackground(state_)) back.fill(Qt::black);
        bool completed = true;
        {
            // The painter and canvas live in this block, so painting on back has ended before back
            // is copied into image_.
            QPainter painter(&back);
            QtCanvas3D canvas(painter, size.width(), size.height(), font_);
            DrawingProgress progress(view_, redrawPending_, [this](const std::string& text) {
                if (CaptionsAllowed()) setWindowTitle(QString::fromStdString(text));
            });
            completed = view_.Redraw(state_, diagnostics_, canvas, progress, LeftButtonDownAndActive());
        }
        drawing_ = false;
        // An interrupted drawing is thrown away, so image_ and the screen keep the last picture
        // that completed.
        if (completed) {
            image_ = back;
            area_->update();
        }
        if (view_.SolidDrawn && cutOutHighlighter_) cutOutHighlighter_(false);
        // Built a second time after the drawing, since the drawing may change what the legends
        // show.
        BuildLegends();
        ShowCaption();
    } while (redrawPending_ && isVisible());
}

void Post3DWindow::ShowCaption() {
    const bool leftDown = QGuiApplication::mouseButtons() & Qt::LeftButton;
    if (CaptionsAllowed())
        if (const auto caption = view_.Caption(state_, leftDown, isActiveWindow(), area_->width(), area_->height()))
            setWindowTitle(QString::fromStdString(*caption));
}

void Post3DWindow::RunRefresh() {
    if (!isVisible()) return;
    // A refresh redraws only with temperature or heat-flux fill and UpdateOnSolve set, on a window
    // that is not minimized, while the application is active.
    const bool redraws = !isMinimized() && (view_.Fill == FillMode::Temperature || view_.Fill == FillMode::HeatFlux) &&
                         view_.UpdateOnSolve && QGuiApplication::applicationState() == Qt::ApplicationActive;
    if (!redraws) {
        // A picture drawn during the run (the window resized) named the run in the caption:
        // the last refresh, with the run ended, takes that back without a redraw.
        if (!state_.Flags.CalculationRunning && !state_.Flags.AutoMeshRunning) ShowCaption();
        return;
    }
    // The window is activated only when no calculation or auto-mesh run is going on.
    if (!state_.Flags.CalculationRunning && !state_.Flags.AutoMeshRunning) activateWindow();
    RedrawWhileSolving();
}

void Post3DWindow::RedrawWhileSolving() {
    if (!isVisible() || isMinimized()) return;
    // The flag is true only while this one redraw command runs.
    view_.SolvingRedraw = true;
    // 27 is the Escape code from CommandOfKey, the command this window sends for every redraw
    // request.
    RunCommand(27);
    view_.SolvingRedraw = false;
}

void Post3DWindow::CalculationEnded(bool stoppedByUser) {
    // Nothing happens during a drawing, whose own loop finishes the picture.
    if (!isVisible() || drawing_) return;
    const bool follows = !isMinimized() && (view_.Fill == FillMode::Temperature || view_.Fill == FillMode::HeatFlux) &&
                         view_.UpdateOnSolve;
    if (stoppedByUser && follows) RedrawWhileSolving();
    else ShowCaption();
}

void Post3DWindow::FormResize() {
    if (!isVisible() || isMinimized()) return;
    // The display data are not rebuilt under a drawing that let events run: the drawing ends
    // and the outermost one rebuilds them.
    if (drawing_) {
        // Setting both flags makes the outer DrawPicture loop run PrepareData and draw again on
        // its next pass.
        resizePending_ = redrawPending_ = true;
        return;
    }
    // The window-side rebuild runs in order: display data, canvas mapping, window mapping, then a
    // plain redraw and the legends.
    view_.TempBarsBuilt = false;
    view_.PrepareData(state_, diagnostics_);
    view_.View.SetupCanvasMapping(area_->width(), area_->height());
    view_.View.SetWindowMapping(view_.ToolPanelVisible);
    view_.SolvingRedraw = false;
    RunCommand(27);
    BuildLegends();
}

void Post3DWindow::InputValidated() {
    if (isVisible()) {
        // Once the window is visible, validated input rebuilds and redraws it; while it is hidden,
        // only the first validation shows it, which PostShownOnce tracks.
        FormResize();
    } else if (!state_.Flags.PostShownOnce) {
        state_.Flags.PostShownOnce = 1;
        show();
        if (drawingToFront_) drawingToFront_();
    }
}

void Post3DWindow::FormActivate() {
    if (view_.Fill == FillMode::Temperature && !state_.Flags.TempScaleReady)
        AutoScaleRange(state_, view_.Scale, ScaleKind::Temperature);
    view_.ShiftState = 0;
    // The held-key, mouse and shift states are cleared on activation, since their releases may
    // have gone to another window.
    view_.MouseDownFlag = view_.KeyDownFlag = false;
    if (!state_.Flags.PostDataReady) view_.PrepareData(state_, diagnostics_);
    // On the first activation the canvas is mapped, the view is restored and the cut-out box is
    // shown, both in the view and in the dialog if there is one.
    if (!state_.Flags.PostViewReady) {
        view_.View.SetupCanvasMapping(area_->width(), area_->height());
        view_.RestoreView(state_);
        view_.ShowCutOutBox = true;
        if (boxForm_) boxForm_->ShowCutOutBox->setChecked(true);
        state_.Flags.PostViewReady = 1;
        SyncControls();
    }
    // Set after the check above, so PrepareData runs there only when the flag had been cleared.
    state_.Flags.PostDataReady = 1;
}

void Post3DWindow::AdoptDialog(QWidget* dialog) {
    // Null dialogs and dialogs already owned by this window are skipped, so repeated calls do not
    // install the filter twice.
    if (!dialog || dialog->parentWidget() == this) return;
    // Passing the dialog's own flags keeps it a separate window while this window owns it.
    dialog->setParent(this, dialog->windowFlags());
    dialog->installEventFilter(this);
}

void Post3DWindow::TakeFocusBack() { HandFocusBack(this); }

void Post3DWindow::SetShortcutsWindow(QWidget* shortcuts) {
    shortcutsForm_ = shortcuts;
    AdoptDialog(shortcuts);
}

void Post3DWindow::SetCutOutDialog(CutOutDialog* boxForm) {
    boxForm_ = boxForm;
    if (!boxForm) return;
    AdoptDialog(boxForm);
    connect(boxForm, &CutOutDialog::BoxChanged, this, [this] {
        // The checkbox state is copied into the view before the rebuild and redraw.
        view_.ShowCutOutBox = boxForm_->ShowCutOutBox->isChecked();
        FormResize();
    });
}

// Puts the window to the right of the preprocessor and below the pick list, reaching the screen's
// right edge and stopping messageBarHeight plus 35 px above the bottom. Example: screen 0,0 to
// 1919,1079, preprocessor right 599, pick-list bottom 98, bar 40 gives left 600, top 100 and a
// size of 1320 × 905.
QRect Post3DWindow::FirstPlacement(const QRect& screen, const QRect& preproc, const QRect& pickList,
                                int messageBarHeight) {
    const int left = preproc.isNull() ? screen.left() : preproc.right() + 1;
    const int top = pickList.isNull() ? (preproc.isNull() ? screen.top() : preproc.top()) : pickList.bottom() + 2;
    QRect place(left, top, screen.right() + 1 - left, screen.bottom() + 1 - top - messageBarHeight - 35);
    // A window squeezed out of the screen by the others still opens at a usable size.
    place.setWidth(std::max(place.width(), 400));
    place.setHeight(std::max(place.height(), 300));
    // The right and bottom edges are moved back onto the screen first, and the left and top last,
    // so the left and top stay on screen when the minimum size is larger than the screen.
    if (place.right() > screen.right()) place.moveRight(screen.right());
    if (place.bottom() > screen.bottom()) place.moveBottom(screen.bottom());
    place.moveLeft(std::max(place.left(), screen.left()));
    place.moveTop(std::max(place.top(), screen.top()));
    return place;
}

void Post3DWindow::ShowExportOverlay(int which) {
    if (!isVisible()) return;
    // A value of 1 selects the Matlab box and any other the temperature plane; the reference lets
    // the code below switch on either flag.
    bool& shown = which == 1 ? view_.ShowMatlabBox : view_.ShowTempPlane;
    if (!shown) {
        diagnostics_.Notify(platform::MessageKind::Information,
                            which == 1 ? "The item 'Matlab box' has to be checked in menu 'Details' in the graphic "
                                         "window  in order to see the given box. (This will now be checked)."
                                       : "The item 'Temp plane' has to be checked in menu 'Details' in the graphic "
                                         "window  in order to see the given plane. (This will now be checked).");
        shown = true;
    }
    // Redraws even when the overlay was already shown.
    RunCommand(27);
}

void Post3DWindow::showEvent(QShowEvent* event) {
    // Only a first show with no desktop loaded uses the computed placement. windowPlaced_ is set
    // either way, so later shows keep the window where it is.
    if (!windowPlaced_ && !state_.Flags.DesktopLoaded && firstPlacement_) {
        const QRect place = firstPlacement_();
        // The place is of the frame; the window keeps all of it on the screen.
        if (!place.isNull()) PlaceOnScreen(this, QRect(place.topLeft(), place.size().shrunkBy(FrameMargins(this))));
    }
    windowPlaced_ = true;
    QMainWindow::showEvent(event);
    FormActivate();
    // The first picture once the window has its size.
    QTimer::singleShot(0, this, [this] { FormResize(); });
}

void Post3DWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // rebuild is read before FormActivate, which sets the flags, so it tells whether data or view
    // were unready on entry.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) {
        const bool rebuild = !state_.Flags.PostDataReady || !state_.Flags.PostViewReady;
        FormActivate();
        if (rebuild) FormResize();
    }
}

void Post3DWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Put off to the event loop so the layout has resized area_ before FormResize reads its size.
    if (isVisible()) QTimer::singleShot(0, this, [this] { FormResize(); });
}

// ---- Keys and mouse ----------------------------------------------------------------------

void Post3DWindow::keyPressEvent(QKeyEvent* event) {
    const int code = CommandOfKey(event->key());
    const int shift = ShiftStateOf(event->modifiers());
    // Alt on its own is ignored and leaves ShiftState as it was.
    if (shift == AltBit) return;
    view_.ShiftState = shift;
    // Modifier and F1/F2 keys only update ShiftState: they neither set KeyDownFlag nor run a
    // command.
    if (IsModifierCommand(code)) return;
    view_.KeyDownFlag = true;
    RunCommand(code);
}

void Post3DWindow::keyReleaseEvent(QKeyEvent* event) {
    // A held key repeats its command; the releases between the repeats are not the end of it.
    if (event->isAutoRepeat()) return;
    const int code = CommandOfKey(event->key());
    view_.ShiftState = 0;
    view_.KeyDownFlag = false;
    // A drawing made while KeyDownFlag was set can stop early through DrawingProgress, so the
    // release redraws whenever the mesh or a fill is shown.
    if ((view_.MeshButton || view_.Fill != FillMode::None) && !IsModifierCommand(code)) RunCommand(27);
}

void Post3DWindow::MouseEvent(QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint position = mouse->position().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        view_.MouseDownFlag = true;
        mouseMoved_ = false;
        mouseButton_ = mouse->button();
        lastMouse_ = position;
        break;
    case QEvent::MouseMove:
        mouseMoved_ = true;
        // A move with no button down, or with no change of position, only marks the mouse as
        // moved.
        if (!view_.MouseDownFlag || position == lastMouse_) break;
        // Left and right drags pass the pixel change and the area size to MouseDrag; for example,
        // moving from (100,50) to (104,47) passes 4 and -3. Other buttons only redraw.
        if (mouseButton_ == Qt::LeftButton || mouseButton_ == Qt::RightButton)
            view_.MouseDrag(mouseButton_ == Qt::LeftButton, position.x() - lastMouse_.x(),
                            position.y() - lastMouse_.y(), area_->width(), area_->height());
        lastMouse_ = position;
        RunCommand(27);
        break;
    case QEvent::MouseButtonRelease:
        view_.MouseDownFlag = false;
        mouseButton_ = Qt::NoButton;
        // A click without movement causes no redraw.
        if (mouseMoved_ && (view_.MeshButton || view_.Fill != FillMode::None)) RunCommand(27);
        break;
    default: break;
    }
}

void Post3DWindow::EndScroll() {
    view_.MouseDownFlag = false;
    RunCommand(27);
}

bool Post3DWindow::eventFilter(QObject* watched, QEvent* event) {
    // Any top-level child of this window that hides counts here, which covers the dialogs adopted
    // by AdoptDialog.
    if (event->type() == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() &&
        static_cast<QWidget*>(watched)->parentWidget() == this) {
        // One of the window's dialogs closed: the focus comes back here once it is gone.
        QTimer::singleShot(0, this, &Post3DWindow::TakeFocusBack);
        return QMainWindow::eventFilter(watched, event);
    }
    // Scroll-bar events still reach the bar; only whether a press is waiting for its release is
    // tracked.
    if (qobject_cast<QScrollBar*>(watched)) {
        if (event->type() == QEvent::MouseButtonPress) scrollBarPressed_ = true;
        if (event->type() == QEvent::MouseButtonRelease && scrollBarPressed_) {
            scrollBarPressed_ = false;
            // After the bar has handled the release (its arrow stops repeating).
            QTimer::singleShot(0, this, &Post3DWindow::EndScroll);
        }
        return QMainWindow::eventFilter(watched, event);
    }
    if (watched != area_) return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint: {
        QPainter painter(area_);
        // The background is filled first, so an image smaller than the area leaves no old pixels
        // around it.
        painter.fillRect(area_->rect(), ColourOf(view_.BackgroundColor));
        painter.drawImage(0, 0, image_);
        // Returning true keeps the area's own paint from running.
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        MouseEvent(event);
        return true;
    default: return QMainWindow::eventFilter(watched, event);
    }
}

// ---- Images ------------------------------------------------------------------------------

QImage Post3DWindow::WindowImage() { return centralWidget()->grab().toImage(); }

bool Post3DWindow::SaveImage(const QString& path) {
    const QImage image = WindowImage();
    // QSaveFile replaces the target only on commit. A write-protected path or a failure to open,
    // encode or commit gives a single error message and false.
    QSaveFile file(path);
    if (platform::IsWriteProtected(path.toStdString()) || !file.open(QIODevice::WriteOnly) ||
        !image.save(&file, "BMP") || !file.commit()) {
        diagnostics_.Notify(platform::MessageKind::Error,
                            "The image could not be written to " + path.toStdString());
        return false;
    }
    return true;
}

void Post3DWindow::SaveImageAsBitmapClick() {
    // The question is asked only when the background is not already white; No keeps the current
    // background.
    bool white = false;
    if (!view_.WhiteBackground)
        white = diagnostics_.MessageBox(platform::MessageKind::Confirmation, "Do you want to have white background?",
                                        platform::ButtonYes | platform::ButtonNo,
                                        platform::ButtonYes) == platform::ButtonYes;
    state_.Flags.DialogOpen = 1;
    // The dialog adds the extension itself, so that its overwrite question is about the file
    // that is written.
    QFileDialog dialog(this, QStringLiteral("Save image as bitmap"), QString(), QStringLiteral("Bitmaps (*.bmp)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    // A dialog accepted with no selected file counts as cancelled.
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    state_.Flags.DialogOpen = 0;
    TakeFocusBack();
    if (!chosen) return;
    const QString path = dialog.selectedFiles().first();
    // The picture is redrawn before the grab, with command 52 when a white background was chosen,
    // so the saved image reflects the answer.
    RunCommand(white ? 52 : 27);
    SaveImage(path);
}

void Post3DWindow::CutThisClick() {
    if (!view_.WhiteBackground &&
        diagnostics_.MessageBox(platform::MessageKind::Confirmation, "Do you want to have white background?",
                                platform::ButtonYes | platform::ButtonNo, platform::ButtonYes) == platform::ButtonYes)
        RunCommand(52);
    // The grab covers the whole central widget, tool panel and legends included.
    QGuiApplication::clipboard()->setImage(WindowImage());
}

}  // namespace fento::gui
