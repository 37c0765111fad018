/*
 * Edits the record text, sets what each record column holds, and drives the record chart. The
 * recorder's Changed callback writes its new text into the editor (ModelChanged), and edits in the
 * editor go back to the recorder (EditorChanged); the syncing_ flag keeps each of these from
 * echoing into the other. During a run, RunStarting writes the header and the first line and
 * RunRefresh adds one line each time, and each line also adds a chart point when the chart is
 * visible; LockRecordEditing and UnlockRecordEditing bracket the run. The column table and spin
 * boxes write straight into state_.Problem and clear ProjectSaved. The file commands load and save
 * the record text, and batch runs save through batchRecord_ without asking.
 */
#include "post/records/gui/RecordWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/gui/TextEdit.h"
#include "core/NumberText.h"
#include "post/records/RecordReading.h"
#include "post/records/gui/RecordChartWindow.h"
#include "post/records/gui/SurfaceListDialog.h"
#include "shell/problemfiles/ProblemFileNames.h"
#include "shell/gui/WindowRegistry.h"
#include "core/gui/GuiText.h"
#include "core/gui/WidgetHelpers.h"
#include "core/gui/WindowRoles.h"
#include "shell/messages/gui/WindowDiagnostics.h"

namespace fento::gui {

namespace {


// Captions of the column kinds, by kind index: FillTable clamps a column's Kind to 0..3 to pick
// the combo box entry, so the entry's index is the Kind stored in the problem.
const char* const KindTexts[4] = {"Q, all BC surfaces [W]", "Q, BC surfaces i1, i2,.. [W]", "T, point (x,y,z)",
                                  "q, point (x,y,z)  [W/m?]"};

// Graphics1Click asks before showing the chart when the record has at least this many lines,
// because showing it rebuilds the chart from every line.
constexpr int LineCountThatAsks = 10000;

}  // namespace

RecordWindow::RecordWindow(State& state, platform::Diagnostics& diagnostics, WindowRegistry& registry,
                           QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state), diagnostics_(diagnostics), registry_(registry) {
    setWindowTitle(QStringLiteral("Record"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    fileMenu_ = bar->addMenu(QStringLiteral("&File"));
    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    QMenu* actions = bar->addMenu(QStringLiteral("&Actions"));

    // The editor must exist before BuildMenus, which connects the Edit actions straight to it.
    editor_ = new TextEdit(this);
    editor_->setObjectName(QStringLiteral("EditSteps"));
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    editor_->setFont(font);
    // Tab has to reach the editor rather than move the focus, so that eventFilter can turn it into
    // blanks.
    editor_->setTabChangesFocus(false);

    optPanel_ = BuildOptionPanel();
    tablePanel_ = BuildTablePanel();
    layout->addWidget(optPanel_);
    layout->addWidget(tablePanel_);
    layout->addWidget(editor_, 1);
    status_ = new QLabel(QStringLiteral(" Not validated"), this);
    status_->setObjectName(QStringLiteral("MessBar"));
    status_->setFrameShape(QFrame::Panel);
    status_->setFrameShadow(QFrame::Sunken);
    layout->addWidget(status_);
    BuildMenus(fileMenu_, edit, actions);
    // A menu bar action of its own that shows or hides the chart window.
    QAction* chart = bar->addAction(QStringLiteral("&Chart"));
    chart->setObjectName(QStringLiteral("Graphics1"));
    connect(chart, &QAction::triggered, this, &RecordWindow::Graphics1Click);

    // An empty appended text means the recorder's whole text was replaced; otherwise it is just
    // what was added at the end.
    recorder_.Text().Changed = [this](std::string_view appended) { ModelChanged(appended); };
    connect(editor_, &QPlainTextEdit::textChanged, this, &RecordWindow::EditorChanged);
    // A typed Tab goes to the next tab stop with blanks, as the recorder aligns its columns.
    editor_->installEventFilter(this);
    // Returns the chosen path, or an empty string when the dialog is cancelled or nothing is
    // selected; Flags.DialogOpen is 1 for as long as the modal dialog runs.
    AskFileName = [this](bool save, const QString& start) {
        state_.Flags.DialogOpen = 1;
        QFileDialog dialog(this, save ? QStringLiteral("Save record") : QStringLiteral("Open record"),
                           Q(state_.Files.StartDir),
                           save ? QStringLiteral("Recorded values (*.rec)")
                                : QStringLiteral("Recorded values (*.rec);;Function values (*.fun)"));
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (save) dialog.setDefaultSuffix(QStringLiteral("rec"));
        if (!start.isEmpty()) dialog.selectFile(start);
        const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
        state_.Flags.DialogOpen = 0;
        return chosen ? dialog.selectedFiles().front() : QString();
    };
    // FillTable comes first: LayOut then sizes the table by the same clamped column count and sets
    // the spin boxes with their signals blocked.
    FillTable();
    LayOut();
    resize(560, 520);
}

// ---- Building --------------------------------------------------------------------------

void RecordWindow::BuildMenus(QMenu* file, QMenu* edit, QMenu* actions) {
    // An empty key sequence, the default, leaves the action without a shortcut.
    const auto add = [this](QMenu* menu, const char* name, const QString& caption, const QKeySequence& key = {}) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        return action;
    };
    connect(add(file, "Open1", QStringLiteral("&Open..."), QKeySequence(QStringLiteral("Ctrl+O"))), &QAction::triggered,
            this, &RecordWindow::Open1Click);
    connect(add(file, "Save1", QStringLiteral("&Save"), QKeySequence(QStringLiteral("Ctrl+S"))), &QAction::triggered,
            this, &RecordWindow::Save1Click);
    connect(add(file, "SaveAs1", QStringLiteral("Save &As...")), &QAction::triggered, this,
            &RecordWindow::SaveAs1Click);

    QAction* undo = add(edit, "Undo1", QStringLiteral("&Undo"));
    QAction* redo = add(edit, "Redo1", QStringLiteral("&Redo"));
    QAction* cut = add(edit, "Cut1", QStringLiteral("Cu&t"));
    QAction* copy = add(edit, "Copy1", QStringLiteral("&Copy"));
    QAction* paste = add(edit, "Paste1", QStringLiteral("&Paste"));
    QAction* remove = add(edit, "Delete1", QStringLiteral("&Delete"));
    QAction* all = add(edit, "SelectAll1", QStringLiteral("&Select All"));
    connect(undo, &QAction::triggered, editor_, &QPlainTextEdit::undo);
    connect(redo, &QAction::triggered, editor_, &QPlainTextEdit::redo);
    connect(cut, &QAction::triggered, editor_, &QPlainTextEdit::cut);
    connect(copy, &QAction::triggered, editor_, &QPlainTextEdit::copy);
    connect(paste, &QAction::triggered, editor_, &QPlainTextEdit::paste);
    connect(remove, &QAction::triggered, editor_, [this] { editor_->textCursor().removeSelectedText(); });
    connect(all, &QAction::triggered, editor_, &QPlainTextEdit::selectAll);
    // Recomputed each time the menu opens, so the items follow the editor as it is now: a
    // read-only editor during a run still allows Copy of a selection, but nothing that edits.
    connect(edit, &QMenu::aboutToShow, this, [=, this] {
        const bool writable = editor_->isEnabled() && !editor_->isReadOnly();
        const bool selected = editor_->textCursor().hasSelection();
        undo->setEnabled(writable && editor_->document()->isUndoAvailable());
        redo->setEnabled(writable && editor_->document()->isRedoAvailable());
        cut->setEnabled(writable && selected);
        copy->setEnabled(selected);
        remove->setEnabled(writable && selected);
        paste->setEnabled(writable && !QApplication::clipboard()->text().isEmpty());
        all->setEnabled(!recorder_.Text().Empty());
    });

    // Hides or shows both panels together; the text editor and status bar stay.
    showOptions_ = add(actions, "Showoptions1", QStringLiteral("Show options"));
    showOptions_->setCheckable(true);
    showOptions_->setChecked(true);
    connect(showOptions_, &QAction::toggled, this, [this](bool on) {
        optPanel_->setVisible(on);
        tablePanel_->setVisible(on);
    });
    validate_ = add(actions, "Validate1", QStringLiteral("&Validate"));
    connect(validate_, &QAction::triggered, this, [this] { ValidateRecord(); });
    connect(add(actions, "Clearall1", QStringLiteral("&Clear all")), &QAction::triggered, this,
            &RecordWindow::Clearall1Click);
    timeString_ = add(actions, "Recordintimestring", QStringLiteral("&Record with time string"));
    timeString_->setCheckable(true);
    // The check starts from the recorder's setting, and each toggle writes straight back into it.
    timeString_->setChecked(recorder_.TimeString);
    connect(timeString_, &QAction::toggled, this, [this](bool on) { recorder_.TimeString = on; });
}

QWidget* RecordWindow::BuildOptionPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("OptPanel"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    enabled_ = new QCheckBox(QStringLiteral("Record enabled"), panel);
    enabled_->setObjectName(QStringLiteral("Enabledbtn"));
    connect(enabled_, &QCheckBox::clicked, this, &RecordWindow::SetRecordEnabled);
    auto* interval = new QPushButton(QStringLiteral("Update interval"), panel);
    interval->setObjectName(QStringLiteral("Button1"));
    connect(interval, &QPushButton::clicked, this, [this] {
        // The update-interval window is looked up by name; when the registry has none, the button
        // does nothing.
        if (QWidget* window = registry_.Find(QStringLiteral("ScreenUpdateForm"))) {
            ShowInFront(window);
        }
    });
    chartColumn_ = new QSpinBox(panel);
    chartColumn_->setObjectName(QStringLiteral("L_ShowGraphicsForColumn"));
    // Values above the column count are cut down by SetChartColumn. With keyboard tracking off,
    // valueChanged comes only when the entry is finished, so typing "12" does not first chart
    // column 1.
    chartColumn_->setRange(1, 99);
    chartColumn_->setKeyboardTracking(false);
    connect(chartColumn_, &QSpinBox::valueChanged, this, &RecordWindow::SetChartColumn);
    const auto button = [panel](const char* name, const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption, panel);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        return b;
    };
    QPushButton* draw = button("Drawbtn", QStringLiteral("Draw"), QStringLiteral("Draw current column"));
    QPushButton* addColumn = button("Addbtn", QStringLiteral("Add"), QStringLiteral("Add column to chart"));
    QPushButton* addAll = button("Button3", QStringLiteral("Add all"), QStringLiteral("Add all columns to chart"));
    QPushButton* clear = button("Button2", QStringLiteral("Clear"), QStringLiteral("Clear all columns except current"));
    // Sets the chart column, brings the chart forward, drops the extra series and rebuilds the
    // default series for that column.
    connect(draw, &QPushButton::clicked, this, [this] {
        SetChartColumn(chartColumn_->value());
        RecordChartWindow* chart = Chart();
        if (!chart) return;
        ShowInFront(chart);
        chart->ClearExtraSeries();
        chart->RefreshChart();
    });
    connect(addColumn, &QPushButton::clicked, this, [this] {
        SetChartColumn(chartColumn_->value());
        if (RecordChartWindow* chart = Chart()) {
            chart->show();
            chart->AddColumnSeries();
        }
    });
    // AddAllColumnSeries leaves ChartColumn at the last column it added; the spin box shows it
    // with its signals blocked, so SetChartColumn does not run again.
    connect(addAll, &QPushButton::clicked, this, [this] {
        if (RecordChartWindow* chart = Chart()) {
            chart->show();
            chart->AddAllColumnSeries();
            const QSignalBlocker blocker(chartColumn_);
            chartColumn_->setValue(state_.Problem.ChartColumn);
        }
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        if (RecordChartWindow* chart = Chart()) chart->ClearExtraSeries();
    });
    row->addWidget(enabled_);
    row->addWidget(interval);
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("Chart column:"), panel));
    row->addWidget(chartColumn_);
    row->addWidget(draw);
    row->addWidget(addColumn);
    row->addWidget(addAll);
    row->addWidget(clear);
    row->addStretch(1);
    return panel;
}

