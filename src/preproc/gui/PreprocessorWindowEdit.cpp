// PreprocessorWindow: the editing side of the window: tool buttons, the Edit menu, the material and
// length-input panels, the mouse handlers around the canvas's tools and "<Update>".

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QToolButton>

#include <cmath>

#include "preproc/materials/gui/MaterialPickListWindow.h"
#include "preproc/drawing/DisplayUnits.h"
#include "preproc/drawing/DrawingTools.h"
#include "preproc/gui/PreprocessorWindow.h"
#include "preproc/drawing/gui/DrawingArea.h"
#include "core/gui/GuiText.h"

namespace fento::gui {

namespace {


// One checkable tool button: object name, caption, tooltip and the tool it activates. The tool's
// enum value also serves as the button's id in the button group.
struct ToolButtonEntry {
    const char* Name;
    const char* Text;
    const char* Hint;
    ToolKind Tool;
};

// Buttons appear left to right in this order. Each ToolKind must occur once, because it becomes
// the QButtonGroup id and the buttons are looked up again by that id.
const ToolButtonEntry ToolButtonEntries[] = {
    {"SelBtn", "Select", "Select and move objects", ToolKind::Select},
    {"Selectfew", "Few", "Select objects inside a rectangle", ToolKind::MultiSelect},
    {"RectBtn", "Draw", "Draw", ToolKind::MaterialBox},
    {"BCBtn", "BC", "Draw BC", ToolKind::BCBox},
    {"refbtn", "+", "Reference point", ToolKind::ReferencePoint},
    {"ExpBtn", "E", "Expansion point for numerical grid - give factor in item \"Mesh\"", ToolKind::ExpansionPoint},
    {"CutOutBtn", "C", "Cut-out box  (only material inside volume will be visible in the post-processor)",
     ToolKind::CutOut},
    {"TempLineBtn", "T", "Temperature line", ToolKind::TempLine},
};

}  // namespace

// ---- Building -------------------------------------------------------------------------------

QWidget* PreprocessorWindow::BuildToolButtons() {
    // One row: the eight tool buttons from the table, a gap, five command buttons and a stretch.
    // The caller places the returned widget.
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    toolButtons_ = new QButtonGroup(this);
    // Only one tool button stays pressed at a time. OnToolChanged presses the button of whichever
    // tool the editor ends up with.
    toolButtons_->setExclusive(true);
    for (const ToolButtonEntry& entry : ToolButtonEntries) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(entry.Name));
        button->setText(QString::fromLatin1(entry.Text));
        button->setToolTip(QString::fromLatin1(entry.Hint));
        button->setCheckable(true);
        // Clicking a button does not take the keyboard focus from the widget that holds it.
        button->setFocusPolicy(Qt::NoFocus);
        toolButtons_->addButton(button, static_cast<int>(entry.Tool));
        // Copied out of the loop entry so the lambda captures the tool by value.
        const ToolKind tool = entry.Tool;
        connect(button, &QToolButton::clicked, this, [this, tool] { ActivateTool(tool); });
        row->addWidget(button);
    }
    // The cast holds because every button added to the group above is a QToolButton.
    const auto button = [&](ToolKind tool) { return static_cast<QToolButton*>(toolButtons_->button(static_cast<int>(tool))); };
    SelBtn = button(ToolKind::Select);
    Selectfew = button(ToolKind::MultiSelect);
    RectBtn = button(ToolKind::MaterialBox);
    BCBtn = button(ToolKind::BCBox);
    refbtn = button(ToolKind::ReferencePoint);
    ExpBtn = button(ToolKind::ExpansionPoint);
    CutOutBtn = button(ToolKind::CutOut);
    TempLineBtn = button(ToolKind::TempLine);
    // pressed fires when the mouse goes down, before clicked fires on release. These handlers
    // therefore run before ActivateTool for the same click.
    connect(BCBtn, &QToolButton::pressed, this, &PreprocessorWindow::BCBtnMouseDown);
    connect(RectBtn, &QToolButton::pressed, this, &PreprocessorWindow::RectBtnMouseDown);
    row->addSpacing(12);
    // Command buttons are neither checkable nor in the group, so pressing one leaves the active
    // tool unchanged.
    const auto command = [&](const char* name, const char* text, const char* hint, void (PreprocessorWindow::*slot)()) {
        auto* commandButton = new QToolButton(bar);
        commandButton->setObjectName(QString::fromLatin1(name));
        commandButton->setText(QString::fromLatin1(text));
        commandButton->setToolTip(QString::fromLatin1(hint));
        commandButton->setFocusPolicy(Qt::NoFocus);
        connect(commandButton, &QToolButton::clicked, this, slot);
        row->addWidget(commandButton);
        return commandButton;
    };
    UndoButton1 = command("UndoButton1", "Undo", "Undo/Redo (delete, move, resize)", &PreprocessorWindow::UndoButton1Click);
    SpeedButton5 = command("SpeedButton5", "All", "Select all", &PreprocessorWindow::Markall1Click);
    SelectKind = command("SelectKind", "Kind", "Select all of same kind", &PreprocessorWindow::Selectallofsame1Click);
    SpeedButton2 = command("SpeedButton2", "To front", "Bring to front", &PreprocessorWindow::BringToFront2Click);
    SpeedButton4 = command("SpeedButton4", "To back", "Send to back", &PreprocessorWindow::SendToBack2Click);
    row->addStretch(1);
    return bar;
}

