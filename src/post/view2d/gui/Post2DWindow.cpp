#include "post/view2d/gui/Post2DWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDialog>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <utility>
#include <vector>

#include "core/gui/WindowRoles.h"
#include "platform/Diagnostics.h"
#include "post/view2d/PointReadout2D.h"
#include "post/view2d/gui/QtCanvas2D.h"
#include "post/view2d/gui/SolidLegend2D.h"
#include "post/view2d/gui/CutPlaneDialog.h"
#include "post/view2d/gui/MaterialLegend2DDialog.h"
#include "post/view2d/gui/PrintOptionsDialog.h"
#include "post/view2d/gui/HeatFlowArrowDialog.h"
#include "post/view2d/gui/ColourScale2DDialog.h"
#include "post/view2d/gui/TempLegend2D.h"
#include "post/view2d/gui/IsothermDialog.h"
#include "post/view2d/gui/ViewArea2D.h"
#include "post/gui/KeyState.h"

namespace fento::gui {

namespace {

// The buttons of the results shown: temperature, heat flux, isotherms and heat-flow arrows.
constexpr const char* ResultButtons[] = {"Tempbtn", "QBtn", "isoBtn", "Qarrbtn"};

// The virtual-key code of a key; 0 for keys without one of ours.
int KeyCode(int key) {
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) return key;
    switch (key) {
        case Qt::Key_Escape: return 27;
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return 38;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return 40;
        default: return 0;
    }
}

bool IsModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta;
}


}  // namespace

