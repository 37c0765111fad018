/*
 * The boundary-condition types window edits the problem's table of types: the number of types, and
 * each row's type, value and surface resistance. Every cell edit changes the problem tables at
 * once and marks the table changed. updategraphics then stores the table, deals with the lock and
 * runs the geometry update, and it is reached from "&Update", from closing the window and from
 * CommitBCTable before a run. A row's number cell shows the type's colour: a double click opens a
 * colour dialog, and a click on it assigns that type to the selected drawing objects, or arms
 * drawing a new box when nothing is selected. The filling_ flag keeps programmatic cell changes
 * from counting as edits.
 */
#include "preproc/model/gui/BCTypesWindow.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>

#include "core/Helpers.h"
#include "core/gui/WindowDirectory.h"
#include "core/gui/WindowRoles.h"
#include "preproc/model/BCTypeTable.h"
#include "preproc/drawing/ProgramObjects.h"
#include "preproc/model/gui/BCBoxWindow.h"

namespace fento::gui {

namespace {

// The columns are number, type, q, T and R, and the number column is 0.
constexpr int ColumnCount = 5;
// The role is true on a number cell whose text did not parse; HasInvalidCell and CommitBCTable
// look for it.
constexpr int InvalidRole = Qt::UserRole + 1;
constexpr int ActiveRowFrameWidth = 2;  // pixels
const QStringList TypeNames = {QStringLiteral("Q=const"), QStringLiteral("T=const"),
                               QStringLiteral("T(t)=funct")};

// 0x00BBGGRR of the problem as a Qt colour, and back.
QColor FromBGR(int color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }
// ToBGR is the inverse of FromBGR, with red in the lowest byte.
int ToBGR(const QColor& color) { return color.red() | (color.green() << 8) | (color.blue() << 16); }

template <class Number>
QString NumberText(Number value) {
    char buffer[64];
    // to_chars without a format writes the shortest text that reads back to the same value, so a
    // float resistance shows without double-precision noise.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

// The number a cell's text holds, when it is one within the column's range.
bool ParseCell(const QString& text, int column, double& value) {
    // Surrounding spaces are dropped, and an empty cell is rejected.
    const std::string chars = text.trimmed().toStdString();
    if (chars.empty()) return false;
    const auto [end, error] = std::from_chars(chars.data(), chars.data() + chars.size(), value);
    // The whole text must be one number; trailing characters, infinities and NaN are rejected.
    if (error != std::errc() || end != chars.data() + chars.size() || !std::isfinite(value)) return false;
    // R must be non-negative and fit a float, because it is stored as one; q and T only need to
    // fit a double.
    return column == 4 ? value >= 0 && value <= 3.4e38 : std::abs(value) <= 1.7e308;
}

// The table: Enter moves one cell to the right, from the last column to the next row's first
// and from the last row to the first.
class BCTable : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    std::function<void()> Released;
    std::function<void()> EditEnded;

    bool Editing() const { return state() == QAbstractItemView::EditingState; }
    // The open editor's text is committed before it closes, so the cell keeps what was typed.
    void EndEditing() {
        if (!Editing()) return;
        if (QWidget* editor = indexWidget(currentIndex())) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    void MoveRight() {
        // For example, with 5 columns and 3 rows, Enter in row 2 column 4 moves to row 0 column 0.
        int row = currentRow(), column = currentColumn() + 1;
        if (column >= columnCount()) {
            column = 0;
            row = row + 1 >= rowCount() ? 0 : row + 1;
        }
        setCurrentCell(row, column);
    }

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
        // Enter in an editor arrives as SubmitModelCache. It is passed on as NoHint so that the
        // base class does not move the cursor itself, and MoveRight below does the move instead.
        QTableWidget::closeEditor(editor, hint == QAbstractItemDelegate::SubmitModelCache
                                              ? QAbstractItemDelegate::NoHint
                                              : hint);
        // Every close of an editor calls EditEnded, whether or not the text changed.
        if (EditEnded) EditEnded();
        if (hint == QAbstractItemDelegate::SubmitModelCache) MoveRight();
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Enter outside an editor also moves right, instead of opening an editor.
        if (!Editing() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            MoveRight();
            return;
        }
        QTableWidget::keyPressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        QTableWidget::mouseReleaseEvent(event);
        // Released runs after the base class has updated the current cell, so the handler sees the
        // clicked cell.
        if (Released) Released();
    }
};

// The type drop-down in column 1 and the number fields of columns 2 to 4.
class BCCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        // The type column edits through a drop-down of the type names, and the number columns edit
        // through a line field.
        if (index.column() == 1) {
            auto* combo = new QComboBox(parent);
            combo->addItems(TypeNames);
            // A choice takes effect at once, not only when the cell is left.
            connect(combo, &QComboBox::activated, this, [this, combo] {
                // commitData is a signal, and createEditor is const, hence the cast. Committing at
                // once runs setModelData, then itemChanged, then CellEdited, which applies the
                // type.
                emit const_cast<BCCellDelegate*>(this)->commitData(combo);
            });
            return combo;
        }
        auto* edit = new QLineEdit(parent);
        // "######.#####" (q, T) and "####.######" (R, not negative).
        const QString pattern = index.column() == 4 ? QStringLiteral("\\d{0,4}(\\.\\d{0,6})?")
                                                    : QStringLiteral("-?\\d{0,6}(\\.\\d{0,5})?");
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
        return edit;
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The number cell keeps its type's colour when it is the active cell; a frame in the
        // selection colour round it marks the active row, the type that the next box gets.
        QStyleOptionViewItem plain(option);
        // Clearing the selected state keeps the type colour visible in the current number cell.
        if (index.column() == 0) plain.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(painter, plain, index);
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        // The frame is drawn only in the number cell of the current row, whichever column is
        // current.
        if (index.column() != 0 || !view || view->currentIndex().row() != index.row()) return;
        painter->save();
        painter->setPen(QPen(option.palette.color(QPalette::Active, QPalette::Highlight), ActiveRowFrameWidth));
        painter->setBrush(Qt::NoBrush);
        // Half the pen width is inset so that the whole frame falls inside the cell.
        const int inset = ActiveRowFrameWidth / 2;
        painter->drawRect(option.rect.adjusted(inset, inset, -inset - 1, -inset - 1));
        painter->restore();
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // The drop-down opens at the stored type index, not at the shown text.
            combo->setCurrentIndex(index.data(Qt::UserRole).toInt());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // The index and the name are both stored; writing the data fires itemChanged, which
            // brings the choice into the problem tables.
            model->setData(index, combo->currentIndex(), Qt::UserRole);
            model->setData(index, combo->currentText(), Qt::DisplayRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }
};

}  // namespace