// A colour swatch, the material text and the TC and C values. OnPanelChanged fills them in from
// the editor's panel.
QWidget* PreprocessorWindow::BuildMaterialPanel(QWidget* parent) {
    auto* panel4 = new QWidget(parent);
    panel4->setObjectName(QStringLiteral("Panel4"));
    auto* row = new QHBoxLayout(panel4);
    row->setContentsMargins(2, 0, 2, 0);
    PanelCol = new QLabel(panel4);
    PanelCol->setObjectName(QStringLiteral("PanelCol"));
    PanelCol->setFixedSize(18, 18);
    PanelCol->setFrameShape(QFrame::StyledPanel);
    PanelCol->setAutoFillBackground(true);
    row->addWidget(PanelCol);
    MatLab = new QLabel(panel4);
    MatLab->setObjectName(QStringLiteral("MatLab"));
    // The panel has a row of its own under the tool buttons, so that the longest status text
    // (a boundary-condition type with its T and R) fits at the window's usual width. A longer
    // text never widens the panel: the canvas keeps its size while the texts change.
    MatLab->setMinimumWidth(MatLab->fontMetrics().horizontalAdvance(QStringLiteral("Pre-processor is un-locked")) + 8);
    MatLab->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(MatLab, 1);
    // Loops over the addresses of the two member pointers, so each new label is stored straight
    // into its member.
    for (QLabel** value : {&MyLambX, &MyCap}) {
        *value = new QLabel(panel4);
        // "TC=" and "C=" with their numbers: 13 and 14 characters at most.
        (*value)->setMinimumWidth((*value)->fontMetrics().horizontalAdvance(QStringLiteral("TC=0.12345678E6")) + 8);
        row->addWidget(*value);
    }
    MyLambX->setObjectName(QStringLiteral("MyLambX"));
    MyCap->setObjectName(QStringLiteral("MyCap"));
    // Showmaterialpanel1Click toggles this visibility later, finding the panel by the object name
    // "Panel4".
    panel4->setVisible(model_.Settings().ShowMaterialPanel);
    return panel4;
}

