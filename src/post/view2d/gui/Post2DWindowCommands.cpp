// The 2-D window's tool bars and menus.

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <QToolButton>

#include "post/gui/ChartWindowCommands.h"
#include "post/gui/ShortcutsWindow.h"
#include "post/view2d/gui/CutPlaneDialog.h"
#include "post/view2d/gui/PrintOptionsDialog.h"
#include "post/view2d/gui/Post2DWindow.h"
#include "post/view2d/gui/HeatFlowArrowDialog.h"
#include "post/view2d/gui/SolidLegend2D.h"
#include "post/view2d/gui/TempLegend2D.h"
#include "post/view2d/gui/ViewArea2D.h"
#include "core/gui/WindowRoles.h"

namespace fento::gui {

namespace {

// The end of a scroll by the mouse, on an arrow, in the trough or on the handle alike: the
// release of the button on the scroll bar.
class ScrollEndWatcher : public QObject {
public:
    // Keeps the callback that each mouse release on the watched bar runs; the watcher is parented
    // to the bar, so it is destroyed with the bar.
    ScrollEndWatcher(QObject* parent, std::function<void()> end) : QObject(parent), end_(std::move(end)) {}
    // Runs the callback on each button release and passes the event on unchanged, since the base
    // filter returns false, so the scroll bar still handles the release itself; a click on an
    // arrow or in the trough ends a scroll just as a drag of the handle does.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) end_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> end_;
};

}  // namespace

// Builds the hidden upper panel: three empty rows, with all five groups first placed in row 0 in
// the order rotate, move, zoom, coordinates, values. arrangeToolPanel later moves the two readout
// groups down when the window is narrow, and the Tools button or the upper toolbar menu item shows
// the panel.
void Post2DWindow::createToolPanel() {
    toolPanel_ = new QWidget(this);
    toolPanel_->setObjectName(QStringLiteral("ToolPanel"));
    auto* rows = new QVBoxLayout(toolPanel_);
    rows->setSpacing(0);
    // The three rows exist from the start, so arrangeToolPanel can move groups into rows 1 and 2
    // without creating layouts.
    for (QHBoxLayout*& row : toolRows_) {
        row = new QHBoxLayout;
        rows->addLayout(row);
    }
    // Each scroll bar reports its number n (3 to 6) with every value change and calls scrollEnded
    // on each release. The value is set to 0 before the connection is made, so building the bars
    // sends no change to the window. Horizontal bars may grow from 90 pixels; the vertical move
    // bar is fixed at 36 pixels high.
    auto scrollBar = [this](int n, Qt::Orientation orientation, int min, int max, int large, const QString& hint) {
        auto* bar = new QScrollBar(orientation, toolPanel_);
        bar->setObjectName(QStringLiteral("ScrollBar%1").arg(n));
        bar->setRange(min, max);
        bar->setPageStep(large);
        bar->setSingleStep(5);
        bar->setValue(0);
        bar->setToolTip(hint);
        if (orientation == Qt::Horizontal) bar->setMinimumWidth(90);
        else bar->setFixedHeight(36);
        connect(bar, &QScrollBar::valueChanged, this, [this, n](int position) { scrollBarChanged(n, position); });
        bar->installEventFilter(new ScrollEndWatcher(bar, [this] { scrollEnded(); }));
        return bar;
    };
    auto* rotate = new QGroupBox(QStringLiteral(" Rotate "), toolPanel_);
    auto* rotateLayout = new QHBoxLayout(rotate);
    auto* rot90 = new QPushButton(QStringLiteral("+90"), rotate);
    rot90->setObjectName(QStringLiteral("rot90btn"));
    rot90->setFocusPolicy(Qt::NoFocus);
    // Only as wide as its text plus 16 pixels, so the rotate scroll bar beside it takes the rest
    // of the group.
    rot90->setFixedWidth(rot90->fontMetrics().horizontalAdvance(rot90->text()) + 16);
    // A quarter turn of the plane, then a plain redraw with code 27.
    connect(rot90, &QPushButton::clicked, this, [this] {
        view_.View.ViewRotate2D(90);
        DrawView(RedrawCode);
    });
    rotateLayout->addWidget(rot90);
    // Rotation runs from -180 to 180, with a page step of 5 as well as the single step of 5.
    rotateLayout->addWidget(scrollBar(3, Qt::Horizontal, -180, 180, 5,
                                      QStringLiteral("Ctrl + click mouse left and move horisontally or press E, Shift-'E")));
    auto* move = new QGroupBox(QStringLiteral(" Move "), toolPanel_);
    auto* moveLayout = new QHBoxLayout(move);
    const QString moveHint = QStringLiteral("Click mouse right and move");
    // The horizontal move bar spans -200 to 200 and the vertical one -130 to 130, both paging by
    // 25.
    moveLayout->addWidget(scrollBar(4, Qt::Horizontal, -200, 200, 25, moveHint));
    moveLayout->addWidget(scrollBar(5, Qt::Vertical, -130, 130, 25, moveHint));
    auto* zoom = new QGroupBox(QStringLiteral(" Zoom "), toolPanel_);
    auto* zoomLayout = new QVBoxLayout(zoom);
    // Zoom spans -100 to 300, with a page step of 5.
    zoomLayout->addWidget(scrollBar(6, Qt::Horizontal, -100, 300, 5,
                                    QStringLiteral("Click mouse left and move vertically or press Z, Shift-Z")));
    auto* coordinates = new QGroupBox(QStringLiteral("Coordinates "), toolPanel_);
    auto* values = new QGroupBox(QStringLiteral("T and q [W/m\u00B2]  "), toolPanel_);
    auto* left = new QGridLayout(coordinates);
    auto* right = new QGridLayout(values);
    // Each label is as wide as the longest text it usually shows (coordinates in metres and
    // temperatures of five digits, heat fluxes such as "-1.23E+005", cell indices up to 370),
    // so that no text is cut or runs into the next.
    auto label = [this](const char* name, QGridLayout* grid, int r, int c, const char* longest) {
        auto* l = new QLabel(toolPanel_);
        l->setObjectName(QString::fromLatin1(name));
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QString::fromUtf8(longest)) + 4);
        grid->addWidget(l, r, c);
    };
    label("labelx", left, 0, 0, " x=-12.345 m");
    label("Labely", left, 1, 0, " y=-12.345 m");
    label("Labeli", left, 0, 1, "i=370 j=370");
    label("Labeli3d", left, 1, 1, "(x=12.345 m  i=370)");
    label("labelT", right, 0, 0, "T=-123.45 \u00B0C");
    label("LabelQ", right, 1, 0, "Abs q(3D)=1.23E+005");
    label("labelqx", right, 0, 1, "qx=-1.23E+005");
    label("labelqy", right, 1, 1, "qy=-1.23E+005");
    label("Labelqz", right, 0, 2, "qz=-1.23E+005");
    // 12 pixels between the readout columns.
    for (QGridLayout* grid : {left, right}) grid->setHorizontalSpacing(12);
    // This order is fixed: arrangeToolPanel and updateMinimumSize take index 3 as the coordinates
    // and index 4 as the values.
    toolGroups_ = {rotate, move, zoom, coordinates, values};
    for (QWidget* group : toolGroups_) toolRows_[0]->addWidget(group);
    // The stretch closes each row, so the groups stay packed to the left; groups inserted later
    // land before it, since their insert index never passes it.
    for (QHBoxLayout* row : toolRows_) row->addStretch(1);
    toolPanel_->setVisible(false);
}

