/*
 * Builds the 2-D post-processor window and routes its buttons, menus, mouse drags and keys into
 * Post2DView through DrawView. Each input changes view_ or its flags, then DrawView applies a
 * command code, renders through render() into the view area's image when the command asks for a
 * drawing, and ends with CommandDone. render lets events run during a drawing. A DrawView call
 * that arrives then only sets redrawPending_, the drawing's abort check returns true, and the
 * outer loop draws again. DragAbort2D and KeyAbort2D mark a drag or a key in progress and also
 * stop a running drawing.
 */
#include "post/gui/TQ7post2dForm.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/Diagnostics.h"
#include "post/PointReadout2D.h"
#include "post/gui/QtCanvas2D.h"
#include "post/gui/TBox2DForm.h"
#include "post/gui/TempLegend2D.h"
#include "post/gui/ViewArea2D.h"

namespace fento::gui {

namespace {

// Command code for a plain redraw; KeyCode maps Escape to the same value, so Escape gives this
// same command.
constexpr int RedrawCode = 27;

// The virtual-key code of a key; 0 for keys without one of ours.
int KeyCode(int key) {
    // Qt's key values for digits and letters equal their ASCII codes, so these pass through
    // unchanged; any other key not in the switch gives 0, which keyPressEvent still hands to
    // DrawView.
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

// A bare modifier press only updates the shift state; both key handlers skip it, so it starts no
// drawing.
bool IsModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta;
}

// A bit set read by the drag and key handlers: Shift 1, Alt 2, Control 4. Shift+Control gives 5,
// which mouseMove does not treat as a rotate modifier because it tests for exactly 1 or 4.
int ShiftStateOf(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::AltModifier ? 2 : 0) |
           (modifiers & Qt::ControlModifier ? 4 : 0);
}

}  // namespace

// The window stays on top and takes strong focus so that keyPressEvent receives keys. The tool bar
// is built before the menus because createMenus looks up its buttons by name.
TQ7post2dForm::TQ7post2dForm(State& state, platform::Diagnostics& diagnostics, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), state_(state), diagnostics_(diagnostics) {
    setObjectName(QStringLiteral("Q7post2dForm"));
    setWindowTitle(QStringLiteral("Post-processor 2D"));
    setMinimumSize(180, 180);
    setFocusPolicy(Qt::StrongFocus);
    resize(900, 680);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    createToolPanel();
    layout->addWidget(toolPanel_);
    auto* middle = new QHBoxLayout;
    area_ = new ViewArea2D(this);
    // The legend keeps a reference to view_.Field and writes its band switches directly.
    legend_ = new TempLegend2D(view_.Field, this);
    middle->addWidget(area_, 1);
    middle->addWidget(legend_);
    layout->addLayout(middle, 1);
    toolBar_ = createToolBar();
    layout->addWidget(toolBar_);
    createMenus(bar);
    // Hidden until setDisplay picks temperature or heat flux; the material button starts checked.
    legend_->setVisible(false);

    // A changed cut is rebuilt for the area's present size, then drawn with the same command code
    // that the Restore button and menu item use.
    cutDialog_ = new TBox2DForm(state_, view_, this);
    cutDialog_->setWindowFlag(Qt::WindowStaysOnTopHint);
    connect(cutDialog_, &TBox2DForm::CutChanged, this, [this] {
        view_.PrepareCut(state_, diagnostics_, area_->width(), area_->height());
        DrawView(82);
    });
    // The area forwards its mouse and resize events; the form keeps the drag state.
    connect(area_, &ViewArea2D::MousePressed, this, &TQ7post2dForm::mousePress);
    connect(area_, &ViewArea2D::MouseMoved, this, &TQ7post2dForm::mouseMove);
    connect(area_, &ViewArea2D::MouseReleased, this, &TQ7post2dForm::mouseRelease);
    connect(area_, &ViewArea2D::Resized, this, &TQ7post2dForm::FormResize);
    // Switching a band in the legend needs only a redraw.
    connect(legend_, &TempLegend2D::BandsChanged, this, [this] { DrawView(RedrawCode); });
}