// Undo2 starts disabled. OnBackup enables it and changes its caption as the undo state changes.
void PreprocessorWindow::BuildEditMenu(QMenu* edit) {
    const auto item = [&](const char* name, const QString& text, void (PreprocessorWindow::*slot)()) {
        QAction* action = edit->addAction(text, this, slot);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    Undo2 = item("Undo2", QStringLiteral("&Undo/Redo\tCtrl+Z"), &PreprocessorWindow::Undo2Click);
    Undo2->setEnabled(false);
    item("Delete1", QStringLiteral("Delete   (Del)"), &PreprocessorWindow::Delete1Click);
    item("Copy1", QStringLiteral("&Copy\tCtrl+C"), &PreprocessorWindow::Copy1Click);
    item("Paste1", QStringLiteral("&Paste\tCtrl+V"), &PreprocessorWindow::Copy1Click);
    edit->addSeparator();
    item("BringToFront2", QStringLiteral("Bring to front"), &PreprocessorWindow::BringToFront2Click);
    item("SendToBack2", QStringLiteral("Send to back"), &PreprocessorWindow::SendToBack2Click);
    edit->addSeparator();
    item("Markall1", QStringLiteral("Select all"), &PreprocessorWindow::Markall1Click);
    item("Unselect1", QStringLiteral("Un-select"), &PreprocessorWindow::Unselect1Click);
    item("Selectallofsame1", QStringLiteral("Select all of same kind"), &PreprocessorWindow::Selectallofsame1Click);
    edit->addSeparator();
    item("ImportpictureWMFEMFBMPICO1", QStringLiteral("Import picture (bmp, emf, wmf, ico)"),
         &PreprocessorWindow::ImportpictureWMFEMFBMPICO1Click);
    edit->addSeparator();
}

void PreprocessorWindow::BuildSettingsItems(QMenu* settings) {
    Updateonchanges1 = settings->addAction(QStringLiteral("Update text editor upon changes"));
    Updateonchanges1->setObjectName(QStringLiteral("Updateonchanges1"));
    Updateonchanges1->setCheckable(true);
    Updateonchanges1->setChecked(model_.Settings().UpdateOnChanges);
    // When the model changes this setting itself, OnUpdateOnChangesChanged sets the tick back with
    // signals blocked.
    connect(Updateonchanges1, &QAction::triggered, this, [this](bool ticked) { model_.SetUpdateOnChanges(ticked); });
    QAction* sticky = settings->addAction(QStringLiteral("Use sticky objects"));
    sticky->setObjectName(QStringLiteral("Markwithshortdelay1"));
    sticky->setCheckable(true);
    sticky->setChecked(model_.Settings().StickyObjects);
    // The tick is not taken from the click. AskStickyObjects returns the final state, and the
    // blocker keeps setChecked from triggering this handler again.
    connect(sticky, &QAction::triggered, this, [this, sticky] {
        const bool ticked = editor_->AskStickyObjects();
        const QSignalBlocker blocker(sticky);
        sticky->setChecked(ticked);
    });
    // A project read meanwhile may have changed the setting.
    connect(settings, &QMenu::aboutToShow, sticky, [this, sticky] {
        const QSignalBlocker blocker(sticky);
        sticky->setChecked(model_.Settings().StickyObjects);
    });
    QAction* lengthPanel = settings->addAction(QStringLiteral("Show length input panel"));
    Showlengthinputpanel1 = lengthPanel;
    lengthPanel->setObjectName(QStringLiteral("Showlengthinputpanel1"));
    lengthPanel->setCheckable(true);
    lengthPanel->setChecked(model_.Settings().ShowLengthInputPanel);
    // The setting and the panel's visibility change together, with no confirmation.
    connect(lengthPanel, &QAction::triggered, this, [this](bool ticked) {
        model_.Settings().ShowLengthInputPanel = ticked;
        Lpanel->setVisible(ticked);
    });
}

// Six length fields (x1, x2, dx, y1, y2, dy) and a lower/upper radio pair. Pressing Return in a
// field reads all six into the editor, not just the one typed in.
QWidget* PreprocessorWindow::BuildLengthPanel() {
    Lpanel = new QWidget(this);
    Lpanel->setObjectName(QStringLiteral("Lpanel"));
    auto* row = new QHBoxLayout(Lpanel);
    row->setContentsMargins(2, 0, 2, 0);
    const auto caption = [&](const QString& text) {
        auto* label = new QLabel(text, Lpanel);
        row->addWidget(label);
        return label;
    };
    const auto field = [&](const char* name, LengthField which) {
        auto* edit = new QLineEdit(Lpanel);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setFixedWidth(80);
        edit->setAlignment(Qt::AlignRight);
        // ReadLengthFields runs first so the editor sees the typed values. ShowLengthFields then
        // writes back the values the editor derived, except into the focused field if it is not
        // empty.
        connect(edit, &QLineEdit::returnPressed, this, [this, which] {
            ReadLengthFields();
            editor_->LengthFieldEntered(which);
            ShowCoordinates();
            ShowLengthFields();
        });
        row->addWidget(edit);
        return edit;
    };
    caption(QStringLiteral("x1:"));
    _x1 = field("_x1", LengthField::X1);
    caption(QStringLiteral("x2:"));
    _x2 = field("_x2", LengthField::X2);
    caption(QStringLiteral("dx:"));
    _dx = field("_dx", LengthField::Dx);
    row->addSpacing(10);
    y1lab = caption(QStringLiteral("y1:"));
    _y1 = field("_y1", LengthField::Y1);
    y2lab = caption(QStringLiteral("y2:"));
    _y2 = field("_y2", LengthField::Y2);
    dylab = caption(QStringLiteral("dy:"));
    _dy = field("_dy", LengthField::Dy);
    row->addSpacing(10);
    caption(QStringLiteral("Adjust \nsides"));
    x1adjust = new QRadioButton(QStringLiteral("lower"), Lpanel);
    x1adjust->setObjectName(QStringLiteral("x1adjust"));
    x2adjust = new QRadioButton(QStringLiteral("upper"), Lpanel);
    x2adjust->setObjectName(QStringLiteral("x2adjust"));
    // "upper" is the default. ReadLengthFields passes "lower" being checked as LowerAdjust.
    x2adjust->setChecked(true);
    row->addWidget(x1adjust);
    row->addWidget(x2adjust);
    row->addStretch(1);
    Lpanel->setVisible(model_.Settings().ShowLengthInputPanel);
    return Lpanel;
}

// ---- Panels ---------------------------------------------------------------------------------

void PreprocessorWindow::ShowLengthFields() { WriteLengthFields(false); }

// When force is false, a focused field holding text is left alone, so text being typed is not
// overwritten.
void PreprocessorWindow::WriteLengthFields(bool force) {
    // The picture mask of the present scale and unit, e.g. "####.##": the digits a field takes
    // before and after the point, and the decimals it is written with.
    const QString mask = Q(LengthFieldMask(model_.Settings()));
    // Example: mask "####.##" gives point 4, whole 4 and decimals 2, so the pattern is
    // -?\d{0,4}(\.\d{0,2})?. A mask with no point, such as "#####", gives whole 5 and decimals 0.
    const int point = mask.indexOf(QLatin1Char('.'));
    const int whole = point < 0 ? mask.size() : point;
    const int decimals = point < 0 ? 0 : static_cast<int>(mask.size()) - point - 1;
    const QRegularExpression pattern(QStringLiteral("-?\\d{0,%1}(\\.\\d{0,%2})?").arg(whole).arg(decimals));
    const LengthFields& f = editor_->Lengths();
    const std::pair<QLineEdit*, float> fields[] = {{_x1, f.X1}, {_x2, f.X2}, {_dx, f.Dx},
                                                   {_y1, f.Y1}, {_y2, f.Y2}, {_dy, f.Dy}};
    for (const auto& [edit, value] : fields) {
        const auto* validator = qobject_cast<const QRegularExpressionValidator*>(edit->validator());
        // A new validator is set only when the pattern differs, i.e. after the scale or unit
        // changes. It is parented to the field.
        if (!validator || validator->regularExpression() != pattern)
            edit->setValidator(new QRegularExpressionValidator(pattern, edit));
        if (!force && edit->hasFocus() && !edit->text().isEmpty()) continue;
        // A zero with no object shown leaves the field empty instead of showing "0".
        if (value == 0 && !f.ObjectShown) {
            edit->clear();
            continue;
        }
        // Rounded to the mask's decimals, without trailing zeros: 0.1 m, not 0.100000001.
        QString text = QString::number(static_cast<double>(value), 'f', decimals);
        // Zeros are chopped only after a point, so "100" written with 0 decimals keeps its zeros.
        if (text.contains(QLatin1Char('.'))) {
            while (text.endsWith(QLatin1Char('0'))) text.chop(1);
            if (text.endsWith(QLatin1Char('.'))) text.chop(1);
        }
        // Example: -0.001 with 2 decimals becomes "-0.00", then "-0"; it is shown as "0".
        if (text == QStringLiteral("-0")) text = QStringLiteral("0");
        edit->setText(text);
    }
}

// Uses the C locale, so '.' is the decimal point whatever the system locale, matching the
// validator. Empty, unparsable, infinite or NaN text reads as 0.
void PreprocessorWindow::ReadLengthFields() {
    LengthFields& f = editor_->Lengths();
    const auto read = [](const QLineEdit* edit) {
        bool ok = false;
        const float value = QLocale::c().toFloat(edit->text().trimmed(), &ok);
        return ok && std::isfinite(value) ? value : 0.0f;
    };
    f.X1 = read(_x1), f.X2 = read(_x2), f.Dx = read(_dx);
    f.Y1 = read(_y1), f.Y2 = read(_y2), f.Dy = read(_dy);
    f.LowerAdjust = x1adjust->isChecked();
}

void PreprocessorWindow::OnPanelChanged() {
    // Copies the editor's panel texts to the labels. The TC and C labels are hidden when the panel
    // has no values to show.
    const MaterialPanel& panel = editor_->Panel();
    MatLab->setText(Q(panel.MatLab));
    MyLambX->setText(Q(panel.MyLambX));
    MyCap->setText(Q(panel.MyCap));
    MyLambX->setVisible(panel.ValuesShown);
    MyCap->setVisible(panel.ValuesShown);
    QPalette palette = PanelCol->palette();
    // The low byte is red, then green, then blue. Example: 0x00FF8000 gives red 0x00, green 0x80
    // and blue 0xFF. A negative value falls back to the application's window colour.
    palette.setColor(QPalette::Window, panel.Color >= 0 ? QColor(panel.Color & 0xFF, (panel.Color >> 8) & 0xFF,
                                                                 (panel.Color >> 16) & 0xFF)
                                                        : QApplication::palette().color(QPalette::Window));
    PanelCol->setPalette(palette);
    // dx1 and dy1 are overwritten only when the editor has a DxText. An empty one leaves their
    // previous texts in place.
    if (!editor_->DxText.empty()) {
        dx1->setText(Q(editor_->DxText));
        dy1->setText(Q(editor_->DyText));
    }
    ShowLengthFields();
}

void PreprocessorWindow::EnableLockedButtons() {
    // Select, reference point, cut-out and temperature line are not in the list, so they stay
    // enabled while the model is locked.
    const bool up = !model_.Locked();
    for (QToolButton* button : {RectBtn, BCBtn, Selectfew, SpeedButton5, SelectKind, SpeedButton2, SpeedButton4, ExpBtn, UndoButton1})
        button->setEnabled(up);
}

// ---- Tools ----------------------------------------------------------------------------------

void PreprocessorWindow::ActivateTool(ToolKind tool) {
    editor_->ActivateTool(tool);
    // A refused tool leaves the button of the tool that stays active pressed.
    if (editor_->ActiveTool() != tool) OnToolChanged(editor_->ActiveTool());
}

// Installs a new canvas tool object for the tool. Select and MultiSelect share SelectTool, told
// apart by the extra flag. The three box kinds share BoxTool, and the three point kinds share
// PointTool; each is given the kind. Zoom installs nothing and keeps the current tool.
void PreprocessorWindow::OnToolChanged(ToolKind tool) {
    DrawingViewport& viewport = cdDrawbox1->Viewport();
    switch (tool) {
    case ToolKind::Select:
        cdDrawbox1->SetTool(std::make_unique<SelectTool>(*editor_, viewport, cdDrawbox1->Options()));
        break;
    case ToolKind::MultiSelect:
        cdDrawbox1->SetTool(std::make_unique<SelectTool>(*editor_, viewport, cdDrawbox1->Options(), true));
        break;
    case ToolKind::MaterialBox:
    case ToolKind::BCBox:
    case ToolKind::CutOut: cdDrawbox1->SetTool(std::make_unique<BoxTool>(*editor_, viewport, tool)); break;
    case ToolKind::ReferencePoint:
    case ToolKind::ExpansionPoint:
    case ToolKind::Picture: cdDrawbox1->SetTool(std::make_unique<PointTool>(*editor_, viewport, tool)); break;
    case ToolKind::TempLine: cdDrawbox1->SetTool(std::make_unique<LineTool>(*editor_, viewport)); break;
    case ToolKind::Zoom: break;
    }
    // Picture and Zoom have no button in the table, so button() returns null for them and the
    // pressed button is left as it was. For the others, the blocker stops setChecked from emitting
    // signals.
    if (QAbstractButton* button = toolButtons_->button(static_cast<int>(tool))) {
        const QSignalBlocker blocker(button);
        button->setChecked(true);
    }
    // The BC caption is red only while the BC tool is active. An invalid QColor restores the
    // default caption colour.
    SetCaptionColour(*BCBtn, tool == ToolKind::BCBox ? QColor(Qt::red) : QColor());
}

// Sets ButtonText for the Active and Inactive groups. An invalid colour means the application's
// default for that button.
void SetCaptionColour(QWidget& button, const QColor& colour) {
    // Only the enabled look takes the colour: a disabled button keeps its grey caption.
    QPalette palette = button.palette();
    const QPalette plain = QApplication::palette(&button);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::ButtonText,
                         colour.isValid() ? colour : plain.color(group, QPalette::ButtonText));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, plain.color(QPalette::Disabled, QPalette::ButtonText));
    button.setPalette(palette);
}