QWidget* RecordWindow::BuildTablePanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("TablePanel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Number of colums   >"), panel));
    columnCount_ = new QSpinBox(panel);
    columnCount_->setObjectName(QStringLiteral("L_NumOfAreas"));
    // The spin box allows up to 99, but SetColumnCount refuses more than MaxRecordColumns with a
    // notice, and LayOut then puts the box back to the stored count.
    columnCount_->setRange(1, 99);
    columnCount_->setKeyboardTracking(false);
    connect(columnCount_, &QSpinBox::valueChanged, this, &RecordWindow::SetColumnCount);
    row->addWidget(columnCount_);
    maxRec_ = new QLabel(panel);
    maxRec_->setObjectName(QStringLiteral("MaxRec"));
    row->addWidget(maxRec_);
    tempOk_ = new QLabel(panel);
    tempOk_->setObjectName(QStringLiteral("TempOkLabel"));
    tempOk_->setStyleSheet(QStringLiteral("color: red;"));
    row->addWidget(tempOk_, 1);
    column->addLayout(row);
    table_ = new QTableWidget(0, 6, panel);
    table_->setObjectName(QStringLiteral("OvcTable1"));
    table_->setHorizontalHeaderLabels({QStringLiteral("Col"), QStringLiteral("Type of output"), QStringLiteral("Data"),
                                       QStringLiteral("x [m]"), QStringLiteral("y [m]"), QStringLiteral("z [m]")});
    table_->verticalHeader()->hide();
    table_->setColumnWidth(0, 34);
    table_->setColumnWidth(1, 190);
    table_->setColumnWidth(2, 44);
    connect(table_, &QTableWidget::cellChanged, this, &RecordWindow::CellEdited);
    // Entering the "Data" column (2) sends the caret back to the type column. The move is deferred
    // to the event loop so it does not happen inside the current-cell change. Rows are 0-based and
    // RecordColumns is 1-based: row 0 is column 1.
    connect(table_, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        if (column != 2 || row < 0) return;
        // Entering "Data" goes back to the type; a surface-list column opens its list.
        QTimer::singleShot(0, this, [this, row] {
            table_->setCurrentCell(row, 1);
            if (state_.Problem.RecordColumns[row + 1].Kind == RecordKindFlowList) EditColumnSurfaceList(row + 1);
        });
    });
    column->addWidget(table_);
    return panel;
}