void Post2DWindow::arrangeToolPanel() {
    // Nothing to arrange before createToolPanel has filled the groups.
    if (!toolPanel_ || !toolGroups_[3]) return;
    // One row when the window is wide enough for all groups, else the readout in a second row,
    // and its values in a third when the coordinates and the values do not fit side by side.
    QWidget* coordinates = toolGroups_[3];
    QWidget* values = toolGroups_[4];
    // Worked case: if all five groups need 900 pixels and the two readout groups need 500, a
    // window 950 wide keeps everything in row 0, one 700 wide puts coordinates and values together
    // in row 1, and one 400 wide puts the values alone in row 2. Rotate, move and zoom are never
    // moved and stay in row 0.
    const bool oneRow = width() >= toolPanelWidth({toolGroups_[0], toolGroups_[1], toolGroups_[2], coordinates, values});
    const int coordinatesRow = oneRow ? 0 : 1;
    const int valuesRow = oneRow ? 0 : width() >= toolPanelWidth({coordinates, values}) ? 1 : 2;
    // A group that is already in its target row is left where it is; otherwise it is taken out of
    // every row and inserted at position at. A resize that keeps the rows as they were therefore
    // moves nothing.
    const auto place = [this](QWidget* group, int row, int at) {
        if (toolRows_[static_cast<std::size_t>(row)]->indexOf(group) >= 0) return;
        for (QHBoxLayout* other : toolRows_) other->removeWidget(group);
        toolRows_[static_cast<std::size_t>(row)]->insertWidget(at, group);
    };
    place(coordinates, coordinatesRow, oneRow ? 3 : 0);
    // The values go just after the coordinates; when the coordinates are in another row, indexOf
    // gives -1 and the values go to the front of their row.
    place(values, valuesRow, toolRows_[static_cast<std::size_t>(valuesRow)]->indexOf(coordinates) + 1);
}