bool PreprocessorWindow::CanvasMouseDown(const ToolEvent& event) {
    // Any button other than Right or Middle counts as Left.
    const MouseButtonKind button = event.Button == ToolButton::Right    ? MouseButtonKind::Right
                                   : event.Button == ToolButton::Middle ? MouseButtonKind::Middle
                                                                        : MouseButtonKind::Left;
    // 1 for a right-button drag, 0 otherwise. CanvasMouseUp sets it to 2 when the button is
    // released.
    state_.Flags.DrawingMouseButton = button == MouseButtonKind::Right ? 1 : 0;
    // A hit test is done only with Shift held, and the hit is passed on only if that object is
    // already selected.
    TcdObject* hit = event.Shift ? HitTest(model_, cdDrawbox1->Viewport(), event.Pixel, cdDrawbox1->Options()) : nullptr;
    return editor_->MouseDown(button, event.Shift, hit && model_.Document().IsSelected(*hit) ? hit : nullptr);
}

void PreprocessorWindow::CanvasMouseUp() {
    state_.Flags.DrawingMouseButton = 2;
    editor_->MouseUp();
    ShowCoordinates();
}

// ---- Listener -------------------------------------------------------------------------------

void PreprocessorWindow::OnGeometryUpdated(const GeometryUpdateResult& result) {
    // Kept as the last result, then passed to the sink and the follower. Each callback is skipped
    // when it is unset.
    lastUpdate_ = result;
    if (updateSink_) updateSink_(result);
    if (geometryFollower_) geometryFollower_();
}

