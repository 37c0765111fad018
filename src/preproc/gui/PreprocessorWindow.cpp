/*
 * Implements the pre-processor's drawing window. It lays out a toolbar, tool buttons, a material
 * panel, a DrawingArea canvas with a zoom slider and scale label, a coordinate status panel and a
 * length panel, and wires them to a DrawingEditor and the PreprocModel. For its lifetime the
 * window listens to the model and points the model's geometry-up-to-date flag at State; the
 * destructor undoes both. Canvas signals such as mouse moves, keys, resizes and finished tools
 * drive the viewport, the scale label, the slider and the coordinate fields. Commands that open
 * the mesh or scale dialog clear the project-saved flag and mark the geometry out of date before
 * the dialog runs, then call the editor's automatic update.
 */
#include "preproc/gui/PreprocessorWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "preproc/drawing/DisplayUnits.h"
#include "preproc/drawing/DrawingRenderer.h"
#include "preproc/drawing/ViewSwitch.h"
#include "preproc/drawing/gui/QtDrawingPainter.h"
#include "preproc/materials/gui/MaterialPickListWindow.h"
#include "preproc/model/gui/NumericalMeshDialog.h"
#include "preproc/drawing/gui/ScaleFactorDialog.h"
#include "preproc/drawing/gui/DrawingArea.h"
#include "preproc/drawing/gui/ObjectPropertiesWindow.h"
#include "core/gui/WindowRoles.h"
#include "core/gui/GuiText.h"