void RecordWindow::ShowProblemColumns() {
    FillTable();
    LayOut();
    SetRecordFileName(state_.Files.RecordFileName);
}

void RecordWindow::FillTable() {
    // Blocked so that setting items does not raise cellChanged and run CellEdited on the values
    // being written.
    const QSignalBlocker blocker(table_);
    // At least one row is shown: a RecordColumnCount of 0 still gives row 1.
    const int count = std::clamp(state_.Problem.RecordColumnCount, 1, MaxRecordColumns);
    table_->setRowCount(count);
    for (int row = 0; row < count; ++row) {
        auto* number = new QTableWidgetItem(QString::number(row + 1));
        number->setFlags(Qt::ItemIsEnabled);
        table_->setItem(row, 0, number);
        auto* kind = new QComboBox(table_);
        for (const char* text : KindTexts) kind->addItem(QString::fromUtf8(text));
        kind->setCurrentIndex(std::clamp(state_.Problem.RecordColumns[row + 1].Kind, 0, 3));
        // activated comes only from a choice by the user, so the setCurrentIndex above does not
        // call KindChanged.
        connect(kind, &QComboBox::activated, this, [this, row](int index) { KindChanged(row, index); });
        table_->setCellWidget(row, 1, kind);
        FillRow(row);
    }
}