BCTypesWindow::BCTypesWindow(State& state, PreprocModel& model, platform::Diagnostics& diagnostics,
                 const WindowDirectory& windows, QWidget* parent)
    : QWidget(parent, Qt::Window),
      state_(state), model_(model), diagnostics_(diagnostics), windows_(windows) {
    setObjectName(QStringLiteral("BCform"));
    setWindowTitle(QStringLiteral("Boundary conditions (F6)"));
    // Registering here is paired with RemoveListener in the destructor.
    model_.AddListener(this);

    auto* panel1 = new QWidget(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    auto* top = new QHBoxLayout(panel1);
    top->setContentsMargins(6, 6, 6, 2);
    top->addWidget(new QLabel(QStringLiteral("Number of types:"), panel1));
    L_NumOfAreas = new QLineEdit(panel1);
    L_NumOfAreas->setObjectName(QStringLiteral("L_NumOfAreas"));
    // The field accepts up to three digits; the range of types actually allowed is enforced by
    // CheckBCTypeCount.
    L_NumOfAreas->setValidator(new QIntValidator(0, 999, L_NumOfAreas));
    L_NumOfAreas->setMaxLength(3);
    L_NumOfAreas->setFixedWidth(36);
    top->addWidget(L_NumOfAreas);
    UpDown1 = new QWidget(panel1);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    auto* arrows = new QVBoxLayout(UpDown1);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    for (const auto& [arrow, step] : {std::pair{Qt::UpArrow, 1}, std::pair{Qt::DownArrow, -1}}) {
        auto* button = new QToolButton(UpDown1);
        button->setArrowType(arrow);
        button->setFixedSize(18, 11);
        button->setObjectName(step > 0 ? QStringLiteral("UpDown1Up") : QStringLiteral("UpDown1Down"));
        // The step is copied into the lambda: +1 for the up arrow and -1 for the down arrow.
        connect(button, &QToolButton::clicked, this, [this, step = step] { StepNumberOfTypes(step); });
        arrows->addWidget(button);
    }
    top->addWidget(UpDown1);
    top->addStretch(1);
    GetL3Dbtn = new QPushButton(QStringLiteral("Get L3D flows"), panel1);
    GetL3Dbtn->setObjectName(QStringLiteral("GetL3Dbtn"));
    // The button stays hidden until FormShow finds an L3D result.
    GetL3Dbtn->hide();
    top->addWidget(GetL3Dbtn);
    Funcbtn = new QPushButton(QStringLiteral("Function=>"), panel1);
    Funcbtn->setObjectName(QStringLiteral("Funcbtn"));
    top->addWidget(Funcbtn);

    BuildTable();

    auto* panel2 = new QWidget(this);
    panel2->setObjectName(QStringLiteral("Panel2"));
    auto* bottom = new QHBoxLayout(panel2);
    bottom->setContentsMargins(6, 2, 6, 6);
    BitBtn2 = new QPushButton(QStringLiteral("Close"), panel2);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    Updatebtn = new QPushButton(QStringLiteral("&Update"), panel2);
    Updatebtn->setObjectName(QStringLiteral("Updatebtn"));
    bottom->addWidget(BitBtn2);
    bottom->addStretch(1);
    bottom->addWidget(Updatebtn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel1);
    layout->addWidget(OvcTable1, 1);
    layout->addWidget(panel2);

    connect(L_NumOfAreas, &QLineEdit::editingFinished, this, &BCTypesWindow::NumberFieldEdited);
    connect(GetL3Dbtn, &QPushButton::clicked, this, &BCTypesWindow::GetL3DbtnClick);
    connect(Funcbtn, &QPushButton::clicked, this, &BCTypesWindow::FuncbtnClick);
    connect(Updatebtn, &QPushButton::clicked, this, &BCTypesWindow::UpdatebtnClick);
    connect(BitBtn2, &QPushButton::clicked, this, &QWidget::close);

    // The window is as wide as the columns plus a margin; FormShow sets the height.
    resize(OvcTable1->horizontalHeader()->length() + 24, 200);
    FormShow();
    // Type 2 is the one a new box gets until another is chosen.
    SetActiveCell(std::min<int>(2, state_.Problem.BCTypeDefCount), 0);
}

void BCTypesWindow::BuildTable() {
    // OvcTable1 is always a BCTable, which lets the static_casts in CellBeingEdited and
    // EndCellEditing work.
    auto* table = new BCTable(0, ColumnCount, this);
    OvcTable1 = table;
    table->setObjectName(QStringLiteral("OvcTable1"));
    table->setHorizontalHeaderLabels({QStringLiteral("n"), QStringLiteral("type"), QStringLiteral("q [W/m²]"),
                                      QStringLiteral("T  [°C]"), QStringLiteral("R  [m²·K/W]")});
    int widths[ColumnCount] = {44, 83, 77, 71, 77};
    // The type column as wide as its drop-down needs for "T(t)=funct" in this font and style.
    QComboBox probe;
    probe.addItems(TypeNames);
    widths[1] = std::max(widths[1], probe.sizeHint().width() + 2);
    for (int column = 0; column < ColumnCount; ++column) table->setColumnWidth(column, widths[column]);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(20);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectItems);
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    table->setItemDelegate(new BCCellDelegate(table));
    // The mark of the active row sits in the number cell, also when another cell is current.
    connect(table->selectionModel(), &QItemSelectionModel::currentChanged, table->viewport(),
            qOverload<>(&QWidget::update));
    table->Released = [this] { TableMouseReleased(); };
    // Every end of a cell edit marks the table changed, also one that kept the value.
    table->EditEnded = [this] { MarkChanged(); };
    connect(table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Changes made while filling are not edits, so they never reach CellEdited.
        if (!filling_) CellEdited(item->row(), item->column());
    });
    connect(table, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column == 0) OpenColorDialog(row + 1);
    });
}