namespace fento::gui {

namespace {


// Caption of the view button, naming the two axes that the current view shows.
QString ViewCaption(DrawingView view) {
    return view == DrawingView::XY ? QStringLiteral("(x,y)") : QStringLiteral("(x,z)");
}

// Rounded to a multiple of 10 drawing units, ties to even.
std::int64_t RoundToTen(double value) {
    // For example, 1234 becomes 123.4, then 123, then 1230. A tie such as 25 becomes 2.5, which
    // rounds to 2 under the default rounding mode, giving 20.
    return static_cast<std::int64_t>(std::nearbyint(value / 10)) * 10;
}

}  // namespace

// The caller's State and Diagnostics must outlive the window, because only references to them are
// kept.
PreprocessorWindow::PreprocessorWindow(PreprocModel& model, State& state, platform::Diagnostics& diagnostics, QWidget* parent)
    : QMainWindow(parent), model_(model), state_(state), diagnostics_(diagnostics) {
    Initialise();
}

// ownState_ and ownDiagnostics_ must be declared before state_ and diagnostics_. Members are
// initialised in declaration order, and the references bind to the objects these pointers own.
PreprocessorWindow::PreprocessorWindow(PreprocModel& model, QWidget* parent)
    : QMainWindow(parent),
      model_(model),
      ownState_(std::make_unique<State>()),
      ownDiagnostics_(std::make_unique<platform::Diagnostics>()),
      state_(*ownState_),
      diagnostics_(*ownDiagnostics_) {
    Initialise();
}

void PreprocessorWindow::Initialise() {
    // The editor exists before any widget is built, because the handlers connected below call
    // editor_.
    editor_ = std::make_unique<DrawingEditor>(model_, state_, diagnostics_);
    editor_->SetListener(this);
    setObjectName(QStringLiteral("PreprocForm"));
    setWindowTitle(QStringLiteral("Pre-processor"));
    // The drawing stays above the main window: a click there, F9 or a closed dialog must not
    // hide it.
    setWindowFlags(Qt::Window);

    cdDrawbox1 = new DrawingArea(model_, this);
    TrackBar1 = new QSlider(Qt::Vertical, this);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setRange(DrawingViewport::MinDivisor, DrawingViewport::MaxDivisor);
    TrackBar1->setValue(10);
    TrackBar1->setToolTip(QStringLiteral("Zoom"));
    // The slider's valueChanged is only connected further down, so the viewport's divisor is set
    // here from the same position 10.
    cdDrawbox1->Viewport().SetDivisor(DrawingViewport::DivisorForPosition(10));
    ScaleLab = new QLabel(QStringLiteral("M 1:"), this);
    ScaleLab->setObjectName(QStringLiteral("ScaleLab"));
    // A longer scale text never narrows the canvas: a resize would re-centre the drawing under
    // the mouse.
    ScaleLab->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The size policy ignores the label's size hint, so this minimum width is what keeps a scale
    // up to 1:10000 readable.
    ScaleLab->setMinimumWidth(ScaleLab->fontMetrics().horizontalAdvance(QStringLiteral("M 1:10000")));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(BuildToolBar());
    layout->addWidget(BuildToolButtons());
    layout->addWidget(BuildMaterialPanel(central));
    auto* middle = new QHBoxLayout;
    middle->addWidget(cdDrawbox1, 1);
    auto* zoomColumn = new QVBoxLayout;
    zoomColumn->addWidget(TrackBar1, 1, Qt::AlignHCenter);
    zoomColumn->addWidget(ScaleLab, 0, Qt::AlignHCenter);
    middle->addLayout(zoomColumn);
    layout->addLayout(middle, 1);
    layout->addWidget(BuildStatusPanel());
    layout->addWidget(BuildLengthPanel());
    setCentralWidget(central);
    // The status bar is there from the start: the first "Zoom rect." must not push the panels.
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    BuildMenus();
    BuildMaterialHooks();
    autoUpdateGeometry_ = [this] { editor_->AutoUpdate(); };

    // This is connected after the initial setValue, so building the window does not run
    // TrackBar1Change.
    connect(TrackBar1, &QSlider::valueChanged, this, &PreprocessorWindow::TrackBar1Change);
    connect(cdDrawbox1, &DrawingArea::ViewportChanged, this, &PreprocessorWindow::UpdateScale);
    // The last pixel is kept so that ShowCoordinates can recompute the drawing position after a
    // unit, view or scale change without a new move. mouseSeen_ leaves the coordinate field empty
    // until the first move.
    connect(cdDrawbox1, &DrawingArea::MouseMoved, this, [this](PixelPoint pixel) {
        mouse_ = pixel;
        mouseSeen_ = true;
        ShowCoordinates();
    });
    connect(cdDrawbox1, &DrawingArea::KeyDown, this, &PreprocessorWindow::OnKeyDown);
    connect(cdDrawbox1, &DrawingArea::MaterialNotFound, this,
            [this] { OnStatusError("Did not find material! (Code 1)"); });
    connect(cdDrawbox1, &DrawingArea::ToolFinished, this, [this] {
        Zoombutton->setEnabled(true);
        statusBar()->clearMessage();
        OnToolChanged(editor_->ActiveTool());
    });
    cdDrawbox1->SetMouseHandlers([this](const ToolEvent& event) { return CanvasMouseDown(event); },
                                 [this](const ToolEvent&) { CanvasMouseUp(); });
    // An empty drawing keeps its viewport on resize; with objects, each resize refits the drawing.
    connect(cdDrawbox1, &DrawingArea::Resized, this, [this] {
        if (model_.Document().Content().HasObjects()) Fitinwindow1Click();
    });

    // Place: left 2, 55 % of the screen's width and 70 % of its height.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // This is a default only: PlacePreprocessorWindows moves and sizes the window again after
        // the registry creates it.
        resize(static_cast<int>(area.width() * 0.55), static_cast<int>(area.height() * 0.7));
        move(area.left() + 2, area.top() + 60);
    }
    model_.AddListener(this);
    // The drawing's edits and updates set the flag that a run's start reads.
    model_.ShareGeometryUpToDate(&state_.Flags.GeometryUpToDate);
    // No model event has arrived yet, so the scale label, the coordinates, the active tool and the
    // update indicator are set here from the current state.
    UpdateScale();
    ShowCoordinates();
    editor_->ActivateTool(ToolKind::MaterialBox);
    OnGeometryUpToDateChanged(model_.GeometryUpToDate());
}

// The steps are undone in reverse order, so the model neither calls back into a destroyed window
// nor writes through a pointer into state_, which may be the ownState_ destroyed with this window.
PreprocessorWindow::~PreprocessorWindow() {
    model_.RemoveListener(this);
    model_.ShareGeometryUpToDate(nullptr);
}