Post2DWindow::Post2DWindow(State& state, platform::Diagnostics& diagnostics, QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state), diagnostics_(diagnostics) {
    setObjectName(QStringLiteral("Q7post2dForm"));
    setWindowTitle(QStringLiteral("Post-processor 2D"));
    setMinimumSize(180, 180);
    setFocusPolicy(Qt::StrongFocus);
    resize(900, 680);
    viewFont_ = QFont(QStringLiteral("Times New Roman"));
    // In points, so that the printed page keeps the size the window shows.
    viewFont_.setPointSize(10);
    viewFont_.setBold(true);
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    createToolPanel();
    layout->addWidget(toolPanel_);
    auto* middle = new QHBoxLayout;
    area_ = new ViewArea2D(this);
    legend_ = new TempLegend2D(view_.Field, this);
    solidLegend_ = new SolidLegend2D(view_.MatLegend, view_.LegendColors2D, this);
    middle->addWidget(area_, 1);
    middle->addWidget(solidLegend_);
    middle->addWidget(legend_);
    layout->addLayout(middle, 1);
    toolBar_ = createToolBar();
    layout->addWidget(toolBar_);
    createMenus(bar);
    legend_->setVisible(false);
    solidLegend_->setVisible(false);

    cutDialog_ = new CutPlaneDialog(state_, view_, this);
    SetSecondaryWindowRole(cutDialog_, Qt::Dialog);
    // Beside the view, off its "Mat" and "T" buttons; the desktop file's place replaces this.
    PlaceAtFirstShow(cutDialog_, [this] {
        if (!isVisible() || !screen()) return QRect();
        // Shown, the dialog has its size; the view may not have its frame yet, then its frame
        // is the one the window manager is expected to give around its client area.
        const QRect view = FrameRect(this);
        const QSize frame = cutDialog_->size().grownBy(FrameMargins(cutDialog_));
        const QRect place = CutDialogFirstPlace(view, frame, screen()->availableGeometry());
        return QRect(place.topLeft(), QSize());
    });
    connect(cutDialog_, &CutPlaneDialog::CutChanged, this, [this] {
        prepareCut();
        DrawView(82);
    });
    isoDialog_ = new IsothermDialog(diagnostics_, this);
    isoDialog_->CutTemperatureRange = [this](float& min, float& max) {
        const Cut2D& cut = view_.Cut;
        if (cut.Refcell < 0) return false;
        for (int i = 1; i <= cut.D2Nx; ++i) {
            for (int j = 1; j <= cut.D2Ny; ++j) {
                if (!cut.Mask(i, j) || cut.BoxAt(i, j) == 0) continue;
                bool found = false;
                const float t = cut.CutValueAt(state_, diagnostics_, found, i, j, cut.CutCentreH[i], cut.CutCentreV[j]);
                min = std::min(min, t);
                max = std::max(max, t);
            }
        }
        return true;
    };
    arrowDialog_ = new HeatFlowArrowDialog(view_.Arrows.Settings, this);
    // Off the view and off the cut dialog, whose fields and buttons stay in sight.
    PlaceAtFirstShow(arrowDialog_, [this] {
        if (!isVisible() || !screen()) return QRect();
        const QSize frame = arrowDialog_->size().grownBy(FrameMargins(arrowDialog_));
        const QRect cut = cutDialog_->isVisible() ? FrameRect(cutDialog_) : QRect();
        const QRect place =
            ArrowDialogFirstPlace(FrameRect(this), cut, frame, screen()->availableGeometry(), MainMenuArea());
        return QRect(place.topLeft(), QSize());
    });
    connect(arrowDialog_, &HeatFlowArrowDialog::RefreshRequested, this, &Post2DWindow::RefreshView);
    connect(arrowDialog_, &HeatFlowArrowDialog::ColourModeChanged, this, [this] {
        rebuildLegend();
        QCoreApplication::processEvents();
        RefreshView();
    });
    scaleDialog_ = new ColourScale2DDialog(view_, diagnostics_, this);
    connect(legend_, &TempLegend2D::OptionsRequested, this, &Post2DWindow::TempformshowClick);
    connect(legend_, &TempLegend2D::RangeButtonClicked, this, [this](RangeButton button) {
        view_.ApplyRangeButton2D(button);
        legend_->Rebuild();
        DrawView(RedrawCode);
    });
    connect(legend_, &TempLegend2D::PickRangeClicked, this, [this] {
        float min = 0, max = 1;
        view_.PickCurrentRange2D(min, max);
        const ScaleKind kind = view_.Field.Display == Display2D::Temperature ? ScaleKind::Temperature : ScaleKind::HeatFlux;
        view_.Field.Scale.Min(kind) = min;
        view_.Field.Scale.Max(kind) = max;
        legend_->Rebuild();
        view_.Field.DrawBusy2D = false;
        Redraw1Click();
    });
    solidDialog_ = new MaterialLegend2DDialog(this);
    connect(solidLegend_, &SolidLegend2D::OptionsRequested, this, &Post2DWindow::SolidformshowClick);
    exactPictureTimer_ = new QTimer(this);
    exactPictureTimer_->setInterval(1);
    connect(exactPictureTimer_, &QTimer::timeout, this, &Post2DWindow::exactPictureTimeout);
    printDialog_ = new PrintOptionsDialog(view_.PrintPenWidth, view_.ArrowPenWidth, *printer_, this);
    animateTimer_ = new QTimer(this);
    animateTimer_->setInterval(10);
    connect(animateTimer_, &QTimer::timeout, this, &Post2DWindow::animate);

    connect(area_, &ViewArea2D::MousePressed, this, &Post2DWindow::mousePress);
    connect(area_, &ViewArea2D::MouseMoved, this, &Post2DWindow::mouseMove);
    connect(area_, &ViewArea2D::MouseReleased, this, &Post2DWindow::mouseRelease);
    connect(area_, &ViewArea2D::Resized, this, &Post2DWindow::FormResize);
    connect(legend_, &TempLegend2D::BandsChanged, this, [this] { DrawView(RedrawCode); });
}

Post2DWindow::~Post2DWindow() = default;

QLabel* Post2DWindow::ReadoutLabel(const char* name) const {
    return toolPanel_->findChild<QLabel*>(QString::fromLatin1(name));
}

QToolButton* Post2DWindow::Button(const char* name) const {
    return findChild<QToolButton*>(QString::fromLatin1(name));
}

QAction* Post2DWindow::Action(const char* name) const { return findChild<QAction*>(QString::fromLatin1(name)); }

void Post2DWindow::setDisplay(Display2D display) {
    view_.Field.Display = display;
    if (display == Display2D::Material)
        view_.CollectMaterialLegend(state_);
    Button("Solidbtn")->setChecked(display == Display2D::Material);
    Button("Tempbtn")->setChecked(display == Display2D::Temperature);
    Button("QBtn")->setChecked(display == Display2D::HeatFlux);
    rebuildLegend();
    DrawView(RedrawCode);
}

