/*
 * Lists the material files that fento::ListMaterialFiles finds in the start-up directory in a
 * five-column table, and lets the user make one of them the default or open it. Showing the dialog
 * resets the choice to the current default and relists the files. Selecting a row copies that
 * entry's file name and folder into selectedName_ and selectedFolder_, which both buttons then act
 * on. Setting the default writes the list, updates the state and the label, and offers to open the
 * file at once. Opening finds the file whatever the case of its name and passes its path to the
 * loader, if the material editor installed one.
 */
#include "shell/settings/gui/DefaultMaterialDialog.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "platform/FileIO.h"
#include "core/gui/GuiText.h"

namespace fento::gui {

namespace {

// Index of the Modified column, the only column that is widened to fit its contents.
constexpr int ModifiedColumn = 3;
constexpr int ColumnWidth = 80;  // of the size, date and notes columns, at least
constexpr int CellPadding = 16;  // pixels beside a cell's text

}  // namespace

DefaultMaterialDialog::DefaultMaterialDialog(State& state, platform::Diagnostics& diagnostics, QWidget* parent)
    : QDialog(parent), state_(state), diagnostics_(diagnostics) {
    setWindowTitle(QStringLiteral("Default material fil (*.mtl)"));
    label1_ = new QLabel(this);
    btnSet_ = new QPushButton(QStringLiteral("Set selected material file to default one"), this);
    btnSet_->setObjectName(QStringLiteral("Btnset"));
    btnOpen_ = new QPushButton(QStringLiteral("Open selected material file"), this);
    btnOpen_->setObjectName(QStringLiteral("Btnopen"));
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("ListView1"));
    list_->setRootIsDecorated(false);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSortingEnabled(false);
    // Column 0 holds the row's number, counted from 1 and right-aligned like its header.
    list_->setHeaderLabels({QString(), QStringLiteral("Material file"), QStringLiteral("Size (kb)"),
                            QStringLiteral("Modified"), QStringLiteral("Notes")});
    list_->headerItem()->setTextAlignment(0, Qt::AlignRight);
    // Columns 2 to 4 start at ColumnWidth; ListMaterialFiles may later widen the date column.
    const int widths[] = {40, 150, ColumnWidth, ColumnWidth, ColumnWidth};
    for (int column = 0; column < 5; ++column) list_->setColumnWidth(column, widths[column]);
    // Both buttons stay off until ListView1Click sees a selection.
    btnSet_->setEnabled(false);
    btnOpen_->setEnabled(false);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &DefaultMaterialDialog::ListView1Click);
    connect(btnSet_, &QPushButton::clicked, this, &DefaultMaterialDialog::BtnsetClick);
    connect(btnOpen_, &QPushButton::clicked, this, &DefaultMaterialDialog::BtnopenClick);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSet_);
    buttons->addWidget(btnOpen_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label1_);
    layout->addLayout(buttons);
    layout->addWidget(list_);
    resize(480, 320);
}

QString DefaultMaterialDialog::Label1Text() const { return label1_->text(); }

void DefaultMaterialDialog::showEvent(QShowEvent* event) {
    label1_->setText(QStringLiteral("Default file name: ") + Q(state_.Files.InitialMaterialFile));
    // These hold only while no row is selected; the buttons are disabled then, so the values serve
    // as the starting choice.
    selectedName_ = state_.Files.InitialMaterialFile;
    selectedFolder_ = state_.Files.StartDir;
    ListMaterialFiles();
    QDialog::showEvent(event);
}