// Sums the outer layout's left and right margins and, for each group, its size hint plus row 0's
// spacing. With margins of 9 and 9, groups of 120 and 200 and a spacing of 6, the result is 18 +
// 126 + 206 = 350 pixels.
int Post2DWindow::toolPanelWidth(std::initializer_list<QWidget*> groups) const {
    const QMargins margins = toolPanel_->layout()->contentsMargins();
    int needed = margins.left() + margins.right();
    for (QWidget* group : groups) needed += group->sizeHint().width() + toolRows_[0]->spacing();
    return needed;
}

// Creates the lower bar's buttons without placing them: each goes into toolBarButtons_ in creation
// order, and arrangeToolBar puts them into rows in that order.
QWidget* Post2DWindow::createToolBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    auto* rows = new QVBoxLayout(bar);
    rows->setContentsMargins(2, 2, 2, 2);
    rows->setSpacing(2);
    auto button = [&](const char* name, const QString& text, bool checkable) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setCheckable(checkable);
        b->setFocusPolicy(Qt::NoFocus);
        toolBarButtons_.push_back(b);
        return b;
    };
    QToolButton* mat = button("Solidbtn", QStringLiteral("Mat"), true);
    QToolButton* temp = button("Tempbtn", QStringLiteral("T"), true);
    QToolButton* flux = button("QBtn", QStringLiteral("q"), true);
    // The display buttons send their new checked state, and unchecking the shown one asks for
    // Display2D::None; Mat starts down.
    mat->setChecked(true);
    connect(mat, &QToolButton::clicked, this, [this](bool down) { setDisplay(down ? Display2D::Material : Display2D::None); });
    connect(temp, &QToolButton::clicked, this, [this](bool down) { setDisplay(down ? Display2D::Temperature : Display2D::None); });
    connect(flux, &QToolButton::clicked, this, [this](bool down) { setDisplay(down ? Display2D::HeatFlux : Display2D::None); });
    // The right button on "Mat" opens the material dialog, on "T" or "q" the scale options.
    mat->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request's position argument is dropped, because the right button opens a dialog, not a
    // menu.
    connect(mat, &QToolButton::customContextMenuRequested, this, &Post2DWindow::SolidformshowClick);
    for (QToolButton* display : {temp, flux}) {
        display->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(display, &QToolButton::customContextMenuRequested, this, &Post2DWindow::TempformshowClick);
    }
    QToolButton* iso = button("isoBtn", QStringLiteral("Iso"), true);
    QToolButton* arrows = button("Qarrbtn", QStringLiteral("Qarr"), true);
    connect(iso, &QToolButton::clicked, this, &Post2DWindow::ShowisoNewClick);
    connect(arrows, &QToolButton::clicked, this, &Post2DWindow::QarrbtnClick);
    // The right button opens the options.
    iso->setContextMenuPolicy(Qt::CustomContextMenu);
    arrows->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(iso, &QToolButton::customContextMenuRequested, this, &Post2DWindow::Optionsforisotherms1Click);
    connect(arrows, &QToolButton::customContextMenuRequested, this, &Post2DWindow::OptionsQarr1Click);
    QToolButton* mesh = button("meshbtn", QStringLiteral("Mes&h"), true);
    // Raising DragAbort2D while pending events run lets a drawing that is under way see the flag
    // and stop. The flag is lowered again before the new drawing starts, so that drawing is not
    // stopped too.
    connect(mesh, &QToolButton::clicked, this, [this](bool down) {
        view_.Field.MeshShown = down;
        view_.DragAbort2D = true;
        QCoreApplication::processEvents();
        view_.DragAbort2D = false;
        DrawView(RedrawCode);
    });
    QToolButton* tools = button("HideTool", QStringLiteral("Tools"), true);
    // Shows or hides the upper panel and keeps the menu item's check in step; upperToolbar_ stays
    // null until createMenus has run.
    connect(tools, &QToolButton::clicked, this, [this](bool down) {
        toolPanel_->setVisible(down);
        if (upperToolbar_) upperToolbar_->setChecked(down);
    });
    QToolButton* redraw = button("Redrawbtn", QStringLiteral("Redraw"), false);
    redraw->setToolTip(QStringLiteral("Redraw"));
    connect(redraw, &QToolButton::clicked, this, &Post2DWindow::Redraw1Click);
    // Sends the same code, 82, as the Restore item of the Tools menu.
    connect(button("RestoreBtn", QStringLiteral("&Restore"), false), &QToolButton::clicked, this, [this] { DrawView(82); });
    connect(button("SpeedButton1", QStringLiteral("CUT"), false), &QToolButton::clicked, this, &Post2DWindow::ShowCutDialogInFront);
    return bar;
}