void Post2DWindow::rebuildLegend() {
    const Display2D display = view_.Field.Display;
    const bool arrowsCoded = view_.ShowArrows && view_.Arrows.Settings.ColourMode == ArrowColourMode::ColorCoded;
    const bool legend = display == Display2D::Temperature || display == Display2D::HeatFlux || arrowsCoded;
    if (legend) view_.EnsureScaleRange(state_);
    if (QAction* item = Action("Tempformshow"))
        item->setEnabled(display == Display2D::Temperature || display == Display2D::HeatFlux || view_.ShowArrows);
    legend_->setVisible(legend && view_.Field.ShowTempScale);
    legend_->Rebuild();
    BuildMaterialLegend2D();
}

void Post2DWindow::BuildMaterialLegend2D() {
    const bool materials = view_.Field.Display == Display2D::Material;
    if (QAction* item = Action("Solidformshow")) item->setEnabled(materials);
    solidLegend_->setVisible(materials && view_.MatLegend.ShowSolidScale2D);
    solidLegend_->Rebuild();
}

void Post2DWindow::RefreshMaterialLegend() {
    view_.CollectMaterialLegend(state_);
    BuildMaterialLegend2D();
}

void Post2DWindow::prepareCut() {
    view_.PrepareCut(state_, diagnostics_, area_->width(), area_->height());
    if (view_.Field.Display == Display2D::Material && !state_.Run.PreparationFailed)
        view_.CollectMaterialLegend(state_);
}

void Post2DWindow::ensureCurrentCut() {
    if (state_.Flags.Post2DDataReady) return;
    prepareCut();
    legend_->Rebuild();
    BuildMaterialLegend2D();
}

void Post2DWindow::ModelChanged() {
    state_.Flags.Post2DDataReady = 0;
    cutDialog_->SetDefaultCutCoordinate();
    FormResize();
}

void Post2DWindow::SolidformshowClick() {
    solidDialog_->Run(view_.MatLegend);
    RefreshMaterialLegend();
    view_.Field.DrawBusy2D = false;
    DrawView(RedrawCode);
}

bool Post2DWindow::leftButtonDown() const { return QGuiApplication::mouseButtons() & Qt::LeftButton; }

bool Post2DWindow::LeftButtonDownAndActive() const { return leftButtonDown() && isActiveWindow(); }

const QImage& Post2DWindow::Snapshot() const { return area_->Snapshot; }

void Post2DWindow::exactPictureTimeout() {
    // Nothing while the button is still held; after its release the exact picture.
    if (leftButtonDown()) return;
    exactPictureTimer_->stop();
    view_.ExactPicturePending = false;
    DrawView(RedrawCode);
}

QRect Post2DWindow::FirstPlacement(const QRect& screen, int pickListTop) {
    const int width = std::max(static_cast<int>(std::trunc(0.45 * screen.width())) - 10, MinimumPlace.width());
    const int height = std::max(screen.height() / 2, MinimumPlace.height());
    QRect place(screen.x() + screen.width() - width - 8, pickListTop + 50, width, height);
    // A small screen or a pick list low on it: the window stays whole on the screen.
    place.setWidth(std::min(place.width(), screen.width()));
    place.setHeight(std::min(place.height(), screen.height()));
    if (place.right() > screen.right()) place.moveRight(screen.right());
    if (place.bottom() > screen.bottom()) place.moveBottom(screen.bottom());
    place.moveLeft(std::max(place.left(), screen.left()));
    place.moveTop(std::max(place.top(), screen.top()));
    return place;
}

// The first place is of the client area. It is given through the placement layer, so that the
// windows placed beside the view at its first showing (its cut dialog) see the frame it is to
// have before the window manager has framed it.
void Post2DWindow::PlaceClientArea(const QRect& client) {
    const QMargins frame = FrameMargins(this);
    PlaceOnScreen(this, QRect(client.topLeft() - QPoint(frame.left(), frame.top()), client.size()));
}

void Post2DWindow::PlaceAtCreation(const QRect& place) {
    if (state_.Flags.DesktopLoaded || place.isNull()) return;
    savedPlace_ = place;
    PlaceClientArea(place);
}

bool Post2DWindow::fieldOrOverlayShown() const {
    return view_.Field.MeshShown || view_.FieldDrawable() || view_.ShowIsotherms || view_.ShowArrows;
}