// Rewrites the Data and x, y, z cells from the stored column. "..." marks a surface-list column.
// The coordinates show and can be edited only for the two point kinds, with 7 significant digits,
// about what a float holds.
void RecordWindow::FillRow(int row) {
    const QSignalBlocker blocker(table_);
    const TRecordColumn& column = state_.Problem.RecordColumns[row + 1];
    auto* data = new QTableWidgetItem(column.Kind == RecordKindFlowList ? QStringLiteral("...") : QString());
    data->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    table_->setItem(row, 2, data);
    const bool point = column.Kind == RecordKindTempPoint || column.Kind == RecordKindFluxPoint;
    const float values[3] = {column.PointX, column.PointY, column.PointZ};
    for (int a = 0; a < 3; ++a) {
        auto* item = new QTableWidgetItem(point ? QString::number(values[a], 'g', 7) : QString());
        item->setFlags(point ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::ItemIsEnabled);
        table_->setItem(row, 3 + a, item);
    }
}

// The row is redrawn because the kind decides which cells can be edited.
void RecordWindow::KindChanged(int row, int kind) {
    state_.Problem.RecordColumns[row + 1].Kind = kind;
    FillRow(row);
    state_.Flags.ProjectSaved = 0;
}

// Only the x, y, z cells (table columns 3..5) are stored.
void RecordWindow::CellEdited(int row, int column) {
    if (column < 3 || column > 5 || row < 0) return;
    TRecordColumn& record = state_.Problem.RecordColumns[row + 1];
    float* targets[3] = {&record.PointX, &record.PointY, &record.PointZ};
    double value = 0;
    // Accepts a finite number within ±3.4e38, so the cast to float stays in the float's range. For
    // example, "1e40" or text that does not parse is refused, and FillRow then puts the stored
    // value back in the cell.
    if (TryParseReal(Trim(table_->item(row, column)->text().toStdString()), value) && std::isfinite(value) &&
        std::fabs(value) <= 3.4e38) {
        *targets[column - 3] = static_cast<float>(value);
        state_.Flags.ProjectSaved = 0;
    }
    // Also after a stored value, so the cell shows the number as the float keeps it.
    FillRow(row);
}

