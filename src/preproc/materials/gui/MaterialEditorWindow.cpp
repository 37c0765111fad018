/*
 * Runs the modal material editor over the model's material list, with a list page and an edit page
 * in one tab widget and menus and a tool bar whose commands call the list and file functions of
 * the materials layer. Every change of tab passes through PageChanged, which loads the edit fields
 * on entering the edit page. On leaving, it commits them through LeaveEditPage and turns back when
 * that refuses. ShowListPageQuietly switches without the commit. editMode_, insertPending_ and
 * modified_ carry an edit and the unsaved state between these steps, and done sends every close
 * through CanClose.
 */
#include "preproc/materials/gui/MaterialEditorWindow.h"

#include "core/gui/TextEdit.h"
#include "core/gui/WindowRoles.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>

#include "core/Helpers.h"
#include "preproc/materials/MaterialTextMerge.h"
#include "core/gui/GuiText.h"

namespace fento::gui {

using platform::MessageKind;

namespace {

// QString to std::string in UTF-8.
std::string S(const QString& text) { return text.toStdString(); }

// Stored colours are 0x00BBGGRR, with red in the low byte: 0x0000FF shows as pure red.
QColor MaterialColor(std::int32_t color) {
    const auto value = static_cast<std::uint32_t>(color);
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The inverse of MaterialColor, giving the stored 0x00BBGGRR order.
std::int32_t FileColor(const QColor& color) {
    return static_cast<std::int32_t>(color.red() | (color.green() << 8) | (color.blue() << 16));
}

Qt::BrushStyle BrushPattern(int style) {
    static constexpr Qt::BrushStyle patterns[] = {Qt::SolidPattern, Qt::NoBrush,     Qt::HorPattern,
                                                  Qt::VerPattern,   Qt::FDiagPattern, Qt::BDiagPattern,
                                                  Qt::CrossPattern, Qt::DiagCrossPattern};
    // style & 7 keeps the index within the eight patterns; their order matches the eight brush
    // buttons and their hints.
    return patterns[style & 7];
}

// A 22×16 white pixmap with a black-framed rectangle filled in the pattern, used as the icon of
// the brush button of that style.
QIcon BrushIcon(int style) {
    QPixmap pixmap(22, 16);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.setBrush(QBrush(Qt::black, BrushPattern(style)));
    painter.drawRect(1, 1, 19, 13);
    return QIcon(pixmap);
}

const char* const HelpText =
    "The material list holds the materials that the material rectangles of the drawing name.\n\n"
    "List page: select a material; type a letter to jump to the next name beginning with it; "
    "double-click a name to edit it.\n"
    "Edit page: the name (up to 50 characters), the thermal conductivities in x and y "
    "(W/(m·K)) and the volumetric heat capacity (MJ/(m³·K)), each a number greater than 0 with "
    "'.' as decimal separator; the colour and the fill pattern of the rectangles. \"Update\" "
    "stores the entry and returns to the list.\n\n"
    "A name that is already in the list (whatever the case of its letters) is never replaced. "
    "Save the list to keep it for the next start; otherwise the changes last until FENTO ends.";

}  // namespace

MaterialEditorWindow::MaterialEditorWindow(PreprocModel& model, State& state, platform::Diagnostics& diagnostics,
                           QWidget* parent)
    : QDialog(parent), model_(model), state_(state), diagnostics_(diagnostics) {
    setObjectName(QStringLiteral("MatEditForm"));
    setWindowTitle(QStringLiteral("Material editor"));
    setMinimumSize(435, 380);
    resize(520, 460);
    // Shared by the open, merge and save commands. DialogOpen is 1 while the file dialog runs, and
    // an empty QString means the person cancelled or chose nothing.
    chooseFile_ = [this](const QString& title, const QString& filter, bool save, const QString& start) {
        // The dialogs start in StartDir; the save dialog with the present file's name.
        QFileDialog dialog(this, title, start.isEmpty() ? Q(state_.Files.StartDir) : start, filter);
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (save) dialog.setDefaultSuffix(QStringLiteral("MTL"));
        state_.Flags.DialogOpen = 1;
        const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
        state_.Flags.DialogOpen = 0;
        return chosen ? dialog.selectedFiles().front() : QString();
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    BuildMenus(layout);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->addTab(BuildListPage(), QStringLiteral("&List"));
    PageControl->addTab(BuildEditPage(), QStringLiteral("&Edit"));
    layout->addWidget(PageControl, 1);
    layout->addWidget(BuildPanels());
    StatusPanel = new QLabel(this);
    StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
    StatusPanel->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(StatusPanel);
    // Connected only after both tabs exist, so the currentChanged that the first addTab sends does
    // not reach PageChanged before the fields are built.
    connect(PageControl, &QTabWidget::currentChanged, this, &MaterialEditorWindow::PageChanged);
    // The edit fields need a record before any page switch reads them; FillList then selects the
    // first entry when there is one.
    ShowRecord(DefaultRecord());
    FillList(0);
}

void MaterialEditorWindow::BuildMenus(QVBoxLayout* layout) {
    auto* bar = new QMenuBar(this);
    const auto item = [this](QMenu* menu, const char* name, const QString& text, auto slot) {
        QAction* action = menu->addAction(text, this, slot);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    item(file, "New1", QStringLiteral("&New"), [this] { New1Click(); });
    item(file, "Open1", QStringLiteral("&Open"), [this] { Open1Click(false); });
    item(file, "Save1", QStringLiteral("&Save"), [this] { Save1Click(); });
    item(file, "SaveAs1", QStringLiteral("Save &As"), [this] { SaveAs1Click(); });
    file->addSeparator();
    item(file, "Merge1", QStringLiteral("Merge with material file"), [this] { Open1Click(true); });
    item(file, "MergeText1", QStringLiteral("Merge with text file format 1"), [this] { MergeText1Click(1); });
    item(file, "MergeText2", QStringLiteral("Merge with text file format 2"), [this] { MergeText1Click(2); });
    file->addSeparator();
    item(file, "Exit1", QStringLiteral("E&xit"), [this] { reject(); });
    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    item(edit, "InsertRecord1", QStringLiteral("&Insert Record"), [this] { InsertRecord1Click(); });
    item(edit, "ModifyRecord1", QStringLiteral("&Modify Record"), [this] { ModifyRecord1Click(); });
    item(edit, "DeleteRecord1", QStringLiteral("&Delete Record"), [this] { DeleteRecord1Click(); });
    bar->addAction(QStringLiteral("&Help"), this, &MaterialEditorWindow::Help1Click)->setObjectName(QStringLiteral("Help1"));
    layout->setMenuBar(bar);

    auto* tools = new QToolBar(this);
    const auto tool = [&](const char* name, const QString& text, const QString& hint, auto slot) {
        QAction* action = tools->addAction(text, this, slot);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(hint);
        action->setStatusTip(hint);
    };
    tool("InsertBtn", QStringLiteral("+"), QStringLiteral("Insert record"), [this] { InsertRecord1Click(); });
    tool("DeleteBtn", QStringLiteral("-"), QStringLiteral("Delete record"), [this] { DeleteRecord1Click(); });
    tools->addSeparator();
    tool("FirstBtn", QStringLiteral("|<"), QStringLiteral("First record"), [this] { SelectEntry(0); });
    // From no selection (-1), max(0, -2) gives the first entry.
    tool("PriorBtn", QStringLiteral("<"), QStringLiteral("Prior record"),
         [this] { SelectEntry(std::max(0, SelectedEntry() - 1)); });
    // On an empty list this asks for -1, which SelectEntry ignores; from no selection it gives the
    // first entry.
    tool("NextBtn", QStringLiteral(">"), QStringLiteral("Next record"),
         [this] { SelectEntry(std::min(model_.Materials().Count() - 1, SelectedEntry() + 1)); });
    tool("LastBtn", QStringLiteral(">|"), QStringLiteral("Last record"),
         [this] { SelectEntry(model_.Materials().Count() - 1); });
    CountLabel = new QLabel(this);
    CountLabel->setObjectName(QStringLiteral("CountLabel"));
    tools->addSeparator();
    tools->addWidget(CountLabel);
    layout->addWidget(tools);
}

QWidget* MaterialEditorWindow::BuildListPage() {
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    auto* header = new QLabel(QStringLiteral("Material"), page);
    header->setFrameShape(QFrame::StyledPanel);
    column->addWidget(header);
    ListBox1 = new QListWidget(page);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setUniformItemSizes(true);
    // The filter turns single-letter key presses into jumps by name (see eventFilter).
    ListBox1->installEventFilter(this);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ModifyRecord1Click(); });
    column->addWidget(ListBox1, 1);
    ShowColors = new QCheckBox(QStringLiteral("Show material colors"), page);
    ShowColors->setObjectName(QStringLiteral("ShowColors"));
    // Rebuilds the list with or without colours and keeps the current row.
    connect(ShowColors, &QCheckBox::toggled, this, [this] { FillList(SelectedEntry()); });
    column->addWidget(ShowColors);
    return page;
}

QWidget* MaterialEditorWindow::BuildEditPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    // Name fields take 50 characters and value fields 10, the same limits the source table checks.
    const auto field = [&](int row, const char* name, const QString& label, int length, const QString& unit) {
        auto* edit = new QLineEdit(page);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(length);
        grid->addWidget(new QLabel(label, page), row, 0);
        grid->addWidget(edit, row, 1);
        if (!unit.isEmpty()) grid->addWidget(new QLabel(unit, page), row, 2);
        return edit;
    };
    NameEdit = field(0, "NameEdit", QStringLiteral("Material name:"), 50, QString());
    LambdaXEdit = field(1, "LambdaXEdit", QStringLiteral("Lambda_x:"), 10, QStringLiteral("W/(m·K)"));
    LambdaYEdit = field(2, "LambdaYEdit", QStringLiteral("Lambda_y:"), 10, QStringLiteral("W/(m·K)"));
    CapacityEdit = field(3, "CapacityEdit", QStringLiteral("Volumetric cap.:"), 10, QStringLiteral("MJ/(m³·K)"));