void Post2DWindow::DrawView(int code) {
    const CommandResult2D result = view_.ApplyCommand(code);
    if (result.ZoomLimitMessage)
        diagnostics_.NotifyCaptioned(platform::MessageKind::Information, "INFO", "Zoom limit reached!");
    if (result.FontDialog) chooseFont();
    if (code == 53 || code == 82) {
        // The scroll bars of the tool panel return to 0.
        for (int n = 3; n <= 6; ++n) {
            lastScrollPos_[n] = 0;
            if (auto* bar = findChild<QScrollBar*>(QStringLiteral("ScrollBar%1").arg(n))) {
                const QSignalBlocker blocker(bar);
                bar->setValue(0);
            }
        }
    }
    // Menu checks and buttons that commands change.
    Action("Whitebk")->setChecked(view_.WhiteBackground);
    Action("Maxim")->setChecked(view_.MaximizeScale);
    Action("InputmeshcoordinatesI2")->setChecked(view_.Numbering.AtEdges);
    Button("meshbtn")->setChecked(view_.Field.MeshShown);
    if (result.Draw) {
        if (!rendering_) ensureCurrentCut();
        if (paintBusy_ || rendering_) {
            // Inside a drawing that lets events run: the outer drawing starts again. Even when
            // a resize has cleared the busy flag, the image stays with the painter on it.
            redrawPending_ = true;
        } else {
            paintBusy_ = true;
            do {
                redrawPending_ = false;
                rendering_ = true;
                render();
                rendering_ = false;
            } while (redrawPending_ && isVisible());
            paintBusy_ = false;
        }
    }
    view_.CommandDone(code);
}

void Post2DWindow::render() {
    if (state_.Run.PreparationFailed) return;
    const QSize size = area_->size();
    if (area_->Image.size() != size) {
        area_->Image = QImage(size, QImage::Format_RGB32);
        area_->Image.fill(Qt::white);
        view_.OverlayOnly = false;
    }
    const bool leftHeld = leftButtonDown(), active = isActiveWindow();
    view_.LeftButtonDown2D = leftHeld;
    view_.LeftButtonDownAndActive2D = leftHeld && active;
    // A drag in another window that makes this view draw again: the view shows the last
    // finished picture until the new one is done.
    area_->SnapshotShown = leftHeld && !active;
    {
        QtCanvas2D canvas(area_->Image, viewFont_);
        view_.Draw(state_, diagnostics_, canvas, 0, [this] {
            QCoreApplication::processEvents();
            return view_.DragAbort2D || view_.KeyAbort2D || redrawPending_ || !isVisible();
        });
    }
    area_->SnapshotShown = false;
    const bool quickPicture = view_.LeftButtonDownAndActive2D;
    view_.LeftButtonDown2D = view_.LeftButtonDownAndActive2D = false;
    const bool finished = !view_.DragAbort2D && !view_.KeyAbort2D && !redrawPending_ && !quickPicture;
    if (finished) area_->Snapshot = area_->Image;
    if (view_.ExactPicturePending && !exactPictureTimer_->isActive()) exactPictureTimer_->start();
    area_->update();
    legend_->update();
    solidLegend_->update();
    if (view_.ShowArrows) arrowDialog_->SetNormText(QString::fromStdString(view_.ArrowNormText));
    const bool leftDown = QApplication::mouseButtons() & Qt::LeftButton;
    if (leftDown && isActiveWindow()) {
        setWindowTitle(QStringLiteral("Window size W=%1 H=%2").arg(width()).arg(height()) +
                       QString::fromStdString(view_.CaptionText2D + view_.ModeText() + view_.SolvingText(state_)));
    } else if (!leftDown) {
        setWindowTitle(QString::fromStdString(view_.Caption(state_)));
    }
}

void Post2DWindow::FormResize() {
    if (!isVisible() || isMinimized()) return;
    paintBusy_ = false;
    prepareCut();
    view_.Resize(area_->width(), area_->height());
    view_.RunUpdate2D = false;
    legend_->Rebuild();
    DrawView(RedrawCode);
    BuildMaterialLegend2D();
}

void Post2DWindow::RefreshView() {
    if (!isVisible() || isMinimized()) return;
    paintBusy_ = false;
    if (view_.Printing2D || view_.DragAbort2D || view_.KeyAbort2D) return;
    view_.ClearBusyFlags();
    view_.RunUpdate2D = true;
    DrawView(RedrawCode);
    view_.RunUpdate2D = false;
    if (toolPanel_->isVisible()) UpdatePointReadout();
}