// Greedy flow: with 200 pixels free, buttons 50 wide and a spacing of 6, a row fills to 50, 106
// and 162; the fourth button would reach 218, so it opens row 1. The first button of a row never
// wraps, so a button wider than the window still gets a row of its own.
void Post2DWindow::arrangeToolBar() {
    if (!toolBar_ || toolBarButtons_.empty()) return;
    auto* rows = static_cast<QVBoxLayout*>(toolBar_->layout());
    const QMargins margins = rows->contentsMargins();
    const int available = width() - margins.left() - margins.right();
    const int spacing = 6;
    // The buttons in order, a new row where the next one would run past the window's edge.
    std::vector<int> rowOf;
    int row = 0, used = 0;
    for (QWidget* button : toolBarButtons_) {
        const int w = button->sizeHint().width();
        if (used > 0 && used + spacing + w > available) {
            ++row;
            used = 0;
        }
        used += (used > 0 ? spacing : 0) + w;
        rowOf.push_back(row);
    }
    // When the row count and every button's row already match what was computed, the layouts stay
    // untouched, so an ordinary resize does not rebuild them.
    bool same = toolBarRows_.size() == static_cast<std::size_t>(row + 1);
    for (std::size_t b = 0; same && b < toolBarButtons_.size(); ++b)
        same = toolBarRows_[static_cast<std::size_t>(rowOf[b])]->indexOf(toolBarButtons_[b]) >= 0;
    if (same) return;
    // takeAt hands back only layout items; deleting them frees the items, while the buttons stay
    // children of the bar and are added again below.
    for (QHBoxLayout* old : toolBarRows_) {
        while (QLayoutItem* item = old->takeAt(0)) delete item;
        rows->removeItem(old);
        delete old;
    }
    toolBarRows_.clear();
    for (int r = 0; r <= row; ++r) {
        auto* line = new QHBoxLayout;
        line->setSpacing(spacing);
        rows->addLayout(line);
        toolBarRows_.push_back(line);
    }
    for (std::size_t b = 0; b < toolBarButtons_.size(); ++b)
        toolBarRows_[static_cast<std::size_t>(rowOf[b])]->addWidget(toolBarButtons_[b]);
    // A trailing stretch keeps each row's buttons to the left.
    for (QHBoxLayout* line : toolBarRows_) line->addStretch(1);
}

// Width floor: the widest lower button plus 4, since a row holds at least one button. With the
// upper panel shown, rotate, move and zoom side by side also count, since they never leave row 0,
// and so does each readout group alone, since each may get a row of its own. Then comes the view's
// minimum width plus each visible legend's. Buttons up to 60, groups of 400, 250 and 300, a view
// of 200 and one legend of 80 give max(180, 400, 280) = 400.
void Post2DWindow::updateMinimumSize() {
    if (!toolBar_ || !toolPanel_ || !toolGroups_[4] || !layout()) return;
    int needed = 0;
    for (QWidget* button : toolBarButtons_) needed = std::max(needed, button->sizeHint().width() + 4);
    if (toolPanel_->isVisibleTo(this)) {
        needed = std::max(needed, toolPanelWidth({toolGroups_[0], toolGroups_[1], toolGroups_[2]}));
        for (QWidget* group : {toolGroups_[3], toolGroups_[4]}) needed = std::max(needed, toolPanelWidth({group}));
    }
    // The height of the rows as they stand at this width, over the view and the legends, and
    // of the menu bar above them (which the layout's own minimum leaves out).
    const QSize layoutNeeds = layout()->totalMinimumSize();
    int middle = area_->minimumWidth();
    for (QWidget* legend : {static_cast<QWidget*>(solidLegend_), static_cast<QWidget*>(legend_)})
        if (legend->isVisibleTo(this)) middle += legend->minimumWidth();
    // Neither side goes below 180; the size is set only when it changed, which avoids a needless
    // relayout.
    const QSize minimum(std::max({180, needed, middle}), std::max(180, layoutNeeds.height()));
    if (minimum != minimumSize()) setMinimumSize(minimum);
}