    auto* colorRow = new QHBoxLayout;
    ColorPanel = new QLabel(page);
    ColorPanel->setObjectName(QStringLiteral("ColorPanel"));
    ColorPanel->setFixedSize(60, 24);
    ColorPanel->setFrameShape(QFrame::Box);
    ColorPanel->setAutoFillBackground(true);
    colorRow->addWidget(ColorPanel);
    auto* pick = new QPushButton(QStringLiteral("Pick"), page);
    pick->setObjectName(QStringLiteral("PickBtn"));
    pick->setStatusTip(QStringLiteral("Choose the colour of the material"));
    // DialogOpen is 1 while the colour dialog runs; a cancelled dialog gives an invalid colour and
    // leaves color_ unchanged.
    connect(pick, &QPushButton::clicked, this, [this] {
        state_.Flags.DialogOpen = 1;
        const QColor chosen = QColorDialog::getColor(MaterialColor(color_), this);
        state_.Flags.DialogOpen = 0;
        if (chosen.isValid()) SetColor(FileColor(chosen));
    });
    colorRow->addWidget(pick);
    auto* randomize = new QPushButton(QStringLiteral("Randomize"), page);
    randomize->setObjectName(QStringLiteral("RandomizeBtn"));
    randomize->setStatusTip(QStringLiteral("A random colour"));
    // Uses state_.Random, the generator that inserts and text merges also use.
    connect(randomize, &QPushButton::clicked, this, [this] { SetColor(RandomColor(state_.Random)); });
    colorRow->addWidget(randomize);
    colorRow->addStretch(1);
    grid->addWidget(new QLabel(QStringLiteral("Color:"), page), 4, 0);
    grid->addLayout(colorRow, 4, 1, 1, 2);