void Post2DWindow::RunRefresh() {
    if (!view_.UpdateOnSolve) return;
    // The last refresh of a run that ended by itself: a view that shows the results comes to the
    // front with its dialogs, after the 3-D view, which took the front at the same refresh.
    const bool showsResults = std::any_of(std::begin(ResultButtons), std::end(ResultButtons),
                                          [this](const char* name) { return Button(name)->isChecked(); });
    if (showsResults && isVisible() && !isMinimized() && !state_.Flags.CalculationRunning &&
        !state_.Flags.AutoMeshRunning && QGuiApplication::applicationState() == Qt::ApplicationActive)
        TakeFrontWithDialogs();
    RefreshView();
}

void Post2DWindow::TakeFrontWithDialogs() {
    raise();
    activateWindow();
    // Raised after the view, the dialogs stay above it whatever the window manager does with
    // the windows a raised window owns.
    for (QWidget* dialog : {static_cast<QWidget*>(cutDialog_), static_cast<QWidget*>(arrowDialog_)})
        if (dialog->isVisible() && !dialog->isMinimized()) dialog->raise();
}

void Post2DWindow::CalculationEnded(bool stoppedByUser) {
    if (stoppedByUser && view_.UpdateOnSolve) RefreshView();
    // A stopped run gets no final refresh, so the caption is written here.
    if (!leftButtonDown()) setWindowTitle(QString::fromStdString(view_.Caption(state_)));
}

void Post2DWindow::Redraw1Click() {
    view_.KeyAbort2D = true;
    QCoreApplication::processEvents();
    view_.KeyAbort2D = view_.DragAbort2D = paintBusy_ = false;
    view_.ClearBusyFlags();
    DrawView(RedrawCode);
}

namespace {

// Shows window in the normal state: a window minimised before (by itself or with its owner)
// is shown again as it was, not minimised.
void ShowUnminimised(QWidget* window) {
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
}

}  // namespace

void Post2DWindow::ToggleFromMainWindow() {
    if (isVisible()) {
        close();
        return;
    }
    ShowUnminimised(this);
    ShowUnminimised(cutDialog_);
    // The arrow options left open when the view closed come back above it.
    if (std::exchange(arrowDialogToReturn_, false)) ShowUnminimised(arrowDialog_);
}

void Post2DWindow::BringToFront() {
    ShowUnminimised(this);
    // Open arrow options went down with the view; they come back with it as the cut dialog does.
    if (arrowDialog_->isVisible()) ShowUnminimised(arrowDialog_);
    ShowUnminimised(cutDialog_);
    // The cut dialog is the one active, asked for last: with three windows coming back at once,
    // the window manager would otherwise leave the focus with whichever it mapped last.
    cutDialog_->activateWindow();
}

void Post2DWindow::ShowCutDialogInFront() {
    if (isMinimized()) ShowUnminimised(this);
    // Hidden and shown again, as a dialog comes to the front of a window manager that does not
    // raise on request; in the normal state whatever state it had.
    cutDialog_->hide();
    ShowUnminimised(cutDialog_);
    cutDialog_->activateWindow();
}

QRect Post2DWindow::CutDialogFirstPlace(const QRect& viewFrame, const QSize& dialogFrame, const QRect& screen) {
    QRect place(QPoint(viewFrame.right() + 1, viewFrame.top()), dialogFrame);
    if (place.right() > screen.right()) place.moveRight(viewFrame.left() - 1);
    return place;
}

QRect Post2DWindow::ArrowDialogFirstPlace(const QRect& viewFrame, const QRect& cutFrame, const QSize& dialogFrame,
                                          const QRect& screen, const QRect& keepFree) {
    // Places tried in turn, each kept on the screen and off keepFree: below the cut dialog, where
    // the cut dialog goes (without one), beside the view on either side (level with the cut
    // dialog's foot, then with the view's top), below the view, above the cut dialog and above
    // the view. The first that covers neither the view nor the cut dialog is taken; when none
    // does, the one that covers least of them.
    const QSize size = dialogFrame;
    std::vector<QPoint> corners;
    if (!cutFrame.isNull()) corners.emplace_back(cutFrame.left(), cutFrame.bottom() + 1);
    else corners.push_back(CutDialogFirstPlace(viewFrame, dialogFrame, screen).topLeft());
    for (const int left : {viewFrame.right() + 1, viewFrame.left() - size.width()}) {
        if (!cutFrame.isNull()) corners.emplace_back(left, cutFrame.bottom() + 1);
        corners.emplace_back(left, viewFrame.top());
    }
    corners.emplace_back(viewFrame.left(), viewFrame.bottom() + 1);
    if (!cutFrame.isNull()) corners.emplace_back(cutFrame.left(), cutFrame.top() - size.height());
    corners.emplace_back(viewFrame.left(), viewFrame.top() - size.height());
    const auto covered = [&](const QRect& place) {
        const auto area = [](const QRect& r) { return r.isEmpty() ? 0LL : static_cast<long long>(r.width()) * r.height(); };
        return area(place.intersected(viewFrame)) + (cutFrame.isNull() ? 0 : area(place.intersected(cutFrame)));
    };
    QRect best;
    long long least = -1;
    for (const QPoint& corner : corners) {
        const QRect place = KeepFrameOnScreen(QRect(corner, size), screen, keepFree);
        const long long hidden = covered(place);
        if (hidden == 0) return place;
        if (least < 0 || hidden < least) {
            least = hidden;
            best = place;
        }
    }
    return best;
}