TQ7post2dForm::~TQ7post2dForm() = default;

void TQ7post2dForm::createToolPanel() {
    toolPanel_ = new QWidget(this);
    toolPanel_->setObjectName(QStringLiteral("ToolPanel"));
    auto* row = new QHBoxLayout(toolPanel_);
    auto* coordinates = new QGroupBox(QStringLiteral("Coordinates "), toolPanel_);
    auto* values = new QGroupBox(QStringLiteral("T and q [W/m\u00B2]  "), toolPanel_);
    auto* left = new QGridLayout(coordinates);
    auto* right = new QGridLayout(values);
    // The labels carry only object names; ReadoutLabel finds them by these names, so they must
    // match the names used in UpdatePointReadout.
    auto label = [this](const char* name, QGridLayout* grid, int r, int c) {
        auto* l = new QLabel(toolPanel_);
        l->setObjectName(QString::fromLatin1(name));
        l->setMinimumWidth(120);
        grid->addWidget(l, r, c);
    };
    label("labelx", left, 0, 0);
    label("Labely", left, 1, 0);
    label("Labeli", left, 0, 1);
    label("Labeli3d", left, 1, 1);
    label("labelT", right, 0, 0);
    label("LabelQ", right, 1, 0);
    label("labelqx", right, 0, 1);
    label("labelqy", right, 1, 1);
    label("Labelqz", right, 0, 2);
    row->addWidget(coordinates);
    row->addWidget(values, 1);
    toolPanel_->setVisible(false);
}

QWidget* TQ7post2dForm::createToolBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 2, 2, 2);
    // The buttons take no focus, so arrow and letter keys keep reaching the form's keyPressEvent.
    auto button = [&](const char* name, const QString& text, bool checkable) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setCheckable(checkable);
        b->setFocusPolicy(Qt::NoFocus);
        row->addWidget(b);
        return b;
    };
    QToolButton* mat = button("Solidbtn", QStringLiteral("Mat"), true);
    QToolButton* temp = button("Tempbtn", QStringLiteral("T"), true);
    QToolButton* flux = button("QBtn", QStringLiteral("q"), true);
    mat->setChecked(true);
    // The three display buttons act as a radio group that can be all off: pressing the checked one
    // again gives Display2D::None, and setDisplay then sets every button's check to match.
    connect(mat, &QToolButton::clicked, this, [this](bool down) { setDisplay(down ? Display2D::Material : Display2D::None); });
    connect(temp, &QToolButton::clicked, this, [this](bool down) { setDisplay(down ? Display2D::Temperature : Display2D::None); });
    connect(flux, &QToolButton::clicked, this, [this](bool down) { setDisplay(down ? Display2D::HeatFlux : Display2D::None); });
    QToolButton* mesh = button("meshbtn", QStringLiteral("Mesh"), true);
    connect(mesh, &QToolButton::clicked, this, [this](bool down) {
        view_.Field.MeshShown = down;
        DrawView(RedrawCode);
    });
    QToolButton* tools = button("HideTool", QStringLiteral("Tools"), true);
    // createMenus runs after this bar is built, so upperToolbar_ is still null when this lambda is
    // created; the test keeps the lambda from depending on that order.
    connect(tools, &QToolButton::clicked, this, [this](bool down) {
        toolPanel_->setVisible(down);
        if (upperToolbar_) upperToolbar_->setChecked(down);
    });
    connect(button("Redrawbtn", QStringLiteral("Redraw"), false), &QToolButton::clicked, this, [this] {
        // Clears the abort and busy flags so that a drawing left stopped or marked busy cannot
        // hold back this redraw.
        view_.KeyAbort2D = view_.DragAbort2D = paintBusy_ = false;
        view_.Field.DrawBusy2D = false;
        DrawView(RedrawCode);
    });
    connect(button("RestoreBtn", QStringLiteral("Restore"), false), &QToolButton::clicked, this, [this] { DrawView(82); });
    // Hiding first makes show() bring the dialog up again even when it is already open.
    connect(button("SpeedButton1", QStringLiteral("CUT"), false), &QToolButton::clicked, this, [this] {
        cutDialog_->hide();
        cutDialog_->show();
    });
    row->addStretch(1);
    return bar;
}