QWidget* PreprocessorWindow::BuildToolBar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // Creates a named tool button in the bar, connects its click to a member slot and returns it,
    // so the caller can keep it.
    const auto tool = [&](const char* name, const QString& text, const QString& hint,
                          void (PreprocessorWindow::*slot)()) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(text);
        button->setToolTip(hint);
        connect(button, &QToolButton::clicked, this, slot);
        row->addWidget(button);
        return button;
    };
    // Zoombutton is kept because ZoombuttonClick disables it and the ToolFinished handler enables
    // it again.
    Zoombutton = tool("Zoombutton", QStringLiteral("Zoom"), QStringLiteral("Zoom rect."),
                      &PreprocessorWindow::ZoombuttonClick);
    tool("zoomundo", QStringLiteral("Back"), QStringLiteral("Go back to last zoom"), &PreprocessorWindow::zoomundoClick);
    tool("CenterBtn", QStringLiteral("Fit"), QStringLiteral("Fit in window"), &PreprocessorWindow::Fitinwindow1Click);
    tool("SpeedButton3", QStringLiteral("Redraw"), QStringLiteral("Redraw"), &PreprocessorWindow::Redraw1Click);
    auto* showPickList = new QToolButton(bar);
    showPickList->setObjectName(QStringLiteral("SpeedButton7"));
    showPickList->setText(QStringLiteral("Pick list"));
    showPickList->setToolTip(QStringLiteral("Show the material pick list"));
    // NoFocus keeps the keyboard focus on the canvas when the button is clicked.
    showPickList->setFocusPolicy(Qt::NoFocus);
    connect(showPickList, &QToolButton::clicked, this, [this] {
        // With no pick list set, the button does nothing.
        if (!matListForm_) return;
        // In front of the drawing, which keeps the focus for the next box.
        ShowPickListBesideDrawing();
    });
    row->addWidget(showPickList);
    row->addSpacing(12);

    // The caption is set from the settings here and again by RectBtnxzClick and DrawingChanged.
    RectBtnxz = new QPushButton(ViewCaption(model_.Settings().View), bar);
    RectBtnxz->setObjectName(QStringLiteral("RectBtnxz"));
    RectBtnxz->setToolTip(QStringLiteral("Switch between the (x,y) and the (x,z) view (Z)"));
    RectBtnxz->setFocusPolicy(Qt::NoFocus);
    connect(RectBtnxz, &QPushButton::clicked, this, &PreprocessorWindow::RectBtnxzClick);
    row->addWidget(RectBtnxz);

    unitbtn = new QPushButton(Q(UnitCaption(model_.Settings().DrawingUnit)), bar);
    unitbtn->setObjectName(QStringLiteral("unitbtn"));
    unitbtn->setToolTip(QStringLiteral("Length unit (right click to choose)"));
    unitbtn->setFocusPolicy(Qt::NoFocus);
    // A left click cycles to the next unit; a right click opens a menu of the six units instead.
    unitbtn->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(unitbtn, &QPushButton::clicked, this, &PreprocessorWindow::unitbtnClick);
    connect(unitbtn, &QPushButton::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        const std::pair<const char*, LengthUnit> items[] = {
            {"mm", LengthUnit::Millimetre}, {"cm", LengthUnit::Centimetre}, {"m", LengthUnit::Metre},
            {"inch", LengthUnit::Inch},     {"foot", LengthUnit::Foot},     {"yard", LengthUnit::Yard}};
        for (const auto& [text, unit] : items)
            menu.addAction(QString::fromLatin1(text), this, [this, unit = unit] { ChooseUnit(unit); });
        // exec blocks until an item is chosen or the menu is dismissed, so the menu on the stack
        // outlives the call.
        menu.exec(unitbtn->mapToGlobal(at));
    });
    row->addWidget(unitbtn);
    row->addStretch(1);
    return bar;
}