    auto* brushRow = new QHBoxLayout;
    // The button ids are the style numbers 0..7, so checkedId gives the BrushStyle that
    // LeaveEditPage stores.
    BrushButtons = new QButtonGroup(page);
    BrushButtons->setExclusive(true);
    const char* const hints[] = {"Solid",      "Clear",          "Horizontal", "Vertical",
                                 "Forward diagonal", "Backward diagonal", "Cross", "Diagonal cross"};
    for (int style = 0; style < 8; ++style) {
        auto* button = new QToolButton(page);
        button->setObjectName(QStringLiteral("Brush%1").arg(style));
        button->setCheckable(true);
        button->setIcon(BrushIcon(style));
        button->setToolTip(QString::fromLatin1(hints[style]));
        BrushButtons->addButton(button, style);
        brushRow->addWidget(button);
    }
    brushRow->addStretch(1);
    grid->addWidget(new QLabel(QStringLiteral("Fill:"), page), 5, 0);
    grid->addLayout(brushRow, 5, 1, 1, 2);

    auto* update = new QPushButton(QStringLiteral("Update"), page);
    update->setObjectName(QStringLiteral("UpdateBtn"));
    update->setStatusTip(QStringLiteral("Store the entry and return to the list"));
    // Only switches to the list page; the entry is stored by PageChanged through LeaveEditPage,
    // and a refusal keeps the edit page open.
    connect(update, &QPushButton::clicked, this, [this] { ShowListPage(); });
    grid->addWidget(update, 6, 1, Qt::AlignLeft);
    grid->setRowStretch(7, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

QWidget* MaterialEditorWindow::BuildPanels() {
    auto* holder = new QWidget(this);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);

    // Lists the names that a load or merge found already present; it stays hidden until
    // ShowExistingNames has names to show.
    ReplacedPanel = new QFrame(holder);
    ReplacedPanel->setObjectName(QStringLiteral("ReplacedPanel"));
    ReplacedPanel->setFrameShape(QFrame::StyledPanel);
    auto* replaced = new QVBoxLayout(ReplacedPanel);
    ReplaceLabel = new QLabel(ReplacedPanel);
    ReplaceLabel->setObjectName(QStringLiteral("ReplaceLabel"));
    Memo2 = new TextEdit(ReplacedPanel, TextEdit::Pastes::Nothing);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    Memo2->setMaximumHeight(90);
    auto* closeReplaced = new QPushButton(QStringLiteral("&Close"), ReplacedPanel);
    connect(closeReplaced, &QPushButton::clicked, ReplacedPanel, &QWidget::hide);
    replaced->addWidget(ReplaceLabel);
    replaced->addWidget(Memo2);
    replaced->addWidget(closeReplaced, 0, Qt::AlignRight);
    ReplacedPanel->hide();
    column->addWidget(ReplacedPanel);

    HelpPanel = new QFrame(holder);
    HelpPanel->setObjectName(QStringLiteral("HelpPanel"));
    HelpPanel->setFrameShape(QFrame::StyledPanel);
    auto* help = new QVBoxLayout(HelpPanel);
    auto* text = new TextEdit(QString::fromUtf8(HelpText), HelpPanel, TextEdit::Pastes::Nothing);
    text->setReadOnly(true);
    text->setFrameShape(QFrame::NoFrame);
    text->setMaximumHeight(120);
    auto* closeHelp = new QPushButton(QStringLiteral("&Close help"), HelpPanel);
    connect(closeHelp, &QPushButton::clicked, HelpPanel, &QWidget::hide);
    help->addWidget(text);
    help->addWidget(closeHelp, 0, Qt::AlignRight);
    HelpPanel->hide();
    column->addWidget(HelpPanel);
    return holder;
}

// ---- The list ------------------------------------------------------------------------------

void MaterialEditorWindow::FillList(int select) {
    const MaterialList& list = model_.Materials();
    // Keeps ListBox1 from sending signals while it is cleared and refilled.
    const QSignalBlocker blocker(ListBox1);
    ListBox1->clear();
    for (int i = 0; i < list.Count(); ++i) {
        auto* item = new QListWidgetItem(Q(list[i].Name.Text()), ListBox1);
        if (ShowColors->isChecked()) {
            const std::int32_t color = list[i].Color;
            // Colour 0 is shown as white rather than black; an entry whose background lightness is
            // below 110 of 255 gets white text.
            const QColor background = color == 0 ? QColor(Qt::white) : MaterialColor(color);
            item->setBackground(background);
            // Names stay readable on dark colours.
            if (background.lightness() < 110) item->setForeground(Qt::white);
        }
    }
    SelectEntry(select);
    ShowCount();
}

void MaterialEditorWindow::ShowCount() {
    const int count = model_.Materials().Count();
    CountLabel->setText(count == 0 ? QStringLiteral("zero") : QString::number(count));
}

void MaterialEditorWindow::SelectEntry(int index) {
    // An index out of range keeps the current row, except that an empty list clears it.
    if (index < 0 || index >= ListBox1->count()) {
        if (ListBox1->count() == 0) ListBox1->setCurrentRow(-1);
        return;
    }
    ListBox1->setCurrentRow(index);
    ListBox1->scrollToItem(ListBox1->item(index));
}

int MaterialEditorWindow::SelectedEntry() const { return ListBox1->currentRow(); }

bool MaterialEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListBox1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Only a single letter with a code below 256 and without Ctrl or Alt. It is converted to
        // its Windows-1252 byte and passed with the current row to NextIndexByLetter. The key is
        // consumed even when no name matches, so the list's own keyboard search never sees it.
        if (text.size() == 1 && text[0].isLetter() && text[0].unicode() < 256 &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const std::string raw = platform::Utf8ToCp1252(S(text));
            const int next = NextIndexByLetter(model_.Materials(), SelectedEntry(), raw.empty() ? 0 : raw[0]);
            if (next >= 0) SelectEntry(next);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool MaterialEditorWindow::event(QEvent* event) {
    // The hints of the buttons are shown in the window's status panel.
    if (event->type() == QEvent::StatusTip) {
        // Status tips from the tool buttons and the colour buttons go to StatusPanel.
        StatusPanel->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

// ---- The edit page ---------------------------------------------------------------------------

TMaterialRecord MaterialEditorWindow::DefaultRecord() const {
    // An empty name, all three values "1" and brush style 0 (solid).
    return MakeMaterialRecord("", "1", "1", "1", 16711680, 0);
}

void MaterialEditorWindow::ShowRecord(const TMaterialRecord& record) {
    NameEdit->setText(Q(record.Name.Text()));
    LambdaXEdit->setText(Q(record.ConductivityX.Text()));
    LambdaYEdit->setText(Q(record.ConductivityY.Text()));
    CapacityEdit->setText(Q(record.Capacity.Text()));
    SetColor(record.Color);
    // BrushStyle & 7 picks the button, and the exclusive group unchecks the others.
    if (QAbstractButton* button = BrushButtons->button(record.BrushStyle & 7)) button->setChecked(true);
}

void MaterialEditorWindow::SetColor(std::int32_t color) {
    // color_ holds the colour that LeaveEditPage stores; the panel only shows it.
    color_ = color;
    QPalette palette = ColorPanel->palette();
    palette.setColor(QPalette::Window, MaterialColor(color));
    ColorPanel->setPalette(palette);
}

void MaterialEditorWindow::EnterEditPage() {
    const int selected = SelectedEntry();
    // An insert starts when the list is empty, an insert is pending or nothing is selected. A
    // pending insert keeps the fields that InsertRecord1Click filled, with their random colour,
    // instead of the default record.
    if (model_.Materials().Empty() || insertPending_ || selected < 0) {
        if (!insertPending_) ShowRecord(DefaultRecord());
        editMode_ = MaterialEditMode::Inserting;
        insertPending_ = false;
    } else {
        ShowRecord(model_.Materials().GetMaterialRecord(selected));
        editMode_ = MaterialEditMode::Modifying;
    }
    NameEdit->setFocus();
}

bool MaterialEditorWindow::LeaveEditPage() {
    // False keeps the edit page open. With a blank field, OK returns to the fields and Cancel
    // drops the edit and lets the page go without storing.
    const bool empty = NameEdit->text().trimmed().isEmpty() || LambdaXEdit->text().trimmed().isEmpty() ||
                       LambdaYEdit->text().trimmed().isEmpty() || CapacityEdit->text().trimmed().isEmpty();
    if (empty) {
        const platform::Button answer =
            diagnostics_.MessageBox(MessageKind::Information, "All fields have to be filled in.",
                                    platform::ButtonOk | platform::ButtonCancel, platform::ButtonOk);
        if (answer == platform::ButtonOk) return false;
        editMode_ = MaterialEditMode::None;
        return true;
    }
    // No edit in progress, as after Cancel or a committed edit: nothing to store.
    if (editMode_ == MaterialEditMode::None) return true;
    const TMaterialRecord record =
        StoreMaterialFields(S(NameEdit->text()), S(LambdaXEdit->text()), S(LambdaYEdit->text()),
                            S(CapacityEdit->text()), color_, static_cast<std::uint8_t>(std::max(0, BrushButtons->checkedId())),
                            diagnostics_);
    // Shows the record as StoreMaterialFields built it, so the fields hold the stored texts.
    ShowRecord(record);
    const int selected = SelectedEntry();
    // A modification equal to its entry does not count as a change of the list.
    const bool unchanged = editMode_ == MaterialEditMode::Modifying && selected >= 0 &&
                           model_.Materials()[selected] == record;
    const int index = CommitMaterialEdit(model_.Materials(), record, editMode_, selected, diagnostics_);
    // A name that is taken keeps the person on the edit page once, with the name as it was (the
    // entry's own, or none for a new one) in place of the one refused, so that the next "List",
    // close or Escape stores the rest of the edit, or leaves an empty insert, and gets out.
    if (index < 0) {
        const bool modifying = editMode_ == MaterialEditMode::Modifying && selected >= 0;
        NameEdit->setText(modifying ? Q(model_.Materials()[selected].Name.Text()) : QString());
        NameEdit->setFocus();
        NameEdit->selectAll();
        return false;
    }
    editMode_ = MaterialEditMode::None;
    if (!unchanged) modified_ = true;
    // Rebuilds the list and selects the committed entry at the index CommitMaterialEdit returned.
    FillList(index);
    return true;
}

void MaterialEditorWindow::PageChanged(int page) {
    // Set while the tab is switched back below or by ShowListPageQuietly, so those switches
    // neither enter nor leave the edit page.
    if (switchingPage_) return;
    const int from = shownPage_;
    // currentChanged gives only the new page, so shownPage_ records the page being left.
    shownPage_ = page;
    // Only a change of the list counts as one: leaving the edit page after an edit marks it.
    if (page == 1) {
        EnterEditPage();
    } else if (from == 1 && !LeaveEditPage()) {
        switchingPage_ = true;
        // The refused leave turns the tab back to the edit page, with shownPage_ set to match.
        PageControl->setCurrentIndex(1);
        shownPage_ = 1;
        switchingPage_ = false;
    }
}

// True when the list page is shown afterwards; false when LeaveEditPage refused and PageChanged
// turned back. Menu commands that need the list page stop on false.
bool MaterialEditorWindow::ShowListPage() {
    if (PageControl->currentIndex() == 0) return true;
    PageControl->setCurrentIndex(0);
    return PageControl->currentIndex() == 0;
}

// ---- Loading and saving -------------------------------------------------------------------

void MaterialEditorWindow::LoadInitialMaterialFile() {
    LoadInitialMaterials(model_.Materials(), state_.Files, diagnostics_);
    SetMaterialFileName(state_.Files.MaterialFileName);
    FillList(0);
}

bool MaterialEditorWindow::LoadMaterialFile(const std::string& path, bool merge) {
    // Clears the names a previous load or merge reported before the next report.
    ReplacedPanel->hide();
    Memo2->clear();
    const auto report = fento::LoadMaterialFile(path, merge, model_.Materials(), state_.Files, diagnostics_);
    if (!report) return false;
    FillList(0);
    // A merge keeps the present file name; only a plain load adopts the new one.
    if (!merge) SetMaterialFileName(path);
    ShowExistingNames(*report);
    return true;
}

void MaterialEditorWindow::ShowExistingNames(const MaterialAddReport& report) {
    // Only a report with names already present opens the panel.
    if (report.Existing == 0) return;
    ReplaceLabel->setText(Q(ExistingMaterialsLabel(report.Existing)));
    QStringList names;
    for (const std::string& name : report.ExistingNames) names << Q(name);
    Memo2->setPlainText(names.join(QLatin1Char('\n')));
    ReplacedPanel->show();
}

bool MaterialEditorWindow::SaveMaterialFile(const std::string& path) {
    return fento::SaveMaterialFile(path, model_.Materials(), diagnostics_);
}

void MaterialEditorWindow::SetMaterialFileName(const std::string& path) {
    state_.Files.MaterialFileName = path;
    // The title shows only the file name, not the folder.
    setWindowTitle(QStringLiteral("Material list file ") +
                   Q(std::filesystem::path(path).filename().string()));
}

void MaterialEditorWindow::MaterialFileReplaced() {
    ReplacedPanel->hide();
    Memo2->clear();
    SetMaterialFileName(state_.Files.MaterialFileName);
    FillList(0);
}

void MaterialEditorWindow::MergeMaterialText(const std::string& path, int format) {
    ReplacedPanel->hide();
    Memo2->clear();
    MaterialAddReport report;
    // A negative result means the file could not be read, and nothing changes. Any readable file
    // marks the list modified, even with no line accepted.
    if (fento::MergeMaterialText(path, format, model_.Materials(), state_.Random, report, diagnostics_) < 0) return;
    modified_ = true;
    FillList(0);
    ShowExistingNames(report);
}

// ---- Menu commands --------------------------------------------------------------------------

void MaterialEditorWindow::New1Click() {
    // Empties the list and forgets the file name; no entry stays selected. A later save therefore
    // goes to Save As.
    model_.Materials().Clear();
    editMode_ = MaterialEditMode::None;
    state_.Files.MaterialFileName.clear();
    setWindowTitle(QStringLiteral("Material list file "));
    modified_ = true;
    FillList(-1);
}

void MaterialEditorWindow::Open1Click(bool merge) {
    if (!ShowListPage()) return;
    // A merge adds to the present list, so only a plain open asks to save first; Yes goes on only
    // when the save succeeds.
    if (!merge && modified_) {
        const platform::Button answer = diagnostics_.MessageBox(
            MessageKind::Information, "Save current material list?",
            platform::ButtonYes | platform::ButtonNo | platform::ButtonCancel, platform::ButtonYes);
        if (answer == platform::ButtonCancel) return;
        if (answer == platform::ButtonYes && !Save1Click()) return;
    }
    const QString file = chooseFile_(QStringLiteral("Open material file"),
                                     QStringLiteral("Material files (*.MTL *.mtl)"), false, QString());
    // A cancelled dialog also gives this message.
    if (file.isEmpty()) {
        diagnostics_.Notify(MessageKind::Information, "Could not open file!");
        return;
    }
    // A plain load leaves the list unmodified; a merge leaves it different from its file.
    if (LoadMaterialFile(S(file), merge)) modified_ = merge;
}

bool MaterialEditorWindow::Save1Click() {
    if (!ShowListPage()) return false;
    // An empty list is never saved, by Save or by Save As.
    if (model_.Materials().Empty()) {
        diagnostics_.Notify(MessageKind::Information, "There must be at least one defined material!");
        return false;
    }
    // With no file name, Save becomes Save As.
    if (state_.Files.MaterialFileName.empty()) return SaveAs1Click();
    if (!SaveMaterialFile(state_.Files.MaterialFileName)) return false;
    modified_ = false;
    return true;
}

bool MaterialEditorWindow::SaveAs1Click() {
    if (!ShowListPage()) return false;
    if (model_.Materials().Empty()) {
        diagnostics_.Notify(MessageKind::Information, "There must be at least one defined material!");
        return false;
    }
    const QString start = Q(state_.Files.MaterialFileName);
    const QString file = chooseFile_(QStringLiteral("Save material list"),
                                     QStringLiteral("Material files (*.MTL *.mtl)"), true, start);
    if (file.isEmpty() || !SaveMaterialFile(S(file))) return false;
    SetMaterialFileName(S(file));
    modified_ = false;
    // Only Save As clears the project's saved flag; a plain Save leaves it.
    state_.Flags.ProjectSaved = 0;
    return true;
}

void MaterialEditorWindow::MergeText1Click(int format) {
    if (!ShowListPage()) return;
    const QString file = chooseFile_(QStringLiteral("Open material text file"),
                                     QStringLiteral("Material text file (*.txt)"), false, QString());
    // A cancelled dialog does nothing, without a message.
    if (!file.isEmpty()) MergeMaterialText(S(file), format);
}

void MaterialEditorWindow::InsertRecord1Click() {
    // An edit in progress (a pending insert or a change of an entry) is stored first.
    if (PageControl->currentIndex() == 1 && editMode_ != MaterialEditMode::None && !ShowListPage()) return;
    // The new entry starts from the default record with a random colour.
    TMaterialRecord record = DefaultRecord();
    record.Color = RandomColor(state_.Random);
    ShowRecord(record);
    insertPending_ = true;
    // On the edit page, setCurrentIndex(1) would not change the tab, so the edit page is entered
    // directly. Otherwise the switch reaches EnterEditPage through PageChanged, which sees
    // insertPending_ and keeps these fields.
    if (PageControl->currentIndex() == 1) {
        EnterEditPage();
    } else {
        PageControl->setCurrentIndex(1);
    }
}

void MaterialEditorWindow::ModifyRecord1Click() {
    // Nothing selected: nothing to modify.
    if (SelectedEntry() < 0) return;
    if (PageControl->currentIndex() == 1) {
        EnterEditPage();
    } else {
        PageControl->setCurrentIndex(1);
    }
}

void MaterialEditorWindow::DeleteRecord1Click() {
    const int selected = SelectedEntry();
    if (selected < 0) return;
    if (PageControl->currentIndex() == 1) {
        // The entry on the edit page goes; the edit with it.
        editMode_ = MaterialEditMode::None;
        // Switches without LeaveEditPage, so the edit is not stored.
        ShowListPageQuietly();
    }
    model_.Materials().Remove(selected);
    modified_ = true;
    // Selects the entry that moved into the deleted place, or the new last one; an empty list
    // leaves nothing selected.
    FillList(std::min(selected, model_.Materials().Count() - 1));
}

void MaterialEditorWindow::Help1Click() { HelpPanel->setVisible(!HelpPanel->isVisible()); }

// ---- Showing and closing ---------------------------------------------------------------------

int MaterialEditorWindow::ShowModalAt(int index) {
    // A negative index keeps the current selection.
    if (index >= 0) SelectEntry(index);
    state_.Flags.DialogOpen = 1;
    ExecOver(this);
    state_.Flags.DialogOpen = 0;
    // The row selected when the dialog closed, or -1 for none.
    return SelectedEntry();
}

void MaterialEditorWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each showing opens the edit page. done left the list page, so normally the switch enters it
    // through PageChanged and the selected entry is modified.
    if (PageControl->currentIndex() == 1) {
        EnterEditPage();
    } else {
        PageControl->setCurrentIndex(1);
    }
    // Cleared after the edit page is entered, so that showing the window never counts as a change.
    modified_ = false;
}

bool MaterialEditorWindow::CanClose() {
    // An edit in progress is stored first; closing itself is no change of the list.
    if (PageControl->currentIndex() == 1) {
        // A refused edit keeps the window open. The quiet switch that follows keeps LeaveEditPage
        // from running a second time.
        if (!LeaveEditPage()) return false;
        ShowListPageQuietly();
    }
    if (model_.Materials().Empty()) {
        diagnostics_.Notify(MessageKind::Information, "There must be at least one defined material!");
        return false;
    }
    if (!modified_) return true;
    std::string name = std::filesystem::path(state_.Files.MaterialFileName).filename().string();
    // Only ASCII letters are raised to capitals for the question.
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const platform::Button answer = diagnostics_.MessageBox(
        MessageKind::Information,
        "Do you want to save to file " + name +
            " ?\r\n\r\n(If you do not save to file, the changes in the material list will be applied in "
            "the current session of FENTO, but lost when the program is terminated.)",
        platform::ButtonYes | platform::ButtonNo | platform::ButtonCancel, platform::ButtonYes);
    if (answer == platform::ButtonCancel) return false;
    // Yes closes only when the save succeeds; No closes with the changes kept in memory.
    if (answer == platform::ButtonYes) return Save1Click();
    return true;
}

void MaterialEditorWindow::done(int result) {
    // accept and reject (Exit, Escape) reach here through QDialog; a refusal from CanClose keeps
    // the dialog open.
    if (!CanClose()) return;
    // Leaves the list page without a commit, so the next showEvent switches to the edit page and
    // enters it.
    ShowListPageQuietly();
    QDialog::done(result);
}

void MaterialEditorWindow::ShowListPageQuietly() {
    // switchingPage_ makes PageChanged return at once, so shownPage_ is set here by hand.
    switchingPage_ = true;
    PageControl->setCurrentIndex(0);
    shownPage_ = 0;
    switchingPage_ = false;
}

}  // namespace fento::gui
