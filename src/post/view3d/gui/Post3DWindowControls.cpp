// The 3-D window's menus, tool bars, tool panel and legend panels, and the handlers that only
// set the view model and run a command.

#include <QActionGroup>
#include <QCheckBox>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

#include "post/gui/ChartWindowCommands.h"
#include "post/gui/ShortcutsWindow.h"
#include "post/view3d/gui/LegendPanel.h"
#include "post/view3d/gui/CutOutDialog.h"
#include "post/view3d/gui/Post3DWindow.h"
#include "post/view3d/gui/MaterialLegend3DDialog.h"
#include "post/view3d/gui/ColourScale3DDialog.h"
#include "core/gui/WindowRoles.h"

namespace fento::gui {

// Searches every descendant for an action with this object name. It returns null when none
// matches; SyncControls skips such names.
QAction* Post3DWindow::Action(const char* name) const {
    return findChild<QAction*>(QString::fromLatin1(name));
}

// Like Action, but for tool buttons, found by the object name set in the helpers below.
QToolButton* Post3DWindow::Tool(const char* name) const {
    return findChild<QToolButton*>(QString::fromLatin1(name));
}

// Builds the five menus. Each handler either sets a field of the view model or leaves the change
// to a numbered command, then runs a command. CreateToolBar looks up "Uppertoolbarvisible1" and
// "Redraw1" by name, so this must run before it.
void Post3DWindow::CreateMenus() {
    // Ties a checkable item to a bool field of view_: the click stores the new check state in the
    // field and runs command 27. The captured reference points into view_, a member of the window,
    // so it stays valid for as long as the action can fire.
    const auto toggle = [this](QAction* action, bool& flag) {
        connect(action, &QAction::triggered, this, [this, &flag](bool checked) {
            flag = checked;
            RunCommand(27);
        });
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    connect(AddMenuItem(file, "CutThis", QStringLiteral("Cut image to clipboard")), &QAction::triggered, this,
            &Post3DWindow::CutThisClick);
    connect(AddMenuItem(file, "Saveimageasbitmap1", QStringLiteral("Save image as bitmap")), &QAction::triggered,
            this, &Post3DWindow::SaveImageAsBitmapClick);
    connect(AddMenuItem(file, "Exit1", QStringLiteral("E&xit")), &QAction::triggered, this, &QWidget::close);

    QMenu* details = menuBar()->addMenu(QStringLiteral("Details"));
    connect(AddMenuItem(details, "Solidmat", QStringLiteral("Solid (hidden surfaces)"), true), &QAction::triggered,
            this, [this](bool on) { SetFillMode(FillMode::Material, on); });
    connect(AddMenuItem(details, "Solidformshow", QStringLiteral("Options for scale")), &QAction::triggered, this,
            &Post3DWindow::ShowMaterialDialog);
    // Boxes, heat sources, input mesh coordinates, temperature plane and rotation centre set no
    // field here. Their numbered command changes the view model, and SyncControls sets the check
    // marks from view_ afterwards.
    connect(AddMenuItem(details, "Showboxes", QStringLiteral("Boxes  &P"), true, true), &QAction::triggered, this,
            [this] { RunCommand(80); });
    toggle(AddMenuItem(details, "ShowEmptyboxes", QStringLiteral("Empty boxes"), true, true), view_.ShowEmptyBoxes);
    connect(AddMenuItem(details, "Heatsources", QStringLiteral("Heat sources &L"), true, true), &QAction::triggered,
            this, [this] { RunCommand(76); });
    connect(AddMenuItem(details, "InputmeshcoordinatesI1", QStringLiteral("Input mesh coord.  &I"), true),
            &QAction::triggered, this, [this] { RunCommand(73); });
    connect(AddMenuItem(details, "tempplane", QStringLiteral("Show temp plane  &Y"), true), &QAction::triggered, this,
            [this] { RunCommand(89); });
    toggle(AddMenuItem(details, "MatlabBox", QStringLiteral("Show matlab box"), true), view_.ShowMatlabBox);
    connect(AddMenuItem(details, "UseMatlabBox", QStringLiteral("Cut-out box options")), &QAction::triggered, this,
            [this] {
                ShowInFront(boxForm_);
            });
    connect(AddMenuItem(details, "Rot", QStringLiteral("Show rotation center &T"), true, true), &QAction::triggered,
            this, [this] { RunCommand(84); });
    toggle(AddMenuItem(details, "Surfacemesh", QStringLiteral("Always surface mesh"), true, true), view_.SurfaceMesh);

    QMenu* bcs = menuBar()->addMenu(QStringLiteral("BC:s"));
    connect(AddMenuItem(bcs, "BCAscolors1", QStringLiteral("BC (hidden surfaces)"), true), &QAction::triggered, this,
            [this](bool on) { SetFillMode(FillMode::BCType, on); });
    // Radio items that exclude each other; a click on the checked one unchecks it.
    const struct {
        const char* name;
        const char* caption;
        int command;
    } labelItems[] = {{"ShowBCtypes", "BC types &J", 74},
                      {"BCTypeStr", "BC types values &G", 71},
                      {"ShowSurface", "Surfaces", 256},
                      {"ShowSets1", "Sets", 257}};
    // The command is copied into a local int so that the lambda keeps a value rather than a
    // reference to the local table, which is gone once CreateMenus returns.
    for (const auto& item : labelItems) {
        const int command = item.command;
        connect(AddMenuItem(bcs, item.name, QString::fromLatin1(item.caption), true), &QAction::triggered, this,
                [this, command] { RunCommand(command); });
    }

    QMenu* tq = menuBar()->addMenu(QStringLiteral("T and Q"));
    connect(AddMenuItem(tq, "Tempformshow", QStringLiteral("Options for scale")), &QAction::triggered, this,
            &Post3DWindow::ShowScaleDialog);
    // The group makes the three heat-flux items exclusive. Each item starts checked only when its
    // display equals view_.Flux; for example, with AlongPlane only the second item is checked.
    auto* fluxGroup = new QActionGroup(this);
    const std::pair<const char*, std::pair<const char*, FluxDisplay>> fluxItems[] = {
        {"Showqdirall", {"Show q for components in all directions (x,y,z)", FluxDisplay::AllComponents}},
        {"Showqdirplane", {"Show q for components along surface plane (x',y')", FluxDisplay::AlongPlane}},
        {"Showqdirperpendicular",
         {"Show q for component perpendicular to surface plane (z')", FluxDisplay::Perpendicular}}};
    for (const auto& [name, item] : fluxItems) {
        QAction* action = AddMenuItem(tq, name, QString::fromUtf8(item.first), true, item.second == view_.Flux);
        fluxGroup->addAction(action);
        const FluxDisplay display = item.second;
        connect(action, &QAction::triggered, this, [this, display] {
            view_.Flux = display;
            RunCommand(27);
        });
    }
    // Turning the option on or off also clears SolvingRedraw before the redraw.
    connect(AddMenuItem(tq, "Updateonsolve", QStringLiteral("Update figure on solve"), true, true), &QAction::triggered,
            this, [this](bool on) {
                view_.UpdateOnSolve = on;
                view_.SolvingRedraw = false;
                RunCommand(27);
            });

    QMenu* tools = menuBar()->addMenu(QStringLiteral("Tools"));
    // Flips the model's flag instead of reading the check state. SyncControls then sets both this
    // item and the "Tools" button from view_.ToolPanelVisible. FormResize follows because showing
    // or hiding the panel changes the view area's size.
    connect(AddMenuItem(tools, "Uppertoolbarvisible1", QStringLiteral("Upper toolbar visible"), true),
            &QAction::triggered, this, [this] {
                view_.ToolPanelVisible = !view_.ToolPanelVisible;
                toolPanel_->setVisible(view_.ToolPanelVisible);
                SyncControls();
                FormResize();
            });
    connect(AddMenuItem(tools, "Toolbarvisible1", QStringLiteral("Lower toolbar visible"), true, true),
            &QAction::triggered, this, [this](bool on) { toolBar1_->setVisible(on); });
    // Clears the mouse and key down flags so that this redraw is not drawn as one step of a drag
    // or a held key.
    connect(AddMenuItem(tools, "Redraw1", QStringLiteral("Redraw")), &QAction::triggered, this, [this] {
        view_.MouseDownFlag = view_.KeyDownFlag = false;
        RunCommand(27);
    });
    connect(AddMenuItem(tools, "Restore", QStringLiteral("Restore")), &QAction::triggered, this, [this] { RunCommand(82); });
    connect(AddMenuItem(tools, "Maxim", QStringLiteral("Maximize  &5"), true), &QAction::triggered, this,
            [this] { RunCommand(53); });
    // The slow and fast items act as one switch with three states: AnimateClick unchecks the other
    // item when one is checked.
    QAction* slow = AddMenuItem(tools, "Animateslow", QStringLiteral("Animate slow"), true);
    QAction* fast = AddMenuItem(tools, "Animatefast1", QStringLiteral("Animate fast"), true);
    connect(slow, &QAction::triggered, this, [this, slow] { AnimateClick(slow); });
    connect(fast, &QAction::triggered, this, [this, fast] { AnimateClick(fast); });
    // The section is chosen only when the shortcuts window is a ShortcutsWindow. qobject_cast
    // yields null both for another type and for a null pointer, so nothing more happens in those
    // cases.
    connect(AddMenuItem(tools, "Help1", QStringLiteral("Help shortcuts")), &QAction::triggered, this, [this] {
        ShowInFront(shortcutsForm_);
        if (auto* help = qobject_cast<ShortcutsWindow*>(shortcutsForm_)) help->ShowSection(QStringLiteral("3-D view"));
    });

    QMenu* settings = menuBar()->addMenu(QStringLiteral("Settings"));
    connect(AddMenuItem(settings, "Whitebk", QStringLiteral("White background  &4"), true), &QAction::triggered, this,
            [this] { RunCommand(52); });
    connect(AddMenuItem(settings, "Fontsize", QStringLiteral("Text font  &C")), &QAction::triggered, this,
            [this] { RunCommand(67); });
    connect(AddMenuItem(settings, "BackgroundcolorB1", QStringLiteral("Background color  &B")), &QAction::triggered,
            this, [this] { RunCommand(66); });
    connect(AddMenuItem(settings, "Itemaxiscol", QStringLiteral("Axis color  &X")), &QAction::triggered, this,
            [this] { RunCommand(88); });
    connect(AddMenuItem(settings, "ItemMeshColorX1", QStringLiteral("Mesh color  &K")), &QAction::triggered, this,
            [this] { RunCommand(75); });
    toggle(AddMenuItem(settings, "ShowWireframeonSolid", QStringLiteral("Show wireframe with solid"), true),
           view_.ShowWireframeOnSolid);
}

// The lower tool bar sits fixed at the window's bottom. Its buttons either repeat menu items by
// triggering the same action or set the fill mode directly.
void Post3DWindow::CreateToolBar() {
    toolBar1_ = new QToolBar(QStringLiteral("ToolBar1"), this);
    toolBar1_->setObjectName(QStringLiteral("ToolBar1"));
    toolBar1_->setMovable(false);
    addToolBar(Qt::BottomToolBarArea, toolBar1_);
    // The buttons never take the keyboard focus, so command keys keep reaching the window's own
    // key handling.
    const auto button = [this](const char* name, const QString& text, bool checkable) {
        auto* tool = new QToolButton(toolBar1_);
        tool->setObjectName(QString::fromLatin1(name));
        tool->setText(text);
        tool->setCheckable(checkable);
        tool->setFocusPolicy(Qt::NoFocus);
        toolBar1_->addWidget(tool);
        return tool;
    };
    const struct {
        const char* name;
        const char* text;
        FillMode mode;
    } fills[] = {{"Solidbtn", "Mat", FillMode::Material},
                 {"Tempbtn", "T", FillMode::Temperature},
                 {"QBtn", "q", FillMode::HeatFlux},
                 {"BCBtn", "BC", FillMode::BCType}};
    // A left click selects or clears the fill mode. A right click opens the options dialog for
    // that mode: Mat opens the material dialog, T and q open the scale dialog, and BC opens
    // nothing.
    for (const auto& fill : fills) {
        QToolButton* tool = button(fill.name, QString::fromLatin1(fill.text), true);
        const FillMode mode = fill.mode;
        connect(tool, &QToolButton::clicked, this, [this, mode](bool on) { SetFillMode(mode, on); });
        tool->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(tool, &QWidget::customContextMenuRequested, this, [this, mode] {
            if (mode == FillMode::Material) ShowMaterialDialog();
            else if (mode == FillMode::Temperature || mode == FillMode::HeatFlux) ShowScaleDialog();
        });
    }
    QToolButton* mesh = button("meshbtn", QStringLiteral("Mes&h"), true);
    connect(mesh, &QToolButton::clicked, this, [this](bool down) {
        view_.MeshButton = down;
        RunCommand(27);
    });
    QToolButton* hide = button("HideTool", QStringLiteral("Tools"), true);
    // The "Tools" and "Redraw" buttons trigger the menu actions, so each pair shares one handler
    // and one check state. This needs CreateMenus to have run first, or Action returns null.
    connect(hide, &QToolButton::clicked, Action("Uppertoolbarvisible1"), &QAction::trigger);
    QToolButton* redraw = button("Redrawbtn", QStringLiteral("Redraw"), false);
    redraw->setToolTip(QStringLiteral("Redraw"));
    connect(redraw, &QToolButton::clicked, Action("Redraw1"), &QAction::trigger);
    QToolButton* restore = button("Restorebtn", QStringLiteral("&Restore"), false);
    // Unlike the Restore menu item, which runs only command 82, the button follows it with command
    // 27.
    connect(restore, &QToolButton::clicked, this, [this] {
        RunCommand(82);
        RunCommand(27);
    });
}

// Builds the upper tool panel: six scroll bars grouped as Rotate, Move and Zoom, plus four view
// buttons in a grid. The panel starts hidden.
QWidget* Post3DWindow::CreateToolPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("ToolPanel"));
    auto* row = new QHBoxLayout(panel);
    const auto group = [&](const QString& title) {
        auto* box = new QGroupBox(title, panel);
        row->addWidget(box);
        return box;
    };
    // Entry 0 is empty so that index n is both the bar's number in its object name and the number
    // passed to ScrollChanged. scrollBars_[0] stays null.
    const struct {
        int min, max, large, small;
        Qt::Orientation orientation;
    } bars[7] = {{},
                 {-180, 180, 5, 1, Qt::Horizontal},
                 {-180, 180, 5, 1, Qt::Horizontal},
                 {-180, 180, 5, 1, Qt::Horizontal},
                 {-200, 200, 25, 5, Qt::Horizontal},
                 {-130, 130, 25, 5, Qt::Vertical},
                 {-100, 300, 10, 1, Qt::Horizontal}};
    QGroupBox* rotate = group(QStringLiteral(" Rotate "));
    auto* rotateLayout = new QVBoxLayout(rotate);
    QGroupBox* move = group(QStringLiteral(" Move "));
    auto* moveLayout = new QHBoxLayout(move);
    QGroupBox* zoom = group(QStringLiteral(" Zoom  "));
    auto* zoomLayout = new QVBoxLayout(zoom);
    // Bars 1 to 3 go into Rotate, 4 and 5 into Move, and 6 into Zoom. Bar 5 is the only vertical
    // one.
    for (int n = 1; n <= 6; ++n) {
        auto* bar = new QScrollBar(bars[n].orientation, panel);
        bar->setObjectName(QStringLiteral("ScrollBar%1").arg(n));
        bar->setRange(bars[n].min, bars[n].max);
        bar->setPageStep(bars[n].large);
        bar->setSingleStep(bars[n].small);
        bar->setFocusPolicy(Qt::NoFocus);
        if (bars[n].orientation == Qt::Horizontal) bar->setMinimumWidth(120);
        scrollBars_[n] = bar;
        (n <= 3 ? static_cast<QBoxLayout*>(rotateLayout) : n <= 5 ? static_cast<QBoxLayout*>(moveLayout) : static_cast<QBoxLayout*>(zoomLayout))->addWidget(bar);
        // While a button is held on the bar (arrow, track or slider) each step draws the
        // wireframe; the release ends the scroll with the full picture. A step without a held
        // button (the wheel) is a whole scroll by itself.
        bar->installEventFilter(this);
        // A step counts as held when eventFilter has recorded a pressed button or the slider is
        // being dragged. MouseDownFlag is true only for this one command and is cleared
        // afterwards, so later commands do not see a drag.
        connect(bar, &QScrollBar::valueChanged, this, [this, n, bar](int position) {
            const bool held = scrollBarPressed_ || bar->isSliderDown();
            view_.MouseDownFlag = held;
            view_.ScrollChanged(n, position);
            RunCommand(27);
            view_.MouseDownFlag = false;
        });
    }
    QGroupBox* views = group(QStringLiteral("View "));
    auto* viewLayout = new QGridLayout(views);
    const struct {
        const char* name;
        const char* text;
        const char* hint;
        int command;
    } buttons[] = {{"yz", " y,z", "Press '1'", 49},
                   {"xz", "x,z", "Press '2'", 50},
                   {"xy", "x,y", "Press '3'", 51},
                   {"xyz", "x,y,z", "Press '0'", 48}};
    // Two columns, filled row by row: yz goes to (0,0), xz to (0,1), xy to (1,0) and xyz to (1,1).
    int place = 0;
    for (const auto& b : buttons) {
        auto* tool = new QToolButton(views);
        tool->setObjectName(QString::fromLatin1(b.name));
        tool->setText(QString::fromLatin1(b.text));
        tool->setToolTip(QString::fromLatin1(b.hint));
        tool->setCheckable(true);
        tool->setFocusPolicy(Qt::NoFocus);
        viewLayout->addWidget(tool, place / 2, place % 2);
        ++place;
        const int command = b.command;
        // SyncControls then sets each of the four checkable buttons from view_.Button, so only the
        // chosen view stays pressed.
        connect(tool, &QToolButton::clicked, this, [this, command] {
            RunCommand(command);
            SyncControls();
        });
    }
    panel->setVisible(false);
    return panel;
}