QWidget* PreprocessorWindow::BuildStatusPanel() {
    auto* bottom = new QWidget(this);
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 0, 0);

    Panel1 = new QWidget(bottom);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* panelRow = new QHBoxLayout(Panel1);
    panelRow->setContentsMargins(2, 0, 2, 0);
    // Each panel is as wide as its text with numbers of five digits and a sign, whatever it
    // shows: a text never moves a panel, and the panels never overlap.
    const auto label = [&](const char* name, const QString& longest) {
        auto* field = new QLabel(Panel1);
        field->setObjectName(QString::fromLatin1(name));
        field->setFrameShape(QFrame::StyledPanel);
        // The width is the advance of the longest sample text, plus the frame on both sides, plus
        // 6 pixels.
        field->setFixedWidth(field->fontMetrics().horizontalAdvance(longest) + 2 * field->frameWidth() + 6);
        panelRow->addWidget(field);
        return field;
    };
    xref = label("xref", QStringLiteral("x , y = ( -0.0000 ,  -0.0000 )"));
    L1 = label("L1", QStringLiteral("x :  (-0.0000 ,  -0.0000)"));
    L3 = label("L3", QStringLiteral("y :  (-0.0000 ,  -0.0000)"));
    dx1 = label("dx1", QStringLiteral("dx=0.0000"));
    dy1 = label("dy1", QStringLiteral("dy=0.0000"));
    panelRow->addStretch(1);
    Lock = new QPushButton(QStringLiteral("Lock"), Panel1);
    Lock->setObjectName(QStringLiteral("Lock"));
    Lock->setCheckable(true);
    Lock->setFocusPolicy(Qt::NoFocus);
    connect(Lock, &QPushButton::clicked, this, &PreprocessorWindow::LockClick);
    panelRow->addWidget(Lock);
    // "^" shows or hides the length-input panel as the Settings item does, tick included.
    SpeedButton1 = new QToolButton(Panel1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("^"));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    // The menu action is read at click time, so it only needs to exist by then. BuildMenus, which
    // runs after this panel is built, is where the action is created.
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { Showlengthinputpanel1->trigger(); });
    panelRow->addWidget(SpeedButton1);
    row->addWidget(Panel1, 1);

    return bottom;
}

void PreprocessorWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    BuildFileMenu(file);
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    BuildEditMenu(edit);
    edit->addAction(QStringLiteral("Redraw"), this, &PreprocessorWindow::Redraw1Click)
        ->setObjectName(QStringLiteral("Redraw1"));
    edit->addAction(QStringLiteral("Fit in window"), this, &PreprocessorWindow::Fitinwindow1Click)
        ->setObjectName(QStringLiteral("Fitinwindow1"));
    BuildLayersMenu();
    QMenu* settings = menuBar()->addMenu(QStringLiteral("&Settings"));
    settings->setObjectName(QStringLiteral("Settings1"));
    settings->addAction(QStringLiteral("Scale factor"), this, &PreprocessorWindow::ScalefactorbtnClick)
        ->setObjectName(QStringLiteral("Scalefactorbtn"));
    BuildSettingsItems(settings);
    BuildCanvasSettingsItems(settings);
    menuBar()->addAction(QStringLiteral("Mesh"), this, &PreprocessorWindow::Numericalgrid1Click)
        ->setObjectName(QStringLiteral("Numericalgrid1"));
    export1 = menuBar()->addAction(QStringLiteral("<Update OK>"), this, &PreprocessorWindow::export1Click);
    export1->setObjectName(QStringLiteral("export1"));
}

// The flag and the geometry state are changed before the dialog opens, and AutoUpdate runs after
// it closes, however the dialog was closed.
void PreprocessorWindow::Numericalgrid1Click() {
    if (!meshDialog_) return;
    // projectSaved_ points at the State flag handed over with the mesh dialog; when it is null, no
    // saved flag is cleared.
    if (projectSaved_) *projectSaved_ = 0;
    model_.SetGeometryUpToDate(false);
    ExecAbove(*meshDialog_);
    editor_->AutoUpdate();
}

void PreprocessorWindow::ExecAbove(QDialog& dialog) {
    // The dialog belongs to the drawing while it is open: the window system shows it above the
    // drawing, which stays above the main window, and the drawing has the focus again when it
    // closes.
    if (dialog.parentWidget() != this) dialog.setParent(this, dialog.windowFlags());
    dialog.exec();
    // Once exec returns, the drawing is brought to the front and takes the focus, so the next key
    // goes to it.
    raise();
    activateWindow();
}

