/*
 * The "Automatic mesh and L3D" window builds a tool panel and a fixed-pitch memo. It owns a
 * WindowDriver, which sends the sequence's output lines into the memo and switches the start
 * button, and an AutoMesh sequence that works through that driver. Combo changes, the L3D menu
 * check and the buttons write into or call the sequence. The checkbox writes into the shared State
 * flags. The Editor menu copies, clears, prints and sets the font of the memo.
 */
#include "preproc/automesh/gui/AutoMeshWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include "core/gui/TextEdit.h"
#include "core/gui/PrintStrings.h"
#include "shell/gui/WindowRegistry.h"

namespace fento::gui {

// The window's side of the driver: the memo, the caption and the start button.
class AutoMeshWindow::WindowDriver : public ProgramAutoMeshDriver {
public:
    // form_ is the window that owns this driver through driver_, so the reference outlives the
    // driver.
    WindowDriver(AutoMeshWindow& form, State& state, MainWindow& main, WindowRegistry& registry)
        : ProgramAutoMeshDriver(state, main, registry), form_(form) {}

    void AddMemoLine(const std::string& line) override {
        form_.Memo1->appendPlainText(QString::fromStdString(line));
    }
    int MemoLineCount() const override {
        // An empty QTextDocument still has one block, so an empty memo is reported as 0 lines, not
        // 1.
        return form_.Memo1->document()->isEmpty() ? 0 : form_.Memo1->document()->blockCount();
    }
    void ClearMemo() override { form_.Memo1->clear(); }
    void ShowAutoMeshWindow() override {
        form_.show();
        form_.raise();
        form_.activateWindow();
    }
    void SetCaption(const std::string& caption) override {
        form_.setWindowTitle(QString::fromStdString(caption));
    }
    void EnableStart(bool enabled) override { form_.SetStartEnabled(enabled); }

private:
    AutoMeshWindow& form_;
};

namespace {

// Text is the combo entry; Value is stored as its item data and read back through currentData().
struct ComboItem {
    const char* Text;
    float Value;
};

constexpr ComboItem MaxDiffItems[] = {
    {"2% (CEN)", 0.02f}, {"1%", 0.01f}, {"0.1%", 0.001f}, {"0.01%", 0.0001f}, {"All levels", 0.0f}};
constexpr ComboItem MeshFactorItems[] = {
    {"1.3", 1.3f}, {"1.4", 1.4f}, {"1.5", 1.5f}, {"1.8", 1.8f}, {"2", 2.0f}};

// The chosen index is set before any signal is connected, so no handler runs for it.
QComboBox* MakeCombo(QWidget* parent, const char* name, const ComboItem* items, int count, int chosen,
                     const QString& hint) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    for (int n = 0; n < count; ++n) combo->addItem(QString::fromLatin1(items[n].Text), items[n].Value);
    combo->setCurrentIndex(chosen);
    combo->setToolTip(hint);
    return combo;
}

}  // namespace

AutoMeshWindow::AutoMeshWindow(State& state, PreprocModel& model, platform::Diagnostics& diagnostics, MainWindow& main,
                   WindowRegistry& registry, QWidget* parent)
    : QWidget(parent, Qt::Window),
      state_(state),
      diagnostics_(diagnostics),
      registry_(registry) {
    // "CENForm" is also the key under which the window is registered and looked up.
    setObjectName(QStringLiteral("CENForm"));
    setWindowTitle(QStringLiteral("Automatic mesh and L3D"));
    resize(560, 460);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("ToolPanel"));
    auto* tools = new QHBoxLayout(panel);
    tools->setContentsMargins(6, 4, 6, 4);
    const QString maxDiffHint = QStringLiteral("Max diff of boundary heat flows between mesh solutions");
    const QString factorHint = QStringLiteral("Increase number of cells in each direction between solutions");
    auto* maxDiffLabel = new QLabel(QStringLiteral(" Max diff:  "), panel);
    maxDiffLabel->setToolTip(maxDiffHint);
    // Index 1 starts the window on "1%", that is 0.01; index 2 at ComboBox2 starts on "1.5".
    ComboBox1 = MakeCombo(panel, "ComboBox1", MaxDiffItems, 5, 1, maxDiffHint);
    auto* factorLabel = new QLabel(QStringLiteral("Mesh factor: "), panel);
    factorLabel->setToolTip(factorHint);
    ComboBox2 = MakeCombo(panel, "ComboBox2", MeshFactorItems, 5, 2, factorHint);
    AnalyzeBtn = new QPushButton(QStringLiteral("Start calc"), panel);
    AnalyzeBtn->setObjectName(QStringLiteral("AnalyzeBtn"));
    ResetBtn = new QPushButton(QStringLiteral("Reset"), panel);
    ResetBtn->setObjectName(QStringLiteral("ResetBtn"));
    useoldT = new QCheckBox(QStringLiteral("Start from mean BC temperature"), panel);
    useoldT->setObjectName(QStringLiteral("useoldT"));
    useoldT->setToolTip(QStringLiteral("Start each level from the mean temperature of the boundary conditions"));
    CENRel = new QLabel(panel);
    CENRel->setObjectName(QStringLiteral("CENRel"));
    CENRel->setToolTip(QStringLiteral("Change of the internal flows (stop criterion for internal flows)"));
    for (QWidget* widget : std::initializer_list<QWidget*>{maxDiffLabel, ComboBox1, factorLabel, ComboBox2,
                                                          AnalyzeBtn, ResetBtn, useoldT, CENRel})
        tools->addWidget(widget);
    tools->addStretch(1);
    layout->addWidget(panel);

    Memo1 = new TextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A fixed pitch keeps the space-padded columns of the reports aligned.
    QFont font(QStringLiteral("Courier New"), 9);
    font.setStyleHint(QFont::TypeWriter);
    Memo1->setFont(font);
    layout->addWidget(Memo1, 1);

    // driver_ must exist before sequence_, which takes *driver_. sequence_ is declared after
    // driver_, so it is destroyed first.
    driver_ = std::make_unique<WindowDriver>(*this, state, main, registry);
    sequence_ = std::make_unique<AutoMesh>(state, model.Settings(), diagnostics, *driver_);
    CreateMenus(*bar);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this,
            [this](int) { sequence_->MaxDiff = ComboBox1->currentData().toFloat(); });
    connect(ComboBox2, &QComboBox::currentIndexChanged, this,
            [this](int) { sequence_->MeshFactor = ComboBox2->currentData().toFloat(); });
    connect(AnalyzeBtn, &QPushButton::clicked, this, &AutoMeshWindow::AnalyzeBtnClick);
    connect(ResetBtn, &QPushButton::clicked, this, &AutoMeshWindow::ResetBtnClick);
    // The checkbox sets the State flag directly, not a field of the sequence.
    connect(useoldT, &QCheckBox::toggled, this, [this](bool on) { state_.Flags.UseOldTemperatures = on; });
    // The combos got their indexes before these connections, so the starting choices are pushed
    // once by hand: MaxDiff 0.01 and MeshFactor 1.5.
    sequence_->MaxDiff = ComboBox1->currentData().toFloat();
    sequence_->MeshFactor = ComboBox2->currentData().toFloat();
}