void PreprocessorWindow::OnDrawingChanged() { DrawingChanged(); }

// The main status bar shows a text that begins with " Error: " on red.
void PreprocessorWindow::OnStatusError(const std::string& text) { diagnostics_.StatusText(" Error: " + text); }

// An expansion point also opens the numerical grid, and a pipe runs ObjBtnClick. The object window
// opener then runs for every class when it is set.
void PreprocessorWindow::OnObjectWindowRequested(TcdObject& object) {
    if (object.Class() == ObjectClass::ExpansionPoint) Numericalgrid1Click();
    if (object.Class() == ObjectClass::Pipe) ObjBtnClick();
    if (objectWindowOpener_) objectWindowOpener_(object);
}

void PreprocessorWindow::OnBCBoxClicked(TBCObj& box) {
    if (bcBoxClickHandler_) bcBoxClickHandler_(box);
}

void PreprocessorWindow::OnTempLineChosen(const TTempLineObj& line, bool showWindow) {
    if (tempLineViewer_) tempLineViewer_(line.LineNumber, showWindow);
}

void PreprocessorWindow::OnCutOutChanged(bool deleted) {
    if (cutOutFollower_) cutOutFollower_(deleted);
}

void PreprocessorWindow::RectBtnMouseDown() {
    // The materials to draw with come to the front; the drawing keeps the focus.
    if (matListForm_ && matListForm_->isVisible()) {
        matListForm_->raise();
        activateWindow();
    }
}