void TQ7post2dForm::createMenus(QMenuBar* bar) {
    QMenu* options = bar->addMenu(QStringLiteral("Options"));
    QAction* axes = options->addAction(QStringLiteral("Axes"));
    axes->setObjectName(QStringLiteral("Axes"));
    axes->setCheckable(true);
    axes->setChecked(view_.ShowAxes);
    connect(axes, &QAction::toggled, this, [this](bool on) {
        view_.ShowAxes = on;
        DrawView(RedrawCode);
    });

    QMenu* tq = bar->addMenu(QStringLiteral("T and Q"));
    // Adds a checkable action to an exclusive action group; triggering it applies its setting to
    // view_ and redraws.
    auto radio = [this](QMenu* menu, QActionGroup* group, const char* name, const QString& text, bool checked,
                        auto apply) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        action->setChecked(checked);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, apply] {
            apply();
            DrawView(RedrawCode);
        });
    };
    auto* fluxGroup = new QActionGroup(this);
    // The checked defaults are only marks; view_.Field.Flux and view_.Method change only when an
    // action is triggered.
    radio(tq, fluxGroup, "Showqdirall", QStringLiteral("Show q for components in all directions (x,y,z)"), true,
          [this] { view_.Field.Flux = FluxOption::All; });
    radio(tq, fluxGroup, "Showqdirplane", QStringLiteral("Show q for components along plane (x',y')"), false,
          [this] { view_.Field.Flux = FluxOption::Plane; });
    radio(tq, fluxGroup, "Showqdirperpendicular", QStringLiteral("Show q for component perpendicular to plane (z')"),
          false, [this] { view_.Field.Flux = FluxOption::Perpendicular; });
    tq->addSeparator();
    auto* methodGroup = new QActionGroup(this);
    radio(tq, methodGroup, "Drawcellbycell1", QStringLiteral("Draw cell by cell"), false,
          [this] { view_.Method = DrawMethod2D::CellByCell; });
    radio(tq, methodGroup, "pixbypix", QStringLiteral("Draw pixel by pixel"), true,
          [this] { view_.Method = DrawMethod2D::PixelByPixel; });
    radio(tq, methodGroup, "DrawFastestMethod", QStringLiteral("Draw fastest method"), false,
          [this] { view_.Method = DrawMethod2D::Fastest; });

    QMenu* tools = bar->addMenu(QStringLiteral("Tools"));
    upperToolbar_ = tools->addAction(QStringLiteral("Upper toolbar visible"));
    upperToolbar_->setObjectName(QStringLiteral("Uppertoolbarvisible1"));
    upperToolbar_->setCheckable(true);
    // Kept in step with the HideTool button, whose handler sets this action's check in turn.
    connect(upperToolbar_, &QAction::triggered, this, [this](bool on) {
        toolPanel_->setVisible(on);
        Button("HideTool")->setChecked(on);
    });
    QAction* lower = tools->addAction(QStringLiteral("Lower toolbar visible"));
    lower->setObjectName(QStringLiteral("Toolbarvisible1"));
    lower->setCheckable(true);
    lower->setChecked(true);
    // The lower tool bar has no button of its own; only this action shows or hides it.
    connect(lower, &QAction::toggled, toolBar_, &QWidget::setVisible);
    QAction* redraw = tools->addAction(QStringLiteral("Redraw"));
    redraw->setObjectName(QStringLiteral("Redraw1"));
    // Goes through the Redraw button, so the menu item clears the same flags.
    connect(redraw, &QAction::triggered, Button("Redrawbtn"), &QToolButton::click);
    QAction* restore = tools->addAction(QStringLiteral("Restore"));
    restore->setObjectName(QStringLiteral("Restore"));
    connect(restore, &QAction::triggered, this, [this] { DrawView(82); });
}

QLabel* TQ7post2dForm::ReadoutLabel(const char* name) const {
    return toolPanel_->findChild<QLabel*>(QString::fromLatin1(name));
}

QToolButton* TQ7post2dForm::Button(const char* name) const {
    return findChild<QToolButton*>(QString::fromLatin1(name));
}