void Post2DWindow::KeepDialogsBeside(const QRect& viewFrame) {
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
    if (cutDialog_->isVisible() && FrameRect(cutDialog_).intersects(viewFrame)) {
        const QSize frame = cutDialog_->size().grownBy(FrameMargins(cutDialog_));
        PlaceOnScreen(cutDialog_, QRect(CutDialogFirstPlace(viewFrame, frame, screen).topLeft(), QSize()));
    }
    if (arrowDialog_->isVisible()) {
        const QRect cut = cutDialog_->isVisible() ? FrameRect(cutDialog_) : QRect();
        const QRect arrows = FrameRect(arrowDialog_);
        if (arrows.intersects(viewFrame) || arrows.intersects(cut))
            PlaceOnScreen(arrowDialog_,
                          QRect(ArrowDialogFirstPlace(viewFrame, cut, arrows.size(), screen, MainMenuArea()).topLeft(),
                                QSize()));
    }
}

void Post2DWindow::showEvent(QShowEvent* event) {
    if (!savedPlace_.isNull()) {
        if (!state_.Flags.DesktopLoaded) PlaceClientArea(savedPlace_);
        savedPlace_ = QRect();
    }
    QWidget::showEvent(event);
    view_.Arrows.ArrowBusy = view_.Arrows.Settings.ArrowBarDragging = false;
    view_.DragAbort2D = view_.KeyAbort2D = false;
    view_.ShiftState2D = 0;
    prepareCut();
    view_.Resize(area_->width(), area_->height());
    legend_->Rebuild();
    BuildMaterialLegend2D();
    DrawView(RedrawCode);
}

void Post2DWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrangeToolPanel();
    arrangeToolBar();
    updateMinimumSize();
}

bool Post2DWindow::event(QEvent* event) {
    const bool done = QWidget::event(event);
    // A part shown or hidden (the tool panel, a legend) changes what the window needs.
    if (event->type() == QEvent::LayoutRequest) updateMinimumSize();
    return done;
}

void Post2DWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Coming to the front after the model changed elsewhere: the picture of the new model.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible() &&
        !state_.Flags.Post2DDataReady) {
        view_.ShiftState2D = 0;
        view_.DragAbort2D = view_.KeyAbort2D = false;
        DrawView(RedrawCode);
    }
}

void Post2DWindow::closeEvent(QCloseEvent* event) {
    view_.KeyAbort2D = true;
    cutDialog_->close();
    // The view's option dialogs go with it; the open arrow options come back with the view.
    arrowDialogToReturn_ = arrowDialog_->isVisible();
    arrowDialog_->hide();
    event->accept();
}

void Post2DWindow::UpdatePointReadout() {
    const PointReadout r = ReadPoint(state_, diagnostics_, view_.Cut, view_.View, view_.Field.Flux,
                                     mousePosition_.x(), mousePosition_.y());
    auto set = [this](const char* name, const std::string& text) {
        ReadoutLabel(name)->setText(QString::fromStdString(text));
    };
    set("labelx", r.LabelX);
    set("Labely", r.LabelY);
    set("labelT", r.LabelT);
    set("LabelQ", r.LabelQ);
    set("labelqx", r.LabelQx);
    set("labelqy", r.LabelQy);
    set("Labelqz", r.LabelQz);
    set("Labeli", r.LabelI);
    set("Labeli3d", r.LabelI3d);
}