void PreprocessorWindow::BCBtnMouseDown() {
    // Does nothing while locked. Otherwise the project is marked unsaved before the BC types
    // window opens.
    if (model_.Locked()) return;
    state_.Flags.ProjectSaved = 0;
    if (bcTypesWindowOpener_) bcTypesWindowOpener_();
    // The drawing keeps the focus, and the status names the type the next box gets.
    activateWindow();
    editor_->ShowBCPanel(editor_->ActiveBCRow);
}

void PreprocessorWindow::OnGeometryUpToDateChanged(bool upToDate) {
    export1->setText(upToDate ? QStringLiteral("<Update OK>") : QStringLiteral("<CLICK TO UPDATE>"));
    // Going out of date clears DrawingCentred; coming up to date leaves it unchanged.
    if (!upToDate) DrawingCentred = false;
    // The warning of a run on the old model has served its purpose once the model is updated.
    if (upToDate && parentWidget())
        if (auto* warning = parentWidget()->findChild<QWidget*>(QStringLiteral("WarningForm"), Qt::FindDirectChildrenOnly))
            warning->hide();
}

void PreprocessorWindow::OnBackup(BackupMode mode) {
    // Enabled first, so only Disabled and UndoRedoOff end up disabled. Disabled also keeps the
    // previous caption.
    Undo2->setEnabled(true);
    const auto caption = [&](const QString& text) { Undo2->setText(text + QStringLiteral("\tCtrl+Z")); };
    switch (mode) {
    case BackupMode::Disabled: Undo2->setEnabled(false); break;
    case BackupMode::UndoMovement: caption(QStringLiteral("Undo movement")); break;
    case BackupMode::UndoRedoOff:
        caption(QStringLiteral("Undo/Redo"));
        Undo2->setEnabled(false);
        break;
    case BackupMode::Undo: caption(QStringLiteral("Undo")); break;
    case BackupMode::Redo: caption(QStringLiteral("Redo")); break;
    }
}