// Makes the labels and spin boxes match the problem; the blockers stop setValue from calling
// SetColumnCount or SetChartColumn.
void RecordWindow::LayOut() {
    tempOk_->clear();
    maxRec_->setText(QStringLiteral("(Max=%1)").arg(MaxRecordColumns));
    const int count = std::clamp(state_.Problem.RecordColumnCount, 1, MaxRecordColumns);
    // 25 pixels per row plus 40 for up to 5 rows (3 rows give 115); from 6 rows on, a fixed 180
    // with scrolling.
    table_->setFixedHeight(count < 6 ? 25 * count + 40 : 180);
    const QSignalBlocker countBlocker(columnCount_);
    const QSignalBlocker chartBlocker(chartColumn_);
    columnCount_->setValue(count);
    chartColumn_->setValue(std::clamp(state_.Problem.ChartColumn, 1, MaxRecordColumns));
}

// Above the maximum, only a notice is given and the state stays as it was; LayOut runs in every
// case, so the spin box shows the count actually stored.
void RecordWindow::SetColumnCount(int count) {
    if (count > MaxRecordColumns) {
        diagnostics_.Notify(platform::MessageKind::Information,
                            "Max number of columns is " + std::to_string(MaxRecordColumns));
    } else if (count >= 1) {
        state_.Problem.RecordColumnCount = count;
        state_.Flags.ProjectSaved = 0;
        FillTable();
    }
    LayOut();
}

void RecordWindow::SetChartColumn(int column) {
    if (column <= 0) return;
    // The column is cut down to the column count, taken as at least 1: with 3 columns, a request
    // for 7 gives 3.
    column = std::min(column, std::max(state_.Problem.RecordColumnCount, 1));
    if (column <= MaxRecordColumns) state_.Problem.ChartColumn = column;
    const QSignalBlocker blocker(chartColumn_);
    // The spin box is set back to the stored value, which can differ from the one asked for.
    chartColumn_->setValue(state_.Problem.ChartColumn);
    // While a run records, new points come only for ChartColumn, so the chart is rebuilt at once
    // for the new column; otherwise Draw or Add rebuild it.
    if (state_.Flags.CalculationRunning)
        if (RecordChartWindow* chart = Chart()) chart->RefreshChart();
}

// ---- The text ------------------------------------------------------------------------

void RecordWindow::ModelChanged(std::string_view appended) {
    // setPlainText and insertText raise textChanged; without the flag, EditorChanged would copy
    // the text straight back into the recorder.
    if (syncing_) return;
    syncing_ = true;
    if (appended.empty()) {
        editor_->setPlainText(Q(recorder_.Text().Text()));
    } else {
        // Lines are written at the caret, which stays at the end: the view follows the new
        // lines as they come.
        QTextCursor cursor(editor_->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QString::fromUtf8(appended.data(), static_cast<qsizetype>(appended.size())));
        editor_->setTextCursor(cursor);
        editor_->ensureCursorVisible();
    }
    syncing_ = false;
    ShowStatus(QStringLiteral(" Not validated"));
}

// The editor's whole text replaces the recorder's text on each edit; the flag keeps the recorder's
// Changed callback from rewriting the editor during the copy.
void RecordWindow::EditorChanged() {
    if (syncing_) return;
    syncing_ = true;
    recorder_.Text().SetText(editor_->toPlainText().toStdString());  // the record is modified
    syncing_ = false;
    ShowStatus(QStringLiteral(" Not validated"));
}

void RecordWindow::ShowStatus(const QString& text) { status_->setText(text); }

QString RecordWindow::StatusText() const { return status_->text(); }

QString RecordWindow::TempOkText() const { return tempOk_->text(); }

QAction* RecordWindow::Action(const QString& name) const { return findChild<QAction*>(name); }

void RecordWindow::MarkLine(int line) {
    PutCaretAtLineEnd(*editor_, line);
}

// The wait cursor pushed here is popped on the only way out, after the status and the error line
// are shown.
bool RecordWindow::ValidateRecord() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ShowStatus(QStringLiteral(" Please wait..."));
    const RecordValidation result = fento::ValidateRecord(recorder_.Text().Lines());
    ShowStatus(Q(result.Status));
    // Error lines are 1-based; 0 means the validation found no line to mark.
    if (result.Error.Line > 0) MarkLine(result.Error.Line);
    QApplication::restoreOverrideCursor();
    return result.Ok;
}