void Post2DWindow::createFileMenu(QMenuBar* bar) {
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    connect(AddMenuItem(file, "CutThis", QStringLiteral("Cut image to clipboard")), &QAction::triggered, this,
            &Post2DWindow::CutThisClick);
    connect(AddMenuItem(file, "Saveimageasbitmap1", QStringLiteral("Save image as bitmap")), &QAction::triggered, this,
            &Post2DWindow::Saveimageasbitmap1Click);
    // Print setup clicks the print dialog's "Button1", so it runs that button's own handler;
    // printDialog_ must exist before this item is used.
    connect(AddMenuItem(file, "PrintSetup1", QStringLiteral("Print setup...")), &QAction::triggered, this, [this] {
        printDialog_->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    });
    connect(AddMenuItem(file, "Printpreview1", QStringLiteral("Preview print..."), true), &QAction::triggered, this,
            &Post2DWindow::Printpreview1Click);
    connect(AddMenuItem(file, "Print1", QStringLiteral("Print...")), &QAction::triggered, this, &Post2DWindow::Print1Click);
    connect(AddMenuItem(file, "Printform1", QStringLiteral("Print screen dump")), &QAction::triggered, this,
            &Post2DWindow::Printform1Click);
    // Resets the view's settings and clears the mesh and display buttons. setChecked does not emit
    // clicked, so setDisplay is not called for them, and the redraw shows what InitializeSettings
    // left.
    connect(AddMenuItem(file, "InitAllVal", QStringLiteral("Initialize settings")), &QAction::triggered, this, [this] {
        view_.InitializeSettings();
        for (const char* name : {"meshbtn", "Tempbtn", "QBtn", "Solidbtn"}) Button(name)->setChecked(false);
        rebuildLegend();
        DrawView(RedrawCode);
    });
    // Exit closes the window the same way its close button does, through closeEvent.
    connect(AddMenuItem(file, "Exit1", QStringLiteral("E&xit")), &QAction::triggered, this, &QWidget::close);
}

void Post2DWindow::createOptionsMenu(QMenuBar* bar) {
    QMenu* options = bar->addMenu(QStringLiteral("Options"));
    connect(AddMenuItem(options, "Solidformshow", QStringLiteral("Material scale options")), &QAction::triggered, this,
            &Post2DWindow::SolidformshowClick);
    // Binds a checkable item to one of the view's bool fields by reference. view_ lives as long as
    // the window, which owns the connection, so the reference stays valid. Where the item is
    // created from the same field, it starts in step with it.
    auto toggle = [this](QAction* action, bool& value) {
        connect(action, &QAction::triggered, this, [this, &value](bool on) {
            value = on;
            DrawView(RedrawCode);
        });
    };
    toggle(AddMenuItem(options, "Outlinematerials", QStringLiteral("Outline materials"), true, view_.OutlineMaterials),
           view_.OutlineMaterials);
    toggle(AddMenuItem(options, "Axes", QStringLiteral("Axes"), true, view_.ShowAxes), view_.ShowAxes);
    // Passes code 73 to DrawView instead of setting a flag like the items around it.
    connect(AddMenuItem(options, "InputmeshcoordinatesI2", QStringLiteral("Input mesh coordinates"), true),
            &QAction::triggered, this, [this] { DrawView(73); });
    toggle(AddMenuItem(options, "InputmeshcoordinatesI1", QStringLiteral("Input mesh coordinates on axes"), true),
           view_.Numbering.OnAxes);
    struct LengthItem {
        const char* name;
        const char* caption;
        LengthNumbers2D item;
    };
    // The five numbering choices are kept exclusive by hand rather than by an action group, so
    // that unchecking the checked one leaves Lengths at None.
    const LengthItem items[] = {{"LengthsInm", "Lengths [m]", LengthNumbers2D::LengthsM},
                                {"LengthsInmm", "Lengths [mm]", LengthNumbers2D::LengthsMm},
                                {"absleninm", "Absolut lengths [m]", LengthNumbers2D::AbsoluteM},
                                {"absleninmm", "Absolut lengths [mm]", LengthNumbers2D::AbsoluteMm},
                                {"NumberOfCells", "Number of cells", LengthNumbers2D::NumberOfCells}};
    for (const LengthItem& item : items) {
        QAction* action = AddMenuItem(options, item.name, QString::fromLatin1(item.caption), true);
        const LengthNumbers2D which = item.item;
        connect(action, &QAction::triggered, this, [this, which](bool on) {
            // Checking one unchecks the others; unchecking leaves none.
            view_.Numbering.Lengths = on ? which : LengthNumbers2D::None;
            for (const char* other : {"LengthsInm", "LengthsInmm", "absleninm", "absleninmm", "NumberOfCells"})
                if (QAction* a = Action(other); a != sender()) a->setChecked(false);
            DrawView(RedrawCode);
        });
    }
    toggle(AddMenuItem(options, "Showsimulationtime1", QStringLiteral("Show simulation time"), true),
           view_.ShowSimulationTime);
}