void PreprocessorWindow::OnUpdateOnChangesChanged(bool ticked) {
    const QSignalBlocker blocker(Updateonchanges1);
    Updateonchanges1->setChecked(ticked);
}

// ---- Commands -------------------------------------------------------------------------------

void PreprocessorWindow::export1Click() { editor_->UpdateCommand(); }

bool PreprocessorWindow::LastUpdateFailed() const { return model_.Geometry().UpdateFailed; }

void PreprocessorWindow::Undo2Click() { editor_->UndoRedo(false); }

void PreprocessorWindow::UndoButton1Click() { editor_->UndoRedo(true); }

void PreprocessorWindow::Delete1Click() { editor_->Delete(); }

void PreprocessorWindow::Copy1Click() { editor_->CopyHint(); }

void PreprocessorWindow::PasteSelection() {
    // The mouse must have been seen, be inside the canvas, and lie strictly within its bounds. A
    // point at x or y 0 counts as outside. The snapped point is computed in any case, and the
    // editor receives both.
    const bool inside = mouseSeen_ && cdDrawbox1->MouseInside() && mouse_.X > 0 && mouse_.Y > 0 &&
                        mouse_.X < cdDrawbox1->width() && mouse_.Y < cdDrawbox1->height();
    const DrawingPoint at = SnappedPoint(cdDrawbox1->Viewport(), mouse_, true);
    editor_->Paste(inside, at);
}