void DefaultMaterialDialog::ListMaterialFiles() {
    list_->clear();
    entries_ = fento::ListMaterialFiles(std::filesystem::path(state_.Files.StartDir));
    const QLocale locale;
    for (const MaterialFileEntry& entry : entries_) {
        auto* row = new QTreeWidgetItem(list_);
        // The row count after this row is added, so the rows are numbered from 1 in list order.
        row->setText(0, QString::number(list_->topLevelItemCount()));
        row->setTextAlignment(0, Qt::AlignRight);
        row->setText(1, Q(entry.Name));
        row->setText(2, Q(entry.SizeKb));
        // Shows only the date of the modification time, in the locale's short format.
        row->setText(3, locale.toString(QDateTime::fromSecsSinceEpoch(entry.ModifiedSeconds).date(),
                                        QLocale::ShortFormat));
        row->setText(4, Q(entry.Notes));
    }
    // The dates as wide as this locale writes them, and the dialog wide enough for every column.
    int dateWidth = ColumnWidth;
    for (int row = 0; row < list_->topLevelItemCount(); ++row)
        dateWidth = std::max(dateWidth, list_->fontMetrics().horizontalAdvance(list_->topLevelItem(row)->text(ModifiedColumn)) +
                                            CellPadding);
    list_->setColumnWidth(ModifiedColumn, dateWidth);
    // The header length is the sum of the column widths. Adding the frame on both sides and the
    // layout margins gives the width at which no column is clipped. For example, widths
    // 40+150+80+80+80 give 430 plus frame and margins. The dialog only grows here and never
    // shrinks.
    const QMargins margins = layout()->contentsMargins();
    const int needed = list_->header()->length() + 2 * list_->frameWidth() + margins.left() + margins.right();
    if (width() < needed) resize(needed, height());
    // clear() removed the selection, so this disables both buttons until a row is selected again;
    // the choice itself is kept.
    ListView1Click();
}

void DefaultMaterialDialog::ListView1Click() {
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    const bool any = !selected.isEmpty();
    // Only the first selected row counts. A row outside entries_ leaves the previous name and
    // folder in place, but the buttons are still enabled.
    const int row = any ? list_->indexOfTopLevelItem(selected.front()) : -1;
    if (row >= 0 && row < static_cast<int>(entries_.size())) {
        selectedName_ = entries_[static_cast<std::size_t>(row)].FileName;
        selectedFolder_ = entries_[static_cast<std::size_t>(row)].Folder;
    }
    btnSet_->setEnabled(any);
    btnOpen_->setEnabled(any);
}

void DefaultMaterialDialog::BtnsetClick() { WriteDefaultList(); }

void DefaultMaterialDialog::WriteDefaultList() {
    // If writing the list fails, the state, the label and the question are all skipped.
    if (!WriteDefaultMaterialList(std::filesystem::path(state_.Files.StartDir), selectedName_,
                                  entries_, diagnostics_))
        return;
    state_.Files.InitialMaterialFile = selectedName_;
    label1_->setText(QStringLiteral("Default file name: ") + Q(selectedName_));
    // No is the default button, so the file is opened only on an explicit Yes.
    const platform::Button answer = diagnostics_.MessageBox(
        platform::MessageKind::Confirmation,
        "The default material file will now be " + selectedName_ +
            " when FENTO starts. Do you also want to open this material file now?",
        platform::ButtonYes | platform::ButtonNo, platform::ButtonNo);
    if (answer == platform::ButtonYes) BtnopenClick();
}

void DefaultMaterialDialog::BtnopenClick() {
    // The file is found whatever the case of its name, and known from then on by its name on disk.
    const auto found = platform::FindFileCaseInsensitive(selectedFolder_, selectedName_);
    // The name on disk replaces the spelling that was chosen, so the recorded default and the
    // material file name match the disk.
    if (found) selectedName_ = found->filename().string();
    // The default is recorded even when the file is not found.
    state_.Files.InitialMaterialFile = selectedName_;
    if (!found) {
        diagnostics_.Notify(platform::MessageKind::Information,
                            "Could not find " + (selectedFolder_ / "").string() + selectedName_ + ".");
        return;
    }
    state_.Files.MaterialFileName = selectedName_;
    // Without a loader the name is still recorded as the material file, but nothing is loaded.
    if (loader_) loader_(found->string());
}

}  // namespace fento::gui