void Post2DWindow::createSettingsMenu(QMenuBar* bar) {
    // Thick pen sets a field here; every other item only passes its code to DrawView.
    QMenu* settings = bar->addMenu(QStringLiteral("Settings"));
    connect(AddMenuItem(settings, "Fontsize", QStringLiteral("Text font  &C")), &QAction::triggered, this,
            [this] { DrawView(67); });
    connect(AddMenuItem(settings, "ThickPen", QStringLiteral("Thick pen"), true), &QAction::triggered, this, [this](bool on) {
        view_.ThickPen = on;
        DrawView(RedrawCode);
    });
    connect(AddMenuItem(settings, "Whitebk", QStringLiteral("White background  &4"), true, true), &QAction::triggered, this,
            [this] { DrawView(52); });
    connect(AddMenuItem(settings, "BackgroundcolorB1", QStringLiteral("Background color  &B")), &QAction::triggered, this,
            [this] { DrawView(66); });
    connect(AddMenuItem(settings, "Itemaxiscol", QStringLiteral("Axis color  &X")), &QAction::triggered, this,
            [this] { DrawView(88); });
    connect(AddMenuItem(settings, "ItemMeshColorX1", QStringLiteral("Mesh color  &K")), &QAction::triggered, this,
            [this] { DrawView(75); });
}