void PreprocessorWindow::BringToFront2Click() { editor_->BringToFront(); }

void PreprocessorWindow::SendToBack2Click() { editor_->SendToBack(); }

void PreprocessorWindow::Markall1Click() {
    // The canvas takes the focus first, so keys pressed next go to the drawing.
    cdDrawbox1->setFocus();
    editor_->SelectAll();
    UpdateObjectInspector();
}

void PreprocessorWindow::Unselect1Click() { editor_->Unselect(); }

void PreprocessorWindow::Selectallofsame1Click() {
    editor_->SelectAllOfSameKind();
    UpdateObjectInspector();
}

void PreprocessorWindow::ImportpictureWMFEMFBMPICO1Click() {
    // Cancelling gives an empty name, which ImportPicture refuses without a message.
    const QString file = QFileDialog::getOpenFileName(
        this, QStringLiteral("Import picture"), QDir::currentPath(),
        QStringLiteral("Image files (*.bmp *.png *.jpg *.jpeg *.svg *.ico);;All files (*)"));
    ImportPicture(file);
}

bool PreprocessorWindow::ImportPicture(const QString& file) {
    // Each refusal shows its text, if any, and falls back to the Select tool, returning false.
    const auto refuse = [&](const char* text) {
        if (text) diagnostics_.Notify(platform::MessageKind::Information, text);
        ActivateTool(ToolKind::Select);
        return false;
    };
    if (file.isEmpty()) return refuse(nullptr);
    // Metafiles are refused by their suffix alone, before the file is opened.
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == QStringLiteral("emf") || suffix == QStringLiteral("wmf"))
        return refuse("Windows metafiles cannot be imported. Save the picture as PNG, BMP, JPEG or SVG.");
    QFile input(file);
    // Pictures are small; a file beyond this size is not one to place in a drawing.
    constexpr qint64 MaxPictureBytes = 64 << 20;
    if (!input.open(QIODevice::ReadOnly) || input.size() > MaxPictureBytes)
        return refuse("The picture could not be read.");
    const QByteArray bytes = input.readAll();
    QImage image;
    // The image is decoded only to check the data and get its size. The editor keeps the file's
    // raw bytes.
    if (!image.loadFromData(bytes)) return refuse("The picture could not be read.");
    Picture picture;
    // Chosen by suffix only: ".ico" is an Icon, and every other readable format, including PNG,
    // JPEG and SVG, is a Bitmap.
    picture.Kind = suffix == QStringLiteral("ico") ? Picture::Format::Icon : Picture::Format::Bitmap;
    picture.Bytes.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    editor_->SetPendingPicture(std::move(picture), image.width(), image.height());
    // The Picture tool places the pending picture, with its width and height in pixels.
    ActivateTool(ToolKind::Picture);
    return true;
}

}  // namespace fento::gui