void RecordWindow::ShowReadingError(const QString& message, int line) {
    ShowStatus(QStringLiteral(" Error: ") + message);
    // blockNumber is 0-based and line is 1-based: the caret moves only when it is not on that line
    // already.
    if (line > 0 && editor_->textCursor().blockNumber() != line - 1) MarkLine(line);
}

// ---- Recording -----------------------------------------------------------------------

bool RecordWindow::RecordEnabled() const { return enabled_->isChecked(); }

void RecordWindow::SetRecordEnabled(bool enabled) {
    {
        // Sets the box without its signals, as this is also called by StartBatchRecord and not
        // only by a click.
        const QSignalBlocker blocker(enabled_);
        enabled_->setChecked(enabled);
    }
    recorder_.Enabled = enabled;
    state_.Flags.ProjectSaved = 0;
    // A widget named "Recbar" among the parent's children follows the setting, if there is one.
    if (parentWidget())
        if (QWidget* bar = parentWidget()->findChild<QWidget*>(QStringLiteral("Recbar"))) bar->setVisible(enabled);
    // Switched on during a run, the record gets a header now, so the lines that follow have one.
    if (enabled && state_.Flags.CalculationRunning) AddRecordHeader();
    emit RecordingSwitched(enabled);
}

void RecordWindow::AddRecordHeader() {
    recorder_.AddRecordHeader(state_);
    RefreshVisibleChart();
}

void RecordWindow::AddRecordLine() {
    // The recorder is called even when recording is off; the label and the chart change only when
    // it is on.
    const RecordLineResult result = recorder_.AddRecordLine(state_);
    if (!recorder_.Enabled) return;
    tempOk_->setText(result.FirstOutsideColumn > 0
                         ? QStringLiteral("Point (x,y,z) is outside for column %1 !").arg(result.FirstOutsideColumn)
                         : QString());
    // Only a visible chart takes the point, and only when the line gave a value for the chart
    // column; a hidden chart rebuilds itself from the text in its showEvent.
    if (RecordChartWindow* chart = Chart(); chart && chart->isVisible() && result.ChartValue)
        chart->AddChartPoint(result.X, *result.ChartValue);
}

// The table is refreshed first so it shows the columns the header names, and the header comes
// before the first line.
void RecordWindow::RunStarting(State&) {
    // The header names the problem's columns; the table shows the same ones.
    ShowProblemColumns();
    AddRecordHeader();
    AddRecordLine();
}

void RecordWindow::RunRefresh(State&) { AddRecordLine(); }

void RecordWindow::LockRecordEditing() {
    fileMenu_->setEnabled(false);
    validate_->setEnabled(false);
    editor_->setReadOnly(true);
    // The columns are those of the header the run is about to write: what was being typed is
    // taken now, and nothing can change them until the run ends.
    columnCount_->interpretText();
    table_->setCurrentIndex(QModelIndex());  // ends a cell edit, keeping the typed value
    table_->setEnabled(false);
    columnCount_->setEnabled(false);
}

void RecordWindow::UnlockRecordEditing() {
    fileMenu_->setEnabled(true);
    validate_->setEnabled(true);
    editor_->setReadOnly(false);
    // Repaints the editor after it becomes writable again.
    editor_->viewport()->update();
    table_->setEnabled(true);
    columnCount_->setEnabled(true);
}

// Returns the surface-list columns whose list gives no surface, and brings the window forward when
// there are any. The count is clamped from 0 here, so a count of 0 gives an empty list.
std::vector<int> RecordWindow::ColumnsWithoutSurfaces() {
    std::vector<int> columns;
    for (int c = 1; c <= std::clamp(state_.Problem.RecordColumnCount, 0, MaxRecordColumns); ++c)
        if (state_.Problem.RecordColumns[c].Kind == RecordKindFlowList && ParseColumnSurfaceList(state_.Problem, c) == 0)
            columns.push_back(c);
    if (!columns.empty()) {
        show();
        raise();
    }
    return columns;
}

void RecordWindow::EditColumnSurfaceList(int n) {
    // ProjectSaved is cleared after the dialog whatever was done in it, but only when the dialog
    // is registered.
    if (auto* dialog = registry_.Get<SurfaceListDialog>(QStringLiteral("GetRecForm1"))) {
        dialog->EditColumnSurfaceList(n);
        state_.Flags.ProjectSaved = 0;
    }
}

// ---- Clearing and files --------------------------------------------------------------