// The menus appear in the order File, Options, T and Q, Tools, Settings; toolBar_ must already
// exist, since the Tools menu connects to it.
void Post2DWindow::createMenus(QMenuBar* bar) {
    createFileMenu(bar);
    createOptionsMenu(bar);

    QMenu* tq = bar->addMenu(QStringLiteral("T and Q"));
    QAction* scale = AddMenuItem(tq, "Tempformshow", QStringLiteral("Scale options"));
    // Scale options starts disabled; the right button on T or q reaches the same dialog meanwhile.
    scale->setEnabled(false);
    connect(scale, &QAction::triggered, this, &Post2DWindow::TempformshowClick);
    connect(AddMenuItem(tq, "Optionsforisotherms1", QStringLiteral("Isotherm options")), &QAction::triggered, this,
            &Post2DWindow::Optionsforisotherms1Click);
    connect(AddMenuItem(tq, "OptionsQarr1", QStringLiteral("Heat flow array options")), &QAction::triggered, this,
            &Post2DWindow::OptionsQarr1Click);
    tq->addSeparator();
    // Each radio item joins an exclusive group (a QActionGroup is exclusive by default), runs its
    // own copy of apply and then redraws.
    auto radio = [this](QMenu* menu, QActionGroup* group, const char* name, const QString& text, bool checked,
                        auto apply) {
        QAction* action = AddMenuItem(menu, name, text, true, checked);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, apply] {
            apply();
            DrawView(RedrawCode);
        });
    };
    auto* fluxGroup = new QActionGroup(this);
    radio(tq, fluxGroup, "Showqdirall", QStringLiteral("Show q for components in all directions (x,y,z)"), true,
          [this] { view_.Field.Flux = FluxOption::All; });
    radio(tq, fluxGroup, "Showqdirplane", QStringLiteral("Show q for components along plane (x',y')"), false,
          [this] { view_.Field.Flux = FluxOption::Plane; });
    radio(tq, fluxGroup, "Showqdirperpendicular", QStringLiteral("Show q for component perpendicular to plane (z')"),
          false, [this] { view_.Field.Flux = FluxOption::Perpendicular; });
    tq->addSeparator();
    // Switching this option also clears RunUpdate2D before redrawing.
    connect(AddMenuItem(tq, "Updateonsolve", QStringLiteral("Update figure on solve"), true, view_.UpdateOnSolve),
            &QAction::triggered, this, [this](bool on) {
                view_.UpdateOnSolve = on;
                view_.RunUpdate2D = false;
                DrawView(RedrawCode);
            });
    tq->addSeparator();
    auto* methodGroup = new QActionGroup(this);
    radio(tq, methodGroup, "Drawcellbycell1", QStringLiteral("Draw cell by cell"), false,
          [this] { view_.Method = DrawMethod2D::CellByCell; });
    radio(tq, methodGroup, "pixbypix", QStringLiteral("Draw pixel by pixel"), true,
          [this] { view_.Method = DrawMethod2D::PixelByPixel; });
    radio(tq, methodGroup, "DrawFastestMethod", QStringLiteral("Draw fastest method"), false,
          [this] { view_.Method = DrawMethod2D::Fastest; });

    QMenu* tools = bar->addMenu(QStringLiteral("Tools"));
    // Kept in upperToolbar_ so the Tools button can set its check.
    upperToolbar_ = AddMenuItem(tools, "Uppertoolbarvisible1", QStringLiteral("Upper toolbar visible"), true);
    connect(upperToolbar_, &QAction::triggered, this, [this](bool on) {
        toolPanel_->setVisible(on);
        Button("HideTool")->setChecked(on);
    });
    QAction* lower = AddMenuItem(tools, "Toolbarvisible1", QStringLiteral("Lower toolbar visible"), true, true);
    // Bound through toggled, so any change of the check, including one made in code, shows or
    // hides the lower bar.
    connect(lower, &QAction::toggled, toolBar_, &QWidget::setVisible);
    connect(AddMenuItem(tools, "Redraw1", QStringLiteral("Redraw")), &QAction::triggered, this, &Post2DWindow::Redraw1Click);
    connect(AddMenuItem(tools, "Restore", QStringLiteral("Restore")), &QAction::triggered, this, [this] { DrawView(82); });
    connect(AddMenuItem(tools, "Maxim", QStringLiteral("Maximize scale &5"), true), &QAction::triggered, this,
            [this] { DrawView(53); });
    for (const char* name : {"Animateslow", "Animatefast1"}) {
        // name[7] is 's' only in "Animateslow", which picks the caption.
        QAction* action = AddMenuItem(tools, name, QString::fromLatin1(name[7] == 's' ? "Animate slow" : "Animate fast"), true);
        // Turning one speed on unchecks the other; setChecked emits no triggered, so the other
        // item's stop branch does not run. It then sends code 48 and starts the shared timer, and
        // turning either item off stops it.
        connect(action, &QAction::triggered, this, [this, action](bool on) {
            QAction* other = Action(action->objectName() == QLatin1String("Animateslow") ? "Animatefast1" : "Animateslow");
            if (on) {
                other->setChecked(false);
                DrawView(48);
                animateTimer_->start();
            } else {
                animateTimer_->stop();
            }
        });
    }
    // shortcutsForm_ is a QPointer, so it reads null both before SetShortcutsWindow and after that
    // window is destroyed, and then the item does nothing. The section is chosen only when the
    // window is a ShortcutsWindow.
    connect(AddMenuItem(tools, "Help1", QStringLiteral("Help shortcuts")), &QAction::triggered, this, [this] {
        if (!shortcutsForm_) return;
        ShowInFront(shortcutsForm_);
        if (auto* help = qobject_cast<ShortcutsWindow*>(shortcutsForm_)) help->ShowSection(QStringLiteral("2-D view"));
    });
    createSettingsMenu(bar);
}

}  // namespace fento::gui