// Places the temperature or flux legend, the material legend and the BC legend side by side with
// one pixel between them. All of them start hidden, and BuildLegends decides which are shown.
QWidget* Post3DWindow::CreateLegends() {
    legends_ = new QWidget(this);
    auto* row = new QHBoxLayout(legends_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    // A small button under a legend, no wider than a quarter of the temperature legend.
    const auto smallButton = [](QWidget* parent, const char* name, const char* text) {
        auto* tool = new QToolButton(parent);
        tool->setObjectName(QString::fromLatin1(name));
        tool->setText(QString::fromLatin1(text));
        tool->setFocusPolicy(Qt::NoFocus);
        tool->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // The button may shrink to its text width plus 6 pixels; the Ignored horizontal policy
        // lets the row share out the rest.
        tool->setMinimumWidth(QFontMetrics(tool->font()).horizontalAdvance(tool->text()) + 6);
        return tool;
    };
    const auto buttonRow = [] {
        auto* buttons = new QHBoxLayout;
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(1);
        return buttons;
    };

    tempBox_ = new QWidget(legends_);
    auto* tempColumn = new QVBoxLayout(tempBox_);
    tempColumn->setContentsMargins(0, 0, 0, 0);
    tempPanel_ = new LegendPanel(tempBox_);
    tempPanel_->setObjectName(QStringLiteral("TempScalePanel"));
    tempPanel_->setToolTip(QStringLiteral("Click for options"));
    tempPanel_->Title()->setObjectName(QStringLiteral("TempLabelbtn"));
    tempPanel_->Title()->setToolTip(QStringLiteral("Pick current range"));
    tempColumn->addWidget(tempPanel_, 1);
    auto* rangeRow = buttonRow();
    const struct {
        const char* name;
        const char* text;
        RangeButton button;
    } ranges[] = {{"Increasebtn", "<>", RangeButton::Increase},
                  {"Decreasebtn", "><", RangeButton::Decrease},
                  {"ScaleupBtn", "+", RangeButton::ScaleUp},
                  {"Scaledownbtn", "-", RangeButton::ScaleDown}};
    // Each range button changes the colour bands in the view model, rebuilds the legend at once
    // and then redraws the picture.
    for (const auto& r : ranges) {
        QToolButton* tool = smallButton(tempBox_, r.name, r.text);
        rangeRow->addWidget(tool);
        const RangeButton button = r.button;
        connect(tool, &QToolButton::clicked, this, [this, button] {
            view_.RangeButtonClick(button);
            BuildLegends();
            RunCommand(27);
        });
    }
    tempColumn->addLayout(rangeRow);
    // The four range buttons share the legend's width.
    tempBox_->setFixedWidth(95);
    row->addWidget(tempBox_);

    solidBox_ = new QWidget(legends_);
    auto* solidColumn = new QVBoxLayout(solidBox_);
    solidColumn->setContentsMargins(0, 0, 0, 0);
    solidPanel_ = new LegendPanel(solidBox_);
    solidPanel_->setObjectName(QStringLiteral("SolidScalePanel"));
    solidPanel_->setToolTip(QStringLiteral("Click for options"));
    solidPanel_->setFixedWidth(DefaultSolidLegendWidth);
    solidColumn->addWidget(solidPanel_, 1);
    auto* widthRow = buttonRow();
    widthRow->addStretch(1);
    // "<" widens the legend by 10 pixels and ">" narrows it by 10.
    for (const auto& [name, text, step] : {std::tuple{"larger", "<", 10}, std::tuple{"smaller", ">", -10}}) {
        QToolButton* tool = smallButton(solidBox_, name, text);
        tool->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        tool->setFixedWidth(24);
        widthRow->addWidget(tool);
        const int change = step;
        connect(tool, &QToolButton::clicked, this, [this, change] {
            // Never narrower than a bar and its bevel.
            solidWidthChosen_ = true;
            // For example, 140 becomes 130 after one ">". At 35, ">" gives max(25, 30) = 30.
            // Setting solidWidthChosen_ stops BuildLegends from fitting the width to the names
            // again.
            solidPanel_->setFixedWidth(std::max(solidPanel_->width() + change, MinSolidLegendWidth));
            BuildLegends();
            RunCommand(27);
        });
    }
    solidColumn->addLayout(widthRow);
    row->addWidget(solidBox_);

    bcPanel_ = new LegendPanel(legends_);
    bcPanel_->setObjectName(QStringLiteral("BCScalePanel"));
    bcPanel_->setFixedWidth(95);
    row->addWidget(bcPanel_);
    // Nothing is shown until BuildLegends runs for a fill mode that has a legend.
    for (LegendPanel* panel : {tempPanel_, solidPanel_, bcPanel_}) panel->hide();
    tempBox_->hide();
    solidBox_->hide();

    connect(tempPanel_->Title(), &QPushButton::clicked, this, &Post3DWindow::PickRangeClick);
    connect(tempPanel_, &LegendPanel::PanelPressed, this, &Post3DWindow::ShowScaleDialog);
    // A press on a bar is ignored while the solid is busy. The pressed bar changes the bands and
    // the legend at once, but the picture is redrawn only when the bar is released.
    connect(tempPanel_, &LegendPanel::BarPressed, this, [this](int bar, Qt::MouseButton button) {
        if (view_.Solid.Busy()) return;
        BandClick(view_.Bands, bar, button == Qt::LeftButton, view_.MaxBars);
        BuildLegends();
    });
    connect(tempPanel_, &LegendPanel::BarReleased, this, [this] { RunCommand(27); });
    connect(solidPanel_, &LegendPanel::PanelPressed, this, &Post3DWindow::ShowMaterialDialog);
    connect(solidPanel_, &LegendPanel::BarPressed, this, &Post3DWindow::ShowMaterialDialog);
    connect(solidPanel_->Title(), &QPushButton::clicked, this, &Post3DWindow::ShowMaterialDialog);
    // A press anywhere on the BC legend shows the boundary-condition types.
    const auto showBCTypes = [this] {
        if (bcTypesShower_) bcTypesShower_();
    };
    connect(bcPanel_, &LegendPanel::PanelPressed, this, showBCTypes);
    connect(bcPanel_, &LegendPanel::BarPressed, this, showBCTypes);
    connect(bcPanel_->Title(), &QPushButton::pressed, this, showBCTypes);
    return legends_;
}

void Post3DWindow::LayOutNow() {
    // Innermost first: each layout passes its new size on to the one around it.
    for (QWidget* widget : {tempBox_, solidBox_, legends_, centralWidget()})
        if (widget && widget->layout()) widget->layout()->activate();
}

// Copies the view model back onto every check mark, tool button and enabled state. It runs after
// commands that change the model, so that menus and buttons agree with it.
void Post3DWindow::SyncControls() {
    const auto check = [this](const char* name, bool on) {
        if (QAction* action = Action(name)) {
            // Blocks the action's signals while the check is set, so that mirroring the model does
            // not itself count as a change.
            const QSignalBlocker blocker(action);
            action->setChecked(on);
        }
    };
    check("Solidmat", view_.Fill == FillMode::Material);
    check("BCAscolors1", view_.Fill == FillMode::BCType);
    check("Showboxes", view_.ShowBoxes);
    check("ShowEmptyboxes", view_.ShowEmptyBoxes);
    check("Heatsources", view_.ShowHeatSources);
    check("Rot", view_.ShowRotationCentre);
    check("Surfacemesh", view_.SurfaceMesh);
    check("Whitebk", view_.WhiteBackground);
    check("Maxim", view_.Maximize);
    check("ShowWireframeonSolid", view_.ShowWireframeOnSolid);
    check("Updateonsolve", view_.UpdateOnSolve);
    check("Uppertoolbarvisible1", view_.ToolPanelVisible);
    check("InputmeshcoordinatesI1", view_.InputMeshTicks);
    check("tempplane", view_.ShowTempPlane);
    check("MatlabBox", view_.ShowMatlabBox);
    // A label item is checked only while labels are shown. With LabelsShown false, none of the
    // four is checked, whatever Labels holds.
    check("ShowBCtypes", view_.LabelsShown && view_.Labels == SurfaceLabels::BCTypes);
    check("BCTypeStr", view_.LabelsShown && view_.Labels == SurfaceLabels::BCTypeValues);
    check("ShowSurface", view_.LabelsShown && view_.Labels == SurfaceLabels::Surfaces);
    check("ShowSets1", view_.LabelsShown && view_.Labels == SurfaceLabels::Sets);
    const auto press = [this](const char* name, bool on) {
        if (QToolButton* tool = Tool(name)) {
            const QSignalBlocker blocker(tool);
            tool->setChecked(on);
        }
    };
    press("Solidbtn", view_.Fill == FillMode::Material);
    press("Tempbtn", view_.Fill == FillMode::Temperature);
    press("QBtn", view_.Fill == FillMode::HeatFlux);
    press("BCBtn", view_.Fill == FillMode::BCType);
    press("HideTool", view_.ToolPanelVisible);
    press("meshbtn", view_.MeshButton);
    press("yz", view_.Button == ViewButton::YZ);
    press("xz", view_.Button == ViewButton::XZ);
    press("xy", view_.Button == ViewButton::XY);
    press("xyz", view_.Button == ViewButton::XYZ);
    // The three rotation bars work only in the x,y,z view and are disabled in the three plane
    // views.
    for (int n = 1; n <= 3; ++n) scrollBars_[n]->setEnabled(view_.Button == ViewButton::XYZ);
    // Scale options are available only for temperature or heat-flux colouring; material options
    // only for material colouring.
    if (QAction* action = Action("Tempformshow"))
        action->setEnabled(view_.Fill == FillMode::Temperature || view_.Fill == FillMode::HeatFlux);
    if (QAction* action = Action("Solidformshow")) action->setEnabled(view_.Fill == FillMode::Material);
}

// Shows each legend only when its fill mode is active and its own show flag is set, and hides it
// otherwise. At most one of the three is shown, since each one needs a different Fill.
void Post3DWindow::BuildLegends() {
    const bool scaled = view_.Fill == FillMode::Temperature || view_.Fill == FillMode::HeatFlux;
    if (!scaled || !view_.ShowTempScale) {
        tempBox_->hide();
        tempPanel_->hide();
    } else {
        const ScaleKind kind = view_.ScaleDisplay();
        // A temperature scale is ready when state_ says so; a heat-flux scale is ready when
        // view_.Scale says so. A scale that is not ready is auto-scaled before the bars are built.
        if (kind == ScaleKind::Temperature ? !state_.Flags.TempScaleReady : !view_.Scale.QScaleReady)
            AutoScaleRange(state_, view_.Scale, kind);
        view_.TempBarsBuilt = true;
        tempBox_->show();
        // The bars are laid out for the panel's current height and title height, together with the
        // colour bands.
        tempPanel_->SetLayout(BuildScaleLegend(view_.Scale, kind, view_.MaxBars, tempPanel_->height(),
                                               tempPanel_->TitleHeight(), view_.Bands));
    }
    const bool solidShown = view_.Fill == FillMode::Material && view_.ShowSolidScale;
    solidBox_->setVisible(solidShown);
    if (solidShown) {
        const LegendLayout solid = BuildSolidLegend(state_, view_.Materials, solidPanel_->height(), solidPanel_->TitleHeight());
        // Until the person sizes it, the legend is as wide as its longest name.
        if (!solidWidthChosen_) {
            const QFontMetrics metrics(solidPanel_->font());
            int needed = 0;
            for (const LegendBar& bar : solid.Bars)
                needed = std::max({needed, metrics.horizontalAdvance(QString::fromStdString(bar.Label)),
                                   bar.Label2Visible ? metrics.horizontalAdvance(QString::fromStdString(bar.Label2)) : 0});
            solidPanel_->setFixedWidth(std::clamp(LegendPanel::LabelLeft + needed + 6, DefaultSolidLegendWidth, MaxFittedSolidLegendWidth));
        }
        solidPanel_->SetLayout(solid);
    } else {
        solidPanel_->hide();
    }
    if (view_.Fill == FillMode::BCType && view_.ShowBCScale)
        bcPanel_->SetLayout(BuildBCLegend(state_, view_.Materials, bcPanel_->height(), bcPanel_->TitleHeight()));
    else bcPanel_->hide();
}

// Turning a mode on selects it. Turning it off clears the fill only when that mode is the current
// one; unchecking T while Mat is selected leaves Mat. Material and BC legend data are refreshed
// whether on or off.
void Post3DWindow::SetFillMode(FillMode mode, bool on) {
    view_.Solid.ClearBusy();
    const bool scaledBefore = view_.Fill == FillMode::Temperature || view_.Fill == FillMode::HeatFlux;
    if (on) view_.Fill = mode;
    else if (view_.Fill == mode) view_.Fill = FillMode::None;
    if (mode == FillMode::Material || mode == FillMode::BCType) view_.FillLegendData(state_);
    if (on && (mode == FillMode::Temperature || mode == FillMode::HeatFlux)) view_.TempBarsBuilt = false;
    SyncControls();
    BuildLegends();
    const bool scaledAfter = view_.Fill == FillMode::Temperature || view_.Fill == FillMode::HeatFlux;
    // Pending events run only when leaving temperature or flux colouring, for example T to Mat,
    // but not Mat to BC.
    if (scaledBefore && !scaledAfter) QCoreApplication::processEvents();
    RunCommand(27);
}

// A cancelled dialog leaves the view untouched. On accept, the settings are stored, the palette is
// rebuilt and the bars are marked for rebuilding.
void Post3DWindow::ShowScaleDialog() {
    if (!scaleDialog_) return;
    scaleDialog_->Load(view_);
    if (scaleDialog_->exec() != QDialog::Accepted) return;
    scaleDialog_->Store(view_);
    view_.Scale.BuildPalette();
    view_.TempBarsBuilt = false;
    BuildLegends();
    view_.Solid.ClearBusy();
    // With a grey scale on a background that is not white, this runs command 52, the "White
    // background" item's command, instead of command 27.
    RunCommand(view_.Scale.UseGreyScale && !view_.WhiteBackground ? 52 : 27);
}

// The dialog's result is not checked: however it closes, its legend mode and its ShowScale box are
// taken over, and the picture is redrawn.
void Post3DWindow::ShowMaterialDialog() {
    if (!materialDialog_) return;
    materialDialog_->SetLegendMode(view_.Materials.LegendMode);
    materialDialog_->exec();
    view_.Materials.LegendMode = materialDialog_->LegendMode();
    view_.ShowSolidScale = materialDialog_->ShowScale->isChecked();
    view_.FillLegendData(state_);
    BuildLegends();
    view_.Solid.ClearBusy();
    RunCommand(27);
}

// Sets the minimum and maximum of the scale now shown (temperature or flux) to the range that
// PickCurrentRange returns, then rebuilds as the scale dialog does.
void Post3DWindow::PickRangeClick() {
    const PickedRange range = PickCurrentRange(view_.Scale, view_.PickDisplay(), view_.AbsFlows);
    const ScaleKind kind = view_.ScaleDisplay();
    view_.Scale.Min(kind) = range.Min;
    view_.Scale.Max(kind) = range.Max;
    view_.TempBarsBuilt = false;
    BuildLegends();
    view_.Solid.ClearBusy();
    RunCommand(view_.Scale.UseGreyScale && !view_.WhiteBackground ? 52 : 27);
}

// Checking one speed unchecks the other. When the view is not x,y,z, command 48 is run first; it
// is the same command as the x,y,z view button. Unchecking stops the timer.
void Post3DWindow::AnimateClick(QAction* clicked) {
    QAction* other = clicked == Action("Animateslow") ? Action("Animatefast1") : Action("Animateslow");
    if (clicked->isChecked() && other) other->setChecked(false);
    if (clicked->isChecked() && view_.Button != ViewButton::XYZ) RunCommand(48);
    if (clicked->isChecked()) animateTimer_->start();
    else animateTimer_->stop();
}

void Post3DWindow::AnimationTick() {
    // A calculation is not slowed by the animation: it pauses until the run has ended.
    // A tick during a drawing is dropped: the picture follows the animation frame by frame.
    if (state_.Flags.CalculationRunning || drawing_) return;
    // When both items are checked, fast wins; when neither is, the tick does nothing.
    const bool fast = Action("Animatefast1")->isChecked();
    if (!fast && !Action("Animateslow")->isChecked()) return;
    view_.AnimationTick(fast);
    RunCommand(27);
}

}  // namespace fento::gui