void RecordWindow::ClearRecord(bool ask) {
    // An empty record is left alone without a question. When asked, only Yes clears, and No is the
    // default.
    if (recorder_.Text().Empty()) return;
    if (ask && diagnostics_.MessageBox(platform::MessageKind::Confirmation, "Do you want to clear the record list?",
                                       platform::ButtonYes | platform::ButtonNo,
                                       platform::ButtonNo) != platform::ButtonYes)
        return;
    recorder_.Text().Clear();
    RefreshVisibleChart();
}

void RecordWindow::Clearall1Click() {
    // Always asks, with Cancel as the default, even when the record is already empty.
    if (diagnostics_.MessageBox(platform::MessageKind::Confirmation, "Are you sure you want to clear the list?",
                                platform::ButtonYes | platform::ButtonCancel,
                                platform::ButtonCancel) != platform::ButtonYes)
        return;
    recorder_.Text().Clear();
    RefreshVisibleChart();
}

// The problem's folder joined with a record name made from the current problem file name and the
// given extension.
std::filesystem::path RecordWindow::DefaultRecordPath(const char* extension) const {
    return ProblemFolder(state_.Files) / RecordFileNameFor(state_.Files.CurrentFileName, extension);
}

void RecordWindow::SetRecordFileName(const std::string& name) {
    state_.Files.RecordFileName = name;
    if (name.empty()) {
        setWindowTitle(QStringLiteral("Record"));
        return;
    }
    // The title shows only the file name, upper-cased, without its folder.
    QString shown = Q(std::filesystem::path(name).filename().string()).toUpper();
    setWindowTitle(QStringLiteral("Record - ") + shown + QStringLiteral("     "));
}

// On failure the message names the path and the reason, and false lets the callers stop what they
// were doing.
bool RecordWindow::WriteRecord(const std::filesystem::path& path) {
    const platform::FileResult result = SaveRecordFile(path, recorder_.Text());
    if (!result) {
        diagnostics_.Notify(platform::MessageKind::Error,
                            "The record was not saved to " + path.string() + ": " + result.Error);
        return false;
    }
    return true;
}

void RecordWindow::Open1Click() {
    QString start;
    // A modified record is offered for saving first: Cancel, or a save that fails or is cancelled,
    // stops the opening.
    if (recorder_.Text().Modified()) {
        const platform::Button answer =
            diagnostics_.MessageBox(platform::MessageKind::Information, "Save current data?",
                                    platform::ButtonYes | platform::ButtonNo | platform::ButtonCancel,
                                    platform::ButtonCancel);
        if (answer == platform::ButtonCancel) return;
        if (answer == platform::ButtonYes && !Save1Click()) return;
    } else if (state_.Files.RecordFileName.empty()) {
        // With no record file yet, the dialog starts at the problem's .REC file when it exists; an
        // error from exists counts as not there.
        const std::filesystem::path candidate = ResolveInProblemFolder(
            state_.Files, RecordFileNameFor(state_.Files.CurrentFileName, ".REC"));
        std::error_code error;
        if (std::filesystem::exists(candidate, error)) start = Q(candidate.string());
    } else {
        start = Q(state_.Files.RecordFileName);
    }
    const QString name = AskFileName(false, start);
    if (name.isEmpty()) return;
    // A failed load only gives a notice: the record file name and the chart stay as they were.
    const platform::FileResult result = LoadRecordFile(name.toStdString(), recorder_.Text());
    if (!result) {
        diagnostics_.Notify(platform::MessageKind::Error, "Could not open " + name.toStdString() + ": " + result.Error);
        return;
    }
    SetRecordFileName(name.toStdString());
    RefreshVisibleChart();
}

bool RecordWindow::Save1Click() {
    // Without a record file name, saving goes through the Save As dialog; the result tells the
    // callers whether the record was written.
    if (state_.Files.RecordFileName.empty()) return SaveAs1Click();
    return WriteRecord(state_.Files.RecordFileName);
}

bool RecordWindow::SaveAs1Click() {
    // The default path goes into the state before the dialog opens, and stays there even when the
    // dialog is cancelled.
    if (state_.Files.RecordFileName.empty()) state_.Files.RecordFileName = DefaultRecordPath(".rec").string();
    const QString name = AskFileName(true, Q(state_.Files.RecordFileName));
    if (name.isEmpty()) return false;
    if (!WriteRecord(name.toStdString())) return false;
    SetRecordFileName(name.toStdString());
    return true;
}