void PreprocessorWindow::ScalefactorbtnClick() {
    if (!scaleDialog_) return;
    if (projectSaved_) *projectSaved_ = 0;
    model_.SetGeometryUpToDate(false);
    ExecAbove(*scaleDialog_);
    // The scale text depends on DrawingScaleFactor, so the label and the coordinates are
    // refreshed. The length fields are rewritten even if one of them has the focus.
    UpdateScale();
    ShowCoordinates();
    WriteLengthFields(true);
    editor_->AutoUpdate();
}

void PreprocessorWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    cdDrawbox1->Redraw();
    // Only a show made by the program opens the pick list. A spontaneous show, such as a restore
    // from minimised, leaves it alone.
    if (matListForm_ && !event->spontaneous() && !matListForm_->isVisible()) {
        // Beside the drawing, which keeps the focus.
        matListForm_->setAttribute(Qt::WA_ShowWithoutActivating, true);
        matListForm_->show();
        // The attribute is reset at once, so a later explicit show of the pick list activates it
        // as usual.
        matListForm_->setAttribute(Qt::WA_ShowWithoutActivating, false);
    }
}

void PreprocessorWindow::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    // The pick list belongs to the drawing; a minimised drawing keeps it.
    if (matListForm_ && !event->spontaneous()) matListForm_->hide();
}

void PreprocessorWindow::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    // A handler may have ignored the close, in which case the drawing stays open and its editing
    // windows stay shown.
    if (!event->isAccepted()) return;
    // The windows that edit what is selected in the drawing go with it.
    if (objEditor_) objEditor_->hide();
    if (bcBoxWindow_) bcBoxWindow_->hide();
}

// ---- Zoom, fit and scale ------------------------------------------------------------------

void PreprocessorWindow::UpdateScale() {
    const DrawingViewport& viewport = cdDrawbox1->Viewport();
    ScaleLab->setText(Q(viewport.ScaleText(model_.Settings().DrawingScaleFactor)));
    // The blocker keeps setValue from running TrackBar1Change, which would reset the divisor from
    // a slider position instead of the exact viewport.
    const QSignalBlocker blocker(TrackBar1);
    TrackBar1->setValue(viewport.TrackBarPosition());
}

void PreprocessorWindow::TrackBar1Change(int position) {
    cdDrawbox1->Viewport().SetDivisor(DrawingViewport::DivisorForPosition(position));
    cdDrawbox1->Redraw();
    UpdateScale();
}

void PreprocessorWindow::Fitinwindow1Click() {
    const auto& content = model_.Document().Content();
    if (!content.HasObjects()) return;
    // While the left button stays down, repeated fits, such as one per Resized signal, recentre
    // the model only on the first fit. Without the button, every fit recentres.
    if (!(QApplication::mouseButtons() & Qt::LeftButton)) DrawingCentred = false;
    if (!DrawingCentred) {
        DrawingCentred = true;
        CentreDrawing(model_);
    }
    // If the content has no extents, the viewport is left unchanged but is still redrawn.
    if (const auto bounds = DrawingExtents(content)) cdDrawbox1->Viewport().Fit(*bounds);
    cdDrawbox1->Redraw();
    UpdateScale();
    ShowCoordinates();
}

void PreprocessorWindow::Redraw1Click() { cdDrawbox1->Redraw(); }

void PreprocessorWindow::ZoombuttonClick() {
    // The zoom tool replaces the active tool. The button stays disabled until the canvas reports
    // ToolFinished.
    cdDrawbox1->SetTool(std::make_unique<ZoomTool>(cdDrawbox1->Viewport()));
    Zoombutton->setEnabled(false);
    statusBar()->showMessage(QStringLiteral("Zoom"));
}

void PreprocessorWindow::zoomundoClick() {
    // ZoomBack returns false when there is no earlier zoom, and then nothing is redrawn.
    if (!cdDrawbox1->Viewport().ZoomBack()) return;
    cdDrawbox1->Redraw();
    UpdateScale();
}

// ---- View and unit ------------------------------------------------------------------------