// Defined here, where WindowDriver is a complete type, as unique_ptr<WindowDriver> needs for its
// deletion.
AutoMeshWindow::~AutoMeshWindow() = default;

void AutoMeshWindow::CreateMenus(QMenuBar& bar) {
    QMenu* editor = bar.addMenu(QStringLiteral("Editor"));
    auto add = [](QMenu* menu, const char* name, const QString& caption) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    // Selects the whole memo before copying; the selection stays afterwards.
    connect(add(editor, "Copytexttoclipboard1", QStringLiteral("Copy text to clipboard")), &QAction::triggered,
            this, [this] {
                Memo1->selectAll();
                Memo1->copy();
            });
    connect(add(editor, "Cleartext1", QStringLiteral("Clear text")), &QAction::triggered, Memo1,
            &QPlainTextEdit::clear);
    connect(add(editor, "Printsetup1", QStringLiteral("Print setup...")), &QAction::triggered, this,
            &AutoMeshWindow::PrintSetupClick);
    connect(add(editor, "Printtext1", QStringLiteral("Print text to current printer")), &QAction::triggered, this,
            &AutoMeshWindow::PrintClick);
    connect(add(editor, "Font1", QStringLiteral("Font")), &QAction::triggered, this, &AutoMeshWindow::FontClick);

    QMenu* options = bar.addMenu(QStringLiteral("Options"));
    // Checkable, so each toggle writes the on/off state into sequence_->CalculateL3D.
    CalculateL3D1 = add(options, "CalculateL3D1", QStringLiteral("Calculate L3D"));
    CalculateL3D1->setCheckable(true);
    connect(CalculateL3D1, &QAction::toggled, this, [this](bool on) { sequence_->CalculateL3D = on; });
    GetBCTemperatures1 =
        add(options, "GetcurrentBCtemperatures1", QStringLiteral("Get current BC temperatures and calculate flows"));
    connect(GetBCTemperatures1, &QAction::triggered, this, &AutoMeshWindow::GetBCTemperaturesClick);
}

void AutoMeshWindow::SetStartEnabled(bool enabled) { AnalyzeBtn->setEnabled(enabled); }

// After StartCalc returns, its result is kept for LastEnd() and the memo scrolls to its last line.
void AutoMeshWindow::AnalyzeBtnClick() {
    lastEnd_ = sequence_->StartCalc();
    Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
}

void AutoMeshWindow::ResetBtnClick() { sequence_->Reset(); }

// Also a slot, so the report can be written again outside a calculation and shown at the end of
// the memo.
void AutoMeshWindow::WriteL3DReport() {
    sequence_->WriteL3DReport();
    Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
}

void AutoMeshWindow::GetBCTemperaturesClick() {
    // Without a computed L3D there are no flows to offer, so only a notice is shown.
    if (!state_.Flags.L3DCalculated) {
        diagnostics_.Notify(platform::MessageKind::Information, "L3D has not been calculated!");
        return;
    }
    // The types window shows its "Get L3D flows" button whenever L3D is there.
    registry_.ShowAndRaise(QStringLiteral("BCform"));
}

void AutoMeshWindow::PrintSetupClick() {
    // The printer is made on the first setup and kept, so later prints use its settings.
    if (!printer_) printer_ = std::make_unique<QPrinter>();
    // DialogOpen is held at 1 only while the modal dialog runs.
    state_.Flags.DialogOpen = 1;
    QPrintDialog dialog(printer_.get(), this);
    dialog.exec();
    state_.Flags.DialogOpen = 0;
}

void AutoMeshWindow::PrintClick() {
    std::vector<std::string> lines;
    for (QTextBlock block = Memo1->document()->begin(); block.isValid(); block = block.next())
        lines.push_back(block.text().toStdString());
    // Until Print setup has been used, no printer exists and the overload without a printer is
    // called.
    if (printer_)
        PrintStrings(lines, *printer_, diagnostics_);
    else
        PrintStrings(lines, diagnostics_);
}

void AutoMeshWindow::FontClick() {
    state_.Flags.DialogOpen = 1;
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, Memo1->font(), this);
    state_.Flags.DialogOpen = 0;
    // The font is changed only when the dialog was accepted.
    if (ok) Memo1->setFont(font);
}

}  // namespace fento::gui
