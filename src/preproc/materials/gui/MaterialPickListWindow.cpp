/*
 * A tool window that lists the model's materials, one line each, and lets the user find a name by
 * typed text. A click on a line sends the material through MaterialClicked. A double click or the
 * Edit button raises EditRequested. Refill rebuilds the lines, and when the first entry's name
 * starts with an underscore it enters index mode: a keyword list, read from an index file, appears
 * beside the materials and follows the current line. Search keeps the find state, and each hit
 * becomes a selected line plus its matching keyword. When the window loses activation, a selection
 * of an unused or index-base entry is moved.
 */
#include "preproc/materials/gui/MaterialPickListWindow.h"

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "platform/TextCodec.h"

namespace fento::gui {

namespace {

// Material names are stored as Windows-1252 bytes. FromRaw converts them for display, and ToRaw
// converts typed search text back so that it compares with the stored names.
QString FromRaw(const std::string& raw) { return QString::fromStdString(platform::Cp1252ToUtf8(raw)); }
std::string ToRaw(const QString& text) { return platform::Utf8ToCp1252(text.toStdString()); }

}  // namespace

MaterialPickListWindow::MaterialPickListWindow(PreprocModel& model, State& state, platform::Diagnostics& diagnostics,
                           QWidget* parent)
    : QWidget(parent, Qt::Tool), model_(model), state_(state),
      diagnostics_(diagnostics) {
    setObjectName(QStringLiteral("MatListForm"));
    setWindowTitle(QStringLiteral("Material pick list"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    auto* panel1 = new QWidget(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    auto* row = new QHBoxLayout(panel1);
    row->setContentsMargins(0, 0, 0, 0);
    Label1 = new QLabel(QStringLiteral("Find:"), panel1);
    Edit1 = new QLineEdit(panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    SpeedButton1 = new QToolButton(panel1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("->"));
    SpeedButton1->setToolTip(QStringLiteral("Show next hit"));
    ShowTC = new QCheckBox(QStringLiteral("Show data"), panel1);
    ShowTC->setObjectName(QStringLiteral("ShowTC"));
    ShowTC->setToolTip(QStringLiteral("Show lambda and C after name"));
    SpeedButton2 = new QToolButton(panel1);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("Edit"));
    SpeedButton2->setToolTip(QStringLiteral("Edit materials"));
    Panel3 = new QLabel(panel1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedSize(18, 18);
    Panel3->setFrameShape(QFrame::Box);
    Panel3->setAutoFillBackground(true);
    row->addWidget(Label1);
    row->addWidget(Edit1, 1);
    row->addWidget(SpeedButton1);
    row->addWidget(ShowTC);
    row->addWidget(SpeedButton2);
    row->addWidget(Panel3);
    column->addWidget(panel1);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    ListBox2 = new QListWidget(Splitter1);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    ListBox1 = new QListWidget(Splitter1);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setUniformItemSizes(true);
    Splitter1->addWidget(ListBox2);
    Splitter1->addWidget(ListBox1);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({200, 300});
    ListBox2->hide();
    column->addWidget(Splitter1, 1);

    connect(Edit1, &QLineEdit::textChanged, this, &MaterialPickListWindow::Edit1Change);
    connect(SpeedButton1, &QToolButton::clicked, this, &MaterialPickListWindow::SpeedButton1Click);
    connect(ShowTC, &QCheckBox::clicked, this, &MaterialPickListWindow::ShowTCClick);
    connect(SpeedButton2, &QToolButton::clicked, this, &MaterialPickListWindow::EditRequested);
    // A click applies; the keys only move the current line.
    connect(ListBox1, &QListWidget::itemClicked, this, &MaterialPickListWindow::ListBox1Click);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &MaterialPickListWindow::EditRequested);
    connect(ListBox2, &QListWidget::itemClicked, this, &MaterialPickListWindow::ListBox2Click);

    // Below the main window's client area, a third of the screen high.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect full = screen->geometry();
        const QRect work = screen->availableGeometry();
        int top = work.top() + 100;
        if (parent) {
            // With a parent, the top is the parent's frame height, plus a third of the screen
            // height outside the work area, minus the parent's client height and 5. Example: full
            // 1080, work 1040, frame 800, client 770 gives 800 + 13 - 770 - 5 = 38, which is then
            // kept at or below the work area's top.
            top = parent->frameGeometry().height() +
                  static_cast<int>(std::nearbyint((full.height() - work.height()) / 3.0)) - parent->height() - 5;
            top = std::max(top, work.top());
        }
        // The window is 360 wide and sits 20 pixels in from the work area's right edge. Its height
        // is a third of the full screen, for example 360 on a 1080-high screen.
        setGeometry(work.right() - 380, top, 360, full.height() / 3);
    }
}

// Returns false when index mode finds no readable index file. In that case RefillDone is not sent
// and the keyword list is neither filled nor shown or hidden. If the file is missing, index mode
// is also switched off.
bool MaterialPickListWindow::Refill() {
    const MaterialList& list = model_.Materials();
    const bool showData = ShowTC->isChecked();
    {
        // Signals are blocked so that clearing and refilling the list does not report selection
        // changes one row at a time.
        const QSignalBlocker blocker(ListBox1);
        ListBox1->clear();
        lines_.clear();
        IndexMode = false;
        for (int i = 0; i < list.Count(); ++i) {
            // lines_ keeps the raw text in the same order as the material list, so FindTopMatch
            // can take a key from the current line.
            lines_.push_back(PickListLine(list[i], showData));
            ListBox1->addItem(FromRaw(lines_.back()));
        }
    }
    SelectLine(0);
    setWindowTitle(QString::fromStdString(PickListCaption(state_.Files.MaterialFileName, list.Count())));
    ListBox2->clear();
    Keywords.clear();
    if (!list.Empty() && list[0].Name.Raw().starts_with('_')) {
        IndexMode = true;
        IndexBaseName = list[0].Name.Raw();
    }
    if (IndexMode) {
        const IndexFileResult read = ReadDatabaseIndexFile(state_.Files.StartDir, IndexBaseName, Keywords, diagnostics_);
        if (read == IndexFileResult::Missing) IndexMode = false;
        if (read != IndexFileResult::Read) return false;
        for (const std::string& keyword : Keywords) ListBox2->addItem(FromRaw(keyword));
        SelectLine(1);
        ListBox2->show();
        FindTopMatch();
    } else {
        ListBox2->hide();
    }
    emit RefillDone(CurrentMaterial());
    return true;
}

int MaterialPickListWindow::CurrentMaterial() const { return ListBox1->currentRow(); }

void MaterialPickListWindow::SetCurrentMaterial(int index) { SelectLine(index); }

// An out-of-range line is ignored, so an empty list, or a caller passing -1, leaves the selection
// as it was.
void MaterialPickListWindow::SelectLine(int line) {
    if (line < 0 || line >= ListBox1->count()) return;
    ListBox1->setCurrentRow(line);
    ListBox1->scrollToItem(ListBox1->item(line));
}

// The current line becomes the search start even when it is out of range. Then the keyword list
// moves to the place where that line's key sorts among the keywords.
void MaterialPickListWindow::FindTopMatch() {
    if (ListBox2->isHidden()) return;
    const int line = CurrentMaterial();
    Search.SearchStart = line;
    if (line < 0 || line >= static_cast<int>(lines_.size())) return;
    const int place = SortedPlace(Keywords, MaterialLineKey(lines_[static_cast<std::size_t>(line)]));
    ListBox2->setCurrentRow(place);
}

// On no hit it returns false and leaves the selection unchanged. A hit selects the line and lines
// up the keyword list.
bool MaterialPickListWindow::SearchNames() {
    const auto hit = Search.SearchNames(model_.Materials(), ToRaw(Edit1->text()));
    if (!hit) return false;
    SelectLine(*hit);
    FindTopMatch();
    return true;
}

void MaterialPickListWindow::Edit1Change() {
    if (const auto hit = Search.TextChanged(model_.Materials(), ToRaw(Edit1->text()))) {
        SelectLine(*hit);
        FindTopMatch();
    }
}

void MaterialPickListWindow::SpeedButton1Click() {
    if (const auto hit = Search.NextHit(model_.Materials(), ToRaw(Edit1->text()))) {
        SelectLine(*hit);
        FindTopMatch();
    }
}

void MaterialPickListWindow::ShowTCClick() {
    const int line = CurrentMaterial();
    Refill();
    SelectLine(line);
}

// Clicks on an unused name only change the caption, and clicks on the index base entry do nothing.
// Neither is reported as a pick.
void MaterialPickListWindow::ListBox1Click() {
    FindTopMatch();
    const int index = CurrentMaterial();
    if (index < 0 || index >= model_.Materials().Count()) return;
    const std::string name = model_.Materials()[index].Name.Raw();
    if (IsUnusedMaterialName(name)) {
        setWindowTitle(QStringLiteral("MATERIAL NOT IN USE !"));
        return;
    }
    if (IndexMode && name == IndexBaseName) return;
    emit MaterialClicked(index);
}

void MaterialPickListWindow::ListBox2Click() {
    const int row = ListBox2->currentRow();
    if (row < 0 || row >= static_cast<int>(Keywords.size())) return;
    // A keyword jumps the material list to the place where that keyword sorts among the material
    // names.
    const int place = SortedPlace(model_.Materials(), KeywordKey(Keywords[static_cast<std::size_t>(row)]));
    SelectLine(place);
}

void MaterialPickListWindow::FocusLost() {
    if (ListBox1->count() == 0) return;
    if (CurrentMaterial() < 0) SelectLine(StartLine());
    const int index = CurrentMaterial();
    if (index < 0 || index >= model_.Materials().Count()) return;
    const std::string name = model_.Materials()[index].Name.Raw();
    if (IsUnusedMaterialName(name)) {
        diagnostics_.Notify(platform::MessageKind::Information,
                            "The material name \"" + platform::Cp1252ToUtf8(name) +
                                "\" is currently not used by FENTO. Please pick another.");
        SelectLine(StartLine());
    } else if (IndexMode && name == IndexBaseName) {
        SelectLine(1);
    }
}

void MaterialPickListWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) FocusLost();
}

void MaterialPickListWindow::SetColorPanel(std::int32_t color) {
    // The colour holds red in bits 0–7, green in bits 8–15 and blue in bits 16–23. For example,
    // 255 gives pure red.
    const auto value = static_cast<std::uint32_t>(color);
    QPalette palette = Panel3->palette();
    palette.setColor(QPalette::Window, QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF));
    Panel3->setPalette(palette);
}

// Locks every find and list control while running, so no pick or edit can start. Passing false
// unlocks them all again.
void MaterialPickListWindow::SetRunLock(bool running) {
    for (QWidget* control : std::initializer_list<QWidget*>{Edit1, SpeedButton1, ShowTC, SpeedButton2, ListBox1, ListBox2})
        control->setEnabled(!running);
}

}  // namespace fento::gui