void PreprocessorWindow::RectBtnxzClick() {
    SwitchView(model_);
    RectBtnxz->setText(ViewCaption(model_.Settings().View));
    ShowCoordinates();
    // The vertical fields now hold the other axis: also the one the person was typing in.
    WriteLengthFields(true);
    cdDrawbox1->Redraw();
}

// A left click on the unit button moves to the unit that NextUnit gives after the current one.
void PreprocessorWindow::unitbtnClick() { ChooseUnit(NextUnit(model_.Settings().DrawingUnit)); }

void PreprocessorWindow::ChooseUnit(LengthUnit unit) {
    ChangeUnit(model_, unit);
    unitbtn->setText(Q(UnitCaption(unit)));
    ShowCoordinates();
    // Every field in the new unit and mask, also one that has the focus.
    WriteLengthFields(true);
}

void PreprocessorWindow::ShowCoordinates() {
    const PreprocSettings& settings = model_.Settings();
    const bool xy = settings.View == DrawingView::XY;
    const std::int32_t reference = VerticalReference(settings);
    const auto text = [](double value) { return Q(ShownText(value)); };
    if (mouseSeen_) {
        // The pointer's drawing position is rounded to 10 drawing units before conversion, so at.X
        // = 1234.6 is shown as 1230 in the current unit.
        const DrawingPointF at = cdDrawbox1->Viewport().ToDrawing(mouse_);
        xref->setText((xy ? QStringLiteral("x , y = ( ") : QStringLiteral("x , z = ( ")) +
                      text(ShownX(settings, RoundToTen(at.X))) + QStringLiteral(" ,  ") +
                      text(ShownVertical(settings, reference, RoundToTen(at.Y))) + QStringLiteral(" )"));
    }
    // The comma operator clears all four panels, so they stay empty when no line is selected.
    L1->clear(), L3->clear(), dx1->clear(), dy1->clear();
    const auto& selection = model_.Document().Selection();
    // The selection is walked from its last element, and the first line object found fills the
    // panels. Other selected objects are skipped.
    for (auto it = selection.rbegin(); it != selection.rend(); ++it) {
        const auto* line = dynamic_cast<const TLineObj*>(*it);
        if (!line) continue;
        // The min and max calls make the panel read from left to right whatever direction the line
        // was drawn in. The vertical pair is ordered after conversion in the same way.
        const double left = ShownX(settings, std::min(line->X, line->EndX));
        const double right = ShownX(settings, std::max(line->X, line->EndX));
        const double a = ShownVertical(settings, reference, line->Y);
        const double b = ShownVertical(settings, reference, line->EndY);
        L1->setText(QStringLiteral("x :  (") + text(left) + QStringLiteral(" ,  ") + text(right) + ")");
        L3->setText((xy ? QStringLiteral("y :  (") : QStringLiteral("z :  (")) + text(std::min(a, b)) +
                    QStringLiteral(" ,  ") + text(std::max(a, b)) + ")");
        dx1->setText(QStringLiteral("dx=") + text(right - left));
        dy1->setText((xy ? QStringLiteral("dy=") : QStringLiteral("dz=")) + text(std::abs(a - b)));
        break;
    }
    y1lab->setText(xy ? QStringLiteral("y1:") : QStringLiteral("z1:"));
    y2lab->setText(xy ? QStringLiteral("y2:") : QStringLiteral("z2:"));
    dylab->setText(xy ? QStringLiteral("dy:") : QStringLiteral("dz:"));
    // With the select tool the fields show the selected object, and nothing without one.
    const ToolKind tool = editor_->ActiveTool();
    // With a select tool, the lengths are cleared first, so that with nothing selected the fields
    // show nothing instead of the last shape's values.
    if (tool == ToolKind::Select || tool == ToolKind::MultiSelect) editor_->Lengths().Clear();
    if (!selection.empty()) editor_->ShowSelectionLengths();
    if (!selection.empty() || tool == ToolKind::Select || tool == ToolKind::MultiSelect) ShowLengthFields();
    // A non-empty DxText from the editor overrides the dx and dy that the selected line wrote
    // above.
    if (!editor_->DxText.empty()) {
        dx1->setText(Q(editor_->DxText));
        dy1->setText(Q(editor_->DyText));
    }
}