void Post2DWindow::mousePress(QMouseEvent* event) {
    view_.DragAbort2D = true;
    mouseMoved_ = false;
    dragButton_ = event->button();
    dragLast_ = event->position().toPoint();
}

void Post2DWindow::mouseMove(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    mousePosition_ = p;
    if (!view_.DragAbort2D && toolPanel_->isVisible()) UpdatePointReadout();
    mouseMoved_ = true;
    if (!view_.DragAbort2D) return;
    if (p == dragLast_) {
        view_.DragAbort2D = false;
        return;
    }
    if (dragButton_ == Qt::LeftButton) {
        if ((view_.ShiftState2D == 4 || view_.ShiftState2D == 1) && p.x() != dragLast_.x())
            view_.View.ViewRotate2D(p.x() - dragLast_.x());
        const double f = View2D::DragZoomFactor(p.y() - dragLast_.y(), area_->height());
        if (view_.View.ViewZoom2D(f, f))
            diagnostics_.NotifyCaptioned(platform::MessageKind::Information, "INFO", "Zoom limit reached!");
    } else if (dragButton_ == Qt::RightButton) {
        view_.View.ViewMove2D(2.6 * (p.x() - dragLast_.x()) / area_->width(),
                              1.9 * (dragLast_.y() - p.y()) / area_->height());
    }
    dragLast_ = p;
    DrawView(RedrawCode);
}

void Post2DWindow::mouseRelease(QMouseEvent*) {
    view_.DragAbort2D = false;
    if (mouseMoved_ && fieldOrOverlayShown()) DrawView(RedrawCode);
}

void Post2DWindow::scrollBarChanged(int bar, int position) {
    view_.DragAbort2D = true;
    const int d = position - lastScrollPos_[bar];
    switch (bar) {
        case 3: view_.View.ViewRotate2D(d); break;
        case 4: view_.View.ViewMove2D(d / 200.0, 0); break;
        case 5: view_.View.ViewMove2D(0, -d / 200.0); break;
        case 6: {
            const double t = d / 200.0;
            const double f = t > 0 ? 1 + t : 1 / (1 - t);
            if (view_.View.ViewZoom2D(f, f))
                diagnostics_.NotifyCaptioned(platform::MessageKind::Information, "INFO", "Zoom limit reached!");
            break;
        }
        default: break;
    }
    DrawView(RedrawCode);
    lastScrollPos_[bar] = position;
    view_.DragAbort2D = false;
    // A change without a held button (a key, the wheel) is a whole scroll of its own.
    if (QGuiApplication::mouseButtons() == Qt::NoButton) scrollEnded();
}

void Post2DWindow::scrollEnded() {
    view_.DragAbort2D = false;
    DrawView(RedrawCode);
}

void Post2DWindow::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const int code = KeyCode(key);
    view_.ShiftState2D = ShiftStateOf(event->modifiers());
    if (view_.ShiftState2D == 2 || IsModifierKey(key)) return;
    view_.KeyAbort2D = true;
    DrawView(code);
}

void Post2DWindow::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat()) return;
    const int key = event->key();
    view_.ShiftState2D = 0;
    view_.KeyAbort2D = false;
    if (fieldOrOverlayShown() && !IsModifierKey(key) && key != Qt::Key_F1 && key != Qt::Key_F2)
        DrawView(RedrawCode);
}

void Post2DWindow::TempformshowClick() {
    if (!scaleDialog_->Run()) return;
    rebuildLegend();
    view_.Field.DrawBusy2D = false;
    Redraw1Click();
}

void Post2DWindow::chooseFont() {
    // The dialog lists the installed families only: it is preset with the family the view's
    // font resolves to, so that it opens on that face and weight.
    QFont preset = viewFont_;
    preset.setFamily(QFontInfo(viewFont_).family());
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, preset, this);
    if (ok) viewFont_ = font;
    // The key that opened the dialog was released in the dialog, so its release never ends
    // the key's abort here: the picture that follows is drawn whole.
    view_.KeyAbort2D = false;
}

void Post2DWindow::animate() {
    const bool fast = Action("Animatefast1")->isChecked();
    if (!fast && !Action("Animateslow")->isChecked()) {
        animateTimer_->stop();
        return;
    }
    view_.View.ViewRotate2D(fast ? 2 : 0.5);
    DrawView(RedrawCode);
}

}  // namespace fento::gui