// For temperature or flux, the scale range is ensured before the legend shows, and the legend
// recounts its bars before the redraw.
void TQ7post2dForm::setDisplay(Display2D display) {
    view_.Field.Display = display;
    Button("Solidbtn")->setChecked(display == Display2D::Material);
    Button("Tempbtn")->setChecked(display == Display2D::Temperature);
    Button("QBtn")->setChecked(display == Display2D::HeatFlux);
    const bool legend = display == Display2D::Temperature || display == Display2D::HeatFlux;
    if (legend) view_.EnsureScaleRange(state_);
    legend_->setVisible(legend);
    legend_->Rebuild();
    DrawView(RedrawCode);
}

// Whether a redraw after a drag or a key release has anything to show.
bool TQ7post2dForm::fieldOrMeshShown() const {
    return view_.Field.MeshShown || view_.Field.Display != Display2D::None;
}

// The result carries a zoom-limit message flag and whether to draw.
void TQ7post2dForm::DrawView(int code) {
    const CommandResult2D result = view_.ApplyCommand(code);
    if (result.ZoomLimitMessage)
        diagnostics_.Notify(platform::MessageKind::Information, "Zoom limit reached!");
    if (result.Draw) {
        if (paintBusy_) {
            // Inside a drawing that lets events run: the outer drawing starts again.
            redrawPending_ = true;
        } else {
            paintBusy_ = true;
            // Each pass clears the flag. A nested DrawView during render sets it again, and the
            // loop renders once more, until no request arrives or the window is hidden. Example: a
            // key pressed mid-drawing makes the abort check return true, render returns, and the
            // loop draws the new view.
            do {
                redrawPending_ = false;
                render();
            } while (redrawPending_ && isVisible());
            paintBusy_ = false;
        }
    }
    // Runs for nested commands too, so each command is finished even when its drawing is left to
    // the outer loop.
    view_.CommandDone(code);
}

void TQ7post2dForm::render() {
    // Nothing is drawn while the run's preparation has failed; the area keeps its last image.
    if (state_.Run.PreparationFailed) return;
    const QSize size = area_->size();
    // The image is reallocated only when the area's size has changed.
    if (area_->Image.size() != size) area_->Image = QImage(size, QImage::Format_RGB32);
    const int top = 0;
    {
        QtCanvas2D canvas(area_->Image, font());
        // The callback runs events and stops the drawing on a drag, a key, a nested redraw request
        // or a hidden window.
        view_.Draw(state_, diagnostics_, canvas, top, [this] {
            QCoreApplication::processEvents();
            return view_.DragAbort2D || view_.KeyAbort2D || redrawPending_ || !isVisible();
        });
    }
    area_->update();
    legend_->update();
    setWindowTitle(QString::fromStdString(view_.Caption(state_)));
}

void TQ7post2dForm::FormResize() {
    // Resizes while hidden or minimized are ignored; showEvent does the same work when the window
    // appears.
    if (!isVisible() || isMinimized()) return;
    // With the busy flag cleared, DrawView renders directly instead of only marking a redraw as
    // pending.
    paintBusy_ = false;
    view_.PrepareCut(state_, diagnostics_, area_->width(), area_->height());
    view_.Resize(area_->width(), area_->height());
    legend_->Rebuild();
    DrawView(RedrawCode);
}

void TQ7post2dForm::RefreshView() {
    // Skipped while hidden or minimized, and while a drag or a key is in progress, so the view is
    // not redrawn under the user's action.
    if (!isVisible() || isMinimized() || view_.DragAbort2D || view_.KeyAbort2D) return;
    paintBusy_ = false;
    DrawView(RedrawCode);
    if (toolPanel_->isVisible()) UpdatePointReadout();
}

void TQ7post2dForm::ToggleFromMainWindow() {
    if (isVisible()) {
        close();
        return;
    }
    // show() runs showEvent, which prepares the cut and draws; raise() brings the window forward.
    show();
    raise();
    cutDialog_->show();
}