// ---- Keys ---------------------------------------------------------------------------------

void PreprocessorWindow::OnKeyDown(QKeyEvent* event) {
    // Only Ctrl, Shift and Alt count. control below requires Ctrl alone, so Ctrl+Shift+V does not
    // paste.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    // Z or Shift+Z switches the view. When the model is locked, the switch is still allowed while
    // the menu bar is enabled, and UpdateSimulationLock disables the menu bar during a run.
    if (event->key() == Qt::Key_Z && !(modifiers & Qt::ControlModifier)) {
        if (!model_.Locked() || menuBar()->isEnabled()) RectBtnxzClick();
        return;
    }
    const bool control = modifiers == Qt::ControlModifier;
    if ((control && event->key() == Qt::Key_V) || (!modifiers && event->key() == Qt::Key_Insert)) {
        PasteSelection();
        return;
    }
    if (control && event->key() == Qt::Key_C) {
        Copy1Click();
        return;
    }
    if (control && event->key() == Qt::Key_Z) {
        Undo2Click();
        return;
    }
    if (!modifiers && event->key() == Qt::Key_Delete) {
        Delete1Click();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_F2:
    case Qt::Key_F6:
    case Qt::Key_F7:
    case Qt::Key_F8:
    case Qt::Key_F9:
    case Qt::Key_F10:
    case Qt::Key_F11:
        // These keys go to the handler set by the window registry. With no handler set, they are
        // ignored.
        if (commandKey_) commandKey_(event->key());
        break;
    default:
        break;
    }
}

// ---- Lock ---------------------------------------------------------------------------------

void PreprocessorWindow::LockClick() {
    // The select tool is activated before the model is locked, so no drawing tool is left armed.
    if (Lock->isChecked()) ActivateTool(ToolKind::Select);
    model_.SetLocked(Lock->isChecked());
}

void PreprocessorWindow::OnLockChanged(bool locked) {
    // The button mirrors a lock state that may change outside this window, so its signals are
    // blocked while it is set.
    const QSignalBlocker blocker(Lock);
    Lock->setChecked(locked);
    MatLab->setText(locked ? QStringLiteral("Pre-processor is locked") : QStringLiteral("Pre-processor is un-locked"));
    SetCaptionColour(*Lock, locked ? QColor(Qt::red) : QColor());
    EnableLockedButtons();
}

void PreprocessorWindow::UpdateSimulationLock(bool running) {
    for (QAction* action : menuBar()->actions()) action->setEnabled(!running);
    // A run forces the lock on, through the same path as a click. When the run ends, the lock
    // stays on until it is clicked off.
    if (running && !Lock->isChecked()) {
        Lock->setChecked(true);
        LockClick();
    }
    // The lock button itself is disabled, so the lock cannot be released during a run.
    Lock->setEnabled(!running);
    Panel1->setEnabled(!running);
    Lpanel->setEnabled(!running);
    setWindowTitle(running ? QStringLiteral("Pre-processor is disabled during simulation...")
                           : QStringLiteral("Pre-processor"));
}

// ---- Model changes --------------------------------------------------------------------------

void PreprocessorWindow::OnDrawingObjectsInvalidated() {
    // A drawing loaded, cleared or taken back leaves nothing selected: the length fields no
    // longer stand for any object.
    if (model_.Document().Selection().empty() && !editor_->DrawingShape) {
        // Only when nothing is selected and no shape is being drawn: otherwise the fields still
        // describe something.
        editor_->ClearShapeLengths();
        WriteLengthFields(true);
    }
    DrawingChanged();
    UpdateObjectInspector();
}

void PreprocessorWindow::DrawingChanged() {
    // The next fit recentres the changed drawing, because CentreDrawing is skipped only while
    // DrawingCentred is true.
    DrawingCentred = false;
    // A project read meanwhile brings its own unit and view.
    const PreprocSettings& settings = model_.Settings();
    unitbtn->setText(Q(UnitCaption(settings.DrawingUnit)));
    RectBtnxz->setText(ViewCaption(settings.View));
    cdDrawbox1->Redraw();
    ShowCoordinates();
}

}  // namespace fento::gui