// ---- Showing -------------------------------------------------------------------------------

void BCTypesWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

void BCTypesWindow::FormShow() {
    ProblemTables& problem = state_.Problem;
    GetL3Dbtn->setVisible(state_.Flags.L3DCalculated != 0);
    // The table shows at least one row and at most MaxBCTypes rows, whatever the stored count is.
    const int count = std::clamp<int>(problem.BCTypeDefCount, 1, MaxBCTypes);
    const QWidget* panel1 = findChild<QWidget*>(QStringLiteral("Panel1"));
    const QWidget* panel2 = findChild<QWidget*>(QStringLiteral("Panel2"));
    resize(width(), BCTypeWindowHeight(count, panel1->sizeHint().height() + panel2->sizeHint().height()) +
                        OvcTable1->horizontalHeader()->height());
    // The current cell is saved before refilling and restored afterward only if its row still
    // exists.
    const int activeRow = OvcTable1->currentRow(), activeColumn = OvcTable1->currentColumn();
    filling_ = true;
    OvcTable1->setRowCount(count);
    L_NumOfAreas->setText(QString::number(count));
    ShowBCTypeDefinitions(problem);
    // The Function button is visible exactly when some type is a function.
    Funcbtn->setVisible(AnyFunctionBCType(problem));
    for (int n = 1; n <= count; ++n) FillRow(n);
    filling_ = false;
    if (activeRow >= 0 && activeRow < count) OvcTable1->setCurrentCell(activeRow, std::max(0, activeColumn));
}