void TQ7post2dForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each showing starts with no drag, key or modifier state left over from before.
    view_.DragAbort2D = view_.KeyAbort2D = false;
    view_.ShiftState2D = 0;
    view_.PrepareCut(state_, diagnostics_, area_->width(), area_->height());
    view_.Resize(area_->width(), area_->height());
    legend_->Rebuild();
    DrawView(RedrawCode);
}

void TQ7post2dForm::closeEvent(QCloseEvent* event) {
    // KeyAbort2D makes a running drawing's abort check return true, so that drawing stops; the cut
    // dialog closes with the window.
    view_.KeyAbort2D = true;
    cutDialog_->close();
    event->accept();
}

void TQ7post2dForm::UpdatePointReadout() {
    // Reads the model at the last mouse position through the present cut, view and flux option.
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

void TQ7post2dForm::mousePress(QMouseEvent* event) {
    // DragAbort2D also marks a drag in progress: it stops any running drawing and tells mouseMove
    // to drag.
    view_.DragAbort2D = true;
    mouseMoved_ = false;
    dragButton_ = event->button();
    dragLast_ = event->position().toPoint();
}

void TQ7post2dForm::mouseMove(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    mousePosition_ = p;
    // The readout follows the mouse only while no drag is in progress.
    if (!view_.DragAbort2D && toolPanel_->isVisible()) UpdatePointReadout();
    mouseMoved_ = true;
    if (!view_.DragAbort2D) return;
    // A move reported at the previous point clears the drag mark and does nothing else.
    if (p == dragLast_) {
        view_.DragAbort2D = false;
        return;
    }
    // A left drag zooms by the vertical movement, and also rotates by the horizontal movement when
    // the shift state is exactly Shift (1) or exactly Control (4).
    if (dragButton_ == Qt::LeftButton) {
        if ((view_.ShiftState2D == 4 || view_.ShiftState2D == 1) && p.x() != dragLast_.x())
            view_.View.ViewRotate2D(p.x() - dragLast_.x());
        const double f = View2D::DragZoomFactor(p.y() - dragLast_.y(), area_->height());
        if (view_.View.ViewZoom2D(f, f))
            diagnostics_.Notify(platform::MessageKind::Information, "Zoom limit reached!");
    } else if (dragButton_ == Qt::RightButton) {
        // A right drag pans. Screen y grows downwards, so the y difference is taken the other way
        // round. Example: 100 pixels to the right in a 520-pixel-wide area moves by 2.6*100/520 =
        // 0.5.
        view_.View.ViewMove2D(2.6 * (p.x() - dragLast_.x()) / area_->width(),
                              1.9 * (dragLast_.y() - p.y()) / area_->height());
    }
    // The next move is measured from here, so each step uses only the movement since the last
    // event.
    dragLast_ = p;
    DrawView(RedrawCode);
}

void TQ7post2dForm::mouseRelease(QMouseEvent*) {
    // Draws once more after a drag when something is shown; a click without movement draws
    // nothing.
    view_.DragAbort2D = false;
    if (mouseMoved_ && fieldOrMeshShown()) DrawView(RedrawCode);
}

void TQ7post2dForm::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const int code = KeyCode(key);
    view_.ShiftState2D = ShiftStateOf(event->modifiers());
    // Alt alone (state 2) and bare modifier presses start nothing, yet the stored state still lets
    // mouseMove see Shift or Control.
    if (view_.ShiftState2D == 2 || IsModifierKey(key)) return;
    // Marking a key in progress stops a running drawing before the key's command is applied.
    view_.KeyAbort2D = true;
    DrawView(code);
}

void TQ7post2dForm::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeat releases are ignored, so a held key keeps KeyAbort2D set between repeats.
    if (event->isAutoRepeat()) return;
    const int key = event->key();
    view_.ShiftState2D = 0;
    view_.KeyAbort2D = false;
    // After a key, draws once more when a field or a mesh is shown; releases of modifiers, F1 and
    // F2 do not trigger it.
    if (fieldOrMeshShown() && !IsModifierKey(key) && key != Qt::Key_F1 && key != Qt::Key_F2)
        DrawView(RedrawCode);
}

}  // namespace fento::gui