// Returns whether closing may go on. When the text is unmodified, nothing is asked.
bool RecordWindow::QuerySaveRecord(std::string& batchFailure) {
    if (!recorder_.Text().Modified()) return true;
    if (state_.Flags.BatchMode) {
        // A batch run saves its record without asking; a failure fails the job (the blocks it
        // recorded are lost) and does not keep an unattended program open.
        const std::filesystem::path path =
            batchRecord_.Begun() ? batchRecord_.Path()
            : state_.Flags.BatchRecordFile.empty()
                ? DefaultRecordPath(".rec")
                : ProblemFolder(state_.Files) / state_.Flags.BatchRecordFile;
        // Other jobs may have appended to the job's file meanwhile: their blocks stay.
        const platform::FileResult saved = batchRecord_.Begun() ? batchRecord_.Save(recorder_.Text())
                                                                : SaveRecordFile(path, recorder_.Text());
        if (saved) {
            if (!batchRecord_.Begun()) SetRecordFileName(path.string());
            return true;
        }
        batchFailure = "The record was not saved to " + path.string() + ": " + saved.Error;
        diagnostics_.Notify(platform::MessageKind::Error, batchFailure);
        // True even on failure: the failure goes back through batchFailure.
        return true;
    }
    // Over the record window, which comes to the front with the question.
    ShowInFront(this);
    const MessageBoxOpener opener(this);
    const platform::Button answer = diagnostics_.MessageBox(
        platform::MessageKind::Information, "Do you wish to save changes in the record step list ?",
        platform::ButtonYes | platform::ButtonNo | platform::ButtonCancel, platform::ButtonYes);
    // No goes on without saving; Cancel, or a box closed some other way, stops the close.
    if (answer == platform::ButtonNo) return true;
    if (answer != platform::ButtonYes) return false;
    if (state_.Files.RecordFileName.empty()) state_.Files.RecordFileName = DefaultRecordPath(".rec").string();
    return SaveAs1Click();
}

bool RecordWindow::StartBatchRecord(const std::filesystem::path& recordFile, std::string& reason) {
    // Begin reads the existing file first; when that fails, recording is not switched on and the
    // reason goes back to the caller.
    if (const platform::FileResult begun = batchRecord_.Begin(recordFile, recorder_.Text()); !begun) {
        // Recording into it would write over blocks that could not be read.
        reason = "The record file " + recordFile.string() + " could not be read (" + begun.Error +
                 "). It was left as it is.";
        return false;
    }
    SetRecordFileName(recordFile.string());
    // Switching recording on also writes a header when a run is already going.
    SetRecordEnabled(true);
    return true;
}

// ---- Chart ---------------------------------------------------------------------------

RecordChartWindow* RecordWindow::Chart() const { return registry_.Get<RecordChartWindow>(QStringLiteral("Chart1form")); }

void RecordWindow::RefreshVisibleChart() {
    // A hidden chart is not rebuilt here; it rebuilds itself in its showEvent when it is next
    // shown.
    if (RecordChartWindow* chart = Chart(); chart && chart->isVisible()) chart->RefreshChart();
}

void RecordWindow::Graphics1Click() {
    RecordChartWindow* chart = Chart();
    if (!chart) return;
    // The chart action toggles: a visible chart is hidden.
    if (chart->isVisible()) {
        chart->hide();
        return;
    }
    const int lines = recorder_.Text().LineCount();
    if (lines >= LineCountThatAsks &&
        diagnostics_.MessageBox(platform::MessageKind::Confirmation,
                                "There are " + std::to_string(lines) + " lines. This will take a wild.",
                                platform::ButtonOk | platform::ButtonCancel, platform::ButtonOk) != platform::ButtonOk)
        return;
    // Showing the chart rebuilds it from the whole record, so the wait cursor covers that work.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ShowInFront(chart);
    QApplication::restoreOverrideCursor();
}

void RecordWindow::showEvent(QShowEvent* event) {
    // The table is brought up to date with the problem before the window appears.
    ShowProblemColumns();
    QWidget::showEvent(event);
}

// Closing is always allowed; the question about unsaved changes is asked in QuerySaveRecord.
void RecordWindow::closeEvent(QCloseEvent* event) { event->accept(); }

bool RecordWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ && event->type() == QEvent::KeyPress && !editor_->isReadOnly()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only a plain Tab in a writable editor is handled; Shift+Tab and all other keys go on as
        // usual.
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
            QTextCursor cursor = editor_->textCursor();
            const int column = cursor.positionInBlock();
            // Blanks up to the next multiple of RecordTabSize: were it 8, a caret at column 5
            // would get 3 blanks. Returning true keeps the editor from inserting a tab character
            // itself.
            cursor.insertText(QString(RecordTabSize - column % RecordTabSize, QLatin1Char(' ')));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace fento::gui