void BCTypesWindow::FillRow(int n) {
    const TBCTypeDef& def = state_.Problem.BCTypeDefs[n];
    const int row = n - 1;
    // The previous flag is restored at the end, so a call from FormShow does not clear filling_
    // too early.
    const bool wasFilling = filling_;
    filling_ = true;
    // Cells are created on first use, so rows added by setRowCount get their items here.
    auto item = [&](int column) {
        QTableWidgetItem* cell = OvcTable1->item(row, column);
        if (!cell) {
            cell = new QTableWidgetItem;
            OvcTable1->setItem(row, column, cell);
        }
        return cell;
    };
    QTableWidgetItem* number = item(0);
    number->setText(QString::number(n));
    number->setTextAlignment(Qt::AlignCenter);
    // The number cell can be selected but not edited.
    number->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    number->setBackground(FromBGR(BCTypeColor(state_.Problem, n)));
    number->setForeground(Qt::black);
    QTableWidgetItem* type = item(1);
    // An unknown type index shows an empty type cell, and the drop-down opens at 0.
    const bool known = def.TypeIndex >= 0 && def.TypeIndex < TypeNames.size();
    type->setText(known ? TypeNames[def.TypeIndex] : QString());
    type->setData(Qt::UserRole, known ? def.TypeIndex : 0);
    const bool anyNumbers = def.TypeIndex >= 0 && def.TypeIndex <= 3;
    for (int column = 2; column <= 4; ++column) {
        QTableWidgetItem* cell = item(column);
        // Refilling a row clears any invalid mark and its pink background.
        cell->setData(InvalidRole, false);
        cell->setBackground(QBrush());
        const bool shown = anyNumbers && BCTypeColumnShown(def.TypeIndex, column);
        cell->setFlags(shown ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                             : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // A number column that the type does not use is left empty and cannot be edited.
        if (!shown) cell->setText(QString());
        else
            cell->setText(column == 4 ? NumberText(def.SurfaceResistance) : NumberText(def.Value));
    }
    filling_ = wasFilling;
}

// ---- Editing -------------------------------------------------------------------------------

void BCTypesWindow::CellEdited(int row, int column) {
    const int n = row + 1;
    if (n < 1 || n > MaxBCTypes) return;
    QTableWidgetItem* item = OvcTable1->item(row, column);
    if (column == 1) {
        // A type choice goes to TypeChosen, which refills the row's number columns.
        TypeChosen(n, item->data(Qt::UserRole).toInt());
        return;
    }
    if (column < 2) return;
    TBCTypeDef& def = state_.Problem.BCTypeDefs[n];
    double value = 0;
    const bool valid = ParseCell(item->text(), column, value);
    // Marking the cell changes its data, which would fire itemChanged again; filling_ stops that.
    filling_ = true;
    item->setData(InvalidRole, !valid);
    item->setBackground(valid ? QBrush() : QBrush(QColor(255, 200, 200)));
    filling_ = false;
    // Invalid text leaves the stored value as it was and only marks the cell.
    if (valid) {
        if (column == 4) def.SurfaceResistance = static_cast<float>(value);
        else
            def.Value = value;
    }
    MarkChanged();
}

void BCTypesWindow::TypeChosen(int n, int typeIndex) {
    state_.Problem.BCTypeDefs[n].TypeIndex = typeIndex;
    // Choosing a function shows the Function button; nothing here hides it again.
    if (typeIndex == BCChoiceFunction) Funcbtn->setVisible(true);
    FillRow(n);
    MarkChanged();
}

BCTypesWindow::~BCTypesWindow() { model_.RemoveListener(this); }

void BCTypesWindow::OnGeometryUpToDateChanged(bool upToDate) {
    // The update reads the definitions the table edits: a later commit has nothing to bring in.
    if (upToDate) tableChanged_ = false;
}

void BCTypesWindow::MarkChanged() {
    // The project becomes unsaved, and tableChanged_ stays set until an update takes the table in
    // or the geometry becomes up to date.
    state_.Flags.ProjectSaved = 0;
    tableChanged_ = true;
}

// This cast is valid because BuildTable creates OvcTable1 as a BCTable.
bool BCTypesWindow::CellBeingEdited() const { return static_cast<const BCTable*>(OvcTable1)->Editing(); }

void BCTypesWindow::EndCellEditing() { static_cast<BCTable*>(OvcTable1)->EndEditing(); }

bool BCTypesWindow::HasInvalidCell() const {
    for (int row = 0; row < OvcTable1->rowCount(); ++row)
        for (int column = 2; column <= 4; ++column)
            if (const QTableWidgetItem* item = OvcTable1->item(row, column); item && item->data(InvalidRole).toBool())
                return true;
    return false;
}

// ---- Number of types -----------------------------------------------------------------------

void BCTypesWindow::NumberFieldEdited() {
    bool ok = false;
    const int value = L_NumOfAreas->text().toInt(&ok);
    // Text that is not a number, or a count equal to the stored one, is ignored.
    if (ok && value != state_.Problem.BCTypeDefCount) NumberOfTypesChanged(value);
}

void BCTypesWindow::StepNumberOfTypes(int step) {
    // For example, with 5 types the down arrow gives 4. At 1 the value stays 1 and nothing
    // happens.
    const int value = std::clamp(state_.Problem.BCTypeDefCount + step, 1, MaxBCTypes);
    if (value == state_.Problem.BCTypeDefCount) return;
    L_NumOfAreas->setText(QString::number(value));
    NumberOfTypesChanged(value);
}

void BCTypesWindow::NumberOfTypesChanged(int value) {
    // The check is given the highest type used in the drawing.
    const BCTypeCountCheck check = CheckBCTypeCount(value, HighestBCTypeUsed(model_.Document().Content()));
    switch (check.Result) {
    case BCTypeCountCheck::Ignored:
        return;
    case BCTypeCountCheck::InUse:
    case BCTypeCountCheck::TooMany:
        diagnostics_.Notify(platform::MessageKind::Information, check.Message);
        L_NumOfAreas->setText(QString::number(check.FieldValue));
        // The field is reset to the value the check offers, and the method runs again with it.
        NumberOfTypesChanged(check.FieldValue);
        return;
    case BCTypeCountCheck::Accepted:
        break;
    }
    // Any open edit is committed before rows are added or removed.
    EndCellEditing();
    ProblemTables& problem = state_.Problem;
    // Rows that come into the table show their definitions as the letters say.
    for (int n = problem.BCTypeDefCount + 1; n <= value; ++n) ShowBCTypeDefinition(problem.BCTypeDefs[n]);
    problem.BCTypeDefCount = static_cast<std::uint8_t>(value);
    MarkChanged();
    // The new count is stored before FormShow rebuilds the rows from it.
    StoreTable();
    FormShow();
}

// ---- Storing and updating ------------------------------------------------------------------

bool BCTypesWindow::StoreTable() {
    EndCellEditing();
    bool ok = false;
    // A count that cannot be read from the field falls back to the stored count.
    const int count = L_NumOfAreas->text().toInt(&ok);
    StoreBCTypeDefinitions(state_.Problem, ok ? count : state_.Problem.BCTypeDefCount);
    return true;
}

void BCTypesWindow::updategraphics() {
    // Nothing is stored or updated while a calculation runs.
    if (state_.Flags.CalculationRunning) return;
    StoreTable();
    // During the automatic mesh the lock is lifted without asking.
    if (state_.Flags.AutoMeshRunning) {
        if (model_.Locked()) model_.SetLocked(false);
    } else if (model_.Locked()) {
        const auto answer = diagnostics_.MessageBox(
            platform::MessageKind::Confirmation,
            "Pre-processor is locked. Do you want to un-lock it and update the geometry (this will "
            "reset the temperature field)?",
            platform::ButtonYes | platform::ButtonNo, platform::ButtonYes);
        if (answer != platform::ButtonYes) {
            // The model keeps the types of its last update while the table shows others: a run
            // started now warns that it uses the previous data.
            if (tableChanged_) model_.SetGeometryUpToDate(false);
            return;
        }
        model_.SetLocked(false);
    }
    if (!tableChanged_) state_.Flags.KeepTemperatures = 1;
    // A changed table is an edit of the model: out of date until an update has taken it in
    // (the automatic one does not run while "Update text editor upon changes" is off).
    if (tableChanged_) model_.SetGeometryUpToDate(false);
    if (autoUpdate_) autoUpdate_();
    // The update has taken the table in, so later commits find nothing new.
    tableChanged_ = false;
    state_.Flags.KeepTemperatures = 0;
}

bool BCTypesWindow::CommitBCTable() {
    // Whether an edit was open must be read before EndCellEditing closes it.
    const bool editing = CellBeingEdited();
    EndCellEditing();
    if (HasInvalidCell()) {
        for (int row = 0; row < OvcTable1->rowCount(); ++row)
            for (int column = 2; column <= 4; ++column)
                if (OvcTable1->item(row, column)->data(InvalidRole).toBool()) {
                    OvcTable1->setCurrentCell(row, column);
                    OvcTable1->setFocus();
                    // Setting row to the row count and then breaking leaves both loops, so the
                    // first invalid cell becomes current.
                    row = OvcTable1->rowCount();
                    break;
                }
        diagnostics_.Notify(platform::MessageKind::Information, "Check boundary conditions!");
        return false;
    }
    // A run uses what the table shows: an edit still open, or one already confirmed with Enter
    // or by leaving the cell, goes into the model like "&Update" (or closing the window) before
    // the run starts; with Lock down the person is asked first.
    if (!editing && !tableChanged_) return true;
    // Set before the update so that the temperature field is kept even when the table changed,
    // because updategraphics sets the flag only for an unchanged table. The line after clears it
    // for the paths where updategraphics returns early.
    state_.Flags.KeepTemperatures = 1;
    updategraphics();
    state_.Flags.KeepTemperatures = 0;
    return true;
}

void BCTypesWindow::UpdatebtnClick() {
    EndCellEditing();
    // A failed preparation of the run blocks the update and reports an error instead.
    if (state_.Run.PreparationFailed == 0) {
        updategraphics();
        return;
    }
    diagnostics_.Notify(platform::MessageKind::Information, "Something wrong with input data");
    diagnostics_.StatusText("Error in input data");
}

void BCTypesWindow::closeEvent(QCloseEvent* event) {
    EndCellEditing();
    // Closing brings a changed table into the model unless a calculation is running.
    if (!state_.Flags.CalculationRunning && tableChanged_) updategraphics();
    QWidget::closeEvent(event);
}

void BCTypesWindow::FuncbtnClick() { windows_.ShowAndRaise(QStringLiteral("FuncForm")); }

void BCTypesWindow::GetL3DbtnClick() {
    if (state_.Flags.CalculationRunning) return;
    EndCellEditing();
    // The automatic mesh window is looked up by its object name, and its report is requested
    // through an invokable method of that name.
    QWidget* automaticMesh = windows_.Find(QStringLiteral("CENForm"));
    if (!automaticMesh) {
        diagnostics_.Notify(platform::MessageKind::Information, "No L3D result is there.");
        return;
    }
    if (!automaticMesh->isVisible()) automaticMesh->show();
    QMetaObject::invokeMethod(automaticMesh, "WriteL3DReport");
}

// ---- Colours and types of the drawing ------------------------------------------------------

void BCTypesWindow::OpenColorDialog(int n) {
    if (n < 1 || n > state_.Problem.BCTypeDefCount) return;
    // The flag is set for as long as the modal dialog is open.
    state_.Flags.DialogOpen = 1;
    // Placed as every dialog of the program: over this window, its whole frame on the screen
    // and off the main menu bar (this window stands at the top of the screen).
    QColorDialog dialog(FromBGR(BCTypeColor(state_.Problem, n)), this);
    const bool chosen = ExecOver(&dialog, this) == QDialog::Accepted;
    state_.Flags.DialogOpen = 0;
    // Only an accepted dialog with a valid colour changes the type.
    if (chosen && dialog.selectedColor().isValid()) ChooseColor(n, dialog.selectedColor());
}

void BCTypesWindow::ChooseColor(int n, const QColor& color) {
    if (n < 1 || n > MaxBCTypes) return;
    // The colour is stored in the problem as 0x00BBGGRR.
    state_.Problem.BCTypes[n].Color = ToBGR(color);
    FillRow(n);
    // After recolouring, the active row's type is assigned to the selection, as a click on a
    // number cell does.
    SetSelectionBCType();
}

void BCTypesWindow::TableMouseReleased() {
    // Only a click in the number column acts, and not while the model is locked.
    if (OvcTable1->currentColumn() != 0 || model_.Locked()) return;
    SetSelectionBCType();
    // Nothing selected: the next box drawn gets this type.
    if (model_.Document().Selection().empty() && armBCTool_) armBCTool_();
}

void BCTypesWindow::SetSelectionBCType() {
    const int type = ActiveRow();
    // No current row gives 0, and nothing is assigned.
    if (type < 1) return;
    // An installed callback does the assignment; otherwise the type goes to the selection
    // directly, followed by a repaint and the automatic update.
    if (assignType_) {
        assignType_(type);
    } else {
        if (model_.Document().Selection().empty()) return;
        AssignBCTypeToSelection(model_, type, state_.Flags.ProjectSaved);
        if (repaint_) repaint_();
        if (autoUpdate_) autoUpdate_();
    }
    // Each selected BC box is loaded in turn, so the box editor ends with the last one.
    if (boxEditor_ && boxEditor_->isVisible())
        for (TcdObject* object : model_.Document().Selection())
            if (auto* box = dynamic_cast<TBCObj*>(object)) boxEditor_->LoadBox(box);
}

// currentRow is -1 without a current cell, so the result is then 0.
int BCTypesWindow::ActiveRow() const { return OvcTable1->currentRow() + 1; }

int BCTypesWindow::ActiveColumn() const { return OvcTable1->currentColumn(); }

void BCTypesWindow::SetActiveCell(int row, int column) {
    // The row is 1-based, and one outside 1..rowCount is ignored; the column is clamped into the
    // table.
    if (row >= 1 && row <= OvcTable1->rowCount()) OvcTable1->setCurrentCell(row - 1, std::clamp(column, 0, ColumnCount - 1));
}

// ---- Calculation lock ----------------------------------------------------------------------

void BCTypesWindow::UpdateSimulationLock(bool running) {
    // An open edit is committed before the controls are disabled for the run.
    if (running) EndCellEditing();
    for (QWidget* control : {static_cast<QWidget*>(OvcTable1), static_cast<QWidget*>(L_NumOfAreas), UpDown1,
                             static_cast<QWidget*>(Updatebtn)})
        control->setEnabled(!running);
}

}  // namespace fento::gui
